// The complex arithmetic: values against std::complex, the logarithm's
// branches, and the overflow reports with outputs left alone.
#include "calculators/complexmath.h"

#include "support/msgboxanswerer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <ostream>

// Gives googletest a readable form for QString values in failure output: the text in double
// quotes.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using C = std::complex<double>;
// The expected angles of the branch and argument tests are written as multiples of this.
constexpr double pi = std::numbers::pi;

using Unary = bool (*)(double, double, double&, double&);
using Binary = bool (*)(double, double, double, double, double&, double&);

// The outputs start at 111 and 222, so a function that reports success without writing them shows
// up as a wrong value. The success flag is also expected, so a refusal fails the test and its
// result is the two seed values.
C run(Unary f, C z) {
  double re = 111, im = 222;
  EXPECT_TRUE(f(z.real(), z.imag(), re, im));
  return {re, im};
}
// The two-operand form of run: it seeds the outputs the same way and expects success the same way.
C run(Binary f, C z, C w) {
  double re = 111, im = 222;
  EXPECT_TRUE(f(z.real(), z.imag(), w.real(), w.imag(), re, im));
  return {re, im};
}

// The tolerance is absolute up to |want| = 1 and relative beyond it. For example, want 1e200 with
// tol 1e-12 allows 1e188 on each part, while want 0.5 allows 1e-12. With tol 0 the match must be
// exact.
void expectNear(C got, C want, double tol = 1e-12) {
  const double scale = std::max(1.0, std::abs(want));
  EXPECT_NEAR(got.real(), want.real(), tol * scale) << "got " << got << " want " << want;
  EXPECT_NEAR(got.imag(), want.imag(), tol * scale) << "got " << got << " want " << want;
}

// The operands cover every quadrant, both axes, and tiny and huge parts. None of them is 0, so the
// division and reciprocal checks in the loops never divide by zero.
const C kOperands[] = {{1, 2}, {3, -4}, {-0.5, 0.25}, {-2, -3},       {0, 1},        {0, -2},
                       {7, 0}, {-7, 0}, {1e-3, 5},    {12.5, -0.001}, {1e10, 1e-10}, {-1e-8, 3e5}};

}  // namespace

// boxes_ records the message boxes shown during a test. TearDown fails any test of this fixture
// that showed one and prints the last prompt, so every check here must compute without a report.
class ComplexMath : public ::testing::Test {
 protected:
  MsgBoxAnswerer boxes_;
  void TearDown() override {
    EXPECT_TRUE(boxes_.shown().empty()) << boxes_.last().prompt.toStdString();
  }
};

// With 12 operands this checks all 144 ordered pairs for the four operations.
TEST_F(ComplexMath, ArithmeticMatchesStdComplex) {
  for (C z : kOperands) {
    for (C w : kOperands) {
      SCOPED_TRACE(::testing::Message() << z << " and " << w);
      expectNear(run(ComplexAdd, z, w), z + w);
      expectNear(run(ComplexSub, z, w), z - w);
      expectNear(run(ComplexMul, z, w), z * w);
      expectNear(run(ComplexDiv, z, w), z / w);
    }
    // This trace is set after the inner loop, so it labels only the single-operand checks below.
    SCOPED_TRACE(::testing::Message() << z);
    expectNear(run(ComplexReciprocal, z), 1.0 / z);
    double r = -1;
    EXPECT_TRUE(ComplexAbs(z.real(), z.imag(), r));
    // The modulus is held to EXPECT_DOUBLE_EQ (within 4 ulps), which is stricter than expectNear.
    EXPECT_DOUBLE_EQ(r, std::abs(z));
  }
}

