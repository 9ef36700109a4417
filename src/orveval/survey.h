// The first look at an integrand before it is integrated, and the search for
// the features that an adaptive rule misses or is slowed by: where the
// function has its mass, where it jumps or bends at a kink, where it rises
// above its neighbours (a peak or a singular point), what it does next to
// each end, and where it has no value. The integral is then split at those
// places, so that every panel starts out with something it can see; every
// value the look saw is handed on, for the panels to reproduce.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "orveval/quadrature.h"

namespace orveval {

// A value of the integrand the integration has seen.
struct Seen {
  double x, y;
};

// The integrand with a count of the points it was sampled at. The values of
// searches are kept among the seen values (finite or not), for the panels
// that later hold them; a caller that keeps its values itself (the look's own
// samples, a panel's nodes) asks for a plain value. Inside a stretch where f
// has no value only through rounding (a rounding gap: roundingGap), f takes
// the values beside it.
class Sampler {
 public:
  Sampler(const Integrand& f, std::vector<Seen>& kept) : f_(f), kept_(kept) { kept_.clear(); }
  // Counted, not kept: the caller keeps it.
  double value(double x) {
    if (!gaps_.empty()) [[unlikely]] {
      double beside;
      if (inGap(x, &beside)) return beside;
    }
    ++count_;
    return f_(x);
  }
  // The same at the n points x[0..n) at once, into y.
  void values(const double* x, double* y, int n) {
    if (!gaps_.empty()) [[unlikely]] {
      for (int i = 0; i < n; ++i) y[i] = value(x[i]);
      return;
    }
    count_ += n;
    f_(x, y, n);
  }
  // Counted and kept, finite or not.
  double operator()(double x) {
    const double y = value(x);
    kept_.push_back({x, y});
    return y;
  }
  // Counted, and kept when finite: a point beside one without a value, taken
  // while that point is judged (a value there is part of the judgement, not a
  // new point to judge).
  double probe(double x) {
    const double y = value(x);
    if (std::isfinite(y)) kept_.push_back({x, y});
    return y;
  }
  // f's slopes at the n points x, and how far each moves within within[i]
  // of its point (Integrand): false where f gives none, or takes values
  // beside a rounding gap, whose slopes are not those of its values.
  bool slopes(const double* x, const double* within, double* d, double* e, int n) const {
    return gaps_.empty() && f_.slopes(x, within, d, e, n);
  }
  // The points sampled, and what the integrand's costlier values took
  // beyond them, in points.
  long count() const { return count_ + f_.work(); }
  // The values kept, in the order they were taken.
  std::vector<Seen>& kept() { return kept_; }

  void setFiner(const RoundingCheck* finer) { finer_ = finer; }
  void setSteps(const StepFinder* steps) { steps_ = steps; }
  // Where the formula of f steps or bends between l and r (NaN where that
  // cannot be asked, or the formula shows no single place).
  double formulaStep(double l, double r) const {
    return steps_ ? steps_->locate(l, r) : std::numeric_limits<double>::quiet_NaN();
  }
  // Every place where the formula of f steps or bends (StepFinder).
  bool formulaCrossings(double lo, double hi, long most, std::vector<Crossing>& out) const {
    return steps_ && steps_->crossings(lo, hi, most, out);
  }
  // Whether f, without a value at x, has one there with far more precision
  // (false where that cannot be asked).
  bool settlesFiner(double x) const { return finer_ && (*finer_)(x); }
  // From now on f takes, strictly between lo and hi, the value left below
  // split and the value right above it.
  void addGap(double lo, double hi, double split, double left, double right) {
    gaps_.push_back({lo, hi, split, left, right});
  }

 private:
  struct Gap {
    double lo, hi, split, left, right;
  };
  bool inGap(double x, double* beside) const {
    for (const Gap& g : gaps_) {
      if (!(x > g.lo && x < g.hi)) continue;
      *beside = x <= g.split ? g.left : g.right;
      return true;
    }
    return false;
  }

