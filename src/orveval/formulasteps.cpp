#include "orveval/formulasteps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orveval {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The secant steps that find a crossing, at most; every fourth halves the
// bracket, so that a crossing the secant approaches from one side only is
// reached all the same.
constexpr int kMostSteps = 200, kHalveEvery = 4;
// The first grid of an argument, and how many times finer each next one is:
// three, not two, so that a grid too coarse and the next one are not both
// too coarse in the same way (a grid that steps over whole periods of
// sin(x) but for a little sees that little drift the same at half the step).
constexpr int kFirstGrid = 256, kFiner = 3;
// Points of the grid for each stair the argument crosses: with fewer the
// grid may step over two crossings of an argument that turns back between
// its points (sin(x) crossing 0 twice a period).
constexpr int kPointsPerStair = 4;

// How many values an operation leaves on the stack, less those it takes.
int effect(Op op) {
  switch (op) {
    case Op::Const:
    case Op::Var: return 1;
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div:
    case Op::Pow: return -1;
    default: return 0;
  }
}

bool stepsOrBends(Fn f) { return f == Fn::Int || f == Fn::Fix || f == Fn::Sgn || f == Fn::Abs; }

}  // namespace

FormulaSteps::FormulaSteps(const Program& p) {
  if (p.impure) return;
  for (std::size_t k = 0; k < p.code.size(); ++k) {
    const Node& n = p.code[k];
    if (n.op != Op::Call || !stepsOrBends(static_cast<Fn>(n.aux))) continue;
    // The argument is the shortest run of operations before the call that
    // leaves one value: every shorter one ends short of operands.
    std::size_t from = k;
    for (int total = 0; from > 0 && total != 1;) total += effect(p.code[--from].op);
    Step s{{}, static_cast<Fn>(n.aux)};
    s.argument.code.assign(p.code.begin() + static_cast<std::ptrdiff_t>(from),
                           p.code.begin() + static_cast<std::ptrdiff_t>(k));
    int depth = 0;
    for (const Node& m : s.argument.code) {
      depth += effect(m.op);
      s.argument.stackNeed = std::max(s.argument.stackNeed, depth);
      s.argument.usesX |= m.op == Op::Var;
    }
    // An argument without x never changes stair.
    if (s.argument.usesX) steps_.push_back(std::move(s));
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
  std::vector<double> x, g;
  for (const Step& s : steps_) {
    // A grid too coarse sees fewer crossings than there are (sin(x) sampled
    // every 4 pi crosses 0 between a few of its points only): the grid is
    // believed where the one before it saw the same crossings.
    long before = -1;
    for (long n = kFirstGrid;; n *= kFiner) {
      if (spent + n > most) return false;
      spent += n;
      x.resize(n), g.resize(n);
      for (long i = 0; i < n; ++i) x[i] = lo + (hi - lo) * ((i + 0.5) / n);
      evaluate(s.argument, x.data(), g.data(), static_cast<int>(n), ctx_);
      evaluations_ += n;
      long changes = 0;
      bool resolved = true;
      for (long i = 0; i + 1 < n && resolved; ++i) {
        const double kl = stair(s.fn, g[i]), kr = stair(s.fn, g[i + 1]);
        if (kl == kr || std::isnan(kl) || std::isnan(kr)) continue;
        ++changes;
        resolved = !(s.fn == Fn::Int || s.fn == Fn::Fix) || std::fabs(kl - kr) == 1;
      }
      const bool same = changes == before;
      before = changes;
      if (!resolved || !same || changes * kPointsPerStair > n) continue;
      for (long i = 0; i + 1 < n; ++i) {
        const double kl = stair(s.fn, g[i]), kr = stair(s.fn, g[i + 1]);
        if (kl == kr || std::isnan(kl) || std::isnan(kr)) continue;
        const double at = cross(s, x[i], g[i], x[i + 1], g[i + 1]);
        if (!std::isnan(at)) out.push_back({at, s.fn != Fn::Abs});
      }
      break;
    }
  }
  std::sort(out.begin(), out.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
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
  // stair, until the two ends are neighbouring doubles. Each new end is
  // tried against the double beside it towards the other end first: where
  // the secant lands on the crossing (a linear argument, as x in int(x)),
  // that settles it at once.
  double a = l, fa = gl - boundary, b = r, fb = gr - boundary;
  int lastSide = 0;
  for (int step = 1; step <= kMostSteps; ++step) {
    const double middle = a + 0.5 * (b - a);
    if (!(middle > a && middle < b)) return b;
    double m = a - fa * (b - a) / (fb - fa);
    if (step % kHalveEvery == 0 || !(m > a && m < b)) m = middle;
    const double g = at(s, m);
    const double k = stair(s.fn, g);
    if (std::isnan(k)) return kNaN;
    if (k == kl) {
      a = m, fa = g - boundary;
      if (lastSide == -1) fb *= 0.5;
      lastSide = -1;
      const double next = std::nextafter(a, r);
      if (next == b) return b;
      if (stair(s.fn, at(s, next)) != kl) return next;
    } else {
      b = m, fb = g - boundary;
      if (lastSide == 1) fa *= 0.5;
      lastSide = 1;
      const double before = std::nextafter(b, l);
      if (before == a || stair(s.fn, at(s, before)) == kl) return b;
    }
  }
  return kNaN;
}

}  // namespace orveval
