#include "platform/textblocks.h"

#include "platform/busycursor.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <unordered_map>
#include <utility>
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

// The document whose edit, ending, reports a change that arrive has held
// already: the document's own holding passes over it.
const QTextDocument* heldByArrive = nullptr;

// Runs an insertion at the cursor and holds what it brought, in one edit.
template <class Insert>
void arrive(QTextCursor& cursor, Insert insert, bool markedAnew = false) {
  cursor.beginEditBlock();
  const int from = cursor.selectionStart();
  insert();
  if (markedAnew) markAnew(cursor.document(), from, cursor.position());
  holdChange(cursor.document(), from, cursor.position(), false);
  const QTextDocument* outer = std::exchange(heldByArrive, cursor.document());
  cursor.endEditBlock();
  heldByArrive = outer;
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
    if (doc == heldByArrive || doc->availableRedoSteps() > 0) return;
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

void forEachRun(const QTextCursor& selection, const std::function<void(const QTextBlock&)>& block,
                const std::function<void(const QTextFragment&, int length)>& run) {
  const QTextDocument* doc = selection.document();
  const int start = selection.selectionStart(), end = selection.selectionEnd();
  const QTextBlock first = doc->findBlock(start), last = doc->findBlock(end);
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    block(b);
    // Only the first and last blocks can reach outside the selection.
    const bool edge = b == first || b == last;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const int n =
          edge ? std::min(end, fr.position() + fr.length()) - std::max(start, fr.position())
               : fr.length();
      if (n > 0) run(fr, n);
    }
    if (b == last) break;
  }
}

std::optional<Excerpt> Excerpt::of(const QTextCursor& selection) {
  const QTextDocument* doc = selection.document();
  if (!doc || !doc->rootFrame()->childFrames().isEmpty()) return std::nullopt;
  const int start = selection.selectionStart();
  Excerpt e;
  e.text_ = selection.selectedText();
  std::unordered_map<int, int> chars, blocks;  // the document's format indexes, ours
  bool complex = false;                        // a list, or another object
  const auto charsOf = [&](int index, const auto& format) {
    const auto [it, added] = chars.try_emplace(index, int(e.chars_.size()));
    if (added) {
      e.chars_.push_back(format());
      complex = complex || e.chars_.back().objectIndex() != -1;
    }
    return it->second;
  };
  const auto blockOf = [&](const QTextBlock& b) {
    const auto [it, added] = blocks.try_emplace(b.blockFormatIndex(), int(e.blocks_.size()));
    if (added) {
      e.blocks_.push_back(b.blockFormat());
      complex = complex || e.blocks_.back().objectIndex() != -1;
    }
    return it->second;
  };
  const QTextBlock first = doc->findBlock(start);
  qsizetype length = 0;
  if (start == 0)
    e.first_ = Piece{0, charsOf(first.charFormatIndex(), [&] { return first.charFormat(); }),
                     blockOf(first)};
  forEachRun(
      selection,
      [&](const QTextBlock& b) {
        if (b == first) return;
        e.pieces_.push_back(
            {1, charsOf(b.charFormatIndex(), [&] { return b.charFormat(); }), blockOf(b)});
        ++length;
      },
      [&](const QTextFragment& fr, int n) {
        const int format = charsOf(fr.charFormatIndex(), [&] { return fr.charFormat(); });
        if (!e.pieces_.empty() && e.pieces_.back().block < 0 && e.pieces_.back().chars == format)
          e.pieces_.back().length += n;
        else e.pieces_.push_back({n, format, -1});
        length += n;
      });
  if (complex || length != e.text_.size()) return std::nullopt;
  return e;
}

bool Excerpt::continues(int block) const {
  return blocks_[block].hasProperty(ContinuationProperty);
}

QString Excerpt::plainText() const {
  QString out;
  out.reserve(text_.size());
  qsizetype at = 0;
  for (const Piece& p : pieces_) {
    if (p.block < 0) out.append(QStringView(text_).mid(at, p.length));
    else if (!continues(p.block)) out.append(u'\n');
    at += p.length;
  }
  // As QTextDocument::toPlainText.
  for (QChar& c : out)
    if (c == QChar::LineSeparator) c = u'\n';
    else if (c == QChar::Nbsp) c = u' ';
  return out;
}

void Excerpt::insert(QTextCursor& cursor) const {
  const BusyCursor busy(size() >= BusyLength);
  arrive(cursor, [&] { insertAt(cursor); });
}

