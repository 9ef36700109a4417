// One formula, one value: Graph Mode (the program's own evaluator on the
// formula as its entry leaves it), the Value Table and the Integral window
// (the evaluator control, through their calculations) agree on the real cube
// root K^(1/3) and on the exponential Exp(K).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cmath>

#include "common/runtime.h"
#include "evaluator/evaluator.h"
#include "graph/evaluatorcurve.h"
#include "graph/functionentry.h"
#include "integral/integralcalc.h"
#include "orveval/formulacontrol.h"
#include "valuetable/tablecalc.h"

namespace {

// The value Graph Mode draws at K for a formula typed into its Y box.
double graphValue(const QString& typed, double k) {
  FunctionEntry entry;
  entry.set(FunctionEntry::txtY, typed);
  Evaluator evaluator;
  EvaluatorCurve curve(evaluator, entry.get(FunctionEntry::txtYs), QStringLiteral("K"));
  int code = 0;
  const double y = curve.y(k, code);
  return code == 0 ? y : std::nan("");
}

// The value table of a formula from xmin by step, row by row against the
// values Graph Mode draws, both to the table's decimals; the rows' y texts.
QStringList expectTableAsGraph(const QString& typed, double xmin, double xmax, double step,
                               int decimals) {
  auto control = orveval::makeControl();
  const valuetable::TableResult r = valuetable::CalculateTable(
      {typed, rt::NumText(xmin), rt::NumText(xmax), rt::NumText(step), QString::number(decimals)},
      *control);
  EXPECT_EQ(r.end, valuetable::TableEnd::Done) << typed.toStdString();
  QStringList ys;
  for (const QString& line : r.text.split(QStringLiteral("\r\n"))) {
    if (!line.startsWith(QStringLiteral("[ "))) continue;
    const double k = xmin + step * ys.size();
    ys << line.section(QStringLiteral("; "), 1).chopped(2);
    const double y = graphValue(typed, k);
    EXPECT_TRUE(std::isfinite(y)) << k;
    EXPECT_EQ(ys.back(), rt::NumText(rt::RoundHalfEven(y, decimals)))
        << typed.toStdString() << " at " << k;
  }
  return ys;
}

TEST(OneFormulaOneValue, CubeRootAgreesInGraphModeTheValueTableAndTheIntegralWindow) {
  const QString typed = QStringLiteral("K^(1/3)");
  const QStringList ys = expectTableAsGraph(typed, -8, 27, 5, 6);
  ASSERT_EQ(ys.size(), 8);
  EXPECT_EQ(ys[0], rt::NumText(-2));

  // The integral of the curve Graph Mode draws: the real root, odd about 0.
  auto control = orveval::makeControl();
  const QString f = integral::Rewrite(typed);
  const integral::Answer symmetric =
      integral::Integral(*control, f, QStringLiteral("1"), QStringLiteral("-1"));
  ASSERT_EQ(symmetric.outcome, integral::Outcome::Ok);
  EXPECT_EQ(symmetric.text, QStringLiteral("0"));
  const integral::Answer wide =
      integral::Integral(*control, f, QStringLiteral("1"), QStringLiteral("-8"));
  ASSERT_EQ(wide.outcome, integral::Outcome::Ok);
  EXPECT_NEAR(wide.value, 0.75 * (1 - 16), 1e-12);
  // Its slope at -8 where Graph Mode's curve has slope 1/12.
  const integral::Answer slope = integral::Derivative(*control, f, QStringLiteral("-8"));
  ASSERT_EQ(slope.outcome, integral::Outcome::Ok);
  EXPECT_NEAR(slope.value, 1.0 / 12, 1e-15);
}

TEST(OneFormulaOneValue, ExponentialAgreesToTheLastDigitShown) {
  const QString typed = QStringLiteral("Exp(K)");
  EXPECT_EQ(expectTableAsGraph(typed, 600, 700, 50, 3).size(), 3);
  EXPECT_EQ(graphValue(typed, 700), std::exp(700.0));
}

// No length of its own cuts a formula: 20,001 K's (40,001 characters) reach
// the control whole, as the number put in for each, and tabulate whole.
TEST(OneFormulaOneValue, ALongFormulaTabulatesWhole) {
  QString typed = QStringLiteral("K");
  for (int i = 1; i < 20001; ++i) typed += QStringLiteral("+K");
  ASSERT_EQ(typed.size(), 40001);
  auto control = orveval::makeControl();
  const valuetable::TableResult r = valuetable::CalculateTable(
      {typed, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")},
      *control);
  EXPECT_EQ(r.end, valuetable::TableEnd::Done);
  EXPECT_TRUE(r.text.endsWith(QStringLiteral("[ 1; 20001 ]"))) << r.text.right(40).toStdString();
}

}  // namespace
