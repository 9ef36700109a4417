#include "platform/textblocks.h"

#include "platform/busycursor.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace textblocks {

namespace {

// Text without a space is wrapped anywhere, at a cost that grows with the
// square of its length: such a run is cut shorter.
constexpr qsizetype kUnbrokenLength = MaxBlockLength / 4;

// Set on a document that holds its paragraphs.
constexpr char kHeld[] = "textblocksHeld";

// The marks given to cuts, never twice in the program's run. They are ints:
// the formats of a document are found by a hash that counts an int's value
// (and would give all marks of another type the same).
std::atomic<int> lastMark{0};

int markOf(const QTextBlock& block) {
  return block.blockFormat().property(ContinuationProperty).toInt();
}

// Where a block of this text is best cut: after the last space of the
// second half of the allowed length, else within text that has no space to
// wrap at (never between the two halves of a surrogate pair).
qsizetype cutAt(QStringView text, qsizetype from) {
  for (qsizetype i = from + MaxBlockLength; i > from + MaxBlockLength / 2; --i)
    if (text[i - 1].isSpace()) return i;
  const qsizetype end = from + kUnbrokenLength;
  return text[end - 1].isHighSurrogate() ? end - 1 : end;
}

// Holds the blocks that a change between the positions from and to made or
// touched: a block that took the mark of the block it was cut from stands for
// a paragraph mark and loses it; a block longer than MaxBlockLength is cut,
// never before from, so that no text before the change moves. With join the
// edits belong to the undo step of the change, else to the edit in progress.
void holdChange(QTextDocument* doc, int from, int to, bool join) {
  const QTextBlock first = doc->findBlock(from);
  std::vector<int> cuts, copies;  // positions, in ascending order
  for (QTextBlock b = first; b.isValid() && b.position() <= to; b = b.next()) {
    if (b != first && continues(b) && markOf(b) == markOf(b.previous()))
      copies.push_back(b.position());
    if (b.length() - 1 <= MaxBlockLength) continue;
    const QString text = b.text();
    const qsizetype floor = from - b.position();
    for (qsizetype at = 0; text.size() - at > MaxBlockLength;) {
      qsizetype cut = cutAt(text, at);
      if (cut < floor && floor - at <= MaxBlockLength)
        cut = text[floor - 1].isHighSurrogate() ? floor + 1 : floor;
      if (cut >= text.size()) break;
      cuts.push_back(b.position() + int(at = cut));
    }
  }
  if (cuts.empty() && copies.empty()) return;
  QTextCursor c(doc);
  if (join) c.joinPreviousEditBlock();
  else c.beginEditBlock();
  for (int at : copies) {
    c.setPosition(at);
    QTextBlockFormat f = c.blockFormat();
    f.clearProperty(ContinuationProperty);
    c.setBlockFormat(f);
  }
  // From the end, so that the positions before each cut stay as they were.
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
    c.setPosition(*it);
    QTextBlockFormat f = c.blockFormat();
    f.setProperty(ContinuationProperty, ++lastMark);
    const QTextCharFormat chars = c.charFormat();
    c.insertBlock(f, chars);
  }
  c.endEditBlock();
}

// Gives every block after the first between the positions from and to that
// continues a paragraph a mark of its own.
void markAnew(QTextDocument* doc, int from, int to) {
  std::vector<int> marked;  // positions
  const QTextBlock first = doc->findBlock(from), last = doc->findBlock(to);
  for (QTextBlock b = first; b.isValid() && b != last; b = b.next())
    if (continues(b.next())) marked.push_back(b.next().position());
  QTextCursor c(doc);
  for (int at : marked) {
    c.setPosition(at);
    QTextBlockFormat f = c.blockFormat();
    f.setProperty(ContinuationProperty, ++lastMark);
    c.setBlockFormat(f);
  }
}

// Runs an insertion at the cursor and holds what it brought, in one edit.
template <class Insert>
void arrive(QTextCursor& cursor, Insert insert, bool markedAnew = false) {
  cursor.beginEditBlock();
  const int from = cursor.selectionStart();
  insert();
  if (markedAnew) markAnew(cursor.document(), from, cursor.position());
  holdChange(cursor.document(), from, cursor.position(), false);
  cursor.endEditBlock();
}

}  // namespace

bool continues(const QTextBlock& block) {
  return block.blockFormat().hasProperty(ContinuationProperty);
}

