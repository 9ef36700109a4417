// The derivative where the rules of differentiation leave it open (0 times
// infinity, a kink, a step, the edge of a domain): from the two sides of the
// point, each resolved down to the doubles beside it.
#pragma once

#include <limits>

#include "orveval/program.h"

namespace orveval {

// The largest relative rounding error of one operation.
inline constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;

// A value as computed, with the correction that turns it into the value exact
// arithmetic gives at the same x: each sum, difference, product and quotient
// knows its own rounding error exactly (the fused multiply-add and the
// two-sum give it) and passes its operands' corrections on, to first order.
// x and the numbers as written count as exact: they are the same at every
// point. What the correction cannot know, the rounding of the library's
// functions, is bounded in e.
struct Corrected {
  double v = 0;  // as computed
  double c = 0;  // v + c is the exact value
  double e = 0;  // |v + c - exact| is at most this
};

// f at x as computed, with its correction; failed when a step on the way had
// no finite value.
Corrected evaluateCorrected(const Program& p, double x, EvalContext& ctx, bool& failed);

// The slope both sides of x meet in, when each side's quotients settle to the
// digits shown and agree, relative to their size or within their errors;
// NaN otherwise: a side without values, a jump, a vertical tangent, a kink.
double fromBothSides(const Program& p, double x, EvalContext& ctx);

}  // namespace orveval
