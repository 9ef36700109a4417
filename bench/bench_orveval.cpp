// The evaluator control as the value table, the scans and the Integral window
// use it.
// - Plain: a new text on every call, the formula with the number substituted
//   for x, side by side with muParser doing the same texts the same way
//   (SetExpr + Eval per call). The counter "ratio" is muParser's time per call
//   over ours.
// - Diff: "Push(x)" and "diff(f)" per step with the same f, as the
//   critical-point scan sends them; muParser's numerical derivative of the
//   same formula (parsed once) beside it for scale.
// - Integrals: each integral of the test table through the Integral window's
//   four texts, and through the quadrature alone after the preview's points
//   (which the window draws in any case and the quadrature takes as its first
//   look; it samples the formula as the control has it do, at many points at
//   once where it can and with more precision where rounding leaves the
//   digits in doubt, which the look at the preview's points tells and is
//   counted, with the proof that the formula is defined and the budget the
//   control gives it), beside QUADPACK's QAGS (GSL, linked into
//   this benchmark only) integrating the same compiled formula to the same
//   target, one point a call through its function pointer; the counters
//   are the times, the ratio of quadrature to QAGS and whether each result is
//   right to 1e-10.
//   BM_IntegralTable counts right, wrong and refused results over the whole
//   table and gives the geometric mean of the time ratios (with
//   ORVEVAL_INTEGRAL_TABLE set it also writes the table to the standard
//   error); BM_IntegralDivergent times the refusal of each divergent
//   integral.
// - Families: BM_IntegralFamily runs the seeded random families of the tests,
//   one instance an iteration, ours through the control and QAGS beside it,
//   and counts right, refused and wrong for both. With --family_instances=N
//   it runs N of each (the report's 10,000) and prints the table; without,
//   as many as the benchmark's time allows (a brief run a few dozen).
#include <benchmark/benchmark.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_integration.h>
#include <muParser.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orveval/derivativecases.h"
#include "orveval/formulacontrol.h"
#include "orveval/formulaintegrand.h"
#include "orveval/integralcases.h"
#include "orveval/integralfamilies.h"
#include "orveval/interval.h"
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

// ---- integrals beside QUADPACK's QAGS -------------------------------------------

// One integral of the table, with its formula compiled once for QAGS.
struct IntegralRun {
  const orveval::IntegralCase& k;
  orveval::Program program;
  orveval::EvalContext ctx;
  double from = 0, to = 0;
  std::string texts[4];
  std::unique_ptr<orveval::FormulaControl> control = orveval::makeControl();

  // The preview's points, as the control takes them before it integrates.
  std::vector<double> lookX, lookY;

  explicit IntegralRun(const orveval::IntegralCase& c) : k(c) {
    std::string prepared = k.f;
    for (char& ch : prepared) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    orveval::compile(prepared, program);
    control->setFormula(std::string("Push(") + k.from + ")");
    from = control->value();
    control->setFormula(std::string("Push(") + k.to + ")");
    to = control->value();
    control->setFormula("PopAll()");
    texts[0] = "Push(200)";
    texts[1] = std::string("Push(") + k.to + ")";
    texts[2] = std::string("Push(") + k.from + ")";
    texts[3] = std::string("Intg(") + k.f + ")";
    constexpr int kPreview = 200;
    for (int i = 0; i < kPreview; ++i) {
      const double t = (i + 0.5) / kPreview;
      lookX.push_back(std::min(from, to) + std::fabs(to - from) * t);
      lookY.push_back(orveval::evaluate(program, lookX.back(), ctx));
    }
  }

  // The quadrature alone, after the preview's points are taken: the value,
  // or NaN when refused.
  double quadrature() {
    // The formula as the control samples it: at one point or at many at
    // once, with more precision where rounding leaves its digits in doubt.
    // Its look at the preview's points (which decides that) is counted here.
    const int budget = orveval::pointBudget(orveval::pointWork(program));
    orveval::FormulaIntegrand f(program, ctx, from, to, budget);
    f.preview(lookX.data(), lookY.data(), static_cast<int>(lookX.size()));
    auto proven = [this](double lo, double hi) { return orveval::definedOver(program, lo, hi); };
    const orveval::DefinedProof defined(proven);
    auto settles = [&](double x) { return f.settlesFiner(x); };
    const orveval::RoundingCheck finer(settles);
    const orveval::QuadratureResult r = orveval::integrate(
        orveval::Integrand(f), from, to, budget,
        orveval::Samples{lookX.data(), lookY.data(), static_cast<int>(lookX.size()), &defined,
                         budget / 2, &finer, &f.steps()});
    return r.status == orveval::QuadratureResult::Converged
               ? r.value
               : std::numeric_limits<double>::quiet_NaN();
  }

