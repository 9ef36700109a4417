#include "orveval/formulasteps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orveval {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A formula with more steps and bends than this, or whose arguments hold
// more than this many times its operations (steps nested inside one
// another), has none looked at.
constexpr std::size_t kMostSteps = 32, kMostCopied = 4;
// The secant steps that find a crossing, at most; where the bracket has not
// halved in this many steps it is halved, so that a crossing the secant
// approaches from one side only is reached all the same.
constexpr int kMostSecants = 200, kHalveEvery = 4;
// Ends this many doubles apart are tried double by double.
constexpr double kCloseUlps = 4;
constexpr double kInf = std::numeric_limits<double>::infinity();
// The first grid of an argument, and how many times finer each next one is.
constexpr int kFirstGrid = 256, kFiner = 4;
// The slope of an argument at a point of the grid: from its value a small
// share of the grid's step further on.
constexpr double kNudge = 0x1p-20;
// An argument runs one way between two points where the slopes at both and
// from one to the other agree in sign and to within this factor: a grid so
// coarse that it steps over whole periods of sin(x) sees its values drift
// slowly, and slopes far steeper than the drift at its points.
constexpr double kSlopesAgree = 4;
// Slopes s and t at two points of the grid h apart carry the argument at
// most (|s| + |t|) h times this beyond them, where it turns between them:
// four times what a parabola turning there reaches.
constexpr double kSlopeReach = 0.5;

// The steps and bends whose stairs the finder knows.
bool stepsOrBends(Fn f) {
  const Stairs s = row(f).stairs;
  return s == Stairs::Floor || s == Stairs::Trunc || s == Stairs::Sign || s == Stairs::Fold;
}

}  // namespace

FormulaSteps::FormulaSteps(const Program& p) {
  if (p.impure) return;
  std::size_t copied = 0;
  for (std::size_t k = 0; k < p.code.size(); ++k) {
    const Node& n = p.code[k];
    if (n.op != Op::Call || !stepsOrBends(static_cast<Fn>(n.aux))) continue;
    // The argument is the shortest run of operations before the call that
    // leaves one value: every shorter one ends short of operands.
    std::size_t from = k;
    for (int total = 0; from > 0 && total != 1;) total += 1 - operands(p.code[--from].op);
    Step s{part(p, from, k), static_cast<Fn>(n.aux)};
    // An argument without x never changes stair.
    if (!s.argument.usesX) continue;
    copied += s.argument.code.size();
    // So many steps, or arguments so long, cost more to look at than the
    // halving they would spare: none is looked at.
    if (steps_.size() == kMostSteps || copied > kMostCopied * p.code.size()) {
      steps_.clear();
      return;
    }
    steps_.push_back(std::move(s));
  }
}

double FormulaSteps::stair(Fn fn, double g) {
  switch (fn) {
    case Fn::Int: return std::floor(g);
    case Fn::Fix: return std::trunc(g);
    default: return g > 0 ? 1 : g < 0 ? -1 : g == 0 ? 0 : kNaN;
  }
}

double FormulaSteps::at(const Step& s, double x) const {
  ++evaluations_;
  return evaluate(s.argument, x, ctx_);
}

double FormulaSteps::locate(double l, double r) const {
  double found = kNaN;
  int crossings = 0;
  for (const Step& s : steps_) {
    const double gl = at(s, l), gr = at(s, r);
    const double kl = stair(s.fn, gl), kr = stair(s.fn, gr);
    if (std::isnan(kl) || std::isnan(kr)) return kNaN;
    if (kl == kr) continue;
    // More stairs than one between: more than one jump.
    const bool whole = s.fn == Fn::Int || s.fn == Fn::Fix;
    if ((whole && std::fabs(kl - kr) != 1) || ++crossings > 1) return kNaN;
    found = cross(s, l, gl, r, gr);
  }
  return found;
}

