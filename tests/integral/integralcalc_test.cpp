// The calculations of the Integral window against a recording control: the
// texts written and their order, the result texts, the failures, the preview
// strokes and the tangent line.
#include "integral/integralcalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/runtime.h"
#include "formula/numbertext.h"
#include "support/fakeengine.h"

using integral::Outcome;
using Texts = std::vector<std::string>;

namespace {

class IntegralCalc : public ::testing::Test {
 protected:
  void TearDown() override { rt::setDecimalSign(QChar()); }
  FakeEngine c;
};

// Integral sends the count 200 first, then the two bounds in argument order, then the formula
// wrapped in Intg(...), and ends with PopAll() so nothing stays on the engine's stack. The answer
// 1/3 is shown rounded to six decimals.
TEST_F(IntegralCalc, IntegralWritesItsTextsInOrderAndEmptiesTheStack) {
  c.answer("Intg(", 1.0 / 3);
  const integral::Answer a = integral::Integral(c, "(x^2)", "1", "pi");
  EXPECT_EQ(c.sent, (Texts{"Push(200)", "Push(1)", "Push(pi)", "Intg((x^2))", "PopAll()"}));
  EXPECT_EQ(a.outcome, Outcome::Ok);
  EXPECT_EQ(a.text, "0.333333");
}

// Average pushes only its two bounds, with no count and no closing PopAll, and passes the bound
// texts through unchanged, even an empty one. Derivative pushes 2000 and then the point exactly as
// typed, spaces included, and closes with PopAll() like Integral.
TEST_F(IntegralCalc, AverageAndDerivativeSequences) {
  c.answer("Avg(", 2.5);
  EXPECT_EQ(integral::Average(c, "sin(x)", "3", "").text, "2.5");
  EXPECT_EQ(c.sent, (Texts{"Push(3)", "Push()", "Avg(sin(x))"})) << "no PopAll, bounds as typed";
  c.sent.clear();
  c.answer("diff(", -4);
  EXPECT_EQ(integral::Derivative(c, "x/2", " -2 ").text, "-4");
  EXPECT_EQ(c.sent, (Texts{"Push(2000)", "Push( -2 )", "diff(x/2)", "PopAll()"}));
}

// The decimal sign is set to a comma, yet result texts always use a point. Rounding to six
// decimals drops trailing zeros: -1234.5678901 becomes -1234.567890, which is shown as
// -1234.56789. A value that rounds to zero loses its sign, so -0.0000004 gives "0". Small and
// large values take exponent form, such as 0.00001 giving "1E-05" and 1e20 giving "1E+20".
TEST_F(IntegralCalc, ResultTextsRoundToSixDecimalsWithAPoint) {
  rt::setDecimalSign(QLatin1Char(','));
  const struct {
    double v;
    const char* text;
  } cases[] = {{2.50000049, "2.5"},  {0.0000004, "0"},     {-0.0000004, "0"},
               {0.0000015, "2E-06"}, {0.0000025, "2E-06"}, {-1234.5678901, "-1234.56789"},
               {0.00001, "1E-05"},   {1e20, "1E+20"},      {1.0 / 3, "0.333333"}};
  for (const auto& k : cases) EXPECT_EQ(integral::ResultText(k.v), k.text) << k.v;
}

// The text that fails is the last one sent: an overflow in Intg ends the sequence without PopAll.
// A failing Push stops the sequence before the formula is sent and reports Failed with the
// engine's code, here 5.
TEST_F(IntegralCalc, FailuresStopTheSequence) {
  c.fail("Intg(", rt::errOverflow);
  integral::Answer a = integral::Integral(c, "1/x", "1", "0");
  EXPECT_EQ(a.outcome, Outcome::Undefined);
  EXPECT_EQ(c.sent.back(), "Intg(1/x)") << "nothing after the failing text";

  FakeEngine d;
  d.fail("Push(", rt::errInvalidArgument);
  a = integral::Average(d, "x", "", "1");
  EXPECT_EQ(a.outcome, Outcome::Failed);
  EXPECT_EQ(a.code, 5);
  EXPECT_EQ(d.sent, Texts{"Push()"});
}

// Each row fails, or answers, all three commands the same way, and the expected outcomes tell the
// results apart. Overflow, an infinite answer and a NaN answer count as Undefined for all three.
// Division by zero is Undefined only for the derivative and Failed for the others. An unreadable
// text is always Failed.
TEST_F(IntegralCalc, WhatCountsAsUndefined) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    int code;  // 0: the value below is answered
    double value;
    Outcome integral, average, derivative;
  } cases[] = {
      {"overflow", 6, 0, Outcome::Undefined, Outcome::Undefined, Outcome::Undefined},
      {"division by zero", 11, 0, Outcome::Failed, Outcome::Failed, Outcome::Undefined},
      {"unreadable", 5, 0, Outcome::Failed, Outcome::Failed, Outcome::Failed},
      {"infinite value", 0, inf, Outcome::Undefined, Outcome::Undefined, Outcome::Undefined},
      {"no number", 0, std::nan(""), Outcome::Undefined, Outcome::Undefined, Outcome::Undefined},
  };
  for (const auto& k : cases) {
    FakeEngine f;
    for (const char* p : {"Intg(", "Avg(", "diff("}) {
      if (k.code) f.fail(p, k.code);
      else f.answer(p, k.value);
    }
    EXPECT_EQ(integral::Integral(f, "x", "1", "0").outcome, k.integral) << k.name;
    EXPECT_EQ(integral::Average(f, "x", "1", "0").outcome, k.average) << k.name;
    EXPECT_EQ(integral::Derivative(f, "x", "0").outcome, k.derivative) << k.name;
    // PopAll is not sent after any of these cases, neither after a failure nor after a non-finite
    // answer.
    for (const std::string& t : f.sent) EXPECT_NE(t, "PopAll()") << k.name;
  }
}