  // Ours, as the Integral window asks: the value, or NaN when refused.
  double ours() {
    try {
      for (const std::string& t : texts) control->setFormula(t);
      const double v = control->value();
      control->setFormula("PopAll()");
      return v;
    } catch (const orveval::ControlError&) {
      control->setFormula("PopAll()");
      return std::numeric_limits<double>::quiet_NaN();
    }
  }

  static double at(double x, void* self) {
    auto* r = static_cast<IntegralRun*>(self);
    return orveval::evaluate(r->program, x, r->ctx);
  }

  // QAGS with the same target (1e-12 relative or absolute) and 1000 panels.
  double qags(int* status) {
    thread_local gsl_integration_workspace* ws = gsl_integration_workspace_alloc(1000);
    gsl_function f{&IntegralRun::at, this};
    double value = 0, error = 0;
    const double a = std::min(from, to), b = std::max(from, to);
    *status = gsl_integration_qags(&f, a, b, 1e-12, 1e-12, 1000, ws, &value, &error);
    return from <= to ? value : -value;
  }

  bool right(double v) const { return orveval::isRight(v, k.exact); }
};

struct Timed {
  double commandUs, quadratureUs, qagsUs;  // per integral
  double ours, qags;
  int qagsStatus;
};

// The three in the same run, alternating, until min seconds have passed;
// each runs once before, so that all three start with their memory at hand
// (QAGS its workspace, ours the panels of the last integral).
Timed timeAll(IntegralRun& r, double min) {
  using clock = std::chrono::steady_clock;
  Timed t{0, 0, 0, 0, 0, 0};
  r.ours();
  r.quadrature();
  r.qags(&t.qagsStatus);
  int n = 0;
  const auto start = clock::now();
  do {
    const auto a = clock::now();
    t.ours = r.ours();
    const auto b = clock::now();
    benchmark::DoNotOptimize(r.quadrature());
    const auto c = clock::now();
    t.qags = r.qags(&t.qagsStatus);
    const auto d = clock::now();
    t.commandUs += std::chrono::duration<double, std::micro>(b - a).count();
    t.quadratureUs += std::chrono::duration<double, std::micro>(c - b).count();
    t.qagsUs += std::chrono::duration<double, std::micro>(d - c).count();
    ++n;
  } while (std::chrono::duration<double>(clock::now() - start).count() < min && n < 100000);
  t.commandUs /= n;
  t.quadratureUs /= n;
  t.qagsUs /= n;
  return t;
}

// The verdict on a result: 1 right to 1e-10, 0 wrong, -1 refused.
int verdict(const IntegralRun& r, double v) { return std::isnan(v) ? -1 : r.right(v) ? 1 : 0; }

// Each integral of the table: the time of our whole command (its preview's
// points, which are its first look, and the quadrature), of our quadrature
// after the preview, and of QAGS; whether each result is right.
void BM_IntegralVsQags(benchmark::State& state) {
  gsl_set_error_handler_off();
  IntegralRun r(orveval::kIntegrals[state.range(0)]);
  Timed t{};
  for (auto _ : state) t = timeAll(r, 0.002);
  state.counters["command_us"] = t.commandUs;
  state.counters["quadrature_us"] = t.quadratureUs;
  state.counters["qags_us"] = t.qagsUs;
  state.counters["ratio"] = t.quadratureUs / t.qagsUs;
  state.counters["ours_right"] = verdict(r, t.ours);
  state.counters["qags_right"] = verdict(r, t.qags);
  state.SetLabel(std::string(r.k.f) + " on " + r.k.from + ".." + r.k.to);
}

