// What the notepad's format commands read and write on a selection of a
// rich-text document. A property of a selection that mixes values reads as
// no value (std::nullopt). With nothing selected, the caret's format counts.
#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

#include <memory>
#include <optional>

namespace selfmt {

// While alive, the reads below walk the selection of the cursor given once,
// not once each: a selection of a long document holds a run per line.
// The document is read as it was when the scan was made.
class SelectionScan {
 public:
  explicit SelectionScan(const QTextCursor& c);
  ~SelectionScan();
  SelectionScan(const SelectionScan&) = delete;
  SelectionScan& operator=(const SelectionScan&) = delete;

  struct Formats;

 private:
  std::unique_ptr<Formats> formats_;
  const Formats* outer_;
};

// The formats of the selected characters, each given with the document's
// default font filled in where the format leaves the font open.
std::optional<QString> fontName(const QTextCursor& c);
std::optional<double> fontSize(const QTextCursor& c);
std::optional<bool> bold(const QTextCursor& c);
std::optional<bool> italic(const QTextCursor& c);
std::optional<bool> underline(const QTextCursor& c);
std::optional<bool> strikeOut(const QTextCursor& c);
// Text colour; text without a colour of its own is black.
std::optional<QColor> color(const QTextCursor& c);
// Raised (positive) or lowered (negative) text, in twips (1/20 point).
std::optional<int> charOffsetTwips(const QTextCursor& c);
// Paragraph alignment of the selected paragraphs: 0 left, 1 right, 2 centre, 3 justified.
std::optional<int> alignment(const QTextCursor& c);

// A format of the given font size that raises (positive) or lowers the text
// by the given twips, kept exactly for saving; no size puts it on the baseline.
QTextCharFormat charOffsetFormat(int twips, double pointSize);
// The paragraph alignment for 0 left, 1 right, 2 centre.
Qt::Alignment qtAlignment(int selAlignment);

// Changes the selected letters to upper or lower case, keeping every
// character's format; pictures and other objects stay. The selection covers
// the changed text afterwards. One undo step.
void changeCase(QTextCursor& c, bool upper);

}  // namespace selfmt
