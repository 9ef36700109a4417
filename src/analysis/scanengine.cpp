#include "analysis/scanengine.h"

#include "common/runtime.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace analysis {

namespace {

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

std::size_t WriteNumberText(double v, char* buf) {
  auto put = [buf](const char* s) {
    const std::size_t n = std::strlen(s);
    std::memcpy(buf, s, n);
    return n;
  };
  if (std::isnan(v)) return put("-1.#IND");
  if (std::isinf(v)) return put(v > 0 ? "1.#INF" : "-1.#INF");
  if (v == 0) return put("0");
  // printf's %.15g: 15 significant digits, trailing zeros dropped, exponent
  // form below 1E-4 and from 1E+15, exponent of at least two digits.
  const auto r = std::to_chars(buf, buf + kNumberTextSize, v, std::chars_format::general, 15);
  const std::size_t n = static_cast<std::size_t>(r.ptr - buf);
  for (std::size_t i = 0; i < n; ++i)
    if (buf[i] == 'e') buf[i] = 'E';
  return n;
}

QString NumberText(double v) {
  char buf[kNumberTextSize];
  const std::size_t n = WriteNumberText(v, buf);
  return QString::fromLatin1(buf, static_cast<qsizetype>(n));
}

bool IsUndefinedText(const QString& text) {
  static const char* const kTexts[] = {"-1.#INF", "1.#INF", "1.#IND", "-1.#IND", "1.#QNAN"};
  for (const char* t : kTexts)
    if (text == QLatin1String(t)) return true;
  return false;
}

// ---- FormulaTemplate ----------------------------------------------------------

FormulaTemplate::FormulaTemplate(const QString& formula, const QString& variable)
    : formula_(formula), variable_(variable) {
  if (variable.isEmpty()) {
    pieces_.push_back(formula.toStdString());
    return;
  }
  qsizetype from = 0;
  for (qsizetype at = formula.indexOf(variable, 0, Qt::CaseSensitive); at >= 0;
       at = formula.indexOf(variable, from, Qt::CaseSensitive)) {
    pieces_.push_back(formula.mid(from, at - from).toStdString());
    from = at + variable.size();
  }
  pieces_.push_back(formula.mid(from).toStdString());
}

void FormulaTemplate::fill(std::string& out, std::string_view number) const {
  out.clear();
  if (pieces_.empty()) return;
  out.append(pieces_.front());
  for (std::size_t i = 1; i < pieces_.size(); ++i) {
    out.append(number);
    out.append(pieces_[i]);
  }
}

QString FormulaTemplate::substituted(const QString& number) const {
  if (variable_.isEmpty()) return formula_;
  QString s = formula_;
  return s.replace(variable_, number, Qt::CaseSensitive);
}

// ---- ScanEngine -----------------------------------------------------------------

ScanEngine::ScanEngine(double xmin, double xmax, double step, StepTest& test)
    : xmin_(xmin), xmax_(xmax), step_(step), x_(xmin), test_(test) {}

ScanEngine::State ScanEngine::run(std::chrono::nanoseconds budget) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + budget;
  constexpr long long kChunk = 256;  // steps between looks at the clock
  while (runSteps(kChunk) == State::Running)
    if (Clock::now() >= deadline) break;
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
    xLen_ = WriteNumberText(x_, xText_);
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
  return roundsToZero(c_->value(), 3);
}

CriticalStep::CriticalStep(orveval::FormulaControl* c, const QString& formula)
    : c_(c), diff_(QStringLiteral("diff(%1)").arg(formula).toStdString()) {
  push_.reserve(kNumberTextSize + 8);
}

bool CriticalStep::test(double, std::string_view xText) {
  push_.assign("Push(");
  push_.append(xText);
  push_.push_back(')');
  UseControl(c_).setFormula(push_);
  c_->setFormula(diff_);
  last = c_->value();
  return roundsToZero(last, 3);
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
