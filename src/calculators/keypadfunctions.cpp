/*
 * Computes the scientific keys of the keypad calculator from the readout text. Each key hands
 * functionKey a table of special arguments, a failure Report and a formula. The table is scanned
 * first: an exact match yields a fixed text, or the "Invalid input." message when its result is
 * null. Otherwise the formula runs on KeypadEntry::read of the readout, and its checked result is
 * written by rt::NumText. Any rt::RuntimeError thrown on the way is caught there and yields
 * nothing, with a message only when the key's Report accepts its code.
 */
#include "calculators/keypadfunctions.h"

#include "calculators/keypadengine.h"
#include "common/runtime.h"
#include "platform/msgbox.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace keypad {

namespace {

// The 15-digit multiples of pi the keypad shows; special arguments match them exactly.
constexpr double kQuarterPi = 0.785398163397448;
constexpr double kHalfPi = 1.5707963267949;
constexpr double kPi = 3.14159265358979;
constexpr double kThreeHalfPi = 4.71238898038469;
constexpr double kTwoPi = 6.28318530717958;

// Full-precision factors, unlike the 15-digit constants above; the formulas and convertKey use
// these.
constexpr double kDegToRad = std::numbers::pi / 180;
constexpr double kRadToDeg = 180 / std::numbers::pi;

// A special argument and its fixed result; a null result marks a pole.
struct Special {
  double argument;
  bool read;  // compared with the readout read as a number, not converted
  // Null marks a pole: the key shows "Invalid input." with the information icon, whatever its
  // Report says.
  const char* result;
};

// What a key tells the user on a failure: the run-time code it reports (0:
// every failure) and the icon; reports false for a key that stays silent.
struct Report {
  bool reports;
  int code;
  int icon;
};

// kSilent shows nothing on any failure; kAnyFailure matches every code because its code is 0.
constexpr Report kSilent{false, 0, 0};
constexpr Report kAnyFailure{true, 0, vbInformation};

// Built once on first use and shared by the pole message and every reported failure.
const QString& invalidInput() {
  static const QString s = QStringLiteral("Invalid input.");
  return s;
}

// The common frame of the function keys: special arguments in order, then
// the formula on the readout read as a number.
template <class Formula>
std::optional<QString> functionKey(const QString& readout, const std::vector<Special>& specials,
                                   Report report, Formula formula) {
  // The try covers ToNumber, KeypadEntry::read, the formula and Checked, so any failure among them
  // ends in the catch below.
  try {
    // ToNumber runs at most once, at the first entry with read false, and its value serves every
    // later such entry; if it throws 13 for unreadable text, the catch decides whether to tell the
    // user.
    std::optional<double> converted;
    for (const Special& s : specials) {
      double v = 0;
      if (s.read) {
        v = KeypadEntry::read(readout);
      } else {
        if (!converted) converted = rt::ToNumber(readout);
        v = *converted;
      }
      // Comparison is exact and the first matching entry wins, so 180.0001 degrees falls through
      // to std::sin.
      if (v != s.argument) continue;
      if (!s.result) {  // a pole
        MsgBox(invalidInput(), vbInformation);
        return std::nullopt;
      }
      // Results are written with '.' and get the current decimal sign, so on a comma locale
      // "1.5707963267949" becomes "1,5707963267949".
      return QString::fromLatin1(s.result).replace(QLatin1Char('.'), rt::decimalSign());
    }
    // Checked throws 6 when the result is infinite or NaN, e.g. converting 1E+308 degrees to
    // radians in convertKey.
    return rt::NumText(rt::Checked(formula(KeypadEntry::read(readout))));
  } catch (const rt::RuntimeError& e) {
    // A nonzero code limits messages to that one failure: a key reporting 13 tells of unreadable
    // text but stays silent on a 6 overflow.
    if (report.reports && (report.code == 0 || report.code == e.code()))
      MsgBox(invalidInput(), report.icon);
    return std::nullopt;
  }
}

double radians(double x, bool degrees) { return degrees ? x * kDegToRad : x; }

// Fails with code 5 outside -1..1.
double unitArgument(double x) {
  // Example: arcsin of 2 throws 5, which the arcsin key reports with the information icon and
  // arccos with the exclamation icon.
  if (x < -1 || x > 1) throw rt::RuntimeError(rt::errInvalidArgument);
  return x;
}

}  // namespace

