#include "orveval/sides.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orveval {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// One-sided derivatives that differ by less than this, relative to their
// size, agree to the digits the windows show (six decimals).
constexpr double kShownDigits = 5e-7;
// An extrapolated difference quotient is believed when its estimate of error
// is this small, relative to its size (or absolute below 1): half a unit in
// the last of the six decimals shown.
constexpr double kSettled = 2.5e-7;
// Quotients over finer steps may drift from the slope by this much, relative
// to it: a power whose exponent is a rounded fraction (the cube root of x^3)
// strays by a few units in the last place as the step shrinks.
constexpr double kDrift = 1e-10;
// One-sided slopes that differ by no more than this many times their
// estimated errors are the same slope: both 0 where the quotients go to 0 as
// slowly as the square root of the step, whose errors the extrapolation
// underestimates.
constexpr double kWithinErrors = 2;

// The derivative of f from one side of x, or why there is none.
struct Side {
  enum Kind : std::uint8_t {
    Slope,      // slope, known to within error
    NoValues,   // f has no value just beside x
    Unsettled,  // no finite slope: a jump, a vertical tangent, quotients that never settle
  } kind;
  double slope;
  double error;
};

// Columns of the extrapolation table kept: enough for the steps the
// quotients settle at, few enough that rounding does not build up.
constexpr int kColumns = 6;
// The smallest step at 0: finer steps would only see the quotients'
// intermediate values underflow.
constexpr int kFinestExponent = -104;

// The difference quotients of f from one side of x, over steps from 2^-7 |x|
// (2^-7 below 1) down to the spacing of the doubles beside x, halving, and the
// derivative each step's quotients give when extrapolated to a step of 0.
struct Quotients {
  static constexpr int kMax = 128;
  int steps = 0;
  int first = 0;  // the first step of the run with values that reaches the finest
  double quotient[kMax];
  double rounding[kMax];  // what the quotient may be off by through rounding
  double estimate[kMax];  // the step's best extrapolation, known within
  double error[kMax];     // this (infinite where it gives none)
};

// The quotients from one side (side +1 or -1) of x, where f is fx. A step's
// estimates: Richardson's scheme (the quotients' error a series in the step),
// and Aitken's process for quotients that approach their limit as a power of
// the step other than a whole one (|x|^1.5 at 0: as its square root), whose
// distances shrink by a constant ratio. Each one's error is its change from
// the step before and the rounding it magnifies. False when f has no value
// at the finest step.
bool gather(const Program& p, double x, const Corrected& fx, int side, EvalContext& ctx,
            Quotients& q) {
  const double beside = std::nextafter(x, side * kInf);
  const int finest = std::max(std::ilogb(beside - x), kFinestExponent);
  const int coarsest = std::ilogb(std::max(std::fabs(x), 1.0)) - 7;
  q.steps = std::min(coarsest - finest + 1, Quotients::kMax);
  q.first = 0;
  double row[kColumns], previous[kColumns];
  double aitken = kNaN;  // the last of Aitken's limits
  for (int k = 0; k < q.steps; ++k) {
    const double h = side * std::ldexp(1.0, coarsest - k);
    const double step = (x + h) - x;  // the step as it is represented
    bool failed = false;
    const Corrected fk = evaluateCorrected(p, x + h, ctx, failed);
    q.estimate[k] = kNaN;
    q.error[k] = kInf;
    if (failed || !std::isfinite(fk.c) || !std::isfinite(fk.e)) {
      // Only the run of steps with values next to x counts.
      q.first = k + 1;
      aitken = kNaN;
      continue;
    }
    // The difference of the exact values, and what it may be off by: the
    // bounds of both and the rounding of the difference itself.
    const double apart = fk.v - fx.v;
    q.quotient[k] = (apart + (fk.c - fx.c)) / step;
    q.rounding[k] = (fk.e + fx.e + kUnitRoundoff * std::fabs(apart)) / std::fabs(step);
    auto offer = [&](double value, double error) {
      if (error < q.error[k]) q.estimate[k] = value, q.error[k] = error;
    };
    const int filled = k - q.first;  // the steps with values before this one
    const int columns = std::min(filled + 1, kColumns);
    row[0] = q.quotient[k];
    for (int j = 1; j < columns; ++j) {
      row[j] = row[j - 1] + (row[j - 1] - previous[j - 1]) / ((1 << j) - 1);
      // Its weights sum to at most 3 in absolute value.
      offer(row[j], std::max(std::fabs(row[j] - row[j - 1]), std::fabs(row[j] - previous[j - 1])) +
                        3 * q.rounding[k]);
    }
    std::copy(row, row + columns, previous);
    if (filled >= 2) {
      const double d0 = q.quotient[k - 1] - q.quotient[k - 2];
      const double d1 = q.quotient[k] - q.quotient[k - 1];
      const double r = d1 / d0;
      if (r > 0 && r < 1) {
        const double limit = q.quotient[k] + d1 * r / (1 - r);
        offer(limit, std::fabs(limit - aitken) +
                         q.rounding[k] * ((1 + r) * (1 + r)) / ((1 - r) * (1 - r)));
        aitken = limit;
      } else {
        aitken = kNaN;
      }
    }
  }
  return q.first < q.steps;
}