// The whole table once: the counts of right, wrong and refused results of
// each, and the geometric means of our times over QAGS's (the whole command,
// and the quadrature after the preview).
void BM_IntegralTable(benchmark::State& state) {
  gsl_set_error_handler_off();
  const bool printTable = std::getenv("ORVEVAL_INTEGRAL_TABLE") != nullptr;
  double logCommand = 0, logQuadrature = 0;
  int oursRight = 0, oursWrong = 0, oursRefused = 0, qagsRight = 0, qagsWrong = 0,
      qagsWrongSilent = 0, cases = 0;
  for (auto _ : state) {
    logCommand = logQuadrature = 0;
    oursRight = oursWrong = oursRefused = qagsRight = qagsWrong = qagsWrongSilent = cases = 0;
    for (const auto& k : orveval::kIntegrals) {
      IntegralRun r(k);
      const Timed t = timeAll(r, 0.02);
      const int ours = verdict(r, t.ours), qags = verdict(r, t.qags);
      ++cases;
      logCommand += std::log(t.commandUs / t.qagsUs);
      logQuadrature += std::log(t.quadratureUs / t.qagsUs);
      oursRight += ours == 1, oursWrong += ours == 0, oursRefused += ours == -1;
      qagsRight += qags == 1, qagsWrong += qags != 1;
      qagsWrongSilent += qags != 1 && t.qagsStatus == GSL_SUCCESS;
      if (printTable)
        std::fprintf(stderr, "| %s | %s..%s | %.1f | %.1f | %.1f | %.2f | %s | %s%s |\n", k.f,
                     k.from, k.to, t.commandUs, t.quadratureUs, t.qagsUs, t.quadratureUs / t.qagsUs,
                     ours == 1   ? "right"
                     : ours == 0 ? "WRONG"
                                 : "refused",
                     qags == 1 ? "right" : "wrong",
                     t.qagsStatus == GSL_SUCCESS ? "" : " (flagged)");
    }
  }
  state.counters["cases"] = cases;
  state.counters["ours_right"] = oursRight;
  state.counters["ours_wrong"] = oursWrong;
  state.counters["ours_refused"] = oursRefused;
  state.counters["qags_right"] = qagsRight;
  state.counters["qags_wrong"] = qagsWrong;
  state.counters["qags_wrong_unflagged"] = qagsWrongSilent;
  state.counters["command_ratio_geomean"] = std::exp(logCommand / cases);
  state.counters["quadrature_ratio_geomean"] = std::exp(logQuadrature / cases);
}

// A divergent integral is refused quickly: the time per refusal.
void BM_IntegralDivergent(benchmark::State& state) {
  IntegralRun r(orveval::kDivergent[state.range(0)]);
  double v = 0;
  for (auto _ : state) v = r.ours();
  state.counters["refused"] = std::isnan(v);
  state.SetLabel(std::string(r.k.f) + " on " + r.k.from + ".." + r.k.to);
}

// ---- random families beside QAGS ------------------------------------------------

// What one engine made of the instances of a family.
struct Tally {
  int right = 0, refused = 0, wrong = 0;
  int wrongDecided = 0;  // wrong where the instance must be right (or refused)
  double us = 0;         // time per instance
  void add(const orveval::families::Instance& k, orveval::families::Verdict v) {
    using orveval::families::Verdict;
    right += v == Verdict::Right;
    refused += v == Verdict::Refused;
    wrong += v == Verdict::Wrong;
    wrongDecided += k.decided && v == Verdict::Wrong;
  }
};

// The instances of a family, the same on every run, one an iteration: ours
// through the control as the Integral window sends them, QAGS on the same
// formula compiled once (a flagged result is its refusal). With
// --family_instances=N a run takes N of each and prints the table.
std::vector<std::pair<Tally, Tally>> familyTallies(std::size(orveval::families::kFamilies));