TEST_F(ComplexMath, FunctionsMatchStdComplex) {
  for (C z : kOperands) {
    // This skips {1e10, 1e-10} and {-1e-8, 3e5}. For them exp or the hyperbolic parts overflow,
    // which would report a box and fail the fixture's TearDown.
    if (std::abs(z.imag()) > 700 || std::abs(z.real()) > 700) continue;
    SCOPED_TRACE(::testing::Message() << z);
    expectNear(run(ComplexExp, z), std::exp(z));
    expectNear(run(ComplexSin, z), std::sin(z), 1e-10);
    expectNear(run(ComplexCos, z), std::cos(z), 1e-10);
    expectNear(run(ComplexTan, z), std::tan(z), 1e-10);
    expectNear(run(ComplexSinh, z), std::sinh(z), 1e-10);
    expectNear(run(ComplexCosh, z), std::cosh(z), 1e-10);
    expectNear(run(ComplexTanh, z), std::tanh(z), 1e-10);
    // The logarithm is a logarithm on every branch: e^(ln z) = z.
    const C l = run(ComplexLog, z);
    // Only the real part of the logarithm is compared with std::log.
    EXPECT_DOUBLE_EQ(l.real(), std::log(std::abs(z)));
    // The imaginary part may sit on another branch than std::log's; LogarithmBranches expects 3π/2
    // for -2i, where std::log gives -π/2. exp cancels any multiple of 2π, so the round trip checks
    // every branch.
    expectNear(std::exp(l), z, 1e-12);
    // The argument comes back as the real part with an imaginary part of 0.
    expectNear(run(ComplexArgRad, z), {std::arg(z), 0});
  }
}

TEST_F(ComplexMath, KnownValues) {
  // (1+2i)/(3+4i) = (1+2i)(3-4i)/25 = (11+2i)/25 = 0.44 + 0.08i.
  expectNear(run(ComplexDiv, {1, 2}, {3, 4}), {0.44, 0.08}, 1e-15);
  // The product is -5 + 10i, and it is exact in doubles, hence the tolerance of 0.
  expectNear(run(ComplexMul, {1, 2}, {3, 4}), {-5, 10}, 0);
  expectNear(run(ComplexReciprocal, {3, 4}), {0.12, -0.16}, 1e-15);
  // The reference values have 10 significant digits, so the tolerance is 1e-9.
  expectNear(run(ComplexSin, {1, 1}), {1.298457581, 0.6349639148}, 1e-9);
  expectNear(run(ComplexCos, {1, 1}), {0.8337300251, -0.9888977058}, 1e-9);
  expectNear(run(ComplexTan, {1, 1}), {0.2717525853, 1.083923327}, 1e-9);
  // i^i = e^(-pi/2), with imaginary part 0.
  const C ii = run(ComplexPower, {0, 1}, {0, 1});
  // i^i = e^(i·ln i) = e^(i·iπ/2) = e^(-π/2). The imaginary part must be exactly 0, not merely
  // small.
  EXPECT_DOUBLE_EQ(ii.real(), std::exp(-pi / 2));
  EXPECT_EQ(ii.imag(), 0);
  // The third quadrant takes the principal branch.
  expectNear(run(ComplexPower, {-1, -1}, {0.5, 0}), {0.45509, -1.09868}, 1e-5);
  // The exponent 10 must give exactly 1024 within 1e-15 × 1024.
  expectNear(run(ComplexPower, {2, 0}, {10, 0}), {1024, 0}, 1e-15);
}

