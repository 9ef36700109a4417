/*
 * Tests FunctionAnalysis without any window: a.f holds the form's boxes as plain fields,
 * FakeEngines{4} answers for Evaluator1 to Evaluator4 with scripts and records every text sent,
 * and MsgBoxAnswerer records each box. runScan runs a scan to its end. The stop test instead calls
 * start, walk, stop, walk and finish in that order, as slices. The tests check the texts sent, the
 * analysis text and result fields, and the boxes, for the roots, critical point, intersection and
 * y-intersection commands, and for formula rewriting and bound reduction.
 */
#include "analysis/functionanalysis.h"
#include "msgboxanswerer.h"
#include "platform/application.h"
#include "support/fakeengine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using analysis::FunctionAnalysis;
using Scan = analysis::FunctionAnalysis::Scan;
using Strings = std::vector<std::string>;

namespace {

// The value an evaluator returns where a function is not defined.
const double kInf = std::numeric_limits<double>::infinity();

class FunctionAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override { rt::setDecimalSign(QChar()); }
  // Fills the five inputs of a scan. Function 2 is empty unless given.
  void inputs(const QString& f1, const QString& xmin, const QString& xmax, const QString& step,
              const QString& f2 = QString()) {
    a.f.txtformula = f1;
    a.f.txtfunc2 = f2;
    a.f.txtdole = xmin;
    a.f.txtgore = xmax;
    a.f.Combo1 = step;
  }

  // Declared before a, so the engines exist when a is constructed and are destroyed after it.
  FakeEngines fakes{4};
  MsgBoxAnswerer boxes;
  FunctionAnalysis a;
};

}  // namespace

