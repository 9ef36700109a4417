#include "orveval/survey.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "orveval/domainlook.h"
#include "orveval/lanes.h"

namespace orveval {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Points spread evenly over the range when fewer are given: enough that a
// feature a few percent of the range wide is seen by one of them.
constexpr int kEvenPoints = 64;
// The look at each end starts at the range's length times 2^-kFirstEndPower,
// below the first sample across, and steps 2^kEndStep times nearer each time:
// whatever happens between two of its points is seen by the panels that hold
// both, whose nodes stand no further apart.
constexpr int kFirstEndPower = 12, kEndStep = 8;
// Towards an end f settles when the change between the look's two points
// nearest the end is this many times smaller than the change between the
// two before (the points stand 256 times apart: a smooth function's changes
// shrink 256 times, a root's 16 times, a logarithm's not at all), or below
// this share of its mean size.
constexpr int kSettlingLooks = 3;
constexpr double kSettling = 64, kSettled = 1e-12;
// An end's own precision: this many units in its last place, so that the
// nearest point still rounds to a double of its own.
constexpr double kEndUlps = 4;
// A rise smaller than this share of the function's mean size is no peak worth
// a search: the panels that reproduce the sample find it anyway.
constexpr double kPeakRise = 1e-6;
// A rise this many times taller than those two samples away stands out from
// the function's curvature (a smooth function's rises change slowly).
constexpr double kStandOut = 4;
// Peaks and singular points located at most, the tallest first; jumps at most.
constexpr int kMaxPeaks = 16;
constexpr int kMaxJumps = 64;
// A sample counts towards the function's mass from this fraction of the largest.
constexpr double kMassFraction = 1e-3;
// Below this fraction of the largest sample, the function is negligible.
constexpr double kNegligible = 1e-18;
// The samples towards each end searched for a kink, beside the first across.
constexpr int kEndKinkSamples = 8, kAcrossKinkSamples = 5;
// A kink matters where the lines beside it part, over the distance to the
// end, by more than this share of the integral of |f| the look sees.
constexpr double kKinkMatters = 1e-12;
// A panel needs this many units of rounding of its ends to place its 21
// nodes on doubles of their own.
constexpr double kRoomUlps = 1024;
// A peak's top is settled when the last three heights agree to this share:
// nine digits, which no three points near a singular point share.
constexpr double kPeakSettled = 1e-9;
// A search that closes in on 0 to this share of its bracket tries 0 itself,
// the commonest singular point.
constexpr double kNearZero = 1e-9;
// A peak of finite height is cut into panels graded by its width: from where
// it has fallen to half its height, stepping this many times wider each time.
constexpr double kPeakGrading = 4;
// A jump's search keeps the half where f changes more: a change that grows to
// this many times the first is a singular point; one that fades below its
// inverse is a steep but continuous stretch.
constexpr double kJumpGrows = 4;
// Beside a place where the formula steps or bends, f this many times its
// mean size or more is singular there.
constexpr double kSingularSize = 1e6;
// A change between two neighbouring doubles this share of the change
// across a bracket or more is the jump the bracket holds.
constexpr double kMostOfTheChange = 0.5;
// The steps of the searches, at most: a golden-section search gains 1.44
// digits of its bracket in 7 steps, halving 100 digits in 200.
constexpr int kPeakSteps = 100, kJumpSteps = 200;
// A kink bends its slope this many times more than any sample beside it.
constexpr double kKinkStandsOut = 8;
// A point on a line drawn through samples lies on it to this many units of
// rounding; one follows the line of one side where it stands ten times
// nearer to it than to the other's.
constexpr double kOnLine = 16, kFollows = 0.1;
// The point without a value nearest the values is looked for until the
// distances from the stretch at which f has none and has one lie within
// this many factors of 2: so near, more precision gives the one a value
// where rounding alone took it (the precision two or four times as great).
constexpr int kEdgeExponents = 16;
// A kink is located to this power of 2 of its gap: what is left beside the
// split changes the integral by its bend times the square of that.
constexpr int kKinkPlaces = -30;

// Whether jumpBetween may hold at samples i and i + 1 (1 <= i, i + 4 <= n):
// its slopes compared with the gaps scaled by the power of two that brings
// the middle one to [1, 2). Where the products do not underflow or overflow
// the comparisons are the same; where they would, these are the truer ones,
// and jumpBetween decides. Tiny gaps and changes beside an end where the
// function vanishes so cost no underflow.
Lanes mayJump(const double* x, const double* y, int i) {
  const Pair xm = load(x + i - 1), x0 = load(x + i), x1 = load(x + i + 1), x2 = load(x + i + 2);
  const Pair ym = load(y + i - 1), y0 = load(y + i), y1 = load(y + i + 1), y2 = load(y + i + 2);
  const Pair gap = x1 - x0;
  constexpr long long kExponent = 0x7ff0000000000000, kTwice = 0x7fe0000000000000;
  const Pair scale = reinterpret_cast<Pair>(
      Lanes{kTwice, kTwice} - (reinterpret_cast<Lanes>(gap) & Lanes{kExponent, kExponent}));
  const Pair change = magnitude(y1 - y0), unit = gap * scale;
  const Pair before = change * ((x0 - xm) * scale), after = change * ((x2 - x1) * scale);
  const Pair huge = both(std::numeric_limits<double>::infinity());
  return ((before > 8 * magnitude(y0 - ym) * unit) | (before == huge)) &
         ((after > 8 * magnitude(y2 - y1) * unit) | (after == huge));
}

// Whether the function turns at samples i and i + 1 (1 <= i, i + 3 <= n):
// the sample is above (or below) the one before it and not below (above)
// the one after.
Lanes turnsAt(const double* y, int i) {
  const Pair before = load(y + i) - load(y + i - 1), after = load(y + i + 1) - load(y + i);
  const Pair zero = both(0);
  return ((before > zero) & (after <= zero)) | ((before < zero) & (after >= zero));
}

// Whether a panel from p to q can place its nodes.
bool roomBetween(double p, double q) {
  return std::fabs(q - p) > kRoomUlps * ulp(std::max(std::fabs(p), std::fabs(q)));
}

// How far sample i stands above the line through its neighbours.
double riseAt(const double* x, const double* y, int i) {
  const double t = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
  return y[i] - (y[i - 1] + t * (y[i + 1] - y[i - 1]));
}

// Merges two lists ascending in x into out; a point in both is kept once.
void merge(const std::vector<Seen>& p, const std::vector<Seen>& q, std::vector<Seen>& out) {
  out.clear();
  auto byX = [](const Seen& s, const Seen& t) { return s.x < t.x; };
  std::merge(p.begin(), p.end(), q.begin(), q.end(), std::back_inserter(out), byX);
  out.erase(
      std::unique(out.begin(), out.end(), [](const Seen& s, const Seen& t) { return s.x == t.x; }),
      out.end());
}

}  // namespace

