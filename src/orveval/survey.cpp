#include "orveval/survey.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace orveval {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Points spread evenly over the range.
constexpr int kEvenPoints = 64;
// Points towards each end: distances of the range's length times 2^-12,
// 2^-20, ..., 2^-44. A jump or a stretch without value between two of them is
// seen; one nearer to the end than the second changes the integral by less
// than 2^-36 of the jump times the length.
constexpr int kFirstEndPower = 12, kLastEndPower = 44, kEndStep = 8;
constexpr int kEndPoints = (kLastEndPower - kFirstEndPower) / kEndStep + 1;
constexpr double kEndRatio = 1.0 / (1 << kEndStep);
// A sample this many times larger than its neighbours marks a peak.
constexpr double kPeakRatio = 1.5;
// Peaks and singular points located at most, the tallest first.
constexpr int kMaxPeaks = 16;
constexpr int kMaxJumps = 64;
// A sample counts towards the function's mass from this fraction of the largest.
constexpr double kMassFraction = 1e-3;
// Below this fraction of the largest sample, the function is negligible.
constexpr double kNegligible = 1e-18;

double ulp(double x) {
  x = std::fabs(x);
  return std::nextafter(x, kInf) - x;
}

// Two doubles at a time, in the vector registers where the machine has them.
using Pair = double __attribute__((vector_size(16)));
using Bits = long long __attribute__((vector_size(16)));