std::optional<QString> directTrig(Trig f, bool degrees, const QString& readout) {
  const Report typeMismatch{true, rt::errTypeMismatch, vbInformation};
  switch (f) {
    case Trig::Sin: {
      // The degree tables hold whole quadrant angles; the radian tables hold the 15-digit
      // multiples of pi, the same text convertKey produces from 180 degrees.
      static const std::vector<Special> deg{{0, false, "0"},
                                            {90, false, "1"},
                                            {180, false, "0"},
                                            {270, false, "-1"},
                                            {360, false, "0"}};
      static const std::vector<Special> rad{{0, false, "0"},
                                            {kHalfPi, false, "1"},
                                            {kPi, false, "0"},
                                            {kThreeHalfPi, false, "-1"},
                                            {kTwoPi, false, "0"}};
      return functionKey(readout, degrees ? deg : rad, typeMismatch,
                         [degrees](double x) { return std::sin(radians(x, degrees)); });
    }
    case Trig::Cos: {
      static const std::vector<Special> deg{{0, false, "1"},
                                            {90, false, "0"},
                                            {180, false, "-1"},
                                            {270, false, "0"},
                                            {360, false, "1"}};
      static const std::vector<Special> rad{{0, false, "1"},
                                            {kHalfPi, false, "0"},
                                            {kPi, false, "-1"},
                                            {kThreeHalfPi, false, "0"},
                                            {kTwoPi, false, "1"}};
      return functionKey(readout, degrees ? deg : rad, typeMismatch,
                         [degrees](double x) { return std::cos(radians(x, degrees)); });
    }
    case Trig::Tan: {
      // The nullptr entries are the tangent's poles.
      static const std::vector<Special> deg{
          {45, false, "1"}, {90, false, nullptr}, {-90, false, nullptr}, {270, false, nullptr},
          {0, false, "0"},  {180, false, "0"},    {360, false, "0"}};
      static const std::vector<Special> rad{{kQuarterPi, false, "1"},
                                            {kHalfPi, false, nullptr},
                                            {-kHalfPi, false, nullptr},
                                            {kThreeHalfPi, false, nullptr},
                                            {0, false, "0"},
                                            {kPi, false, "0"},
                                            {kTwoPi, false, "0"}};
      // The degree key tells an unreadable readout without an icon.
      const Report report = degrees ? Report{true, rt::errTypeMismatch, vbOKOnly} : typeMismatch;
      return functionKey(readout, degrees ? deg : rad, report,
                         [degrees](double x) { return std::tan(radians(x, degrees)); });
    }
    // With no specials ToNumber never runs; a readout of 0 gives tan 0 = 0, so Div(1, 0) throws
    // 11, which kAnyFailure reports.
    case Trig::Cot:
      return functionKey(readout, {}, kAnyFailure,
                         [degrees](double x) { return rt::Div(1, std::tan(radians(x, degrees))); });
  }
  // Reached only for a value outside the four enumerators.
  return std::nullopt;
}