double ulp(double x) {
  x = std::fabs(x);
  return std::nextafter(x, kInf) - x;
}

bool roomToSplit(double p, double x, double q) { return roomBetween(p, x) && roomBetween(x, q); }

int endDistances(double end, double length, double gap, double* out) {
  const double precision = end == 0 ? DBL_MIN : kEndUlps * ulp(end);
  int n = 0;
  const double step = std::ldexp(1.0, -kEndStep);
  double d = std::ldexp(length, -kFirstEndPower);
  // The first below gap; every one after it is.
  while (d >= precision && !(d < gap)) d *= step;
  // Among normal doubles each step is exact, so four chains of steps side by
  // side give the same distances.
  if (precision >= DBL_MIN) {
    const double step2 = step * step, step3 = step2 * step, step4 = step2 * step2;
    for (; n + 4 <= kMaxEndLooks && d * step3 >= precision; n += 4, d *= step4) {
      out[n] = d;
      out[n + 1] = d * step;
      out[n + 2] = d * step2;
      out[n + 3] = d * step3;
    }
  }
  for (; d >= precision && n < kMaxEndLooks; d *= step) out[n++] = d;
  return n;
}

bool settlesAtEnd(const double* y, int n, double scale) {
  if (n < 3) return true;
  const double nearest = std::fabs(y[0] - y[1]), next = std::fabs(y[1] - y[2]);
  return nearest <= std::max(next / kSettling, kSettled * scale);
}

int findRises(const double* x, const double* y, int n, double scale, Rise* out, int max) {
  std::vector<int> turns;
  for (int i = 1; i + 1 < n; ++i) {
    const double before = y[i] - y[i - 1], after = y[i + 1] - y[i];
    if ((before > 0 && after <= 0) || (before < 0 && after >= 0)) turns.push_back(i);
  }
  return risesAt(x, y, n, turns.data(), static_cast<int>(turns.size()), scale, out, max);
}

int risesAt(const double* x, const double* y, int n, const int* turns, int turnCount, double scale,
            Rise* out, int max) {
  // How far sample i stands above the line through its neighbours; none at
  // the first and last samples. Only asked for where the function turns.
  auto rise = [&](int i) { return i >= 1 && i + 1 < n ? riseAt(x, y, i) : 0.0; };
  // The curvature around: the rises two samples away (none beyond the ends).
  auto around = [&](int i, int j) { return std::max(std::fabs(rise(i)), std::fabs(rise(j))); };
  const double least = kPeakRise * scale;
  int count = 0;
  auto add = [&](int lo, int hi, int sign, double height) {
    if (count < max) {
      out[count++] = {lo, hi, sign, height};
      return;
    }
    // Full: the lowest gives way to a taller one.
    Rise* lowest = std::min_element(
        out, out + count, [](const Rise& p, const Rise& q) { return p.height < q.height; });
    if (height > lowest->height) *lowest = {lo, hi, sign, height};
  };
  for (int t = 0; t < turnCount; ++t) {
    const int i = turns[t];
    const double before = y[i] - y[i - 1], after = y[i + 1] - y[i];
    const int sign = before > 0 ? 1 : -1;
    // One sample above (or below) both neighbours, by more than the curvature around.
    const double h = sign * rise(i);
    if (after != 0 && h > least && h > kStandOut * around(i - 2, i + 2)) {
      add(i - 1, i + 1, sign, h);
      continue;
    }
    // Two samples side by side, this one and the taller of its neighbours,
    // both above the line through theirs (a peak or a pole between them).
    const int p = sign * (y[i - 1] - y[i + 1]) >= 0 ? i - 1 : i;
    if (p < 1 || p + 2 >= n) continue;
    // Standing above the samples on either side, not a step.
    if (!(sign * (y[p] - y[p - 1]) > 0 && sign * (y[p + 1] - y[p + 2]) > 0)) continue;
    const double slope = (y[p + 2] - y[p - 1]) / (x[p + 2] - x[p - 1]);
    const double e0 = y[p] - (y[p - 1] + slope * (x[p] - x[p - 1]));
    const double e1 = y[p + 1] - (y[p - 1] + slope * (x[p + 1] - x[p - 1]));
    const double pair = std::min(sign * e0, sign * e1);
    if (pair > least && pair > kStandOut * around(p - 2, p + 3)) add(p - 1, p + 2, sign, pair);
  }
  std::sort(out, out + count, [](const Rise& p, const Rise& q) { return p.height > q.height; });
  return count;
}

