// The first look at an integrand before it is integrated, and the search for
// the features that an adaptive rule misses or is slowed by: where the
// function has its mass, where it jumps or bends at a kink, where it is very
// large (a peak or a singular point) and where it has no value. The integral
// is then split at those places, so that every panel starts out with something
// it can see.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "orveval/quadrature.h"

namespace orveval {

// The integrand with a count of the points it was sampled at.
class Sampler {
 public:
  explicit Sampler(const Integrand& f) : f_(f) {}
  double operator()(double x) {
    ++count_;
    return f_(x);
  }
  int count() const { return count_; }

 private:
  const Integrand& f_;
  int count_ = 0;
};

struct SurveyResult {
  // Points strictly between the ends, ascending, where the integral is split.
  std::vector<double> breakpoints;
  // The jumps among them, ascending: the point and the step of f there.
  std::vector<std::pair<double, double>> jumps;
  // The function has no value on some stretch of the range (not a single
  // point): the integral does not exist.
  bool undefined = false;
};

// Looks at f over (a, b), a < b, never at a or b: at the samples given (or,
// when they are fewer than an even spread needs, at points of its own spread
// evenly across the range) and at points ever closer to each end. The result
// goes into out, whose storage is reused.
void survey(Sampler& f, double a, double b, Samples given, SurveyResult& out);

// A point x where f was not finite, with lo < x < hi: true when f is defined
// on both sides of x as close to it as double precision reaches, so that x is
// a single singular point (a pole, a removable gap) and not part of a stretch
// where f has no value.
bool isolatedPoint(Sampler& f, double x, double lo, double hi);

// The jump of f between l and r (f(l) = yl, f(r) = yr, finite): halves the
// interval towards the larger difference. Returns the point where the
// function jumps, with *step set to the step of f there (f just after it
// minus f just before), or where it changes fastest when the difference
// fades (a steep but continuous stretch), with *step NaN. NaN when the
// difference grows on the way (a singular point, not a jump) or a value is
// not finite.
double locateJump(Sampler& f, double l, double yl, double r, double yr, double* step);

// A kink among the samples lo to hi (x ascending, y = f(x)): the sample m
// where the slope bends most, eight times more than at any sample not beside
// it, with *turn set to how much the slope turns there. -1 when there is
// none, or when it is less than three samples from lo or hi: near a singular
// end the slope bends fastest at the end, and no sample inside stands out so.
// The kink lies between samples m - 1 and m + 1.
int kinkAmong(const double* x, const double* y, int lo, int hi, double* turn);

// The kink of f between x[1] and x[2], where the line through the samples at
// x[0] and x[1] meets the line through those at x[2] and x[3] (y = f(x),
// x ascending): halves the gap, each half point taken for the side whose
// line it follows, the lines drawn anew through the nearest points. NaN when
// a point follows neither line (a bend, not a kink), when the slopes grow on
// the way (a cusp) or a value is not finite.
double locateKink(Sampler& f, const double* x, const double* y);

// Whether x splits the range from p to q into two panels that can each place
// their nodes: each node nearest an end is a double of its own, apart from
// that end.
bool roomToSplit(double p, double x, double q);

// Whether the change between samples i and i + 1 of an ascending list stands
// out from the changes beside it, eight times steeper than both: more than a
// smooth function allows. Judged against one neighbour alone, a function that
// steepens towards a singular end would look like a jump, so the first and
// last changes are never jumps. The slopes are compared cross-multiplied and
// without branches; a value that is not finite fails every comparison.
inline bool jumpBetween(const double* x, const double* y, int n, int i) {
  if (i == 0 || i + 2 >= n) return false;
  const double change = std::fabs(y[i + 1] - y[i]), gap = x[i + 1] - x[i];
  const double scale = std::max(std::fabs(y[i]), std::fabs(y[i + 1]));
  return (change * (x[i] - x[i - 1]) > 8 * std::fabs(y[i] - y[i - 1]) * gap) &
         (change * (x[i + 2] - x[i + 1]) > 8 * std::fabs(y[i + 2] - y[i + 1]) * gap) &
         (change > 1e-10 * scale);
}

}  // namespace orveval
