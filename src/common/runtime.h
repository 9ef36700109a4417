// Language-runtime helpers shared by every window: number text, reading and
// converting numbers, rounding, run-time failure codes, text replacement,
// colour values and twips.
#pragma once

#include <QChar>
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace rt {

// Run-time failure codes that handlers test.
enum ErrorCode : int {
  errInvalidArgument = 5,
  errOverflow = 6,
  errDivisionByZero = 11,
  errTypeMismatch = 13,
};

// A run-time failure with its code; the counterpart of an error raised at
// the statement that computed it.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int code);
  int code() const noexcept { return code_; }

 private:
  int code_;
};

// The system's decimal sign (QLocale::system()), unless a test set another.
QChar decimalSign();
// Overrides the system decimal sign (tests); a null QChar restores the system's.
void setDecimalSign(QChar sign);

// Number text: general format, up to 15 significant digits, trailing zeros and
// a trailing decimal sign dropped, system decimal sign, exponent form
// ("1E+15", "1.5E-05") when the decimal exponent is 15 or more or below -4.
// Negative zero is "0". Infinity and NaN never reach here in the program; they
// are written "Overflow" / "NaN" so that a slip is visible, not a crash.
QString NumText(double v);
// The same digits with "." as the decimal sign and a blank before a value
// that is not negative.
QString NumTextBlank(double v);
// The digits of NumText for a finite v, with the given decimal sign, written
// into buf (at least kNumTextSize chars) without allocating; returns the length.
constexpr std::size_t kNumTextSize = 32;
std::size_t WriteNumText(double v, char* buf, char sign);

// Read as a number: the leading-number rule. Blanks (space, tab, line feed,
// carriage return) are skipped, "." is the only decimal sign, an optional
// exponent E or D follows, "&H" and "&O" introduce hex and octal integers;
// reading stops at the first character that does not fit. A text with no
// leading number gives 0. Never fails (an exponent beyond the double range
// gives the largest finite value with its sign).
double ReadNumber(QStringView s);

// Converted to a number: locale-aware. Leading and trailing blanks, a sign, the
// system decimal sign, group separators of the system locale in the integer
// part, an exponent, "&H"/"&O" integers. Throws RuntimeError(13) on a text
// that is not a number and RuntimeError(6) beyond the double range.
double ToNumber(QStringView s);
// Non-throwing form: false (and *code set to 13 or 6) on failure.
bool TryToNumber(QStringView s, double* out, int* code = nullptr);

// Conversion to a 16-bit integer: rounds half to even; RuntimeError(6) outside -32768..32767.
std::int16_t ToInt16(double v);
// Text to a 16-bit integer: ToNumber, then ToInt16.
std::int16_t ToInt16(QStringView s);
// Conversion to a 32-bit integer: rounds half to even; RuntimeError(6) outside range.
std::int32_t ToInt32(double v);

// Rounded to n decimals (0 <= n <= 15), half to even on the value's decimal
// text of 15 significant digits (what the user sees), so 2.5 -> 2, 0.125 -> 0.12.
double RoundHalfEven(double v, int decimals = 0);

// Integer part by floor (towards minus infinity) and by truncation (towards zero).
double IntFloor(double v);
double IntTrunc(double v);

// Checked floating point: throws RuntimeError(6) when v is not finite.
double Checked(double v);
// Checked division: 11 for x/0 with x != 0, 6 for 0/0 and for an overflowing quotient.
double Div(double a, double b);

// Replaces all non-overlapping occurrences of ReplaceThis in SourceString,
// case-sensitively, in one pass from the left, without rescanning the
// inserted text. An empty ReplaceThis changes nothing.
QString ReplaceAll(const QString& SourceString, const QString& ReplaceThis,
                   const QString& WithThis);
// The same, except that an occurrence for which keep(at, after) holds (its
// start and the index just after it) stays as it is.
template <class Keep>
QString ReplaceAllExcept(const QString& text, const QString& what, const QString& with, Keep keep) {
  if (what.isEmpty()) return text;
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  for (qsizetype at = text.indexOf(what); at >= 0; at = text.indexOf(what, at + what.size())) {
    const qsizetype after = at + what.size();
    if (keep(at, after)) continue;
    out += QStringView(text).mid(from, at - from);
    out += with;
    from = after;
  }
  out += QStringView(text).mid(from);
  return out;
}

// Colour values in the &HBBGGRR layout (blue in the high byte).
QColor ColorFromBgr(std::int64_t bgr);
std::int64_t BgrFromColor(const QColor& c);
// The decimal text of a colour value, as stored in settings.
QString BgrText(const QColor& c);

// 15 twips make one pixel.
constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPx(int twips) {
  return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                    : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
// A place of the window design (left, top, width, height in twips) in pixels.
constexpr QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

}  // namespace rt