Peak locatePeak(Sampler& f, double l, double yl, double r, double yr, int sign) {
  constexpr double g = 0.38196601125010515;  // 2 - golden ratio
  const bool aroundZero = l < 0 && 0 < r;
  const double width = r - l, x0 = l, slope = (yr - yl) / (r - l);
  // How far f stands above the line at x, times sign.
  auto above = [&](double x, double* y) {
    *y = f(x);
    return sign * (*y - (yl + slope * (x - x0)));
  };
  double y1, y2;
  double x1 = l + g * (r - l), x2 = r - g * (r - l);
  double h1 = above(x1, &y1);
  if (!std::isfinite(y1)) return {x1, kNaN, false};
  double h2 = above(x2, &y2);
  if (!std::isfinite(y2)) return {x2, kNaN, false};
  double before = h1 >= h2 ? h2 : h1;  // the value the last step left out
  bool settled = false;
  for (int i = 0; i < kPeakSteps && x1 < x2 && r - l > 4 * ulp(std::max(-l, r)); ++i) {
    if (h1 >= h2) {
      before = h2;
      r = x2, x2 = x1, h2 = h1;
      x1 = l + g * (r - l);
      h1 = above(x1, &y1);
      if (!std::isfinite(y1)) return {x1, kNaN, false};
    } else {
      before = h1;
      l = x1, x1 = x2, h1 = h2;
      x2 = r - g * (r - l);
      h2 = above(x2, &y2);
      if (!std::isfinite(y2)) return {x2, kNaN, false};
    }
    const double high = std::max({h1, h2, before}), low = std::min({h1, h2, before});
    if (i > 0 && high - low <= kPeakSettled * std::fabs(high)) {
      settled = true;
      break;
    }
  }
  Peak best{h1 >= h2 ? x1 : x2, std::max(h1, h2), settled};
  // A search that closes in on 0 tries 0 itself, the commonest singular point.
  if (aroundZero && std::fabs(best.x) < kNearZero * width) {
    double y0;
    const double h0 = above(0.0, &y0);
    if (!std::isfinite(y0)) return {0, kNaN, false};
    if (!(h0 < best.height)) best = {0, h0, false};
  }
  return best;
}

double locateJump(Sampler& f, double l, double yl, double r, double yr, double* step) {
  *step = kNaN;
  const double start = std::fabs(yr - yl);
  // Where the formula steps between l and r: the jump, where most of the
  // change happens between the doubles beside that place.
  if (const double at = f.formulaStep(l, r); at > l && at <= r) {
    const double before = std::nextafter(at, l);
    const double yb = before > l ? f(before) : yl, ya = at < r ? f(at) : yr;
    if (std::fabs(ya - yb) >= kMostOfTheChange * start) {
      *step = ya - yb;
      return at;
    }
  }
  // A jump at 0, the commonest place, would take a thousand halvings to
  // reach through the tiny doubles: the function on both sides of 0, as
  // close to it as normal doubles go, shows it at once.
  if (l < 0 && 0 < r) {
    const double below = f(-DBL_MIN), above = f(DBL_MIN);
    if (!std::isfinite(below) || !std::isfinite(above) ||
        std::fabs(above - below) > kJumpGrows * start)
      return kNaN;
    if (std::fabs(below - yl) < start / kJumpGrows && std::fabs(yr - above) < start / kJumpGrows) {
      *step = above - below;
      return 0;
    }
  }
  for (int i = 0; i < kJumpSteps; ++i) {
    const double m = l + 0.5 * (r - l);
    if (!(l < m && m < r)) break;
    const double ym = f(m);
    if (!std::isfinite(ym)) return kNaN;
    const double left = std::fabs(ym - yl), right = std::fabs(yr - ym);
    double change;
    if (left >= right) r = m, yr = ym, change = left;
    else l = m, yl = ym, change = right;
    if (change > kJumpGrows * start) return kNaN;
    if (change < start / kJumpGrows) return m;
  }
  *step = yr - yl;
  return r;
}

int kinkAmong(const double* x, const double* y, int lo, int hi, double* turn) {
  // The bend at sample i is how much the slope turns there over the width of
  // its two gaps; bends are compared cross-multiplied, one division a gap.
  constexpr int kMost = 32;
  double slope[kMost], change[kMost], width[kMost];
  if (hi - lo + 1 > kMost || hi - lo < 6) return -1;
  // The slopes first, all side by side.
  for (int i = lo; i < hi; ++i) slope[i - lo] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
  int m = lo + 1;
  for (int i = lo + 1; i < hi; ++i) {
    change[i - lo] = std::fabs(slope[i - lo] - slope[i - lo - 1]);
    width[i - lo] = x[i + 1] - x[i - 1];
    if (change[i - lo] * width[m - lo] > change[m - lo] * width[i - lo]) m = i;
  }
  if (m < lo + 3 || m > hi - 3) return -1;
  const double turnAt = change[m - lo], widthAt = width[m - lo];
  for (int i = lo + 1; i < hi; ++i)
    if ((i < m - 1 || i > m + 1) &&
        !(turnAt * width[i - lo] > kKinkStandsOut * change[i - lo] * widthAt))
      return -1;
  *turn = turnAt;
  return m;
}

double locateKink(Sampler& f, const double* x, const double* y) {
  // Where the formula bends between the middle samples.
  if (const double at = f.formulaStep(x[1], x[2]); at > x[1] && at < x[2]) return at;
  double x0 = x[0], y0 = y[0], x1 = x[1], y1 = y[1], x2 = x[2], y2 = y[2], x3 = x[3], y3 = y[3];
  const double left0 = (y1 - y0) / (x1 - x0), right0 = (y3 - y2) / (x3 - x2);
  // Found: the slopes on either side have moved by less than the kink bends
  // them, as beside a kink they do (beside a cusp, a root's infinite slope,
  // they grow without bound, and that point is left to the refinement), and
  // the lines meet there, as they do at a kink and not at a jump.
  auto found = [&](double at) {
    const double left = (y1 - y0) / (x1 - x0), right = (y3 - y2) / (x3 - x2);
    const double apart = std::fabs((y1 + left * (at - x1)) - (y2 + right * (at - x2)));
    const bool meet = apart <= std::fabs(right0 - left0) * (x2 - x1) +
                                   kOnLine * DBL_EPSILON * (std::fabs(y1) + std::fabs(y2));
    const bool steady =
        std::fabs(left - left0) + std::fabs(right - right0) <= std::fabs(right0 - left0);
    return meet && steady ? at : kNaN;
  };
  const double close = std::ldexp(x2 - x1, kKinkPlaces);
  while (x2 - x1 > close) {
    const double m = x1 + 0.5 * (x2 - x1);
    if (!(x1 < m && m < x2)) break;
    const double ym = f(m);
    if (!std::isfinite(ym)) return kNaN;
    const double left = std::fabs(ym - (y1 + (y1 - y0) * ((m - x1) / (x1 - x0))));
    const double right = std::fabs(ym - (y2 + (y3 - y2) * ((m - x2) / (x3 - x2))));
    // Both lines through the point, to rounding: the kink is here.
    if (std::max(left, right) <= kOnLine * DBL_EPSILON * std::fabs(ym)) return found(m);
    if (left < kFollows * right) x0 = x1, y0 = y1, x1 = m, y1 = ym;
    else if (right < kFollows * left) x3 = x2, y3 = y2, x2 = m, y2 = ym;
    else return kNaN;
  }
  return found(x1 + 0.5 * (x2 - x1));
}

