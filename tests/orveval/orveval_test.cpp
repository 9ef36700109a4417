// The evaluator control through its face: plain formulas, exact derivatives,
// integrals and averages against closed forms, the stack, errors and the formula cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "orveval/formulacontrol.h"
#include "orveval/integralcases.h"
#include "orveval/integralfamilies.h"
#include "orveval/program.h"

namespace {

using orveval::ControlError;
using orveval::FormulaControl;
using orveval::IntegralCase;
using orveval::kDivergent;
using orveval::kIntegrals;
using std::numbers::e;
using std::numbers::pi;

// The code a text fails with, or 0 when it runs.
int codeOf(FormulaControl& c, const std::string& text) {
  try {
    c.setFormula(text);
    return 0;
  } catch (const ControlError& err) { return err.code(); }
}

double run(FormulaControl& c, const std::vector<std::string>& texts) {
  for (const auto& t : texts) c.setFormula(t);
  return c.value();
}

void expectClose(double got, double want, double rel, const std::string& what) {
  EXPECT_NEAR(got, want, rel * std::max(1.0, std::fabs(want))) << what;
}

struct Case {
  const char* text;
  double want;
};

TEST(OrvEvalFormula, PlainFormulasAgreeWithClosedForms) {
  const Case cases[] = {
      {"2+3*4", 14},
      {"8-4-2", 2},
      {"8/4/2", 1},
      {"-2^2", -4},
      {"2^3^2", 64},
      {"2^-3", 0.125},
      {"(-2)^2", 4},
      {"-(((-2)^3))+2", 10},
      {"2*-3", -6},
      {"1,5*2", 3},
      {" 1 . 5 + 1", 2.5},
      {"1.5E-07*1e7", 1.5},
      {"2.5e+2", 250},
      {".5", 0.5},
      {"5.", 5},
      {"sin((0.5))*Sin(2*(0.5))", std::sin(0.5) * std::sin(1.0)},
      {"SIN(1)", std::sin(1.0)},
      {"pi", pi},
      {"Pi(1)*2", 2 * pi},
      {"e^(2)", std::exp(2.0)},
      {"e(1)", e},
      {"E", e},
      {"exp(1)", e},
      {"cos(1)", std::cos(1.0)},
      {"tan(1)", std::tan(1.0)},
      {"cot((1))", 1 / std::tan(1.0)},
      {"Cotan(1)", 1 / std::tan(1.0)},
      {"atn(1)", pi / 4},
      {"log(100)", 2},
      {"ln(e)", 1},
      {"sqr(16)", 4},
      {"Sqrt(2)", std::sqrt(2.0)},
      {"cub(2)", 8},
      {"bin(3)", 9},
      {"qvd(2)", 16},
      {"pnt(2)", 32},
      {"zarn(1)", 10 * std::sin(1.0) * std::cos(1.0)},
      {"abs(-3)", 3},
      {"fix(-2.5)", -2},
      {"Int(-2.5)", -3},
      {"sgn(-4)", -1},
      {"n!(5)", 120},
      {"N!(2.5)", 2},
      {"n!(3.5)", 24},
      {"arcsin(1)", pi / 2},
      {"Arccos(-1)", pi},
      {"arcsec(2)", std::acos(0.5)},
      {"arccosec(2)", std::asin(0.5)},
      {"arccot((2))", pi / 2 - std::atan(2.0)},
      {"Arccotan(1)", pi / 4},
      {"sec(1)", 1 / std::cos(1.0)},
      {"cosec(1)", 1 / std::sin(1.0)},
      {"hsin(1)", std::sinh(1.0)},
      {"Hcos(1)", std::cosh(1.0)},
      {"htan(1)", std::tanh(1.0)},
      {"hsec(1)", 1 / std::cosh(1.0)},
      {"HCosec(1)", 1 / std::sinh(1.0)},
      {"hcot(1)", 1 / std::tanh(1.0)},
      {"harcsin(1)", std::asinh(1.0)},
      {"harccos(2)", std::acosh(2.0)},
      {"HArctan(0.5)", std::atanh(0.5)},
      {"harcsec(0.5)", std::acosh(2.0)},
      {"harccosec(2)", std::asinh(0.5)},
      {"HArccot(2)", std::atanh(0.5)},
      {"harccotan(-2)", -std::atanh(0.5)},
      // Fractional powers: odd denominators keep the sign of x to the p.
      {"nil((-8))", 4},
      {"cbr(-8)", -2},
      {"cbr2(-8)", -0.5},
      {"cbm(-8)", -0.5},
      {"tsp((-32))", -8},
      {"pst(-8)", -32},
      {"dsp(-32)", 4},
      {"qvr(16)", 2},
      {"pbr(-32)", -2},
      {"jmd(4)", 0.5},
      {"pms(64)", 1.0 / 32},
      {"ssp(32)", 64},
      {"sep(32)", 128},
      {"snp(-32)", 1.0 / 64},
      {"smp(-32)", -1.0 / 128},
      {"tmc(16)", 0.125},
      {"cmt(-8)", 1.0 / 16},
      {"smd((-512))", -1.0 / 128},
      {"oss(-128)", 256},
      {"smo(256)", 1.0 / 128},
  };
  auto c = orveval::makeControl();
  for (const Case& k : cases) {
    c->setFormula(k.text);
    expectClose(c->value(), k.want, 1e-14, k.text);
  }
}

TEST(OrvEvalFormula, UndefinedPointsGiveNonFiniteValuesNotErrors) {
  const char* texts[] = {"ln(0)",    "ln(-1)",     "1/0",     "0/0",          "sqr(-1)",
                         "qvr(-16)", "jmd(-4)",    "jmd(0)",  "arcsec(0.5)",  "arcsin(2)",
                         "n!(171)",  "n!(-1)",     "cot(0)",  "harccot(0.5)", "(-8)^(1/2)",
                         "1e999",    "harcsec(2)", "e^(1000)"};
  auto c = orveval::makeControl();
  for (const char* t : texts) {
    EXPECT_EQ(codeOf(*c, t), 0) << t;
    EXPECT_FALSE(std::isfinite(c->value())) << t;
  }
}

TEST(OrvEvalFormula, TextsThatCannotBeReadAreErrorFive) {
  std::string deep(66, '(');
  deep += "1" + std::string(66, ')');
  std::string tooDeep = "(" + deep + ")";
  const char* texts[] = {"",     "2x",       "2(3)",      "2sin(1)", "foo(1)",         "sin1",
                         "(2",   "2+3)",     "1.2.3",     "x",       "sin()",          "2^",
                         "pi x", "Push()",   "popall(1)", "1.#INF",  "sin(1)\xc3\xa9", "Intg()",
                         "3*",   "Fi(x)(x)", "--",        "e^x^"};
  auto c = orveval::makeControl();
  for (const char* t : texts) EXPECT_EQ(codeOf(*c, t), 5) << t;
  EXPECT_EQ(codeOf(*c, deep), 0);
  EXPECT_EQ(c->value(), 1);
  EXPECT_EQ(codeOf(*c, tooDeep), 5);
  EXPECT_EQ(codeOf(*c, std::string((std::size_t{1} << 24) + 1, '1')), 5);
  EXPECT_TRUE(std::isnan(c->value())) << "a failed text leaves no stale answer";
  // A long formula the windows built from a typed one is read whole.
  std::string sum = "(1)";
  for (int i = 1; i < 20001; ++i) sum += "+(1)";
  EXPECT_EQ(codeOf(*c, sum), 0);
  EXPECT_EQ(c->value(), 20001);
}

// e^(...) is the exponential function itself, and a whole-number fraction
// with an odd denominator as exponent takes the real root of a negative base,
// as the program's own evaluator does.
TEST(OrvEvalFormula, ExponentialAndOddRootsAreTheRealFunctions) {
  auto c = orveval::makeControl();
  for (double x : {-3.5, 0.1, 1.0, 20.0, 700.0}) {
    c->setFormula("e^(" + std::to_string(x) + ")");
    EXPECT_EQ(c->value(), std::exp(x)) << x;
  }
  EXPECT_EQ(run(*c, {"e(1)^(2)*e^2"}), std::exp(2.0) * std::exp(2.0));
  EXPECT_DOUBLE_EQ(run(*c, {"(1+e)^2"}), (1 + e) * (1 + e)) << "only e alone is the base";
  // An e inside the base leaves it a plain power.
  expectClose(run(*c, {"(e^2)^3"}), std::exp(6.0), 1e-15, "(e^2)^3");
  expectClose(run(*c, {"(e^e)^2"}), std::exp(2 * e), 1e-15, "(e^e)^2");
  expectClose(run(*c, {"(-e)^3"}), -std::exp(3.0), 1e-15, "(-e)^3");
  expectClose(run(*c, {"(e^-1)^(2)"}), std::exp(-2.0), 1e-15, "(e^-1)^(2)");
  const Case roots[] = {
      {"(-8)^(1/3)", -2},       {"(-8)^(2/3)", 4},     {"(-8)^(2/6)", -2}, {"(-8)^-(1/3)", -0.5},
      {"(-32)^(-3/5)", -0.125}, {"(-8)^(1/-3)", -0.5}, {"(-8)^(4/2)", 64}, {"8^(1/3)", 2},
  };
  for (const Case& k : roots) expectClose(run(*c, {k.text}), k.want, 1e-15, k.text);
  for (const char* t : {"(-8)^(1/2)", "(-8)^(0.5)", "(-8)^(2/4)"})
    EXPECT_TRUE(std::isnan(run(*c, {t}))) << t;
}

TEST(OrvEvalFormula, ValueReadsTheSameTwice) {
  auto c = orveval::makeControl();
  c->setFormula("sin((2))");
  EXPECT_EQ(c->value(), c->value());
  EXPECT_EQ(c->value(), std::sin(2.0));
}

// A formula of random shape: every function, power and root of the control,
// sums, products, quotients and powers, with numbers that reach outside the
// functions' domains.
std::string randomFormula(std::mt19937_64& rng, int depth) {
  static const char* const kFunctions[] = {
      "sin",       "cos",     "tan",  "cot",     "atn",     "exp",     "log",
      "ln",        "fix",     "int",  "sgn",     "abs",     "sqr",     "cub",
      "bin",       "qvd",     "pnt",  "zarn",    "arcsin",  "arccos",  "arcsec",
      "arccosec",  "arccot",  "sec",  "cosec",   "hsin",    "hcos",    "htan",
      "hsec",      "hcosec",  "hcot", "harcsin", "harccos", "harctan", "harcsec",
      "harccosec", "harccot", "n!",   "cbr",     "nil",     "jmd",     "tmd"};
  static const char* const kLeaves[] = {"x", "x", "2", "0.5", "pi", "e", "3e-5", "1e200", "-7"};
  static const char* const kExponents[] = {"2", "-1", "0.5", "(1/3)", "(-2/5)", "1.5", "(2/3)"};
  auto pick = [&](const auto& list) { return std::string(list[rng() % std::size(list)]); };
  if (depth == 0) return pick(kLeaves);
  const std::string a = randomFormula(rng, depth - 1);
  switch (rng() % 6) {
    case 0: return pick(kLeaves);
    case 1: return pick(kFunctions) + "(" + a + ")";
    case 2: return "(" + a + ")" + "+-*/^"[rng() % 5] + "(" + randomFormula(rng, depth - 1) + ")";
    case 3: return "(" + a + ")^" + pick(kExponents);
    case 4: return "e^(" + a + ")";
    default: return "-(" + a + ")";
  }
}

// The same value: the same bits, or no number either way.
bool sameValue(double u, double v) {
  return std::memcmp(&u, &v, sizeof u) == 0 || (std::isnan(u) && std::isnan(v));
}

// Many points at once give each point the value it has alone, bit for bit:
// seeded random formulas at points inside and outside their domains, in lists
// of every length around the blocks the points go through together, and a
// formula deep enough that fewer points fit a block; a formula of the random
// generator keeps its sequence.
TEST(OrvEvalFormula, ManyPointsAtOnceGiveEachPointItsOwnValue) {
  std::mt19937_64 rng(20261215);
  std::vector<std::string> formulas;
  for (int i = 0; i < 400; ++i) formulas.push_back(randomFormula(rng, 1 + i % 5));
  std::string deep = "x";
  for (int i = 0; i < 60; ++i) deep = "x*0.5+(" + deep + ")";
  formulas.push_back(deep);
  const double special[] = {0,   -0.0, 1,     -1,    0.5,      2.5,       1e-300, -1e-300,
                            700, 1e10, -1e10, 1e308, INFINITY, -INFINITY, NAN};
  std::vector<double> x, want, got;
  for (const std::string& text : formulas) {
    orveval::Program p;
    ASSERT_TRUE(orveval::compile(text, p)) << text;
    orveval::EvalContext ctx;
    const int n = static_cast<int>(rng() % 200);
    x.clear();
    for (int i = 0; i < n; ++i)
      x.push_back(i % 7 == 0 ? special[rng() % std::size(special)]
                             : std::ldexp(static_cast<double>(rng() % 2001) - 1000, -6));
    want.clear();
    for (double xi : x) want.push_back(orveval::evaluate(p, xi, ctx));
    got.assign(x.size(), 0.0);
    orveval::evaluate(p, x.data(), got.data(), n, ctx);
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(sameValue(got[i], want[i]))
          << text << " at " << x[i] << ": " << got[i] << " " << want[i];
  }
  orveval::Program random;
  ASSERT_TRUE(orveval::compile("rnd(x)+x", random));
  orveval::EvalContext one, many;
  x.assign(100, 1.0);
  want.clear();
  for (double xi : x) want.push_back(orveval::evaluate(random, xi, one));
  got.assign(x.size(), 0.0);
  orveval::evaluate(random, x.data(), got.data(), 100, many);
  EXPECT_EQ(got, want);
}

// ---- derivatives ----------------------------------------------------------------

struct DiffCase {
  const char* f;
  double x0;
  double want;
};

double diffAt(FormulaControl& c, const std::string& f, double x0) {
  return run(c, {"Push(" + std::to_string(x0) + ")", "diff(" + f + ")"});
}

TEST(OrvEvalDiff, DerivativesOfEveryFunctionAreExact) {
  const double s3 = std::sqrt(3.0);
  const DiffCase cases[] = {
      {"sin(x)", 0.7, std::cos(0.7)},
      {"cos(x)", 0.7, -std::sin(0.7)},
      {"tan(x)", 0.7, 1 / std::pow(std::cos(0.7), 2)},
      {"cot(x)", 0.7, -1 / std::pow(std::sin(0.7), 2)},
      {"atn(x)", 2, 0.2},
      {"e^(x)", 1.5, std::exp(1.5)},
      {"exp(x)", 1.5, std::exp(1.5)},
      {"log(x)", 2, 1 / (2 * std::log(10.0))},
      {"ln(x)", 0.001, 1000},
      {"fix(x)", 2.5, 0},
      {"int(x)", 2.5, 0},
      {"sgn(x)", -2, 0},
      {"abs(x)", -2, -1},
      {"sqr(x)", 4, 0.25},
      {"cub(x)", 2, 12},
      {"bin(x)", 3, 6},
      {"qvd(x)", 2, 32},
      {"pnt(x)", 2, 80},
      {"zarn(x)", 1, 10 * std::cos(2.0)},
      {"arcsin(x)", 0.5, 1 / std::sqrt(0.75)},
      {"arccos(x)", 0.5, -1 / std::sqrt(0.75)},
      {"arcsec(x)", 2, 1 / (2 * s3)},
      {"arcsec(x)", -2, 1 / (2 * s3)},
      {"arccosec(x)", -2, -1 / (2 * s3)},
      {"arccot(x)", 1, -0.5},
      {"sec(x)", 1, std::tan(1.0) / std::cos(1.0)},
      {"cosec(x)", 1, -std::cos(1.0) / std::pow(std::sin(1.0), 2)},
      {"hsin(x)", 1, std::cosh(1.0)},
      {"hcos(x)", 1, std::sinh(1.0)},
      {"htan(x)", 1, 1 / std::pow(std::cosh(1.0), 2)},
      {"hsec(x)", 1, -std::tanh(1.0) / std::cosh(1.0)},
      {"hcosec(x)", 1, -std::cosh(1.0) / std::pow(std::sinh(1.0), 2)},
      {"hcot(x)", 1, -1 / std::pow(std::sinh(1.0), 2)},
      {"harcsin(x)", 1, 1 / std::sqrt(2.0)},
      {"harccos(x)", 2, 1 / s3},
      {"harctan(x)", 0.5, 1 / 0.75},
      {"harcsec(x)", 0.5, -1 / (0.5 * std::sqrt(0.75))},
      {"harccosec(x)", -2, -1 / (2 * std::sqrt(5.0))},
      {"harccot(x)", 2, -1.0 / 3},
      {"n!(x)", 2.2, 0},
      // Fractional powers below 0: the odd-root sign rule carried into f'.
      {"nil((x))", -8, -1.0 / 3},
      {"cbr(x)", -8, 1.0 / 12},
      {"x^(1/3)", -8, 1.0 / 12},
      {"tsp(x)", -32, 0.15},
      {"pst(x)", -8, 20.0 / 3},
      {"jmd(x)", 4, -1.0 / 16},
      {"smp(x)", -32, -1.4 / 4096},
      {"dmt(x)", -8, (-2.0 / 3) * 0.25 / -8},
      // Compositions.
      {"x^3-2*x", 2, 10},
      {"x^x", 2, 4 * (1 + std::log(2.0))},
      {"sin((x))*Sin(2*(x))", 1, std::cos(1.0) * std::sin(2.0) + 2 * std::sin(1.0) * std::cos(2.0)},
      {"e^(-(((x)^2)))", 1, -2 / e},
      {"(x)/(1-(x))", 0.5, 4},
      {"2^(x)", 3, 8 * std::log(2.0)},
      {"sqr(1+x^2)", 1, 1 / std::sqrt(2.0)},
  };
  auto c = orveval::makeControl();
  for (const DiffCase& k : cases) {
    expectClose(diffAt(*c, k.f, k.x0), k.want, 1e-13,
                std::string(k.f) + " at " + std::to_string(k.x0));
  }
}

TEST(OrvEvalDiff, CuspsJumpsAndDomainEdgesGiveNonFiniteDerivatives) {
  const std::pair<const char*, double> cases[] = {
      {"abs(x)", 0}, {"nil(x)", 0},    {"sgn(x)", 0}, {"int(x)", 1}, {"fix(x)", -3}, {"ln(x)", 0},
      {"sqr(x)", 0}, {"arcsin(x)", 1}, {"ln(x)", -1}, {"1/(x)", 0},  {"n!(x)", 2.5},
  };
  auto c = orveval::makeControl();
  for (const auto& [f, x0] : cases) {
    EXPECT_FALSE(std::isfinite(diffAt(*c, f, x0))) << f << " at " << x0;
  }
  EXPECT_TRUE(std::isnan(diffAt(*c, "cbr(x)", 0))) << "a vertical tangent";
  EXPECT_EQ(diffAt(*c, "fix(x)", 0), 0) << "trunc is flat around 0";
  EXPECT_EQ(diffAt(*c, "pst(x)", 0), 0);
}

// Where the chain or product rule meets 0 times infinity, or gives no value
// where the function has one, the two one-sided derivatives decide: equal to
// the digits shown they are the derivative, otherwise there is none.
TEST(OrvEvalDiff, KinksAreDecidedByTheOneSidedDerivatives) {
  const std::pair<const char*, double> defined[] = {
      {"cbr(x^3)", 1},      {"x*abs(x)", 0},      {"x^2*sgn(x)", 0},  {"abs(x)^3", 0},
      {"abs(x)^1.5", 0},    {"nil(x)^3", 0},      {"(x^3)^(1/3)", 1}, {"sqr(x^4)", 0},
      {"sin(abs(x))^2", 0}, {"abs(x)*abs(x)", 0},
  };
  auto c = orveval::makeControl();
  auto strict = [&](const std::string& f) {
    c->setFormula("PopAll()");
    return codeOf(*c, "Push(2000)") + codeOf(*c, "Push(0)") + codeOf(*c, "diff(" + f + ")");
  };
  for (const auto& [f, want] : defined) {
    EXPECT_EQ(strict(f), 0) << f;
    EXPECT_NEAR(c->value(), want, 1e-9) << f;
  }
  const char* none[] = {"sqr(x^2)", "abs(x)", "sgn(x)", "cbr(x)", "nil(x)", "int(x)+x", "x^1.5"};
  for (const char* f : none) EXPECT_EQ(strict(f), 6) << f;
  // Exact derivatives stay exact: nothing is approximated where the rules hold.
  EXPECT_EQ(diffAt(*c, "x*abs(x)", 2), 4);
  EXPECT_EQ(diffAt(*c, "x^3", 0), 0);
}

TEST(OrvEvalDiff, AnOperandBeneathThePointAsksForADefinedDerivative) {
  auto c = orveval::makeControl();
  auto strict = [&](const char* f, const char* x0) {
    return codeOf(*c, "Push(2000)") + codeOf(*c, std::string("Push(") + x0 + ")") +
           codeOf(*c, std::string("diff(") + f + ")");
  };
  EXPECT_EQ(strict("1/(x)", "0"), 11);
  EXPECT_EQ(strict("cot(x)", "0"), 11);
  EXPECT_EQ(strict("(x)^(-2)", "0"), 11);
  EXPECT_EQ(strict("abs(x)", "0"), 6);
  EXPECT_EQ(strict("ln(x)", "-1"), 6);
  EXPECT_EQ(strict("x^2", "pi"), 0);
  EXPECT_DOUBLE_EQ(c->value(), 2 * pi);
  // Both operands went each time: the stack is empty again.
  EXPECT_EQ(codeOf(*c, "diff(x)"), 5);
}

// ---- integrals ------------------------------------------------------------------

// The integral of f from "from" to "to" as the Integral window asks for it,
// or the code it fails with.
struct Outcome {
  int code;
  double value;
};

Outcome integral(FormulaControl& c, const IntegralCase& k) {
  c.setFormula("PopAll()");
  const int code = codeOf(c, "Push(200)") + codeOf(c, std::string("Push(") + k.to + ")") +
                   codeOf(c, std::string("Push(") + k.from + ")") +
                   codeOf(c, std::string("Intg(") + k.f + ")");
  return {code, c.value()};
}

// Every integral of the table is right to 1e-10 (relative, or absolute where
// the integral is below 1), or refused, and only the hardest may be refused.
TEST(OrvEvalIntegral, IntegralsAreRightOrRefused) {
  auto c = orveval::makeControl();
  for (const auto& k : kIntegrals) {
    const std::string what = std::string(k.f) + " from " + k.from + " to " + k.to;
    const Outcome r = integral(*c, k);
    if (r.code == 6 && k.mayRefuse) continue;
    ASSERT_EQ(r.code, 0) << what;
    EXPECT_TRUE(orveval::isRight(r.value, k.exact))
        << what << ": " << r.value << ", exact " << k.exact;
  }
}

// Kinks are split at where the slope turns (a cusp is not one), also between
// the last samples across and an end, where no panel's nodes reach; singular
// points that mirror each other about the middle cancel; stairs of jumps meet
// at each jump once.
TEST(OrvEvalIntegral, KinksMirroredSingularPointsAndStairsAreRight) {
  const IntegralCase cases[] = {
      {"abs(x^2-0.5)", "0", "1", std::sqrt(2.0) / 3 - 1.0 / 6, "a kink at 1/sqrt 2"},
      {"abs(cos(x))", "0", "10", 6 - std::sin(10.0), "three kinks"},
      {"e^(abs(x-0.4))", "0", "1", std::exp(0.4) + std::exp(0.6) - 2, "curved on both sides"},
      {"(x+abs(x))/2", "-1", "3", 4.5, "a kink at 0"},
      {"abs(x-0.999)", "0", "1", (0.999 * 0.999 + 0.001 * 0.001) / 2, "a kink beside the end"},
      {"abs(x-1e-4)", "0", "1", (1e-8 + 0.9999 * 0.9999) / 2, "a kink beside the start"},
      {"abs(x-0.3)*1e-9+x", "0", "1", 0.5 + 0.29e-9, "a faint kink"},
      {"cbr(x)*cos(x)", "-1", "1", 0, "cusps mirrored about 0"},
      {"sgn(sin(7*x))", "0", "5", 12 * pi / 7 - 5, "eleven jumps"},
      {"x*int(x)", "0", "4.5", 25.5, "sloping steps"},
  };
  auto c = orveval::makeControl();
  for (const auto& k : cases) {
    const Outcome r = integral(*c, k);
    ASSERT_EQ(r.code, 0) << k.f;
    expectClose(r.value, k.exact, 1e-12, k.f);
  }
}

// A sum of removable terms, all in doubt beside the same point, is answered
// as one term is: more precision only where the rounding is, term by term.
TEST(OrvEvalIntegral, SumsOfRemovableTermsAreAnsweredAsOneTermIs) {
  auto c = orveval::makeControl();
  for (const char* term : {"x/(exp(x)-1)", "(1-cos(x))/x^2", "sin(x)^2/x^2"}) {
    const Outcome one = integral(*c, {term, "0", "1", 0, ""});
    ASSERT_EQ(one.code, 0) << term;
    for (const int times : {10, 40}) {
      std::string sum = term;
      for (int i = 1; i < times; ++i) sum += std::string("+") + term;
      const Outcome r = integral(*c, {sum.c_str(), "0", "1", 0, ""});
      ASSERT_EQ(r.code, 0) << term << " " << times << " times";
      expectClose(r.value, times * one.value, 1e-12, sum.c_str());
    }
  }
}

// A kink or step the formula shows is split at, and each side of it looked
// at as an end of the range is: a feature beside it far narrower than the
// range is not lost, also where the place lies half a step of the step
// finder's grid from an end, or where the function cancels to 0 on one side
// and no preview point sees anything but 0.
TEST(OrvEvalIntegral, FeaturesBesideALocatedKinkOrStepAreRight) {
  const double sqrtPi = std::sqrt(pi), w = 3.072853005768064e-07;
  const IntegralCase cases[] = {
      {"exp(-abs(x))", "-1e6", "1e6", 2, "a kink at 0"},
      {"exp(-abs(x))", "-1e10", "1e10", 2, "a kink at 0, wider"},
      {"exp(-abs(x))*cos(x)", "-1e6", "1e6", 1, "times a wave"},
      {"exp(-x^2)*sgn(x)^2", "-1e6", "1e6", sqrtPi, "a step of sgn^2 at 0"},
      {"sgn(x)*exp(-abs(x))+exp(-abs(x))", "-1e6", "1e6", 2, "on one side only"},
      {"exp(-abs(x-231.22966885163405)/3.072853005768064e-07)", "60.251405044537506",
       "231.37521660236806", 2 * w, "a kink beside the end"},
      {"-sgn(x-0.619)*exp(-abs(x-0.619)/7.8e-6)+exp(-abs(x-0.619)/7.8e-6)", "0.5429", "5.0443",
       2 * 7.8e-6, "0 on one side, seen by no preview point"},
      {"-sgn(x-120.28561968579197)*exp(-abs(x-120.28561968579197)/0.0026701112988596672)+"
       "exp(-abs(x-120.28561968579197)/0.0026701112988596672)",
       "73.043741493744236", "240.88636571584721", 2 * 0.0026701112988596672,
       "0 on one side, the preview's points seeing only the tail of the other"},
      {"sgn(x-326691319.18054008)*exp(-abs(x-326691319.18054008)/604.91031901486429)+"
       "exp(-abs(x-326691319.18054008)/604.91031901486429)",
       "300000000", "329537652.88108343", 2 * 604.91031901486429, "the same at 3e8"},
  };
  auto c = orveval::makeControl();
  for (const auto& k : cases) {
    const Outcome r = integral(*c, k);
    ASSERT_EQ(r.code, 0) << k.f << " on " << k.from << ".." << k.to;
    expectClose(r.value, k.exact, 1e-11, std::string(k.f) + ": " + k.source);
  }
}

// A stretch without value from 1/1000 to 1/200 of the range wide, between two
// of the preview's points, where the function around it is nearly smooth (a
// power 1.5 with a small factor): the integral does not exist, and is refused.
TEST(OrvEvalIntegral, StretchesWithoutValueBetweenThePreviewPointsAreRefused) {
  using namespace orveval::families;
  auto c = orveval::makeControl();
  for (std::uint64_t i = 0; i < 60; ++i) {
    Draw d(0x5EEDull + i);
    const double length = d.decades(-3, 3), from = length * d.uniform(-2, 1), to = from + length;
    const double r = 0.5 * length * d.uniform(1e-3, 4.5e-3);
    const double gap = length / kPreview, left = from + gap * (std::floor(d.uniform(0, 199)) + 0.5);
    const double centre = left + r + (gap - 2 * r) * d.uniform(0.05, 0.95);
    const std::string inner = "(abs(x-" + num(centre) + ")-" + num(r) + ")";
    const int kind = static_cast<int>(d.uniform(0, 3));
    const std::string g = kind == 0 ? inner + "^1.5" : kind == 1 ? "sqr" + inner : "ln" + inner;
    const std::string f = "1+" + num(d.decades(-6, 0)) + "*" + g;
    c->setFormula("PopAll()");
    const int code = codeOf(*c, "Push(200)") + codeOf(*c, "Push(" + num(to) + ")") +
                     codeOf(*c, "Push(" + num(from) + ")") + codeOf(*c, "Intg(" + f + ")");
    EXPECT_EQ(code, 6) << f << " on " << num(from) << ".." << num(to) << " gives " << c->value();
  }
}

// Peaks from 3e-13 to 1e-8 of their place wide, as the first look finds them
// by their tails: around the top the nodes of the panels stand off the
// doubles they are sampled at by a good share of the panels' widths, and the
// results are right all the same.
TEST(OrvEvalIntegral, NarrowPeaksFarFromZeroAreRight) {
  using namespace orveval::families;
  auto c = orveval::makeControl();
  for (std::uint64_t i = 0; i < 30; ++i) {
    Draw d(0xC0FFEEull + i);
    const double centre = d.decades(-0.5, 0.5), width = centre * d.decades(-12.5, -8);
    const double from = centre * d.uniform(0, 0.9), to = centre * d.uniform(1.1, 2);
    const double exact = pi - std::atan(width / (to - centre)) - std::atan(width / (centre - from));
    const std::string f = num(width) + "/((x-" + num(centre) + ")^2+" + num(width) + "^2)";
    c->setFormula("PopAll()");
    const int code = codeOf(*c, "Push(200)") + codeOf(*c, "Push(" + num(to) + ")") +
                     codeOf(*c, "Push(" + num(from) + ")") + codeOf(*c, "Intg(" + f + ")");
    ASSERT_EQ(code, 0) << f << " on " << num(from) << ".." << num(to);
    EXPECT_TRUE(orveval::isRight(c->value(), exact))
        << f << " on " << num(from) << ".." << num(to) << ": " << c->value() << ", exact " << exact;
  }
}

// Beside a singular point far from 0 the nodes of the panels next to it
// stand off the doubles they are sampled at by a good share of their
// distance from it, where f changes faster than any panel's polynomial
// follows: the values are carried onto the nodes along f's slopes, and the
// integrals are right where the sums of the levels would not settle to the
// target otherwise.
TEST(OrvEvalIntegral, SingularPointsFarFromZeroAreRight) {
  auto c = orveval::makeControl();
  // 1/sqrt(|sin x|) over [k pi - 1, k pi + 1]: B(sin^2 1; 1/4, 1/2), twice
  // half of it.
  const double overPi = 4.0696106384151394477;
  std::vector<std::pair<std::string, double>> cases;
  for (const char* k : {"64", "256", "1024", "4096"})
    cases.push_back({std::string(k) + "*pi", overPi});
  for (const char* centre : {"100.1", "1000.1", "12345.678"})
    cases.push_back({std::string(centre), 4.0});
  for (const auto& [centre, exact] : cases) {
    const std::string f = exact == 4.0 ? "1/sqr(abs(x-" + centre + "))" : "1/sqr(abs(sin(x)))";
    c->setFormula("PopAll()");
    const int code = codeOf(*c, "Push(200)") + codeOf(*c, "Push(" + centre + "+1)") +
                     codeOf(*c, "Push(" + centre + "-1)") + codeOf(*c, "Intg(" + f + ")");
    ASSERT_EQ(code, 0) << f << " around " << centre;
    EXPECT_TRUE(orveval::isRight(c->value(), exact))
        << f << " around " << centre << ": " << c->value() << ", exact " << exact;
  }
}

// A panel's sums are means, so values near the largest double integrate
// until the integral itself overflows, which is error 6.
TEST(OrvEvalIntegral, ValuesNearTheLargestDoubleIntegrateUntilTheIntegralOverflows) {
  auto c = orveval::makeControl();
  const IntegralCase fits[] = {{"1e308", "0", "1", 1e308, ""},
                               {"1.7e308*x", "0", "1", 0.85e308, ""},
                               {"1e308*sin(x)", "0", "pi/2", 1e308, ""}};
  for (const auto& k : fits) {
    const Outcome r = integral(*c, k);
    ASSERT_EQ(r.code, 0) << k.f;
    EXPECT_NEAR(r.value / k.exact, 1, 1e-12) << k.f;
  }
  EXPECT_EQ(integral(*c, {"1e308", "0", "2", 0, ""}).code, 6);
}

TEST(OrvEvalIntegral, DivergentAndUndefinedIntegralsAreErrorSix) {
  auto c = orveval::makeControl();
  for (const auto& k : kDivergent)
    EXPECT_EQ(integral(*c, k).code, 6) << k.f << " from " << k.from << " to " << k.to;
}

// Divergence is a matter of the integrand's shape: 1e-20/x diverges as 1/x
// does, while integrals of as small a size that converge are right.
TEST(OrvEvalIntegral, DivergenceOfAnySizeIsErrorSix) {
  auto c = orveval::makeControl();
  const IntegralCase divergent[] = {{"1e-20/x", "0", "1", 0, ""},
                                    {"1e-20/(x-1)", "1", "2", 0, ""},
                                    {"1e-20*ln(x)/x", "0", "1", 0, ""},
                                    {"1e-300/x", "0", "1", 0, ""},
                                    {"1e-20/(x-0.3)^2", "0", "1", 0, ""}};
  for (const auto& k : divergent) EXPECT_EQ(integral(*c, k).code, 6) << k.f;
  const IntegralCase small[] = {{"1e-20/sqr(x)", "0", "1", 2e-20, ""},
                                {"1e-20*x^(-0.99)", "0", "1", 1e-18, ""},
                                {"1e-300*ln(x)", "0", "1", -1e-300, ""},
                                {"1e-20*sin(x)/x", "0", "100", 1e-20 * 1.5622254668890563, ""}};
  for (const auto& k : small) {
    const Outcome r = integral(*c, k);
    ASSERT_EQ(r.code, 0) << k.f;
    expectClose(r.value, k.exact, 1e-10, k.f);
  }
}

TEST(OrvEvalIntegral, AverageIsTheIntegralOverTheLength) {
  auto c = orveval::makeControl();
  EXPECT_NEAR(run(*c, {"Push(3)", "Push(0)", "Avg(x^2)"}), 3, 1e-13);
  EXPECT_NEAR(run(*c, {"Push(0)", "Push(3)", "Avg(x^2)"}), 3, 1e-13) << "reversed range";
  EXPECT_NEAR(run(*c, {"Push(pi)", "Push(0)", "Avg(sin(x))"}), 2 / pi, 1e-13);
  EXPECT_EQ(codeOf(*c, "Push(2)") + codeOf(*c, "Push(2)") + codeOf(*c, "Avg(x)"), 6);
  EXPECT_EQ(codeOf(*c, "Push(1)") + codeOf(*c, "Push(-1)") + codeOf(*c, "Avg(1/(x))"), 6);
}

TEST(OrvEvalIntegral, PreviewPointsLieOnTheCurveInsideTheRange) {
  auto c = orveval::makeControl();
  std::vector<std::pair<double, double>> points;
  c->setPreviewHandler([&](double x, double y) { points.emplace_back(x, y); });
  run(*c, {"Push(200)", "Push(2)", "Push(-1)", "Intg(x^2)"});
  ASSERT_EQ(points.size(), 200u);
  for (const auto& [x, y] : points) {
    EXPECT_GT(x, -1);
    EXPECT_LT(x, 2);
    EXPECT_DOUBLE_EQ(y, x * x);
  }
  points.clear();
  run(*c, {"Push(1)", "Push(0)", "Avg(ln(x))"});
  EXPECT_EQ(points.size(), 200u);
  points.clear();
  run(*c, {"Push(7)", "Push(1)", "Push(0)", "Intg(x)"});
  EXPECT_EQ(points.size(), 7u);
  // A handler that writes to the control while it integrates is refused.
  c->setPreviewHandler([&](double, double) { c->setFormula("Push(1)"); });
  EXPECT_EQ(codeOf(*c, "Push(1)") + codeOf(*c, "Push(0)") + codeOf(*c, "Intg(x)"), 5);
  c->setPreviewHandler(nullptr);
  EXPECT_NEAR(run(*c, {"Push(1)", "Push(0)", "Intg(x)"}), 0.5, 1e-15);
}

// ---- the stack --------------------------------------------------------------

TEST(OrvEvalStack, CommandsConsumeTheirOperandsAndLeftoversStayBeneath) {
  auto c = orveval::makeControl();
  // The Integral window's sequence: 200, max, min; integrates from min to max.
  EXPECT_NEAR(run(*c, {"Push(200)", "Push(2*pi)", "Push(pi/2)", "Intg(sin(x))"}), -1, 1e-13);
  EXPECT_EQ(codeOf(*c, "Intg(x)"), 5) << "all three operands were consumed";
  // Leftovers beneath never shift a later command's operands.
  run(*c, {"Push(99)", "Push(3)"});
  EXPECT_NEAR(run(*c, {"Push(2)", "Push(0)", "Avg(x)"}), 1, 1e-14);
  EXPECT_NEAR(run(*c, {"Push(1)", "Push(0)", "Avg(x)"}), 0.5, 1e-14);
  EXPECT_NEAR(run(*c, {"Avg(x)"}), 51, 1e-12) << "the leftovers 99 and 3 are still there";
  // The critical-point scan's pair, again and again, never grows the stack.
  for (int i = 0; i < 1000; ++i)
    c->setFormula("Push(" + std::to_string(i) + ")"), c->setFormula("diff(x^2)");
  EXPECT_EQ(c->value(), 2 * 999);
  EXPECT_EQ(codeOf(*c, "diff(x)"), 5);
  // Too few operands: error 5, and the stack stays as it was.
  EXPECT_EQ(codeOf(*c, "Push(1)") + codeOf(*c, "Avg(x)"), 5);
  EXPECT_NEAR(run(*c, {"Push(0)", "Avg(x)"}), 0.5, 1e-14);
  // PopAll empties the stack.
  run(*c, {"Push(1)", "Push(2)", "POPALL()"});
  EXPECT_EQ(codeOf(*c, "diff(x)"), 5);
}

TEST(OrvEvalStack, TheStackIsBoundedAndDropsItsOldest) {
  auto c = orveval::makeControl();
  for (int i = 0; i < 70; ++i) c->setFormula("Push(" + std::to_string(i % 2) + ")");
  int averages = 0;
  while (codeOf(*c, "Avg(x)") == 0) ++averages;
  EXPECT_EQ(averages, 32);
}

TEST(OrvEvalStack, PushedValuesAreExpressionsWithoutX) {
  auto c = orveval::makeControl();
  EXPECT_DOUBLE_EQ(run(*c, {" push ( pi / 2 ) "}), pi / 2);
  EXPECT_DOUBLE_EQ(run(*c, {"Push(Pi(1)*2)"}), 2 * pi);
  EXPECT_DOUBLE_EQ(run(*c, {"Push(1,5E-07)"}), 1.5e-7);
  EXPECT_EQ(codeOf(*c, "Push(x)"), 5);
  EXPECT_EQ(codeOf(*c, "Push(1/0)"), 6);
  EXPECT_EQ(codeOf(*c, "Push(ln(0))"), 6);
  EXPECT_EQ(codeOf(*c, "Push(1)+(2)"), 5);
}

// ---- the cache --------------------------------------------------------------------

TEST(OrvEvalCache, RepeatedAndCollidingTextsKeepTheirOwnMeaning) {
  auto c = orveval::makeControl();
  // Many distinct texts, more than the cache holds, then all of them again.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 300; ++i) {
      const std::string n = std::to_string(i);
      c->setFormula("(" + n + ")*2+sin(0)");
      ASSERT_EQ(c->value(), 2 * i);
    }
  }
  // A failing text fails every time; a good one after it is unaffected.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(codeOf(*c, "sin(1"), 5);
    EXPECT_EQ(codeOf(*c, "sin(1)"), 0);
    EXPECT_EQ(c->value(), std::sin(1.0));
  }
  // The same derivative text at many points: one parse, every answer right.
  for (int i = 0; i < 50; ++i)
    EXPECT_DOUBLE_EQ(diffAt(*c, "x^3", i * 0.1), 3 * (i * 0.1) * (i * 0.1));
  // Case and blanks make no difference to the answer.
  EXPECT_EQ(run(*c, {"SIN ( 2 )"}), run(*c, {"sin(2)"}));
  // Long texts, the same one again and others between: each its own meaning.
  std::string sum = "x", other = "1";
  for (int i = 0; i < 400; ++i) sum += "+x", other += "+2";
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(diffAt(*c, sum, 0.5), 401);
    EXPECT_EQ(run(*c, {other}), 801);
    EXPECT_EQ(codeOf(*c, other + "+"), 5);
  }
}

}  // namespace
