// The control's function table: the names it reads and, for each function, its
// value and its derivative computed together, so that plain evaluation and
// exact differentiation use one row. Domain failures come back as NaN or an
// infinity; nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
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

// What a function of the table is, in one row: its kind, what it costs, where
// it has values, and how the table composes its value (which tells how far
// that value may lie from the exact one). Its value and slope are computed
// by one template over the number type (functionvalues.h), the same for a
// double and for the wider numbers.
enum class FnKind : std::uint8_t {
  Smooth,
  Step,  // flat between stairs, jumping at them
  Bend,  // continuous, its slope jumping at a point
};

// How the value is composed from the library's functions and the arithmetic.
enum class Composed : std::uint8_t {
  Exact,         // no rounding: the steps and the magnitude
  Library,       // one call of the library
  Products,      // `roundings` products of x with itself
  Reciprocal,    // 1 over a call of the library (sec = 1 / cos)
  OfReciprocal,  // a call of the library at 1 / x (arcsec = acos(1 / x))
  FromHalfPi,    // pi/2 less a call of the library (arccot = pi/2 - atn)
  TwoCalls,      // two calls and two products (zarn = sin * 10 * cos)
  Factorial,     // up to 170 products
};

// Where the function has finite values.
enum class Domain : std::uint8_t {
  All,
  NotNegative,  // x >= 0
  Positive,     // x > 0
  NotZero,      // x != 0
  Unit,         // |x| <= 1
  OpenUnit,     // |x| < 1
  OutsideUnit,  // |x| >= 1
  BeyondUnit,   // |x| > 1
  AtLeastOne,   // x >= 1
  RightOfZero,  // 0 < x <= 1
  Factorials,   // x rounds to 0..170
  NotAtPoles,   // between the poles of a wave (tan, sec, ...)
};

// Where its value, as the table computes it, comes through a division by 0.
enum class Divides : std::uint8_t { Never, WhereTanIs0, WhereCosIs0, WhereSinIs0, AtZero };

// Where first-order rounding bounds stop holding: the edge of the domain or
// the pole nearest x, and how far it is (rounding::reach).
enum class Edge : std::uint8_t {
  None,
  Zero,        // at 0: |x|
  One,         // at |x| = 1: ||x| - 1|
  ZeroAndOne,  // both
  TanPoles,    // the poles of tan or cot: at least 1 / (1 + |f|) away
  SecPoles,    // the poles of sec or cosec: at least 1 / |f| away
};

// The stairs a step or bend has, for the step finder.
enum class Stairs : std::uint8_t { None, Floor, Trunc, Sign, Fold, Halves };

struct FnRow {
  FnKind kind;
  // What computing it costs the work budget: 1 as a call of the library, 0
  // as a sum.
  std::uint8_t cost;
  Domain domain;
  Composed composed;
  std::uint8_t roundings;  // Products: how many
  // Its argument is reduced by a constant of the working precision (pi,
  // ln 2): a large argument loses as many digits in a wider number.
  bool reduces;
  Divides divides;
  Edge edge;
  Stairs stairs;
};

