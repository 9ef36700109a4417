#include "orveval/quadrature.h"

#include <algorithm>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "orveval/epsilon.h"
#include "orveval/survey.h"

namespace orveval {

namespace {

constexpr double kEps = DBL_EPSILON;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The error sought, relative to the integral.
constexpr double kRelTarget = 1e-12;
// What rounding leaves, in units of DBL_EPSILON times the integral of |f|.
constexpr double kRoundoff = 200;
// A run that stops short of the target still gives its result within this
// many times the target.
constexpr double kAcceptFactor = 10;
// What rounding leaves in the sum of a level's panels, in units of
// DBL_EPSILON times the integral of |f|: changes no larger say nothing.
constexpr double kLevelRounding = 8;
// A panel whose values stray from a smooth polynomial by more than this
// share of their spread is not trusted to its rule's estimate.
constexpr double kRoughness = 1e-4;
// Points at which f had no value and the range was split, at most.
constexpr int kMaxSingularSplits = 64;
// Splits at jumps found between neighbouring panels, at most.
constexpr int kMaxHiddenJumps = 256;
// The integral of |f| must be known this well, relatively, for an
// extrapolated integral to be believed.
constexpr double kAbsoluteSpread = 1e-6;
// Halvings that rounding keeps from improving, at most: after them the error
// estimate is what the function's digits allow.
constexpr int kMaxRoundoffHits = 20;
// Progress is judged after this many points, and again each time they grow
// fourfold.
constexpr int kFirstCheckpoint = 4096;

// The 21-point Kronrod rule with its 10-point Gauss rule, the nodes given by
// their distance from the nearer end: om[k] = 1 - x_k, om[0] = 1 the centre.
// For the check of a panel's smoothness, what the 21 values hold beyond a
// polynomial of degree kFitDegree: five vectors that complete the Legendre
// polynomials of degree 0 to kFitDegree to a basis, orthonormal under the
// Kronrod weights (which integrate the polynomials' products exactly), three
// even and two odd. Each is kept times the weights of its node's two sides, so
// that its coefficient is a plain sum over the even or odd parts of the values.
constexpr int kFitDegree = 15;
constexpr int kEvenRest = 3, kOddRest = 2;
struct Rule {
  double om[11], wk[11], wg[11];
  double evenRest[kEvenRest][11], oddRest[kOddRest][11];
  Rule() {
    using GKL = boost::math::quadrature::gauss_kronrod<long double, 21>;
    using GK = boost::math::quadrature::gauss_kronrod<double, 21>;
    using G = boost::math::quadrature::gauss<double, 10>;
    constexpr int kDegrees = 21;
    long double legendre[kDegrees][11], weight[11];
    for (int k = 0; k < 11; ++k) {
      const long double x = GKL::abscissa()[k];
      om[k] = static_cast<double>(1.0L - x);
      wk[k] = GK::weights()[k];
      wg[k] = k % 2 == 1 ? G::weights()[k / 2] : 0;
      // Both sides of the node; the centre is one.
      weight[k] = (k == 0 ? 1 : 2) * GKL::weights()[k];
      long double p0 = 1, p1 = x;
      for (int j = 0; j < kDegrees; ++j) {
        legendre[j][k] = (j == 0 ? p0 : p1) * std::sqrt((2 * j + 1) / 2.0L);
        if (j >= 1) {
          const long double next = ((2 * j + 1) * x * p1 - j * p0) / (j + 1);
          p0 = p1;
          p1 = next;
        }
      }
    }
    auto dot = [&](const long double* u, const long double* v) {
      long double sum = 0;
      for (int k = 0; k < 11; ++k) sum += weight[k] * u[k] * v[k];
      return sum;
    };
    // Gram-Schmidt, twice over for accuracy, of the degrees above kFitDegree
    // against all below them, one parity at a time.
    int evenCount = 0, oddCount = 0;
    for (int j = kFitDegree + 1; j < kDegrees; ++j) {
      long double* v = legendre[j];
      for (int pass = 0; pass < 2; ++pass)
        for (int i = j % 2; i < j; i += 2) {
          const long double c = dot(legendre[i], v);
          for (int k = 0; k < 11; ++k) v[k] -= c * legendre[i][k];
        }
      const long double norm = std::sqrt(dot(v, v));
      for (int k = 0; k < 11; ++k) v[k] /= norm;
      double* rest = j % 2 == 0 ? evenRest[evenCount++] : oddRest[oddCount++];
      for (int k = 0; k < 11; ++k) rest[k] = static_cast<double>(weight[k] * v[k]);
    }
  }
};

const Rule kRule;

// How far the 21 values (y[10 + k] at x_k, y[10 - k] at -x_k) stand from a
// polynomial of degree kFitDegree: the root mean square of what is left after
// the projection. A smooth function leaves almost nothing; a staircase or noise
// leaves a share of its variation, even where the symmetric rule pair agrees
// by chance.
double roughness(const double* y, double spread) {
  const Rule& R = kRule;
  // The coefficients of the five vectors, from the values times factor: the
  // even and odd parts, the centre's value taken off the even part (no
  // constant is left after the projection anyway), so that a large level does
  // not drown the rest in rounding.
  double c[kEvenRest + kOddRest];
  auto rest = [&](double factor) {
    double even[11], odd[11], largest = 0;
    for (int k = 0; k <= 10; ++k) {
      const double up = factor * y[10 + k], down = factor * y[10 - k];
      even[k] = (0.5 * up + 0.5 * down) - factor * y[10];
      odd[k] = 0.5 * up - 0.5 * down;
    }
    for (int m = 0; m < kEvenRest; ++m) {
      double sum = 0;
      for (int k = 0; k <= 10; ++k) sum += R.evenRest[m][k] * even[k];
      c[m] = sum;
    }
    for (int m = 0; m < kOddRest; ++m) {
      double sum = 0;
      for (int k = 1; k <= 10; ++k) sum += R.oddRest[m][k] * odd[k];
      c[kEvenRest + m] = sum;
    }
    for (double v : c) largest = std::max(largest, std::fabs(v));
    return largest;
  };
  double largest = rest(1);
  double unit = 1;
  // Values near the largest double: measured against their spread instead.
  if (!std::isfinite(largest)) largest = rest(1 / spread), unit = spread;
  if (!(largest > 0)) return 0;
  // Squared against the largest, so that nothing overflows or underflows.
  double square = 0;
  for (double v : c) square += (v / largest) * (v / largest);
  return unit * largest * std::sqrt(0.5 * square);
}

// The node k places from the end a (towards b) or from b (towards a); never
// the end itself.
double nodeFromA(double a, double b, int k) {
  const double x = a + 0.5 * (b - a) * kRule.om[k];
  return x > a ? x : std::nextafter(a, b);
}
double nodeFromB(double a, double b, int k) {
  const double x = b - 0.5 * (b - a) * kRule.om[k];
  return x < b ? x : std::nextafter(b, a);
}

struct Panel {
  double a, b;
  double value, error, l1;
  double yA[2], yB[2];  // f at the two nodes nearest a, and nearest b
  // Where the panel is best split: two neighbouring nodes f seems to jump
  // between, or four nodes whose middle gaps hold a kink (the lines through
  // the outer two on either side meet there).
  enum Mark : unsigned char { None, Jump, Kink } mark;
  double markX[4], markY[4];
  // The step of f at b where the panel ends there at a jump located to the
  // last digit, else NaN (the panel beyond b starts at that jump).
  double stepB;
  int level;            // halvings since the panel the run started with
  bool frozen = false;  // too small to halve: its error stays
  bool alive = true;
};

// The rule over [a, b] into p; false with *bad set to a node where f has no
// finite value. The error estimate is the classic one for this pair: the
// Kronrod-Gauss difference scaled against the spread of the values, never
// below what rounding leaves in the sum.
bool evaluate(Sampler& f, double a, double b, Panel& p, double* bad) {
  const Rule& R = kRule;
  double x[21], y[21];
  const double h = 0.5 * (b - a);
  for (int k = 1; k <= 10; ++k) {
    x[10 - k] = a + h * R.om[k];
    x[10 + k] = b - h * R.om[k];
  }
  x[10] = a + h;
  // The nodes nearest the ends are the first to round onto them.
  if (!(x[0] > a && x[20] < b)) {
    for (int k = 1; k <= 10; ++k) {
      x[10 - k] = nodeFromA(a, b, k);
      x[10 + k] = nodeFromB(a, b, k);
    }
  }
  for (int i = 0; i < 21; ++i) {
    y[i] = f(x[i]);
    if (!std::isfinite(y[i])) {
      *bad = x[i];
      return false;
    }
  }
  double resk = R.wk[0] * y[10], resg = 0, resabs = R.wk[0] * std::fabs(y[10]);
  for (int k = 1; k <= 10; ++k) {
    const double s = y[10 - k] + y[10 + k];
    resk += R.wk[k] * s;
    resg += R.wg[k] * s;
    resabs += R.wk[k] * (std::fabs(y[10 - k]) + std::fabs(y[10 + k]));
  }
  const double mean = 0.5 * resk;
  double resasc = R.wk[0] * std::fabs(y[10] - mean);
  for (int k = 1; k <= 10; ++k)
    resasc += R.wk[k] * (std::fabs(y[10 - k] - mean) + std::fabs(y[10 + k] - mean));
  p.a = a;
  p.b = b;
  p.value = resk * h;
  p.l1 = resabs * h;
  resasc *= h;
  double err = std::fabs((resk - resg) * h);
  if (resasc != 0 && err != 0) {
    const double t = std::min(1.0, 200 * err / resasc);
    err = resasc * t * std::sqrt(t);  // resasc (200 err / resasc)^1.5, at most resasc
  }
  if (p.l1 > DBL_MIN / (50 * kEps)) err = std::max(50 * kEps * p.l1, err);
  p.error = err;
  if (!std::isfinite(p.value) || !std::isfinite(err)) {
    *bad = x[10];
    return false;
  }
  p.yA[0] = y[0], p.yA[1] = y[1];
  p.yB[0] = y[20], p.yB[1] = y[19];
  // The largest jump between inner nodes; the outermost gaps are left to the
  // check between neighbouring panels, as f near a singular end always
  // changes fast there.
  p.mark = Panel::None;
  double largest = 0, change[20], gap[20];
  for (int i = 0; i < 20; ++i) {
    change[i] = std::fabs(y[i + 1] - y[i]);
    gap[i] = x[i + 1] - x[i];
  }
  for (int i = 1; i < 19; ++i) {
    // Most changes are not eight times steeper than the one before.
    if (!(change[i] * gap[i - 1] > 8 * change[i - 1] * gap[i]) || !jumpBetween(x, y, 21, i))
      continue;
    if (change[i] <= largest) continue;
    largest = change[i];
    p.mark = Panel::Jump;
    p.markX[0] = x[i], p.markX[1] = x[i + 1];
    p.markY[0] = y[i], p.markY[1] = y[i + 1];
  }
  // Where in its gap the jump lies is unknown: the panel is not right to
  // better than that.
  if (largest > 0) p.error = std::max(p.error, largest * (p.markX[1] - p.markX[0]));
  // A panel far from converged without a jump may hold a kink.
  if (p.mark == Panel::None && p.error > 1e-4 * p.l1) {
    double turn;
    const int m = kinkAmong(x, y, 0, 20, &turn);
    if (m >= 0) {
      p.mark = Panel::Kink;
      const int at[4] = {m - 2, m - 1, m + 1, m + 2};
      for (int k = 0; k < 4; ++k) p.markX[k] = x[at[k]], p.markY[k] = y[at[k]];
    }
  }
  // Values that no polynomial of degree kFitDegree follows: the rule's own
  // estimate cannot be trusted, the panel is known no better than that.
  double lo = y[0], hi = y[0];
  for (int i = 1; i < 21; ++i) lo = std::min(lo, y[i]), hi = std::max(hi, y[i]);
  // A panel whose own estimate is far from converged is refined anyway.
  const double spread = hi - lo;
  if (spread > 0 && std::isfinite(spread) && p.error <= 1e-4 * p.l1) {
    const double rough = roughness(y, spread);
    if (rough > kRoughness * spread) p.error = std::max(p.error, rough * (b - a));
  }
  return true;
}

double target(double value, double l1) {
  return std::max(kRelTarget * std::fabs(value), kRoundoff * kEps * l1);
}

// A panel to split at a jump found between it and its neighbour.
struct Split {
  int panel;
  double at, step;
};

struct Storage {
  SurveyResult look;
  std::vector<Panel> panels;
  std::vector<int> free, large, small;
  // Scratch: the panels in order along the range, the splits at jumps between
  // them, the values of the sum.
  std::vector<int> order;
  std::vector<Split> splits;
  std::vector<double> values, levels;

