/*
 * Formats doubles as the short texts that formulas use, and recognises the texts of undefined
 * values. WriteNumber puts the infinity and not-a-number texts in front of the runtime's general
 * formatter, and Number wraps its output in a QString. PlainNumber rewrites any exponent form as
 * plain decimals. DegToRad and ConversionMessage build a degrees-to-radians replacement on top of
 * PlainNumber.
 */
#include "formula/numbertext.h"

#include <cmath>
#include <cstring>

#include "common/runtime.h"

namespace formula {

std::size_t WriteNumber(double v, char* buf) {
  auto put = [buf](const char* s) {
    const std::size_t n = std::strlen(s);
    std::memcpy(buf, s, n);
    return n;
  };
  // NaN is tested first, and neither of these cases reaches the formatter.
  if (std::isnan(v)) return put("-1.#IND");
  if (std::isinf(v)) return put(v > 0 ? "1.#INF" : "-1.#INF");
  static_assert(kNumberTextSize >= rt::kNumTextSize);
  return rt::WriteNumText(v, buf, '.');
}

QString Number(double v) {
  char buf[kNumberTextSize];
  const std::size_t n = WriteNumber(v, buf);
  return QString::fromLatin1(buf, static_cast<qsizetype>(n));
}

QString PlainNumber(double v, QChar sign) {
  if (!std::isfinite(v)) v = 0;
  char buf[kNumberTextSize];
  const QString t = QString::fromLatin1(buf, static_cast<qsizetype>(rt::WriteNumText(v, buf, '.')));
  const qsizetype ePos = t.indexOf(QLatin1Char('E'));
  QString out;
  if (ePos < 0) {
    out = t;
  } else {
    // Exponent form d.dddE+xx: move the decimal sign instead.
    const bool neg = t.startsWith(QLatin1Char('-'));
    QString digits = t.mid(neg ? 1 : 0, ePos - (neg ? 1 : 0));
    digits.remove(QLatin1Char('.'));
    // For example, 1E-05 gives digits "1" and exponent -5, so the result is "0." plus four zeros
    // plus "1", that is "0.00001"; 1.5E+15 gives "15" plus fourteen zeros.
    const int exp10 = t.mid(ePos + 1).toInt();  // exponent of the first digit
    if (exp10 < 0) {
      out = QStringLiteral("0.") + QString(-exp10 - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exp10 + 1) {
      out = digits + QString(exp10 + 1 - digits.size(), QLatin1Char('0'));
    } else {
      out = digits.left(exp10 + 1) + QLatin1Char('.') + digits.mid(exp10 + 1);
    }
    if (neg) out.prepend(QLatin1Char('-'));
  }
  if (sign != QLatin1Char('.')) out.replace(QLatin1Char('.'), sign);
  return out;
}

Radians DegToRad(QStringView selected) {
  Radians r;
  const double v = rt::ReadNumber(selected) * (3.14159265358979 / 180);
  r.value = rt::RoundHalfEven(v, 5);
  r.text = PlainNumber(r.value, rt::decimalSign());
  return r;
}

QString ConversionMessage(const QString& selected, const Radians& r) {
  // The two-argument arg fills both markers in one pass, so a "%2" inside the selection is not
  // replaced by the radians text.
  return QStringLiteral("Conversion done: \n%1 Deg  = %2 Rad\n\nReplace argument?")
      .arg(selected, r.text);
}

bool IsUndefinedText(QStringView text) {
  static constexpr const char16_t* kTexts[] = {u"-1.#INF", u"1.#INF", u"1.#IND", u"-1.#IND",
                                               u"1.#QNAN"};
  for (const char16_t* t : kTexts)
    if (text == QStringView(t)) return true;
  return false;
}

}  // namespace formula
