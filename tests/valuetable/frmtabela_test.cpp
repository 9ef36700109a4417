// The Value Table window, driven by its controls, with a scripted control.
#include "valuetable/frmtabela.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <array>
#include <cmath>
#include <optional>

#include "common/runtime.h"
#include "evaluator/frmtast.h"
#include "formula/formulalength.h"
#include "notepad/mathpad.h"
#include "platform/desktop.h"
#include "platform/textblocks.h"
#include "shell/help.h"
#include "support/fakeengine.h"
#include "support/testsupport.h"

namespace {

class ValueTableWindow : public WindowTest {
 protected:
  // WindowTest::SetUp runs first so the engines are made on top of the base fixture; the '.' sign
  // makes expected texts like "6.28318530717958" hold whatever the system sign is.
  void SetUp() override {
    WindowTest::SetUp();
    rt::setDecimalSign(QLatin1Char('.'));
    engines_.emplace();
    // The lambda reads the member script at call time, so a test that assigns script later (as
    // CalculateTable does for its second table) changes the answers of later rows without touching
    // the engine.
    engines_->script = FakeEngine::byNumber([this](double x) { return script(x); });
  }
  void TearDown() override {
    // Engines are dropped before the base fixture tears down, the reverse of SetUp's order.
    engines_.reset();
    WindowTest::TearDown();
  }

  frmTabela& shown() {
    frmTabela& t = Forms::show<frmTabela>();
    // Lets the events queued by showing the window run before a test reads or clicks its controls.
    QApplication::processEvents();
    return t;
  }
  frmTabela& filled(const char* f, const char* xmin, const char* xmax) {
    // Goes through shown(), so the window is loaded and visible before its boxes are filled;
    // txtdole is Xmin and txtgore is Xmax, as the Range line of the tables shows.
    frmTabela& t = shown();
    t.Text1->setText(QString::fromUtf8(f));
    t.txtdole->setText(QString::fromUtf8(xmin));
    t.txtgore->setText(QString::fromUtf8(xmax));
    return t;
  }
  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
  // Calculate Table, and the rows made to the end.
  static void calculate(frmTabela& t) {
    // Image7 is Calculate Table; a long table is made in slices, so finishTableNow makes the
    // remaining rows before the test reads the text.
    click(t.Image7);
    t.finishTableNow();
  }

  // x squared by default, which gives rows such as "[ 2; 4 ]".
  std::function<double(double)> script = [](double x) { return x * x; };
  // The loaded window's control.
  FakeEngine& fake() { return (*engines_)[0]; }

