// The proof that a formula is defined over a range of x: what each operation
// and function of the table proves (defined, or may fail), and on seeded
// random formulas that the bounds hold every value evaluate() gives inside
// the range, at its ends and beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "orveval/interval.h"
#include "orveval/program.h"

namespace {

using orveval::Program;

Program compiled(const std::string& text) {
  Program p;
  EXPECT_TRUE(orveval::compile(text, p)) << text;
  return p;
}

struct Case {
  const char* f;
  double lo, hi;
  bool defined;
};

TEST(OrvEvalInterval, EachOperationAndFunctionProvesWhatItCan) {
  const double tiny = 1e-300;
  const Case cases[] = {
      // Sums, products, quotients; overflow.
      {"x*x-3*x+2", -10, 10, true},
      {"1/(x)", 0.5, 1, true},
      {"1/(x)", -1, 1, false},
      {"1/(x)", 0, 1, false},
      {"1/(x-0.5)", 0, 1, false},
      {"1/((x-0.5)^2+1e-300)", 0, 1, true},
      {"x*1e300", 1, 1e8, true},
      {"x*1e300", 1, 1e9, false},
      {"x+1e308+1e308", 0, 1, false},
      // Powers: whole exponents, fractions with odd and even denominators,
      // a base that may be negative or 0, exponents over a range.
      {"x^2", -1, 1, true},
      {"x^3", -2, -1, true},
      {"x^(-2)", -1, 1, false},
      {"x^(-3)", -2, -1, true},
      {"x^1.5", 0, 1, true},
      {"x^1.5", -tiny, 1, false},
      {"x^(-0.5)", 0, 1, false},
      {"x^(-0.5)", tiny, 1, true},
      {"x^(1/3)", -8, 8, true},
      {"x^(2/3)", -8, 8, true},
      {"x^(-1/3)", -1, 1, false},
      {"x^(-1/3)", -1, -tiny, true},
      {"x^(1/2)", -1, 1, false},
      {"x^400", 0, 10, false},
      {"x^x", 0.1, 2, true},
      {"x^x", -1, 1, false},
      {"x^x", 0, 1, false},
      {"2^(x)", -2000, 1000, true},
      {"2^(x)", 0, 1100, false},
      {"(x-1)^(x)", 1, 2, true},
      {"(x-1)^(x)", 0.5, 2, false},
      {"nil(x)", -8, 8, true},
      {"cbr2(x)", -8, -1, true},
      {"cbr2(x)", -8, 8, false},
      {"qvr(x)", 0, 1, true},
      {"qvr(x)", -tiny, 1, false},
      {"jmd(x)", 0, 1, false},
      {"jmd(x)", 1e-10, 1, true},
      {"pst(x)", -1e3, 1e3, true},
      // Exponentials and logarithms.
      {"e^(x)", -1e5, 709, true},
      {"e^(x)", 0, 710, false},
      {"exp(x)", 700, 709, true},
      {"ln(x)", tiny, 1, true},
      {"ln(x)", 0, 1, false},
      {"log(x)", -1, 1, false},
      {"log(x)", 1, 1e300, true},
      {"sqr(ln(x))", 1, 10, true},
      {"sqr(-log(x))", tiny, 1, true},
      {"sqr(x)", 0, 1, true},
      {"sqr(x)", -tiny, 1, false},
      // The circular functions: their turns, zeros and poles.
      {"sqr(sin(x))", 0.1, 3, true},
      {"sqr(sin(x))", 3, 3.2, false},
      {"sqr(sin(x))", tiny, 1, true},
      {"sqr(cos(x))", -1.5, 1.5, true},
      {"sqr(cos(x))", 1.5, 1.6, false},
      {"ln(2+sin(x))", -1e6, 1e6, true},
      {"ln(1+cos(x))", -3, 3, true},
      {"ln(1+cos(x))", 3, 3.3, false},
      {"tan(x)", -1.5, 1.5, true},
      {"tan(x)", 1.5, 1.6, false},
      {"tan(x)", 1.6, 4.7, true},
      {"sqr(tan(x))", tiny, 1.5, true},
      {"cot(x)", 0.1, 3, true},
      {"cot(x)", -0.1, 0.1, false},
      {"cot(x)", 3, 3.2, false},
      {"sec(x)", -1.5, 1.5, true},
      {"sec(x)", 1.5, 1.6, false},
      {"cosec(x)", 0.1, 3, true},
      {"cosec(x)", 3, 3.2, false},
      {"1/zarn(x)", 0.1, 1.5, true},
      {"1/zarn(x)", 1.5, 1.6, false},
      {"atn(x)+arccot(x)", -1e300, 1e300, true},
      {"1/atn(x)", -1, 1, false},
      {"arcsin(x)+arccos(x)", -1, 1, true},
      {"arcsin(x)", 0, 1.0000001, false},
      {"arccos(x)", -1.0000001, 0, false},
      {"arcsec(x)", 1, 5, true},
      {"arcsec(x)", -5, -1, true},
      {"arcsec(x)", 0.5, 2, false},
      {"arccosec(x)", 1, 5, true},
      {"arccosec(x)", -0.5, 0.5, false},
      // The hyperbolic functions: overflow, poles, domains.
      {"hsin(x)+hcos(x)", -700, 700, true},
      {"hsin(x)", 0, 711, false},
      {"hcos(x)", -711, 0, false},
      {"htan(x)+hsec(x)", -1e308, 1e308, true},
      {"hcosec(x)+hcot(x)", 0.1, 1, true},
      {"hcosec(x)", -1, 1, false},
      {"hcot(x)", -1, 1, false},
      {"harcsin(x)", -1e300, 1e300, true},
      {"harccos(x)", 1, 10, true},
      {"harccos(x)", 0.5, 2, false},
      {"harctan(x)", -0.9, 0.9, true},
      {"harctan(x)", 0, 1, false},
      {"harcsec(x)", 0.1, 1, true},
      {"harcsec(x)", 0, 1, false},
      {"harcsec(x)", 0.5, 1.5, false},
      {"harccosec(x)", 0.1, 1, true},
      {"harccosec(x)", -1, 1, false},
      {"harccot(x)", 1.1, 5, true},
      {"harccot(x)", 1, 5, false},
      {"harccot(x)", -5, -1.1, true},
      // Steps, and the table's products.
      {"int(x)+fix(x)+sgn(x)+abs(x)", -1e300, 1e300, true},
      {"1/sgn(x)", -1, 1, false},
      {"1/int(x)", 1, 5, true},
      {"1/int(x)", 0.5, 2, false},
      {"1/fix(x)", -0.5, 0.5, false},
      {"n!(x)", -0.4, 170, true},
      {"n!(x)", -1, 3, false},
      {"n!(x)", 0, 171, false},
      {"cub(x)+bin(x)+qvd(x)+pnt(x)+zarn(x)", -10, 10, true},
      {"1/bin(x)", -1, 1, false},
      {"1/cub(x)", 1, 2, true},
      {"pnt(x)", 0, 1e62, false},
      // What reads the clock or the random generator proves nothing.
      {"x+rnd(1)", 0, 1, false},
      {"x+timer(1)", 0, 1, false},
      {"1e999+x", 0, 1, false},
  };
  for (const Case& k : cases) {
    const Program p = compiled(k.f);
    EXPECT_EQ(orveval::definedOver(p, k.lo, k.hi), k.defined)
        << k.f << " on " << k.lo << ".." << k.hi;
  }
}

// Random formulas of the control's language, a few levels deep.
class FormulaDraw {
 public:
  explicit FormulaDraw(std::uint64_t seed) : g_(seed) {}