TEST_F(ComplexMath, LogarithmBranches) {
  // This is the real part of the logarithm for all four points at |z| = √2.
  const double lnSqrt2 = std::log(std::sqrt(2.0));
  struct Case {
    C z;
    C ln;
  } cases[] = {
      {{1, 0}, {0, 0}},
      {{-1, 0}, {0, pi}},
      {{0, 3}, {std::log(3.0), pi / 2}},
      {{0, -2}, {std::log(2.0), 3 * pi / 2}},
      {{1, 1}, {lnSqrt2, pi / 4}},
      {{-1, 1}, {lnSqrt2, 3 * pi / 4}},
      {{1, -1}, {lnSqrt2, 7 * pi / 4}},
      {{-1, -1}, {lnSqrt2, -3 * pi / 4}},
      {{-1, -0.0}, {0, pi}},
      {{0, 0}, {0, 0}},                      // the callers guard 0 + i0
      {{1e-200, 0}, {std::log(1e-200), 0}},  // no underflow of the modulus
      {{1e300, 1e300}, {std::log(1e300) + std::log(std::sqrt(2.0)), pi / 4}},  // nor overflow
  };
  // Besides the quadrants, the table fixes three edges. -1 with a negative-zero imaginary part
  // still gives π, where std::arg would give -π. The moduli of 1e-200 and 1e300·(1+i) do not
  // underflow or overflow, although their squares would.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.z);
    expectNear(run(ComplexLog, c.z), c.ln, 1e-14);
  }
  // log base 2 of 8 = ln 8 / ln 2 = 3.
  expectNear(run(ComplexLogBase, {8, 0}, {2, 0}), {3, 0}, 1e-14);
  // ln(-1) = iπ and ln(i) = iπ/2, so log base i of -1 is 2.
  expectNear(run(ComplexLogBase, {-1, 0}, {0, 1}), {2, 0}, 1e-14);
}

// The radian form must match std::arg, and the degree form is that value times 180/π.
TEST_F(ComplexMath, ArgumentIsPrincipal) {
  const C cases[] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}, {0, 2}, {0, -2}, {-3, 0}, {5, 0}};
  for (C z : cases) {
    SCOPED_TRACE(::testing::Message() << z);
    expectNear(run(ComplexArgRad, z), {std::arg(z), 0}, 1e-15);
    expectNear(run(ComplexArgDeg, z), {std::arg(z) * 180 / pi, 0}, 1e-12);
  }
  // The third quadrant gives -135, not 225, so the degree range follows the principal radian
  // range.
  EXPECT_NEAR(run(ComplexArgDeg, {-1, -1}).real(), -135, 1e-12);
}

TEST_F(ComplexMath, ZeroToAPower) {
  // Zero to a positive real power is exactly 0, and zero to the zero power is exactly 1; neither
  // shows a box.
  expectNear(run(ComplexPower, {0, 0}, {2.5, 0}), {0, 0}, 0);
  expectNear(run(ComplexPower, {0, 0}, {0, 0}), {1, 0}, 0);
}

// These quotients exist although the squared divisor does not: (1e-200)^2 and (1e-170)^2 underflow
// to 0, and (1e200)^2 overflows.
TEST_F(ComplexMath, ScaledDivisionReachesRepresentableQuotients) {
  // Neither c^2 + d^2 underflowing nor overflowing stops a quotient that exists.
  expectNear(run(ComplexDiv, {1, 0}, {1e-200, 0}), {1e200, 0});
  expectNear(run(ComplexDiv, {1e200, 0}, {1e200, 0}), {1, 0});
  expectNear(run(ComplexReciprocal, {0, 1e-170}), {0, -1e170});
}

// Failures: one report each, outputs untouched.
struct FailureCase {
  // A case pairs a label for the trace with a call that fixes the inputs and takes only the
  // outputs, plus the prompt, icon and title its one box must show.
  const char* what;
  std::function<bool(double&, double&)> call;
  QString message;
  int icon;
  QString title;
};