Pair load(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
Pair both(double v) { return Pair{v, v}; }
Pair magnitude(Pair v) {
  constexpr long long kNoSign = std::numeric_limits<long long>::max();
  return reinterpret_cast<Pair>(reinterpret_cast<Bits>(v) & Bits{kNoSign, kNoSign});
}
// |y|, or -1 where y is not finite.
double sizeOf(double y) { return std::isfinite(y) ? std::fabs(y) : -1.0; }
Pair sizeOf(Pair y) {
  const Pair m = magnitude(y);
  return m <= DBL_MAX ? m : both(-1);
}

// What one pass over the samples finds.
struct Scan {
  double top = 0, least = kInf;  // the largest and least size
  double mean = 0;               // the mean size
  bool undefined = false;        // a value that is not finite
  bool ascending = true;         // the points ascend strictly
  int marked = 0;                // samples marked for a closer look
};

// The sizes of the n samples (x ascending, y = f(x)) into size, and the
// samples that may sit at a jump or a peak into marked, in order: where the
// change to the next sample is eight times steeper than the change from the
// one before, or the size stands well above a neighbour's. Most samples are
// neither, and the passes go two samples at a time.
Scan scan(const double* x, const double* y, int n, double* size, int* marked) {
  Scan s;
  Pair top = both(0), least = both(kInf), sum = both(0);
  int i = 0;
  for (; i + 1 < n; i += 2) {
    const Pair sc = sizeOf(load(y + i));
    std::memcpy(size + i, &sc, sizeof sc);
    top = top < sc ? sc : top;
    least = sc < least ? sc : least;
    sum += sc;
  }
  if (i < n) {
    size[i] = sizeOf(y[i]);
    top = top < both(size[i]) ? both(size[i]) : top;
    least = both(size[i]) < least ? both(size[i]) : least;
    sum += Pair{size[i], 0};
  }
  s.top = std::max(top[0], top[1]);
  s.least = std::min(least[0], least[1]);
  s.mean = n > 0 ? (sum[0] + sum[1]) / n : 0;
  s.undefined = s.least < 0;
  // The gaps before samples 1 to n - 1 are all tested, the last one here.
  s.ascending = n < 2 || x[n - 1] > x[n - 2];
  Pair gaps = both(1);
  auto mark = [&](int j) { marked[s.marked++] = j; };
  for (i = 1; i + 2 < n; i += 2) {
    const Pair yl = load(y + i - 1), yc = load(y + i), yr = load(y + i + 1);
    const Pair xl = load(x + i - 1), xc = load(x + i), xr = load(x + i + 1);
    const Pair sl = load(size + i - 1), sc = load(size + i), sr = load(size + i + 1);
    const Pair before = magnitude(yc - yl), after = magnitude(yr - yc);
    const Pair gapBefore = xc - xl, gapAfter = xr - xc;
    gaps = gapBefore < gaps ? gapBefore : gaps;
    const Pair lower = sr < sl ? sr : sl;
    const auto flag =
        (after * gapBefore > both(8) * before * gapAfter) | (sc >= both(kPeakRatio) * lower);
    if (flag[0]) mark(i);
    if (flag[1]) mark(i + 1);
  }
  for (; i + 1 < n; ++i) {
    // The last sample but one, when the pairs leave it over.
    const double before = std::fabs(y[i] - y[i - 1]), after = std::fabs(y[i + 1] - y[i]);
    const double gapBefore = x[i] - x[i - 1], gapAfter = x[i + 1] - x[i];
    gaps = both(gapBefore) < gaps ? both(gapBefore) : gaps;
    if ((after * gapBefore > 8 * before * gapAfter) |
        (size[i] >= kPeakRatio * std::min(size[i - 1], size[i + 1])))
      mark(i);
  }
  s.ascending &= gaps[0] > 0 && gaps[1] > 0;
  return s;
}

// The largest |f| on [l, r] by golden-section search, to the last digit of
// its place, or until the last three values agree to nine digits: the top of
// a peak of finite height, known well against its width (no three points
// near a singular point are that alike). A point where f is not finite is
// returned at once. A search that closes in on 0 tries 0 itself, the
// commonest singular point. *height is |f| at the point returned.
double peakOf(Sampler& f, double l, double r, double* height) {
  constexpr double g = 0.38196601125010515;  // 2 - golden ratio
  const bool aroundZero = l < 0 && 0 < r;
  const double width = r - l;
  double x1 = l + g * (r - l), x2 = r - g * (r - l);
  double f1 = std::fabs(f(x1));
  if (!std::isfinite(f1)) return *height = f1, x1;
  double f2 = std::fabs(f(x2));
  if (!std::isfinite(f2)) return *height = f2, x2;
  double before = f1 >= f2 ? f2 : f1;  // the value the last step left out
  for (int i = 0; i < 100 && x1 < x2 && r - l > 4 * ulp(std::max(-l, r)); ++i) {
    if (f1 >= f2) {
      before = f2;
      r = x2, x2 = x1, f2 = f1;
      x1 = l + g * (r - l);
      f1 = std::fabs(f(x1));
      if (!std::isfinite(f1)) return *height = f1, x1;
    } else {
      before = f1;
      l = x1, x1 = x2, f1 = f2;
      x2 = r - g * (r - l);
      f2 = std::fabs(f(x2));
      if (!std::isfinite(f2)) return *height = f2, x2;
    }
    const double high = std::max({f1, f2, before}), low = std::min({f1, f2, before});
    if (i > 0 && high - low <= 1e-9 * high) break;
  }
  const double best = f1 >= f2 ? x1 : x2;
  *height = std::max(f1, f2);
  if (aroundZero && std::fabs(best) < 1e-9 * width) {
    const double f0 = std::fabs(f(0.0));
    if (!(f0 < *height)) return *height = f0, 0;
  }
  return best;
}

// Whether a panel from p to q can place its nodes.
bool roomBetween(double p, double q) {
  return std::fabs(q - p) > 1024 * ulp(std::max(std::fabs(p), std::fabs(q)));
}

}  // namespace

bool roomToSplit(double p, double x, double q) { return roomBetween(p, x) && roomBetween(x, q); }