// The derivative from one side: the best estimate known to the digits shown
// that every finer step agrees with. A finer step's quotient may stray from
// it by no more than the quotient at the estimate's own step did, by the
// estimate's error and by the rounding over the finer step: a jump of f at x,
// however small beside x, shows as quotients that grow without bound at the
// finest steps. A finer step's own estimate may differ from it by no more
// than both their errors: a close agreement of far steps by chance does not
// stand against the steps beside x.
Side oneSided(const Program& p, double x, const Corrected& fx, int side, EvalContext& ctx) {
  Quotients q;
  if (!gather(p, x, fx, side, ctx, q)) return {Side::NoValues, 0, 0};
  int order[Quotients::kMax];
  int n = 0;
  for (int k = q.first; k < q.steps; ++k)
    if (q.error[k] <= kSettled * std::max(1.0, std::fabs(q.estimate[k]))) order[n++] = k;
  std::sort(order, order + n, [&](int a, int b) { return q.error[a] < q.error[b]; });
  for (int i = 0; i < n; ++i) {
    const int b = order[i];
    const double slope = q.estimate[b], error = q.error[b];
    const double drift = kDrift * std::fabs(slope);
    const double stray = std::fabs(q.quotient[b] - slope) + error;
    bool agreed = true;
    for (int k = b + 1; k < q.steps && agreed; ++k)
      agreed = std::fabs(q.quotient[k] - slope) <= stray + q.rounding[k] + drift &&
               !(std::fabs(q.estimate[k] - slope) > q.error[k] + error + drift);
    if (agreed) return {Side::Slope, slope, error};
  }
  return {Side::Unsettled, 0, 0};
}

}  // namespace

double fromBothSides(const Program& p, double x, EvalContext& ctx) {
  // A formula that reads the clock or the random generator changes from one
  // look to the next: its sides cannot be compared.
  if (p.impure) return kNaN;
  bool failed = false;  // differentiate has looked at that before
  const Corrected fx = evaluateCorrected(p, x, ctx, failed);
  const Side right = oneSided(p, x, fx, +1, ctx);
  if (right.kind != Side::Slope) return kNaN;
  const Side left = oneSided(p, x, fx, -1, ctx);
  if (left.kind != Side::Slope) return kNaN;
  const double apart = std::fabs(right.slope - left.slope);
  const double size = std::max(std::fabs(right.slope), std::fabs(left.slope));
  if (apart <= kShownDigits * size || apart <= kWithinErrors * (right.error + left.error))
    return 0.5 * (right.slope + left.slope);
  return kNaN;
}

}  // namespace orveval
