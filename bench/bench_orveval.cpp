// The evaluator control as the value table, the scans and the Integral window
// use it.
// - Plain: a new text on every call, the formula with the number substituted
//   for x, side by side with muParser doing the same texts the same way
//   (SetExpr + Eval per call). The counter "ratio" is muParser's time per call
//   over ours.
// - Diff: "Push(x)" and "diff(f)" per step with the same f, as the
//   critical-point scan sends them; muParser's numerical derivative of the
//   same formula (parsed once) beside it for scale.
// - Integral: each integral of the test table through the Integral window's
//   four texts; the counters are its relative and absolute error against the
//   closed form and the number of points the integrand was evaluated at.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "orveval/formulacontrol.h"
#include "orveval/integralcases.h"
#include "orveval/program.h"
#include "orveval/quadrature.h"

namespace {

struct Formula {
  const char* ours;       // the control's notation, as the normaliser writes it
  const char* reference;  // the same formula for muParser, its variable X
};

constexpr Formula kFormulas[] = {
    {"sin((x))*Sin(2*(x))", "sin(X)*sin(2*X)"},
    {"(x)/2+sin((x))", "X/2+sin(X)"},
    {"(((x)^2)-1)/(((x)^2)+1)", "(X^2-1)/(X^2+1)"},
    {"htan((x))*e^(-(x)*(x)/8)", "tanh(X)*exp(-X*X/8)"},
};

std::string replaceAll(std::string s, const std::string& what, const std::string& with) {
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size()))
    s.replace(p, what.size(), with);
  return s;
}

std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// 400 texts of one table: x from -10 to 10 substituted as the windows do it.
struct Texts {
  std::vector<std::string> ours, reference;
};

Texts makeTexts(const Formula& f) {
  Texts t;
  for (int i = 0; i < 400; ++i) {
    const std::string num = numberText(-10 + i * 0.05 + 0.0125);
    t.ours.push_back(replaceAll(f.ours, "x", num));
    t.reference.push_back(replaceAll(f.reference, "X", "(" + num + ")"));
  }
  return t;
}

void BM_Plain(benchmark::State& state) {
  const Texts t = makeTexts(kFormulas[state.range(0)]);
  auto c = orveval::makeControl();
  std::size_t i = 0;
  for (auto _ : state) {
    c->setFormula(t.ours[i]);
    benchmark::DoNotOptimize(c->value());
    if (++i == t.ours.size()) i = 0;
  }
  state.SetLabel(kFormulas[state.range(0)].ours);
}

void BM_PlainMuParser(benchmark::State& state) {
  const Texts t = makeTexts(kFormulas[state.range(0)]);
  mu::Parser p;
  std::size_t i = 0;
  for (auto _ : state) {
    p.SetExpr(t.reference[i]);
    benchmark::DoNotOptimize(p.Eval());
    if (++i == t.reference.size()) i = 0;
  }
  state.SetLabel(kFormulas[state.range(0)].reference);
}

// Both in the same run, alternating whole tables, timed by hand.
void BM_PlainRatio(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  const Texts t = makeTexts(kFormulas[state.range(0)]);
  auto c = orveval::makeControl();
  mu::Parser p;
  double ours = 0, reference = 0, calls = 0;
  for (auto _ : state) {
    const auto a = clock::now();
    for (const std::string& s : t.ours) {
      c->setFormula(s);
      benchmark::DoNotOptimize(c->value());
    }
    const auto b = clock::now();
    for (const std::string& s : t.reference) {
      p.SetExpr(s);
      benchmark::DoNotOptimize(p.Eval());
    }
    const auto e = clock::now();
    ours += std::chrono::duration<double, std::nano>(b - a).count();
    reference += std::chrono::duration<double, std::nano>(e - b).count();
    calls += static_cast<double>(t.ours.size());
  }
  state.counters["ours_ns"] = ours / calls;
  state.counters["muparser_ns"] = reference / calls;
  state.counters["ratio"] = ours > 0 ? reference / ours : 0;
  state.SetLabel(kFormulas[state.range(0)].ours);
}

void BM_Diff(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  const Formula& f = kFormulas[state.range(0)];
  const std::string diff = std::string("diff(") + f.ours + ")";
  std::vector<std::string> pushes;
  std::vector<double> xs;
  for (int i = 0; i < 400; ++i) {
    xs.push_back(-10 + i * 0.05 + 0.0125);
    pushes.push_back("Push(" + numberText(xs.back()) + ")");
  }
  auto c = orveval::makeControl();
  mu::Parser p;
  double var = 0;
  p.DefineVar("X", &var);
  p.SetExpr(f.reference);
  double ours = 0, reference = 0, calls = 0;
  for (auto _ : state) {
    const auto a = clock::now();
    for (const std::string& s : pushes) {
      c->setFormula(s);
      c->setFormula(diff);
      benchmark::DoNotOptimize(c->value());
    }
    const auto b = clock::now();
    for (double x : xs) benchmark::DoNotOptimize(p.Diff(&var, x));
    const auto e = clock::now();
    ours += std::chrono::duration<double, std::nano>(b - a).count();
    reference += std::chrono::duration<double, std::nano>(e - b).count();
    calls += static_cast<double>(xs.size());
  }
  state.counters["ours_ns"] = ours / calls;
  state.counters["muparser_numeric_ns"] = reference / calls;
  state.SetLabel(f.ours);
}

void BM_Integral(benchmark::State& state) {
  const orveval::IntegralCase& k = orveval::kIntegrals[state.range(0)];
  const std::string texts[] = {"Push(200)", std::string("Push(") + k.to + ")",
                               std::string("Push(") + k.from + ")",
                               std::string("Intg(") + k.f + ")"};
  auto c = orveval::makeControl();
  double v = 0;
  for (auto _ : state) {
    for (const std::string& t : texts) c->setFormula(t);
    v = c->value();
    c->setFormula("PopAll()");
  }
  // The points the integration itself used, through the same engine.
  orveval::Program p;
  std::string prepared = k.f;
  for (char& ch : prepared) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  orveval::compile(prepared, p);
  orveval::EvalContext ctx;
  c->setFormula(std::string("Push(") + k.from + ")");
  const double from = c->value();
  c->setFormula(std::string("Push(") + k.to + ")");
  const double to = c->value();
  const auto fx = [&](double x) { return orveval::evaluate(p, x, ctx); };
  const orveval::QuadratureResult r = orveval::integrate(orveval::Integrand(fx), from, to);
  state.counters["abs_err"] = std::fabs(v - k.exact);
  state.counters["rel_err"] = std::fabs(v - k.exact) / std::max(1.0, std::fabs(k.exact));
  state.counters["points"] = r.evaluations;
  state.SetLabel(std::string(k.f) + " on " + k.from + ".." + k.to);
}

BENCHMARK(BM_Plain)->DenseRange(0, 3);
BENCHMARK(BM_PlainMuParser)->DenseRange(0, 3);
BENCHMARK(BM_PlainRatio)->DenseRange(0, 3);
BENCHMARK(BM_Diff)->DenseRange(0, 3);
BENCHMARK(BM_Integral)
    ->DenseRange(0, std::size(orveval::kIntegrals) - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
