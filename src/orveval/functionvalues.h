// The value and slope of each function of the table, one template over the
// number type: a double (functions.cpp) and the wider numbers (precision.cpp)
// compute each function with the same steps, so that the rows of
// functions.h tell how far either may lie from the exact value. Beside them,
// the slope's slope and a bound of the slope that the bounds of rounding
// carry an argument's error through (rounding.h).
#pragma once

#include <cmath>
#include <limits>

#include "orveval/functions.h"

namespace orveval {

// What a number type brings besides + - * / and the functions its own
// namespace holds (sin, cos, tan, atan, exp, log, sqrt, trunc, floor, fabs,
// asin, acos, sinh, cosh, tanh): the few the table needs that are written
// otherwise for each type.
//   static T log10(const T&), asinh(const T&), acosh(const T&), atanh(const T&)
//   static T hypot1(const T& x)  // sqrt(x^2 + 1)
//   static T halfPi(), ln10(), nan()
//   static T factorial(const T& x)  // as factorial()
template <class T>
struct Kit;

template <>
struct Kit<double> {
  static double log10(double x) { return std::log10(x); }
  static double asinh(double x) { return std::asinh(x); }
  static double acosh(double x) { return std::acosh(x); }
  static double atanh(double x) { return std::atanh(x); }
  static double hypot1(double x) { return std::hypot(x, 1.0); }
  static double halfPi() { return kHalfPi; }
  static double ln10() { return 2.30258509299404568402; }
  static double nan() { return __builtin_nan(""); }
  static double factorial(double x) { return orveval::factorial(x); }
};

namespace fnvalues {

template <class T>
T sgn(const T& x) {
  return x > 0 ? T(1) : x < 0 ? T(-1) : x == 0 ? T(0) : Kit<T>::nan();
}

}  // namespace fnvalues

// f at x and, when d is given, f'(x) there. A point where the function has no
// derivative (a cusp, a jump, the edge of its domain) gives a non-finite
// slope.
template <class T>
[[gnu::always_inline]] inline T functionValue(Fn f, const T& x, T* d) {
  using std::acos;
  using std::asin;
  using std::atan;
  using std::cos;
  using std::cosh;
  using std::exp;
  using std::fabs;
  using std::floor;
  using std::log;
  using std::sin;
  using std::sinh;
  using std::sqrt;
  using std::tan;
  using std::tanh;
  using std::trunc;
  using M = Kit<T>;
  const T one(1);
  auto put = [d](auto slope) {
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
    case Fn::Log: put([&] { return one / (x * M::ln10()); }); return M::log10(x);
    case Fn::Ln: put([&] { return one / x; }); return log(x);
    case Fn::Fix: {
      const T v = trunc(x);
      put([&] { return v == x && x != 0 ? M::nan() : T(0); });  // jumps at the integers but 0
      return v;
    }
    case Fn::Int: {
      const T v = floor(x);
      put([&] { return v == x ? M::nan() : T(0); });
      return v;
    }
    case Fn::Sgn: put([&] { return x != 0 ? T(0) : M::nan(); }); return fnvalues::sgn(x);
    case Fn::Abs: put([&] { return x != 0 ? fnvalues::sgn(x) : M::nan(); }); return fabs(x);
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
        put([] { return M::nan(); });
        return M::nan();
      }
      put([&] {
        const T s = one / (fabs(x) * sqrt((x - one) * (x + one)));
        return f == Fn::Arcsec ? s : T(-s);
      });
      return f == Fn::Arcsec ? acos(one / x) : asin(one / x);
    }
    case Fn::Arccot: put([&] { return -one / (one + x * x); }); return M::halfPi() - atan(x);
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
    case Fn::Harcsin: put([&] { return one / M::hypot1(x); }); return M::asinh(x);
    // Two roots, not the root of a product, which would overflow beyond 1e154.
    case Fn::Harccos:
      put([&] { return one / (sqrt(x - one) * sqrt(x + one)); });
      return M::acosh(x);
    case Fn::Harctan: put([&] { return one / ((one - x) * (one + x)); }); return M::atanh(x);
    case Fn::Harcsec: {
      if (!(x > 0 && x <= 1)) {
        put([] { return M::nan(); });
        return M::nan();
      }
      put([&] { return -one / (x * sqrt((one - x) * (one + x))); });
      return M::acosh(one / x);
    }
    case Fn::Harccosec:
      put([&] { return -one / (fabs(x) * M::hypot1(x)); });
      return M::asinh(one / x);
    case Fn::Harccot: {
      if (!(fabs(x) >= 1)) {
        put([] { return M::nan(); });
        return M::nan();
      }
      put([&] { return one / ((one - x) * (one + x)); });
      return M::atanh(one / x);
    }
    case Fn::Fact:
      // A step function of x: flat between the halves where the rounding turns.
      put([&] { return x - floor(x) == T(0.5) ? M::nan() : T(0); });
      return M::factorial(x);
  }
  put([] { return M::nan(); });
  return M::nan();
}