void hold(QTextDocument* doc) {
  if (!doc || doc->property(kHeld).toBool()) return;
  doc->setProperty(kHeld, true);
  QObject::connect(doc, &QTextDocument::contentsChange, doc, [doc](int position, int, int added) {
    // Undo and redo bring back a state that was held already; an edit made
    // meanwhile would break the undo history.
    if (doc->availableRedoSteps() > 0) return;
    holdChange(doc, position, position + added, true);
  });
}

void insertText(QTextCursor& cursor, const QString& text) {
  const BusyCursor busy(text.size() >= BusyLength);
  arrive(cursor, [&] { cursor.insertText(text); });
}

void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format) {
  const BusyCursor busy(text.size() >= BusyLength);
  arrive(cursor, [&] { cursor.insertText(text, format); });
}

void insertFragment(QTextCursor& cursor, const QTextDocumentFragment& fragment) {
  arrive(cursor, [&] { cursor.insertFragment(fragment); });
}

void insertHeldFragment(QTextCursor& cursor, const QTextDocumentFragment& fragment) {
  arrive(
      cursor, [&] { cursor.insertFragment(fragment); }, true);
}

void setPlainText(QTextDocument* doc, const QString& text) {
  const BusyCursor busy(text.size() >= BusyLength);
  const bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  // One edit: the document is laid out once, after its long lines were cut.
  QTextCursor c(doc);
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  c.setBlockFormat(QTextBlockFormat());
  c.setCharFormat(QTextCharFormat());
  arrive(c, [&] { c.insertText(text); });
  c.endEditBlock();
  doc->setUndoRedoEnabled(undo);
}

void splitLongBlocks(QTextDocument* doc) {
  if (!doc) return;
  const bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  holdChange(doc, 0, doc->characterCount(), false);
  doc->setUndoRedoEnabled(undo);
}

QString plainText(const QTextDocument& doc) {
  const QString text = doc.toPlainText();
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  for (QTextBlock b = doc.begin().next(); b.isValid(); b = b.next()) {
    if (!continues(b)) continue;
    const qsizetype mark = b.position() - 1;  // the break before the block
    out.append(QStringView(text).mid(from, mark - from));
    from = mark + 1;
  }
  out.append(QStringView(text).mid(from));
  return out;
}

void joinParagraphs(QTextDocument* doc, Breaks which) {
  const bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  std::vector<int> breaks;  // the positions of the blocks that continue
  for (QTextBlock b = doc->begin().next(); b.isValid(); b = b.next()) {
    if (!continues(b)) continue;
    // The last character before the break.
    if (which == Breaks::AfterSpaces && !doc->characterAt(b.position() - 2).isSpace()) continue;
    breaks.push_back(b.position());
  }
  QTextCursor c(doc);
  c.beginEditBlock();
  for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) {
    c.setPosition(*it);
    c.deletePreviousChar();
  }
  c.endEditBlock();
  doc->setUndoRedoEnabled(undo);
}

int characterAt(const QTextDocument& doc, int position) {
  const QTextBlock b = doc.findBlock(position);
  const bool atBreak = b.isValid() && position == b.position() + b.length() - 1 &&
                       b.next().isValid() && continues(b.next());
  return atBreak ? position + 1 : position;
}

int textOffset(const QTextDocument& doc, int position) {
  int offset = position;
  for (QTextBlock b = doc.begin().next(); b.isValid() && b.position() <= position; b = b.next())
    if (continues(b)) --offset;
  return offset;
}

double estimatedHeight(const QTextDocument& doc, double width) {
  struct Metrics {
    double lineSpacing, charWidth;
  };
  std::unordered_map<int, Metrics> byFormat;  // by format index
  const auto metrics = [&](int index, const QTextCharFormat& f) {
    const auto it = byFormat.find(index);
    if (it != byFormat.end()) return it->second;
    const QFontMetricsF m(f.font().resolve(doc.defaultFont()));
    return byFormat[index] = {m.lineSpacing(), m.averageCharWidth()};
  };
  width = std::max(width, 1.0);
  double height = 0;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    Metrics most = metrics(b.charFormatIndex(), b.charFormat());
    double pictures = 0;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const QTextCharFormat f = frag.charFormat();
      if (f.isImageFormat()) {
        pictures += std::max(f.toImageFormat().height(), 0.0) * frag.length();
        continue;
      }
      const Metrics m = metrics(frag.charFormatIndex(), f);
      most.lineSpacing = std::max(most.lineSpacing, m.lineSpacing);
      most.charWidth = std::max(most.charWidth, m.charWidth);
    }
    const double lines = std::max(1.0, std::ceil((b.length() - 1) * most.charWidth / width));
    height += lines * most.lineSpacing + pictures;
  }
  return height;
}

}  // namespace textblocks
