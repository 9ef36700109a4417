#include "graph/historyrows.h"

#include <algorithm>

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isMantissa(QChar c) { return isDigit(c) || c == QLatin1Char('.'); }
bool isExponentMark(QChar c) { return c == QLatin1Char('E') || c == QLatin1Char('e'); }
bool isSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); }

// Whether the E at i of the line is the exponent mark of a number: digits
// before it, and digits, or a sign and digits, after it.
bool isExponentAt(QStringView s, qsizetype i) {
  if (i <= 0 || i + 1 >= s.size() || !isExponentMark(s[i]) || !isMantissa(s[i - 1])) return false;
  if (isDigit(s[i + 1])) return true;
  return isSign(s[i + 1]) && i + 2 < s.size() && isDigit(s[i + 2]);
}

// Whether positions i - 1 and i of the line belong to one number.
bool insideNumber(QStringView s, qsizetype i) {
  const QChar a = s[i - 1], b = s[i];
  if (isMantissa(a) && isMantissa(b)) return isDigit(a) || isDigit(b);  // not ".."
  if (isExponentMark(b)) return isExponentAt(s, i);
  if (isExponentMark(a)) return isExponentAt(s, i - 1);
  if (isSign(a) && isDigit(b)) return i >= 2 && isExponentAt(s, i - 2);
  return false;
}

}  // namespace

CharWidths::CharWidths(const QFont& font) : metrics_(std::in_place, font) {}

int CharWidths::learn(QChar c) const {
  const QChar shown = c.unicode() < 0x20 ? QLatin1Char(' ') : c;
  const int w = measure_ ? measure_(shown) : metrics_->horizontalAdvance(shown);
  known_[c.unicode()] = static_cast<std::int16_t>(std::clamp(w, 0, 0x7FFF));
  return known_[c.unicode()];
}

int CharWidths::surrogate(QStringView text, qsizetype i) const {
  const QChar c = text[i];
  if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) return 0;
  if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
    const QStringView pair = text.mid(i, 2);
    return measure_ ? measure_(c) : metrics_->horizontalAdvance(pair.toString());
  }
  return measure_ ? measure_(QChar::ReplacementCharacter)
                  : metrics_->horizontalAdvance(QChar::ReplacementCharacter);
}

int CharWidths::of(QStringView text) const {
  int w = 0;
  for (qsizetype i = 0; i < text.size(); ++i) w += at(text, i);
  return w;
}

bool MayBreakBefore(QStringView s, qsizetype i) {
  if (i <= 0 || i >= s.size() || s[i].isLowSurrogate() || isBlank(s[i])) return false;
  if (insideNumber(s, i)) return false;
  const QChar a = s[i - 1];
  return isBlank(a) || QStringView(u"+-*/^=,;)").contains(a);
}

std::vector<qsizetype> WrapRows(QStringView line, int width, const CharWidths& widths) {
  std::vector<qsizetype> starts{0};
  const qsizetype n = line.size();
  qsizetype start = 0;
  while (start < n) {
    qsizetype next = n;
    int x = 0;
    qsizetype opportunity = -1;  // the last place after `start` where a row may begin
    for (qsizetype i = start; i < n; ++i) {
      if (i > start && MayBreakBefore(line, i)) opportunity = i;
      x += widths.at(line, i);
      if (isBlank(line[i]) || x <= width) continue;
      // Line[i] does not fit: the row ends at the last word boundary, else
      // before the number that overflows, else (a number wider than the row,
      // or a word without boundaries) where the row is full.
      if (opportunity > start) {
        next = opportunity;
      } else {
        qsizetype p = i;
        while (p > start && insideNumber(line, p)) --p;
        next = p > start ? p : std::max(i, start + 1);
        if (next < n && line[next].isLowSurrogate()) ++next;
      }
      break;
    }
    if (next >= n) break;
    starts.push_back(next);
    start = next;
  }
  return starts;
}