  void clear() {
    // A run that needed much memory does not keep it.
    constexpr std::size_t kKept = 1 << 16;
    for (auto* v : {&values, &levels}) {
      if (v->capacity() > kKept) std::vector<double>().swap(*v);
      v->clear();
    }
    if (splits.capacity() > kKept) std::vector<Split>().swap(splits);
    for (auto* v : {&free, &large, &small, &order}) {
      if (v->capacity() > kKept) std::vector<int>().swap(*v);
      v->clear();
    }
    if (panels.capacity() > kKept) std::vector<Panel>().swap(panels);
    panels.clear();
  }
};

class Integration {
 public:
  Integration(Sampler& f, int budget, Storage& store) : f_(f), budget_(budget), store_(store) {
    store_.clear();
  }

  QuadratureResult run(double a, double b, Samples look) {
    QuadratureResult r{QuadratureResult::NotConverged, 0, kInf, 0};
    SurveyResult& s = store_.look;
    survey(f_, a, b, look, s);
    if (s.undefined) return finish(r, QuadratureResult::NonFinite);
    double from = a;
    auto jump = s.jumps.begin();
    for (double p : s.breakpoints) {
      while (jump != s.jumps.end() && jump->first < p) ++jump;
      const double step = jump != s.jumps.end() && jump->first == p ? jump->second : kNaN;
      if (!addRange(from, p, 0, step)) return finish(r, QuadratureResult::NonFinite);
      from = p;
    }
    if (!addRange(from, b, 0, kNaN)) return finish(r, QuadratureResult::NonFinite);
    return refine(r);
  }

