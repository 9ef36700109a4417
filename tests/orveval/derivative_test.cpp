// A derivative is a number only where both sides of the point meet: seeded
// random families with answers in closed form, each instance asked as the
// Integral window asks, and the cases the families are drawn around.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "orveval/derivativecases.h"
#include "orveval/formulacontrol.h"

namespace {

using orveval::askDerivative;
using orveval::DerivativeAnswer;
using orveval::DerivativeCase;
using orveval::kNoDerivative;

std::string shown(const DerivativeAnswer& a) {
  if (a.kind == DerivativeAnswer::NotDefined) return "Point not defined";
  if (a.kind == DerivativeAnswer::Failed) return "Invalid input.";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", a.value);
  return buf;
}

std::string wanted(double slope) {
  if (std::isnan(slope)) return "Point not defined";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", slope);
  return buf;
}

template <std::size_t N>
void expectEveryCaseRight(const DerivativeCase (&cases)[N]) {
  auto c = orveval::makeControl();
  for (const DerivativeCase& k : cases) {
    const DerivativeAnswer a = askDerivative(*c, k);
    EXPECT_TRUE(orveval::rightAnswer(a, k))
        << "diff(" << k.f << ") at " << k.x << " gave " << shown(a) << ", not " << wanted(k.slope);
  }
}

// Every instance of every family right, as the window shows it.
TEST(OrvEvalDerivativeFamilies, EveryInstanceIsRightOrNotDefinedAsItShouldBe) {
  auto c = orveval::makeControl();
  for (const auto& family : orveval::derivativeFamilies(20240530, 300)) {
    int wrong = 0;
    for (const DerivativeCase& k : family.cases) {
      const DerivativeAnswer a = askDerivative(*c, k);
      if (orveval::rightAnswer(a, k)) continue;
      // A few of the wrong ones tell the fault; all of them only repeat it.
      if (++wrong <= 5)
        ADD_FAILURE() << family.name << ": diff(" << k.f << ") at " << k.x << " gave " << shown(a)
                      << ", not " << wanted(k.slope);
    }
    EXPECT_EQ(wrong, 0) << family.name << " of " << family.cases.size();
  }
}

// The cases the rule was written for.
TEST(OrvEvalDerivativeFamilies, BothSidesMustMeetAtThePoint) {
  const DerivativeCase cases[] = {
      // A step of Int is a jump whatever the size of x: the quotients are
      // followed down to the doubles beside it.
      {"int(x)", "1e8", kNoDerivative},
      {"int(x)", "1e15", kNoDerivative},
      {"fix(x)", "-999999999999999", kNoDerivative},
      {"int(x)", "1e15+0.125", 0},
      {"fix(x)", "0", 0},
      // Slopes compared relative to their size.
      {"1e-7*abs(x)", "0", kNoDerivative},
      {"abs(1e-12*(x-3))", "3", kNoDerivative},
      {"abs(x)+1e-7*x", "0", kNoDerivative},
      // Computing f divides by zero, though a continuous extension exists.
      {"1/(1/x)", "0", kNoDerivative},
      {"exp(-1/x^2)", "0", kNoDerivative},
      // One side without values.
      {"x^1.5", "0", kNoDerivative},
      {"x^(2*0.75)", "0", kNoDerivative},
      {"(-2)^x", "2", kNoDerivative},
      {"n!(x)", "-0.5", kNoDerivative},
      // Both sides meet where the rules cannot tell.
      {"abs(x)^1.5", "0", 0},
      {"x*sqr(abs(x))", "0", 0},
      {"cbr(x^3)", "0", 1},
      {"(x-x)^1.5", "0", 0},
      {"sqr(x^4)", "0", 0},
  };
  expectEveryCaseRight(cases);
}

// Where a double's slope is infinite or undefined only through rounding
// (1-cos(x) rounds to 0 at 1e-9, x^2 underflows at 1e-200 and overflows on
// the way at 1e200), more precision gives it; a real kink stays undefined.
TEST(OrvEvalDerivativeFamilies, RoundingAloneLeavesNoPointUndefined) {
  const double r = std::sqrt(0.5);
  const DerivativeCase cases[] = {
      {"sqr(1-cos(x))", "1e-9", r, true}, {"sqr(1-cos(x))", "-1e-9", -r, true},
      {"sqr(x^2)", "1e-200", 1, true},    {"sqr(x^2)", "-1e-200", -1, true},
      {"sqr(x^2+1)", "1e200", 1, true},   {"sqr(x^2+1)", "-1e200", -1, true},
      {"sqr(x^2)", "0", kNoDerivative},   {"sqr(1-cos(x))", "0", kNoDerivative},
      {"sqr(x^2+1)", "1e300", 1, true},   {"sqr(x^2+1)*1e10", "1e300", kNoDerivative},
  };
  expectEveryCaseRight(cases);
}

// A caller that asks only whether the derivative rounds to 0 at three
// decimals (the critical-point scan) gets that answer right: from a double
// where its bound settles it, from more precision where it does not (at
// 1000 the difference quotient's double slope is off by almost 0.001 beside
// slopes of 0.0004 and 0.0006), and no answer where there is none.
TEST(OrvEvalDerivativeNeed, WhetherItRoundsTo0IsRightWhereverADoubleLeavesItOpen) {
  const std::string quotient = "(((x)+0.00000001)^3-(x)^3)/0.00000001";
  struct Case {
    std::string f, x;
    int hit;  // 1 rounds to 0, 0 does not, -1 no derivative
  };
  const Case cases[] = {
      {quotient, "-10", 0},
      {quotient, "-0.0001", 0},
      {quotient, "-0.00008", 1},
      {quotient, "0", 1},
      {quotient, "0.00008", 1},
      {quotient, "0.0001", 0},
      {quotient, "3", 0},
      {quotient + "-5999.9996*x", "1000", 1},
      {quotient + "-5999.9994*x", "1000", 0},
      {quotient + "-6000.0004*x", "1000", 1},
      {quotient + "-6000.0006*x", "1000", 0},
      {"sqr(x^4)", "1e-200", 1},
      {"sqr(x^2)", "1e-200", 0},
      {"abs(x)", "0", -1},
      {"1/(1/x)", "0", -1},
  };
  auto scan = orveval::makeControl();
  scan->setDerivativeNeed(orveval::DigitsNeed::zeroAt(3));
  for (const Case& k : cases) {
    scan->setFormula("Push(" + k.x + ")");
    scan->setFormula("diff(" + k.f + ")");
    const double d = scan->value();
    const int hit = !std::isfinite(d) ? -1 : std::fabs(d) <= 0.0005 ? 1 : 0;
    EXPECT_EQ(hit, k.hit) << "diff(" << k.f << ") at " << k.x << " gave " << d;
  }
}

// Where rounding hides the digits the window shows: a function computed as
// two roundings (acosh of a reciprocal), a power of 0 beside a removable
// point, and an exponent 1/3 that a double cannot hold. The window shows up
// to fifteen significant digits: a huge slope is right to all of them.
TEST(OrvEvalDerivativeFamilies, DigitsRoundingHidesAreRightAsShown) {
  struct Shown {
    const char* f;
    const char* x;
    double slope, relative;
  };
  const Shown cases[] = {
      {"harcsec(x)^2", "0.999999999999", -2, 5e-7},
      {"(x-1e-9)^2+(exp(x)-1)/x", "1e-9", 0.5, 5e-7},
      {"x^(1/3)", "1e-300", 1e200 / 3, 1e-15},
  };
  auto c = orveval::makeControl();
  for (const Shown& k : cases) {
    const DerivativeAnswer a = askDerivative(*c, {k.f, k.x, k.slope});
    EXPECT_EQ(a.kind, DerivativeAnswer::Number) << k.f << " at " << k.x;
    EXPECT_NEAR(a.value, k.slope, k.relative * std::fabs(k.slope)) << k.f << " at " << k.x;
  }
}

// The window tells a division by zero (11) from any other undefined point
// (6); both show "Point not defined".
TEST(OrvEvalDerivativeFamilies, ADivisionByZeroOnTheWayIsErrorEleven) {
  auto c = orveval::makeControl();
  auto code = [&](const char* f, const char* x) {
    c->setFormula("PopAll()");
    try {
      c->setFormula("Push(2000)");
      c->setFormula(std::string("Push(") + x + ")");
      c->setFormula(std::string("diff(") + f + ")");
      return 0;
    } catch (const orveval::ControlError& e) { return e.code(); }
  };
  EXPECT_EQ(code("1/(1/x)", "0"), 11);
  EXPECT_EQ(code("exp(-1/x^2)", "0"), 11);
  EXPECT_EQ(code("atn(1/(x-2))", "2"), 11);
  EXPECT_EQ(code("1/(e^(x)*0+e^(800))", "1"), 6) << "an overflow on the way";
  EXPECT_EQ(code("x^1.5", "0"), 6);
  EXPECT_EQ(code("int(x)", "1e15"), 6);
}

}  // namespace