bool FormulaSteps::crossings(double lo, double hi, long most, std::vector<Crossing>& out) const {
  out.clear();
  if (steps_.empty()) return false;
  long spent = 0;
  std::vector<double> x, g, nudged, slope;
  for (const Step& s : steps_) {
    for (long n = kFirstGrid;; n *= kFiner) {
      if (spent + 2 * n > most) return false;
      spent += 2 * n;
      x.resize(n), g.resize(n), nudged.resize(n), slope.resize(n);
      const double h = (hi - lo) / n, nudge = h * kNudge;
      for (long i = 0; i < n; ++i) x[i] = lo + (hi - lo) * ((i + 0.5) / n);
      evaluate(s.argument, x.data(), g.data(), static_cast<int>(n), ctx_);
      for (long i = 0; i < n; ++i) nudged[i] = x[i] + nudge;
      evaluate(s.argument, nudged.data(), slope.data(), static_cast<int>(n), ctx_);
      for (long i = 0; i < n; ++i) slope[i] = (slope[i] - g[i]) / nudge;
      evaluations_ += 2 * n;
      if (!resolves(s.fn, g.data(), slope.data(), h, n)) continue;
      // Between neighbours of the grid, and between each end's nearest
      // double and the grid's point nearest that end, half a step away: one
      // stair apart there is one crossing (more are left to the halving).
      auto between = [&](double l, double gl, double r, double gr) {
        const double kl = stair(s.fn, gl), kr = stair(s.fn, gr);
        if (kl == kr || std::isnan(kl) || std::isnan(kr)) return;
        const double at = cross(s, l, gl, r, gr);
        if (!std::isnan(at)) out.push_back({at, s.fn != Fn::Abs});
      };
      const double first = std::nextafter(lo, hi), last = std::nextafter(hi, lo);
      if (first < x[0]) between(first, this->at(s, first), x[0], g[0]);
      for (long i = 0; i + 1 < n; ++i) between(x[i], g[i], x[i + 1], g[i + 1]);
      if (last > x[n - 1]) between(x[n - 1], g[n - 1], last, this->at(s, last));
      break;
    }
  }
  std::sort(out.begin(), out.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
  return true;
}

bool FormulaSteps::resolves(Fn fn, const double* g, const double* slope, double h, long n) {
  // The distance from g to the nearest edge of its stair.
  auto toEdge = [fn](double v) {
    if (fn == Fn::Sgn || fn == Fn::Abs) return std::fabs(v);
    const double k = stair(fn, v);
    return std::min(std::fabs(v - k), std::fabs(k + (v < 0 && fn == Fn::Fix ? -1 : 1) - v));
  };
  for (long i = 0; i + 1 < n; ++i) {
    const double kl = stair(fn, g[i]), kr = stair(fn, g[i + 1]);
    if (std::isnan(kl) || std::isnan(kr)) continue;
    // Between neighbours a stair apart: one crossing.
    if (kl != kr) {
      if ((fn == Fn::Int || fn == Fn::Fix) && std::fabs(kl - kr) != 1) return false;
      continue;
    }
    // On one stair: no crossing where the argument runs one way between
    // them, as the slope from one to the other and those at both say, or
    // where its slopes cannot carry it to the stair's edge.
    const double chord = (g[i + 1] - g[i]) / h, a = slope[i], b = slope[i + 1];
    auto near = [chord](double s) {
      return s * chord > 0 && std::fabs(s) <= kSlopesAgree * std::fabs(chord) &&
             std::fabs(chord) <= kSlopesAgree * std::fabs(s);
    };
    if (near(a) && near(b)) continue;
    if (!(kSlopeReach * (std::fabs(a) + std::fabs(b)) * h <
          std::min(toEdge(g[i]), toEdge(g[i + 1]))))
      return false;
  }
  return true;
}

double FormulaSteps::cross(const Step& s, double l, double gl, double r, double gr) const {
  const double kl = stair(s.fn, gl), kr = stair(s.fn, gr);
  // The value the argument crosses: the whole number between two stairs of
  // int; of fix, the one further from 0 (its stair 0 spans -1 to 1); 0 for
  // sgn and abs.
  double boundary = 0;
  if (s.fn == Fn::Int) boundary = std::max(kl, kr);
  if (s.fn == Fn::Fix) boundary = std::max(kl, kr) > 0 ? std::max(kl, kr) : std::min(kl, kr);
  // Illinois' rule on the distance from the boundary, the side told by the
  // stair, until the two ends lie a few doubles apart; those are then tried
  // in turn. Where the argument lands on the boundary (a linear one, as x in
  // int(x)), the double before it settles it at once.
  double a = l, fa = gl - boundary, b = r, fb = gr - boundary;
  double width = b - a;
  int lastSide = 0;
  for (int step = 1; step <= kMostSecants; ++step) {
    if (b - a <= kCloseUlps * (std::nextafter(std::fabs(b), kInf) - std::fabs(b)) ||
        b - a <= kCloseUlps * (std::nextafter(std::fabs(a), kInf) - std::fabs(a))) {
      for (double x = std::nextafter(a, b); x < b; x = std::nextafter(x, b))
        if (stair(s.fn, at(s, x)) != kl) return x;
      return b;
    }
    const double middle = a + 0.5 * (b - a);
    double m = a - fa * (b - a) / (fb - fa);
    // Where the bracket has not halved in kHalveEvery steps, it is halved.
    if (step % kHalveEvery == 0) {
      if (!(b - a < 0.5 * width)) m = middle;
      width = b - a;
    }
    // The secant rounded onto an end: the double beside it.
    if (m <= a) m = std::nextafter(a, b);
    if (m >= b) m = std::nextafter(b, a);
    if (std::isnan(m)) m = middle;
    const double g = at(s, m);
    const double k = stair(s.fn, g);
    if (std::isnan(k)) return kNaN;
    // A step that moved the end by a few doubles only: the double beside
    // it towards the other end may well be past the crossing already.
    const bool small = std::fabs(m - (k == kl ? a : b)) <=
                       kCloseUlps * (std::nextafter(std::fabs(m), kInf) - std::fabs(m));
    if (k == kl) {
      a = m, fa = g - boundary;
      if (lastSide == -1) fb *= 0.5;
      lastSide = -1;
      if (small || fa == 0) {
        const double next = std::nextafter(a, b);
        if (next == b || stair(s.fn, at(s, next)) != kl) return next;
      }
    } else {
      b = m, fb = g - boundary;
      if (lastSide == 1) fa *= 0.5;
      lastSide = 1;
      if ((small || g == boundary) && stair(s.fn, at(s, std::nextafter(b, a))) == kl) return b;
    }
  }
  return kNaN;
}

}  // namespace orveval