namespace rounding {

using std::fabs;
using std::sqrt;

// |f''| at x for the function f of the table with value v and slope s there:
// what moves the slope when the argument moves, from those three alone.
template <class T>
T curvature(Fn f, const T& x, const T& v, const T& s) {
  const T one(1);
  switch (f) {
    case Fn::Sin:
    case Fn::Cos:
    case Fn::Exp:
    case Fn::Hsin:
    case Fn::Hcos: return fabs(v);
    case Fn::Tan:
    case Fn::Cot:
    case Fn::Htan:
    case Fn::Hcot: return fabs(T(2) * v * s);
    case Fn::Atn:
    case Fn::Arccot:
    case Fn::Harctan:
    case Fn::Harccot: return fabs(T(2) * x * s * s);
    case Fn::Log:
    case Fn::Ln: return fabs(s / x);
    case Fn::Sqr: return fabs(s / (T(2) * x));
    case Fn::Cub: return fabs(T(6) * x);
    case Fn::Bin: return T(2);
    case Fn::Qvd: return T(12) * x * x;
    case Fn::Pnt: return fabs(T(20) * x * x * x);
    case Fn::Zarn: return fabs(T(4) * v);
    case Fn::Arcsin:
    case Fn::Arccos:
    case Fn::Harcsin:
    case Fn::Harccos: return fabs(x * s * s * s);
    case Fn::Arcsec:
    case Fn::Arccosec: return fabs(s) * fabs(one / x + x / (x * x - one));
    case Fn::Sec:
    case Fn::Cosec:
    case Fn::Hcosec: {
      // tan, -cot, -coth; where 1 / sinh x has underflowed, coth x is 1.
      const T t = v != 0 ? s / v : one;
      return fabs(v) * (t * t + v * v);
    }
    case Fn::Hsec: {
      const T t = v != 0 ? s / v : one;  // -tanh, 1 where 1 / cosh x has underflowed
      return fabs(v) * fabs(t * t - v * v);
    }
    case Fn::Harcsec: return fabs(s) * fabs(x / (one - x * x) - one / x);
    case Fn::Harccosec: return fabs(s) * fabs(one / x + x / (one + x * x));
    case Fn::Fix:
    case Fn::Int:
    case Fn::Sgn:
    case Fn::Abs:
    case Fn::Fact: return T(0);
  }
  return std::numeric_limits<T>::infinity();
}

// An upper bound of |f'| at x for the function f of the table with value v
// there, without computing another function: what an error of the argument
// does to the value.
template <class T>
T slopeBound(Fn f, const T& x, const T& v) {
  const T one(1);
  switch (f) {
    case Fn::Sin:
    case Fn::Cos:
    case Fn::Htan:
    case Fn::Abs: return one;
    case Fn::Zarn: return T(10);
    case Fn::Tan:
    case Fn::Cot:
    case Fn::Hcot: return one + v * v;
    case Fn::Sec:
    case Fn::Cosec: return v * v;
    case Fn::Exp:
    case Fn::Hcos:
    case Fn::Hsec: return fabs(v);
    case Fn::Hsin: return one + fabs(v);
    case Fn::Hcosec: return fabs(v) * (one + fabs(v));
    case Fn::Atn:
    case Fn::Arccot: return one / (one + x * x);
    case Fn::Log: return one / (fabs(x) * T(2.302585092994045684));
    case Fn::Ln: return one / fabs(x);
    case Fn::Sqr: return T(0.5) / fabs(v);
    case Fn::Cub: return T(3) * x * x;
    case Fn::Bin: return T(2) * fabs(x);
    case Fn::Qvd: return T(4) * fabs(x * x * x);
    case Fn::Pnt: return T(5) * x * x * x * x;
    case Fn::Arcsin:
    case Fn::Arccos: return one / sqrt((one - x) * (one + x));
    case Fn::Arcsec:
    case Fn::Arccosec: return one / (fabs(x) * sqrt((x - one) * (x + one)));
    case Fn::Harcsin: return one / sqrt(one + x * x);
    case Fn::Harccos: return one / sqrt((x - one) * (x + one));
    case Fn::Harctan:
    case Fn::Harccot: return one / fabs((one - x) * (one + x));
    case Fn::Harcsec: return one / (fabs(x) * sqrt((one - x) * (one + x)));
    case Fn::Harccosec: return one / (fabs(x) * sqrt(one + x * x));
    case Fn::Fix:
    case Fn::Int:
    case Fn::Sgn:
    case Fn::Fact: return T(0);
  }
  return std::numeric_limits<T>::infinity();
}

}  // namespace rounding

}  // namespace orveval