 private:
  // Held in an optional so SetUp can create it and TearDown destroy it at a chosen point.
  std::optional<FakeEngines> engines_;
};

// Writing "2*pi" back as "6.28318530717958" makes the text wider than the box, so cursor position
// 0 is what keeps the number's start in view rather than its end.
TEST_F(ValueTableWindow, ABoundWrittenBackInFullShowsItsStart) {
  frmTabela& t = filled("K", "-pi", "2*pi");
  click(t.Image7);
  for (QLineEdit* bound : {t.txtgore, t.txtdole}) {
    EXPECT_EQ(bound->cursorPosition(), 0) << bound->objectName().toStdString();
    EXPECT_GT(bound->fontMetrics().horizontalAdvance(bound->text()), bound->width())
        << "longer than its box";
  }
  EXPECT_EQ(t.txtgore->text(), "6.28318530717958");
}

TEST_F(ValueTableWindow, DesignerValues) {
  // get loads the window without showing it, so these are its values before any use.
  frmTabela& t = Forms::get<frmTabela>();
  EXPECT_FALSE(t.isVisible());
  EXPECT_EQ(t.objectName(), "frmTabela");
  EXPECT_EQ(t.windowTitle(), "Value Table");
  EXPECT_EQ(t.Label16->text(), "Value Table");
  EXPECT_EQ(t.Frame1->title(), " Enter Function ");
  EXPECT_EQ(t.Label1->text(), "Xmin");
  EXPECT_EQ(t.Label2->text(), "Xmax");
  EXPECT_EQ(t.Label3->text(), "Step");
  EXPECT_EQ(t.Label4->text(), "Accuracy (Decimals)");
  EXPECT_EQ(t.Combo1->currentText(), "1");
  ASSERT_EQ(t.Combo1->count(), 5);
  EXPECT_EQ(t.Combo1->itemText(2), "0.1");
  EXPECT_EQ(t.Combo1->itemText(4), "0.001");
  EXPECT_EQ(t.txtDec->currentText(), "3");
  ASSERT_EQ(t.txtDec->count(), 11);
  EXPECT_EQ(t.txtDec->itemText(10), "10");
  for (const char* name : {"Text1", "txtdole", "txtgore"})
    EXPECT_EQ(control<QLineEdit>(&t, QString::fromUtf8(name))->text(), "");
  for (const char* name : {"Text3", "Text4", "Text3a", "Text15", "Text16"})
    EXPECT_TRUE(control<QLineEdit>(&t, QString::fromUtf8(name))->isHidden()) << name;
  EXPECT_TRUE(control<QPushButton>(&t, "Command1")->isHidden());
  const struct {
    const char* name;
    const char* tip;
  } buttons[] = {{"Image7", " Calculate Table "},
                 {"Image10", " Save Table "},
                 {"Image8", " Clear Table "},
                 {"Image9", " Copy to Clipboard "}};
  // Only the four command pictures carry tool tips; they are checked as Image controls.
  for (const auto& b : buttons) EXPECT_EQ(control<Image>(&t, b.name)->toolTip(), b.tip);
  // The return value is not used: the lookup itself fails the test if one of these pictures is
  // missing.
  for (int i : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 17, 18})
    control<Image>(&t, QStringLiteral("Image%1").arg(i));
  EXPECT_TRUE(t.Text2->toPlainText().isEmpty());
}

TEST_F(ValueTableWindow, CalculateTable) {
  // "2*pi/pi" reduces to 2, and step 1 from -1 gives x = -1, 0, 1, 2, the four rows below.
  frmTabela& t = filled("K^2", "-1", "2*pi/pi");
  t.Combo1->setEditText("1");
  calculate(t);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_EQ(t.txtgore->text(), "2") << "the range box keeps its reduced number";
  EXPECT_EQ(t.tableText(),
            "Function: Y = K^2\nRange: Xmin = -1  Xmax = 2\n\n[ "
            "-1; 1 ]\n[ 0; 0 ]\n[ 1; 1 ]\n[ 2; 4 ]");
  // K is put in as (-1) in brackets, inside the rewritten form of K^2.
  EXPECT_EQ(fake().sent.front(), "((-1)^2)");
  EXPECT_EQ(t.Text3->text(), "((x)^2)");
  EXPECT_EQ(t.Text4->text(), "((x)^2)");
  EXPECT_EQ(t.Text3a->text(), "");
  EXPECT_EQ(t.Text15->text(), "X");
  EXPECT_EQ(t.Text16->text(), "(x)");
  EXPECT_TRUE(t.Text2->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A new calculation starts again from the typed formula and replaces the table.
  t.txtDec->setEditText("1");
  script = [](double x) { return x / 4; };
  t.Image7_Click();
  t.finishTableNow();
  EXPECT_TRUE(t.tableText().endsWith("\n[ -1; -0.2 ]\n[ 0; 0 ]\n[ 1; 0.2 ]\n[ 2; 0.5 ]"));
  // Text4 still shows the rewrite of the typed K^2, since the new table starts again from Text1.
  EXPECT_EQ(t.Text4->text(), "((x)^2)");
}

TEST_F(ValueTableWindow, MissingInputIsTold) {
  // Each fill leaves exactly one of the three boxes empty.
  for (auto fill : {std::array<const char*, 3>{"", "0", "1"}, {"K", "", "1"}, {"K", "0", ""}}) {
    frmTabela& t = filled(fill[0], fill[1], fill[2]);
    // The same loaded window is reused on each pass, so the recorded boxes are cleared first.
    boxes_.clear();
    calculate(t);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt, "Function/Range not defined");
    EXPECT_EQ(boxes_.last().icon(), vbInformation);
    EXPECT_EQ(boxes_.last().title, "Orvalis");
    EXPECT_TRUE(t.tableText().isEmpty());
  }
}

