// A formula evaluated again with more precision than a double holds, where
// rounding leaves a double's digits in doubt: the evaluator's one loop over
// binary floating-point numbers of 128, 256, 512 or 1024 bits (Boost.Multiprecision),
// with the bound of the rounding error carried through each step as in a
// double (rounding.h). Beside a removable singular point, where exp(x)-1 keeps
// only a few digits, or x^2 underflows to 0, the wider numbers give the values
// and derivatives a double cannot. Their exponents reach far beyond a double's;
// a step that goes beyond the largest double still counts as an overflow,
// except on a derivative's way to a value a double holds (below). A
// formula that reads the clock or the random generator is never evaluated
// so.
#pragma once

#include <cstdint>

#include "orveval/program.h"

namespace orveval {

enum class Wider : std::uint8_t {
  Bits128,   // 2.4 times a double's digits
  Bits256,   // 4.8 times
  Bits512,   // 9.7 times (values only: a derivative takes 1024 bits)
  Bits1024,  // 19 times
};

// f at x computed with the precision w: the value rounded to a double, the
// bound of the wider value's error (e), whether some step had no finite
// value or went beyond the largest double (failed), and whether a step
// divided by zero (divides: 0 as rounding leaves it, where it does).
struct WideValue {
  double v, e;
  bool failed, divides;
};
WideValue evaluateWider(const Program& p, double x, Wider w);

// The value and derivative at x computed with the precision w, each rounded
// to a double; ed bounds the wider derivative's error. undecided: the rules
// of differentiation leave the derivative open (differentiate). failed: some
// step had no finite value, or went beyond the largest double where the
// value is not one a double holds to its full precision (a step beyond it on
// the way to a double's value, as x^2 in sqr(x^2+1) at 1e200, is forgiven).
struct WideDerivative {
  double v, d, ed;
  bool failed, undecided;
};
WideDerivative differentiateWider(const Program& p, double x, Wider w);

}  // namespace orveval
