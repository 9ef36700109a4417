// The control's function table: the names it reads and, for each function, its
// value and its derivative computed together, so that plain evaluation and
// exact differentiation use one row. Domain failures come back as NaN or an
// infinity; nothing here throws.
#pragma once

#include <cstdint>
#include <string_view>

namespace orveval {

enum class Fn : std::uint8_t {
  Sin,
  Cos,
  Tan,
  Cot,
  Atn,
  Exp,
  Log,
  Ln,
  Fix,
  Int,
  Sgn,
  Abs,
  Sqr,
  Cub,
  Bin,
  Qvd,
  Pnt,
  Zarn,
  Arcsin,
  Arccos,
  Arcsec,
  Arccosec,
  Arccot,
  Sec,
  Cosec,
  Hsin,
  Hcos,
  Htan,
  Hsec,
  Hcosec,
  Hcot,
  Harcsin,
  Harccos,
  Harctan,
  Harcsec,
  Harccosec,
  Harccot,
  Fact,
};

// The date and time functions: they ignore their argument.
enum class Clock : std::uint8_t { Timer, Year, Month, Day, Weekday, Hour, Minute, Second };

// A real power x^(p/q) with the odd-root sign rule: for an odd q the result
// has the sign of x to the power p; for an even q it is undefined below 0.
struct FracPower {
  std::int8_t p;
  std::int8_t q;
};

// What a name stands for.
struct NameEntry {
  enum Kind : std::uint8_t { Variable, Pi, E, Function, Power, Random, Time } kind;
  std::uint8_t id;  // Fn, index into fracPowers(), or Clock
};

// Looks a lower-case name up; false when the control does not know it.
bool lookupName(std::string_view name, NameEntry& out);

// The fractional powers by index (the Power entries' ids).
const FracPower& fracPower(std::uint8_t index);

// Pi / 2 as the table's Arccot writes it: pi / 2 - Atn(x).
constexpr double kHalfPi = 1.57079632679489661923;

// The value of f at x and, when slope is given, f'(x) there. A point where
// the function has no derivative (a cusp, a jump, the edge of its domain)
// gives a non-finite slope.
double applyFn(Fn f, double x, double* slope);
// f at each of the n values v[0..n), in place: bit for bit what applyFn gives
// at each.
void applyFn(Fn f, double* v, int n);
double applyFrac(const FracPower& pw, double x, double* slope);
// x^e for e = p/q in lowest terms, given the parities of p and q: below 0 the
// sign of x to the power p for an odd q, undefined for an even one.
double realPower(double e, bool oddQ, bool oddP, double x, double* slope);

// True when computing f at x divides by zero (a pole such as 1/tan 0).
bool fnDividesByZero(Fn f, double x);

// n! of x rounded half to even; NaN below 0, infinity above 170.
double factorial(double x);

}  // namespace orveval