// K-1 over [0;2] with step 0.5 gives -1, -0.5 and 0 at x = 0, 0.5 and 1. The first zero ends the
// scan, so 1.5 and 2 are never sent.
TEST_F(FunctionAnalysisTest, RootScanSendsEachStepAndReportsTheFirstHit) {
  inputs(QStringLiteral("K-1"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0.5"));
  fakes[0].script = [](const std::string& t, double) { return FakeEngine::argument(t) - 1; };
  QString textAtMessage;
  // Takes a copy of the analysis text at the moment the box is about to show.
  a.beforeMessage = [&] { textAtMessage = a.f.txtroot; };
  a.runScan(Scan::Roots);
  EXPECT_EQ(fakes[0].sent, (Strings{"(0)-1", "(0.5)-1", "(1)-1"}));
  const QString expected =
      QStringLiteral("\n\nRoot(s) for y = K-1 in range x = [0;2] with Step = 0.5\nx = 1");
  EXPECT_EQ(a.f.txtroot, expected);
  EXPECT_EQ(textAtMessage, expected);  // the line stands before the message
  EXPECT_EQ(a.f.lblroot, QStringLiteral("1"));
  EXPECT_EQ(boxes.last().prompt, QStringLiteral("Function y = K-1\nhas root in x = 1."));
  EXPECT_EQ(boxes.last().style, vbOKOnly);
  EXPECT_EQ(boxes.last().title, App::title());
  // Text3 keeps the last text sent, and txtformula2 keeps the rewritten function with x in
  // brackets.
  EXPECT_EQ(a.f.Text3, QStringLiteral("(1)-1"));
  EXPECT_EQ(a.f.txtformula2, QStringLiteral("(x)-1"));
  EXPECT_EQ(a.f.txtnula, QStringLiteral("1"));
  EXPECT_FALSE(a.f.pb1Visible);
}

// The sample near 0.999 is sent as 0.999000000000001, so samples carry float error into the text.
// There x - 1 is about -0.001, which is not a hit. The hit near 1 is shown as "1".
TEST_F(FunctionAnalysisTest, RootScanOverSmallStepsReportsTheRoundedSample) {
  inputs(QStringLiteral("x-1"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0.001"));
  fakes[0].script = [](const std::string& t, double) { return FakeEngine::argument(t) - 1; };
  a.runScan(Scan::Roots);
  EXPECT_EQ(fakes[0].sent.at(999), "(0.999000000000001)-1");  // -0.001: no hit
  EXPECT_TRUE(a.f.txtroot.endsWith(QStringLiteral("with Step = 0.001\nx = 1")));
  EXPECT_EQ(a.f.lblroot, QStringLiteral("1"));
}

// Roots of y = x, which always answers 1, over [0;1]. Step 0.3 gives 0, 0.3, 0.6 and 0.9 and ends
// not found. A step that is no number, an empty step, or an evaluator error on the first text ends
// the text right after the header with no box. Step 0 shows only the refusal box.
TEST_F(FunctionAnalysisTest, ScansEndWithoutAHitOrOnAFailure) {
  const QString header = QStringLiteral("\n\nRoot(s) for y = x in range x = [0;1] with Step = ");
  struct Case {
    QString step;
    bool controlFails;
    QString tail;
    int boxes;
  };
  const Case cases[] = {
      {QStringLiteral("0.3"), false, QStringLiteral("0.3\n") + analysis::texts::kNotFound, 0},
      {QStringLiteral("abc"), false, QStringLiteral("abc"), 0},  // a step that is no number
      {QString(), false, QString(), 0},
      {QStringLiteral("0.25"), true, QStringLiteral("0.25"), 0},  // the control refuses
      {QStringLiteral("0"), false, QStringLiteral("0"), 1},       // a step that does not advance
  };
  for (const Case& c : cases) {
    // A new analysis for each case, so no state is kept from the case before.
    FunctionAnalysis b;
    b.f.txtformula = QStringLiteral("x");
    b.f.txtdole = QStringLiteral("0");
    b.f.txtgore = QStringLiteral("1");
    b.f.Combo1 = c.step;
    b.f.lblroot = QStringLiteral("old");
    // The script holds c by reference, which is valid only within this pass of the loop.
    fakes[0].script = [&c](const std::string&, double) -> double {
      if (c.controlFails) throw orveval::ControlError(5, "syntax");
      return 1;
    };
    boxes.clear();
    b.runScan(Scan::Roots);
    // In every case lblroot goes from "old" to empty, so a scan clears the earlier result before
    // it searches.
    EXPECT_EQ(b.f.txtroot, header + c.tail) << c.step.toStdString();
    EXPECT_EQ(b.f.lblroot, QString());
    ASSERT_EQ(boxes.shown().size(), static_cast<size_t>(c.boxes));
    if (c.boxes) { EXPECT_EQ(boxes.last().prompt, analysis::texts::kStepRefused); }
  }
}

// A walk stopped from outside (Esc) ends its text with a line that says so,
// for every scan, and reports nothing else.
TEST_F(FunctionAnalysisTest, AStoppedScanSaysSo) {
  // The range 0 to 1000 with step 0.001 has a million samples. Function 1 answers 5 and function 2
  // answers 6, so neither roots nor an intersection are ever found before the stop.
  for (Scan scan : {Scan::Roots, Scan::Critical, Scan::Intersection}) {
    inputs(QStringLiteral("x"), QStringLiteral("0"), QStringLiteral("1000"),
           QStringLiteral("0.001"), QStringLiteral("x+1"));
    a.f.txtroot.clear();
    boxes.clear();
    fakes[0].script = [](const std::string&, double) { return 5.0; };  // never a hit
    fakes[1].script = [](const std::string&, double) { return 6.0; };
    // start returns true only when the checks pass and a scan has begun.
    ASSERT_TRUE(a.start(scan));
    // A slice of 100 µs covers only part of the million samples, so the scan is still running at
    // the stop.
    a.walk(std::chrono::microseconds(100));
    a.stop();
    // After stop, the next walk returns Stopped. finish then writes the line, hides the progress
    // bar and shows no box.
    EXPECT_EQ(a.walk(std::chrono::seconds(1)), analysis::ScanEngine::State::Stopped);
    a.finish();
    EXPECT_TRUE(
        a.f.txtroot.endsWith(QStringLiteral("with Step = 0.001\nStopped by the user (Esc).")))
        << a.f.txtroot.toStdString();
    EXPECT_TRUE(a.f.lblroot.isEmpty());
    EXPECT_FALSE(a.f.pb1Visible);
    EXPECT_TRUE(boxes.shown().empty());
  }
}

// Each case fails a check, and the analysis text, lblroot and the evaluators must stay untouched,
// with one information box. With everything empty, intersection reports the missing range, so it
// checks the range before the functions. The messages differ by command exactly as listed.
TEST_F(FunctionAnalysisTest, ChecksComeBeforeAnyText) {
  struct Case {
    Scan scan;
    QString f1, xmin, xmax, f2, message;
  };
  const Case cases[] = {
      {Scan::Roots, QStringLiteral("x"), QString(), QStringLiteral("1"), QString(),
       analysis::texts::kRangeNotDefined},
      {Scan::Roots, QString(), QStringLiteral("0"), QStringLiteral("1"), QString(),
       QStringLiteral("Enter Function 1 first.")},
      {Scan::Critical, QString(), QStringLiteral("0"), QStringLiteral("1"), QString(),
       QStringLiteral("Enter Function 1  first.")},
      {Scan::Intersection, QString(), QString(), QString(), QString(),
       analysis::texts::kRangeNotDefined},
      {Scan::Intersection, QStringLiteral("x"), QStringLiteral("0"), QStringLiteral("1"), QString(),
       QStringLiteral("Enter Function 1 and Function 2 first.")},
  };
  for (const Case& c : cases) {
    inputs(c.f1, c.xmin, c.xmax, QStringLiteral("0.1"), c.f2);
    a.f.txtroot = QStringLiteral("before");
    a.f.lblroot = QStringLiteral("7");
    boxes.clear();
    a.runScan(c.scan);
    EXPECT_EQ(a.f.txtroot, QStringLiteral("before"));
    EXPECT_EQ(a.f.lblroot, QStringLiteral("7"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().prompt, c.message);
    EXPECT_EQ(boxes.last().style, vbOKOnly | vbInformation);
  }
  // No case sent any text to Evaluator1.
  EXPECT_TRUE(fakes[0].sent.empty());
}

// Critical points of x^2 over [0;1] with step 0.5. The derivative is 0.0006 at 0, which is no hit,
// and 0.0004 at 0.5, which is a hit. The function is then read at 0.5, at 0.4 and at 0.6. Both
// neighbours above y give Ymin, and both below give Ymax. Equal, mixed or infinite neighbours give
// the plain critical point line, so the infinite neighbour in {1, inf, 2} blocks Ymin.
TEST_F(FunctionAnalysisTest, CriticalScanPushesEachPointAndClassifiesTheHit) {
  struct Case {
    double y, left, right;
    const char* label;
  };
  const Case cases[] = {
      {-1, -0.5, -0.5, " Ymin = "},
      {-1, -2, -2, " Ymax = "},
      {-1, 3, 3, " Ymin = "},
      {0, 1, 1, " Ymin = "},
      {0, -1, -1, " Ymax = "},
      {2, 2, 2, "Critical point: y = "},
      {1, 0.5, 2, "Critical point: y = "},
      {1, kInf, 2, "Critical point: y = "},
      {-1, -2, -kInf, "Critical point: y = "},
  };
  for (const Case& c : cases) {
    FunctionAnalysis b;
    b.f.txtformula = QStringLiteral("x^2");
    b.f.txtdole = QStringLiteral("0");
    b.f.txtgore = QStringLiteral("1");
    b.f.Combo1 = QStringLiteral("0.5");
    // The rewriting brackets the power: x^2 becomes ((x)^2). The derivative is 0.0004 at the
    // second point; the function's values at the point and 0.1 to either side are scripted.
    fakes[0].script = [&c](const std::string& t, double pushed) {
      if (t.rfind("diff(", 0) == 0) return pushed == 0.5 ? 0.0004 : 0.0006;
      return c.y;
    };
    fakes[1].script = [&c](const std::string&, double) { return c.left; };
    fakes[2].script = [&c](const std::string&, double) { return c.right; };
    boxes.clear();
    b.runScan(Scan::Critical);
    // Each derivative follows a Push of its point. Evaluator1 reads the function at the hit, while
    // Evaluator2 and Evaluator3 read the left and right neighbours.
    EXPECT_EQ(fakes[0].sent,
              (Strings{"Push(0)", "diff(((x)^2))", "Push(0.5)", "diff(((x)^2))", "((0.5)^2)"}));
    EXPECT_EQ(fakes[1].sent, Strings{"((0.4)^2)"});
    EXPECT_EQ(fakes[2].sent, Strings{"((0.6)^2)"});
    EXPECT_EQ(
        b.f.txtroot,
        QStringLiteral("\n\nCritical point for y = x^2 in range x = [0;1] with Step = 0.5\n") +
            QLatin1String(c.label) + formula::Number(c.y) + QStringLiteral(" for x = 0.5"))
        << c.label << c.y << " " << c.left << " " << c.right;
    EXPECT_EQ(b.f.lblroot, QStringLiteral("0.5"));
    EXPECT_EQ(b.f.Text9, QStringLiteral("0.0004"));
    // The neighbours lie 0.1 to either side of the hit at 0.5.
    EXPECT_EQ(b.f.nlevo, QStringLiteral("0.4"));
    EXPECT_EQ(b.f.ndesno, QStringLiteral("0.6"));
    EXPECT_EQ(b.f.Text3, QStringLiteral("((0.5)^2)"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().prompt,
              QStringLiteral("Function y = x^2 has critical point\nin x = 0.5."));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Critical Point"));
  }
}

// The derivative is -0.0006 at 0, 0.25 and 0.5 and -0.0004 at 0.75, so only its size decides the
// hit, not its sign. The value 1/3 is shown to 6 decimals in txtrez and to 15 significant digits
// in txtrez2.
TEST_F(FunctionAnalysisTest, CriticalScanRoundsTheDerivativeAndTheResult) {
  inputs(QStringLiteral("x"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0.25"));
  fakes[0].script = [](const std::string& t, double pushed) {
    if (t.rfind("diff(", 0) == 0) return pushed < 0.7 ? -0.0006 : -0.0004;
    return 1.0 / 3;
  };
  a.runScan(Scan::Critical);
  EXPECT_EQ(a.f.txtrez, QStringLiteral("0.333333"));
  EXPECT_EQ(a.f.txtrez2, QStringLiteral("0.333333333333333"));
  // Both neighbours (0) below it.
  EXPECT_TRUE(a.f.txtroot.endsWith(QStringLiteral("\n Ymax = 0.333333 for x = 0.75")));
  // A neighbour the control refuses ends the report without a word.
  FunctionAnalysis b;
  // b takes a's inputs and results. A derivative of 0 makes x = 0 the hit, and Evaluator3's error
  // on the right neighbour ends the text after the header.
  b.f = a.f;
  b.f.txtroot.clear();
  fakes[0].script = [](const std::string& t, double) {
    return t.rfind("diff(", 0) == 0 ? 0.0 : 1.0;
  };
  fakes[2].script = [](const std::string&, double) -> double {
    throw orveval::ControlError(11, "division");
  };
  boxes.clear();
  b.runScan(Scan::Critical);
  EXPECT_EQ(b.f.txtroot,
            QStringLiteral("\n\nCritical point for y = x in range x = [0;1] with Step = 0.25"));
  // lblroot and txtlevo are still filled: txtlevo holds "0", the answer of Evaluator2, which has
  // no script.
  EXPECT_EQ(b.f.lblroot, QStringLiteral("0"));
  EXPECT_EQ(b.f.txtlevo, QStringLiteral("0"));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FunctionAnalysisTest, IntersectionNeedsTwoFiniteValuesEqualTo2Decimals) {
  inputs(QStringLiteral("x"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0.5"),
         QStringLiteral("x+0.004"));
  // Both undefined at 0: no intersection there; equal once rounded at 0.5.
  fakes[0].script = [](const std::string& t, double) {
    const double x = FakeEngine::argument(t);
    return x == 0 ? kInf : x;
  };
  fakes[1].script = [](const std::string& t, double) {
    const double x = FakeEngine::argument(t);
    return x == 0 ? kInf : x + 0.004;
  };
  QString textAtMessage;
  a.beforeMessage = [&] { textAtMessage = a.f.txtroot; };
  a.runScan(Scan::Intersection);
  EXPECT_EQ(fakes[0].sent, (Strings{"(0)", "(0.5)"}));
  EXPECT_EQ(fakes[1].sent, (Strings{"(0)+0.004", "(0.5)+0.004"}));
  const QString header = QStringLiteral(
      "\n\nIntersection for functions y1 = x and  y2 = x+0.004 in range x = [0;2] with Step = 0.5");
  EXPECT_EQ(textAtMessage, header);  // the line follows the message
  EXPECT_EQ(a.f.txtroot, header + QStringLiteral("\nfound in [x ; y] = [0.5 ; 0.5]"));
  EXPECT_EQ(boxes.last().prompt,
            QStringLiteral(
                "Functions y1 = x and y2 = x+0.004 have intersection\nin [x ; y] = [0.5 ; 0.5]"));
  EXPECT_EQ(boxes.last().title, QStringLiteral("Intersection"));
  EXPECT_EQ(a.f.lblroot, QStringLiteral("0.5"));
  // Text9a holds function 2's value at the hit, unrounded, and Text3a holds the last text sent to
  // Evaluator2.
  EXPECT_EQ(a.f.Text9a, QStringLiteral("0.504"));
  EXPECT_EQ(a.f.Text3a, QStringLiteral("(0.5)+0.004"));

  // No hit: the not-found line, the progress bar hidden.
  a.f.txtroot.clear();
  // Function 2 is now always 5, which function 1 never equals on the samples 0 to 2, so nothing is
  // found.
  fakes[1].script = [](const std::string&, double) { return 5.0; };
  a.runScan(Scan::Intersection);
  EXPECT_EQ(a.f.txtroot, header + QStringLiteral("\n") + analysis::texts::kNotFound);
  EXPECT_FALSE(a.f.pb1Visible);
  // With no hit, Text3 ends equal to the rewritten function 1, not to a sampled text.
  EXPECT_EQ(a.f.Text3, a.f.txtformula2);
}

// The y-intersection sends function 1 with x replaced by (0) to Evaluator4. A finite value is
// shown rounded in the text and in lblroot with no box. An infinite value, NaN or an evaluator
// error gives the line of that case, an empty lblroot and an exclamation box.
TEST_F(FunctionAnalysisTest, YIntersectionReportsFunction1AtZero) {
  struct Case {
    double value;
    bool fails;
    QString line, lblroot, message;
  };
  const QString notDefined = QStringLiteral("Function is not defined for x = 0.");
  const Case cases[] = {
      {1.0 / 3, false, QStringLiteral("y = 0.333333"), QStringLiteral("0.333333"), QString()},
      {kInf, false, QStringLiteral("NOT FOUND"), QString(), notDefined},
      {std::nan(""), false, QStringLiteral("NOT FOUND"), QString(), notDefined},
      {0, true, QStringLiteral("NOTFOUND"), QString(), notDefined},
  };
  for (const Case& c : cases) {
    a.f.txtformula = QStringLiteral("1/K");
    a.f.txtroot.clear();
    a.f.lblroot = QStringLiteral("old");
    fakes[3].script = [&c](const std::string&, double) -> double {
      if (c.fails) throw orveval::ControlError(11, "division");
      return c.value;
    };
    boxes.clear();
    a.cmdypresek_Click();
    // "1/K" arrives as "1/(0)", the form checked in each case.
    EXPECT_EQ(fakes[3].sent.back(), "1/(0)");
    EXPECT_EQ(a.f.txtroot, QStringLiteral("\n\nY-Intersection for y = 1/K\n") + c.line);
    EXPECT_EQ(a.f.lblroot, c.lblroot);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(boxes.shown().empty());
    } else {
      EXPECT_EQ(boxes.last().prompt, c.message);
      EXPECT_EQ(boxes.last().style, vbOKOnly | vbExclamation);
    }
  }
  // With function 1 empty, the command shows the box and leaves the analysis text as it was.
  a.f.txtformula.clear();
  a.f.txtroot = QStringLiteral("kept");
  a.cmdypresek_Click();
  EXPECT_EQ(boxes.last().prompt, QStringLiteral("Enter Function 1  first."));
  EXPECT_EQ(a.f.txtroot, QStringLiteral("kept"));
}

// Command1_Click then NormalizeFormula turns "k+X" into "(x)+(x)" in all four copies of function
// 1. Function 2 is empty, so its copies stay empty.
TEST_F(FunctionAnalysisTest, RewritingFillsTheWorkCopiesFromTheTypedFormulas) {
  a.f.txtformula = QStringLiteral("k+X");
  a.Command1_Click();
  a.NormalizeFormula();
  for (const QString* s : {&a.f.Text3, &a.f.txtformula2, &a.f.Text1, &a.f.Text2})
    EXPECT_EQ(*s, QStringLiteral("(x)+(x)"));
  EXPECT_EQ(a.f.Text3a, QString());
  EXPECT_EQ(a.f.txtfunc2a, QString());
  // Run a second time, the rewriting gives the same text, so it starts from the typed formula and
  // not from its own output.
  a.Command1_Click();
  a.NormalizeFormula();
  EXPECT_EQ(a.f.Text3, QStringLiteral("(x)+(x)"));  // the same both times
}

// Each bound is evaluated and written back as a number with up to 15 significant digits: pi as
// 3.14159265358979, and 1000 times 1e15 as "-1000000000000000000" with no exponent. "2pi" and
// "1/0" cannot be evaluated, so the command stops, and both boxes keep the text as typed.
TEST_F(FunctionAnalysisTest, BoundsBecomeNumbersOrStopTheCommand) {
  struct Case {
    QString xmin, xmax;
    bool ok;
    QString dole, gore;
  };
  const Case cases[] = {
      {QStringLiteral("-pi"), QStringLiteral("Pi"), true, QStringLiteral("-3.14159265358979"),
       QStringLiteral("3.14159265358979")},
      {QStringLiteral("e"), QStringLiteral("2*Pi"), true, QStringLiteral("2.71828182845905"),
       QStringLiteral("6.28318530717958")},
      {QStringLiteral("Exp(1)"), QStringLiteral("Pi(1)/2"), true,
       QStringLiteral("2.71828182845905"), QStringLiteral("1.5707963267949")},
      // Written back in plain decimals, which read back the same.
      {QStringLiteral("0.00001"), QStringLiteral("10*10"), true, QStringLiteral("0.00001"),
       QStringLiteral("100")},
      {QStringLiteral("-1000000000000000*1000"), QStringLiteral("1"), true,
       QStringLiteral("-1000000000000000000"), QStringLiteral("1")},
      {QStringLiteral("0"), QStringLiteral("2pi"), false, QStringLiteral("0"),
       QStringLiteral("2pi")},
      {QStringLiteral("1/0"), QStringLiteral("1"), false, QStringLiteral("1/0"),
       QStringLiteral("1")},
  };
  for (const Case& c : cases) {
    a.f.txtdole = c.xmin;
    a.f.txtgore = c.xmax;
    boxes.clear();
    // The call returns whether both bounds became numbers.
    EXPECT_EQ(a.ReduceBounds(), c.ok) << c.xmin.toStdString() << " " << c.xmax.toStdString();
    // The bounds are written back only when both succeed.
    EXPECT_EQ(a.f.txtdole, c.dole);
    EXPECT_EQ(a.f.txtgore, c.gore);
    // A failing bound shows the evaluator's own message, once.
    EXPECT_EQ(boxes.shown().size(), c.ok ? 0u : 1u);
  }
}
