#include "orveval/survey.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace orveval {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Points spread evenly over the range.
constexpr int kEvenPoints = 64;
// Points towards each end: distances of the range's length times 4^-k.
constexpr int kFirstEndPower = 8, kLastEndPower = 40, kEndStep = 4;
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

// The largest |f| on [l, r] by golden-section search, to the last digit of
// its place; a point where f is not finite is returned at once. A search that
// closes in on 0 tries 0 itself, the commonest singular point.
double peakOf(Sampler& f, double l, double r) {
  constexpr double g = 0.38196601125010515;  // 2 - golden ratio
  const bool aroundZero = l < 0 && 0 < r;
  const double width = r - l;
  double x1 = l + g * (r - l), x2 = r - g * (r - l);
  double f1 = std::fabs(f(x1));
  if (!std::isfinite(f1)) return x1;
  double f2 = std::fabs(f(x2));
  if (!std::isfinite(f2)) return x2;
  for (int i = 0; i < 100 && x1 < x2 && r - l > 4 * ulp(std::max(-l, r)); ++i) {
    if (f1 >= f2) {
      r = x2, x2 = x1, f2 = f1;
      x1 = l + g * (r - l);
      f1 = std::fabs(f(x1));
      if (!std::isfinite(f1)) return x1;
    } else {
      l = x1, x1 = x2, f1 = f2;
      x2 = r - g * (r - l);
      f2 = std::fabs(f(x2));
      if (!std::isfinite(f2)) return x2;
    }
  }
  const double best = f1 >= f2 ? x1 : x2;
  if (aroundZero && std::fabs(best) < 1e-9 * width) {
    const double f0 = std::fabs(f(0.0));
    if (!(f0 < std::max(f1, f2))) return 0;
  }
  return best;
}

}  // namespace

bool roomBetween(double p, double q) {
  return std::fabs(q - p) > 1024 * ulp(std::max(std::fabs(p), std::fabs(q)));
}

double locateJump(Sampler& f, double l, double yl, double r, double yr) {
  const double start = std::fabs(yr - yl);
  for (int i = 0; i < 200; ++i) {
    const double m = l + 0.5 * (r - l);
    if (!(l < m && m < r)) break;
    const double ym = f(m);
    if (!std::isfinite(ym)) return std::numeric_limits<double>::quiet_NaN();
    const double left = std::fabs(ym - yl), right = std::fabs(yr - ym);
    double change;
    if (left >= right) r = m, yr = ym, change = left;
    else l = m, yl = ym, change = right;
    if (change > 4 * start) return std::numeric_limits<double>::quiet_NaN();
    if (change < 0.25 * start) return m;
  }
  return r;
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

SurveyResult survey(Sampler& f, double a, double b, Samples given) {
  SurveyResult out;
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
  auto sample = [&](double x) {
    if (!(x > a && x < b) || (n > 0 && !(x > xs[n - 1]))) return;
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
  for (int i = 0; i < even; ++i) {
    const double x = own ? a + length * ((2.0 * i + 1) / (2 * kEvenPoints)) : given.x[i];
    if (!(x > a && x < b) || (n > 0 && !(x > xs[n - 1]))) continue;
    xs[n] = x;
    ys[n++] = own ? f(x) : given.y[i];
  }
  for (int j = 0; j < kEndPoints; ++j)
    if (distance[j] < lastGap) sample(b - distance[j]);
  xs.resize(n);
  ys.resize(n);
  std::vector<double>& points = out.breakpoints;
  // |y|, or -1 where y is not finite; the largest.
  thread_local std::vector<double> size;
  size.resize(n);
  double top = 0;
  bool undefinedSeen = false;
  for (int i = 0; i < n; ++i) {
    const bool finite = std::isfinite(ys[i]);
    size[i] = finite ? std::fabs(ys[i]) : -1.0;
    top = std::max(top, size[i]);
    undefinedSeen |= !finite;
  }

  // Points without a value: each must be a single singular point.
  for (int i = 0; undefinedSeen && i < n; ++i) {
    if (size[i] >= 0) continue;
    const bool nextUndefined = (i > 0 && size[i - 1] < 0) || (i + 1 < n && size[i + 1] < 0);
    if (nextUndefined ||
        !isolatedPoint(f, xs[i], i > 0 ? xs[i - 1] : a, i + 1 < n ? xs[i + 1] : b)) {
      out.undefined = true;
      return out;
    }
    points.push_back(xs[i]);
  }

  // One pass for jumps and stretches where the function changes fast, and
  // for peaks or
  // singular points: a sample well above both neighbours, or two such samples
  // side by side (a peak or a pole between them, the pole perhaps with a
  // change of sign).
  std::vector<std::pair<double, std::pair<double, double>>> peaks;  // height, bracket
  int jumps = 0;
  const double* x = xs.data();
  const double* y = ys.data();
  for (int i = 1; i + 1 < n; ++i) {
    const double h = size[i], left = size[i - 1], right = size[i + 1];
    if (jumps < kMaxJumps && jumpBetween(x, y, n, i)) {
      ++jumps;
      const double p = locateJump(f, x[i], y[i], x[i + 1], y[i + 1]);
      if (std::isfinite(p)) points.push_back(p);
    }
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
  for (const auto& [h, bracket] : peaks) {
    const double c = peakOf(f, bracket.first, bracket.second);
    points.push_back(c);
    // A peak of finite height is cut into panels graded by its width, so that
    // the first panels already see its shape; a singular point (where |f|
    // still grows at the last digit) is left to the refinement towards it.
    const double top = std::fabs(f(c));
    if (!std::isfinite(top) || top == 0) continue;
    for (const double side : {bracket.first, bracket.second}) {
      const double reach = side - c;
      double d = reach;
      while (std::fabs(d) > 1024 * ulp(c) && !(std::fabs(f(c + d)) >= 0.5 * top)) d *= 0.5;
      if (!(std::fabs(d) > 1024 * ulp(c))) continue;
      for (double x = d; std::fabs(x) < 0.5 * std::fabs(reach); x *= 4) points.push_back(c + x);
    }
  }

  // The function's mass: a stretch of samples that matter, narrow against the
  // range, is cut out so that its panels see it, and so is every sample
  // beyond it on either side until the function is negligible there. A
  // stretch at an end where the function grows without bound is left to the
  // refinement towards that end.
  if (top > 0) {
    const double matters = kMassFraction * top, negligible = kNegligible * top;
    auto growsAt = [&](int end, int inner) { return size[end] > 1.5 * size[inner]; };
    for (int s = 0; s < n;) {
      if (size[s] < matters) {
        ++s;
        continue;
      }
      int e = s;
      while (e + 1 < n && size[e + 1] >= matters) ++e;
      int lo = s - 1, hi = e + 1;  // out to the first negligible sample
      while (lo > 0 && size[lo] >= negligible) --lo;
      while (hi < n - 1 && size[hi] >= negligible) ++hi;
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
    if (!(p > a && p < b) || !roomBetween(last, p) || !roomBetween(p, b)) continue;
    points[kept++] = p;
    last = p;
  }
  points.resize(kept);
  return out;
}

}  // namespace orveval
