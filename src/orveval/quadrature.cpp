#include "orveval/quadrature.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "orveval/epsilon.h"
#include "orveval/panel.h"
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
// Panels reserved beyond those the budget allows: the first look's, and
// those its points without a value split off.
constexpr std::size_t kFirstPanels = 256;
// The panels a thread keeps room for from run to run, at most: a short
// formula's budget of points in panels of 21.
constexpr std::size_t kMostPanelsKept = 1 << 16;
// The running sums are made afresh before they are believed at most once
// in this share of the panels' refinements.
constexpr std::size_t kResumEvery = 16;
// What rounding of the nodes' places leaves in a panel's integral, in units
// of its values' spread times a unit of rounding of its ends.
constexpr double kPlaceUnits = 4;
// A run that stops short of the target still gives its result within this
// many times the target.
constexpr double kAcceptFactor = 10;
// What rounding leaves in the sum of a level's panels, in units of
// DBL_EPSILON times the integral of |f|: changes no larger say nothing.
constexpr double kLevelRounding = 8;
// Points at which f had no value and the range was split, at most.
constexpr int kMaxSingularSplits = 64;
// The integral of |f| must be known this well, relatively, for an
// extrapolated integral to be believed.
constexpr double kAbsoluteSpread = 1e-6;
// Halvings that rounding keeps from improving, at most: after them the error
// estimate is what the function's digits allow.
constexpr int kMaxRoundoffHits = 20;
// A halving is kept from improving by rounding when the halves agree with
// the whole to this share and their errors add up to no less than this
// share of its error, which was already down to this share of the integral
// of |f| over it.
constexpr double kRoundoffAgreement = 1e-5, kRoundoffErrorShare = 0.99;
// Rounding leaves each half of a panel at least this share of the other's
// error.
constexpr double kBothHalves = 0.25;
// A panel's polynomial may stand off the function at its end by this many
// times its error over its width (the mean by which it stands off).
constexpr double kOpenAtEnd = 64;
// A kink hidden at a panel's end that can move the integral by no more than
// this share of the target (for the panels' share of the range) is no
// matter.
constexpr double kHiddenShare = 1e-3;
// Across the end of a panel at a located jump, a change within this share
// of the jump's step is all of that step.
constexpr double kAllOfTheStep = 0.25;
// A run stops when the frozen panels (too small to split) hold more than
// this share of the error, and more than the target allows.
constexpr double kFrozenShare = 0.5;
// A panel that missed a value is split before anything else unless what the
// value shows is below this share of the target: a value seen only at a
// feature's far tail shows little of it, so the share is small.
constexpr double kUnseenShare = 1e-6;
// Beside a singular point the function is beyond what a panel's polynomial
// can follow: the values seen there stand off by a few times what its rule
// itself estimates, and the refinement towards the point and its
// extrapolation take care of them. Only more than this many times that
// estimate is a surprise there.
constexpr double kSingularSurprise = 16;
// A point that has been an end of this many generations of panels in a row
// is one the refinement closes in on, as on a singular point.
constexpr int kClosingIn = 6;
// A panel within this many of its widths of a singular point is beside it.
constexpr double kSingularReach = 4;
// An extrapolation further than this factor from the sum it extrapolates is
// not believed (where the integral is not lost in the cancellation of f).
constexpr double kExtrapolationReach = 100;
constexpr double kCancellation = 0.01;

// A panel to split at a jump found between it and its neighbour.
struct Split {
  int panel;
  double at, step;
};

// The storage of a run, kept from run to run (per thread), so that a run
// starts without growing it anew.
struct Storage {
  SurveyResult look;
  std::vector<Seen> kept;   // the values the sampler keeps
  std::vector<Seen> extra;  // the finite ones seen while refining, ascending
  Panels panels;
  std::vector<int> large, small;
  // Scratch: the panels in order along the range, the splits at jumps between
  // them, the values of the sum, the values one panel holds.
  std::vector<int> order;
  std::vector<Split> splits;
  std::vector<double> values, levels;
  std::vector<Seen> held;
  std::vector<double> singular;
  // The polynomials of the panels that were compared with their neighbours
  // or with the values they hold, each made once: for panel i, where in
  // polynomials (times 2, plus 1 for one made beside a singular point),
  // -1 for none.
  std::vector<int> polynomialAt;
  std::vector<Interpolant> polynomials;

