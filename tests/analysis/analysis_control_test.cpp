// The analyses with the program's own evaluator control: typical functions,
// with results worked out by hand.
#include "analysis/functionanalysis.h"
#include "common/runtime.h"
#include "formula/engine.h"
#include "msgboxanswerer.h"

#include <gtest/gtest.h>

using analysis::FunctionAnalysis;
using Scan = analysis::FunctionAnalysis::Scan;

namespace {

struct Case {
  Scan scan;
  QString f1, f2, xmin, xmax, step;
  QString line;  // the line after the header
  QString lblroot;
};

class AnalysisWithControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::setDecimalSign(QChar());
    previous_ = formula::setEngineFactory([] { return orveval::makeControl(); });
  }
  void TearDown() override { formula::setEngineFactory(std::move(previous_)); }
  MsgBoxAnswerer boxes;

 private:
  formula::EngineFactory previous_;
};

QString header(const Case& c) {
  const QString range = QStringLiteral(" in range x = [") + c.xmin + QLatin1Char(';') + c.xmax +
                        QStringLiteral("] with Step = ") + c.step;
  switch (c.scan) {
    case Scan::Roots: return QStringLiteral("\n\nRoot(s) for y = ") + c.f1 + range;
    case Scan::Critical: return QStringLiteral("\n\nCritical point for y = ") + c.f1 + range;
    case Scan::Intersection:
      return QStringLiteral("\n\nIntersection for functions y1 = ") + c.f1 +
             QStringLiteral(" and  y2 = ") + c.f2 + range;
  }
  return QString();
}

}  // namespace

TEST_F(AnalysisWithControlTest, ScansFindTheFirstPointOfTypicalFunctions) {
  const QString notFound = analysis::texts::kNotFound;
  const Case cases[] = {
      // x - 1: the sample before 1 gives -0.001; 1 itself is the root.
      {Scan::Roots, QStringLiteral("x-1"), QString(), QStringLiteral("0"), QStringLiteral("2"),
       QStringLiteral("0.001"), QStringLiteral("x = 1"), QStringLiteral("1")},
      // x^2 - 2: 1.4140 gives -0.0006, 1.4141 gives -0.0003, which rounds to 0.
      {Scan::Roots, QStringLiteral("K^2-2"), QString(), QStringLiteral("0"), QStringLiteral("2"),
       QStringLiteral("0.0001"), QStringLiteral("x = 1.414"), QStringLiteral("1.414")},
      {Scan::Roots, QStringLiteral("K^2+1"), QString(), QStringLiteral("-1"), QStringLiteral("1"),
       QStringLiteral("0.1"), notFound, QString()},
      // A negative maximum: -x^2 - 1 has -1 at 0 and -1.01 on either side.
      {Scan::Critical, QStringLiteral("-K^2-1"), QString(), QStringLiteral("-1"),
       QStringLiteral("1"), QStringLiteral("0.001"), QStringLiteral(" Ymax = -1 for x = 0"),
       QStringLiteral("0")},
      {Scan::Critical, QStringLiteral("K^2+1"), QString(), QStringLiteral("-1"),
       QStringLiteral("1"), QStringLiteral("0.001"), QStringLiteral(" Ymin = 1 for x = 0"),
       QStringLiteral("0")},
      // An inflection: 3x^2 first rounds to 0 at -0.012 (0.000432); -0.013
      // gives 0.000507. y = -0.000001728, between -0.0014 and 0.00068.
      {Scan::Critical, QStringLiteral("K^3"), QString(), QStringLiteral("-1"), QStringLiteral("1"),
       QStringLiteral("0.001"), QStringLiteral("Critical point: y = -2E-06 for x = -0.012"),
       QStringLiteral("-0.012")},
      {Scan::Critical, QStringLiteral("K"), QString(), QStringLiteral("0"), QStringLiteral("1"),
       QStringLiteral("0.1"), notFound, QString()},
      // x meets 2 - x at 1; at 0.99 the values are 0.99 and 1.01.
      {Scan::Intersection, QStringLiteral("x"), QStringLiteral("2-x"), QStringLiteral("0"),
       QStringLiteral("2"), QStringLiteral("0.01"), QStringLiteral("found in [x ; y] = [1 ; 1]"),
       QStringLiteral("1")},
      {Scan::Intersection, QStringLiteral("x"), QStringLiteral("x+1"), QStringLiteral("0"),
       QStringLiteral("2"), QStringLiteral("0.01"), notFound, QString()},
  };
  for (const Case& c : cases) {
    FunctionAnalysis a;
    a.f.txtformula = c.f1;
    a.f.txtfunc2 = c.f2;
    a.f.txtdole = c.xmin;
    a.f.txtgore = c.xmax;
    a.f.Combo1 = c.step;
    a.runScan(c.scan);
    EXPECT_EQ(a.f.txtroot, header(c) + QLatin1Char('\n') + c.line) << c.f1.toStdString();
    EXPECT_EQ(a.f.lblroot, c.lblroot) << c.f1.toStdString();
  }
}

TEST_F(AnalysisWithControlTest, YIntersection) {
  struct YCase {
    QString f1, line, message;
  };
  const QString notDefined = QStringLiteral("Function is not defined for x = 0.");
  const YCase cases[] = {
      {QStringLiteral("K^2+1/3"), QStringLiteral("y = 0.333333"), QString()},
      {QStringLiteral("2-K"), QStringLiteral("y = 2"), QString()},
      {QStringLiteral("1/K"), QStringLiteral("NOT FOUND"), notDefined},
      {QStringLiteral("K^"), QStringLiteral("NOTFOUND"), notDefined},
  };
  for (const YCase& c : cases) {
    FunctionAnalysis a;
    a.f.txtformula = c.f1;
    boxes.clear();
    a.cmdypresek_Click();
    EXPECT_EQ(a.f.txtroot,
              QStringLiteral("\n\nY-Intersection for y = ") + c.f1 + QLatin1Char('\n') + c.line);
    EXPECT_EQ(boxes.shown().empty() ? QString() : boxes.last().prompt, c.message);
  }
}

// The critical-point scan asks the control only whether the derivative
// rounds to 0; where a double cannot tell (the difference quotient's slope
// at 1000 is -0.0004, its double off by almost 0.001), the control still
// tells it right.
TEST_F(AnalysisWithControlTest, CriticalPointOfADifferenceQuotientWhereADoubleCannotTell) {
  FunctionAnalysis a;
  a.f.txtformula = QStringLiteral("((K+0.00000001)^3-K^3)/0.00000001-6000.0004*K");
  a.f.txtdole = QStringLiteral("999.99");
  a.f.txtgore = QStringLiteral("1000.02");
  a.f.Combo1 = QStringLiteral("0.01");
  a.runScan(Scan::Critical);
  EXPECT_EQ(a.f.lblroot, QStringLiteral("1000")) << a.f.txtroot.toStdString();
}
