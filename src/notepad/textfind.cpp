#include "notepad/textfind.h"

namespace textfind {

namespace {
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; }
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

}  // namespace textfind
