// The text work of the Evaluator window's commands.
#include "evaluator/evaluatortext.h"

#include "common/runtime.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs an input with its rewrite: standalone pi, Pi, e and E become
// 15-significant-digit decimals, a name directly followed by a bracket, as in Pi(1) or e(1), is
// kept, and the PI+pI+e line expects no change at all.
TEST(EvaluatorText, RewriteConstants) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"2*pi", "2*3.14159265358979"},
      {"Pi/2+pi", "3.14159265358979/2+3.14159265358979"},
      {"Ln(e)", "Ln(2.71828182845905)"},
      {"Ln(E)*(e)", "Ln(2.71828182845905)*(2.71828182845905)"},
      {"Pi(1)+e(1)", "Pi(1)+e(1)"},
      {"PI+pI+e", "PI+pI+e"},
      {"pi(1)*pi", "pi(1)*3.14159265358979"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(evaltext::RewriteConstants(c.in), c.out) << c.in;
}

// Every X or K of either case outside a function name becomes the value in brackets, so Sin(X)
// gets double brackets, while the letters inside FIX, EXP or WEEKDAY stay.
TEST(EvaluatorText, ReplaceArgumentKeepsFunctionNames) {
  const struct {
    const char* in;
    const char* value;
    const char* out;
  } cases[] = {
      {"Sin(X)+x*K", "2", "Sin((2))+(2)*(2)"},
      {"ExpX", "2", "Exp(2)"},
      {"FIX(x)+exp(k)", "-1", "FIX((-1))+exp((-1))"},
      {"WEEKDAY(1)*K", "3", "WEEKDAY(1)*(3)"},
      {"XEXPX", "1.5", "(1.5)EXP(1.5)"},
      {"SinK*Sin(2*K)", "0.5", "Sin(0.5)*Sin(2*(0.5))"},
      {"2+3", "7", "2+3"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaltext::ReplaceArgument(c.in, c.value), c.out) << c.in;
}

// Unparsable text gives 0, a leading blank and trailing letters are ignored, and 1E20 is written
// out in full with no exponent.
TEST(EvaluatorText, DegreesToRadians) {
  rt::setDecimalSign(QLatin1Char('.'));
  const struct {
    const char* selected;
    const char* text;
  } cases[] = {{"30", "0.5236"},   {"90", "1.5708"},     {"180", "3.14159"},
               {"1", "0.01745"},   {"abc", "0"},         {" 45x", "0.7854"},
               {"-30", "-0.5236"}, {"0.001", "0.00002"}, {"1E20", "1745329251994330000"}};
  for (const auto& c : cases)
    EXPECT_EQ(evaltext::DegToRad(QString::fromLatin1(c.selected)).text, c.text) << c.selected;
  EXPECT_DOUBLE_EQ(evaltext::DegToRad(u"30").value, 0.5236);
  EXPECT_EQ(evaltext::PlainNumberText(-0.00001), "-0.00001");
  // The decimal sign is global state: a comma changes the text, and the null QChar afterwards
  // resets it.
  rt::setDecimalSign(QLatin1Char(','));
  EXPECT_EQ(evaltext::DegToRad(u"30").text, "0,5236");
  rt::setDecimalSign(QChar());
}

}  // namespace