void BM_IntegralFamily(benchmark::State& state) {
  using namespace orveval::families;
  using clock = std::chrono::steady_clock;
  gsl_set_error_handler_off();
  const Family& family = kFamilies[state.range(0)];
  auto control = orveval::makeControl();
  auto code = [&](const std::string& text) {
    try {
      control->setFormula(text);
      return 0;
    } catch (const orveval::ControlError& e) { return e.code(); }
  };
  gsl_integration_workspace* ws = gsl_integration_workspace_alloc(1000);
  Tally ours, qags;
  std::uint64_t i = 0;
  for (auto _ : state) {
    const Instance k = instance(family, i++);
    const auto a = clock::now();
    control->setFormula("PopAll()");
    const int c = code("Push(200)") + code("Push(" + num(k.to) + ")") +
                  code("Push(" + num(k.from) + ")") + code("Intg(" + k.f + ")");
    const double v = control->value();
    const auto b = clock::now();
    std::string prepared = k.f;
    for (char& ch : prepared) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    orveval::Program program;
    orveval::compile(prepared, program);
    orveval::EvalContext ctx;
    struct Call {
      orveval::Program* p;
      orveval::EvalContext* ctx;
    } call{&program, &ctx};
    gsl_function f{[](double x, void* self) {
                     auto* call = static_cast<Call*>(self);
                     return orveval::evaluate(*call->p, x, *call->ctx);
                   },
                   &call};
    const auto d = clock::now();
    double value = 0, error = 0;
    const int status =
        gsl_integration_qags(&f, k.from, k.to, 1e-12, 1e-12, 1000, ws, &value, &error);
    const auto e = clock::now();
    ours.add(k, judge(k, c, v));
    qags.add(k,
             status == GSL_SUCCESS && std::isfinite(value) ? judge(k, 0, value) : Verdict::Refused);
    ours.us += std::chrono::duration<double, std::micro>(b - a).count();
    qags.us += std::chrono::duration<double, std::micro>(e - d).count();
  }
  gsl_integration_workspace_free(ws);
  const double n = std::max<double>(1, static_cast<double>(i));
  ours.us /= n, qags.us /= n;
  familyTallies[state.range(0)] = {ours, qags};
  state.counters["instances"] = static_cast<double>(i);
  state.counters["ours_right"] = ours.right;
  state.counters["ours_refused"] = ours.refused;
  state.counters["ours_wrong"] = ours.wrong;
  state.counters["ours_wrong_decided"] = ours.wrongDecided;
  state.counters["qags_right"] = qags.right;
  state.counters["qags_refused"] = qags.refused;
  state.counters["qags_wrong"] = qags.wrong;
  state.counters["qags_wrong_decided"] = qags.wrongDecided;
  state.counters["ours_us"] = ours.us;
  state.counters["qags_us"] = qags.us;
  state.SetLabel(family.name);
}

// Long formulas: a term repeated to the formula box's limit, or a hundred
// times, so that a point costs hundreds or thousands of library calls. Each
// integral keeps to its budget of about 50 ms, right or refused (refused: 1
// where the work was spent first); QAGS on the same formula beside it. Sums
// of 10 and 40 removable terms are answered as one term is; at the Integral
// window's own limit an integral is answered or refused within about a
// second.
struct LongFormula {
  const char* term;
  const char* from;
  const char* to;
  // 0: as often as the Evaluator's limit of 32,767 characters allows, -1:
  // as the Integral window's limit of 524,288 allows.
  int times;
};
constexpr LongFormula kLongFormulas[] = {
    {"abs(sin(x))", "0", "1000", 100},  {"abs(sin(x))", "0", "1000", 0},
    {"sgn(sin(3*x))", "0", "10000", 0}, {"int(x)", "0", "10000", 0},
    {"(1-cos(x))/x^2", "0", "1", 0},    {"x/(exp(x)-1)", "0", "1", 0},
    {"exp(-x^2)", "-3", "3", 0},        {"x/(exp(x)-1)", "0", "1", 10},
    {"x/(exp(x)-1)", "0", "1", 40},     {"(1-cos(x))/x^2", "0", "1", 10},
    {"(1-cos(x))/x^2", "0", "1", 40},   {"sin(x)", "0", "1", -1},
    {"exp(-x^2)", "0", "3", -1},
};

void BM_IntegralLongFormula(benchmark::State& state) {
  gsl_set_error_handler_off();
  const LongFormula& l = kLongFormulas[state.range(0)];
  static std::string text;
  text = l.term;
  const std::size_t limit = l.times < 0 ? 524'288 : 32'767;
  for (int i = 1; l.times > 0 ? i < l.times : text.size() + std::strlen(l.term) + 1 <= limit; ++i)
    text += std::string("+") + l.term;
  const orveval::IntegralCase k{text.c_str(), l.from, l.to,
                                std::numeric_limits<double>::quiet_NaN(), "long formula"};
  IntegralRun r(k);
  Timed t{};
  for (auto _ : state) t = timeAll(r, 0.2);
  state.counters["characters"] = static_cast<double>(text.size());
  state.counters["command_ms"] = t.commandUs / 1000;
  state.counters["qags_ms"] = t.qagsUs / 1000;
  state.counters["ours_refused"] = std::isnan(t.ours);
  state.SetLabel(std::string(l.term) + " x" +
                 (l.times > 0   ? std::to_string(l.times)
                  : l.times < 0 ? "window limit"
                                : "limit") +
                 " on " + l.from + ".." + l.to);
}

