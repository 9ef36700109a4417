// The Integral window's integral command end to end for the integrands of its
// test table: the formula rewritten, "Push(200)", the two bounds, "Intg(",
// "PopAll()", and a preview stroke drawn into the picture for every point the
// engine reports. Side by side with Boost.Math's adaptive Gauss-Kronrod rule
// integrating the same function written in C++ (no parsing, no preview).
// Counters: ms per command ("ours_ms"), the reference's ms, and the ratio
// reference over ours.
#include <benchmark/benchmark.h>

#include <QImage>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <chrono>
#include <cmath>
#include <functional>

#include "integral/integralcalc.h"

namespace {

struct Row {
  const char* f;  // in the program's notation
  const char* min;
  const char* max;
  std::function<double(double)> native;  // empty: no finite integral to compare with
  double a, b;
};

const Row kRows[] = {
    {"K^2", "0", "3", [](double x) { return x * x; }, 0, 3},
    {"SinK", "0", "pi", [](double x) { return std::sin(x); }, 0, M_PI},
    {"SinK*Sin(2*K)", "0", "1.5", [](double x) { return std::sin(x) * std::sin(2 * x); }, 0, 1.5},
    {"1/Sqr(K)", "0", "1", [](double x) { return 1 / std::sqrt(x); }, 0, 1},
    {"Ln(K)", "0", "1", [](double x) { return std::log(x); }, 0, 1},
    {"Abs(K-1)", "0", "3", [](double x) { return std::fabs(x - 1); }, 0, 3},
    {"Sgn(K-1)", "0", "3", [](double x) { return x > 1   ? 1.0
                                                 : x < 1 ? -1.0
                                                         : 0.0; }, 0, 3},
    {"e(1)^K", "0", "1", [](double x) { return std::exp(x); }, 0, 1},
    {"1/K", "0", "1", nullptr, 0, 0},
    {"1/K", "-1", "1", nullptr, 0, 0},
};
constexpr int kRowCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

// One command as the window runs it.
struct Command {
  std::unique_ptr<orveval::FormulaControl> control = orveval::makeControl();
  QImage picture{409, 490, QImage::Format_ARGB32_Premultiplied};
  long strokes = 0;

  Command() {
    control->setPreviewHandler([this](double x, double y) {
      if (const auto s = integral::PreviewStroke(x, y)) {
        integral::DrawStroke(picture, *s, qRgb(0, 0, 0));
        ++strokes;
      }
    });
  }
  integral::Answer run(const Row& r) {
    picture.fill(Qt::transparent);
    return integral::Integral(*control, integral::Rewrite(QString::fromLatin1(r.f)),
                              QString::fromLatin1(r.max), QString::fromLatin1(r.min));
  }
};

double reference(const Row& r) {
  return boost::math::quadrature::gauss_kronrod<double, 21>::integrate(r.native, r.a, r.b, 15,
                                                                       1e-10);
}

void BM_IntegralCommand(benchmark::State& state) {
  const Row& r = kRows[state.range(0)];
  Command c;
  for (auto _ : state) benchmark::DoNotOptimize(c.run(r));
  state.counters["strokes"] =
      benchmark::Counter(static_cast<double>(c.strokes), benchmark::Counter::kAvgIterations);
  state.SetLabel(std::string(r.f) + " from " + r.min + " to " + r.max + ": " +
                 c.run(r).text.toStdString());
}

// Both in the same run, alternating, timed by hand.
void BM_Ratio(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  const Row& r = kRows[state.range(0)];
  if (!r.native) {
    state.SkipWithError("no finite integral");
    return;
  }
  Command c;
  double ours = 0, ref = 0, n = 0;
  for (auto _ : state) {
    const auto t0 = clock::now();
    benchmark::DoNotOptimize(c.run(r));
    const auto t1 = clock::now();
    benchmark::DoNotOptimize(reference(r));
    const auto t2 = clock::now();
    ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
    ref += std::chrono::duration<double, std::milli>(t2 - t1).count();
    ++n;
  }
  state.counters["ours_ms"] = ours / n;
  state.counters["reference_ms"] = ref / n;
  state.counters["ratio"] = ours > 0 ? ref / ours : 0;
  state.SetLabel(r.f);
}

BENCHMARK(BM_IntegralCommand)->DenseRange(0, kRowCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->DenseRange(0, kRowCount - 3);

}  // namespace

BENCHMARK_MAIN();
