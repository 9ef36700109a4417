/*
 * Implements the number text, reading and conversion helpers declared in runtime.h. WriteNumText
 * writes numbers, digit by digit for short decimals and through std::to_chars otherwise. Reading
 * splits into the lenient ReadNumber and the locale-aware TryToNumber; both collect ASCII
 * characters for parseDecimal and send "&H"/"&O" text to radixLiteral. The decimal sign comes from
 * the system locale unless setDecimalSign stored an override in g_decimalOverride. Failures are
 * thrown as RuntimeError carrying an ErrorCode value.
 */
#include "common/runtime.h"

#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace rt {

namespace {

// A null QChar means no override: decimalSign then asks the system locale.
QChar g_decimalOverride;

// Decimal digits and exponent of |v| rounded to `digits` significant digits:
// v = 0.d1d2d3... * 10^(exp10+1), i.e. the first digit stands at 10^exp10.
struct Decimal {
  std::string digits;  // without trailing zeros, at least one digit
  int exp10 = 0;       // exponent of the first digit
};

Decimal toDecimal(double av, int digits) {
  std::array<char, 64> buf{};
  // Precision digits - 1 after the point gives `digits` significant digits; 0.125 with 15 becomes
  // "1.25000000000000e-01", digits "125", exp10 -1.
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), av, std::chars_format::scientific,
                           digits - 1);
  std::string s(buf.data(), res.ptr);
  // s = d[.ddd]e[+-]XX
  Decimal d;
  const auto e = s.find('e');
  std::string mant = s.substr(0, e);
  d.exp10 = std::stoi(s.substr(e + 1));
  for (char c : mant)
    if (c != '.') d.digits += c;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

QString formatGeneral(double v, QChar sign) {
  if (std::isnan(v)) return QStringLiteral("NaN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("Overflow") : QStringLiteral("-Overflow");
  char buf[kNumTextSize];
  // WriteNumText takes a single char, so a non-ASCII sign is written as '.' and swapped in
  // afterwards.
  const std::size_t n =
      WriteNumText(v, buf, static_cast<char>(sign.unicode() < 128 ? sign.unicode() : '.'));
  QString q = QString::fromLatin1(buf, static_cast<qsizetype>(n));
  if (sign.unicode() >= 128) q.replace(QLatin1Char('.'), sign);
  return q;
}

bool isBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
         c == QLatin1Char('\r');
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Value of a "&H..." or "&O..." integer starting at s[i] == '&'; sets *ok.
// Hex and octal literals wrap into the 16- or 32-bit signed range as integer
// literals of the language do.
double radixLiteral(QStringView s, qsizetype i, bool skipBlanks, bool* ok, qsizetype* end) {
  *ok = false;
  // At least '&' and the radix letter must be present.
  if (i + 1 >= s.size()) return 0;
  const QChar r = s[i + 1].toUpper();
  int base = 0;
  if (r == QLatin1Char('H')) base = 16;
  else if (r == QLatin1Char('O')) base = 8;
  else return 0;
  qsizetype j = i + 2;
  std::uint64_t acc = 0;
  int n = 0;
  for (; j < s.size(); ++j) {
    QChar c = s[j];
    // ReadNumber passes true, so "&H 1F" reads 31; TryToNumber passes false, and a blank ends the
    // literal there.
    if (skipBlanks && isBlank(c)) continue;
    int dv = -1;
    if (isDigit(c)) dv = c.unicode() - '0';
    else if (base == 16 && c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
      dv = c.toUpper().unicode() - 'A' + 10;
    // Reading stops at the first character that is not a digit of the base; *end tells the caller
    // where.
    if (dv < 0 || dv >= base) break;
    acc = acc * static_cast<unsigned>(base) + static_cast<unsigned>(dv);
    // Only the low 32 bits are kept at each step, so longer literals wrap.
    if (acc > 0xFFFFFFFFull) acc &= 0xFFFFFFFFull;
    ++n;
  }
  *end = j;
  // "&H" followed by no digit is not a number.
  if (n == 0) return 0;
  *ok = true;
  // A value within 16 bits wraps as a 16-bit integer: &HFFFF gives -1, &H8000 gives -32768.
  if (acc <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(acc));
  // Wider values wrap as 32-bit: &H10000 gives 65536, &HFFFFFFFF gives -1.
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(acc)));
}