namespace {

// The point without a value nearest the values beyond it, from the point
// from without a value towards to, where f has one: halving the distance
// from from in its exponent, so that each step looks as far again
// (relatively) from where f has no value, down to kEdgeRatio.
double edgeOfValues(Sampler& f, double from, double to) {
  const double sign = to > from ? 1 : -1;
  // The distances beyond from, by their exponents: none at lo, one at hi.
  int lo = std::ilogb(std::max(ulp(from), DBL_MIN)) - 1, hi = std::ilogb(std::fabs(to - from)) + 1;
  double inside = from;
  while (hi - lo > kEdgeExponents) {
    const int mid = lo + (hi - lo) / 2;
    const double x = from + sign * std::ldexp(1.0, mid);
    if (!(sign * (to - x) > 0)) {
      hi = mid;
      continue;
    }
    if (std::isnan(f.value(x))) {
      lo = mid;
      inside = x;
    } else {
      hi = mid;
    }
  }
  return inside;
}

// Where a stretch without value at the point inside, next to a value, is
// rounding: the point has a value with far more precision. Where the
// stretch reaches no further than the doubles beside inside, the nearest
// point without a value towards the value is looked for first.
bool shrinksTowards(Sampler& f, double inside, double valued) {
  return f.settlesFiner(edgeOfValues(f, inside, valued)) || f.settlesFiner(inside);
}

}  // namespace

bool roundingGap(Sampler& f, double first, double last, double lo, double ylo, bool loEnd,
                 double hi, double yhi, bool hiEnd) {
  if (loEnd && hiEnd) return false;
  if (!loEnd && !shrinksTowards(f, first, lo)) return false;
  if (!hiEnd && !shrinksTowards(f, last, hi)) return false;
  const double split = loEnd ? lo : hiEnd ? hi : first + 0.5 * (last - first);
  f.addGap(lo, hi, split, loEnd ? yhi : ylo, hiEnd ? ylo : yhi);
  return true;
}

bool isolatedPoint(Sampler& f, double x, double lo, double hi) {
  // On each side the nearest value, and whether f lacks values between it
  // and x only through rounding.
  double edge[2], beside[2];
  bool gap[2] = {false, false};
  for (int k = 0; k < 2; ++k) {
    const double side = k == 0 ? lo : hi;
    const double d = side - x;
    edge[k] = x, beside[k] = kNaN;
    const double next = std::nextafter(x, side);
    if (next == side) continue;  // no point between: f has its value at side
    // The probes from x outwards; those without a value must all lie
    // nearer x than those with one.
    double probes[9];
    int n = 0;
    probes[n++] = next;
    for (int j : {48, 40, 32, 24, 16, 8, 4, 1}) {
      const double p = x + std::ldexp(d, -j);
      if (p == x || p == side || !(std::fabs(p - x) > std::fabs(probes[n - 1] - x))) continue;
      probes[n++] = p;
    }
    int firstValue = n;
    for (int i = 0; i < n; ++i) {
      const double y = f.probe(probes[i]);
      if (std::isnan(y)) {
        if (firstValue < n) return false;  // a value between x and this point
      } else if (firstValue == n) {
        firstValue = i;
        beside[k] = y;
      }
    }
    if (firstValue == 0) continue;
    // Without a value right beside x: rounding, where it shrinks with more
    // precision towards x.
    if (firstValue == n || !shrinksTowards(f, probes[firstValue - 1], probes[firstValue]))
      return false;
    gap[k] = true;
    edge[k] = probes[firstValue];
  }
  if (gap[0] || gap[1])
    f.addGap(edge[0], edge[1], x, gap[0] ? beside[0] : beside[1], gap[1] ? beside[1] : beside[0]);
  return true;
}

bool singularPoints(Sampler& f, const Seen* seen, int n, double a, double b,
                    std::vector<double>& out) {
  for (int i = 0; i < n; ++i) {
    if (std::isfinite(seen[i].y)) continue;
    int j = i;
    while (j + 1 < n && !std::isfinite(seen[j + 1].y)) ++j;
    const bool loEnd = i == 0, hiEnd = j + 1 == n;
    const double lo = loEnd ? a : seen[i - 1].x, hi = hiEnd ? b : seen[j + 1].x;
    if (i == j) {
      if (!isolatedPoint(f, seen[i].x, lo, hi)) return false;
      out.push_back(seen[i].x);
      continue;
    }
    // Points side by side without a value: only rounding, a neighbourhood
    // of one singular point?
    if (!roundingGap(f, seen[i].x, seen[j].x, lo, loEnd ? kNaN : seen[i - 1].y, loEnd, hi,
                     hiEnd ? kNaN : seen[j + 1].y, hiEnd))
      return false;
    if (!loEnd && !hiEnd) out.push_back(seen[i].x + 0.5 * (seen[j].x - seen[i].x));
    i = j;
  }
  return true;
}