 private:
  QuadratureResult finish(QuadratureResult& r, QuadratureResult::Status status) {
    r.status = status;
    r.evaluations = f_.count();
    return r;
  }

  bool isLarge(const Panel& p) const { return p.level < smallLevel_; }

  // Orders the heaps: the panel with the largest error on top.
  struct LessError {
    const std::vector<Panel>* panels;
    bool operator()(int i, int j) const { return (*panels)[i].error < (*panels)[j].error; }
  };
  LessError lessError() const { return LessError{&panels_}; }

  void push(const Panel& p) {
    int i;
    if (free_.empty()) {
      i = static_cast<int>(panels_.size());
      panels_.push_back(p);
    } else {
      i = free_.back();
      free_.pop_back();
      panels_[i] = p;
    }
    area_ += p.value;
    err_ += p.error;
    l1_ += p.l1;
    std::vector<int>& heap = isLarge(p) ? large_ : small_;
    if (isLarge(p)) erlarg_ += p.error;
    heap.push_back(i);
    std::push_heap(heap.begin(), heap.end(), lessError());
  }

  // [a, b] as one panel, or as several when f has no value at one of its
  // nodes and that node is a single singular point; stepB the step of a
  // located jump at b. False when f has no value on a stretch.
  bool addRange(double a, double b, int level, double stepB) {
    Panel p;
    double bad = 0;
    if (evaluate(f_, a, b, p, &bad)) {
      p.level = level;
      p.stepB = stepB;
      push(p);
      return true;
    }
    if (++singularSplits_ > kMaxSingularSplits || !roomToSplit(a, bad, b) ||
        !isolatedPoint(f_, bad, a, b))
      return false;
    ext_.clear();
    extAbs_.clear();
    levels_.clear();
    return addRange(a, bad, level, kNaN) && addRange(bad, b, level, stepB);
  }