namespace fnrows {
using K = FnKind;
using C = Composed;
using D = Domain;
using V = Divides;
using E = Edge;
using S = Stairs;
// Indexed by Fn.
inline constexpr FnRow kRows[] = {
    /* Sin */ {K::Smooth, 1, D::All, C::Library, 0, true, V::Never, E::None, S::None},
    /* Cos */ {K::Smooth, 1, D::All, C::Library, 0, true, V::Never, E::None, S::None},
    /* Tan */ {K::Smooth, 1, D::NotAtPoles, C::Library, 0, true, V::Never, E::TanPoles, S::None},
    /* Cot */
    {K::Smooth, 1, D::NotAtPoles, C::Reciprocal, 0, true, V::WhereTanIs0, E::TanPoles, S::None},
    /* Atn */ {K::Smooth, 1, D::All, C::Library, 0, false, V::Never, E::None, S::None},
    /* Exp */ {K::Smooth, 1, D::All, C::Library, 0, true, V::Never, E::None, S::None},
    /* Log */ {K::Smooth, 1, D::Positive, C::Library, 0, false, V::Never, E::Zero, S::None},
    /* Ln */ {K::Smooth, 1, D::Positive, C::Library, 0, false, V::Never, E::Zero, S::None},
    /* Fix */ {K::Step, 0, D::All, C::Exact, 0, false, V::Never, E::None, S::Trunc},
    /* Int */ {K::Step, 0, D::All, C::Exact, 0, false, V::Never, E::None, S::Floor},
    /* Sgn */ {K::Step, 0, D::All, C::Exact, 0, false, V::Never, E::None, S::Sign},
    /* Abs */ {K::Bend, 0, D::All, C::Exact, 0, false, V::Never, E::None, S::Fold},
    /* Sqr */ {K::Smooth, 0, D::NotNegative, C::Library, 0, false, V::Never, E::Zero, S::None},
    /* Cub */ {K::Smooth, 1, D::All, C::Products, 2, false, V::Never, E::None, S::None},
    /* Bin */ {K::Smooth, 1, D::All, C::Products, 1, false, V::Never, E::None, S::None},
    /* Qvd */ {K::Smooth, 1, D::All, C::Products, 3, false, V::Never, E::None, S::None},
    /* Pnt */ {K::Smooth, 1, D::All, C::Products, 4, false, V::Never, E::None, S::None},
    /* Zarn */ {K::Smooth, 1, D::All, C::TwoCalls, 0, true, V::Never, E::None, S::None},
    /* Arcsin */ {K::Smooth, 1, D::Unit, C::Library, 0, false, V::Never, E::One, S::None},
    /* Arccos */ {K::Smooth, 1, D::Unit, C::Library, 0, false, V::Never, E::One, S::None},
    /* Arcsec */
    {K::Smooth, 1, D::OutsideUnit, C::OfReciprocal, 0, false, V::Never, E::One, S::None},
    /* Arccosec */
    {K::Smooth, 1, D::OutsideUnit, C::OfReciprocal, 0, false, V::Never, E::One, S::None},
    /* Arccot */ {K::Smooth, 1, D::All, C::FromHalfPi, 0, false, V::Never, E::None, S::None},
    /* Sec */
    {K::Smooth, 1, D::NotAtPoles, C::Reciprocal, 0, true, V::WhereCosIs0, E::SecPoles, S::None},
    /* Cosec */
    {K::Smooth, 1, D::NotAtPoles, C::Reciprocal, 0, true, V::WhereSinIs0, E::SecPoles, S::None},
    /* Hsin */ {K::Smooth, 1, D::All, C::Library, 0, true, V::Never, E::None, S::None},
    /* Hcos */ {K::Smooth, 1, D::All, C::Library, 0, true, V::Never, E::None, S::None},
    /* Htan */ {K::Smooth, 1, D::All, C::Library, 0, true, V::Never, E::None, S::None},
    /* Hsec */ {K::Smooth, 1, D::All, C::Reciprocal, 0, true, V::Never, E::None, S::None},
    /* Hcosec */ {K::Smooth, 1, D::NotZero, C::Reciprocal, 0, true, V::AtZero, E::Zero, S::None},
    /* Hcot */ {K::Smooth, 1, D::NotZero, C::Reciprocal, 0, true, V::AtZero, E::Zero, S::None},
    /* Harcsin */ {K::Smooth, 1, D::All, C::Library, 0, false, V::Never, E::None, S::None},
    /* Harccos */ {K::Smooth, 1, D::AtLeastOne, C::Library, 0, false, V::Never, E::One, S::None},
    /* Harctan */ {K::Smooth, 1, D::OpenUnit, C::Library, 0, false, V::Never, E::One, S::None},
    /* Harcsec */
    {K::Smooth, 1, D::RightOfZero, C::OfReciprocal, 0, false, V::AtZero, E::ZeroAndOne, S::None},
    /* Harccosec */
    {K::Smooth, 1, D::NotZero, C::OfReciprocal, 0, false, V::AtZero, E::Zero, S::None},
    /* Harccot */
    {K::Smooth, 1, D::BeyondUnit, C::OfReciprocal, 0, false, V::Never, E::One, S::None},
    /* Fact */ {K::Step, 1, D::Factorials, C::Factorial, 0, false, V::Never, E::None, S::Halves},
};
}  // namespace fnrows

inline constexpr std::size_t kFunctions = static_cast<std::size_t>(Fn::Fact) + 1;
static_assert(std::size(fnrows::kRows) == kFunctions, "one row for each function of the table");

constexpr const FnRow& row(Fn f) { return fnrows::kRows[static_cast<std::size_t>(f)]; }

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
// x^e for e = p/q in lowest terms rounded to a double, given the parities of
// p and q: below 0 the sign of x to the power p for an odd q, undefined for an
// even one. With q, the rounding of e is made up for: the value is that of
// p/q, as nearly as a double holds it, however large |ln x|.
double realPower(double e, bool oddQ, bool oddP, double x, double* slope, double q = 1);

// True when computing f at x divides by zero (a pole such as 1/tan 0).
bool fnDividesByZero(Fn f, double x);

// n! of x rounded half to even; NaN below 0, infinity above 170.
double factorial(double x);

}  // namespace orveval
