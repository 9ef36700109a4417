// The Integral window's calculations with the program's own evaluator engine:
// the results as the window shows them (6 decimals), and the tangent lines.
#include <QLineEdit>
#include <cmath>
#include <memory>
#include <vector>

#include "common/runtime.h"
#include "integral/frmintegral.h"
#include "integral/integralcalc.h"
#include "support/testsupport.h"

namespace {

struct Row {
  const char* f;    // in the program's notation
  const char* min;  // the box captioned "min"
  const char* max;  // the box captioned "max"
  const char* shown;
};

class EngineResults : public ::testing::Test {
 protected:
  void SetUp() override { rt::setDecimalSign(QLatin1Char(',')); }
  void TearDown() override { rt::setDecimalSign(QChar()); }
  std::unique_ptr<orveval::FormulaControl> c = orveval::makeControl();

  QString shown(const integral::Answer& a, const char* undefined) {
    if (a.outcome == integral::Outcome::Ok) return a.text;
    if (a.outcome == integral::Outcome::Undefined) return QString::fromLatin1(undefined);
    return QStringLiteral("failed ") + QString::number(a.code);
  }
  QString integralOf(const Row& r) {
    return shown(integral::Integral(*c, integral::Rewrite(r.f), r.max, r.min), "Range not defined");
  }
  QString averageOf(const Row& r) {
    return shown(integral::Average(*c, integral::Rewrite(r.f), r.max, r.min), "Range not defined");
  }
};

TEST_F(EngineResults, Integrals) {
  const Row rows[] = {
      {"K^2", "0", "3", "9"},
      {"K^2", "3", "0", "-9"},  // reversed bounds
      {"SinK", "0", "pi", "2"},
      {"SinK*Sin(2*K)", "0", "1.5", "0.661669"},  // 2/3 sin^3(1.5)
      {"1/Sqr(K)", "0", "1", "2"},                // endpoint singularity
      {"Ln(K)", "0", "1", "-1"},                  // endpoint singularity
      {"Abs(K-1)", "0", "3", "2.5"},              // kink
      {"Sgn(K-1)", "0", "3", "1"},                // jump
      {"e(1)^K", "0", "1", "1.718282"},
      {"1/K", "0", "1", "Range not defined"},  // divergent
      {"1/K", "-1", "1", "Range not defined"},
      {"1/K^2", "-1", "1", "Range not defined"},
      {"Sqr(K)", "-1", "1", "Range not defined"},  // no real values on part of the range
      // Beside a removable singular point the computed function has no value
      // only through rounding (Exp(K)-1 rounds to 0 below 1.1e-16, K^2
      // underflows below 1.5e-162); a stretch without value that more
      // precision does not close is still one.
      {"K/(Exp(K)-1)", "0", "1", "0.777505"},
      {"(1-Cos(K))/K^2", "0", "1", "0.486385"},
      {"Sqr((K-pi)^2-1e-18)", "0", "10", "Range not defined"},
      {"Sqr(K)", "-1e-300", "1", "Range not defined"},
      // 318 kinks: the work goes on while the budget lasts.
      {"Abs(Sin(K))", "0", "1000", "636.437621"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(integralOf(r), r.shown) << r.f << " from " << r.min << " to " << r.max;
}

TEST_F(EngineResults, Averages) {
  const Row rows[] = {
      {"K^2", "0", "3", "3"},
      {"K^2", "3", "0", "3"},
      {"SinK", "0", "pi", "0.63662"},
      {"1/Sqr(K)", "0", "4", "1"},
      {"Abs(K)", "-1", "2", "0.833333"},
      {"Sgn(K)", "-1", "3", "0.5"},
      {"1/K", "0", "1", "Range not defined"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(averageOf(r), r.shown) << r.f << " from " << r.min << " to " << r.max;
}

TEST_F(EngineResults, WhatOneCommandLeavesDoesNotShiftTheNext) {
  // The average leaves its stack as it is; the integral after it still counts
  // from its own bounds.
  EXPECT_EQ(averageOf({"K", "0", "2", ""}), "1");
  EXPECT_EQ(integralOf({"K", "0", "2", ""}), "2");
  EXPECT_EQ(averageOf({"K", "0", "4", ""}), "2");
  EXPECT_EQ(shown(integral::Derivative(*c, "x^3", "2"), "Point not defined"), "12");
  EXPECT_EQ(integralOf({"K", "1", "3", ""}), "4");
  // A control told that its caller reads only whether a derivative rounds
  // to 0 still gives the window the digits it shows: the difference
  // quotient's slope in a double is off by almost 0.001 here.
  c->setDerivativeNeed(orveval::DigitsNeed::zeroAt(3));
  EXPECT_EQ(shown(integral::Derivative(*c, "(((x)+0.00000001)^3-(x)^3)/0.00000001", "1000"),
                  "Point not defined"),
            "6000");
}

TEST_F(EngineResults, Derivatives) {
  const struct {
    const char* f;
    const char* point;
    const char* shown;
  } rows[] = {
      {"K^2", "3", "6"},
      {"K^2", "-1.5", "-3"},
      {"SinK", "0", "1"},
      {"SinK", "-2", "-0.416147"},
      {"Abs(K-1)", "2", "1"},
      {"Abs(K-1)", "0", "-1"},
      {"Sqr(K)", "4", "0.25"},
      {"e(1)^K", "1", "2.718282"},
      {"K/2+SinK", "0", "1.5"},
      {"1/K", "0", "Point not defined"},
      {"Sqr(K)", "0", "Point not defined"},
      {"Ln(K)", "-1", "Point not defined"},
      // A derivative is a number only where both sides meet: a step is a
      // jump at any size of x, slopes are compared relative to their size,
      // a division by zero on the way leaves the point undefined, and so
      // does a side without values.
      {"Int(K)", "1e8", "Point not defined"},
      {"Int(K)", "1e8+0.5", "0"},
      {"0.0000001*Abs(K)", "0", "Point not defined"},
      {"1/(1/K)", "0", "Point not defined"},
      {"Exp(-1/K^2)", "0", "Point not defined"},
      {"K^1.5", "0", "Point not defined"},
      {"Abs(K)^1.5", "0", "0"},
      {"K*Sqr(Abs(K))", "0", "0"},
      // Beside a removable singular point the exact rule cancels as the
      // formula does (Exp(K)-1 keeps 8 digits at 1e-9): computed again with
      // more precision, right to the digits shown.
      {"K/(Exp(K)-1)", "1e-9", "-0.5"},
      {"(Sqr(1+K)-1)/K", "1e-10", "-0.125"},
  };
  for (const auto& r : rows) {
    const integral::Answer a = integral::Derivative(*c, integral::Rewrite(r.f), r.point);
    EXPECT_EQ(shown(a, "Point not defined"), r.shown) << r.f << " at " << r.point;
  }
}

TEST_F(EngineResults, PreviewPointsLieOnTheFunction) {
  std::vector<std::pair<double, double>> points;
  c->setPreviewHandler([&](double x, double y) { points.emplace_back(x, y); });
  integral::Integral(*c, integral::Rewrite("K^2"), "3", "0");
  for (const auto& [x, y] : points) {
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 3);
    EXPECT_NEAR(y, x * x, 1e-9);
  }
}

// The tangent service's steps on one formula: rewritten twice, the point put
// in for x, slope and value from the engine.
TEST_F(EngineResults, TangentLines) {
  const struct {
    const char* graphY;
    const char* point;
    const char* formula;
    bool drawable;
  } rows[] = {
      {"K^2", "1", "2*x - 1", true},
      {"K^2", "-1", "-2*x - 1", true},  // negative point
      {"K^3", "2", "12*x - 16", true},
      {"SinK", "0", "1*x + 0", true},
      {"K/2+SinK", "0", "1.5*x + 0", true},
      {"1/K", "0", "Point not defined * (x - (0 ))  + (1.#INF)", false},
  };
  for (const auto& r : rows) {
    const QString f = integral::Rewrite(integral::Rewrite(
        rt::ReplaceAll(QString::fromLatin1(r.graphY), QStringLiteral("K"), QStringLiteral("x"))));
    const QString slope = shown(integral::Derivative(*c, f, r.point), "Point not defined");
    const integral::Answer value = integral::Value(*c, integral::SubstitutePoint(f, r.point));
    ASSERT_EQ(value.outcome, integral::Outcome::Ok) << r.graphY;
    const auto t = integral::BuildTangent(slope, r.point, value.text);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->formula, r.formula) << r.graphY << " at " << r.point;
    EXPECT_EQ(t->drawable, r.drawable) << r.graphY;
  }
}

class EngineWindow : public WindowTest {};

TEST_F(EngineWindow, IntegralFromTheWindow) {
  frmIntegral& w = Forms::get<frmIntegral>();
  w.Text4->setText("K^2");
  w.txtmax->setText("0");  // captioned "min"
  w.txtmin->setText("3");  // captioned "max"
  w.cmdIntegral_Click();
  EXPECT_EQ(w.Text10->text(), "9");
  w.Text7->setText("SinK");
  w.Text8->setText("0");
  w.Command3_Click();
  EXPECT_EQ(w.Text11->text(), "1");
}

// The integrals and derivatives of textbook functions beside their removable
// singular points, and an integral over hundreds of kinks, typed into the
// window as a user types them.
TEST_F(EngineWindow, TextbookIntegralsAndDerivativesFromTheWindow) {
  frmIntegral& w = Forms::get<frmIntegral>();
  const struct {
    const char *f, *min, *max, *shown;
  } integrals[] = {
      {"K/(Exp(K)-1)", "0", "1", "0.777505"},
      {"(1-Cos(K))/K^2", "0", "1", "0.486385"},
      {"Abs(Sin(K))", "0", "1000", "636.437621"},
  };
  for (const auto& r : integrals) {
    w.Text4->setText(r.f);
    w.txtmax->setText(r.min);  // captioned "min"
    w.txtmin->setText(r.max);  // captioned "max"
    w.cmdIntegral_Click();
    EXPECT_EQ(w.Text10->text(), r.shown) << r.f;
  }
  const struct {
    const char *f, *point, *shown;
  } derivatives[] = {
      {"K/(Exp(K)-1)", "1e-9", "-0.5"},
      {"(Sqr(1+K)-1)/K", "1e-10", "-0.125"},
      // A slope infinite or undefined in a double only through rounding
      // (1-Cos(K) rounds to 0, K^2 underflows, or overflows on the way to
      // a value a double holds) is computed again; a real kink stays.
      {"Sqr(1-Cos(K))", "1e-9", "0.707107"},
      {"Sqr(K^2)", "1e-200", "1"},
      {"Sqr(K^2+1)", "1e200", "1"},
      {"Sqr(K^2)", "0", "Point not defined"},
  };
  for (const auto& r : derivatives) {
    w.Text7->setText(r.f);
    w.Text8->setText(r.point);
    w.Command3_Click();
    EXPECT_EQ(w.Text11->text(), r.shown) << r.f;
  }
}

}  // namespace