// Each run with the breaks and runs after it that QTextCursor::insertText
// makes the same (a break in the run's format, starting a paragraph in the
// format of the paragraph the run is in) is inserted at once: the text of a
// plain file in one call.
void Excerpt::insertAt(QTextCursor& c) const {
  c.removeSelectedText();
  if (first_ && c.position() == 0) {
    c.setBlockFormat(blocks_[first_->block]);
    c.setBlockCharFormat(chars_[first_->chars]);
  }
  int current = -1;  // our format of the paragraph the cursor is in, if it may take runs
  qsizetype at = 0;
  for (std::size_t i = 0; i < pieces_.size();) {
    const Piece& p = pieces_[i];
    if (p.block >= 0) {
      QTextBlockFormat f = blocks_[p.block];
      // A cut gets a mark of its own, as any cut does.
      if (continues(p.block)) f.setProperty(ContinuationProperty, ++lastMark);
      c.insertBlock(f, chars_[p.chars]);
      current = continues(p.block) ? -1 : p.block;
      at += p.length;
      ++i;
      continue;
    }
    qsizetype length = p.length;
    std::size_t j = i + 1;
    for (; j < pieces_.size(); ++j) {
      const Piece& q = pieces_[j];
      if (q.chars != p.chars || (q.block >= 0 && (q.block != current || current < 0))) break;
      length += q.length;
    }
    c.insertText(text_.mid(at, length), chars_[p.chars]);
    at += length;
    i = j;
  }
}

namespace {

// The serialized excerpt: a tag and version, then the text, the character
// and paragraph formats, the first paragraph's formats and the pieces.
constexpr quint32 kExcerptTag = 0x4f525658;  // "ORVX"
constexpr quint32 kExcerptVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// Reads a count of items, each taking at least the given bytes, that the
// bytes left can hold.
bool readCount(QDataStream& in, qsizetype itemBytes, quint32* n) {
  in >> *n;
  return in.status() == QDataStream::Ok && *n <= in.device()->bytesAvailable() / itemBytes;
}

template <class Format>
bool readFormats(QDataStream& in, std::vector<Format>* formats) {
  quint32 n = 0;
  if (!readCount(in, 8, &n)) return false;
  formats->reserve(n);
  for (quint32 i = 0; i < n; ++i) {
    QTextFormat f;
    in >> f;
    if (in.status() != QDataStream::Ok || f.type() != Format().type() || f.objectIndex() != -1)
      return false;
    if constexpr (std::is_same_v<Format, QTextCharFormat>) formats->push_back(f.toCharFormat());
    else formats->push_back(f.toBlockFormat());
  }
  return true;
}

}  // namespace

QByteArray Excerpt::serialized() const {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(kStreamVersion);
  out << kExcerptTag << kExcerptVersion << text_.toUtf8();
  out << quint32(chars_.size());
  for (const QTextCharFormat& f : chars_) out << f;
  out << quint32(blocks_.size());
  for (const QTextBlockFormat& f : blocks_) out << f;
  out << bool(first_);
  if (first_) out << qint32(first_->chars) << qint32(first_->block);
  out << quint32(pieces_.size());
  for (const Piece& p : pieces_) out << qint32(p.length) << qint32(p.chars) << qint32(p.block);
  return bytes;
}

std::optional<Excerpt> Excerpt::deserialized(const QByteArray& bytes) {
  QDataStream in(bytes);
  in.setVersion(kStreamVersion);
  quint32 tag = 0, version = 0;
  in >> tag >> version;
  if (tag != kExcerptTag || version != kExcerptVersion) return std::nullopt;
  Excerpt e;
  QByteArray text;
  in >> text;
  e.text_ = QString::fromUtf8(text);
  text.clear();
  if (in.status() != QDataStream::Ok || !readFormats(in, &e.chars_) || !readFormats(in, &e.blocks_))
    return std::nullopt;
  const auto valid = [&](qint32 chars, qint32 block) {
    return chars >= 0 && std::size_t(chars) < e.chars_.size() && block >= -1 &&
           (block < 0 || std::size_t(block) < e.blocks_.size());
  };
  bool first = false;
  in >> first;
  if (first) {
    qint32 chars = -1, block = -1;
    in >> chars >> block;
    if (!valid(chars, block) || block < 0) return std::nullopt;
    e.first_ = Piece{0, chars, block};
  }
  quint32 n = 0;
  if (!readCount(in, 12, &n)) return std::nullopt;
  e.pieces_.reserve(n);
  // The pieces cover the text exactly: each run lies within one paragraph,
  // each break is one paragraph separator.
  qsizetype at = 0;
  for (quint32 i = 0; i < n; ++i) {
    qint32 length = 0, chars = -1, block = -1;
    in >> length >> chars >> block;
    if (!valid(chars, block) || length <= 0 || length > e.text_.size() - at) return std::nullopt;
    const QStringView text = QStringView(e.text_).mid(at, length);
    if (block >= 0 ? length != 1 || text[0] != QChar::ParagraphSeparator
                   : text.contains(QChar::ParagraphSeparator))
      return std::nullopt;
    e.pieces_.push_back({length, chars, block});
    at += length;
  }
  if (in.status() != QDataStream::Ok || at != e.text_.size() || !in.atEnd()) return std::nullopt;
  return e;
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
