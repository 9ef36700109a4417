#include "notepad/textfind.h"

#include "platform/textblocks.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace textfind {

namespace {
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; }

// A stretch of a document's text as it reads, read block by block, with
// where each piece of it lies in the document.
class Window {
 public:
  explicit Window(QTextBlock block) : next_(block) {}

  QStringView text() const { return QStringView(text_).mid(base_); }
  bool more() const { return next_.isValid(); }

  void append(QStringView s, int position) {
    if (s.isEmpty()) return;
    pieces_.push_back({text_.size(), position});
    text_ += s;
  }
  // Reads the next block and the paragraph mark after it, if it has one.
  void read() {
    const QTextBlock b = next_;
    next_ = b.next();
    append(b.text(), b.position());
    if (next_.isValid() && !textblocks::continues(next_))
      append(u"\n", b.position() + b.length() - 1);
  }
  // The document position of a character of text().
  int position(qsizetype at) const {
    at += base_;
    const auto piece = std::prev(std::upper_bound(
        pieces_.begin(), pieces_.end(), at, [](qsizetype a, const Piece& p) { return a < p.at; }));
    return piece->position + int(at - piece->at);
  }
  // Forgets the text before a character of text().
  void drop(qsizetype before) {
    base_ += before;
    if (base_ < 4096 || base_ < text_.size() / 2) return;
    const auto first =
        std::prev(std::upper_bound(pieces_.begin(), pieces_.end(), base_,
                                   [](qsizetype a, const Piece& p) { return a < p.at; }));
    const qsizetype cut = first->at;
    pieces_.erase(pieces_.begin(), first);
    for (Piece& p : pieces_) p.at -= cut;
    text_.remove(0, cut);
    base_ -= cut;
  }

 private:
  struct Piece {
    qsizetype at;  // in text_
    int position;  // in the document
  };
  QString text_;
  qsizetype base_ = 0;  // where text() starts in text_
  std::vector<Piece> pieces_;
  QTextBlock next_;
};

}  // namespace

qsizetype Find(QStringView text, QStringView what, qsizetype start, int options) {
  if (what.isEmpty()) return -1;
  const Qt::CaseSensitivity cs = (options & rtfMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  qsizetype from = start < 0 ? 0 : start;
  while (from <= text.size() - what.size()) {
    const qsizetype at = text.indexOf(what, from, cs);
    if (at < 0) return -1;
    if (!(options & rtfWholeWord)) return at;
    const qsizetype end = at + what.size();
    const bool wordBefore = at > 0 && isWordChar(text[at - 1]) && isWordChar(what.front());
    const bool wordAfter = end < text.size() && isWordChar(text[end]) && isWordChar(what.back());
    if (!wordBefore && !wordAfter) return at;
    from = at + 1;
  }
  return -1;
}

DocumentMatch FindInDocument(const QTextDocument& doc, QStringView what, int start, int options) {
  if (what.isEmpty()) return {};
  start = std::max(start, 0);
  const QTextBlock first = doc.findBlock(start);
  if (!first.isValid()) return {};
  Window window(first);
  // The character before the first block, when it belongs to its line, for
  // whole words.
  qsizetype from = std::min(start - first.position(), first.length() - 1);
  if (textblocks::continues(first)) {
    const QTextBlock before = first.previous();
    const QString last = before.text().right(1);
    window.append(last, before.position() + before.length() - 1 - int(last.size()));
    from += last.size();
  }
  window.read();
  for (;;) {
    const QStringView text = window.text();
    const qsizetype at = Find(text, what, from, options);
    const qsizetype end = at + what.size();
    // A match that ends where the text read so far ends is one only when
    // nothing or no letter follows it.
    if (at >= 0 && (end < text.size() || !window.more()))
      return {window.position(at), window.position(end - 1) + 1};
    if (!window.more()) return {};
    // Read on from the match, or from the last characters read, which may
    // begin one; the character before stays, for whole words.
    const qsizetype keep = at >= 0 ? at : std::max(from, text.size() - what.size() + 1);
    const qsizetype dropped = std::max<qsizetype>(keep - 1, 0);
    window.drop(dropped);
    from = keep - dropped;
    window.read();
  }
}

}  // namespace textfind
