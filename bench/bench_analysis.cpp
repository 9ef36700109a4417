// Steps per second of the Function Analyze scans with the program's own
// evaluator control, beside a plain loop that builds every step's text the
// straightforward way (replace the variable in the formula's text, convert,
// send), over the same range with the same control.
#include "analysis/scanengine.h"
#include "common/runtime.h"
#include "orveval/formulacontrol.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <chrono>

namespace {

struct Formula {
  const char* rewritten;  // as the normaliser leaves it
  double xmin, xmax;      // a stretch without a hit, so every step is walked
};
// Sin(K)*K-1 stays below -1 on [9.5, 12.5] and its derivative is not 0 on
// [9.6, 10.9]; LnK/K - 1 is negative everywhere and the derivative of LnK/K is
// below -0.0009 on [3, 13].
const Formula kSinRoot{"sin((x))*(x)-1", 9.5, 12.5};
const Formula kSinCritical{"sin((x))*(x)-1", 9.6, 10.9};
const Formula kLnRoot{"ln((x))/(x)-1", 1, 11};
const Formula kLnCritical{"ln((x))/(x)", 3, 13};
constexpr double kStep = 0.00001;

void run(benchmark::State& state, analysis::StepTest& test, const Formula& f) {
  long long steps = 0;
  for (auto _ : state) {
    analysis::ScanEngine e(f.xmin, f.xmax, kStep, test);
    if (e.runToEnd() != analysis::ScanEngine::State::NotFound)
      state.SkipWithError("the scan ended early");
    steps += e.steps();
  }
  state.SetItemsProcessed(steps);
}

void BM_RootScan(benchmark::State& state, Formula f) {
  auto c = orveval::makeControl();
  analysis::RootStep test(c.get(), formula::FormulaTemplate::ofText(
                                       QString::fromLatin1(f.rewritten), QStringLiteral("x")));
  run(state, test, f);
}

void BM_CriticalScan(benchmark::State& state, Formula f) {
  auto c = orveval::makeControl();
  analysis::CriticalStep test(c.get(), QString::fromLatin1(f.rewritten));
  run(state, test, f);
}

// The reference: each step replaces the variable in the formula's text anew.
void BM_RootScanReference(benchmark::State& state, Formula f) {
  auto c = orveval::makeControl();
  const QString formula = QString::fromLatin1(f.rewritten);
  long long steps = 0;
  for (auto _ : state) {
    for (double x = f.xmin; x <= f.xmax; x += kStep) {
      const QString text = rt::ReplaceAll(formula, QStringLiteral("x"), rt::NumText(x));
      c->setFormula(text.toStdString());
      benchmark::DoNotOptimize(rt::RoundHalfEven(c->value(), 3) == 0);
      ++steps;
    }
  }
  state.SetItemsProcessed(steps);
}

void BM_CriticalScanReference(benchmark::State& state, Formula f) {
  auto c = orveval::makeControl();
  const QString formula = QString::fromLatin1(f.rewritten);
  long long steps = 0;
  for (auto _ : state) {
    for (double x = f.xmin; x <= f.xmax; x += kStep) {
      c->setFormula((QStringLiteral("Push(") + rt::NumText(x) + QLatin1Char(')')).toStdString());
      c->setFormula((QStringLiteral("diff(") + formula + QLatin1Char(')')).toStdString());
      benchmark::DoNotOptimize(rt::RoundHalfEven(c->value(), 3) == 0);
      ++steps;
    }
  }
  state.SetItemsProcessed(steps);
}

// The scan's own part of a step: a control that reads nothing and answers 5.
class NullControl : public orveval::FormulaControl {
 public:
  void setFormula(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
  double value() const override { return 5; }
  void setPreviewHandler(PreviewHandler) override {}
};

void BM_RootScanOwnCost(benchmark::State& state) {
  NullControl c;
  analysis::RootStep test(&c, formula::FormulaTemplate::ofText(
                                  QString::fromLatin1(kSinRoot.rewritten), QStringLiteral("x")));
  run(state, test, kSinRoot);
}

void BM_CriticalScanOwnCost(benchmark::State& state) {
  NullControl c;
  analysis::CriticalStep test(&c, QString::fromLatin1(kSinCritical.rewritten));
  run(state, test, kSinCritical);
}

// The critical-point scan of a difference quotient that cancels at every step
// beside the same scan of the polynomial it equals, over [-10, 10] with the
// window's step 0.0001: both walk to the same hit beside 0. Counters: ms per
// scan of each and the ratio of the quotient's time to the polynomial's.
void BM_CriticalScanQuotientRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  auto c = orveval::makeControl();
  analysis::CriticalStep quotient(c.get(), QStringLiteral("(((x)+0.00000001)^3-(x)^3)/0.00000001"));
  analysis::CriticalStep polynomial(c.get(),
                                    QStringLiteral("3*(x)^2+0.00000003*(x)+0.0000000000000001"));
  auto scan = [](analysis::StepTest& test, double& seconds) {
    const auto from = Clock::now();
    analysis::ScanEngine e(-10, 10, 0.0001, test);
    const analysis::ScanEngine::State s = e.runToEnd();
    seconds += std::chrono::duration<double>(Clock::now() - from).count();
    return s == analysis::ScanEngine::State::Hit ? e.x() : -1.0;
  };
  double q = 0, p = 0;
  for (auto _ : state) {
    const double a = scan(quotient, q), b = scan(polynomial, p);
    if (a != b || a < -1) state.SkipWithError("the two scans did not hit at the same x");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["quotient_ms"] = 1000 * q / n;
  state.counters["polynomial_ms"] = 1000 * p / n;
  state.counters["ratio"] = p > 0 ? q / p : 0;
}

}  // namespace

BENCHMARK(BM_CriticalScanQuotientRatio)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RootScanOwnCost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriticalScanOwnCost)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RootScan, SinKxKminus1, kSinRoot)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RootScanReference, SinKxKminus1, kSinRoot)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RootScan, LnKoverK, kLnRoot)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RootScanReference, LnKoverK, kLnRoot)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CriticalScan, SinKxKminus1, kSinCritical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CriticalScanReference, SinKxKminus1, kSinCritical)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CriticalScan, LnKoverK, kLnCritical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CriticalScanReference, LnKoverK, kLnCritical)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