void massBounds(const double* x, const double* size, int n, double a, double b, double top,
                std::vector<double>& out) {
  const double length = b - a;
  // Where every sample matters there is nothing to cut out.
  const double matters = kMassFraction * top, negligible = kNegligible * top;
  if (!(top > 0) || std::none_of(size, size + n, [&](double s) { return s < matters; })) return;
  // A stretch at an end where the function grows without bound is left to
  // the refinement towards that end.
  auto growsAt = [&](int end, int inner) { return size[end] > 1.5 * size[inner]; };
  for (int s = 0; s < n;) {
    if (size[s] < matters) {
      ++s;
      continue;
    }
    int e = s;
    while (e + 1 < n && size[e + 1] >= matters) ++e;
    // Out to the first negligible sample; a stretch that grows too wide on
    // the way is not cut out, and the search for its ends stops there.
    int lo = s - 1, hi = e + 1;
    while (lo > 0 && size[lo] >= negligible && x[e] - x[lo] < length / 8) --lo;
    while (hi < n - 1 && size[hi] >= negligible && x[hi] - x[s] < length / 8) ++hi;
    const double left = lo >= 0 ? x[lo] : a, right = hi < n ? x[hi] : b;
    const bool singularEnd =
        (s == 0 && n > 1 && growsAt(0, 1)) || (e == n - 1 && n > 1 && growsAt(n - 1, n - 2));
    if (right - left < length / 8 && !singularEnd) {
      for (int i = std::max(lo, 0); i < s; ++i) out.push_back(x[i]);
      for (int i = e + 1; i <= std::min(hi, n - 1); ++i) out.push_back(x[i]);
    }
    s = e + 1;
  }
}

namespace {

// A sample smaller than this over a width smaller than this weighs less than
// the least normal double: it is left out of the mass, where its product
// would only underflow (which costs the machine more than the rest of the
// pass).
constexpr double kTiny = 0x1p-511;

// What one pass over the look's samples finds: the largest size, the
// integral of |f| the samples show (each standing for half the gaps beside
// it), and whether every sample has a value. The samples where the function
// may jump (jumpBetween) and where it turns (turnsAt) the pass lists, in
// order, beside it.
struct Pass {
  double top = 0, mass = 0;
  bool allDefined = true;
};

// The pass over the n samples (x ascending inside (a, b), y = f(x)): their
// sizes (|y|, -1 where f has no value) into size, the samples as seen values
// into seen; two samples at a time where their neighbours are there for every
// test, one at a time at the ends.
Pass scan(const double* x, const double* y, int n, double a, double b, double* size, Seen* seen,
          std::vector<int>& jumps, std::vector<int>& turns) {
  Pass pass;
  jumps.clear();
  turns.clear();
  double mass = 0;
  // One sample alone, as the pairs treat each of theirs.
  auto single = [&](int i) {
    const bool finite = std::isfinite(y[i]);
    size[i] = finite ? std::fabs(y[i]) : -1;
    seen[i] = {x[i], y[i]};
    pass.allDefined &= finite;
    pass.top = std::max(pass.top, size[i]);
    const double lo = i > 0 ? x[i - 1] : a, hi = i + 1 < n ? x[i + 1] : b;
    if (!(size[i] < kTiny && hi - lo < kTiny)) mass += std::max(size[i], 0.0) * (hi - lo);
    if (jumpBetween(x, y, n, i)) jumps.push_back(i);
    if (i >= 1 && i + 1 < n) {
      const double before = y[i] - y[i - 1], after = y[i + 1] - y[i];
      if ((before > 0 && after <= 0) || (before < 0 && after >= 0)) turns.push_back(i);
    }
  };
  if (n > 0) single(0);
  Pair tops = both(0), sums = both(0);
  Lanes defined = {-1, -1};
  int i = 1;
  for (; i + 4 <= n; i += 2) {
    const Pair xs = load(x + i), ys = load(y + i);
    const Pair m = magnitude(ys);
    const Lanes finite = m <= both(DBL_MAX);
    const Pair sz = finite ? m : both(-1);
    store(size + i, sz);
    seen[i] = {xs[0], ys[0]};
    seen[i + 1] = {xs[1], ys[1]};
    defined &= finite;
    tops = tops < sz ? sz : tops;
    const Pair width = load(x + i + 1) - load(x + i - 1);
    sums += (finite & ~((m < both(kTiny)) & (width < both(kTiny))) ? m : both(0)) * width;
    const Lanes jump = mayJump(x, y, i), turn = turnsAt(y, i);
    if (any(jump | turn)) [[unlikely]] {
      for (int k = 0; k < 2; ++k) {
        if (jump[k] && jumpBetween(x, y, n, i + k)) jumps.push_back(i + k);
        if (turn[k]) turns.push_back(i + k);
      }
    }
  }
  for (; i < n; ++i) single(i);
  pass.allDefined &= defined[0] && defined[1];
  pass.top = std::max({pass.top, tops[0], tops[1]});
  pass.mass = 0.5 * (mass + (sums[0] + sums[1]));
  return pass;
}

// The samples across the range and towards its ends, ascending in x into
// xs and ys (y = f(x), not finite where f has no value): those given that
// lie inside the range in ascending order, or when they are too few points
// of its own spread evenly; then towards each end the points of
// endDistances, below the first sample across. The samples start at the
// index returned, their number into *count; the number of points towards a
// goes into *nA, towards b into *nB.
int lookAcross(Sampler& f, double a, double b, Samples given, std::vector<double>& xs,
               std::vector<double>& ys, int* nA, int* nB, int* count) {
  const double length = b - a;
  auto even = [&](int i) { return a + length * ((2.0 * i + 1) / (2 * kEvenPoints)); };
  // The points among count (x(i)) inside the range, each beyond the one
  // before: their number, and with out given the points and their indices.
  auto inside = [&](int count, auto x, double* out, int* index) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      if (!(x(i) > (kept > 0 ? out[kept - 1] : a) && x(i) < b)) continue;
      out[kept] = x(i);
      index[kept++] = i;
    }
    return kept;
  };
  // The points across: those given, inside the range and ascending (nearly
  // always all of them, in order), unless they are too few for an even
  // spread of its own. They go after room for the looks towards a.
  bool clean = given.count > 0 && given.x[0] > a && given.x[given.count - 1] < b;
  for (int i = 1; i < given.count; ++i) clean &= given.x[i] > given.x[i - 1];
  // Room for them all; what was there is overwritten.
  const std::size_t room = kMaxEndLooks + std::max(given.count, kEvenPoints) + kMaxEndLooks;
  if (xs.size() < room) xs.resize(room), ys.resize(room);
  double* acrossX = xs.data() + kMaxEndLooks;
  double* acrossY = ys.data() + kMaxEndLooks;
  thread_local std::vector<int> index;
  index.resize(std::max(given.count, kEvenPoints));
  int across = given.count;
  if (clean) {
    std::copy(given.x, given.x + across, acrossX);
    std::copy(given.y, given.y + across, acrossY);
  } else {
    across = inside(
        given.count, [&](int i) { return given.x[i]; }, acrossX, index.data());
    for (int k = 0; k < across; ++k) acrossY[k] = given.y[index[k]];
  }
  if (across < kEvenPoints) {
    across = inside(kEvenPoints, even, acrossX, index.data());
    f.values(acrossX, acrossY, across);
  }
  const double last = across > 0 ? acrossX[across - 1] : a;
  const double first = across > 0 ? acrossX[0] : b;
  double towardsA[kMaxEndLooks], towardsB[kMaxEndLooks];
  const int endsA = endDistances(a, length, first - a, towardsA);
  const int endsB = endDistances(b, length, b - last, towardsB);
  // The looks towards a, ascending, just before the points across.
  double lookA[kMaxEndLooks];
  int countA = 0;
  // Nearly always inside and ascending as they come.
  bool ascending = true;
  for (int j = endsA - 1; j >= 0; --j) {
    const double x = a + towardsA[j];
    lookA[countA] = x;
    ascending &= x > (countA > 0 ? lookA[countA - 1] : a);
    ++countA;
  }
  if (!(ascending && (countA == 0 || lookA[countA - 1] < first))) {
    countA = 0;
    for (int j = endsA - 1; j >= 0; --j) {
      const double x = a + towardsA[j];
      if (x > a && x < first && (countA == 0 || x > lookA[countA - 1])) lookA[countA++] = x;
    }
  }
  const int from = kMaxEndLooks - countA;
  std::copy(lookA, lookA + countA, xs.data() + from);
  f.values(xs.data() + from, ys.data() + from, countA);
  // The looks towards b, ascending, after them.
  const int to = kMaxEndLooks + across;
  int countB = 0;
  double beyond = to > from ? xs[to - 1] : a;
  for (int j = 0; j < endsB; ++j) {
    const double x = b - towardsB[j];
    if (x < b && x > last && x > beyond) xs[to + countB++] = x, beyond = x;
  }
  f.values(xs.data() + to, ys.data() + to, countB);
  *nA = countA;
  *nB = countB;
  *count = to + countB - from;
  return from;
}

