#include "orveval/formulaintegrand.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>

#include "orveval/interval.h"

namespace orveval {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A value whose error bound is within this share of its size, or of the
// function's size where it is smaller (its mean size at the preview's
// points, or the largest value given so far), keeps the digits that count: an
// integral of values all so close is still right to ten digits. Values
// further off are no longer rounding of the usual kind (a formula's
// argument known to a few units in its last place, times its frequency) but
// what cancellation leaves beside the points where it cancels, and are
// computed again.
constexpr double kKeptDigits = 0x1p-36;
// A preview point whose value is known no better than this share of its
// size (or of the function's mean size) shows cancellation, and the values
// carry their bounds from then on: a share far beyond what a formula's
// argument rounded at a large x times a high frequency leaves (sin(x^2) at
// 300), which would otherwise have every value computed again.
constexpr double kFewDigits = 0x1p-30;
// The precisions a value in doubt is computed in, in turn; beyond them a
// point has no value.
constexpr Wider kLadder[] = {Wider::Bits128, Wider::Bits256};
constexpr int kRungs = static_cast<int>(std::size(kLadder));
// A sum of more terms than this is computed again as one formula.
constexpr std::size_t kMostTerms = 256;
// The precisions that tell rounding from a gap of f's, in turn: twice and
// four times the ladder's last, the first nearly always enough at the edge
// of a stretch the ladder left without value.
constexpr Wider kFiner[] = {Wider::Bits512, Wider::Bits1024};
// What an operation of arithmetic and a call of the library's functions
// cost in each precision, in operations of a double (the budget's unit):
// measured on sums, products, exp, sin and ln, with room to spare.
constexpr long kWideArithmetic[] = {200, 450, 800, 1'500};
constexpr long kWideCall[] = {3'000, 10'000, 60'000, 200'000};
// What a function of the library (a sine, an exponential, a logarithm) or a
// power costs in double precision, in operations of arithmetic: 15 to 20 ns
// against about 2. A square root is one instruction of the processor.
constexpr long kLibraryCall = 8;
// What the bound of a value's rounding costs beside the value, for each of
// the formula's operations, in operations of a double.
constexpr double kBoundedOperation = 1.5;
// What a slope with the bound of its change costs, for each of the formula's
// operations, in operations of a double.
constexpr double kSlopeOperation = 4;

// Whether n calls a function of the table or raises to a power.
bool callsOrRaises(const Node& n) {
  return n.op == Op::Call || n.op == Op::Pow || n.op == Op::PowC;
}

// Whether n costs a call of the library (a step, a bend and a square root
// cost as much as a sum).
bool callsTheLibrary(const Node& n) {
  if (!callsOrRaises(n)) return false;
  if (n.op != Op::Call) return true;
  return row(static_cast<Fn>(n.aux)).cost > 0;
}

}  // namespace

long pointWork(const Program& p) {
  long work = 0;
  for (const Node& n : p.code) work += callsTheLibrary(n) ? kLibraryCall : 1;
  return work;
}

FormulaIntegrand::FormulaIntegrand(const Program& p, EvalContext& ctx, double lo, double hi,
                                   long budget)
    : p_(p),
      ctx_(ctx),
      lo_(std::min(lo, hi)),
      hi_(std::max(lo, hi)),
      budget_(budget),
      perPoint_(kPointOverhead + pointWork(p)),
      steps_(p) {
  for (const Node& n : p.code) calls_ += callsOrRaises(n);
}

void FormulaIntegrand::preview(const double* x, double* y, int n) {
  errors_.resize(std::max<std::size_t>(errors_.size(), n));
  evaluateBounded(p_, x, y, errors_.data(), n, ctx_);
  double sum = 0;
  int counted = 0;
  for (int i = 0; i < n; ++i)
    if (std::isfinite(y[i])) sum += std::fabs(y[i]), ++counted;
  scale_ = counted > 0 ? sum / counted : 0;
  bool doubt = false;
  for (int i = 0; i < n; ++i)
    doubt |= !(errors_[i] <= kFewDigits * std::max(std::fabs(y[i]), scale_));
  // A formula that reads the clock or the random generator is taken as it
  // comes.
  bounded_ = !p_.impure && (doubt || !definedOver(p_, lo_, hi_));
  if (!bounded_) return;
  // Where the points show no size at all (0 at every one), nothing yet
  // tells a value's rounding from its size: the values stand as they come
  // (those without a value are computed again).
  refineRuns(x, y, n, scale_ > 0);
}

double FormulaIntegrand::operator()(double x) const {
  if (!bounded_) return evaluate(p_, x, ctx_);
  bound(1);
  const ValueBound r = evaluateBounded(p_, x, ctx_);
  if (std::isfinite(r.v) && settled(r.v, r.e)) {
    largest_ = std::max(largest_, std::fabs(r.v));
    return r.v;
  }
  return refined(x, r.v, 0).v;
}

void FormulaIntegrand::operator()(const double* x, double* y, int n) const {
  if (!bounded_) return evaluate(p_, x, y, n, ctx_);
  bound(n);
  errors_.resize(std::max<std::size_t>(errors_.size(), n));
  evaluateBounded(p_, x, y, errors_.data(), n, ctx_);
  refineRuns(x, y, n, true);
}

void FormulaIntegrand::refineRuns(const double* x, double* y, int n, bool sized) const {
  // The values settled first, so that the others are judged against the
  // largest of them as well.
  for (int i = 0; i < n; ++i)
    if (std::isfinite(y[i]) && settled(y[i], errors_[i]))
      largest_ = std::max(largest_, std::fabs(y[i]));
  auto inDoubt = [&](int i) {
    return !std::isfinite(y[i]) || (sized && !settled(y[i], errors_[i]));
  };
  for (int i = 0; i < n; ++i) {
    if (!inDoubt(i)) continue;
    int j = i;
    while (j + 1 < n && inDoubt(j + 1)) ++j;
    // Inwards from both ends of the run, each point starting at the rung its
    // neighbour outside needed; a side stops at the first point beyond the
    // ladder. A side that has a settled value outside (beside the run, or
    // one it settled) has seen the rounding grow towards that point: the
    // values beyond it are beyond reach too.
    struct Side {
      int at, step, rung;
      bool going, anchored;
    } sides[2] = {{i, 1, 0, true, i > 0}, {j, -1, 0, true, j + 1 < n}};
    int left = j - i + 1;
    bool beyond = false;
    while (left > 0 && (sides[0].going || sides[1].going)) {
      for (Side& s : sides) {
        if (!s.going || left == 0) continue;
        const Refined r = refined(x[s.at], y[s.at], s.rung);
        y[s.at] = r.v;
        s.at += s.step, s.rung = r.rung, --left;
        s.going = r.rung < kRungs;
        beyond |= !s.going && s.anchored;
        s.anchored |= s.going;
      }
    }
    // Between the two sides: each value on its own where neither side had
    // a settled value outside (a run between two removable points).
    for (int k = sides[0].at; k <= sides[1].at; ++k)
      y[k] = beyond ? kNaN : refined(x[k], y[k], 0).v;
    i = j;
  }
}

bool FormulaIntegrand::slopes(const double* x, const double* within, double* d, double* e,
                              int n) const {
  if (p_.impure) return false;
  boundWork_ += n * kSlopeOperation * static_cast<double>(p_.code.size()) / perPoint_;
  for (int i = 0; i < n; ++i) {
    const SlopeBound s = slopeWithin(p_, x[i], within[i], ctx_);
    d[i] = s.d, e[i] = s.e;
  }
  return true;
}

bool FormulaIntegrand::settled(double v, double e, double share) const {
  return e <= kKeptDigits * std::max({std::fabs(v), scale_, largest_}) / share;
}

void FormulaIntegrand::bound(int n) const {
  boundWork_ += n * kBoundedOperation * static_cast<double>(p_.code.size()) / perPoint_;
}

bool FormulaIntegrand::spend(Wider w, long ops, long calls) const {
  const int k = static_cast<int>(w);
  const long cost = static_cast<long>(
      static_cast<double>((ops - calls) * kWideArithmetic[k] + calls * kWideCall[k]) / perPoint_);
  if (work() + cost > budget_) return false;
  work_ += cost;
  return true;
}

bool FormulaIntegrand::terms() const {
  if (split_) return !terms_.empty();
  split_ = true;
  const std::vector<Node>& code = p_.code;
  const int n = static_cast<int>(code.size());
  // Where the part of the formula each operation ends begins.
  std::vector<int> begins(n), stack;
  for (int i = 0; i < n; ++i) {
    int b = i;
    for (int k = operands(code[i].op); k > 0; --k) b = stack.back(), stack.pop_back();
    stack.push_back(b);
    begins[i] = b;
  }
  // The parts [from, to) still to split, with their signs; the last taken
  // first, so that the terms come in order.
  struct Part {
    int from, to;
    double sign;
  };
  std::vector<Part> parts{{0, n, 1}};
  while (!parts.empty() && terms_.size() <= kMostTerms) {
    const Part part = parts.back();
    parts.pop_back();
    const Op op = code[part.to - 1].op;
    if (op == Op::Add || op == Op::Sub) {
      const int right = begins[part.to - 2];
      parts.push_back({right, part.to - 1, op == Op::Sub ? -part.sign : part.sign});
      parts.push_back({part.from, right, part.sign});
      continue;
    }
    if (op == Op::Neg) {
      parts.push_back({part.from, part.to - 1, -part.sign});
      continue;
    }
    Term& t = terms_.emplace_back();
    t.sign = part.sign;
    t.p = orveval::part(p_, part.from, part.to);
    t.calls = std::count_if(t.p.code.begin(), t.p.code.end(), callsOrRaises);
  }
  // One term is the formula itself; so many cost more one by one than
  // together.
  if (terms_.size() < 2 || terms_.size() > kMostTerms) terms_.clear();
  return !terms_.empty();
}

FormulaIntegrand::Refined FormulaIntegrand::refinedByTerms(double x, double y, int from) const {
  const double n = static_cast<double>(terms_.size());
  bound(1);
  double v = 0, e = 0, size = 0;
  int rung = from;
  for (const Term& t : terms_) {
    const ValueBound d = evaluateBounded(t.p, x, ctx_);
    double tv = d.v, te = d.e;
    // Each term keeps its share of the digits that count.
    if (!std::isfinite(tv) || !settled(tv, te, n)) {
      int k = from;
      for (; k < kRungs; ++k) {
        if (!spend(kLadder[k], static_cast<long>(t.p.code.size()), t.calls)) return {y, k};
        const WideValue r = evaluateWider(t.p, x, kLadder[k]);
        if (r.divides || std::isnan(r.v)) continue;
        if (r.failed || std::isinf(r.v)) return {y, -1};
        if (settled(r.v, r.e, n)) {
          tv = r.v, te = r.e;
          break;
        }
      }
      if (k == kRungs) return {kNaN, kRungs};
      rung = std::max(rung, k);
    }
    v += t.sign * tv;
    e += te;
    size += std::fabs(tv);
  }
  // The sum's own rounding.
  e += n * DBL_EPSILON * size;
  if (!settled(v, e)) return {y, -1};
  largest_ = std::max(largest_, std::fabs(v));
  return {v, rung};
}

FormulaIntegrand::Refined FormulaIntegrand::refined(double x, double y, int from) const {
  if (p_.impure) return {y, from};
  if (terms()) {
    const Refined r = refinedByTerms(x, y, from);
    if (r.rung >= 0) return r;
  }
  const long ops = static_cast<long>(p_.code.size());
  for (int k = from; k < kRungs; ++k) {
    // With the budget spent, a value is taken as it is.
    if (!spend(kLadder[k], ops, calls_)) return {y, k};
    const WideValue r = evaluateWider(p_, x, kLadder[k]);
    // 0 as rounding leaves it, perhaps: more precision may tell.
    if (r.divides || std::isnan(r.v)) continue;
    // Beyond the largest double, as a double has it.
    if (std::isinf(r.v)) return {r.v, k};
    // A step on the way beyond the largest double: as a double has it.
    if (r.failed) return {y, k};
    if (settled(r.v, r.e)) {
      largest_ = std::max(largest_, std::fabs(r.v));
      return {r.v, k};
    }
  }
  return {kNaN, kRungs};
}

bool FormulaIntegrand::settlesFiner(double x) const {
  if (p_.impure) return false;
  // Term by term, only those in doubt; without terms the formula as one.
  const bool split = terms();
  const double n = split ? static_cast<double>(terms_.size()) : 1;
  auto settles = [&](const Program& p, long calls) {
    if (split) {
      bound(1);
      const ValueBound d = evaluateBounded(p, x, ctx_);
      if (std::isfinite(d.v) && settled(d.v, d.e, n)) return true;
    }
    for (const Wider w : kFiner) {
      if (!spend(w, static_cast<long>(p.code.size()), calls)) return false;
      const WideValue r = evaluateWider(p, x, w);
      // A value beyond the largest double is none: the stretch where f
      // overflows stays however precise the arithmetic.
      if (r.failed || std::isinf(r.v)) return false;
      if (!r.divides && std::isfinite(r.v) && settled(r.v, r.e, n)) return true;
    }
    return false;
  };
  if (!split) return settles(p_, calls_);
  return std::all_of(terms_.begin(), terms_.end(),
                     [&](const Term& t) { return settles(t.p, t.calls); });
}

}  // namespace orveval