  // Takes the top panel of a heap out of it.
  int popTop(std::vector<int>& heap) {
    std::pop_heap(heap.begin(), heap.end(), lessError());
    const int i = heap.back();
    heap.pop_back();
    Panel& p = panels_[i];
    p.alive = false;
    area_ -= p.value;
    err_ -= p.error;
    l1_ -= p.l1;
    if (&heap == &large_) erlarg_ -= p.error;
    return i;
  }

  // Halves the top panel of a heap, or splits it where f jumps; a panel too
  // small to halve is frozen. False when f has no value on a stretch.
  bool refineTop(std::vector<int>& heap) {
    ++sinceResum_;
    const int i = popTop(heap);
    const Panel w = panels_[i];
    double split = w.a + 0.5 * (w.b - w.a), step = kNaN;
    if (w.mark != Panel::None) {
      double jumpStep = kNaN;
      const double j = w.mark == Panel::Jump ? locateJump(f_, w.markX[0], w.markY[0], w.markX[1],
                                                          w.markY[1], &jumpStep)
                                             : locateKink(f_, w.markX, w.markY);
      if (std::isfinite(j) && roomToSplit(w.a, j, w.b)) split = j, step = jumpStep;
    }
    if (!roomToSplit(w.a, split, w.b)) {
      Panel& p = panels_[i];
      p.alive = true;
      p.frozen = true;
      area_ += p.value;
      err_ += p.error;
      l1_ += p.l1;
      errFrozen_ += p.error;
      return true;
    }
    free_.push_back(i);
    const double area0 = area_, err0 = err_;
    if (!addRange(w.a, split, w.level + 1, step) || !addRange(split, w.b, w.level + 1, w.stepB))
      return false;
    // Halves that agree closely with the whole, whose errors add up to no
    // less: the panel's error is rounding, which refinement cannot remove.
    const double value = area_ - area0, error = err_ - err0;
    if (std::fabs(value - w.value) <= 1e-5 * std::fabs(value) && error >= 0.99 * w.error &&
        w.error <= 1e-5 * w.l1)
      ++roundoffHits_;
    return true;
  }