// Where samples side by side have no value only through rounding (the
// look at an end at 0 steps down to the least normal double, far into the
// stretch where exp(x)-1 rounds to 0 in x/(exp(x)-1)), they take the values
// beside them, as f does there from now on; the rest are judged with the
// other points without a value, once every value is seen.
void takeValuesBeside(Sampler& f, const double* x, double* y, int n, double a, double b) {
  for (int i = 0; i < n; ++i) {
    if (!std::isnan(y[i])) continue;
    int j = i;
    while (j + 1 < n && std::isnan(y[j + 1])) ++j;
    const bool loEnd = i == 0, hiEnd = j + 1 == n;
    if (j > i && roundingGap(f, x[i], x[j], loEnd ? a : x[i - 1], loEnd ? kNaN : y[i - 1], loEnd,
                             hiEnd ? b : x[j + 1], hiEnd ? kNaN : y[j + 1], hiEnd)) {
      for (int k = i; k <= j; ++k) y[k] = f.value(x[k]);
    }
    i = j;
  }
}

// The points inside (a, b), ascending, each with room for a panel from the
// one before it (or a) and to b.
void spaceOut(std::vector<double>& points, double a, double b) {
  std::sort(points.begin(), points.end());
  double last = a;
  std::size_t kept = 0;
  for (const double p : points) {
    if (!(p > a && p < b) || !roomToSplit(last, p, b)) continue;
    points[kept++] = p;
    last = p;
  }
  points.resize(kept);
}

// The looks towards each located place (places: ascending, strictly inside
// (a, b)) from both sides, as towards an end of the range: from each side,
// the points of endDistances for the stretch to the next place (or end),
// below the nearest of the n samples (x ascending), down to the place's own
// precision. The looks and their values go into seen, ascending; with the
// samples they go into mx, ascending, their sizes (as scan's) into ms.
// False, with nothing taken, where they would take more than most points in
// all.
bool lookBeside(Sampler& f, const double* x, const double* y, int n, double a, double b,
                const std::vector<double>& places, long most, std::vector<Seen>& seen,
                std::vector<double>& mx, std::vector<double>& ms) {
  thread_local std::vector<double> looks, values;
  looks.clear();
  seen.clear();
  double d[kMaxEndLooks];
  const int count = static_cast<int>(places.size());
  for (int k = 0; k < count; ++k) {
    const double p = places[k];
    const double lo = k > 0 ? places[k - 1] : a, hi = k + 1 < count ? places[k + 1] : b;
    const double* next = std::upper_bound(x, x + n, p);
    const double* prev = std::lower_bound(x, x + n, p);
    const double below = prev > x ? std::max(prev[-1], lo) : lo;
    const double above = next < x + n ? std::min(*next, hi) : hi;
    for (int j = endDistances(p, p - lo, p - below, d) - 1; j >= 0; --j)
      if (p - d[j] > below) looks.push_back(p - d[j]);
    const int m = endDistances(p, hi - p, above - p, d);
    for (int j = 0; j < m; ++j)
      if (p + d[j] < above) looks.push_back(p + d[j]);
    if (f.count() + static_cast<long>(looks.size()) > most) return false;
  }
  // Ascending as they come, the stretches beside the places lying apart.
  if (!std::is_sorted(looks.begin(), looks.end())) std::sort(looks.begin(), looks.end());
  looks.erase(std::unique(looks.begin(), looks.end()), looks.end());
  const int m = static_cast<int>(looks.size());
  values.resize(m);
  f.values(looks.data(), values.data(), m);
  seen.resize(m);
  for (int i = 0; i < m; ++i) seen[i] = {looks[i], values[i]};
  mx.resize(n + m), ms.resize(n + m);
  int i = 0, j = 0, o = 0;
  while (i < n || j < m) {
    const bool fromLooks = i == n || (j < m && looks[j] < x[i]);
    if (!fromLooks && j < m && looks[j] == x[i]) ++j;  // seen already
    mx[o] = fromLooks ? looks[j] : x[i];
    const double v = fromLooks ? values[j++] : y[i++];
    ms[o++] = std::isfinite(v) ? std::fabs(v) : -1;
  }
  mx.resize(o), ms.resize(o);
  return true;
}

}  // namespace

