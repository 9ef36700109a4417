#include "analysis/scanengine.h"

#include "common/runtime.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// The roots' and the critical points' test: a value that rounds to 0 at this
// many decimals.
constexpr int kZeroDecimals = 3;

// v rounded to n decimals (halves to even) is 0. Values clearly away from 0
// are told apart without rounding; a value that is not finite never is 0.
bool roundsToZero(double v, int decimals) {
  static constexpr double kLimits[] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6};
  const double limit = kLimits[decimals];
  if (!(std::fabs(v) <= limit)) return false;
  return rt::RoundHalfEven(v, decimals) == 0;
}

// a and b are equal once rounded to 2 decimals; both must be finite.
bool equalTo2Decimals(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  if (!(std::fabs(a - b) <= 0.02)) return false;
  return rt::RoundHalfEven(a, 2) == rt::RoundHalfEven(b, 2);
}

}  // namespace

// ---- ScanEngine -----------------------------------------------------------------

ScanEngine::ScanEngine(double xmin, double xmax, double step, StepTest& test)
    : xmin_(xmin), xmax_(xmax), step_(step), x_(xmin), test_(test) {}

ScanEngine::State ScanEngine::run(std::chrono::nanoseconds budget) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + budget;
  // The clock is read after one step, then after twice as many each time up
  // to kChunk: quick steps rarely look at it, and a slice of slow steps (a
  // formula of many thousand characters, parsed anew at each x) ends at most
  // about twice its budget.
  constexpr long long kChunk = 256;
  long long chunk = 1;
  while (runSteps(chunk) == State::Running) {
    if (Clock::now() >= deadline) break;
    chunk = std::min(2 * chunk, kChunk);
  }
  return state_;
}

ScanEngine::State ScanEngine::runToEnd() {
  while (runSteps(1 << 20) == State::Running) {}
  return state_;
}

ScanEngine::State ScanEngine::runSteps(long long maxSteps) {
  const double span = xmax_ - xmin_;
  for (long long n = 0; n < maxSteps && state_ == State::Running; ++n) {
    if (stopRequested_) return state_ = State::Stopped;
    if (!(step_ >= 0 ? x_ <= xmax_ : x_ >= xmax_)) return state_ = State::NotFound;
    // Progress of this step; a range of no width cannot be divided.
    const double p = (x_ - xmin_) * 100 / span;
    if (!std::isfinite(p)) return state_ = State::Failed;
    progress_ = static_cast<int>(std::nearbyint(p));
    ++steps_;
    xLen_ = formula::WriteNumber(x_, xText_);
    bool hit = false;
    try {
      hit = test_.test(x_, std::string_view(xText_, xLen_));
    } catch (...) { return state_ = State::Failed; }
    if (hit) return state_ = State::Hit;
    const double next = x_ + step_;
    if (!std::isfinite(next)) return state_ = State::Failed;
    if (next == x_) return state_ = State::Refused;
    x_ = next;
  }
  return state_;
}

// ---- per-step tests ---------------------------------------------------------------

orveval::FormulaControl& UseControl(orveval::FormulaControl* c) {
  if (!c) throw orveval::ControlError(5, "no evaluator control");
  return *c;
}

bool RootStep::test(double, std::string_view xText) {
  f_.fill(buf_, xText);
  UseControl(c_).setFormula(buf_);
  return roundsToZero(c_->value(), kZeroDecimals);
}

CriticalStep::CriticalStep(orveval::FormulaControl* c, const QString& formula)
    : c_(c), diff_(QStringLiteral("diff(%1)").arg(formula).toStdString()) {
  push_.reserve(formula::kNumberTextSize + 8);
  // The test reads of the derivative only whether it rounds to 0: a step
  // that a double settles is not computed again in more precision.
  if (c_) c_->setDerivativeNeed(orveval::DigitsNeed::zeroAt(kZeroDecimals));
}

bool CriticalStep::test(double, std::string_view xText) {
  push_.assign("Push(");
  push_.append(xText);
  push_.push_back(')');
  UseControl(c_).setFormula(push_);
  c_->setFormula(diff_);
  last = c_->value();
  return roundsToZero(last, kZeroDecimals);
}

bool IntersectionStep::test(double, std::string_view xText) {
  f1_.fill(buf1_, xText);
  f2_.fill(buf2_, xText);
  UseControl(c1_).setFormula(buf1_);
  UseControl(c2_).setFormula(buf2_);
  last1 = c1_->value();
  last2 = c2_->value();
  return equalTo2Decimals(last1, last2);
}

}  // namespace analysis
