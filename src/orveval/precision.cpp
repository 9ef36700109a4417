#include "orveval/precision.h"

#include <boost/math/constants/constants.hpp>
#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/acosh.hpp>
#include <boost/math/special_functions/asinh.hpp>
#include <boost/math/special_functions/atanh.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "orveval/evalloop.h"
#include "orveval/functionvalues.h"
#include "orveval/rounding.h"

namespace orveval {

namespace {

template <unsigned Bits>
using Wide = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<Bits, boost::multiprecision::digit_base_2>,
    boost::multiprecision::et_off>;

// Domain errors and poles give NaN or an infinity, as in a double, instead of
// an exception.
using Quiet = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

template <class T>
T nan() {
  return std::numeric_limits<T>::quiet_NaN();
}

// n! of x rounded half to even, as the table's: NaN below 0, infinity above 170.
template <class T>
T factorialOf(const T& x) {
  T n = floor(x);
  const T rest = x - n;
  if (rest > T(0.5) || (rest == T(0.5) && fmod(n, T(2)) != 0)) n += 1;
  if (isnan(n) || n < 0) return nan<T>();
  if (n > 170) return std::numeric_limits<T>::infinity();
  T f(1);
  for (int i = 2; i <= n.template convert_to<int>(); ++i) f *= i;
  return f;
}

}  // namespace

// The table's functions in a wider number: the few written otherwise than
// for a double.
template <unsigned Bits>
struct Kit<Wide<Bits>> {
  using T = Wide<Bits>;
  static T log10(const T& x) { return log(x) / ln10(); }
  static T asinh(const T& x) { return boost::math::asinh(x, Quiet()); }
  static T acosh(const T& x) { return boost::math::acosh(x, Quiet()); }
  static T atanh(const T& x) { return boost::math::atanh(x, Quiet()); }
  static T hypot1(const T& x) { return sqrt(x * x + T(1)); }
  static T halfPi() { return boost::math::constants::half_pi<T>(); }
  static T ln10() { return boost::math::constants::ln_ten<T>(); }
  static T nan() { return orveval::nan<T>(); }
  static T factorial(const T& x) { return factorialOf(x); }
};

// 2^e, exact, for the constants below.
constexpr double powerOfTwo(int e) {
  double r = 1;
  for (; e < 0; ++e) r /= 2;
  for (; e > 0; --e) r *= 2;
  return r;
}

// A wider number's library functions are taken to be within this many units
// in their last place, with room to spare (they aim at one or two).
constexpr int kLibraryUlpsLog2 = 16;
// A reduced argument keeps the constant's rounding times its number of
// turns: this many units of the argument's last place, with room to spare.
constexpr int kReductionUlpsLog2 = 8;
// A reduction whose error reaches this far leaves the argument unknown.
constexpr double kMostReduction = 0x1p-20;

template <unsigned Bits>
struct Numbers<Wide<Bits>> {
  using T = Wide<Bits>;
  static constexpr double unit = powerOfTwo(-static_cast<int>(Bits));
  static constexpr double value = powerOfTwo(kLibraryUlpsLog2 - static_cast<int>(Bits));
  static constexpr double slope = value;
  // Their exponents reach so far that nothing a double holds underflows.
  static constexpr double tiny = 0;
  // What reducing x adds to its error; where that is no longer small beside
  // a turn, nothing is known of the reduced argument.
  static T reduction(Fn f, const T& x) {
    if (!row(f).reduces) return T(0);
    const T e = fabs(x) * powerOfTwo(kReductionUlpsLog2 - static_cast<int>(Bits));
    return e < kMostReduction ? e : std::numeric_limits<T>::infinity();
  }
  // a^b is exp(b ln a): the exponent's error grows with its size. A power of
  // 0 is exact.
  static T powerError(const T& a, const T& b) {
    if (a == 0) return T(value);
    return T(value) * (T(1) + fabs(b * log(fabs(a))));
  }
  static T function(Fn f, const T& x, T* slope) { return functionValue(f, x, slope); }
  // With q, the exponent is p/q exactly, not e, its rounding to a double.
  static T realPower(double e, bool oddQ, bool oddP, const T& x, T* slope, double q) {
    if (x < 0 && !oddQ) {
      if (slope) *slope = nan<T>();
      return nan<T>();
    }
    const T te = q != 1 ? T(std::nearbyint(e * q)) / T(q) : T(e);
    T v = pow(fabs(x), te);
    if (x < 0 && oddP) v = -v;
    if (slope) {
      if (x != 0) *slope = te * v / x;
      else if (e > 1) *slope = T(0);
      else if (e > 0 && oddP) *slope = std::numeric_limits<T>::infinity();
      else *slope = nan<T>();
    }
    return v;
  }
  static T pow(const T& a, const T& b) { return boost::multiprecision::pow(a, b); }
  static T log(const T& a) { return boost::multiprecision::log(a); }
  static T trunc(const T& a) { return boost::multiprecision::trunc(a); }
  static T infinity() { return std::numeric_limits<T>::infinity(); }
};

namespace {

using arith::Probe;
using arith::run;
using arith::Watch;

// p computed in the number type N from the seed (x as an N), noting what W
// asks in probe; nothing where a series of the library's did not converge.
template <class N, Watch W>
std::optional<N> runWide(const Program& p, const N& seed, Probe& probe) {
  EvalContext ctx;
  try {
    return run<N, W>(p, seed, ctx, &probe);
  } catch (const std::exception&) { return std::nullopt; }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

template <unsigned Bits>
WideValue valueAt(const Program& p, double x) {
  using T = Wide<Bits>;
  Probe probe;
  const auto r = runWide<Rounded<T>, Watch::All>(p, {T(x), T(0)}, probe);
  // No digits settled where the library gave up.
  if (!r) return {kNaN, kInf, false, false};
  return {static_cast<double>(r->v), static_cast<double>(r->e), probe.failed, probe.divZero};
}

// Whether a double holds v to its full precision: 0, or a normal double.
bool holdsFully(double v) {
  return v == 0 || (std::fabs(v) >= std::numeric_limits<double>::min() && std::isfinite(v));
}

template <unsigned Bits>
WideDerivative derivativeAt(const Program& p, double x) {
  using T = Wide<Bits>;
  Probe probe;
  const auto j =
      runWide<RoundedJet<T>, Watch::Range>(p, {T(x), T(1), T(0), T(0), true, false}, probe);
  if (!j) return {kNaN, kNaN, kInf, false, false};
  const double v = static_cast<double>(j->v);
  // A step beyond the largest double is an overflow only where the value
  // is not one a double holds (sqr(x^2+1) at 1e200 is 1e200, 1/e^800 is no
  // double's).
  const bool failed = probe.failed || (probe.beyond && !holdsFully(v));
  return {v, static_cast<double>(j->d), static_cast<double>(j->ed), failed, j->undecided};
}

}  // namespace

WideValue evaluateWider(const Program& p, double x, Wider w) {
  switch (w) {
    case Wider::Bits128: return valueAt<128>(p, x);
    case Wider::Bits256: return valueAt<256>(p, x);
    case Wider::Bits512: return valueAt<512>(p, x);
    case Wider::Bits1024: return valueAt<1024>(p, x);
  }
  return valueAt<1024>(p, x);
}

WideDerivative differentiateWider(const Program& p, double x, Wider w) {
  // A derivative never needs the least of them.
  if (w >= Wider::Bits512) return derivativeAt<1024>(p, x);
  return derivativeAt<256>(p, x);
}

}  // namespace orveval