  // The sums afresh: the running ones drift.
  void resum() {
    area_ = err_ = l1_ = erlarg_ = errFrozen_ = 0;
    for (const Panel& p : panels_) {
      if (!p.alive) continue;
      area_ += p.value;
      err_ += p.error;
      l1_ += p.l1;
      if (p.frozen) errFrozen_ += p.error;
      else if (isLarge(p)) erlarg_ += p.error;
    }
    sinceResum_ = 0;
  }

  // The sum of the panels, compensated, smallest first.
  double compensatedArea() const {
    std::vector<double>& values = store_.values;
    values.clear();
    for (const Panel& p : panels_)
      if (p.alive) values.push_back(p.value);
    std::sort(values.begin(), values.end(),
              [](double x, double y) { return std::fabs(x) < std::fabs(y); });
    double sum = 0, comp = 0;
    for (double v : values) {
      const double t = sum + v;
      comp += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
      sum = t;
    }
    return sum + comp;
  }

  // Whether the error sum meets the target; the running sums are checked
  // afresh before they are believed, at most once in a while.
  bool converged() {
    if (err_ > target(area_, l1_)) return false;
    if (sinceResum_ > 0 && sinceResum_ < static_cast<int>(panels_.size()) / 16) return false;
    resum();
    return err_ <= target(area_, l1_);
  }

  // A new level of refinement: the panels of the old smallest level count as
  // large from now on.
  void nextLevel() {
    ++smallLevel_;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < small_.size(); ++k) {
      const int i = small_[k];
      if (isLarge(panels_[i])) large_.push_back(i);
      else small_[kept++] = i;
    }
    small_.resize(kept);
    std::make_heap(small_.begin(), small_.end(), lessError());
    std::make_heap(large_.begin(), large_.end(), lessError());
    erlarg_ = 0;
    for (int i : large_) erlarg_ += panels_[i].error;
  }

  // Every panel alive on a heap again, after panels were split outside the
  // order of the heaps.
  void rebuildHeaps() {
    large_.clear();
    small_.clear();
    for (int i = 0; i < static_cast<int>(panels_.size()); ++i) {
      const Panel& p = panels_[i];
      if (p.alive && !p.frozen) (isLarge(p) ? large_ : small_).push_back(i);
    }
    std::make_heap(small_.begin(), small_.end(), lessError());
    std::make_heap(large_.begin(), large_.end(), lessError());
  }

