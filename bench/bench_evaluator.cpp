// The evaluator in the plot loop, side by side with muParser doing the same
// work: the formula with K already replaced by a bracketed number text, parsed
// and evaluated on every call (muParser: SetExpr + Eval each call).
// The counter "ratio" is muParser's time per call over ours.
#include "evaluator/evaluator.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <QString>

#include <chrono>
#include <string>
#include <vector>

namespace {

struct Formula {
  const char* ours;
  const char* reference;
};

constexpr Formula kFormulas[] = {
    {"SinK*Sin(2*K)", "sin(K)*sin(2*K)"},
    {"K/2+SinK", "K/2+sin(K)"},
    {"(K^2-1)/(K^2+1)", "(K^2-1)/(K^2+1)"},
    {"HTAN(K)*EXP(-K*K/8)", "tanh(K)*exp(-K*K/8)"},
};

// The texts of one plot: 400 columns from -10 to 10, K substituted as Graph
// Mode does it.
struct Texts {
  std::vector<QString> ours;
  std::vector<std::string> reference;
};

Texts makeTexts(const Formula& f) {
  Texts t;
  for (int i = 0; i < 400; ++i) {
    const double k = -10 + i * 0.05 + 0.0125;
    const QString num = QLatin1Char('(') + QString::number(k, 'g', 15) + QLatin1Char(')');
    t.ours.push_back(Evaluator::ReplaceText(QString::fromLatin1(f.ours), QStringLiteral("K"), num));
    t.reference.push_back(
        QString::fromLatin1(f.reference).replace(QLatin1Char('K'), num).toStdString());
  }
  return t;
}

void BM_Orvalis(benchmark::State& state) {
  const Texts t = makeTexts(kFormulas[state.range(0)]);
  Evaluator ev;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ev.Evaluate(t.ours[i], true));
    if (++i == t.ours.size()) i = 0;
  }
  state.SetLabel(kFormulas[state.range(0)].ours);
}

void BM_MuParser(benchmark::State& state) {
  const Texts t = makeTexts(kFormulas[state.range(0)]);
  mu::Parser p;
  size_t i = 0;
  for (auto _ : state) {
    p.SetExpr(t.reference[i]);
    benchmark::DoNotOptimize(p.Eval());
    if (++i == t.reference.size()) i = 0;
  }
  state.SetLabel(kFormulas[state.range(0)].reference);
}

// Both in the same run, alternating whole plots, timed by hand; reports the
// time per call of each and the ratio.
void BM_Ratio(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  const Texts t = makeTexts(kFormulas[state.range(0)]);
  Evaluator ev;
  mu::Parser p;
  double ours = 0, reference = 0, calls = 0;
  for (auto _ : state) {
    auto a = clock::now();
    for (const QString& s : t.ours) benchmark::DoNotOptimize(ev.Evaluate(s, true));
    auto b = clock::now();
    for (const std::string& s : t.reference) {
      p.SetExpr(s);
      benchmark::DoNotOptimize(p.Eval());
    }
    auto c = clock::now();
    ours += std::chrono::duration<double, std::nano>(b - a).count();
    reference += std::chrono::duration<double, std::nano>(c - b).count();
    calls += static_cast<double>(t.ours.size());
  }
  state.counters["ours_ns"] = ours / calls;
  state.counters["muparser_ns"] = reference / calls;
  state.counters["ratio"] = ours > 0 ? reference / ours : 0;
  state.SetLabel(kFormulas[state.range(0)].ours);
}

BENCHMARK(BM_Orvalis)->DenseRange(0, 3);
BENCHMARK(BM_MuParser)->DenseRange(0, 3);
BENCHMARK(BM_Ratio)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