  std::string formula(int depth) {
    if (depth == 0 || below(5) == 0) return below(3) == 0 ? constant() : "x";
    static const char* const kFunctions[] = {
        "sin",     "cos",     "tan",     "cot",       "atn",     "exp",      "log",    "ln",
        "fix",     "int",     "sgn",     "abs",       "sqr",     "cub",      "bin",    "qvd",
        "pnt",     "zarn",    "arcsin",  "arccos",    "arcsec",  "arccosec", "arccot", "sec",
        "cosec",   "hsin",    "hcos",    "htan",      "hsec",    "hcosec",   "hcot",   "harcsin",
        "harccos", "harctan", "harcsec", "harccosec", "harccot", "n!",       "cbr",    "cbr2",
        "qvr",     "nil",     "pst",     "jmd",       "tmc",     "dmt",      "smp"};
    static const char* const kExponents[] = {"2",      "3",      "(-1)",  "(-2)",  "0.5",
                                             "1.5",    "(-0.5)", "(1/3)", "(2/3)", "(-1/3)",
                                             "(-2/3)", "(3/5)",  "(1/2)", "7",     "(-4)"};
    const std::string inner = formula(depth - 1);
    const std::string a = "(" + inner + ")";
    switch (below(9)) {
      case 0: return a + "+(" + formula(depth - 1) + ")";
      case 1: return a + "-(" + formula(depth - 1) + ")";
      case 2: return a + "*(" + formula(depth - 1) + ")";
      case 3: return a + "/(" + formula(depth - 1) + ")";
      case 4: return a + "^" + kExponents[below(std::size(kExponents))];
      case 5: return a + "^(" + formula(depth - 1) + ")";
      case 6: return "e^" + a;
      case 7: return "-" + a;
      default: return kFunctions[below(std::size(kFunctions))] + a;
    }
  }