  void clear() {
    // A run that needed much memory does not keep it (the panels are kept up
    // to what a run of a short formula's budget holds).
    constexpr std::size_t kKept = 1 << 16;
    auto reset = [](auto& v) {
      if (v.capacity() > kKept) std::remove_reference_t<decltype(v)>().swap(v);
      v.clear();
    };
    reset(kept), reset(extra), reset(large), reset(small);
    panels.clear(kMostPanelsKept);
    reset(order), reset(splits), reset(values), reset(levels), reset(held), reset(singular);
    reset(polynomialAt), reset(polynomials);
  }
};

class Integration {
 public:
  Integration(const Integrand& f, int budget, Storage& store)
      : f_(f, store.kept), budget_(budget), store_(store) {
    store_.clear();
  }

  QuadratureResult run(double a, double b, Samples look) {
    a_ = a, b_ = b;
    f_.setFiner(look.finer);
    f_.setSteps(look.steps);
    // Room for every panel the budget allows, up to a bound, so that the
    // panels are rarely moved as they grow; only what they use is touched.
    panels_.reserve(std::min<std::size_t>(budget_ / kNodes + kFirstPanels, kMostPanelsKept));
    SurveyResult& s = store_.look;
    survey(f_, a, b, look, s);
    if (s.undefined) return result(Outcome::Undefined);
    singular_ = s.singular;
    if (s.singularAtA) singular_.insert(singular_.begin(), a);
    if (s.singularAtB) singular_.push_back(b);
    double from = a;
    auto jump = s.jumps.begin();
    for (double p : s.breakpoints) {
      while (jump != s.jumps.end() && jump->first < p) ++jump;
      const double step = jump != s.jumps.end() && jump->first == p ? jump->second : kNaN;
      if (!addRange(from, p, {0, -1, step})) return result(Outcome::Undefined);
      from = p;
    }
    if (!addRange(from, b, {0, -1, kNaN})) return result(Outcome::Undefined);
    panels_.takePlace(-1, 0);
    return refine();
  }

 private:
  // How a run ends: still going, the target met (by the panels' sum or by
  // extrapolation), no value on a stretch, or stopped short.
  enum class Outcome { Going, Accepted, Extrapolated, Undefined, Stopped };

  // The error sought for an integral of this value: 1e-12 of it, or what
  // double precision allows: the rounding of the values (a few hundred units
  // of rounding of the integral of |f|), and, where the integral is below 1
  // and f changes much between neighbouring doubles, the rounding of the
  // nodes' places, up to 1e-12 of 1. For the plain sum of a run that
  // stopped short of the target, up to 1e-12 of the integral of |f| where
  // that is below 1: what its panels leave is judged against f's own size,
  // so that c f is judged as f is (1e-20/x, whose refinement reaches the
  // least doubles without its sums settling, diverges as 1/x does).
  double goal(double value, bool stoppedSum = false) const {
    const double unit = stoppedSum ? std::min(1.0, l1_) : 1.0;
    const double places =
        std::min(kPlaceUnits * drift_, kRelTarget * std::max(unit, std::fabs(value)));
    return std::max({kRelTarget * std::fabs(value), kRoundoff * kEps * l1_, places});
  }

  bool isLarge(const Panel& p) const { return p.level < smallLevel_ || p.surprised; }

  // Orders the heaps: the panel with the largest error on top. The errors
  // are read from a list of their own, dense, which the heaps walk far
  // faster than the panels.
  struct LessError {
    const double* errors;
    bool operator()(int i, int j) const { return errors[i] < errors[j]; }
  };
  LessError lessError() const { return LessError{panels_.errors()}; }

  // Counts a panel in the running sums of the live panels (sign 1), or
  // takes it out of them (sign -1).
  void tally(const Panel& p, double sign) {
    area_ += sign * p.value;
    err_ += sign * p.error;
    l1_ += sign * p.l1;
    drift_ += sign * p.drift;
  }

  void push(const Panel& p, const double* atDoubles) {
    const int i = panels_.add(p, atDoubles);
    tally(p, 1);
    std::vector<int>& heap = isLarge(p) ? large_ : small_;
    if (isLarge(p)) erlarg_ += p.error;
    heap.push_back(i);
    std::push_heap(heap.begin(), heap.end(), lessError());
  }

