#include "orveval/interval.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

namespace orveval {

namespace bounds {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
constexpr double kPi = 3.14159265358979323846;
constexpr Interval kUnknown{kNaN, kNaN};
constexpr Interval kOne{1, 1};

// A library function's result is widened by this many units in the last
// place on each side: its own error at an end of the interval and at a point
// inside, with room to spare.
constexpr double kLibraryUlps = 16;
// The sine and the tangent keep the sign of x this far from 0 (below pi/2).
constexpr double kNearZero = 1.5;
// a / pi is known to this share of its size (and absolutely, near 0): the
// rounding of the quotient and of the constant pi, with room to spare.
constexpr double kTurnRoom = 1e-15;

// lo..hi when both are finite and in order; unknown otherwise.
Interval make(double lo, double hi) {
  return std::isfinite(lo) && std::isfinite(hi) && lo <= hi ? Interval{lo, hi} : kUnknown;
}

double below(double v) { return v - kLibraryUlps * (DBL_EPSILON * std::fabs(v) + kTiny); }
double above(double v) { return v + kLibraryUlps * (DBL_EPSILON * std::fabs(v) + kTiny); }

// The results of a library function whose exact values over the interval run
// from its value at one end to that at the other: u and v as computed there
// (in either order, as rounding leaves them), each widened. A computed value
// beyond 0 shows the exact one there beyond 0, and so every exact value, and
// every computed one with it, on that side.
Interval library(double u, double v) {
  if (!(std::isfinite(u) && std::isfinite(v))) return kUnknown;
  if (u > v) std::swap(u, v);
  double lo = below(u), hi = above(v);
  if (u > 0) lo = std::max(lo, 0.0);
  if (v < 0) hi = std::min(hi, 0.0);
  return make(lo, hi);
}

template <class G>
Interval rising(G g, const Interval& a) {
  return known(a) ? library(g(a.lo), g(a.hi)) : kUnknown;
}
template <class G>
Interval falling(G g, const Interval& a) {
  return known(a) ? library(g(a.hi), g(a.lo)) : kUnknown;
}

// r cut to what the exact function's range allows.
Interval within(Interval r, double least, double most) {
  if (!known(r)) return r;
  return {std::max(r.lo, least), std::min(r.hi, most)};
}

// r for a function with the sign of its argument (0 at 0): on the side of 0
// that a is on.
Interval signOf(Interval r, const Interval& a) {
  if (!known(r)) return r;
  if (a.lo >= 0) r.lo = std::max(r.lo, 0.0);
  if (a.hi <= 0) r.hi = std::min(r.hi, 0.0);
  return r;
}

bool holdsZero(const Interval& a) { return a.lo <= 0 && a.hi >= 0; }

// |x| over a.
Interval magnitude(const Interval& a) {
  if (a.lo >= 0) return {std::fabs(a.lo), a.hi};
  if (a.hi <= 0) return {std::fabs(a.hi), -a.lo};
  return {0, std::max(-a.lo, a.hi)};
}

// x * x over a: never below 0, growing with |x|.
Interval square(const Interval& a) {
  if (!known(a)) return kUnknown;
  const Interval m = magnitude(a);
  return make(m.lo * m.lo, m.hi * m.hi);
}

// How many of the points (k + shift) pi, k whole, a may hold, with room for
// the rounding of a / pi: 0, 1 (its k into *k) or 2 for more.
int turnsIn(const Interval& a, double shift, double* k) {
  const double lo = a.lo / kPi - shift, hi = a.hi / kPi - shift;
  const double room = kTurnRoom * (1 + std::max(std::fabs(lo), std::fabs(hi)));
  const double first = std::ceil(lo - room), last = std::floor(hi + room);
  if (first > last) return 0;
  *k = first;
  return first == last ? 1 : 2;
}

// The sine (shift 0.5: it turns at pi/2 + k pi) or the cosine (shift 0: at
// k pi); at turn k either is (-1)^k, and between turns monotone.
Interval wave(double (*g)(double), double shift, const Interval& a) {
  if (!known(a)) return kUnknown;
  double k = 0;
  const int turns = a.hi - a.lo >= 2 * kPi ? 2 : turnsIn(a, shift, &k);
  if (turns == 2) return {-1, 1};
  Interval r = within(library(g(a.lo), g(a.hi)), -1, 1);
  if (!known(r)) return r;
  if (turns == 1) {
    if (std::fmod(k, 2) == 0) r.hi = 1;
    else r.lo = -1;
  }
  if (shift != 0 && a.lo >= -kNearZero && a.hi <= kNearZero) r = signOf(r, a);
  return r;
}

Interval sine(const Interval& a) {
  return wave([](double x) { return std::sin(x); }, 0.5, a);
}
Interval cosine(const Interval& a) {
  return wave([](double x) { return std::cos(x); }, 0, a);
}

// x^e by the odd-root rule (realPower): for an odd q below 0 the sign of x
// to the power p, for an even q no value there.
Interval realPowerOver(double e, bool oddQ, bool oddP, const Interval& a, double q) {
  if (!known(a) || (!oddQ && a.lo < 0) || (e < 0 && holdsZero(a))) return kUnknown;
  if (oddQ && oddP) {
    auto g = [&](double x) { return realPower(e, true, true, x, nullptr, q); };
    return signOf(e > 0 ? rising(g, a) : falling(g, a), a);
  }
  // Even in x, or x at least 0: a power of |x|.
  auto g = [&](double x) { return realPower(e, true, false, x, nullptr, q); };
  const Interval m = magnitude(a);
  return within(e > 0 ? rising(g, m) : falling(g, m), 0, DBL_MAX);
}

// Whether every point of a is in the domain (the poles of a wave are looked
// for by its own bounds).
bool inside(Domain d, const Interval& a) {
  switch (d) {
    case Domain::All:
    case Domain::NotAtPoles: return true;
    case Domain::NotNegative: return a.lo >= 0;
    case Domain::Positive: return a.lo > 0;
    case Domain::NotZero: return !holdsZero(a);
    case Domain::Unit: return a.lo >= -1 && a.hi <= 1;
    case Domain::OpenUnit: return a.lo > -1 && a.hi < 1;
    case Domain::OutsideUnit: return a.lo >= 1 || a.hi <= -1;
    case Domain::BeyondUnit: return a.lo > 1 || a.hi < -1;
    case Domain::AtLeastOne: return a.lo >= 1;
    case Domain::RightOfZero: return a.lo > 0 && a.hi <= 1;
    case Domain::Factorials: return std::nearbyint(a.lo) >= 0 && std::nearbyint(a.hi) <= 170;
  }
  return false;
}

}  // namespace

bool known(const Interval& a) { return a.lo <= a.hi; }

Interval lift(double c, const Interval&) { return make(c, c); }
double valueOf(const Interval&) { return kNaN; }

Interval neg(const Interval& a) { return known(a) ? Interval{-a.hi, -a.lo} : kUnknown; }

Interval add(const Interval& a, const Interval& b) {
  if (!known(a) || !known(b)) return kUnknown;
  return make(a.lo + b.lo, a.hi + b.hi);
}

Interval sub(const Interval& a, const Interval& b) {
  if (!known(a) || !known(b)) return kUnknown;
  return make(a.lo - b.hi, a.hi - b.lo);
}

Interval mul(const Interval& a, const Interval& b) {
  if (!known(a) || !known(b)) return kUnknown;
  const double p[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
  return make(*std::min_element(p, p + 4), *std::max_element(p, p + 4));
}

Interval quot(const Interval& a, const Interval& b) {
  if (!known(a) || !known(b) || holdsZero(b)) return kUnknown;
  const double q[4] = {a.lo / b.lo, a.lo / b.hi, a.hi / b.lo, a.hi / b.hi};
  return make(*std::min_element(q, q + 4), *std::max_element(q, q + 4));
}

Interval power(const Interval& a, const Interval& b) {
  if (!known(a) || !known(b)) return kUnknown;
  if (b.lo == b.hi) return powc(a, b.lo);
  // Over a range of exponents only a base above 0 has a value throughout (0
  // too where every exponent is above 0); the power is then monotone in
  // each of the two, so the corners bound it.
  if (a.lo < 0 || (a.lo == 0 && b.lo <= 0)) return kUnknown;
  const double p[4] = {std::pow(a.lo, b.lo), std::pow(a.lo, b.hi), std::pow(a.hi, b.lo),
                       std::pow(a.hi, b.hi)};
  return within(library(*std::min_element(p, p + 4), *std::max_element(p, p + 4)), 0, DBL_MAX);
}

Interval powc(const Interval& a, double c) {
  if (!known(a) || !std::isfinite(c)) return kUnknown;
  if (c == 0) return kOne;
  auto g = [c](double x) { return std::pow(x, c); };
  if (c != std::trunc(c)) {
    // No value below 0, nor at 0 for a negative exponent.
    if (a.lo < 0 || (c < 0 && a.lo == 0)) return kUnknown;
    return within(c > 0 ? rising(g, a) : falling(g, a), 0, DBL_MAX);
  }
  if (c < 0 && holdsZero(a)) return kUnknown;
  if (std::fmod(c, 2) == 0) {
    const Interval m = magnitude(a);
    return within(c > 0 ? rising(g, m) : falling(g, m), 0, DBL_MAX);
  }
  return signOf(c > 0 ? rising(g, a) : falling(g, a), a);
}

Interval frac(const FracPower& pw, const Interval& a) {
  return realPowerOver(static_cast<double>(pw.p) / pw.q, pw.q % 2 != 0, pw.p % 2 != 0, a, pw.q);
}

Interval root(double e, bool oddP, const Interval& a, double q) {
  return realPowerOver(e, true, oddP, a, q);
}

Interval call(Fn f, const Interval& a) {
  if (!known(a) || !inside(row(f).domain, a)) return kUnknown;
  double k = 0;
  // The table's own row: the bounds are taken of the very values it gives.
  auto row = [f](double x) { return applyFn(f, x, nullptr); };
  switch (f) {
    case Fn::Sin: return sine(a);
    case Fn::Cos: return cosine(a);
    case Fn::Tan: {
      if (a.hi - a.lo >= kPi || turnsIn(a, 0.5, &k) > 0) return kUnknown;  // a pole
      const Interval r = rising(row, a);
      return a.lo >= -kNearZero && a.hi <= kNearZero ? signOf(r, a) : r;
    }
    case Fn::Cot:
      if (a.hi - a.lo >= kPi || turnsIn(a, 0, &k) > 0) return kUnknown;
      return falling(row, a);
    case Fn::Sec: return quot(kOne, cosine(a));
    case Fn::Cosec: return quot(kOne, sine(a));
    case Fn::Atn: return signOf(rising(row, a), a);
    case Fn::Arccot: return sub({kHalfPi, kHalfPi}, call(Fn::Atn, a));
    case Fn::Exp: return within(rising(row, a), 0, DBL_MAX);
    // 0 at 1, so on the side of 0 that a is on of 1.
    case Fn::Log:
    case Fn::Ln: {
      const Interval r = rising(row, a);
      return within(r, a.lo >= 1 ? 0 : -DBL_MAX, a.hi <= 1 ? 0 : DBL_MAX);
    }
    // Rounded to whole numbers, and the sign: monotone and exact.
    case Fn::Fix:
    case Fn::Int:
    case Fn::Sgn: return make(row(a.lo), row(a.hi));
    case Fn::Abs: return magnitude(a);
    // Rounded to nearest: monotone.
    case Fn::Sqr: return make(row(a.lo), row(a.hi));
    // The products the table computes, in its order.
    case Fn::Cub: return mul(square(a), a);
    case Fn::Bin: return square(a);
    case Fn::Qvd: return square(square(a));
    case Fn::Pnt: return mul(square(square(a)), a);
    case Fn::Zarn: return mul(mul(sine(a), {10, 10}), cosine(a));
    case Fn::Arcsin: return signOf(rising(row, a), a);
    case Fn::Arccos: return within(falling(row, a), 0, DBL_MAX);
    case Fn::Arcsec:
    case Fn::Arccosec: {
      const Interval r = quot(kOne, a);  // within [-1, 1]
      if (f == Fn::Arccosec) return rising([](double x) { return std::asin(x); }, r);
      return within(falling([](double x) { return std::acos(x); }, r), 0, DBL_MAX);
    }
    case Fn::Hsin: return signOf(rising(row, a), a);
    case Fn::Hcos: return within(rising(row, magnitude(a)), 0, DBL_MAX);
    case Fn::Htan: return within(signOf(rising(row, a), a), -1, 1);
    // 1 / cosh |x| falls to 0 as cosh overflows: always a value.
    case Fn::Hsec: return within(falling(row, magnitude(a)), 0, DBL_MAX);
    case Fn::Hcosec: return signOf(falling(row, a), a);
    case Fn::Hcot: return signOf(falling(row, a), a);
    case Fn::Harcsin: return signOf(rising(row, a), a);
    case Fn::Harccos: return within(rising(row, a), 0, DBL_MAX);
    case Fn::Harctan: return signOf(rising(row, a), a);
    case Fn::Harcsec:
      return within(rising([](double x) { return std::acosh(x); }, quot(kOne, a)), 0, DBL_MAX);
    case Fn::Harccosec:
      return signOf(rising([](double x) { return std::asinh(x); }, quot(kOne, a)), a);
    // At |x| = 1 the hyperbolic arctangent of 1 / x is infinite.
    case Fn::Harccot:
      return signOf(rising([](double x) { return std::atanh(x); }, quot(kOne, a)), a);
    case Fn::Fact: {
      // A staircase rising from 0 (0! = 1! = 1); no value below -1/2, infinite
      // beyond 170.
      return make(row(a.lo), row(a.hi));
    }
  }
  return kUnknown;
}

}  // namespace bounds

bool definedOver(const Program& p, double lo, double hi) {
  return bounds::known(boundsOver(p, lo, hi));
}

}  // namespace orveval