// Value sends the formula as a single text with no pushes. It rounds 4.0000004 to "4" and shows
// the infinities as "1.#INF" and "-1.#INF".
TEST_F(IntegralCalc, ValueOfAFormulaAtAPoint) {
  c.answer("((2", 4.0000004);
  c.answer("1/(0)", std::numeric_limits<double>::infinity());
  c.answer("-1/(0)", -std::numeric_limits<double>::infinity());
  c.answer("sqr(-1)", std::nan(""));
  EXPECT_EQ(integral::Value(c, "((2)^2)").text, "4");
  EXPECT_EQ(c.sent, Texts{"((2)^2)"});
  EXPECT_EQ(integral::Value(c, "1/(0)").text, "1.#INF");
  EXPECT_EQ(integral::Value(c, "-1/(0)").text, "-1.#INF");
  EXPECT_TRUE(formula::IsUndefinedText(integral::Value(c, "sqr(-1)").text));
  c.fail("bad", 5);
  EXPECT_EQ(integral::Value(c, "bad(").outcome, Outcome::Failed);
}

// The worked cases fit a stroke from (200+20x, 350-30y) down to the baseline y=351. For example
// (1,2) gives x=220 and y=350-60=290. A coordinate beyond single-precision range gives no stroke,
// so 1e40 and -1e39 are refused while 1e30 is kept.
TEST_F(IntegralCalc, PreviewStrokes) {
  EXPECT_EQ(integral::PreviewStroke(0, 0), QLineF(200, 350, 200, 351));
  EXPECT_EQ(integral::PreviewStroke(1, 2), QLineF(220, 290, 220, 351));
  EXPECT_EQ(integral::PreviewStroke(-1, -1), QLineF(180, 380, 180, 351));
  EXPECT_FALSE(integral::PreviewStroke(0, 1e40)) << "beyond single precision";
  EXPECT_FALSE(integral::PreviewStroke(-1e39, 0));
  EXPECT_TRUE(integral::PreviewStroke(0, 1e30));
}