  // What a new panel takes from where it comes from: its level, the panel it
  // was split from, and the step of a located jump at its upper end.
  struct Origin {
    int level, parent;
    double stepB;
  };

  // [a, b] as one panel, or as several when f has no value at one of its
  // nodes and that node is a single singular point. False when f has no
  // value on a stretch.
  bool addRange(double a, double b, const Origin& o) {
    Panel p;
    double bad = 0, atDoubles[kNodes];
    if (applyRule(f_, a, b, p, &bad, atDoubles)) {
      p.level = o.level;
      p.parent = o.parent;
      p.stepB = o.stepB;
      push(p, atDoubles);
      return true;
    }
    if (++singularSplits_ > kMaxSingularSplits || !roomToSplit(a, bad, b) ||
        !isolatedPoint(f_, bad, a, b))
      return false;
    ext_.clear();
    extAbs_.clear();
    levels_.clear();
    noteSingular(bad);
    return addRange(a, bad, {o.level, o.parent, kNaN}) &&
           addRange(bad, b, {o.level, o.parent, o.stepB});
  }

  // Takes the top panel of a heap out of it.
  int popTop(std::vector<int>& heap) {
    std::pop_heap(heap.begin(), heap.end(), lessError());
    const int i = heap.back();
    heap.pop_back();
    Panel& p = panels_[i];
    p.alive = false;
    tally(p, -1);
    if (&heap == &large_) erlarg_ -= p.error;
    return i;
  }

  // The first point without a value among the values kept since the first
  // from, or NaN.
  double undefinedSince(std::size_t from) const {
    const std::vector<Seen>& kept = store_.kept;
    for (std::size_t k = from; k < kept.size(); ++k)
      if (!std::isfinite(kept[k].y)) return kept[k].x;
    return kNaN;
  }

  // Where a panel is split, and the step of f there when it is a located
  // jump.
  struct SplitAt {
    double x, step;
  };

  // Where the panel w is split: at the jump or kink it marks, located; at a
  // value it does not reproduce; at a point without a value that the search
  // met (a singular point; x NaN when it is not one: no value on a stretch);
  // or in the middle.
  SplitAt splitPoint(const Panel& w) {
    SplitAt at{w.a + 0.5 * (w.b - w.a), kNaN};
    const std::size_t before = store_.kept.size();
    if (w.mark == Panel::Jump || w.mark == Panel::Kink) {
      double x[kNodes];
      placeNodes(w.a, w.b, x);
      const int m = w.markAt;
      double step = kNaN, j;
      if (w.mark == Panel::Jump) {
        j = locateJump(f_, x[m], w.y[m], x[m + 1], w.y[m + 1], &step);
      } else {
        const double kx[4] = {x[m - 2], x[m - 1], x[m + 1], x[m + 2]};
        const double ky[4] = {w.y[m - 2], w.y[m - 1], w.y[m + 1], w.y[m + 2]};
        j = locateKink(f_, kx, ky);
      }
      if (std::isfinite(j) && roomToSplit(w.a, j, w.b)) at = {j, step};
    } else if (w.mark == Panel::Seen && roomToSplit(w.a, w.markPoint, w.b)) {
      at.x = w.markPoint;
    }
    const double bad = undefinedSince(before);
    if (std::isnan(bad)) return at;
    if (!isolatedPoint(f_, bad, w.a, w.b)) return {kNaN, kNaN};
    noteSingular(bad);
    return {bad, kNaN};
  }

  // Splits panel i, taken out of the sums, where its mark says or in the
  // middle; a panel too small to halve is frozen. False when f has no value
  // on a stretch.
  bool splitPanel(int i) {
    const Panel w = panels_[i];
    panels_[i].alive = false;
    const SplitAt at = splitPoint(w);
    if (std::isnan(at.x)) return false;
    if (!roomToSplit(w.a, at.x, w.b)) {
      Panel& p = panels_[i];
      p.alive = true;
      p.frozen = true;
      tally(p, 1);
      errFrozen_ += p.error;
      return true;
    }
    const double area0 = area_, err0 = err_;
    const int first = panels_.size();
    if (!addRange(w.a, at.x, {w.level + 1, i, at.step}) ||
        !addRange(at.x, w.b, {w.level + 1, i, w.stepB}))
      return false;
    panels_.takePlace(i, first);
    // Halves that agree closely with the whole, whose errors add up to no
    // less: the panel's error is rounding, which refinement cannot remove.
    const double value = area_ - area0, error = err_ - err0;
    if (std::fabs(value - w.value) <= kRoundoffAgreement * std::fabs(value) &&
        error >= kRoundoffErrorShare * w.error && w.error <= kRoundoffAgreement * w.l1 &&
        noiseInBoth(first))
      ++roundoffHits_;
    return true;
  }

