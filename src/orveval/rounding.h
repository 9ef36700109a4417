// Values computed together with a bound on their rounding error: how far the
// computed value may lie from the one exact arithmetic gives at the same x (x
// and the numbers as written count as exact, the same at every point). Each
// sum, difference, product and quotient is within a unit of rounding of its
// operands' result, each function of the library within a few; the operands'
// own errors go through each step by its slope (to first order), and through
// a derivative by the slope of that slope. Where cancellation leaves few
// digits (exp(x)-1 beside 0, 1-cos(x) beside 0), the bound shows it, and the
// value can be computed again with more precision (precision.h).
//
// The same arithmetic serves a double and the wider numbers: Numbers<T> says
// what a number type's own rounding is and gives its functions.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "orveval/functions.h"
#include "orveval/functionvalues.h"

namespace orveval {

// What a number type brings besides + - * /, each of which is within unit
// of its exact result, relatively: the functions of the control's table
// with their slopes, and how far the library's values of them may lie from
// the exact ones at an exact argument.
template <class T>
struct Numbers;

template <>
struct Numbers<double> {
  static constexpr double unit = DBL_EPSILON / 2;
  // The library's functions are within 2 units in the last place, whatever
  // the size of their argument; the slopes the table computes from them
  // within a few more.
  static constexpr double value = 4 * unit, slope = 8 * unit;
  // What computing f adds to the error of its argument x: nothing, the
  // library reduces a large argument exactly.
  static double reduction(Fn, double) { return 0; }
  // A result below this may have lost all its digits to an underflow (1 over
  // cosh(x) where cosh(x) overflows, a slope whose product overflows).
  static constexpr double tiny = DBL_MIN;
  // The relative error of the power a^b.
  static double powerError(double, double) { return 4 * unit; }
  static double function(Fn f, double x, double* slope) { return applyFn(f, x, slope); }
  static double realPower(double e, bool oddQ, bool oddP, double x, double* slope, double q) {
    return orveval::realPower(e, oddQ, oddP, x, slope, q);
  }
  static double pow(double a, double b) { return std::pow(a, b); }
  static double log(double a) { return std::log(a); }
  static double trunc(double a) { return std::trunc(a); }
  static double infinity() { return std::numeric_limits<double>::infinity(); }
};

// A value and the bound of its rounding error.
template <class T>
struct Rounded {
  T v;  // as computed
  T e;  // |v - exact| is at most this
};

// A value and its derivative with respect to x, each with the bound of its
// rounding error. varies: the value depends on x, so a derivative of 0 is the
// derivative at this point only and 0 times an infinite factor is not known
// to be 0 (the chain rule at the cube root of x^3 at 0). Such a product is
// taken as 0 and marked undecided, as is a power at the edge of its domain;
// the derivative is then found from the two sides of the point.
template <class T>
struct RoundedJet {
  T v, d;
  T ev, ed;  // the bounds of the errors of v and d
  bool varies, undecided;
};

namespace rounding {

using std::fabs;
using std::sqrt;

// A step function's value where its argument may be off by e: the largest
// change across [a - e, a + e] (0 where no stair lies within).
template <class T>
T stepError(Fn f, const T& a, const T& e) {
  if (!(e > 0)) return T(0);
  const T lo = Numbers<T>::function(f, a - e, nullptr),
          hi = Numbers<T>::function(f, a + e, nullptr);
  const T v = Numbers<T>::function(f, a, nullptr);
  // Beyond the last stair the factorial is infinite on both sides.
  auto apart = [](const T& p, const T& q) { return p == q ? T(0) : fabs(p - q); };
  return std::max(apart(hi, v), apart(v, lo));
}

constexpr bool isStep(Fn f) { return row(f).kind == FnKind::Step; }

// The factorials are products of up to 170 factors, each rounded.
constexpr double kFactorialRoundings = 170;

// How far the table's value v of f may lie from the exact one at an exact
// argument, by how the value is composed (functions.h): nothing for the
// steps and the magnitude, which are exact; a unit for each product or
// quotient beside the library's calls. The argument of a function of 1 / x
// is off by that quotient's rounding: innerError.
template <class T>
T functionError(Fn f, const T& v) {
  using std::fabs;
  const T u(Numbers<T>::unit), lib(Numbers<T>::value);
  const FnRow& r = row(f);
  switch (r.composed) {
    case Composed::Exact: return T(0);
    case Composed::Library:
    case Composed::OfReciprocal: return lib * fabs(v);
    case Composed::Products:
      return T(std::max(Numbers<T>::value, 1.01 * r.roundings * Numbers<T>::unit)) * fabs(v);
    case Composed::Reciprocal: {
      // Below the least normal size, 1 over an overflow may have lost all.
      const T floor(Numbers<T>::tiny);
      return (lib + u) * fabs(v) + (fabs(v) < floor ? floor : T(0));
    }
    case Composed::FromHalfPi: return u * fabs(v) + (lib + u) * T(kHalfPi);
    case Composed::TwoCalls: return T(2) * (lib + u) * fabs(v);
    case Composed::Factorial: return T(kFactorialRoundings) * u * fabs(v);
  }
  return Numbers<T>::infinity();
}

// The error of the argument the library's function is called at, beyond
// the argument's own: the rounding of 1 / x.
template <class T>
T innerError(Fn f, const T& x) {
  using std::fabs;
  return row(f).composed == Composed::OfReciprocal ? T(Numbers<T>::unit) * fabs(x) : T(0);
}

// How far the argument x of f may move before a bound of the first order
// stops holding: to the edge of the domain or the pole nearest x, at least.
template <class T>
T reach(Fn f, const T& x, const T& v) {
  using std::fabs;
  const T one(1);
  switch (row(f).edge) {
    case Edge::None: return Numbers<T>::infinity();
    case Edge::Zero: return fabs(x);
    case Edge::One: return fabs(fabs(x) - one);
    case Edge::ZeroAndOne: return std::min(fabs(x), fabs(fabs(x) - one));
    case Edge::TanPoles: return one / (one + fabs(v));
    case Edge::SecPoles: return one / fabs(v);
  }
  return T(0);
}

// An argument's error e carried through a function within reach d of x
// (reach): a first-order bound holds, times 1 / room, while e is below half
// of d; 0 where e reaches that far (no bound holds).
template <class T>
T room(const T& e, const T& d) {
  const T r = T(1) - T(2) * e / d;
  return r > 0 ? r : T(0);
}

// An error e carried by a slope bound s: nothing where there is none.
template <class T>
T carry(const T& s, const T& e) {
  return e > 0 && s != 0 ? s * e : T(0);
}

}  // namespace rounding

// ---- a value with its bound --------------------------------------------------------

template <class T>
Rounded<T> lift(double c, const Rounded<T>&) {
  return {T(c), T(0)};
}
template <class T>
double valueOf(const Rounded<T>& a) {
  return static_cast<double>(a.v);
}
template <class T>
bool isZero(const Rounded<T>& a) {
  return a.v == 0;
}
template <class T>
Rounded<T> neg(const Rounded<T>& a) {
  return {-a.v, a.e};
}
template <class T>
Rounded<T> add(const Rounded<T>& a, const Rounded<T>& b) {
  using std::fabs;
  const T v = a.v + b.v;
  return {v, a.e + b.e + Numbers<T>::unit * fabs(v)};
}
template <class T>
Rounded<T> sub(const Rounded<T>& a, const Rounded<T>& b) {
  return add(a, neg(b));
}
template <class T>
Rounded<T> mul(const Rounded<T>& a, const Rounded<T>& b) {
  using std::fabs;
  const T v = a.v * b.v;
  return {v, fabs(a.v) * b.e + fabs(b.v) * a.e + a.e * b.e + Numbers<T>::unit * fabs(v)};
}
template <class T>
Rounded<T> quot(const Rounded<T>& a, const Rounded<T>& b) {
  using std::fabs;
  const T v = a.v / b.v;
  // The divisor may be as small as this.
  const T room = fabs(b.v) - b.e;
  if (!(room > 0)) return {v, Numbers<T>::infinity()};
  return {v, (a.e + fabs(v) * b.e) / room + Numbers<T>::unit * fabs(v)};
}
namespace rounding {

// The error of the library's value v of f at the argument a.v, with the
// error of the argument (and what reducing it adds) carried through the
// bound s of the slope.
template <class T>
T libraryError(Fn f, const T& v, const T& s, const T& argument, const T& argumentError) {
  const T carried = argumentError + Numbers<T>::reduction(f, argument) + innerError(f, argument);
  T e = functionError(f, v);
  if (carried > 0) {
    const T r = room(carried, reach(f, argument, v));
    if (!(r > 0)) return Numbers<T>::infinity();
    e += carry(s, carried) / r;
  }
  return e;
}

// How far the base x of x^e may move before a bound of the first order
// stops holding: to 0, where a power that is no whole number or below 0 has
// its edge or pole.
template <class T>
T powerReach(const T& e, const T& x) {
  using std::fabs;
  return e >= 0 && e == Numbers<T>::trunc(e) ? Numbers<T>::infinity() : fabs(x);
}

// The error of a power v of the base a with the error ea, by the slope s.
template <class T>
T baseError(const T& e, const T& a, const T& ea, const T& s) {
  using std::fabs;
  if (!(ea > 0)) return T(0);
  const T r = room(ea, powerReach(e, a));
  return r > 0 ? carry(fabs(s), ea) / r : Numbers<T>::infinity();
}

// |d(a^b)/db| for the error eb of the exponent b: |v ln a| above 0. At a base
// of 0 or below, the exponent's error moves no value while b's exact value
// stays on the same side of 0 (at 0) or on the same whole number (below 0,
// where only whole exponents have values); beyond that it is not known.
template <class T>
T exponentSlope(const T& a, const T& b, const T& v, const T& eb) {
  using std::fabs;
  if (a > 0) return fabs(v * Numbers<T>::log(a));
  if (a == 0 ? eb < fabs(b) : eb < T(0.5)) return T(0);
  return Numbers<T>::infinity();
}

template <class T>
Rounded<T> realPower(double e, bool oddQ, bool oddP, const Rounded<T>& a, double q) {
  using std::fabs;
  T s(0);
  const T v = Numbers<T>::realPower(e, oddQ, oddP, a.v, &s, q);
  return {v, Numbers<T>::value * fabs(v) + baseError(T(e), a.v, a.e, s)};
}

// a^(b-1), the factor of the power's slope, from v = a^b: v / a, which
// keeps all but a unit of v's digits, where v is a normal double's size
// (the bound needs no more digits than that), else the power once more.
// Into *share, how far it may lie from the exact one, relatively, given
// the power's own error lib: the quotient's rounding, or the rounding of the
// exponent b - 1 through the power.
template <class T>
T powerBelow(const T& a, const T& b, const T& v, const T& lib = T(0), T* share = nullptr) {
  using std::fabs;
  const T size = fabs(v);
  if (a != 0 && size >= T(DBL_MIN) && size <= T(DBL_MAX)) {
    if (share) *share = lib + T(Numbers<T>::unit);
    return v / a;
  }
  const T below = b - T(1);
  if (share) *share = lib + (a > 0 ? fabs(Numbers<T>::log(a) * below) * T(Numbers<T>::unit) : T(0));
  return Numbers<T>::pow(a, below);
}

}  // namespace rounding

template <class T>
Rounded<T> power(const Rounded<T>& a, const Rounded<T>& b) {
  using std::fabs;
  const T v = Numbers<T>::pow(a.v, b.v);
  T e = Numbers<T>::powerError(a.v, b.v) * fabs(v);
  if (a.e > 0) e += rounding::baseError(b.v, a.v, a.e, b.v * rounding::powerBelow(a.v, b.v, v));
  if (b.e > 0) e += rounding::carry(rounding::exponentSlope(a.v, b.v, v, b.e), b.e);
  return {v, e};
}
template <class T>
Rounded<T> powc(const Rounded<T>& a, double c) {
  using std::fabs;
  const T tc(c);
  const T v = Numbers<T>::pow(a.v, tc);
  T e = Numbers<T>::powerError(a.v, tc) * fabs(v);
  if (a.e > 0) e += rounding::baseError(tc, a.v, a.e, tc * rounding::powerBelow(a.v, tc, v));
  return {v, e};
}
template <class T>
Rounded<T> call(Fn f, const Rounded<T>& a) {
  using std::fabs;
  const T v = Numbers<T>::function(f, a.v, nullptr);
  // A jump is never noise, but the argument may lie on either side of it.
  if (rounding::isStep(f))
    return {v, rounding::stepError(f, a.v, a.e) + rounding::functionError(f, v)};
  return {v, rounding::libraryError(f, v, rounding::slopeBound(f, a.v, v), a.v, a.e)};
}
template <class T>
Rounded<T> root(double e, bool oddP, const Rounded<T>& a, double q) {
  return rounding::realPower(e, true, oddP, a, q);
}
template <class T>
Rounded<T> frac(const FracPower& pw, const Rounded<T>& a) {
  return rounding::realPower(static_cast<double>(pw.p) / pw.q, pw.q % 2 != 0, pw.p % 2 != 0, a,
                             pw.q);
}

// ---- a value and its derivative with their bounds ---------------------------------------

namespace rounding {

// The term q.d * f of a product or chain rule: 0 when q.d is, marking the
// product undecided where f is not finite and q depends on x. A constant
// factor contributes exactly nothing.
template <class T>
T term(const RoundedJet<T>& q, const T& f, bool& undecided) {
  using std::isfinite;
  if (q.d != 0) return q.d * f;
  if (q.varies && !isfinite(static_cast<double>(f))) undecided = true;
  return T(0);
}

// What a function g of a argument adds to the argument's error: the
// reduction of a large argument (which moves its value and its slope) and
// the rounding of 1 / x in a function of it (which moves its value only);
// how far the argument may move before a first-order bound stops holding
// (reach); and whether a slope of 0 may be one that underflowed (the slope
// of atn far out, of a power of a tiny base), not the exact slope 0 of a
// step or of cos at 0.
template <class T>
struct Argument {
  T reduction, inner, reach;
  bool underflows;
};

// The result of a function g of a: its value v and slope s at a.v, with
// the errors the library's value and slope may have at an exact argument
// (valueError, and slopeShare of |s|) and what computing g adds to the
// argument's error; curvature() gives |g''| at a.v, asked for only where the
// argument's error moves the slope.
template <class T, class K>
RoundedJet<T> through(const RoundedJet<T>& a, const T& v, const T& s, const T& valueError,
                      const T& slopeShare, const Argument<T>& g, K curvature) {
  using std::fabs;
  RoundedJet<T> r{v, T(0), T(0), T(0), a.varies, a.undecided};
  r.d = term(a, s, r.undecided);
  const T argumentError = a.ev + g.reduction, valueArgument = argumentError + g.inner;
  r.ev = valueError;
  T within(1);
  if (valueArgument > 0) {
    within = room(valueArgument, g.reach);
    if (!(within > 0)) {
      r.ev = r.ed = Numbers<T>::infinity();
      return r;
    }
    r.ev += carry(fabs(s), valueArgument) / within;
  }
  if (a.d != 0) {
    // The slope is off by its own rounding (or an underflow) and by the
    // argument's error through the curvature.
    T slopeError = slopeShare * fabs(s);
    if (fabs(s) < T(Numbers<T>::tiny) && (s != 0 || g.underflows))
      slopeError += T(Numbers<T>::tiny);
    if (argumentError > 0) slopeError += carry(curvature(), argumentError) / (within * within);
    r.ed = fabs(a.d) * slopeError + Numbers<T>::unit * fabs(r.d);
  }
  if (a.ed > 0) r.ed += fabs(s) * a.ed;
  return r;
}

}  // namespace rounding

template <class T>
RoundedJet<T> lift(double c, const RoundedJet<T>&) {
  return {T(c), T(0), T(0), T(0), false, false};
}
template <class T>
double valueOf(const RoundedJet<T>& a) {
  return static_cast<double>(a.v);
}
template <class T>
RoundedJet<T> neg(const RoundedJet<T>& a) {
  return {-a.v, -a.d, a.ev, a.ed, a.varies, a.undecided};
}
template <class T>
RoundedJet<T> add(const RoundedJet<T>& a, const RoundedJet<T>& b) {
  using std::fabs;
  const T v = a.v + b.v, d = a.d + b.d;
  return {v,
          d,
          a.ev + b.ev + Numbers<T>::unit * fabs(v),
          a.ed + b.ed + Numbers<T>::unit * fabs(d),
          a.varies || b.varies,
          a.undecided || b.undecided};
}
template <class T>
RoundedJet<T> sub(const RoundedJet<T>& a, const RoundedJet<T>& b) {
  return add(a, neg(b));
}
template <class T>
[[gnu::always_inline]] inline RoundedJet<T> mul(const RoundedJet<T>& a, const RoundedJet<T>& b) {
  using std::fabs;
  constexpr double u = Numbers<T>::unit;
  RoundedJet<T> r{a.v * b.v, T(0), T(0), T(0), a.varies || b.varies, a.undecided || b.undecided};
  const T left = rounding::term(a, b.v, r.undecided), right = rounding::term(b, a.v, r.undecided);
  r.d = left + right;
  r.ev = fabs(a.v) * b.ev + fabs(b.v) * a.ev + a.ev * b.ev + u * fabs(r.v);
  // Each term's operands' errors, the rounding of each term and of their sum.
  if (a.d != 0) r.ed += fabs(a.d) * b.ev + T(2 * u) * fabs(left);
  if (b.d != 0) r.ed += fabs(b.d) * a.ev + T(2 * u) * fabs(right);
  if (a.ed > 0) r.ed += a.ed * (fabs(b.v) + b.ev);
  if (b.ed > 0) r.ed += b.ed * (fabs(a.v) + a.ev);
  return r;
}
template <class T>
[[gnu::always_inline]] inline RoundedJet<T> quot(const RoundedJet<T>& a, const RoundedJet<T>& b) {
  using std::fabs;
  constexpr double u = Numbers<T>::unit;
  RoundedJet<T> r{a.v / b.v, T(0), T(0), T(0), a.varies || b.varies, a.undecided || b.undecided};
  // The divisor may be as small as this.
  const T room = fabs(b.v) - b.ev;
  const bool bounded = room > 0;
  r.ev = bounded ? (a.ev + fabs(r.v) * b.ev) / room + u * fabs(r.v) : Numbers<T>::infinity();
  if (a.d == 0 && b.d == 0) {
    r.ed = bounded ? a.ed / room : Numbers<T>::infinity();
    return r;
  }
  // (a.d - q b.d) / b: the numerator's error, then the division's.
  const T qd = rounding::term(b, r.v, r.undecided);
  const T numerator = a.d - qd;
  r.d = numerator / b.v;
  if (!bounded) {
    r.ed = Numbers<T>::infinity();
    return r;
  }
  const T numeratorError =
      a.ed + fabs(r.v) * b.ed + fabs(b.d) * r.ev + T(2 * u) * fabs(qd) + u * fabs(numerator);
  r.ed = (numeratorError + fabs(r.d) * b.ev) / room + u * fabs(r.d);
  return r;
}
template <class T>
RoundedJet<T> power(const RoundedJet<T>& a, const RoundedJet<T>& b) {
  using std::fabs;
  // a^b as a function of two arguments: its partial slopes, and where the
  // arguments' errors move them, its partial curvatures.
  using rounding::carry;
  const T v = Numbers<T>::pow(a.v, b.v);
  const T la = Numbers<T>::log(a.v);
  const T lib(Numbers<T>::powerError(a.v, b.v));
  T belowShare(0);
  const T below = rounding::powerBelow(a.v, b.v, v, lib, &belowShare);  // a^(b-1)
  const T sa = b.v * below, sb = v * la;
  RoundedJet<T> r{v, T(0), T(0), T(0), a.varies || b.varies, a.undecided || b.undecided};
  r.d = rounding::term(a, sa, r.undecided) + rounding::term(b, sb, r.undecided);
  if (a.v == 0 && a.varies && b.v != Numbers<T>::trunc(b.v)) r.undecided = true;
  // The bounds take ln a as 0 at a base of 0 or below, where exponentSlope
  // tells whether the exponent's error moves anything.
  const T lb = a.v > 0 ? la : T(0), sbb = fabs(v * lb);
  const T within = a.ev > 0 ? rounding::room(a.ev, rounding::powerReach(b.v, a.v)) : T(1);
  const T xs = b.ev > 0 ? rounding::exponentSlope(a.v, b.v, v, b.ev) : T(0);
  if (!(within > 0) || !(xs < Numbers<T>::infinity())) {
    r.ev = r.ed = Numbers<T>::infinity();
    return r;
  }
  r.ev = lib * fabs(v) + carry(fabs(sa), a.ev) / within + carry(xs, b.ev);
  if (a.d != 0 || b.d != 0) {
    T ed = Numbers<T>::unit * fabs(r.d);
    if (a.ev > 0 || b.ev > 0) {
      const T saa = a.v != 0 ? fabs(b.v * (b.v - T(1)) * below / a.v) : Numbers<T>::infinity();
      const T sab = fabs(below * (T(1) + b.v * lb));
      ed += carry(fabs(a.d), (carry(saa, a.ev) + carry(sab, b.ev)) / (within * within)) +
            carry(fabs(b.d), carry(sab, a.ev) + carry(sbb, b.ev));
    }
    r.ed = ed + belowShare * fabs(a.d * sa) + lib * carry(fabs(b.d), sbb);
  }
  if (a.ed > 0) r.ed += fabs(sa) * a.ed;
  if (b.ed > 0) r.ed += sbb * b.ed;
  return r;
}
template <class T>
inline RoundedJet<T> powc(const RoundedJet<T>& a, double c) {
  using std::fabs;
  const T tc(c);
  const T v = Numbers<T>::pow(a.v, tc);
  const T lib(Numbers<T>::powerError(a.v, tc));
  T share(0);
  const T s = c != 0 ? tc * rounding::powerBelow(a.v, tc, v, lib, &share) : T(0);
  const rounding::Argument<T> g{T(0), T(0), rounding::powerReach(tc, a.v), a.v != 0};
  RoundedJet<T> r = rounding::through(a, v, s, lib * fabs(v), share, g, [&] {
    return a.v != 0 ? fabs((tc - T(1)) * s / a.v) : Numbers<T>::infinity();
  });
  // A base of 0 that depends on x, raised to a power that is no whole number:
  // the power has no values on one side of it (x^1.5 at 0), whatever the
  // power rule gives there.
  if (a.v == 0 && a.varies && c != std::trunc(c)) r.undecided = true;
  return r;
}
template <class T>
inline RoundedJet<T> call(Fn f, const RoundedJet<T>& a) {
  using std::fabs;
  T s(0);
  const T v = Numbers<T>::function(f, a.v, a.varies ? &s : nullptr);
  const T valueError = rounding::functionError(f, v);
  rounding::Argument<T> g{Numbers<T>::reduction(f, a.v), rounding::innerError(f, a.v),
                          Numbers<T>::infinity(), row(f).kind == FnKind::Smooth && fabs(a.v) > 1};
  // Asked for only where the argument is off.
  if (a.ev > 0 || g.reduction > 0 || g.inner > 0) g.reach = rounding::reach(f, a.v, v);
  RoundedJet<T> r = rounding::through(a, v, s, valueError, T(Numbers<T>::slope), g,
                                      [&] { return rounding::curvature(f, a.v, v, s); });
  // A jump is never noise, but the argument may lie on either side of it.
  if (rounding::isStep(f)) r.ev += rounding::stepError(f, a.v, a.ev);
  // The argument may lie on the other side of 0: the slope's sign is not known.
  if (row(f).kind == FnKind::Bend && fabs(a.v) <= a.ev && a.d != 0) r.ed += T(2) * fabs(a.d);
  return r;
}

namespace rounding {

template <class T>
RoundedJet<T> realPower(double e, bool oddQ, bool oddP, const RoundedJet<T>& a, double q) {
  using std::fabs;
  T s(0);
  const T v = Numbers<T>::realPower(e, oddQ, oddP, a.v, a.varies ? &s : nullptr, q);
  const Argument<T> g{T(0), T(0), powerReach(T(e), a.v), a.v != 0};
  return through(a, v, s, T(Numbers<T>::value) * fabs(v), T(Numbers<T>::slope), g,
                 [&] { return a.v != 0 ? fabs(T(e - 1) * s / a.v) : Numbers<T>::infinity(); });
}

}  // namespace rounding

template <class T>
RoundedJet<T> root(double e, bool oddP, const RoundedJet<T>& a, double q) {
  return rounding::realPower(e, true, oddP, a, q);
}
template <class T>
RoundedJet<T> frac(const FracPower& pw, const RoundedJet<T>& a) {
  return rounding::realPower(static_cast<double>(pw.p) / pw.q, pw.q % 2 != 0, pw.p % 2 != 0, a,
                             pw.q);
}

}  // namespace orveval