double locateJump(Sampler& f, double l, double yl, double r, double yr, double* step) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  *step = kNaN;
  const double start = std::fabs(yr - yl);
  // A jump at 0, the commonest place, would take a thousand halvings to
  // reach through the tiny doubles: the function on both sides of 0, as
  // close to it as normal doubles go, shows it at once.
  if (l < 0 && 0 < r) {
    const double below = f(-DBL_MIN), above = f(DBL_MIN);
    if (!std::isfinite(below) || !std::isfinite(above) || std::fabs(above - below) > 4 * start)
      return kNaN;
    if (std::fabs(below - yl) < 0.25 * start && std::fabs(yr - above) < 0.25 * start) {
      *step = above - below;
      return 0;
    }
  }
  for (int i = 0; i < 200; ++i) {
    const double m = l + 0.5 * (r - l);
    if (!(l < m && m < r)) break;
    const double ym = f(m);
    if (!std::isfinite(ym)) return kNaN;
    const double left = std::fabs(ym - yl), right = std::fabs(yr - ym);
    double change;
    if (left >= right) r = m, yr = ym, change = left;
    else l = m, yl = ym, change = right;
    if (change > 4 * start) return kNaN;
    if (change < 0.25 * start) return m;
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
    if ((i < m - 1 || i > m + 1) && !(turnAt * width[i - lo] > 8 * change[i - lo] * widthAt))
      return -1;
  *turn = turnAt;
  return m;
}

double locateKink(Sampler& f, const double* x, const double* y) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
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
                                   16 * DBL_EPSILON * (std::fabs(y1) + std::fabs(y2));
    const bool steady =
        std::fabs(left - left0) + std::fabs(right - right0) <= std::fabs(right0 - left0);
    return meet && steady ? at : kNaN;
  };
  // Located to 2^-30 of the gap: the part of the kink left beside the split
  // changes the integral by its bend times the square of that.
  const double close = std::ldexp(x2 - x1, -30);
  while (x2 - x1 > close) {
    const double m = x1 + 0.5 * (x2 - x1);
    if (!(x1 < m && m < x2)) break;
    const double ym = f(m);
    if (!std::isfinite(ym)) return kNaN;
    const double left = std::fabs(ym - (y1 + (y1 - y0) * ((m - x1) / (x1 - x0))));
    const double right = std::fabs(ym - (y2 + (y3 - y2) * ((m - x2) / (x3 - x2))));
    // Both lines through the point, to rounding: the kink is here.
    if (std::max(left, right) <= 16 * DBL_EPSILON * std::fabs(ym)) return found(m);
    if (left < 0.1 * right) x0 = x1, y0 = y1, x1 = m, y1 = ym;
    else if (right < 0.1 * left) x3 = x2, y3 = y2, x2 = m, y2 = ym;
    else return kNaN;
  }
  return found(x1 + 0.5 * (x2 - x1));
}

bool isolatedPoint(Sampler& f, double x, double lo, double hi) {
  for (const double side : {lo, hi}) {
    const double d = side - x;
    const double next = std::nextafter(x, side);
    if (next == side) continue;  // no point between: f has its value at side
    if (std::isnan(f(next))) return false;
    for (int j : {1, 4, 8, 16, 24, 32, 40, 48}) {
      const double p = x + std::ldexp(d, -j);
      if (p == x || p == side || p == next) continue;
      if (std::isnan(f(p))) return false;
    }
  }
  return true;
}