  // Whether the panels from first on, the halves of one, share its error
  // alike, as rounding spreads over a panel: a feature the halving did not
  // resolve (a step, a kink) leaves nearly all of it in one half.
  bool noiseInBoth(int first) const {
    double least = kInf, most = 0;
    for (int i = first; i < panels_.size(); ++i)
      least = std::min(least, panels_[i].error), most = std::max(most, panels_[i].error);
    return least >= kBothHalves * most;
  }

  // Refines the top panel of a heap. False when f has no value on a stretch.
  bool refineTop(std::vector<int>& heap) {
    ++sinceResum_;
    return splitPanel(popTop(heap));
  }

  // The sums afresh: the running ones drift.
  void resum() {
    area_ = err_ = l1_ = drift_ = erlarg_ = errFrozen_ = 0;
    for (const Panel& p : panels_) {
      if (!p.alive) continue;
      tally(p, 1);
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
  // afresh before they are believed, and where they had drifted below it,
  // only once in a while after that.
  bool converged() {
    if (err_ > goal(area_)) return false;
    const std::size_t alive = large_.size() + small_.size();
    if (driftSeen_ && static_cast<std::size_t>(sinceResum_) < alive / kResumEvery) return false;
    resum();
    driftSeen_ = err_ > goal(area_);
    return !driftSeen_;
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

  // Every panel alive on a heap again, after panels were split or changed
  // outside the order of the heaps.
  void rebuildHeaps() {
    large_.clear();
    small_.clear();
    for (int i = 0; i < panels_.size(); ++i) {
      const Panel& p = panels_[i];
      if (p.alive && !p.frozen) (isLarge(p) ? large_ : small_).push_back(i);
    }
    std::make_heap(small_.begin(), small_.end(), lessError());
    std::make_heap(large_.begin(), large_.end(), lessError());
  }

  // The levels start afresh: the sums so far missed something.
  void restartLevels() {
    rebuildHeaps();
    resum();
    ext_.clear();
    extAbs_.clear();
    levels_.clear();
    extrapolating_ = false;
  }

  // The panels alive, in order along the range.
  const std::vector<int>& alongTheRange() {
    panels_.along(store_.order);
    return store_.order;
  }

  // Where a jump or a kink hides between the common end of the panels i and
  // j (p and q) and their outermost nodes, where no node sees it: the point to split
  // at (x NaN where there is none, or a point without a value is no single
  // singular point: *undefined set) and the panel that holds it. A jump
  // shows in the nodes' values as a change far steeper than those beside
  // it; a kink, and a jump too small to show so, as polynomials that part
  // at the common end by more than either allows.
  struct Hidden {
    double x = kNaN, step = kNaN;
    bool inP = true;
  };
  Hidden hiddenBetween(int i, int j, bool* undefined) {
    const Panel& p = panels_[i];
    const Panel& q = panels_[j];
    Hidden h;
    double px[kNodes], qx[kNodes];
    placeNodes(p.a, p.b, px);
    placeNodes(q.a, q.b, qx);
    const double xs[4] = {px[kNodes - 2], px[kNodes - 1], qx[0], qx[1]};
    const double ys[4] = {p.y[kNodes - 2], p.y[kNodes - 1], q.y[0], q.y[1]};
    const bool jump = jumpBetween(xs, ys, 4, 1);
    // The panels meet at a jump already located, which is all the change
    // across the common end: nothing else hides there.
    if (std::fabs(ys[2] - ys[1] - p.stepB) <= kAllOfTheStep * std::fabs(p.stepB)) return h;
    if (!jump && !polynomialsPart(i, j, xs + 1)) return h;
    const std::size_t before = store_.kept.size();
    if (jump) h.x = locateJump(f_, xs[1], ys[1], xs[2], ys[2], &h.step);
    if (!jump) h.x = locateKink(f_, xs, ys);
    const double bad = undefinedSince(before);
    if (!std::isnan(bad)) {
      // The search met a point without a value: split there if it is a
      // single singular point.
      const Panel& holder = bad < p.b ? p : q;
      if (!isolatedPoint(f_, bad, holder.a, holder.b)) {
        *undefined = true;
        return h;
      }
      noteSingular(bad);
      h.x = bad, h.step = kNaN;
    }
    if (!jump && std::isnan(h.x)) {
      // Neither a kink nor a jump that the search locates: the panel whose
      // polynomial misses the value halfway to its outermost node is halved
      // towards the common end.
      const double mp = p.b - 0.5 * (p.b - xs[1]), mq = q.a + 0.5 * (xs[2] - q.a);
      const Seen sp{mp, f_(mp)}, sq{mq, f_(mq)};
      const bool missP = !Interpolant(p).reproduces(sp), missQ = !Interpolant(q).reproduces(sq);
      if (missP == missQ) return h;
      h.x = missP ? mp : mq;
    }
    h.inP = h.x < p.b;
    return h;
  }

  // Whether the polynomials of the neighbouring panels i and j (p and q)
  // part at their common end by more than both allow, and by more than their errors
  // leave open there (the values' own noise, where the argument of a high
  // frequency is rounded at a large x), where no singular point lies inside
  // them or between them (towards which polynomials part in any case).
  // outer: the outermost nodes of p and q at their common end.
  bool polynomialsPart(int i, int j, const double outer[2]) {
    const Panel& p = panels_[i];
    const Panel& q = panels_[j];
    auto at = std::upper_bound(singular_.begin(), singular_.end(), p.a);
    if (at != singular_.end() && *at < q.b) return false;
    const Interpolant ip = polynomial(i);
    const Interpolant& iq = polynomial(j);
    const double vp = ip.at(p.b), vq = iq.at(p.b);
    const double open = kOpenAtEnd * (p.error / (p.b - p.a) + q.error / (q.b - q.a));
    const double part = std::fabs(vp - vq);
    // A kink hidden there moves the integral by less than the parting over
    // the stretch no node sees: where that is a negligible share of the
    // target for the panels' share of the range, it is no matter.
    const double unseen = (p.b - outer[0]) + (outer[1] - q.a);
    if (part * unseen <= kHiddenShare * goal(area_) * (q.b - p.a) / (b_ - a_)) return false;
    return part > ip.tolerance(vp) + iq.tolerance(vq) + open;
  }

  // A jump or a kink can hide between a panel's end and its outermost node,
  // where no node sees it. Neighbouring panels are compared across their
  // common end; one found there splits its panel. True when something was
  // split; false with *undefined set when f has no value on a stretch.
  bool splitHiddenJumps(bool* undefined) {
    const std::vector<int>& order = alongTheRange();
    std::vector<Split>& splits = store_.splits;
    splits.clear();
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
      Panel& p = panels_[order[k]];
      const Panel& q = panels_[order[k + 1]];
      if (p.b != q.a || p.smoothTo == order[k + 1]) continue;
      const Hidden h = hiddenBetween(order[k], order[k + 1], undefined);
      if (*undefined) return false;
      if (!std::isfinite(h.x)) {
        p.smoothTo = order[k + 1];
        continue;
      }
      const int owner = h.inP ? order[k] : order[k + 1];
      // A panel is split once a round, at the first point found in it.
      const bool taken = !splits.empty() && splits.back().panel == owner;
      if (!taken && roomToSplit(panels_[owner].a, h.x, panels_[owner].b))
        splits.push_back({owner, h.x, h.step});
    }
    if (splits.empty()) return false;
    for (const auto& [i, j, step] : splits) {
      panels_[i].alive = false;
      const Panel w = panels_[i];
      const int first = panels_.size();
      if (!addRange(w.a, j, {w.level, i, step}) || !addRange(j, w.b, {w.level, i, w.stepB})) {
        *undefined = true;
        return false;
      }
      panels_.takePlace(i, first);
    }
    restartLevels();
    return true;
  }

  // Every panel alive is compared with the values it holds, once: a value it
  // does not reproduce adds what it shows to the panel's error, and where
  // that is more than the rule itself estimated, the panel missed something
  // and is split at that value before anything else. True when a panel was
  // found so.
  bool checkSeen() {
    bool surprised = false, changed = false;
    const double sought = goal(area_);
    const std::vector<int>& order = alongTheRange();
    seen_.takeNew(panels_, order);
    for (std::size_t k = 0; k < order.size(); ++k) {
      Panel& p = panels_[order[k]];
      if (p.checked) continue;
      p.checked = true;
      Panel* before = k > 0 && panels_[order[k - 1]].b == p.a ? &panels_[order[k - 1]] : nullptr;
      Panel* after =
          k + 1 < order.size() && panels_[order[k + 1]].a == p.b ? &panels_[order[k + 1]] : nullptr;
      const std::span<const Seen> held = seen_.heldBy(p, panels_);
      if (held.empty()) continue;
      const bool beside = nearSingular(p);
      const Agreement agreement = compare(
          p, polynomial(order[k]), held.data(), static_cast<int>(held.size()), [&](const Seen& s) {
            return s.x == p.a ? jumpsAt(before, &p, s) : jumpsAt(&p, after, s);
          });
      if (!agreement.found) continue;
      changed = true;
      const double seen = agreement.errorA + agreement.errorB;
      panels_.setError(order[k], p.ruleError + seen + agreement.errorAtPoints);
      // A value it does not reproduce is a surprise, except beside a singular
      // point, where its rule knew much of it; or too little to matter
      // against the target. A panel too small to split keeps what the values
      // show as its error.
      const double known = beside ? kSingularSurprise * p.ruleError : 0;
      if (seen <= known || seen <= kUnseenShare * sought ||
          !roomToSplit(p.a, p.a + 0.5 * (p.b - p.a), p.b))
        continue;
      surprised = p.surprised = true;
      p.mark = Panel::Seen;
      p.markPoint = agreement.split;
    }
    if (!surprised && changed) resum();
    return surprised;
  }

  // Whether f jumps right at the common end of the panels left and right
  // (either may be null), so that the value s seen there, which one of them
  // does not reproduce, belongs to the other: a jump located there already,
  // or one the search from the outermost node of the panel that misses the
  // value finds right at that end. Where one is found, left keeps its step.
  bool jumpsAt(Panel* left, Panel* right, const Seen& s) {
    if (!left || !right) return false;
    if (std::isfinite(left->stepB)) return true;
    const bool leftMisses = !Interpolant(*left, nearSingular(*left)).reproduces(s);
    if (leftMisses == !Interpolant(*right, nearSingular(*right)).reproduces(s)) return false;
    Panel& misses = leftMisses ? *left : *right;
    // One search an end: where it found no jump, none is there.
    bool& searched = leftMisses ? misses.searchedB : misses.searchedA;
    if (searched) return false;
    searched = true;
    double x[kNodes];
    placeNodes(misses.a, misses.b, x);
    double step;
    // Located to the last digit: the jump is between s.x and the double next to it.
    const double j = leftMisses
                         ? locateJump(f_, x[kNodes - 1], misses.y[kNodes - 1], s.x, s.y, &step)
                         : locateJump(f_, s.x, s.y, x[0], misses.y[0], &step);
    const double next = leftMisses ? s.x : std::nextafter(s.x, misses.b);
    if (j != next || !std::isfinite(step)) return false;
    left->stepB = step;
    return true;
  }

  // Splits every panel that missed what it holds. False when f has no value
  // on a stretch.
  bool splitSurprised() {
    for (int i = 0; i < panels_.size(); ++i)
      if (panels_[i].alive && panels_[i].surprised && !panels_[i].frozen && !splitPanel(i))
        return false;
    rebuildHeaps();
    resum();
    return true;
  }

  // Whether the panel lies within a few of its widths of a singular point
  // (an end of the range counts where the first look found f unsettled
  // there), where the function is beyond what its polynomial can follow.
  bool nearSingular(const Panel& p) const {
    const double reach = kSingularReach * (p.b - p.a);
    auto at = std::lower_bound(singular_.begin(), singular_.end(), p.a - reach);
    return at != singular_.end() && *at <= p.b + reach;
  }

  // The polynomial of panel i, made once (once more where a singular point
  // found since has it beside one). The reference holds until the next
  // panel's polynomial is made.
  const Interpolant& polynomial(int i) {
    std::vector<int>& at = store_.polynomialAt;
    std::vector<Interpolant>& made = store_.polynomials;
    if (at.size() < static_cast<std::size_t>(panels_.size())) at.resize(panels_.size(), -1);
    const bool beside = nearSingular(panels_[i]);
    if (at[i] >= 0 && (at[i] & 1) == beside) return made[at[i] >> 1];
    at[i] = 2 * static_cast<int>(made.size()) + beside;
    made.emplace_back(panels_[i], beside);
    return made.back();
  }

  // Notes a singular point where the range was split.
  void noteSingular(double x) {
    singular_.insert(std::lower_bound(singular_.begin(), singular_.end(), x), x);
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

  // The target is met: what is left to check before the result is believed
  // (jumps hidden between panels, values the panels do not reproduce).
  Outcome acceptance(bool extrapolated) {
    bool undefined = false;
    if (splitHiddenJumps(&undefined)) return Outcome::Going;
    if (undefined) return Outcome::Undefined;
    if (checkSeen()) return splitSurprised() ? Outcome::Going : Outcome::Undefined;
    if (!extrapolated && err_ > goal(area_)) return Outcome::Going;
    return extrapolated ? Outcome::Extrapolated : Outcome::Accepted;
  }

  // Whether the work stops short of the target: the budget spent, nothing
  // left to refine, or rounding or frozen panels in the way, so that the
  // target cannot be met. An estimate that falls slowly (over many kinks or
  // steps, each found in turn) goes on while the budget lasts.
  bool stopping() {
    if (f_.count() >= budget_ || (large_.empty() && small_.empty())) return true;
    if (roundoffHits_ >= kMaxRoundoffHits) return true;
    // A frozen panel's error can only be extrapolated away, which needs the
    // levels it no longer gives.
    if (errFrozen_ > kAcceptFactor * goal(area_) && errFrozen_ > kFrozenShare * err_) return true;
    return false;
  }

  // The panel to refine: the worst large one while the large panels are
  // worked on before an extrapolation, else the worst of all.
  std::vector<int>& worstHeap() {
    if (large_.empty()) return small_;
    if (!extrapolating_ && !small_.empty() &&
        panels_[small_.front()].error > panels_[large_.front()].error)
      return small_;
    return large_;
  }

  // What the small panels hold: the error of those away from singular
  // points, and how far the rounding of their nodes can move their sum.
  struct Small {
    double awayFromSingular = 0, drift = 0;
  };
  Small smallPanels() {
    Small sum;
    for (int i : small_) {
      const Panel& p = panels_[i];
      sum.drift += p.drift;
      if (nearSingular(p)) continue;
      const double end = closedIn(i);
      if (std::isnan(end)) sum.awayFromSingular += p.error;
      else noteSingular(end);
    }
    return sum;
  }

  // The end of panel i that the refinement has closed in on, an end of each
  // of its last kClosingIn forebears as well (a cusp the look did not
  // single out, where the function bends too fast for any panel beside it);
  // NaN when there is none.
  double closedIn(int i) const {
    const Span& s = panels_.span(i);
    return s.sharedA >= kClosingIn ? s.a : s.sharedB >= kClosingIn ? s.b : kNaN;
  }

  // After a refinement that left the target unmet: once the large panels
  // are done, the rest of the error sits near singular points, where each
  // level of refinement gives the next element of a sequence to extrapolate.
  Outcome extrapolate() {
    if (!extrapolating_) {
      const bool worstIsLarge =
          !large_.empty() &&
          (small_.empty() || panels_[large_.front()].error >= panels_[small_.front()].error);
      if (worstIsLarge) return Outcome::Going;
      extrapolating_ = true;
    }
    if (erlarg_ > goal(area_) && !large_.empty()) return Outcome::Going;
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
    // The limit stands in for the small panels' errors only beside singular
    // points; the error of the others stays. It is known no better than the
    // sums it comes from, which move as the small panels' nodes round.
    const Small small = smallPanels();
    const double extrapolation = std::max(lim.error, small.drift);
    const double error = extrapolation + erlarg_ + small.awayFromSingular;
    if (settling() && ext_.size() >= 3 && absolute && error < best_.error) {
      best_ = {lim.value, error};
      // An extrapolated limit is known to what rounding leaves in the sums,
      // amplified by the table: it meets the looser target.
      if (extrapolation <= kAcceptFactor * goal(lim.value) &&
          error - extrapolation <= goal(lim.value))
        return acceptance(true);
    }
    extrapolating_ = false;
    nextLevel();
    return Outcome::Going;
  }

  // One step of the refinement.
  Outcome step() {
    if (converged()) return acceptance(false);
    if (stopping()) return Outcome::Stopped;
    if (!refineTop(worstHeap())) return Outcome::Undefined;
    if (err_ <= goal(area_)) return Outcome::Going;
    return extrapolate();
  }

  QuadratureResult refine() {
    resum();
    // The panels as the first look left them are the first level.
    levels_.push_back(area_);
    ext_.add(area_);
    extAbs_.add(l1_);
    Outcome outcome = Outcome::Going;
    while (outcome == Outcome::Going) outcome = step();
    return result(outcome);
  }

  QuadratureResult result(Outcome outcome) {
    QuadratureResult r{QuadratureResult::NonFinite, 0, kInf, static_cast<int>(f_.count())};
    if (outcome == Outcome::Undefined) return r;
    // Stopped short: every panel is compared with what it holds before its
    // sum is taken for near enough.
    const bool missed = outcome == Outcome::Stopped && checkSeen();
    resum();
    const double area = compensatedArea();
    const bool accepted = outcome == Outcome::Accepted || outcome == Outcome::Extrapolated;
    // Stopped short: the better of the plain sum and the extrapolation.
    const bool extrapolated = outcome == Outcome::Extrapolated || (!accepted && best_.error < err_);
    r.value = extrapolated ? best_.value : area;
    r.error = extrapolated ? best_.error : err_;
    bool good = accepted || (!missed && r.error <= kAcceptFactor * goal(r.value, !extrapolated));
    // An extrapolation far from the sum it extrapolates is not believed.
    if (good && extrapolated &&
        std::max(std::fabs(r.value), std::fabs(area)) > kCancellation * l1_) {
      const double ratio = r.value / area;
      if (!(ratio > 1 / kExtrapolationReach && ratio < kExtrapolationReach)) good = false;
    }
    r.status = good && std::isfinite(r.value) ? QuadratureResult::Converged
                                              : QuadratureResult::NotConverged;
    return r;
  }

  Sampler f_;
  const int budget_;
  double a_ = 0, b_ = 0;  // the range
  Storage& store_;
  Panels& panels_ = store_.panels;          // every panel, split ones too
  std::vector<int>& large_ = store_.large;  // max-heaps by error
  std::vector<int>& small_ = store_.small;
  int smallLevel_ = 1;  // panels of this level or deeper are small
  double area_ = 0, err_ = 0, l1_ = 0, erlarg_ = 0;
  double drift_ = 0;        // what rounding of the nodes' places leaves in the sum
  double errFrozen_ = 0;    // the error of the frozen panels, which stays
  int sinceResum_ = 0;      // refinements since the sums were made afresh
  bool driftSeen_ = false;  // the running error sum was below the target, the sum afresh not
  int roundoffHits_ = 0;    // halvings that rounding kept from improving
  EpsilonTable ext_;
  EpsilonTable extAbs_;                          // the same for the integrals of |f|
  std::vector<double>& levels_ = store_.levels;  // the sums at each extrapolation
  bool extrapolating_ = false;
  int singularSplits_ = 0;
  SeenValues seen_{store_.look.seen, store_.kept, store_.extra, store_.held};
  // The singular points, ascending: the ends where f does not settle, and
  // the points where f has no value or grows without bound.
  std::vector<double>& singular_ = store_.singular;
  struct Best {
    double value, error;
  } best_{0, kInf};  // the best extrapolation so far
};

}  // namespace

int pointBudget(std::size_t formulaWork) {
  // The work of a point is the formula's (about 2 ns an operation of
  // arithmetic) and what the quadrature spends around the point
  // (kPointOverhead).
  // 31 million operations are 50 to 60 ms, whatever the formula's length;
  // the least number of points is room for the preview's points, so that a
  // formula of thousands of library calls keeps to the time as well.
  constexpr std::size_t kWork = 31'000'000, kLeast = 200;
  return static_cast<int>(
      std::clamp<std::size_t>(kWork / (kPointOverhead + formulaWork), kLeast, kMaxEvaluations));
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
  thread_local Storage store;
  Integration run(f, maxEvaluations, store);
  r = run.run(a, b, look);
  r.value *= sign;
  return r;
}

}  // namespace orveval
