// One default-zoom draw of typical curves through the plotting engine into its
// picture, side by side with the same number of bare Evaluate calls on the
// same texts (the formulas with K, and Y, already put in). The counter
// "ratio" is the draw's time over the bare evaluations': what stepping K,
// putting the numbers in, the pen and the picture add to the evaluations.
#include <benchmark/benchmark.h>

#include <QString>
#include <chrono>
#include <optional>
#include <vector>

#include "common/runtime.h"
#include "evaluator/evaluator.h"
#include "formula/formulatemplate.h"
#include "graph/evaluatorcurve.h"
#include "graph/plotengine.h"

namespace {

struct Curve {
  const char* y;
  const char* x;
};

constexpr Curve kCurves[] = {
    {"SinK", "K"}, {"K^2/4-3", "K"}, {"Sqr(9-K*K)", "K"}, {"5*SinK", "5*Cos(K)*Sin(Y)"}};

// The texts a draw evaluates, recorded by running it once.
class Recording : public CurveSource {
 public:
  Recording(CurveSource& inner) : inner_(inner) {}
  double y(double k, int& code) override {
    texts.push_back(yT_->fill(bracketed(k)));
    return inner_.y(k, code);
  }
  double x(double k, double y, int& code) override {
    texts.push_back(xT_->fill(bracketed(k), bracketed(y)));
    return inner_.x(k, y, code);
  }
  void formulas(const Curve& c) {
    yT_ = formula::FormulaTemplate::ofLetters(QString::fromLatin1(c.y).toUpper(), u"K");
    xT_ = formula::FormulaTemplate::ofLetters(QString::fromLatin1(c.x).toUpper(), u"KY");
  }
  std::vector<QString> texts;

 private:
  CurveSource& inner_;
  static QString bracketed(double v) {
    return QLatin1Char('(') + rt::NumText(v) + QLatin1Char(')');
  }
  std::optional<formula::FormulaTemplate> yT_, xT_;
};

std::vector<QString> textsOf(Evaluator& ev) {
  std::vector<QString> all;
  for (const Curve& c : kCurves) {
    EvaluatorCurve curve(ev, QString::fromLatin1(c.y), QString::fromLatin1(c.x));
    Recording r(curve);
    r.formulas(c);
    PlotImage img;
    PlotRun(PlotScale{}, r, Qt::blue).runToEnd(img);
    all.insert(all.end(), r.texts.begin(), r.texts.end());
  }
  return all;
}

void drawAll(Evaluator& ev, PlotImage& img) {
  for (const Curve& c : kCurves) {
    EvaluatorCurve curve(ev, QString::fromLatin1(c.y), QString::fromLatin1(c.x));
    PlotRun run(PlotScale{}, curve, Qt::blue);
    run.runToEnd(img);
  }
}

void BM_Draw(benchmark::State& state) {
  Evaluator ev;
  PlotImage img;
  for (auto _ : state) {
    img.fill(Qt::white);
    drawAll(ev, img);
  }
}

void BM_BareEvaluate(benchmark::State& state) {
  Evaluator ev;
  const std::vector<QString> texts = textsOf(ev);
  for (auto _ : state)
    for (const QString& t : texts) benchmark::DoNotOptimize(ev.Evaluate(t, true));
  state.counters["calls"] = static_cast<double>(texts.size());
}

// Both in the same run, alternating, timed by hand.
void BM_Ratio(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  Evaluator ev;
  const std::vector<QString> texts = textsOf(ev);
  PlotImage img;
  double draw = 0, bare = 0;
  for (auto _ : state) {
    const auto a = clock::now();
    img.fill(Qt::white);
    drawAll(ev, img);
    const auto b = clock::now();
    for (const QString& t : texts) benchmark::DoNotOptimize(ev.Evaluate(t, true));
    const auto c = clock::now();
    draw += std::chrono::duration<double, std::micro>(b - a).count();
    bare += std::chrono::duration<double, std::micro>(c - b).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_us"] = draw / n;
  state.counters["bare_us"] = bare / n;
  state.counters["ratio"] = bare > 0 ? draw / bare : 0;
}

BENCHMARK(BM_Draw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareEvaluate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