// Parses "[sign]digits[.digits][E|D[sign]digits]" from plain ASCII; returns the
// characters used (0 if no number). *outOfRange is set when the value
// overflows the double range.
size_t parseDecimal(const std::string& a, double* out, bool* outOfRange) {
  size_t i = 0;
  std::string num;
  // A sign is accepted only as the first character.
  if (i < a.size() && (a[i] == '+' || a[i] == '-')) num += a[i++];
  size_t mantDigits = 0;
  while (i < a.size() && a[i] >= '0' && a[i] <= '9') {
    num += a[i++];
    ++mantDigits;
  }
  if (i < a.size() && a[i] == '.') {
    num += a[i++];
    while (i < a.size() && a[i] >= '0' && a[i] <= '9') {
      num += a[i++];
      ++mantDigits;
    }
  }
  // Without a mantissa digit nothing is used: "." or "-" alone yield 0.
  if (mantDigits == 0) return 0;
  // D is an exponent letter too; it is rewritten as 'e' for from_chars.
  if (i < a.size() && (a[i] == 'E' || a[i] == 'e' || a[i] == 'D' || a[i] == 'd')) {
    size_t k = i + 1;
    std::string ex = "e";
    if (k < a.size() && (a[k] == '+' || a[k] == '-')) ex += a[k++];
    size_t expDigits = 0;
    while (k < a.size() && a[k] >= '0' && a[k] <= '9') {
      ex += a[k++];
      ++expDigits;
    }
    // An exponent letter without digits is left unread: "2E" uses 1 character.
    if (expDigits > 0) {
      num += ex;
      i = k;
    }
  }
  const char* b = num.data();
  // from_chars accepts '-' but not a leading '+'.
  if (*b == '+') ++b;
  double v = 0;
  auto res = std::from_chars(b, num.data() + num.size(), v, std::chars_format::general);
  *outOfRange = false;
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is reported to the caller.
    // from_chars leaves v untouched: decide by the exponent's sign.
    const auto e = num.find('e');
    // Example: "1e-400" reads as 0, while "1e400" gives the largest double and sets *outOfRange.
    const bool negExp = e != std::string::npos && e + 1 < num.size() && num[e + 1] == '-';
    const bool neg = num[0] == '-';
    if (negExp) v = neg ? -0.0 : 0.0;
    else {
      *outOfRange = true;
      v = neg ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
  }
  *out = v;
  // i counts characters of a, so a caller can compare it with a.size() to demand that all of a was
  // used.
  return i;
}

}  // namespace

RuntimeError::RuntimeError(int code)
    : std::runtime_error("run-time error " + std::to_string(code)), code_(code) {}

QChar decimalSign() {
  if (!g_decimalOverride.isNull()) return g_decimalOverride;
  const QString dp = QLocale::system().decimalPoint();
  // The first character of the locale's decimal point, '.' if it is empty.
  return dp.isEmpty() ? QLatin1Char('.') : dp.at(0);
}

void setDecimalSign(QChar sign) { g_decimalOverride = sign; }

std::size_t WriteNumText(double v, char* buf, char sign) {
  // Negative zero compares equal to 0 and is written "0" too.
  if (v == 0) {
    buf[0] = '0';
    return 1;
  }
  // Most numbers the program writes are short decimals (a draw's K, a table's
  // x): a whole number of ten-thousandths below 1E+8 is written digit by digit,
  // which gives the same text as the general route below, only faster.
  if (const double n = v * 10000; std::fabs(n) < 1e12) {
    const long long whole = std::llround(n);
    // A round-trip test: 12.5 gives 125000 and back exactly, 0.1 gives 1000; 1/3 gives 3333, which
    // fails and takes the general route.
    if (static_cast<double>(whole) / 10000 == v) {
      char digits[24];
      char* p = digits + sizeof digits;
      unsigned long long units = static_cast<unsigned long long>(whole < 0 ? -whole : whole);
      int frac = static_cast<int>(units % 10000);
      units /= 10000;
      if (frac != 0) {
        int count = 4;
        // Trailing zeros of the fraction are dropped: for 12.5 frac 5000 shrinks to 5 with count
        // 1, giving "12" + sign + "5".
        for (; frac % 10 == 0; frac /= 10) --count;
        for (int i = 0; i < count; ++i, frac /= 10) *--p = static_cast<char>('0' + frac % 10);
        *--p = sign;
      }
      do {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
      } while (units);
      // The sign is taken from v, since the digits were built from the absolute value.
      if (v < 0) *--p = '-';
      const std::size_t len = static_cast<std::size_t>(digits + sizeof digits - p);
      std::memcpy(buf, p, len);
      return len;
    }
  }
  // printf's %.15g: 15 significant digits, trailing zeros dropped, exponent
  // form below 1E-4 and from 1E+15, exponent of at least two digits.
  const auto r = std::to_chars(buf, buf + kNumTextSize, v, std::chars_format::general, 15);
  const std::size_t n = static_cast<std::size_t>(r.ptr - buf);
  for (std::size_t i = 0; i < n; ++i) {
    if (buf[i] == 'e') buf[i] = 'E';
    else if (buf[i] == '.') buf[i] = sign;
  }
  return n;
}