  // A jump can hide between a panel's end and its outermost node, where no
  // node sees it. Neighbouring panels are compared across their common end;
  // a jump found there splits its panel. True when something was split;
  // false with *undefined set when f has no value on a stretch.
  bool splitHiddenJumps(bool* undefined) {
    std::vector<int>& order = store_.order;
    order.clear();
    for (int i = 0; i < static_cast<int>(panels_.size()); ++i)
      if (panels_[i].alive) order.push_back(i);
    std::sort(order.begin(), order.end(),
              [this](int i, int j) { return panels_[i].a < panels_[j].a; });
    std::vector<Split>& splits = store_.splits;
    splits.clear();
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
      const Panel& p = panels_[order[k]];
      const Panel& q = panels_[order[k + 1]];
      if (p.b != q.a) continue;
      const double xs[4] = {nodeFromB(p.a, p.b, 9), nodeFromB(p.a, p.b, 10),
                            nodeFromA(q.a, q.b, 10), nodeFromA(q.a, q.b, 9)};
      const double ys[4] = {p.yB[1], p.yB[0], q.yA[0], q.yA[1]};
      if (!jumpBetween(xs, ys, 4, 1)) continue;
      // The panels meet at a jump already located, which is all the change
      // across the common end: nothing else hides there.
      if (std::fabs(ys[2] - ys[1] - p.stepB) <= 0.25 * std::fabs(p.stepB)) continue;
      double step;
      const double j = locateJump(f_, xs[1], ys[1], xs[2], ys[2], &step);
      if (!std::isfinite(j)) continue;
      const int owner = j < p.b ? order[k] : order[k + 1];
      // A panel is split once a round, at the first jump found in it.
      const bool taken = !splits.empty() && splits.back().panel == owner;
      if (!taken && roomToSplit(panels_[owner].a, j, panels_[owner].b))
        splits.push_back({owner, j, step});
    }
    if (splits.empty() || hiddenJumps_ + static_cast<int>(splits.size()) > kMaxHiddenJumps)
      return false;
    hiddenJumps_ += static_cast<int>(splits.size());
    for (const auto& [i, j, step] : splits) {
      panels_[i].alive = false;
      const Panel w = panels_[i];
      free_.push_back(i);
      if (!addRange(w.a, j, w.level, step) || !addRange(j, w.b, w.level, w.stepB)) {
        *undefined = true;
        return false;
      }
    }
    rebuildHeaps();
    resum();
    ext_.clear();
    extAbs_.clear();
    levels_.clear();
    extrapolating_ = false;
    return true;
  }

  // Whether the sums of the levels settle: their increments shrink, or are
  // no more than rounding leaves in the sums (as where two singular points
  // mirror each other and their changes cancel). While they grow the
  // refinement has not yet reached the scale of the function (a narrow peak),
  // and the table would give an antilimit.
  bool settling() const {
    const int n = static_cast<int>(levels_.size());
    if (n < 3) return true;
    const double d1 = levels_[n - 1] - levels_[n - 2], d0 = levels_[n - 2] - levels_[n - 3];
    return std::fabs(d1) < std::fabs(d0) || std::fabs(d1) <= kLevelRounding * kEps * l1_;
  }

  QuadratureResult refine(QuadratureResult& r) {
    resum();
    // The panels as the first look left them are the first level.
    levels_.push_back(area_);
    ext_.add(area_);
    extAbs_.add(l1_);
    struct Best {
      double value, error;
    } best{0, kInf};
    long nextCheck = kFirstCheckpoint;
    double lastWorst = kInf, lastErr = kInf, lastBest = kInf;
    bool accepted = false, extrapolated = false;
    for (;;) {
      if (converged()) {
        bool undefined = false;
        if (splitHiddenJumps(&undefined)) continue;
        if (undefined) return finish(r, QuadratureResult::NonFinite);
        accepted = true;
        break;
      }
      if (f_.count() >= budget_ || (large_.empty() && small_.empty())) break;
      if (roundoffHits_ >= kMaxRoundoffHits) break;
      // A frozen panel's error can only be extrapolated away, which needs
      // the levels it no longer gives.
      if (errFrozen_ > kAcceptFactor * target(area_, l1_) && errFrozen_ > 0.5 * err_) break;
      if (f_.count() >= nextCheck) {
        // The work goes on only while something still improves.
        const double worst = std::max(large_.empty() ? 0 : panels_[large_.front()].error,
                                      small_.empty() ? 0 : panels_[small_.front()].error);
        const bool progress =
            worst < lastWorst / 1.5 || err_ < lastErr / 1.5 || best.error < lastBest / 1.5;
        if (!progress) break;
        lastWorst = worst, lastErr = err_, lastBest = best.error;
        nextCheck *= 4;
      }

      // The panel to refine: the worst large one while the large panels are
      // worked on before an extrapolation, else the worst of all.
      std::vector<int>* heap = &large_;
      if (!extrapolating_ && !small_.empty() &&
          (large_.empty() || panels_[small_.front()].error > panels_[large_.front()].error))
        heap = &small_;
      if (heap->empty()) heap = &small_;
      if (!refineTop(*heap)) return finish(r, QuadratureResult::NonFinite);
      if (err_ <= target(area_, l1_)) continue;

      if (!extrapolating_) {
        const bool worstIsLarge =
            !large_.empty() &&
            (small_.empty() || panels_[large_.front()].error >= panels_[small_.front()].error);
        if (worstIsLarge) continue;
        extrapolating_ = true;
      }
      if (erlarg_ > target(area_, l1_) && !large_.empty()) continue;

      // The large panels are done: the rest of the error sits near singular
      // points, where each level of refinement gives the next element.
      resum();
      levels_.push_back(area_);
      if (!settling()) {
        // The sums still grow: the table starts afresh once they settle.
        ext_.clear();
        extAbs_.clear();
      }
      const EpsilonTable::Limit lim = ext_.add(area_);
      // The integral of |f| must converge as well: where it does not, the two
      // sides of a pole cancel in the sum, and the integral does not exist.
      const EpsilonTable::Limit abs = extAbs_.add(l1_);
      const bool absolute = abs.error <= kAbsoluteSpread * std::fabs(abs.value);
      if (settling() && ext_.size() >= 3 && absolute && lim.error + erlarg_ < best.error) {
        best = {lim.value, lim.error + erlarg_};
        // An extrapolated limit is known to what rounding leaves in the
        // sums, amplified by the table: it meets the looser target.
        if (lim.error <= kAcceptFactor * target(lim.value, l1_)) {
          bool undefined = false;
          if (splitHiddenJumps(&undefined)) continue;
          if (undefined) return finish(r, QuadratureResult::NonFinite);
          accepted = extrapolated = true;
          break;
        }
      }
      extrapolating_ = false;
      nextLevel();
    }

    resum();
    const double area = compensatedArea();
    if (!accepted) {
      // Stopped short: the better of the plain sum and the extrapolation,
      // if it is near enough to the target.
      extrapolated = best.error < err_;
    }
    r.value = extrapolated ? best.value : area;
    r.error = extrapolated ? best.error : err_;
    r.evaluations = f_.count();
    bool good = accepted || r.error <= kAcceptFactor * target(r.value, l1_);
    // An extrapolation far from the sum it extrapolates is not believed.
    if (good && extrapolated && std::max(std::fabs(r.value), std::fabs(area)) > 0.01 * l1_) {
      const double ratio = r.value / area;
      if (!(ratio > 0.01 && ratio < 100)) good = false;
    }
    r.status = good && std::isfinite(r.value) ? QuadratureResult::Converged
                                              : QuadratureResult::NotConverged;
    return r;
  }