BENCHMARK(BM_Plain)->DenseRange(0, 3);
BENCHMARK(BM_PlainMuParser)->DenseRange(0, 3);
BENCHMARK(BM_PlainRatio)->DenseRange(0, 3);
BENCHMARK(BM_Diff)->DenseRange(0, 3);
BENCHMARK(BM_IntegralVsQags)
    ->DenseRange(0, std::size(orveval::kIntegrals) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntegralTable)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegralLongFormula)
    ->DenseRange(0, std::size(kLongFormulas) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegralDivergent)
    ->DenseRange(0, std::size(orveval::kDivergent) - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- derivative families -------------------------------------------------------

// Each seeded family of the derivative tests asked as the Integral window
// asks: how many instances come out right (a number within the digits shown,
// or "Point not defined" where there is no derivative, counted apart), how
// many a derivative that exists is refused, how many are wrong, and the time
// per instance.
namespace {

void BM_DiffFamily(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  static const std::vector<orveval::DerivativeFamily> families =
      orveval::derivativeFamilies(20240530, 300);
  const orveval::DerivativeFamily& family = families[state.range(0)];
  auto c = orveval::makeControl();
  int right = 0, notDefined = 0, refused = 0, wrong = 0;
  double us = 0, asked = 0;
  for (auto _ : state) {
    right = notDefined = refused = wrong = 0;
    const auto start = clock::now();
    for (const orveval::DerivativeCase& k : family.cases) {
      const orveval::DerivativeAnswer a = orveval::askDerivative(*c, k);
      const bool undefined = a.kind == orveval::DerivativeAnswer::NotDefined;
      if (orveval::rightAnswer(a, k)) ++right, notDefined += undefined;
      else if (undefined) ++refused;
      else ++wrong;
    }
    us += std::chrono::duration<double, std::micro>(clock::now() - start).count();
    asked += static_cast<double>(family.cases.size());
  }
  state.counters["instances"] = static_cast<double>(family.cases.size());
  state.counters["right"] = right;
  state.counters["not_defined"] = notDefined;
  state.counters["refused"] = refused;
  state.counters["wrong"] = wrong;
  state.counters["us_per_instance"] = us / asked;
  state.SetLabel(family.name);
}

BENCHMARK(BM_DiffFamily)
    ->DenseRange(0, orveval::kDerivativeFamilies - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The benchmarks' own flag: --family_instances=N runs N instances of each
// family (the report's 10,000) and prints their table; without it the
// families run as long as the benchmark's time allows.
int main(int argc, char** argv) {
  long instances = 0;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    constexpr const char* kFlag = "--family_instances=";
    if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0)
      instances = std::atol(argv[i] + std::strlen(kFlag));
    else argv[kept++] = argv[i];
  }
  argc = kept;
  auto* family = benchmark::RegisterBenchmark("BM_IntegralFamily", BM_IntegralFamily)
                     ->DenseRange(0, std::size(orveval::families::kFamilies) - 1)
                     ->Unit(benchmark::kMicrosecond);
  if (instances > 0) family->Iterations(instances);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (instances > 0) {
    // Wrong: all wrong results, and in brackets those where the feature is
    // wide enough or seen by a preview point, which must be right.
    std::printf(
        "\n| family | ours right | refused | wrong | QAGS right | refused | wrong | ours us "
        "| QAGS us |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (std::size_t k = 0; k < familyTallies.size(); ++k) {
      const auto& [ours, qags] = familyTallies[k];
      std::printf("| %s | %d | %d | %d (%d) | %d | %d | %d (%d) | %.1f | %.1f |\n",
                  orveval::families::kFamilies[k].name, ours.right, ours.refused, ours.wrong,
                  ours.wrongDecided, qags.right, qags.refused, qags.wrong, qags.wrongDecided,
                  ours.us, qags.us);
    }
  }
  return 0;
}
