#include "orveval/survey.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

#include "orveval/domainlook.h"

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
// The steps of the searches, at most: a golden-section search gains 1.44
// digits of its bracket in 7 steps, halving 100 digits in 200.
constexpr int kPeakSteps = 100, kJumpSteps = 200;
// A kink bends its slope this many times more than any sample beside it.
constexpr double kKinkStandsOut = 8;
// A point on a line drawn through samples lies on it to this many units of
// rounding; one follows the line of one side where it stands ten times
// nearer to it than to the other's.
constexpr double kOnLine = 16, kFollows = 0.1;
// A kink is located to this power of 2 of its gap: what is left beside the
// split changes the integral by its bend times the square of that.
constexpr int kKinkPlaces = -30;

double ulp(double x) {
  x = std::fabs(x);
  return std::nextafter(x, kInf) - x;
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

bool roomToSplit(double p, double x, double q) { return roomBetween(p, x) && roomBetween(x, q); }

int endDistances(double end, double length, double gap, double* out) {
  const double precision = end == 0 ? DBL_MIN : kEndUlps * ulp(end);
  int n = 0;
  const double step = std::ldexp(1.0, -kEndStep);
  for (double d = std::ldexp(length, -kFirstEndPower); d >= precision && n < kMaxEndLooks;
       d *= step)
    if (d < gap) out[n++] = d;
  return n;
}

bool settlesAtEnd(const double* y, int n, double scale) {
  if (n < 3) return true;
  const double nearest = std::fabs(y[0] - y[1]), next = std::fabs(y[1] - y[2]);
  return nearest <= std::max(next / kSettling, kSettled * scale);
}

int findRises(const double* x, const double* y, int n, double scale, Rise* out, int max) {
  thread_local std::vector<double> rises;
  rises.assign(n, 0.0);
  double* r = rises.data();
  for (int i = 1; i + 1 < n; ++i)
    r[i] = y[i] - (y[i - 1] + (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]) * (y[i + 1] - y[i - 1]));
  // The curvature around: the rises two samples away (none beyond the ends).
  auto around = [&](int i, int j) {
    return std::max(i >= 0 ? std::fabs(r[i]) : 0.0, j < n ? std::fabs(r[j]) : 0.0);
  };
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
  for (int i = 1; i + 1 < n; ++i) {
    // Only where the function turns: a sample above (or below) the one
    // before it and not below (above) the one after.
    const double before = y[i] - y[i - 1], after = y[i + 1] - y[i];
    if (!(before * after <= 0) || before == 0) continue;
    const int sign = before > 0 ? 1 : -1;
    // One sample above (or below) both neighbours, by more than the curvature around.
    const double h = sign * r[i];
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
  double change[kMost], width[kMost];
  if (hi - lo + 1 > kMost || hi - lo < 6) return -1;
  double before = (y[lo + 1] - y[lo]) / (x[lo + 1] - x[lo]);
  int m = lo + 1;
  for (int i = lo + 1; i < hi; ++i) {
    const double after = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    change[i - lo] = std::fabs(after - before);
    width[i - lo] = x[i + 1] - x[i - 1];
    before = after;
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

bool isolatedPoint(Sampler& f, double x, double lo, double hi) {
  for (const double side : {lo, hi}) {
    const double d = side - x;
    const double next = std::nextafter(x, side);
    if (next == side) continue;  // no point between: f has its value at side
    if (std::isnan(f.probe(next))) return false;
    for (int j : {1, 4, 8, 16, 24, 32, 40, 48}) {
      const double p = x + std::ldexp(d, -j);
      if (p == x || p == side || p == next) continue;
      if (std::isnan(f.probe(p))) return false;
    }
  }
  return true;
}

bool singularPoints(Sampler& f, const Seen* seen, int n, double a, double b,
                    std::vector<double>& out) {
  for (int i = 0; i < n; ++i) {
    if (std::isfinite(seen[i].y)) continue;
    const bool before = i > 0 && !std::isfinite(seen[i - 1].y);
    const bool after = i + 1 < n && !std::isfinite(seen[i + 1].y);
    if (before || after) return false;
    if (!isolatedPoint(f, seen[i].x, i > 0 ? seen[i - 1].x : a, i + 1 < n ? seen[i + 1].x : b))
      return false;
    out.push_back(seen[i].x);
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

// The samples across the range and towards its ends, ascending in x into
// xs and ys (y = f(x), not finite where f has no value): those given that
// lie inside the range in ascending order, or when they are too few points
// of its own spread evenly; then towards each end the points of
// endDistances, below the first sample across. The number of points towards
// a into *nA and towards b into *nB.
void lookAcross(Sampler& f, double a, double b, Samples given, std::vector<double>& xs,
                std::vector<double>& ys, int* nA, int* nB) {
  const double length = b - a;
  thread_local std::vector<double> acrossX, acrossY;
  acrossX.clear(), acrossY.clear();
  for (int i = 0; i < given.count; ++i) {
    const double x = given.x[i];
    if (x > a && x < b && (acrossX.empty() || x > acrossX.back()))
      acrossX.push_back(x), acrossY.push_back(given.y[i]);
  }
  if (static_cast<int>(acrossX.size()) < kEvenPoints) {
    acrossX.clear(), acrossY.clear();
    for (int i = 0; i < kEvenPoints; ++i) {
      const double x = a + length * ((2.0 * i + 1) / (2 * kEvenPoints));
      if (x > a && x < b && (acrossX.empty() || x > acrossX.back()))
        acrossX.push_back(x), acrossY.push_back(f.value(x));
    }
  }
  const double first = acrossX.empty() ? b : acrossX.front();
  const double last = acrossX.empty() ? a : acrossX.back();
  double towardsA[kMaxEndLooks], towardsB[kMaxEndLooks];
  const int endsA = endDistances(a, length, first - a, towardsA);
  const int endsB = endDistances(b, length, b - last, towardsB);
  xs.clear(), ys.clear();
  for (int j = endsA - 1; j >= 0; --j) {
    const double x = a + towardsA[j];
    if (x > a && x < first && (xs.empty() || x > xs.back()))
      xs.push_back(x), ys.push_back(f.value(x));
  }
  *nA = static_cast<int>(xs.size());
  xs.insert(xs.end(), acrossX.begin(), acrossX.end());
  ys.insert(ys.end(), acrossY.begin(), acrossY.end());
  const std::size_t before = xs.size();
  for (int j = 0; j < endsB; ++j) {
    const double x = b - towardsB[j];
    if (x < b && x > last && x > xs.back()) xs.push_back(x), ys.push_back(f.value(x));
  }
  *nB = static_cast<int>(xs.size() - before);
}

}  // namespace

void survey(Sampler& f, double a, double b, Samples given, SurveyResult& out) {
  std::vector<double>& points = out.breakpoints;
  points.clear();
  out.jumps.clear();
  out.singular.clear();
  out.seen.clear();
  out.undefined = false;
  const double length = b - a;
  if (!lookWhereUnproven(f, a, b, given)) {
    out.undefined = true;
    return;
  }

  thread_local std::vector<double> xs, ys, size;
  int nA, nB;
  lookAcross(f, a, b, given, xs, ys, &nA, &nB);
  const int n = static_cast<int>(xs.size());
  const double* x = xs.data();
  const double* y = ys.data();
  // The sizes of the values (-1 where f has none), the largest, and the
  // integral of |f| as the samples show it, each standing for half the gaps
  // beside it.
  size.resize(n);
  double* sz = size.data();
  double top = 0, mass = 0;
  bool allDefined = true;
  for (int i = 0; i < n; ++i) {
    const bool defined = std::isfinite(y[i]);
    sz[i] = defined ? std::fabs(y[i]) : -1;
    allDefined &= defined;
    top = std::max(top, sz[i]);
  }
  for (int i = 0; i < n; ++i) {
    const double lo = i > 0 ? x[i - 1] : a, hi = i + 1 < n ? x[i + 1] : b;
    mass += std::max(sz[i], 0.0) * (hi - lo);
  }
  mass *= 0.5;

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

  // Jumps between samples, located and split at.
  for (int i = 0, jumps = 0; i + 1 < n && jumps < kMaxJumps; ++i) {
    if (!jumpBetween(x, y, n, i)) continue;
    ++jumps;
    double step;
    const double p = locateJump(f, x[i], y[i], x[i + 1], y[i + 1], &step);
    if (std::isfinite(p)) points.push_back(p);
    if (std::isfinite(step)) out.jumps.push_back({p, step});
  }

  // Peaks and singular points: rises above the neighbours' line, each located
  // once (two brackets side by side can hold the same one). A peak of finite
  // height is cut into panels graded by its width, so that the first panels
  // already see its shape; a singular point (where f still grows at the last
  // digit) is left to the refinement towards it.
  Rise rises[kMaxPeaks];
  const int riseCount = findRises(x, y, n, mass / length, rises, kMaxPeaks);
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
    if (!peak.settled) out.singular.push_back(peak.x);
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
    if (std::isfinite(k)) points.push_back(k);
  };
  if (allDefined) {
    const int firstAcross = nA, lastAcross = n - 1 - nB;
    endKink(firstAcross - kEndKinkSamples, firstAcross + kAcrossKinkSamples - 1);
    endKink(lastAcross - kAcrossKinkSamples + 1, lastAcross + kEndKinkSamples);
  }

  // The function's mass: a stretch of samples that matter, narrow against
  // the range, is cut out so that its panels see it.
  massBounds(x, sz, n, a, b, top, points);

  // Every value seen, in order; each point without a value must be a single
  // singular point, where the range is split.
  thread_local std::vector<Seen> searched, all;
  searched.assign(f.kept().begin(), f.kept().end());
  f.kept().clear();
  auto byX = [](const Seen& s, const Seen& t) { return s.x < t.x; };
  std::sort(searched.begin(), searched.end(), byX);
  all.resize(n);
  for (int i = 0; i < n; ++i) all[i] = {x[i], y[i]};
  if (!searched.empty()) {
    all.insert(all.end(), searched.begin(), searched.end());
    std::inplace_merge(all.begin(), all.begin() + n, all.end(), byX);
    all.erase(std::unique(all.begin(), all.end(),
                          [](const Seen& s, const Seen& t) { return s.x == t.x; }),
              all.end());
  }
  const bool undefinedSeen =
      !allDefined || std::any_of(searched.begin(), searched.end(),
                                 [](const Seen& s) { return !std::isfinite(s.y); });
  if (undefinedSeen) {
    const std::size_t before = out.singular.size();
    if (!singularPoints(f, all.data(), static_cast<int>(all.size()), a, b, out.singular)) {
      out.undefined = true;
      return;
    }
    points.insert(points.end(), out.singular.begin() + before, out.singular.end());
    std::sort(out.singular.begin(), out.singular.end());
    all.erase(
        std::remove_if(all.begin(), all.end(), [](const Seen& s) { return !std::isfinite(s.y); }),
        all.end());
  }
  // The values beside the points without one, taken while they were judged.
  std::vector<Seen>& probes = f.kept();
  if (probes.empty()) {
    out.seen.swap(all);
  } else {
    std::sort(probes.begin(), probes.end(), byX);
    merge(all, probes, out.seen);
    probes.clear();
  }

  std::sort(points.begin(), points.end());
  double last = a;
  int kept = 0;
  for (double p : points) {
    if (!(p > a && p < b) || !roomToSplit(last, p, b)) continue;
    points[kept++] = p;
    last = p;
  }
  points.resize(kept);
}

}  // namespace orveval