  // A range of x: around 0, 1, pi/2 or anywhere, from no width at all and a
  // few doubles to wider than its place.
  void range(double* lo, double* hi) {
    static const double kPlaces[] = {0, 1, -1, 1.5707963267948966, 3.141592653589793, 0.5};
    const double place = below(2) == 0 ? kPlaces[below(std::size(kPlaces))]
                                       : (below(2) == 0 ? 1 : -1) * std::pow(10.0, uniform(-4, 4));
    const double scale = std::max(std::fabs(place), 1e-3);
    double width = scale * std::pow(10.0, uniform(-17, 0.5));
    if (below(8) == 0) width = 0;
    *lo = place + (uniform(-1, 1)) * width;
    *hi = *lo + width;
    for (int k = below(8) == 0 ? below(4) : 0; k > 0; --k) *hi = std::nextafter(*hi, HUGE_VAL);
  }

  double uniform(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(g_() >> 11) * 0x1p-53);
  }
  int below(std::size_t n) { return static_cast<int>(g_() % n); }

 private:
  std::string constant() {
    static const char* const kConstants[] = {"1", "2", "0.5", "3", "pi", "e", "10", "0.1", "1e-3"};
    return kConstants[below(std::size(kConstants))];
  }

  std::mt19937_64 g_;
};

// Where the bounds are known, every double of the range has a finite value
// within them: at the ends, the doubles beside them, and many points between.
TEST(OrvEvalInterval, BoundsHoldEveryValueOfTheRangeOnRandomFormulas) {
  FormulaDraw draw(20240611);
  orveval::EvalContext ctx;
  int proven = 0;
  constexpr int kTrials = 6000, kPoints = 40;
  for (int trial = 0; trial < kTrials; ++trial) {
    const std::string text = draw.formula(3);
    Program p;
    ASSERT_TRUE(orveval::compile(text, p)) << text;
    double lo, hi;
    draw.range(&lo, &hi);
    const orveval::bounds::Interval b = orveval::boundsOver(p, lo, hi);
    if (!orveval::bounds::known(b)) continue;
    ++proven;
    std::vector<double> xs = {lo, hi, std::nextafter(lo, hi), std::nextafter(hi, lo)};
    for (int k = 0; k < kPoints; ++k) {
      const double t = k < kPoints / 2 ? draw.uniform(0, 1) : std::ldexp(1.0, -draw.below(60));
      xs.push_back(k % 2 == 0 ? lo + (hi - lo) * t : hi - (hi - lo) * t);
    }
    for (double x : xs) {
      if (x < lo || x > hi) continue;
      const double y = orveval::evaluate(p, x, ctx);
      ASSERT_TRUE(std::isfinite(y) && y >= b.lo && y <= b.hi)
          << text << " on " << lo << ".." << hi << " at " << x << ": " << y << " outside " << b.lo
          << ".." << b.hi;
    }
  }
  // Enough of them are proven for the check to mean something.
  EXPECT_GT(proven, kTrials / 5);
}

}  // namespace