QString NumText(double v) { return formatGeneral(v, decimalSign()); }

// The decimal sign is always '.', whatever the locale; "-Overflow" also counts as negative.
QString NumTextBlank(double v) {
  QString s = formatGeneral(v, QLatin1Char('.'));
  if (!s.startsWith(QLatin1Char('-'))) s.prepend(QLatin1Char(' '));
  return s;
}

double ReadNumber(QStringView s) {
  qsizetype i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  // A failed radix literal reads as 0 and nothing after it is tried.
  if (i < s.size() && s[i] == QLatin1Char('&')) {
    bool ok = false;
    qsizetype end = 0;
    double v = radixLiteral(s, i, true, &ok, &end);
    return ok ? v : 0.0;
  }
  // Collect the candidate characters with blanks removed, ASCII only.
  std::string a;
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (isBlank(c)) continue;
    // The first non-ASCII character ends the candidates.
    if (c.unicode() > 127) break;
    const char ch = static_cast<char>(c.unicode());
    // Blanks inside the number are skipped, so " 1 2.5x" collects "12.5" and reads 12.5.
    if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '+' || ch == '-' || ch == 'e' || ch == 'E' ||
        ch == 'd' || ch == 'D')
      a += ch;
    else break;
  }
  double v = 0;
  bool oor = false;
  if (parseDecimal(a, &v, &oor) == 0) return 0.0;
  // Negative zero becomes plain 0.
  return v == 0 ? 0.0 : v;
}

bool TryToNumber(QStringView s, double* out, int* code) {
  auto fail = [&](int c) {
    if (code) *code = c;
    return false;
  };
  qsizetype b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  QStringView t = s.mid(b, e - b);
  // An empty or all-blank text is a type mismatch.
  if (t.isEmpty()) return fail(errTypeMismatch);
  if (t[0] == QLatin1Char('&')) {
    bool ok = false;
    qsizetype end = 0;
    double v = radixLiteral(t, 0, false, &ok, &end);
    // The literal must fill the whole trimmed text, blanks inside included.
    if (!ok || end != t.size()) return fail(errTypeMismatch);
    *out = v;
    return true;
  }
  const QLocale loc = QLocale::system();
  const QChar dec = decimalSign();
  const QString grp = loc.groupSeparator();
  std::string a;
  bool seenDecimal = false, seenExp = false;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    // Only the first decimal sign before the exponent counts; a second one falls to the final
    // branch and fails.
    if (c == dec && !seenDecimal && !seenExp) {
      a += '.';
      seenDecimal = true;
    } else if (!grp.isEmpty() && c == grp.at(0) && !seenDecimal && !seenExp && c != dec) {
      continue;  // group separator in the integer part
    } else if (c.unicode() < 128 &&
               (isDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-'))) {
      // Signs are gathered anywhere, but parseDecimal only takes them at the start and after the
      // exponent, so "1-2" stops early and fails the length check.
      a += static_cast<char>(c.unicode());
    } else if (c.toUpper() == QLatin1Char('E') || c.toUpper() == QLatin1Char('D')) {
      a += 'E';
      seenExp = true;
    } else {
      return fail(errTypeMismatch);
    }
  }
  double v = 0;
  bool oor = false;
  if (parseDecimal(a, &v, &oor) != a.size()) return fail(errTypeMismatch);
  if (oor) return fail(errOverflow);
  *out = v == 0 ? 0.0 : v;
  return true;
}

double ToNumber(QStringView s) {
  double v = 0;
  int code = 0;
  if (!TryToNumber(s, &v, &code)) throw RuntimeError(code);
  return v;
}

std::int16_t ToInt16(double v) {
  if (!std::isfinite(v)) throw RuntimeError(errOverflow);
  // Example: 2.5 gives 2, 3.5 gives 4, 32767.5 gives 32768 and fails the range test below.
  const double r = std::nearbyint(v);  // default rounding mode: half to even
  if (r < -32768.0 || r > 32767.0) throw RuntimeError(errOverflow);
  return static_cast<std::int16_t>(r);
}

