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

template <class T>
T sgn(const T& x) {
  return x > 0 ? T(1) : x < 0 ? T(-1) : x == 0 ? T(0) : nan<T>();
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

// f at x and, when d is given, f'(x): the function table of functions.cpp
// over a wider number, each row the same function with the same domain.
template <class T>
T functionOf(Fn f, const T& x, T* d) {
  const T one(1);
  auto put = [&](auto slope) {
    if (d) *d = slope();
  };
  switch (f) {
    case Fn::Sin: put([&] { return cos(x); }); return sin(x);
    case Fn::Cos: put([&] { return -sin(x); }); return cos(x);
    case Fn::Tan:
      put([&] {
        const T c = cos(x);
        return one / (c * c);
      });
      return tan(x);
    case Fn::Cot:
      put([&] {
        const T s = sin(x);
        return -one / (s * s);
      });
      return one / tan(x);
    case Fn::Atn: put([&] { return one / (one + x * x); }); return atan(x);
    case Fn::Exp: {
      const T v = exp(x);
      put([&] { return v; });
      return v;
    }
    case Fn::Log: {
      const T ln10 = log(T(10));
      put([&] { return one / (x * ln10); });
      return log(x) / ln10;
    }
    case Fn::Ln: put([&] { return one / x; }); return log(x);
    case Fn::Fix: {
      const T v = trunc(x);
      put([&] { return v == x && x != 0 ? nan<T>() : T(0); });
      return v;
    }
    case Fn::Int: {
      const T v = floor(x);
      put([&] { return v == x ? nan<T>() : T(0); });
      return v;
    }
    case Fn::Sgn: put([&] { return x != 0 ? T(0) : nan<T>(); }); return sgn(x);
    case Fn::Abs: put([&] { return x != 0 ? sgn(x) : nan<T>(); }); return fabs(x);
    case Fn::Sqr: put([&] { return T(0.5) / sqrt(x); }); return sqrt(x);
    case Fn::Cub: put([&] { return T(3) * x * x; }); return x * x * x;
    case Fn::Bin: put([&] { return T(2) * x; }); return x * x;
    case Fn::Qvd: put([&] { return T(4) * x * x * x; }); return (x * x) * (x * x);
    case Fn::Pnt: put([&] { return T(5) * (x * x) * (x * x); }); return (x * x) * (x * x) * x;
    case Fn::Zarn: put([&] { return T(10) * cos(T(2) * x); }); return sin(x) * T(10) * cos(x);
    case Fn::Arcsin: put([&] { return one / sqrt((one - x) * (one + x)); }); return asin(x);
    case Fn::Arccos: put([&] { return -one / sqrt((one - x) * (one + x)); }); return acos(x);
    case Fn::Arcsec:
    case Fn::Arccosec: {
      if (!(fabs(x) >= 1)) {
        put([&] { return nan<T>(); });
        return nan<T>();
      }
      put([&] {
        const T s = one / (fabs(x) * sqrt((x - one) * (x + one)));
        return f == Fn::Arcsec ? s : T(-s);
      });
      return f == Fn::Arcsec ? acos(one / x) : asin(one / x);
    }
    case Fn::Arccot:
      put([&] { return -one / (one + x * x); });
      return boost::math::constants::half_pi<T>() - atan(x);
    case Fn::Sec: {
      const T v = one / cos(x);
      put([&] { return v * tan(x); });
      return v;
    }
    case Fn::Cosec: {
      const T v = one / sin(x);
      put([&] { return -v / tan(x); });
      return v;
    }
    case Fn::Hsin: put([&] { return cosh(x); }); return sinh(x);
    case Fn::Hcos: put([&] { return sinh(x); }); return cosh(x);
    case Fn::Htan:
      put([&] {
        const T c = cosh(x);
        return one / (c * c);
      });
      return tanh(x);
    case Fn::Hsec: {
      const T v = one / cosh(x);
      put([&] { return -v * tanh(x); });
      return v;
    }
    case Fn::Hcosec: {
      const T v = one / sinh(x);
      put([&] { return -v / tanh(x); });
      return v;
    }
    case Fn::Hcot:
      put([&] {
        const T s = one / sinh(x);
        return -s * s;
      });
      return one / tanh(x);
    case Fn::Harcsin:
      put([&] { return one / sqrt(x * x + one); });
      return boost::math::asinh(x, Quiet());
    case Fn::Harccos:
      put([&] { return one / sqrt((x - one) * (x + one)); });
      return boost::math::acosh(x, Quiet());
    case Fn::Harctan:
      put([&] { return one / ((one - x) * (one + x)); });
      return boost::math::atanh(x, Quiet());
    case Fn::Harcsec: {
      if (!(x > 0 && x <= 1)) {
        put([&] { return nan<T>(); });
        return nan<T>();
      }
      put([&] { return -one / (x * sqrt((one - x) * (one + x))); });
      return boost::math::acosh(one / x, Quiet());
    }
    case Fn::Harccosec:
      put([&] { return -one / (fabs(x) * sqrt(x * x + one)); });
      return boost::math::asinh(one / x, Quiet());
    case Fn::Harccot: {
      if (!(fabs(x) >= 1)) {
        put([&] { return nan<T>(); });
        return nan<T>();
      }
      put([&] { return one / ((one - x) * (one + x)); });
      return boost::math::atanh(one / x, Quiet());
    }
    case Fn::Fact:
      put([&] { return x - floor(x) == T(0.5) ? nan<T>() : T(0); });
      return factorialOf(x);
  }
  put([&] { return nan<T>(); });
  return nan<T>();
}

// Whether f reduces its argument by a constant of the working precision (pi
// for the circular functions, ln 2 for the exponential ones): a large
// argument loses as many digits.
bool reduces(Fn f) {
  switch (f) {
    case Fn::Sin:
    case Fn::Cos:
    case Fn::Tan:
    case Fn::Cot:
    case Fn::Zarn:
    case Fn::Sec:
    case Fn::Cosec:
    case Fn::Exp:
    case Fn::Hsin:
    case Fn::Hcos:
    case Fn::Htan:
    case Fn::Hsec:
    case Fn::Hcosec:
    case Fn::Hcot: return true;
    default: return false;
  }
}

}  // namespace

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

template <unsigned Bits>
struct Numbers<Wide<Bits>> {
  using T = Wide<Bits>;
  static constexpr double unit = powerOfTwo(-static_cast<int>(Bits));
  static constexpr double value = powerOfTwo(kLibraryUlpsLog2 - static_cast<int>(Bits));
  static constexpr double slope = value;
  static T reduction(Fn f, const T& x) {
    return reduces(f) ? T(fabs(x) * powerOfTwo(kReductionUlpsLog2 - static_cast<int>(Bits))) : T(0);
  }
  static double offset(Fn) { return 0; }
  // a^b is exp(b ln a): the exponent's error grows with its size.
  static T powerError(const T& a, const T& b) { return T(value) * (T(1) + fabs(b * log(fabs(a)))); }
  static T function(Fn f, const T& x, T* slope) { return functionOf(f, x, slope); }
  static T realPower(double e, bool oddQ, bool oddP, const T& x, T* slope) {
    if (x < 0 && !oddQ) {
      if (slope) *slope = nan<T>();
      return nan<T>();
    }
    const T te(e);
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
