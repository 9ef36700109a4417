#include "orveval/formulaintegrand.h"

#include <algorithm>
#include <cmath>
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
// The precision that tells rounding from a gap of f's.
constexpr Wider kFinest = Wider::Bits1024;
// What an operation of arithmetic and a call of the library's functions
// cost in each precision, in operations of a double (the budget's unit):
// measured on sums, products, exp, sin and ln, with room to spare.
constexpr long kWideArithmetic[] = {200, 450, 1'500};
constexpr long kWideCall[] = {3'000, 10'000, 200'000};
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
  const Fn f = static_cast<Fn>(n.aux);
  return f != Fn::Int && f != Fn::Fix && f != Fn::Sgn && f != Fn::Abs && f != Fn::Sqr;
}

}  // namespace

long pointWork(const Program& p) {
  long work = 0;
  for (const Node& n : p.code) work += callsTheLibrary(n) ? kLibraryCall : 1;
  return work;
}

FormulaIntegrand::FormulaIntegrand(const Program& p, EvalContext& ctx, double lo, double hi,
                                   long budget)
    : p_(p), ctx_(ctx), lo_(std::min(lo, hi)), hi_(std::max(lo, hi)), budget_(budget), steps_(p) {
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
  settle(x, y, n, scale_ > 0);
}

double FormulaIntegrand::operator()(double x) const {
  if (!bounded_) return evaluate(p_, x, ctx_);
  bound(1);
  const ValueBound r = evaluateBounded(p_, x, ctx_);
  if (!std::isfinite(r.v) || !settled(r.v, r.e)) return refined(x, r.v);
  largest_ = std::max(largest_, std::fabs(r.v));
  return r.v;
}

void FormulaIntegrand::operator()(const double* x, double* y, int n) const {
  if (!bounded_) return evaluate(p_, x, y, n, ctx_);
  bound(n);
  errors_.resize(std::max<std::size_t>(errors_.size(), n));
  evaluateBounded(p_, x, y, errors_.data(), n, ctx_);
  settle(x, y, n, true);
}

void FormulaIntegrand::settle(const double* x, double* y, int n, bool sized) const {
  // The values settled first, so that the others are judged against the
  // largest of them as well.
  for (int i = 0; i < n; ++i)
    if (std::isfinite(y[i]) && settled(y[i], errors_[i]))
      largest_ = std::max(largest_, std::fabs(y[i]));
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(y[i]) || (sized && !settled(y[i], errors_[i]))) y[i] = refined(x[i], y[i]);
}

bool FormulaIntegrand::slopes(const double* x, const double* within, double* d, double* e,
                              int n) const {
  if (p_.impure) return false;
  const double ops = static_cast<double>(p_.code.size());
  boundWork_ += n * kSlopeOperation * ops / (kPointOverhead + ops);
  for (int i = 0; i < n; ++i) {
    const SlopeBound s = slopeWithin(p_, x[i], within[i], ctx_);
    d[i] = s.d, e[i] = s.e;
  }
  return true;
}

bool FormulaIntegrand::settled(double v, double e) const {
  return e <= kKeptDigits * std::max({std::fabs(v), scale_, largest_});
}

void FormulaIntegrand::bound(int n) const {
  const double ops = static_cast<double>(p_.code.size());
  boundWork_ += n * kBoundedOperation * ops / (kPointOverhead + ops);
}

bool FormulaIntegrand::spend(Wider w) const {
  const long ops = static_cast<long>(p_.code.size());
  const int k = static_cast<int>(w);
  const long cost =
      ((ops - calls_) * kWideArithmetic[k] + calls_ * kWideCall[k]) / (kPointOverhead + ops);
  if (work() + cost > budget_) return false;
  work_ += cost;
  return true;
}

double FormulaIntegrand::refined(double x, double y) const {
  if (p_.impure) return y;
  for (const Wider w : kLadder) {
    // With the budget spent, a value is taken as it is.
    if (!spend(w)) return y;
    const WideValue r = evaluateWider(p_, x, w);
    // 0 as rounding leaves it, perhaps: more precision may tell.
    if (r.divides || std::isnan(r.v)) continue;
    // Beyond the largest double, as a double has it.
    if (std::isinf(r.v)) return r.v;
    // A step on the way beyond the largest double: as a double has it.
    if (r.failed) return y;
    if (settled(r.v, r.e)) {
      largest_ = std::max(largest_, std::fabs(r.v));
      return r.v;
    }
  }
  return kNaN;
}

bool FormulaIntegrand::settlesFiner(double x) const {
  if (p_.impure || !spend(kFinest)) return false;
  const WideValue r = evaluateWider(p_, x, kFinest);
  // A value beyond the largest double is none: the stretch where f
  // overflows stays however precise the arithmetic.
  return !r.divides && !r.failed && std::isfinite(r.v) && settled(r.v, r.e);
}

}  // namespace orveval