std::optional<QString> inverseTrig(Trig f, bool degrees, const QString& readout, double* argument) {
  // The formula in radians; the result in the unit in force.
  const auto angle = [degrees, argument](auto radiansOf) {
    return [degrees, argument, radiansOf](double x) {
      // Written only when the formula runs, i.e. after no special matched and KeypadEntry::read
      // succeeded; a special match leaves *argument untouched.
      if (argument) *argument = x;
      const double r = radiansOf(x);
      return degrees ? r * kRadToDeg : r;
    };
  };
  switch (f) {
    case Trig::Sin: {
      static const std::vector<Special> deg{{-1, false, "-90"}, {1, false, "90"}, {0, false, "0"}};
      static const std::vector<Special> rad{
          {-1, false, "-1.5707963267949"}, {1, false, "1.5707963267949"}, {0, false, "0"}};
      return functionKey(readout, degrees ? deg : rad,
                         Report{true, rt::errInvalidArgument, vbInformation},
                         angle([](double x) { return std::asin(unitArgument(x)); }));
    }
    case Trig::Cos: {
      // The ±1 entries compare the readout as KeypadEntry::read sees it, while 0 compares the
      // ToNumber value; an unreadable readout throws 13 at the first entry, which this Report
      // (code 5) leaves silent.
      static const std::vector<Special> deg{{0, false, "90"}, {1, true, "0"}, {-1, true, "180"}};
      static const std::vector<Special> rad{
          {0, false, "1.5707963267949"}, {1, true, "0"}, {-1, true, "3.14159265358979"}};
      return functionKey(readout, degrees ? deg : rad,
                         Report{true, rt::errInvalidArgument, vbExclamation},
                         angle([](double x) { return std::acos(unitArgument(x)); }));
    }
    case Trig::Tan: {
      static const std::vector<Special> deg{{0, false, "0"}, {-1, true, "-45"}, {1, true, "45"}};
      static const std::vector<Special> rad{{0, false, "0"}, {1, true, "0.785398163397448"}};
      // arctan has no failing argument of its own, and kSilent keeps even an unreadable readout
      // quiet.
      return functionKey(readout, degrees ? deg : rad, kSilent,
                         angle([](double x) { return std::atan(x); }));
    }
    case Trig::Cot: {
      static const std::vector<Special> deg{{0, false, "90"}};
      static const std::vector<Special> rad{{0, false, "1.5707963267949"}};
      // Arccotangent as pi/2 - atan(x): x = 1 gives pi/4, 45 degrees; x = -1 gives 3pi/4, 135
      // degrees.
      return functionKey(readout, degrees ? deg : rad, kAnyFailure,
                         angle([](double x) { return std::numbers::pi / 2 - std::atan(x); }));
    }
  }
  return std::nullopt;
}

namespace {
// Zero and negatives throw 5, which both logarithm keys report with the information icon.
double positiveArgument(double x) {
  if (x <= 0) throw rt::RuntimeError(rt::errInvalidArgument);
  return x;
}
}  // namespace

std::optional<QString> log10Key(const QString& readout) {
  return functionKey(readout, {}, Report{true, rt::errInvalidArgument, vbInformation},
                     [](double x) { return std::log10(positiveArgument(x)); });
}

std::optional<QString> lnKey(const QString& readout) {
  return functionKey(readout, {}, Report{true, rt::errInvalidArgument, vbInformation},
                     [](double x) { return std::log(positiveArgument(x)); });
}

// 170! is the largest factorial a double can hold, hence the limit of 171.
double factorial(std::int16_t n) {
  if (n >= 171) {
    MsgBox(QStringLiteral("Input value is much to high."), vbCritical);
    return 0;
  }
  if (n < 0) {
    MsgBox(QStringLiteral("Input value must be a non-negative integer."), vbCritical);
    return 0;
  }
  double r = 1;
  // n = 0 skips the loop and gives 1; n = 5 runs 1, 2, 6, 24, 120.
  for (int k = 1; k <= n; ++k) r = k * r;
  return r;
}

std::optional<QString> factorialKey(const QString& readout) {
  std::int16_t n = 0;
  try {
    // ToInt16 rounds half to even, so 4.5 becomes 4 and the key shows " 24"; beyond -32768..32767
    // it throws 6 and the key returns nothing without a message.
    n = rt::ToInt16(KeypadEntry::read(readout));
  } catch (const rt::RuntimeError&) { return std::nullopt; }
  // After a factorial message this is "0", written " 0".
  QString t = rt::NumText(factorial(n));
  if (!t.startsWith(QLatin1Char('-'))) t.prepend(QLatin1Char(' '));
  return t;
}

std::optional<QString> convertKey(bool degrees, const QString& readout) {
  // Degrees to radians multiplies by pi/180: 180 gives 3.14159265358979 through NumText's 15
  // digits, exactly the text the radian tables match.
  return functionKey(readout, {}, kAnyFailure,
                     [degrees](double x) { return x * (degrees ? kDegToRad : kRadToDeg); });
}

}  // namespace keypad