TEST_F(ValueTableWindow, BoundsAreReducedBeforeTheTable) {
  // "e-e" reduces to 0, and 1/10000000 to plain decimals with no exponent.
  frmTabela& t = filled("K", "e-e", "1/10000000");
  // The hidden Command1's handler also makes the table, as the header check below shows.
  t.Command1_Click();
  t.finishTableNow();
  EXPECT_EQ(t.txtdole->text(), "0");
  EXPECT_EQ(t.txtgore->text(), "0.0000001") << "plain decimals, read back unchanged";
  EXPECT_TRUE(t.tableText().startsWith("Function: Y = K\nRange: Xmin = 0  Xmax = 0.0000001\n"));

  // A bound the evaluator rejects: its message, then the table with what it returned.
  t.txtdole->setText("2+*");
  t.txtgore->setText("3");
  boxes_.clear();
  calculate(t);
  // At least one box: the first one is the evaluator's Error, and the table is still made.
  ASSERT_GE(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown().front().title, "Error");
  EXPECT_FALSE(t.tableText().isEmpty());
}

TEST_F(ValueTableWindow, RefusedStepKeepsTheTable) {
  frmTabela& t = filled("K", "0", "2");
  calculate(t);
  const QString before = t.tableText();
  // Step -1 from Xmin 0 never reaches Xmax 2, so the table is refused and the earlier table stays.
  t.Combo1->setEditText("-1");
  calculate(t);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt, "Step must move X from Xmin toward Xmax.");
  EXPECT_EQ(t.tableText(), before);
  // The same step is kept for both bounds in the loop below.
  t.Combo1->setEditText("0.00001");
  // 0 to 2, and 0 to 1: x adding up by 0.00001 makes 100,001 rows for the
  // latter, one more than a table holds; refused before any row is made.
  for (const char* xmax : {"2", "1"}) {
    t.txtgore->setText(QString::fromLatin1(xmax));
    boxes_.clear();
    calculate(t);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_TRUE(boxes_.last().prompt.startsWith("Too many rows"));
    EXPECT_EQ(t.tableText(), before);
  }
}

TEST_F(ValueTableWindow, UndefinedRowsAndUnreadableFormula) {
  frmTabela& t = filled("K", "-1", "1");
  // At x = 0 the script gives 1/0, an infinity, which makes an Undefined row and no message.
  script = [](double x) { return 1 / x; };
  calculate(t);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_TRUE(t.tableText().endsWith("[ -1; -1 ]\n[ 0; Undefined ]\n[ 1; 1 ]"));

  // Every row now throws: a single Error box, and the text keeps only the header with no rows.
  script = [](double) -> double { throw orveval::ControlError(5, "syntax"); };
  calculate(t);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().title, "Error");
  EXPECT_EQ(boxes_.last().icon(), vbCritical);
  EXPECT_EQ(t.tableText(), "Function: Y = K\nRange: Xmin = -1  Xmax = 1\n");
  // The busy cursor is removed and the table box shown again, even after a failure.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(t.Text2->isVisible());
}

TEST_F(ValueTableWindow, SaveHandsTheTableToTheNotepad) {
  frmTabela& t = filled("K", "0", "1");
  calculate(t);
  const QString table = t.tableText();

  // The queued answer is given to the next message box; No leaves MathPad closed.
  boxes_.queue(vbNo);
  click(t.Image10);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt, "This will open MathPad with calculated table.\nContinue?");
  EXPECT_EQ(boxes_.last().buttons(), vbYesNo);
  EXPECT_EQ(boxes_.last().icon(), 0);
  EXPECT_EQ(boxes_.last().title, "Save Table");
  EXPECT_FALSE(Forms::isVisible<MathPad>());

  // Yes opens MathPad holding the table, with no file name set.
  boxes_.queue(vbYes);
  click(t.Image10);
  ASSERT_TRUE(Forms::isVisible<MathPad>());
  MathPad& pad = Forms::get<MathPad>();
  EXPECT_EQ(pad.rt1->toPlainText(), table);
  EXPECT_TRUE(pad.currentFile().isEmpty());
}

