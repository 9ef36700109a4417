// Bounds on a formula's values over a range of x: the formula evaluated once
// over an interval, each operation mapping intervals of its operands to an
// interval that holds every value it computes from operands inside them, so
// that the bounds hold for the values evaluate() gives at every double of the
// range, rounding and all. A step that may have no finite value there (a
// divisor interval that holds 0, a root or logarithm that may leave its
// domain, a pole, an overflow) makes the whole result unknown: the formula is
// then not proven defined there, though it may well be.
//
// The sums, differences, products, quotients and square roots are rounded to
// nearest, which is monotone: computed at the ends of their operands'
// intervals they bound the computed results inside. The library's other
// functions are taken to be within a few units in the last place of the exact
// value, never on the other side of 0 from it, and the sine, cosine and
// hyperbolic tangent never beyond 1 in size; where such a function is
// monotone its results at the ends bound the rest once widened by a few units
// in the last place.
#pragma once

#include "orveval/functions.h"
#include "orveval/program.h"

namespace orveval {

namespace bounds {

// lo..hi, both finite, holds every value of a step; lo NaN when some value
// may not be finite.
struct Interval {
  double lo, hi;
};

bool known(const Interval& a);

// The operations of the evaluation loop over intervals.
Interval lift(double c, const Interval&);
double valueOf(const Interval& a);  // NaN: an interval is no point
Interval neg(const Interval& a);
Interval add(const Interval& a, const Interval& b);
Interval sub(const Interval& a, const Interval& b);
Interval mul(const Interval& a, const Interval& b);
Interval quot(const Interval& a, const Interval& b);
Interval power(const Interval& a, const Interval& b);
Interval powc(const Interval& a, double c);
Interval call(Fn f, const Interval& a);
Interval frac(const FracPower& pw, const Interval& a);
Interval root(double e, bool oddP, const Interval& a, double q);

}  // namespace bounds

// The bounds of p's values at every double x from lo to hi (lo <= hi); not
// known where a value may not be finite, and never for a formula that reads
// the clock or the random generator.
bounds::Interval boundsOver(const Program& p, double lo, double hi);

// Whether p is proven to have a finite value at every double from lo to hi.
bool definedOver(const Program& p, double lo, double hi);

}  // namespace orveval