// This uses a plain TEST rather than the fixture, because every case here must show a box. Each
// case counts its own boxes.
TEST(ComplexMathFailure, ReportsOnceAndLeavesOutputs) {
  // The two overflow wordings are pinned to exact text once, so the table below can refer to them.
  const QString two = complexmsg::overflowTwoLines(), prob = complexmsg::overflowProbably();
  EXPECT_EQ(two, QStringLiteral("Owerflow.\nInvalid input."));
  EXPECT_EQ(prob, QStringLiteral("Owerflow. Probably invalid input."));
  // The short wording goes with the sum, difference and product cases and with the power case
  // labelled as its product step, where 1e306·ln(1e300) overflows. The two-line wording covers the
  // other overflows and divisors, including ln 1 = 0 as a logarithm base. A zero base with a
  // negative or complex exponent gets its own exclamation box instead.
  const FailureCase cases[] = {
      {"exp(710)", [](double& r, double& i) { return ComplexExp(710, 0, r, i); }, two,
       vbInformation, "Orvalis"},
      {"1E200 * 1E200", [](double& r, double& i) { return ComplexMul(1e200, 0, 1e200, 0, r, i); },
       prob, vbInformation, "Orvalis"},
      {"1E308 + 1E308", [](double& r, double& i) { return ComplexAdd(1e308, 0, 1e308, 0, r, i); },
       prob, vbInformation, "Orvalis"},
      {"-1E308 - 1E308", [](double& r, double& i) { return ComplexSub(-1e308, 0, 1e308, 0, r, i); },
       prob, vbInformation, "Orvalis"},
      {"1 / 0", [](double& r, double& i) { return ComplexDiv(1, 0, 0, 0, r, i); }, two,
       vbInformation, "Orvalis"},
      {"0 / 0", [](double& r, double& i) { return ComplexDiv(0, 0, 0, 0, r, i); }, two,
       vbInformation, "Orvalis"},
      {"1E300 / 1E-300", [](double& r, double& i) { return ComplexDiv(1e300, 0, 1e-300, 0, r, i); },
       two, vbInformation, "Orvalis"},
      {"1 / (0 + i0)", [](double& r, double& i) { return ComplexReciprocal(0, 0, r, i); }, two,
       vbInformation, "Orvalis"},
      {"|1.5E308 + i1.5E308|", [](double& r, double&) { return ComplexAbs(1.5e308, 1.5e308, r); },
       two, vbInformation, "Orvalis"},
      {"sin(i 800)", [](double& r, double& i) { return ComplexSin(0, 800, r, i); }, two,
       vbInformation, "Orvalis"},
      {"tan(1 + i 800)", [](double& r, double& i) { return ComplexTan(1, 800, r, i); }, two,
       vbInformation, "Orvalis"},
      {"cosh(800)", [](double& r, double& i) { return ComplexCosh(800, 0, r, i); }, two,
       vbInformation, "Orvalis"},
      {"tanh(-800)", [](double& r, double& i) { return ComplexTanh(-800, 0, r, i); }, two,
       vbInformation, "Orvalis"},
      {"10 ^ 400", [](double& r, double& i) { return ComplexPower(10, 0, 400, 0, r, i); }, two,
       vbInformation, "Orvalis"},
      {"1E300 ^ 1E306 (product step)",
       [](double& r, double& i) { return ComplexPower(1e300, 0, 1e306, 0, r, i); }, prob,
       vbInformation, "Orvalis"},
      {"0 ^ -1", [](double& r, double& i) { return ComplexPower(0, 0, -1, 0, r, i); },
       "You Cannot Raise <0,0> To A Negative Power", vbExclamation, "Power Error"},
      {"0 ^ i", [](double& r, double& i) { return ComplexPower(0, 0, 0, 1, r, i); },
       "You Cannot Raise <0,0> To A Complex Power", vbExclamation, "Power Error"},
      {"0 ^ (2 + i)", [](double& r, double& i) { return ComplexPower(0, 0, 2, 1, r, i); },
       "You Cannot Raise <0,0> To A Complex Power", vbExclamation, "Power Error"},
      {"log base 1", [](double& r, double& i) { return ComplexLogBase(5, 0, 1, 0, r, i); }, two,
       vbInformation, "Orvalis"},
  };
  // Outputs start at 7 and -7 and must stay there, so a refused call writes nothing. The size
  // ASSERT ends a case before last() is read when the count is not exactly one.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    MsgBoxAnswerer boxes;
    double re = 7, im = -7;
    EXPECT_FALSE(c.call(re, im));
    EXPECT_EQ(re, 7);
    EXPECT_EQ(im, -7);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().prompt, c.message);
    EXPECT_EQ(boxes.last().icon(), c.icon);
    EXPECT_EQ(boxes.last().buttons(), vbOKOnly);
    EXPECT_EQ(boxes.last().title, c.title);
  }
}