void survey(Sampler& f, double a, double b, Samples given, SurveyResult& out) {
  std::vector<double>& points = out.breakpoints;
  points.clear();
  out.jumps.clear();
  out.singular.clear();
  out.undefined = false;
  const double length = b - a;
  if (!lookWhereUnproven(f, a, b, given)) {
    out.undefined = true;
    return;
  }

  thread_local std::vector<double> xs, ys, size;
  int nA, nB;
  int n;
  const int start = lookAcross(f, a, b, given, xs, ys, &nA, &nB, &n);
  const double* x = xs.data() + start;
  double* const samples = ys.data() + start;
  takeValuesBeside(f, x, samples, n, a, b);
  const double* y = samples;
  thread_local std::vector<Seen> searched, all;
  thread_local std::vector<int> steep, turning;
  // The places located where f jumps, bends or is singular.
  thread_local std::vector<double> located;
  located.clear();
  // The values seen go straight into out.seen, which keeps its room (and what
  // it held, overwritten) from the last look.
  std::vector<Seen>& seen = out.seen;
  size.resize(n);
  seen.resize(n);
  const Pass pass = scan(x, y, n, a, b, size.data(), seen.data(), steep, turning);
  const double* sz = size.data();
  const double top = pass.top, mass = pass.mass;
  const bool allDefined = pass.allDefined;

  // Whether f settles towards each end, judged by the looks nearest it.
  {
    double towards[kSettlingLooks];
    int k = 0;
    for (int i = 0; i < std::min(nA, kSettlingLooks); ++i) towards[k++] = y[i];
    out.singularAtA = !settlesAtEnd(towards, k, mass / length);
    k = 0;
    for (int i = 0; i < std::min(nB, kSettlingLooks); ++i) towards[k++] = y[n - 1 - i];
    out.singularAtB = !settlesAtEnd(towards, k, mass / length);
  }

  // Jumps between samples, located and split at, while the look's share of
  // the work lasts (a long formula's few points; the refinement finds the
  // rest).
  for (int k = 0; k < static_cast<int>(steep.size()) && k < kMaxJumps && f.count() < given.lookWork;
       ++k) {
    const int i = steep[k];
    double step;
    const double p = locateJump(f, x[i], y[i], x[i + 1], y[i + 1], &step);
    if (std::isfinite(p)) points.push_back(p);
    if (std::isfinite(step)) out.jumps.push_back({p, step}), located.push_back(p);
  }

  // Where the formula steps or bends: every such place, found from the
  // arguments of its steps with at most the work the look at the parts not
  // proven defined may take, splits the range, so that the panels start out
  // smooth between them (thousands of stairs of int(x), kinks of
  // abs(sin(x))); a step's jump is noted with the values beside it.
  thread_local std::vector<Crossing> crossings;
  if (f.formulaCrossings(a, b, given.lookWork, crossings)) {
    // The values on both sides of every place at once, so that each is
    // judged against the others (a side where f cancels to 0 against the
    // other, where f has its size).
    thread_local std::vector<double> sideX, sideY;
    sideX.clear();
    for (const Crossing& c : crossings)
      sideX.push_back(std::nextafter(c.x, a)), sideX.push_back(c.x);
    sideY.resize(sideX.size());
    f.values(sideX.data(), sideY.data(), static_cast<int>(sideX.size()));
    for (std::size_t i = 0; i < sideX.size(); ++i) f.kept().push_back({sideX[i], sideY[i]});
    for (std::size_t k = 0; k < crossings.size(); ++k) {
      const Crossing& c = crossings[k];
      points.push_back(c.x);
      located.push_back(c.x);
      const double before = sideY[2 * k], after = sideY[2 * k + 1];
      // Where f grows far beyond its mean size at the place, it is a singular
      // point there (1/sqrt(abs(sin(x))) at each multiple of pi).
      const double far = kSingularSize * mass / length;
      if (!(std::fabs(before) <= far && std::fabs(after) <= far)) out.singular.push_back(c.x);
      if (c.jump && std::isfinite(before) && std::isfinite(after) && after != before)
        out.jumps.push_back({c.x, after - before});
    }
    auto byPlace = [](const auto& p, const auto& q) { return p.first < q.first; };
    std::sort(out.jumps.begin(), out.jumps.end(), byPlace);
    out.jumps.erase(std::unique(out.jumps.begin(), out.jumps.end(),
                                [](const auto& p, const auto& q) { return p.first == q.first; }),
                    out.jumps.end());
  }

  // Peaks and singular points: rises above the neighbours' line, each located
  // once (two brackets side by side can hold the same one). A peak of finite
  // height is cut into panels graded by its width, so that the first panels
  // already see its shape; a singular point (where f still grows at the last
  // digit) is left to the refinement towards it.
  Rise rises[kMaxPeaks];
  const int riseCount = risesAt(x, y, n, turning.data(), static_cast<int>(turning.size()),
                                mass / length, rises, kMaxPeaks);
  double found[kMaxPeaks];
  int foundCount = 0;
  for (int k = 0; k < riseCount; ++k) {
    const Rise& rise = rises[k];
    const double lo = x[rise.lo], hi = x[rise.hi];
    auto inside = [&](double c) { return lo < c && c < hi; };
    if (std::any_of(found, found + foundCount, inside)) continue;
    // A sample beside a jump stands above the line across the jump: the jump
    // is split at already.
    if (std::any_of(out.jumps.begin(), out.jumps.end(), [&](auto j) { return inside(j.first); }))
      continue;
    const Peak peak = locatePeak(f, lo, y[rise.lo], hi, y[rise.hi], rise.sign);
    found[foundCount++] = peak.x;
    if (!std::isfinite(peak.height)) continue;  // no value there: judged below
    points.push_back(peak.x);
    if (!peak.settled) out.singular.push_back(peak.x), located.push_back(peak.x);
    if (!peak.settled || !(peak.height > 0)) continue;
    const double slope = (y[rise.hi] - y[rise.lo]) / (hi - lo);
    auto above = [&](double at) { return rise.sign * (f(at) - (y[rise.lo] + slope * (at - lo))); };
    for (const double side : {lo, hi}) {
      const double reach = side - peak.x, least = kRoomUlps * ulp(peak.x);
      double d = reach;
      while (std::fabs(d) > least && !(above(peak.x + d) >= 0.5 * peak.height)) d *= 0.5;
      if (!(std::fabs(d) > least)) continue;
      for (double g = d; std::fabs(g) < 0.5 * std::fabs(reach); g *= kPeakGrading)
        points.push_back(peak.x + g);
    }
  }

  // A kink between the last samples across and an end is seen by no panel:
  // their nodes stop short of the ends as the samples across do. So the
  // samples towards each end are searched for a slope that bends eight times
  // more at one sample than anywhere else there on either side of it (near a
  // singular end the slope bends fastest at the end, and no sample stands
  // out so).
  auto endKink = [&](int lo, int hi) {
    lo = std::max(lo, 0), hi = std::min(hi, n - 1);
    // A jump found there bends the slope most; it is split at already.
    for (const auto& jump : out.jumps)
      if (x[lo] < jump.first && jump.first < x[hi]) return;
    double turn;
    const int m = kinkAmong(x, y, lo, hi, &turn);
    if (m < 0) return;
    // A kink that cannot change the integral (such as a function's rounding
    // at a tiny distance from the end) is no matter: beyond the kink the
    // lines part by the turn of the slope times the distance.
    const double reach = std::min(x[m + 1] - a, b - x[m - 1]);
    if (!(0.5 * turn * reach * reach > kKinkMatters * mass)) return;
    const double kx[4] = {x[m - 2], x[m - 1], x[m + 1], x[m + 2]};
    const double ky[4] = {y[m - 2], y[m - 1], y[m + 1], y[m + 2]};
    const double k = locateKink(f, kx, ky);
    if (std::isfinite(k)) points.push_back(k), located.push_back(k);
  };
  if (allDefined) {
    const int firstAcross = nA, lastAcross = n - 1 - nB;
    endKink(firstAcross - kEndKinkSamples, firstAcross + kAcrossKinkSamples - 1);
    endKink(lastAcross - kAcrossKinkSamples + 1, lastAcross + kEndKinkSamples);
  }

  // Each place located is looked at from both sides as an end of the range
  // is, so that a feature beside it, narrower than the panels' first nodes
  // see, is not lost (exp(-abs(x)) over a wide range, split at its kink);
  // a place too near an end or another place for a panel between them is
  // that end or place, looked at already. The function's mass: a stretch of
  // samples that matter, narrow against the stretch between two places (or
  // ends), is cut out so that its panels see it.
  spaceOut(located, a, b);
  thread_local std::vector<double> besideX, besideSize;
  thread_local std::vector<Seen> beside;
  beside.clear();
  if (!located.empty() &&
      lookBeside(f, x, y, n, a, b, located, given.lookWork, beside, besideX, besideSize)) {
    const double* bx = besideX.data();
    const double* bs = besideSize.data();
    const int bn = static_cast<int>(besideX.size());
    const double most = std::max(top, *std::max_element(bs, bs + bn));
    int from = 0;
    double lo = a;
    for (std::size_t k = 0; k <= located.size(); ++k) {
      const double hi = k < located.size() ? located[k] : b;
      const int to = static_cast<int>(std::lower_bound(bx + from, bx + bn, hi) - bx);
      massBounds(bx + from, bs + from, to - from, lo, hi, most, points);
      from = to, lo = hi;
    }
  } else {
    massBounds(x, sz, n, a, b, top, points);
  }

  // Every value seen, in order; each point without a value must be a single
  // singular point, where the range is split.
  searched.assign(f.kept().begin(), f.kept().end());
  f.kept().clear();
  auto byX = [](const Seen& s, const Seen& t) { return s.x < t.x; };
  std::sort(searched.begin(), searched.end(), byX);
  // The looks beside the places located, ascending already.
  if (!beside.empty()) {
    all.swap(searched);
    merge(all, beside, searched);
  }
  if (!searched.empty()) {
    all.swap(seen);
    merge(all, searched, seen);
  }
  const bool undefinedSeen =
      !allDefined || std::any_of(searched.begin(), searched.end(),
                                 [](const Seen& s) { return !std::isfinite(s.y); });
  if (undefinedSeen) {
    const std::size_t before = out.singular.size();
    if (!singularPoints(f, seen.data(), static_cast<int>(seen.size()), a, b, out.singular)) {
      out.undefined = true;
      return;
    }
    points.insert(points.end(), out.singular.begin() + before, out.singular.end());
    seen.erase(
        std::remove_if(seen.begin(), seen.end(), [](const Seen& s) { return !std::isfinite(s.y); }),
        seen.end());
  }
  // The peaks that never settled came tallest first.
  std::sort(out.singular.begin(), out.singular.end());
  // The values beside the points without one, taken while they were judged.
  std::vector<Seen>& probes = f.kept();
  if (!probes.empty()) {
    std::sort(probes.begin(), probes.end(), byX);
    all.swap(seen);
    merge(all, probes, seen);
    probes.clear();
  }

  spaceOut(points, a, b);
}

}  // namespace orveval