void survey(Sampler& f, double a, double b, Samples given, SurveyResult& out) {
  std::vector<double>& points = out.breakpoints;
  points.clear();
  out.jumps.clear();
  out.undefined = false;
  const double length = b - a;
  // The points in ascending order: those towards a (each nearer to a than the
  // first point across), those across, those towards b.
  thread_local std::vector<double> xs, ys;
  const bool own = given.count < kEvenPoints;
  const int even = own ? kEvenPoints : given.count;
  xs.resize(even + 2 * kEndPoints);
  ys.resize(even + 2 * kEndPoints);
  const double firstGap = own ? length / (2 * kEvenPoints) : given.x[0] - a;
  const double lastGap = own ? length / (2 * kEvenPoints) : b - given.x[even - 1];
  int n = 0;
  // Whether x may follow the first kept samples: inside the range, beyond them.
  auto follows = [&](double x, int kept) {
    return x > a && x < b && (kept == 0 || x > xs[kept - 1]);
  };
  auto sample = [&](double x) {
    if (!follows(x, n)) return;
    xs[n] = x;
    ys[n++] = f(x);
  };
  // The distances from an end: length 2^-k, k from kFirstEndPower by
  // kEndStep; on each side those nearer to the end than the points across.
  double distance[kEndPoints];
  distance[0] = std::ldexp(length, -kFirstEndPower);
  for (int j = 1; j < kEndPoints; ++j) distance[j] = distance[j - 1] * kEndRatio;
  for (int j = kEndPoints - 1; j >= 0; --j)
    if (distance[j] < firstGap) sample(a + distance[j]);
  // The samples across: those given as they are (their order is checked
  // below), or points of its own spread evenly.
  if (own) {
    for (int i = 0; i < even; ++i) sample(a + length * ((2.0 * i + 1) / (2 * kEvenPoints)));
  } else {
    std::copy(given.x, given.x + even, xs.begin() + n);
    std::copy(given.y, given.y + even, ys.begin() + n);
    n += even;
  }
  for (int j = 0; j < kEndPoints; ++j)
    if (distance[j] < lastGap) sample(b - distance[j]);

  // One pass over the samples; given samples out of order or outside the
  // range are left out, and the pass is made again.
  thread_local std::vector<double> size;
  thread_local std::vector<int> marked;
  Scan scanned;
  for (int round = 0; round < 2; ++round) {
    xs.resize(n);
    ys.resize(n);
    size.resize(n);
    marked.resize(n);
    scanned = scan(xs.data(), ys.data(), n, size.data(), marked.data());
    if (n == 0 || (scanned.ascending && xs[0] > a && xs[n - 1] < b)) break;
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      if (!follows(xs[i], kept)) continue;
      xs[kept] = xs[i];
      ys[kept++] = ys[i];
    }
    n = kept;
  }
  const double top = scanned.top, least = scanned.least;
  const bool undefinedSeen = scanned.undefined;
  const int candidates = scanned.marked;
  const double* x = xs.data();
  const double* y = ys.data();
  const int* mk = marked.data();

  // Points without a value: each must be a single singular point.
  for (int i = 0; undefinedSeen && i < n; ++i) {
    if (size[i] >= 0) continue;
    const bool nextUndefined = (i > 0 && size[i - 1] < 0) || (i + 1 < n && size[i + 1] < 0);
    if (nextUndefined ||
        !isolatedPoint(f, xs[i], i > 0 ? xs[i - 1] : a, i + 1 < n ? xs[i + 1] : b)) {
      out.undefined = true;
      return;
    }
    points.push_back(xs[i]);
  }

  // The marked samples in order, for jumps and stretches where the function
  // changes fast, and for peaks or singular points: a sample well above both
  // neighbours, or two such samples side by side (a peak or a pole between
  // them, the pole perhaps with a change of sign).
  thread_local std::vector<std::pair<double, std::pair<double, double>>> peaks;  // height, bracket
  peaks.clear();
  int jumps = 0;
  for (int k = 0; k < candidates; ++k) {
    const int i = mk[k];
    if (jumps < kMaxJumps && jumpBetween(x, y, n, i)) {
      ++jumps;
      double step;
      const double p = locateJump(f, x[i], y[i], x[i + 1], y[i + 1], &step);
      if (std::isfinite(p)) points.push_back(p);
      if (std::isfinite(step)) out.jumps.push_back({p, step});
    }
    const double h = size[i], left = size[i - 1], right = size[i + 1];
    if (!(h >= kPeakRatio * std::min(left, right)) || !(h > 0) || left < 0 || right < 0) continue;
    if (h >= kPeakRatio * std::max(left, right)) {
      peaks.push_back({h, {x[i - 1], x[i + 1]}});
    } else if (i + 2 < n && size[i + 2] >= 0 &&
               std::min(h, right) >= kPeakRatio * std::max(left, size[i + 2])) {
      peaks.push_back({std::max(h, right), {x[i - 1], x[i + 2]}});
    }
  }
  if (peaks.size() > kMaxPeaks) {
    std::sort(peaks.begin(), peaks.end(),
              [](const auto& p, const auto& q) { return p.first > q.first; });
    peaks.resize(kMaxPeaks);
  }
  double found[kMaxPeaks];  // the peaks located so far
  int foundCount = 0;
  for (const auto& [h, bracket] : peaks) {
    // Two brackets side by side can hold the same peak: it is located once.
    const double lo = bracket.first, hi = bracket.second;
    const bool seen =
        std::any_of(found, found + foundCount, [lo, hi](double c) { return lo < c && c < hi; });
    if (seen) continue;
    double height;
    const double c = peakOf(f, bracket.first, bracket.second, &height);
    found[foundCount++] = c;
    points.push_back(c);
    // A peak of finite height is cut into panels graded by its width, so that
    // the first panels already see its shape; a singular point (where |f|
    // still grows at the last digit) is left to the refinement towards it.
    if (!std::isfinite(height) || height == 0) continue;
    for (const double side : {bracket.first, bracket.second}) {
      const double reach = side - c;
      double d = reach;
      while (std::fabs(d) > 1024 * ulp(c) && !(std::fabs(f(c + d)) >= 0.5 * height)) d *= 0.5;
      if (!(std::fabs(d) > 1024 * ulp(c))) continue;
      for (double x = d; std::fabs(x) < 0.5 * std::fabs(reach); x *= 4) points.push_back(c + x);
    }
  }

  // A kink between the last samples across and an end is seen by no panel:
  // their nodes stop short of the ends as the samples across do. So the
  // samples towards each end are searched for a slope that bends eight times
  // more at one sample than anywhere else there on either side of it (near a
  // singular end the slope bends fastest at the end, and no sample stands
  // out so).
  auto endKink = [&](int lo, int hi) {
    if (lo < 0 || hi >= n) return;
    // A jump found there bends the slope most; it is split at already.
    for (const auto& jump : out.jumps)
      if (x[lo] < jump.first && jump.first < x[hi]) return;
    double turn;
    const int m = kinkAmong(x, y, lo, hi, &turn);
    if (m < 0) return;
    // A kink that cannot change the integral by 1e-12 of the integral of |f|
    // the look sees (such as a function's rounding at a tiny distance from
    // the end) is no matter: beyond the kink the lines part by the turn of
    // the slope times the distance.
    const double reach = std::min(x[m + 1] - a, b - x[m - 1]);
    if (!(0.5 * turn * reach * reach > 1e-12 * scanned.mean * length)) return;
    const double kx[4] = {x[m - 2], x[m - 1], x[m + 1], x[m + 2]};
    const double ky[4] = {y[m - 2], y[m - 1], y[m + 1], y[m + 2]};
    const double k = locateKink(f, kx, ky);
    if (std::isfinite(k)) points.push_back(k);
  };
  if (!undefinedSeen) {
    endKink(0, kEndPoints + 4);
    endKink(n - kEndPoints - 5, n - 1);
  }

  // The function's mass: a stretch of samples that matter, narrow against the
  // range, is cut out so that its panels see it, and so is every sample
  // beyond it on either side until the function is negligible there. A
  // stretch at an end where the function grows without bound is left to the
  // refinement towards that end.
  // Where every sample matters there is nothing to cut out.
  if (top > 0 && least < kMassFraction * top) {
    const double matters = kMassFraction * top, negligible = kNegligible * top;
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
      while (lo > 0 && size[lo] >= negligible && xs[e] - xs[lo] < length / 8) --lo;
      while (hi < n - 1 && size[hi] >= negligible && xs[hi] - xs[s] < length / 8) ++hi;
      const double left = lo >= 0 ? xs[lo] : a, right = hi < n ? xs[hi] : b;
      const bool singularEnd =
          (s == 0 && n > 1 && growsAt(0, 1)) || (e == n - 1 && n > 1 && growsAt(n - 1, n - 2));
      if (right - left < length / 8 && !singularEnd) {
        for (int i = std::max(lo, 0); i < s; ++i) points.push_back(xs[i]);
        for (int i = e + 1; i <= std::min(hi, n - 1); ++i) points.push_back(xs[i]);
      }
      s = e + 1;
    }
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