  Sampler& f_;
  const int budget_;
  // The panels and their heaps live in storage kept from run to run, so that
  // a run starts without growing it anew.
  Storage& store_;
  std::vector<Panel>& panels_ = store_.panels;
  std::vector<int>& free_ = store_.free;    // slots of panels that were split
  std::vector<int>& large_ = store_.large;  // max-heaps by error
  std::vector<int>& small_ = store_.small;
  int smallLevel_ = 1;  // panels of this level or deeper are small
  double area_ = 0, err_ = 0, l1_ = 0, erlarg_ = 0;
  double errFrozen_ = 0;  // the error of the frozen panels, which stays
  int sinceResum_ = 0;    // refinements since the sums were made afresh
  int roundoffHits_ = 0;  // halvings that rounding kept from improving
  EpsilonTable ext_;
  EpsilonTable extAbs_;                          // the same for the integrals of |f|
  std::vector<double>& levels_ = store_.levels;  // the sums at each extrapolation
  bool extrapolating_ = false;
  int singularSplits_ = 0;
  int hiddenJumps_ = 0;
};

}  // namespace

int pointBudget(std::size_t formulaLength) {
  // Work in points times (the formula's length plus what the quadrature
  // spends around each point, about twelve operations' worth).
  constexpr std::size_t kWork = 12'500'000, kPerPoint = 12, kLeast = 20'000;
  return static_cast<int>(
      std::clamp<std::size_t>(kWork / (kPerPoint + formulaLength), kLeast, kMaxEvaluations));
}

QuadratureResult integrate(const Integrand& f, double a, double b, int maxEvaluations,
                           Samples look) {
  QuadratureResult r{QuadratureResult::Converged, 0, 0, 0};
  if (a == b) return r;
  double sign = 1;
  if (b < a) {
    std::swap(a, b);
    sign = -1;
  }
  if (!std::isfinite(b - a)) {
    r.status = QuadratureResult::NotConverged;
    return r;
  }
  Sampler counted(f);
  thread_local Storage store;
  Integration run(counted, maxEvaluations, store);
  r = run.run(a, b, look);
  r.value *= sign;
  return r;
}

}  // namespace orveval