  const Integrand& f_;
  std::vector<Seen>& kept_;
  long count_ = 0;
  const RoundingCheck* finer_ = nullptr;
  const StepFinder* steps_ = nullptr;
  std::vector<Gap> gaps_;
};

struct SurveyResult {
  // Points strictly between the ends, ascending, where the integral is split.
  std::vector<double> breakpoints;
  // The jumps among them, ascending: the point and the step of f there.
  std::vector<std::pair<double, double>> jumps;
  // The breakpoints that are singular points (f has no value there, or grows
  // without bound), ascending; whether the ends look singular (f does not
  // settle towards them).
  std::vector<double> singular;
  bool singularAtA = false, singularAtB = false;
  // Every finite value the look saw, ascending in x.
  std::vector<Seen> seen;
  // A point without a value that is not a single singular point: the
  // integral does not exist (or the look for such points did not fit the
  // work allowed).
  bool undefined = false;
};

// Looks at f over (a, b), a < b, never at a or b: at the samples given (or,
// when they are fewer than an even spread needs, at points of its own spread
// evenly across the range), at points ever closer to each end and, from both
// sides, to each place it locates where f jumps, bends or is singular, and
// closely wherever given.defined does not prove f defined (domainlook.h;
// where that needs more work than given allows, out is undefined). The
// result goes into out, whose storage is reused.
void survey(Sampler& f, double a, double b, Samples given, SurveyResult& out);

// ---- the steps of the look, each on its own --------------------------------------

// The distances from an end at which the look samples, largest first, into
// out (at most kMaxEndLooks): the range's length times 2^-12, then each one
// 2^8 times nearer, down to the end's own precision (a few units in the last
// place of the end; where the end is 0, the smallest normal double), all
// below gap (the distance of the first sample across). Their number.
constexpr int kMaxEndLooks = 260;
int endDistances(double end, double length, double gap, double* out);

// Whether f settles towards an end: its values at the look's n points
// nearest the end (y, nearest first) change ever less as the points near
// the end, as a smooth function's do, or by no more than a small share of
// the function's scale. Not so where f grows without bound, or goes on
// changing as a logarithm or a root does: a singular end.
bool settlesAtEnd(const double* y, int n, double scale);

// A sample that rises above (or dips below) the line through its
// neighbours, or two neighbouring samples that do so together (a peak or a
// pole between them): the samples on either side bracket it.
struct Rise {
  int lo, hi;     // the bracketing samples
  int sign;       // +1 a rise, -1 a dip
  double height;  // how far above the line, times sign
};
// The rises among the samples (x ascending, y = f(x)) that matter against the
// function's scale (its mean size over the range) and stand out from the
// curvature of their surroundings, into out; the tallest first, at most max.
// Non-finite samples are never part of a rise.
int findRises(const double* x, const double* y, int n, double scale, Rise* out, int max);
// The same, where the samples at which the function turns (a sample above
// or below the one before it and not below or above the one after) are known
// already: turns, ascending.
int risesAt(const double* x, const double* y, int n, const int* turns, int turnCount, double scale,
            Rise* out, int max);

// The top of a rise of f above the line from (l, yl) to (r, yr): the point
// where sign * (f - line) is largest, by golden-section search, to the last
// digit of its place or until the last three values agree to nine digits.
struct Peak {
  double x;
  double height;  // sign * (f - line) at x; not finite where f has no value
  // The search settled on a top of finite height (a peak), rather than
  // closing in on a singular point where f still grows at the last digit.
  bool settled;
};
Peak locatePeak(Sampler& f, double l, double yl, double r, double yr, int sign);

// A point x where f was not finite, with lo < x < hi: true when f is defined
// on both sides of x as close to it as double precision reaches, so that x is
// a single singular point (a pole, a removable gap) and not part of a stretch
// where f has no value. Points beside x without a value are no stretch where
// the stretch they make shrinks to x with more precision: a rounding gap
// around a removable point (roundingGap), where f takes the values beside it.
bool isolatedPoint(Sampler& f, double x, double lo, double hi);

// Whether the points without a value from first to last (first <= last),
// with values at lo below and hi above them (an end of the range where
// loEnd or hiEnd: no value there, and none asked for), make a stretch only
// through rounding: the points of it next to a value have values when
// computed with far more precision, so that the stretch shrinks towards a
// point as the precision grows. Where so, f takes the values beside it
// strictly between lo and hi from now on (ylo below the middle of the
// stretch, yhi above it; the one there is where an end has none).
bool roundingGap(Sampler& f, double first, double last, double lo, double ylo, bool loEnd,
                 double hi, double yhi, bool hiEnd);

// The seen points without a value, among n seen points ascending in x inside
// (a, b): each must be a single singular point, which goes into out. False
// when one is not (two neighbours without a value, or no value beside one).
bool singularPoints(Sampler& f, const Seen* seen, int n, double a, double b,
                    std::vector<double>& out);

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

// The stretches of samples that hold the function's mass while it is
// negligible around them (x ascending inside (a, b), size = |f|, -1 where f
// has no value, top the largest size): the samples around each such stretch,
// out to where f is negligible, go into out, so that the panels in between
// see it.
void massBounds(const double* x, const double* size, int n, double a, double b, double top,
                std::vector<double>& out);

// Whether x splits the range from p to q into two panels that can each place
// their nodes: each node nearest an end is a double of its own, apart from
// that end.
bool roomToSplit(double p, double x, double q);
// The gap from |x| to the next double above it.
double ulp(double x);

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
