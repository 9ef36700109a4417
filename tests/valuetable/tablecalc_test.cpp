// The value table's computation with a scripted control, and the reduction of
// the range boxes.
#include "valuetable/tablecalc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/runtime.h"
#include "evaluator/evaluator.h"
#include "formula/numbertext.h"
#include "support/fakeengine.h"
#include "support/msgboxanswerer.h"

namespace valuetable {
namespace {

using Texts = std::vector<std::string>;

// A control that answers f of the number put in for x.
FakeEngine byX(std::function<double(double)> f = [](double x) { return x; }) {
  FakeEngine c;
  // byNumber gives the script the number put in for x.
  c.script = FakeEngine::byNumber(std::move(f));
  return c;
}

class TableCalc : public ::testing::Test {
 protected:
  void SetUp() override { rt::setDecimalSign(QLatin1Char('.')); }
  // The '.' set in SetUp is replaced by a null QChar, so neither it nor a ',' set by a test is
  // left in place for the next test.
  void TearDown() override { rt::setDecimalSign(QChar()); }

  static TableInput input(const char* f, const char* xmin, const char* xmax, const char* step,
                          const char* decimals = "3") {
    return TableInput{QString::fromUtf8(f), QString::fromUtf8(xmin), QString::fromUtf8(xmax),
                      QString::fromUtf8(step), QString::fromUtf8(decimals)};
  }
  // The x column of a table.
  static QStringList xs(const QString& text) {
    QStringList out;
    // Rows are split on "\r\n", and the x is the text between "[ " and ';', so "[ 0.5; 0.479 ]"
    // gives "0.5".
    for (const QString& line : text.split(QStringLiteral("\r\n")))
      if (line.startsWith(QStringLiteral("[ "))) out << line.mid(2, line.indexOf(';') - 2);
    return out;
  }
};

TEST_F(TableCalc, HeaderRowsAndTextsSent) {
  FakeEngine c = byX([](double x) { return std::sin(x); });
  const TableResult r = CalculateTable(input("SinK", "0", "1", "0.5"), c);
  EXPECT_EQ(r.end, TableEnd::Done);
  EXPECT_EQ(r.text,
            "Function: Y = SinK\r\nRange: Xmin = 0  Xmax = 1\r\n"
            "\r\n[ 0; 0 ]\r\n[ 0.5; 0.479 ]\r\n[ 1; 0.841 ]");
  // SinK is rewritten once as sin((x)), and each x is put in with its own brackets.
  EXPECT_EQ(c.sent, Texts({"sin((0))", "sin((0.5))", "sin((1))"}));
  EXPECT_EQ(r.normalized, "sin((x))");
  EXPECT_EQ(r.work, "sin((x))");
  EXPECT_EQ(r.rows, 3);
}

TEST_F(TableCalc, NegativeNumbersStandInBrackets) {
  FakeEngine c = byX([](double x) { return x * x; });
  const TableResult r = CalculateTable(input("K^2", "-1", "-0.5", "0.5"), c);
  EXPECT_EQ(c.sent, Texts({"((-1)^2)", "((-0.5)^2)"}));
  EXPECT_TRUE(r.text.endsWith("\r\n[ -1; 1 ]\r\n[ -0.5; 0.25 ]"));
}

TEST_F(TableCalc, AccumulatedSteps) {
  FakeEngine c = byX();
  // x accumulates the step: 0.9999999999999999 is written 1, and a third step
  // of 0.1 lands just above 0.3.
  EXPECT_EQ(xs(CalculateTable(input("K", "0", "1", "0.1"), c).text),
            QStringList({"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}));
  EXPECT_EQ(xs(CalculateTable(input("K", "0", "0.3", "0.1"), c).text),
            QStringList({"0", "0.1", "0.2"}));
  // The sum of 0.01 steps drifts past 1, so the last row is 0.99 and there are 100 rows, not 101.
  const QStringList hundred = xs(CalculateTable(input("K", "0", "1", "0.01"), c).text);
  ASSERT_EQ(hundred.size(), 100);
  // The drift shows once 15 significant digits are written.
  EXPECT_EQ(hundred[82], "0.820000000000001");
  EXPECT_EQ(xs(CalculateTable(input("K", "5", "0", "-1"), c).text),
            QStringList({"5", "4", "3", "2", "1", "0"}));
  // Equal bounds with a step of -1 make one row, while step 0 on equal bounds is refused below.
  EXPECT_EQ(xs(CalculateTable(input("K", "2", "2", "-1"), c).text), QStringList({"2"}));
}

TEST_F(TableCalc, RoundingHalfToEven) {
  struct {
    double value;
    const char* decimals;
    const char* shown;
  } cases[] = {{2.5, "0", "2"},
               {3.5, "0", "4"},
               {0.125, "2", "0.12"},
               {0.5, "3", "0.5"},
               {-1.23456, "4", "-1.2346"},
               {1e20, "2", "1E+20"},
               {2.0 / 3, "20", "0.666666666666667"},
               {-0.0001, "2", "0"}};
  for (const auto& k : cases) {
    FakeEngine c = byX([&](double) { return k.value; });
    const TableResult r = CalculateTable(input("1", "0", "0", "1", k.decimals), c);
    EXPECT_TRUE(r.text.endsWith(QStringLiteral("[ 0; %1 ]").arg(QString::fromUtf8(k.shown))))
        << k.value << " to " << k.decimals << ": " << r.text.toStdString();
  }
}

TEST_F(TableCalc, UndefinedRowsDoNotEndTheTable) {
  // An infinity, a NaN and both thrown errors each give an Undefined row, and the table goes on to
  // x = 4.
  FakeEngine c = byX([](double x) {
    if (x == 0) return std::numeric_limits<double>::infinity();
    if (x == 1) throw orveval::ControlError(11, "division by zero");
    if (x == 2) return std::nan("");
    if (x == 3) throw orveval::ControlError(6, "overflow");
    return 1 / x;
  });
  const TableResult r = CalculateTable(input("K", "0", "4", "1", "2"), c);
  EXPECT_EQ(r.end, TableEnd::Done);
  EXPECT_TRUE(
      r.text.endsWith("\r\n[ 0; Undefined ]\r\n[ 1; Undefined ]\r\n[ 2; Undefined ]"
                      "\r\n[ 3; Undefined ]\r\n[ 4; 0.25 ]"))
      << r.text.toStdString();
}

TEST_F(TableCalc, UnreadableFormulaIsTold) {
  // This error, unlike the ones above, ends the table at the first row that throws, here x = 1.
  FakeEngine c = byX([](double x) -> double {
    if (x >= 1) throw orveval::ControlError(5, "syntax");
    return x;
  });
  const TableResult r = CalculateTable(input("K+", "0", "3", "1"), c);
  EXPECT_EQ(r.end, TableEnd::Unreadable);
  EXPECT_FALSE(EndMessage(r.end).isEmpty());
  EXPECT_EQ(r.rows, 1);
  EXPECT_TRUE(r.text.endsWith("\r\n\r\n[ 0; 0 ]"));
  // work holds the text sent for x = 1, K+ rewritten with (1).
  EXPECT_EQ(r.work, "(1)+") << "the text that failed";
}

TEST_F(TableCalc, StepsThatNeverReachXmaxAreRefused) {
  // Each of these has a step that points away from Xmax or is zero; even equal bounds with step 0
  // are refused.
  for (const auto& in :
       {input("K", "0", "5", "-1"), input("K", "5", "0", "1"), input("K", "0", "5", "0"),
        input("K", "5", "0", "0"), input("K", "1", "1", "0")}) {
    FakeEngine c = byX();
    const TableResult r = CalculateTable(in, c);
    EXPECT_EQ(r.end, TableEnd::StepRefused)
        << in.xmin.toStdString() << " step " << in.step.toStdString();
    EXPECT_TRUE(r.text.isEmpty());
    EXPECT_TRUE(c.sent.empty());
    EXPECT_FALSE(EndMessage(r.end).isEmpty());
  }
  // A step lost in the rounding of x would never move it: refused before any
  // row, also when x stops only on the way.
  for (const auto& in : {input("K", "1E16", "10000000000000002", "0.5"),
                         input("K", "9007199254740990", "9007199254740994", "0.75")}) {
    FakeEngine c = byX();
    const TableResult r = CalculateTable(in, c);
    EXPECT_EQ(r.end, TableEnd::StepRefused) << in.xmin.toStdString();
    EXPECT_TRUE(r.text.isEmpty());
    EXPECT_TRUE(c.sent.empty());
  }
}

TEST_F(TableCalc, RowCap) {
  FakeEngine c = byX([](double) { return 1.0; });
  // Step 1 from 0 to 99999 makes exactly kMaxRows rows and is still Done.
  const TableResult full = CalculateTable(input("1", "0", "99999", "1"), c);
  EXPECT_EQ(full.end, TableEnd::Done);
  EXPECT_EQ(full.rows, kMaxRows);
  c.sent.clear();
  // 0 to 1 by 0.00001 is 100,001 rows as x adds up, though (1 - 0) / 0.00001
  // comes out just below 100,000.
  ASSERT_LT((1.0 - 0.0) / 0.00001, kMaxRows);
  EXPECT_EQ(CountRows(0, 1, 0.00001), kMaxRows + 1);
  // Each of these is over the cap and is refused before any text is sent.
  for (const auto& in :
       {input("1", "0", "100000", "1"), input("1", "0", "1", "0.000001"),
        input("1", "-1E300", "1E300", "1E-300"), input("1", "0", "1", "0.00001")}) {
    const TableResult r = CalculateTable(in, c);
    EXPECT_EQ(r.end, TableEnd::TooManyRows);
    EXPECT_TRUE(r.text.isEmpty());
  }
  EXPECT_TRUE(c.sent.empty());
}

// In slices the table is the same as at once; stopped, it keeps its rows
// and ends with a line that says so.
TEST_F(TableCalc, SlicesAndStop) {
  const TableInput in = input("K", "0", "2000", "1");
  FakeEngine whole = byX();
  const TableResult once = CalculateTable(in, whole);
  FakeEngine sliced = byX();
  TableRun run(in, sliced);
  int slices = 0;
  while (run.run(std::chrono::nanoseconds(0))) ++slices;
  EXPECT_GT(slices, 100) << "a slice with no time left makes one row";
  EXPECT_EQ(run.result().text, once.text);
  EXPECT_EQ(run.result().end, TableEnd::Done);

  FakeEngine c = byX();
  TableRun stopped(in, c);
  // Two slices make the rows for x = 0 and x = 1 before the stop.
  stopped.run(std::chrono::nanoseconds(0));
  stopped.run(std::chrono::nanoseconds(0));
  stopped.stop();
  // After stop, run returns false at once, however much time it is given.
  EXPECT_FALSE(stopped.run(std::chrono::seconds(1)));
  const TableResult& r = stopped.result();
  EXPECT_EQ(r.end, TableEnd::Cancelled);
  EXPECT_EQ(r.rows, 2);
  EXPECT_EQ(r.text,
            "Function: Y = K\r\nRange: Xmin = 0  Xmax = 2000\r\n\r\n[ 0; 0 ]\r\n[ 1; 1 ]"
            "\r\nStopped by the user (Esc).");
  EXPECT_TRUE(EndMessage(r.end).isEmpty()) << "the text tells it";
  EXPECT_EQ(c.sent.size(), 2u);
}

TEST_F(TableCalc, RunTimeFailuresStopSilently) {
  // A step or decimals text that is not a number, negative decimals: the
  // header stays, no row is made and nothing is told.
  for (const auto& in : {input("K", "0", "1", "abc"), input("K", "0", "1", "1", "x"),
                         input("K", "0", "1", "1", "-1")}) {
    FakeEngine c = byX();
    const TableResult r = CalculateTable(in, c);
    EXPECT_EQ(r.end, TableEnd::Stopped);
    EXPECT_EQ(r.text, "Function: Y = K\r\nRange: Xmin = 0  Xmax = 1\r\n");
    EXPECT_TRUE(EndMessage(r.end).isEmpty());
  }
  // x overflowing ends the table after its last finite row.
  FakeEngine c = byX();
  // 1E308 plus 1E308 overflows to infinity, so only the row for 1E308 is made.
  const TableResult r = CalculateTable(input("K", "1E308", "1.7E308", "1E308"), c);
  EXPECT_EQ(r.end, TableEnd::Stopped);
  EXPECT_EQ(r.rows, 1);
}

TEST_F(TableCalc, SystemDecimalSignInTheTableOnly) {
  // A ',' decimal sign is used in the table text only; the texts sent still use '.'.
  rt::setDecimalSign(QLatin1Char(','));
  FakeEngine c = byX([](double x) { return x / 4; });
  const TableResult r = CalculateTable(input("K", "0", "1", "0.5", "2"), c);
  EXPECT_EQ(c.sent, Texts({"(0)", "(0.5)", "(1)"}));
  // 0.5/4 = 0.125 goes to 0,12 at 2 decimals, half to even.
  EXPECT_TRUE(r.text.endsWith("[ 0; 0 ]\r\n[ 0,5; 0,12 ]\r\n[ 1; 0,25 ]")) << r.text.toStdString();
  EXPECT_EQ(formula::PlainNumber(-1.5), "-1.5");
}

class ReduceBoundTest : public ::testing::Test {
 protected:
  // Records each message box ReduceBound shows.
  MsgBoxAnswerer boxes_;
};

TEST_F(ReduceBoundTest, EvaluatedWithMessages) {
  Evaluator ev;
  // Results are written with 15 significant digits, and small values in plain decimals.
  EXPECT_EQ(ReduceBound(ev, "2*pi"), "6.28318530717958");
  EXPECT_EQ(ReduceBound(ev, "Pi(1)"), "3.14159265358979");
  EXPECT_EQ(ReduceBound(ev, "e"), "2.71828182845905");
  EXPECT_EQ(ReduceBound(ev, "10*10"), "100");
  EXPECT_EQ(ReduceBound(ev, "1/10000000"), "0.0000001");
  EXPECT_TRUE(boxes_.shown().empty());
  // An expression the evaluator rejects: its message, and the value reached.
  const QString bad = ReduceBound(ev, "2+*3");
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().title, "Error");
  // The value returned reads back to the same text, so it is a plain number.
  EXPECT_EQ(bad, formula::PlainNumber(rt::ReadNumber(bad)));
}

}  // namespace
}  // namespace valuetable