// Every x is replaced by the point in its own brackets, so a negative point such as -1 stays one
// operand under ^.
TEST_F(IntegralCalc, PointIsSubstitutedInBrackets) {
  EXPECT_EQ(integral::SubstitutePoint("((x^2))", "-1"), "(((-1)^2))");
  EXPECT_EQ(integral::SubstitutePoint("sin(x)*x", "1.5"), "sin((1.5))*(1.5)");
}

// pointSlope is always the literal text "slope * (x - (point ))  + (value)". The formula adds the
// intercept value - slope*point: for slope -2, point 1 and value 3 that is 3+2=5, giving "-2*x +
// 5". For 1E-05, 2 and 3E-06 it is 3e-6-2e-5=-1.7e-5, giving "- 0.000017". An undefined marker
// keeps the point-slope text as the formula, and a non-number leaves the formula empty. Neither is
// drawable.
TEST_F(IntegralCalc, TangentLines) {
  const struct {
    const char *slope, *point, *value, *pointSlope, *formula;
    bool drawable;
  } cases[] = {
      {"2", "1", "1", "2 * (x - (1 ))  + (1)", "2*x - 1", true},
      {"2", "0", "0", "2 * (x - (0 ))  + (0)", "2*x + 0", true},
      {"-2", "1", "3", "-2 * (x - (1 ))  + (3)", "-2*x + 5", true},
      {"0.333333", "1", "0.5", "0.333333 * (x - (1 ))  + (0.5)", "0.333333*x + 0.166667", true},
      {"-2", "-1", "1", "-2 * (x - (-1 ))  + (1)", "-2*x - 1", true},
      // plain decimals, never an exponent, in the formula
      {"1E-05", "2", "3E-06", "1E-05 * (x - (2 ))  + (3E-06)", "0.00001*x - 0.000017", true},
      {"1E+15", "0", "1", "1E+15 * (x - (0 ))  + (1)", "1000000000000000*x + 1", true},
      // undefined value or slope: the point-slope text, nothing to draw
      {"3", "0", "1.#INF", "3 * (x - (0 ))  + (1.#INF)", "3 * (x - (0 ))  + (1.#INF)", false},
      {"-1.#IND", "0", "1", "-1.#IND * (x - (0 ))  + (1)", "-1.#IND * (x - (0 ))  + (1)", false},
      // failure texts and empty boxes are no numbers
      {"Point not defined", "2", "4", "Point not defined * (x - (2 ))  + (4)", "", false},
      {"", "2", "4", " * (x - (2 ))  + (4)", "", false},
      {"2", "2", "", "2 * (x - (2 ))  + ()", "", false},
      {"2", "1", "1.#inf", "2 * (x - (1 ))  + (1.#inf)", "", false},
  };
  for (const auto& k : cases) {
    const std::optional<integral::Tangent> t = integral::BuildTangent(k.slope, k.point, k.value);
    ASSERT_TRUE(t) << k.slope;
    EXPECT_EQ(t->pointSlope, k.pointSlope);
    EXPECT_EQ(t->formula, k.formula) << k.slope << " " << k.point << " " << k.value;
    EXPECT_EQ(t->drawable, k.drawable) << k.slope;
  }
  // Here 1e300*1e300 overflows a double, so no tangent is returned at all.
  EXPECT_FALSE(integral::BuildTangent("1E+300", "1E+300", "0")) << "intercept overflows";
}

// K becomes x, K^2 is bracketed as (x^2), Pi(1) becomes pi, and an empty text stays empty.
TEST_F(IntegralCalc, RewritingKeepsABareVariable) {
  EXPECT_EQ(integral::Rewrite("SinK"), "sin(x)");
  EXPECT_EQ(integral::Rewrite("K^2"), "(x^2)");
  EXPECT_EQ(integral::Rewrite("Pi(1)*K"), "pi*x");
  EXPECT_EQ(integral::Rewrite(""), "");
}

}  // namespace
