#include "platform/textblocks.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace textblocks {

bool continues(const QTextBlock& block) {
  return block.blockFormat().boolProperty(ContinuationProperty);
}

namespace {

// Text without a space is wrapped anywhere, at a cost that grows with the
// square of its length: such a run is cut shorter.
constexpr qsizetype kUnbrokenLength = MaxBlockLength / 4;

// Where a block of this text is best cut: after the last space of the
// second half of the allowed length, else within text that has no space to
// wrap at (never between the two halves of a surrogate pair).
qsizetype cutAt(QStringView text, qsizetype from) {
  for (qsizetype i = from + MaxBlockLength; i > from + MaxBlockLength / 2; --i)
    if (text[i - 1].isSpace()) return i;
  const qsizetype end = from + kUnbrokenLength;
  return text[end - 1].isHighSurrogate() ? end - 1 : end;
}

}  // namespace

void splitLongBlocks(QTextDocument* doc) {
  if (!doc) return;
  std::vector<int> cuts;  // document positions, in ascending order
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b.length() - 1 <= MaxBlockLength) continue;
    const QString text = b.text();
    for (qsizetype at = 0; text.size() - at > MaxBlockLength;) {
      at = cutAt(text, at);
      cuts.push_back(b.position() + int(at));
    }
  }
  if (cuts.empty()) return;
  const bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  QTextCursor c(doc);
  c.beginEditBlock();
  // From the end, so that the positions before each cut stay as they were.
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
    c.setPosition(*it);
    QTextBlockFormat f = c.blockFormat();
    f.setProperty(ContinuationProperty, true);
    const QTextCharFormat chars = c.charFormat();
    c.insertBlock(f, chars);
  }
  c.endEditBlock();
  doc->setUndoRedoEnabled(undo);
}

namespace {
// Set on a document while setPlainText fills it: its cuts are not the user's.
constexpr char kFilling[] = "textblocksFilling";
}  // namespace

void keepParagraphs(QTextDocument* doc) {
  QObject::connect(doc, &QTextDocument::contentsChange, doc, [doc](int position, int, int added) {
    if (added <= 0 || doc->property(kFilling).toBool()) return;
    for (QTextBlock b = doc->findBlock(position).next();
         b.isValid() && b.position() <= position + added; b = b.next()) {
      if (!continues(b)) continue;
      QTextCursor c(b);
      QTextBlockFormat f = b.blockFormat();
      f.clearProperty(ContinuationProperty);
      c.joinPreviousEditBlock();
      c.setBlockFormat(f);
      c.endEditBlock();
    }
  });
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

void setPlainText(QTextDocument* doc, const QString& text) {
  const bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  // One edit: the document is laid out once, after its long lines were cut.
  doc->setProperty(kFilling, true);
  QTextCursor c(doc);
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  c.setBlockFormat(QTextBlockFormat());
  c.setCharFormat(QTextCharFormat());
  c.insertText(text);
  splitLongBlocks(doc);
  c.endEditBlock();
  doc->setProperty(kFilling, false);
  doc->setUndoRedoEnabled(undo);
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