TEST_F(ValueTableWindow, SavingAnEmptyTableKeepsTheNotepadText) {
  MathPad& pad = Forms::show<MathPad>();
  pad.rt1->setPlainText("my notes");
  frmTabela& t = shown();
  boxes_.clear();
  // With no table, Save asks nothing and leaves the notepad's text alone.
  click(t.Image10);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_TRUE(Forms::isVisible<MathPad>());
  EXPECT_EQ(pad.rt1->toPlainText(), "my notes");
}

TEST_F(ValueTableWindow, ClearAsksFirst) {
  frmTabela& t = filled("K", "0", "1");
  // Clear is pressed before any table exists.
  click(t.Image8);
  EXPECT_TRUE(boxes_.shown().empty()) << "an empty table is not asked about";
  calculate(t);
  boxes_.queue(vbNo);
  click(t.Image8);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt, "This will clear current results.\nContinue?");
  EXPECT_EQ(boxes_.last().title, "Clear Table");
  EXPECT_FALSE(t.tableText().isEmpty());
  boxes_.queue(vbYes);
  click(t.Image8);
  EXPECT_TRUE(t.tableText().isEmpty());
}

TEST_F(ValueTableWindow, CopyPutsTheTableOnTheClipboard) {
  frmTabela& t = filled("K", "0", "1");
  calculate(t);
  click(t.Image9);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), t.tableText());
  t.Text2->clear();
  // Copy still runs on an empty table and puts an empty string on the clipboard.
  click(t.Image9);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