std::int16_t ToInt16(QStringView s) { return ToInt16(ToNumber(s)); }

std::int32_t ToInt32(double v) {
  if (!std::isfinite(v)) throw RuntimeError(errOverflow);
  const double r = std::nearbyint(v);
  if (r < -2147483648.0 || r > 2147483647.0) throw RuntimeError(errOverflow);
  return static_cast<std::int32_t>(r);
}

double RoundHalfEven(double v, int decimals) {
  // Zero of either sign returns +0; infinity and NaN return unchanged.
  if (!std::isfinite(v) || v == 0) return v == 0 ? 0.0 : v;
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  const bool neg = v < 0;
  Decimal d = toDecimal(std::fabs(v), 15);
  // Position (count of digits kept) after which we cut: digits up to 10^-decimals.
  const int keep = d.exp10 + 1 + decimals;
  if (keep >= static_cast<int>(d.digits.size())) return v;  // nothing to round
  // The value lies below half a unit of the last kept place: 0.004 to 0 decimals has keep -2 and
  // gives 0.
  if (keep < 0) return 0.0;
  std::string kept = d.digits.substr(0, static_cast<size_t>(keep));
  const char first = d.digits[static_cast<size_t>(keep)];
  const bool restNonZero =
      d.digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) != std::string::npos;
  bool up = false;
  if (first > '5') up = true;
  else if (first == '5') {
    if (restNonZero) up = true;
    else up = !kept.empty() && ((kept.back() - '0') % 2 == 1);  // tie: to even
  }
  int exp10 = d.exp10;
  // keep was 0: 0.6 to 0 decimals keeps "0" at exp10 0 and rounds up to 1.
  if (kept.empty()) {  // rounding at the digit before the first
    kept.push_back('0');
    exp10 += 1;
  }
  if (up) {
    int k = static_cast<int>(kept.size()) - 1;
    while (k >= 0 && kept[static_cast<size_t>(k)] == '9') kept[static_cast<size_t>(k--)] = '0';
    if (k < 0) {
      kept.insert(kept.begin(), '1');
      exp10 += 1;
    } else kept[static_cast<size_t>(k)]++;
  }
  std::string num = (neg ? "-0." : "0.") + kept + "e" + std::to_string(exp10 + 1);
  double r = 0;
  // The '-' is skipped for from_chars and the sign restored below.
  std::from_chars(num.data() + (neg ? 1 : 0), num.data() + num.size(), r);
  // Returns +0 rather than a negative zero.
  if (r == 0) return 0.0;
  return neg ? -r : r;
}

// Both turn a negative zero result into +0, e.g. IntTrunc(-0.5) gives 0 and not -0.
double IntFloor(double v) { return std::floor(v) == 0 ? 0.0 : std::floor(v); }
double IntTrunc(double v) { return std::trunc(v) == 0 ? 0.0 : std::trunc(v); }

double Checked(double v) {
  if (!std::isfinite(v)) throw RuntimeError(errOverflow);
  return v;
}

double Div(double a, double b) {
  // 1/0 throws 11; 0/0 and NaN/0 throw 6.
  if (b == 0) throw RuntimeError(a == 0 || std::isnan(a) ? errOverflow : errDivisionByZero);
  return Checked(a / b);
}

QString ReplaceAll(const QString& SourceString, const QString& ReplaceThis,
                   const QString& WithThis) {
  // The keep predicate never holds, so every occurrence is replaced.
  return ReplaceAllExcept(SourceString, ReplaceThis, WithThis,
                          [](qsizetype, qsizetype) { return false; });
}

QColor ColorFromBgr(std::int64_t bgr) {
  // Only the low 32 bits are used; the low byte is red, so 0xFF0000 is pure blue.
  const auto u = static_cast<std::uint32_t>(bgr);
  return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                static_cast<int>((u >> 16) & 0xFF));
}

std::int64_t BgrFromColor(const QColor& c) {
  return static_cast<std::int64_t>(c.red()) | (static_cast<std::int64_t>(c.green()) << 8) |
         (static_cast<std::int64_t>(c.blue()) << 16);
}

// Pure red is "255", pure blue "16711680".
QString BgrText(const QColor& c) { return QString::number(BgrFromColor(c)); }

}  // namespace rt
