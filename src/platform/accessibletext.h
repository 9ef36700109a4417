// A text box as assistive technology reads it, for boxes whose text may be
// many megabytes long: every piece asked for (a character, a word, a
// sentence, a line) is found from the offset it holds and handed out alone,
// never by copying or going through the whole text.
#pragma once

#include <QAccessible>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <utility>

namespace accessibletext {

// The piece between two boundaries of a kind (words, sentences) of a text
// that holds the character at offset; the offset lies before the text's end.
std::pair<qsizetype, qsizetype> pieceAround(QStringView text, qsizetype offset,
                                            QTextBoundaryFinder::BoundaryType type);

// The character at offset, [start, end): both halves of a pair; {n, n} at
// the end of a text of n characters.
std::pair<int, int> characterAt(QStringView text, int offset);

// The boundaries of words or of sentences (any other kind is a sentence's).
QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType type);

// The text between two offsets, both kept inside it.
QString slice(const QString& text, int start, int end);

// The text by pieces around an offset, from the piece that holds an offset
// (piece()), and one face without attributes for the whole text.
class Interface : public QAccessibleTextInterface {
 public:
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                       int* end) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                           int* end) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                          int* end) const override;
  QString attributes(int offset, int* start, int* end) const override;

 protected:
  // The piece of a kind that holds the offset, [start, end).
  virtual std::pair<int, int> piece(int offset, QAccessible::TextBoundaryType type) const = 0;

 private:
  QString answer(int s, int e, int* start, int* end) const;
};

}  // namespace accessibletext