TEST_F(ValueTableWindow, ChromeAndOpening) {
  // Graph Mode's way: the Y formula into the function box, then shown.
  Forms::get<frmTabela>().Text1->setText("SinK");
  // The window was loaded by get with the formula set, so showing it keeps that text.
  frmTabela& t = shown();
  EXPECT_EQ(t.Text1->text(), "SinK");

  // The hot spots press the caption strip's picture.
  QTest::mousePress(t.Image6, Qt::LeftButton);
  // Pressing Image6 puts Image4's picture in the caption strip Image1; releasing on Image5 puts
  // Image2's back.
  EXPECT_EQ(t.Image1->Picture().toImage(), t.Image4->Picture().toImage());
  QTest::mouseRelease(t.Image5, Qt::LeftButton);
  EXPECT_EQ(t.Image1->Picture().toImage(), t.Image2->Picture().toImage());
  QTest::mousePress(t.Image7, Qt::LeftButton);
  EXPECT_EQ(t.Image7->Picture().toImage(), t.Image14->Picture().toImage());
  // Released outside the button at (-5,-5), Image7 goes back to Image13's picture, and the release
  // is not a click.
  QTest::mouseRelease(t.Image7, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(t.Image7->Picture().toImage(), t.Image13->Picture().toImage());

  // Closing unloads: the next opening starts from the designer values.
  click(t.Image6);
  Forms::flushDeletes();
  EXPECT_FALSE(Forms::isLoaded<frmTabela>());
  // Reopened, it shows the designer's empty function box.
  EXPECT_EQ(shown().Text1->text(), "");

  // The Evaluator window's button and popup item.
  Forms::unload<frmTabela>();
  frmTast& ev = Forms::show<frmTast>();
  click(ev.Command8);
  EXPECT_TRUE(Forms::isVisible<frmTabela>());
  Forms::unload<frmTabela>();
  // The Help window's menu item opens the table window as well.
  Forms::get<Help>().mnutable_Click();
  EXPECT_TRUE(Forms::isVisible<frmTabela>());
}

// A long table is made in slices behind the busy cursor; Esc stops it, and
// the rows made so far stay, with a last line that says it was stopped.
TEST_F(ValueTableWindow, EscStopsALongTableAndSaysSo) {
  // Step 1 from 0 to 99999 is 100,000 rows, long enough to still be running after the first slice.
  frmTabela& t = filled("K", "0", "99999");
  t.Combo1->setEditText("1");
  click(t.Image7);
  // The click returns while rows are still being made.
  ASSERT_TRUE(t.calculating());
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(t.Text2->isHidden());
  // The window stays live between slices; other commands wait.
  QTest::qWait(30);
  EXPECT_TRUE(t.calculating());
  click(t.Image8);
  EXPECT_TRUE(boxes_.shown().empty());
  // Esc pressed in the function box reaches the window's stop.
  QTest::keyClick(t.Text1, Qt::Key_Escape);
  // QTRY_VERIFY keeps processing events until the run has ended.
  QTRY_VERIFY(!t.calculating());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(t.Text2->isVisible());
  const QString table = t.tableText();
  EXPECT_TRUE(table.startsWith("Function: Y = K\nRange: Xmin = 0  Xmax = 99999\n\n[ 0; 0 ]\n"));
  EXPECT_TRUE(table.endsWith(" ]\nStopped by the user (Esc).")) << table.right(80).toStdString();
  // Each row starts with "\n[ "; one text is sent per row, so the count of texts sent equals the
  // count of rows.
  const qsizetype rows = table.count(QStringLiteral("\n[ "));
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 100001);
  EXPECT_EQ(qsizetype(fake().sent.size()), rows);
  EXPECT_TRUE(boxes_.shown().empty()) << "the text tells it; no message";

  // Closing the window during a table ends the table.
  click(t.Image7);
  ASSERT_TRUE(t.calculating());
  click(t.Image6);
  Forms::flushDeletes();
  EXPECT_FALSE(Forms::isLoaded<frmTabela>());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// No box cuts a pasted formula: the table gets all of it.
TEST_F(ValueTableWindow, AFormulaIsNeverCutByItsBox) {
  frmTabela& t = filled("", "1", "1");
  // 40,001 characters; Paste goes through the clipboard as a user would.
  const QString sum = LongSum();
  ASSERT_EQ(sum.size(), 40001);
  Paste(t.Text1, sum);
  EXPECT_EQ(t.Text1->text(), sum);
  // This replaces the per-number script from SetUp: the answer is the count of "(1)" in the text
  // sent, one per K at x = 1, so 20,001.
  fake().script = [](const std::string& text, double) {
    return double(QString::fromStdString(text).count(QStringLiteral("(1)")));
  };
  calculate(t);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_TRUE(t.tableText().endsWith("\n[ 1; 20001 ]"));
  EXPECT_EQ(t.Text4->text().count(QStringLiteral("(x)")), 20001) << "the work boxes keep it too";
}

// A formula longer than the window takes is refused at once with its length
// and the limit: nothing is computed, rewritten or written into the table.
// One at the limit is tabulated, and the table holds it whole on its first
// line, never laid out as one block.
TEST_F(ValueTableWindow, AFormulaBeyondTheLimitIsRefusedWithItsLength) {
  const qsizetype limit = formula::kValueTableLength;
  // Xmax "2*1" shows below whether the bounds were rewritten.
  frmTabela& t = filled("", "0", "2*1");
  // One character over the limit is pasted.
  Paste(t.Text1, LongFormula(limit + 1));
  click(t.Image7);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt, formula::TooLongMessage(limit + 1, limit));
  EXPECT_FALSE(t.calculating());
  EXPECT_TRUE(fake().sent.empty());
  EXPECT_EQ(t.tableText(), "");
  EXPECT_EQ(t.Text3->text(), "");
  EXPECT_EQ(t.Text4->text(), "");
  EXPECT_EQ(t.txtgore->text(), "2*1") << "no bound rewritten either";

  boxes_.clear();
  const QString whole = LongFormula(limit);
  Paste(t.Text1, whole);
  // Step "1" from 0 to 2 gives x = 0, 1, 2, ending with the row "[ 2; 4 ]".
  calculate(t);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_TRUE(t.tableText().startsWith("Function: Y = " + whole + "\nRange: Xmin = 0  Xmax = 2\n"));
  EXPECT_TRUE(t.tableText().endsWith("\n[ 2; 4 ]"));
  // Every block of Text2 stays within MaxBlockLength, while tableText still returns the whole
  // formula on its first line.
  for (QTextBlock b = t.Text2->document()->begin(); b.isValid(); b = b.next())
    ASSERT_LE(b.length() - 1, textblocks::MaxBlockLength);
  // The copied text equals the whole table, long line included.
  click(t.Image9);  // Copy to Clipboard
  EXPECT_EQ(QApplication::clipboard()->text(), t.tableText());
}

}  // namespace
