// Long paragraphs of a QTextDocument held as several blocks.
//
// Qt lays a block out whole on every change in it, at a cost that grows
// faster than its length: a paragraph of a few megabytes (one line of a log,
// a whole book without paragraph marks, a long formula pasted) would freeze
// the window when it arrives and on every keystroke. Such a paragraph is held
// as blocks of at most MaxBlockLength characters from the moment it arrives,
// whatever way it comes (a file, a paste, a drop, a replacement, a text the
// program writes); every block after the first carries ContinuationProperty
// in its block format and stands for no paragraph mark. What is read from the
// document (the files written, the clipboard) holds the paragraph whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

#include <functional>
#include <optional>
#include <vector>

class QTextBlock;
class QTextCursor;
class QTextDocument;
class QTextDocumentFragment;
class QTextFragment;

namespace textblocks {

// The mark of a continuing block. Each cut gets a mark of its own: a block
// whose mark equals that of the block before took it with the format of the
// block it was cut from (a paragraph mark typed or pasted into a long
// paragraph), and so starts a paragraph of its own.
constexpr int ContinuationProperty = QTextFormat::UserProperty + 0x0F02;
constexpr int MaxBlockLength = 8192;

// A text at least this long may take a while to lay out: it arrives behind
// the busy cursor.
constexpr qsizetype BusyLength = 1 << 17;

// True when the block continues the paragraph of the block before it.
bool continues(const QTextBlock& block);

// From now on the document holds every paragraph that arrives or grows in it
// as blocks of at most MaxBlockLength characters, in the same undo step as
// the change, and a paragraph mark typed or pasted into a long paragraph
// starts a paragraph of its own. Every text box of the program holds its
// document so (a second call does nothing). The functions below do the same
// for the texts they put in, before the document is laid out, so that a long
// text is laid out once.
void hold(QTextDocument* doc);

// Inserts a text at the cursor, over its selection, as QTextCursor::insertText
// does, held as above in one undo step; the cursor ends after the text.
void insertText(QTextCursor& cursor, const QString& text);
void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);
// The same for a fragment (a paste or a drop).
void insertFragment(QTextCursor& cursor, const QTextDocumentFragment& fragment);
// The same for a fragment copied from a document that holds its paragraphs
// (the program's own copy): a block that continued a paragraph there goes on
// continuing it, under a mark of its own, so that the copy pasted twice in a
// row starts no paragraph where the first ends.
void insertHeldFragment(QTextCursor& cursor, const QTextDocumentFragment& fragment);

// Walks the selection of the cursor in order: block for each block it
// touches, run for each run of its characters in one format (a fragment, or
// the part of it within the selection, of the length given).
void forEachRun(const QTextCursor& selection, const std::function<void(const QTextBlock&)>& block,
                const std::function<void(const QTextFragment&, int length)>& run);

// A part of a document copied as compactly as its text: the text, its runs of
// one character format and its paragraph breaks, each format kept once. It is
// made and inserted again at some microsecond a line, a fraction of what a
// QTextDocumentFragment takes, and holds all that text carries: character and
// paragraph formats, pictures, the paragraphs held as blocks. A selection with
// lists, tables or frames (pasted from elsewhere) makes none.
class Excerpt {
 public:
  static std::optional<Excerpt> of(const QTextCursor& selection);

  qsizetype size() const { return text_.size(); }
  // The text as QTextDocument::toPlainText gives it, each paragraph whole.
  QString plainText() const;
  // Inserts the excerpt at the cursor, over its selection, as
  // insertFragment does, held, in one undo step; the cursor ends after it.
  void insert(QTextCursor& cursor) const;

  // The excerpt as bytes, for another running copy of the program (the
  // clipboard's MimeType), and read back from them: bytes that are not a
  // whole excerpt of this form (another version, cut short, altered) give
  // none.
  static constexpr char MimeType[] = "application/x-orvalis-excerpt";
  QByteArray serialized() const;
  static std::optional<Excerpt> deserialized(const QByteArray& bytes);

 private:
  void insertAt(QTextCursor& cursor) const;
  bool continues(int block) const;

  // A run of text in one character format, or a paragraph break (length 1)
  // with the format of the paragraph it starts.
  struct Piece {
    int length, chars;
    int block;  // -1 for a run
  };
  QString text_;  // paragraph breaks as QChar::ParagraphSeparator
  std::vector<Piece> pieces_;
  std::vector<QTextCharFormat> chars_;
  std::vector<QTextBlockFormat> blocks_;
  // The formats of the document's first paragraph, where the excerpt starts
  // at the document's start: given to the paragraph it goes into at the start
  // of a document.
  std::optional<Piece> first_;
};

// Replaces the document's text by a plain text, its long lines held as
// several blocks from the start, so that no line is ever laid out whole; as
// QTextDocument::setPlainText, not undoable.
void setPlainText(QTextDocument* doc, const QString& text);

// Splits every block longer than MaxBlockLength, preferably after a space,
// into continuation blocks with the same paragraph format (a document read
// from a file, before it is shown). Not undoable.
void splitLongBlocks(QTextDocument* doc);

// The document's text as toPlainText() gives it, without the breaks between
// the blocks of one paragraph.
QString plainText(const QTextDocument& doc);

// Joins the blocks of each paragraph into one block: the document as it came,
// for a copy that is never laid out (the clipboard's), or laid out once (a
// printout). Not undoable. AfterSpaces keeps the cuts within a run without a
// space, which would be wrapped anywhere at a cost that grows with the square
// of its length.
enum class Breaks { All, AfterSpaces };
void joinParagraphs(QTextDocument* doc, Breaks which = Breaks::All);

// The position of the character at a position of the document: the position
// itself, or the one after when it falls on the break between two blocks of
// one paragraph, which is no character.
int characterAt(const QTextDocument& doc, int position);

// The offset in plainText() of a position of the document.
int textOffset(const QTextDocument& doc, int position);

// Qt lays a document out in coordinates that overflow (and its layout then
// never ends) at 2^31 / 64 pixels; a document is shown only while its
// estimated height stays well below that.
constexpr double MaxLayoutHeight = 24'000'000;

// The height in pixels the document would take laid out at the given width:
// every block's lines at its largest font, its pictures, and the wrapping
// of its text estimated from the fonts' average character width.
double estimatedHeight(const QTextDocument& doc, double width);

}  // namespace textblocks
