// The Integral/Derivative window driven by its controls, with a recording
// evaluator control in place of the engine.
#include "integral/frmintegral.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "common/runtime.h"
#include "formula/formulalength.h"
#include "graph/frmfunc.h"
#include "graph/frmzoom.h"
#include "platform/desktop.h"
#include "support/fakeengine.h"
#include "support/testsupport.h"

using Texts = std::vector<std::string>;

namespace {

// engines_ is built after WindowTest::SetUp and reset before its TearDown, so the fake engines
// outlive every window use within a test.
class IntegralWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    engines_.emplace();
  }
  void TearDown() override {
    engines_.reset();
    WindowTest::TearDown();
  }
  std::optional<FakeEngines> engines_;
  frmIntegral& window() { return Forms::get<frmIntegral>(); }
  // The dynamic_cast to a reference throws std::bad_cast if the window's evaluator is not the
  // fake.
  FakeEngine& fake() { return dynamic_cast<FakeEngine&>(window().Evaluator1()); }
  static QColor textColor(QLabel* l) { return l->palette().color(QPalette::WindowText); }
  static QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }
  // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
  // pick would do. A failed ASSERT here returns only from this helper.
  static void pick(QComboBox* c, const QString& name) {
    const int i = c->findText(name);
    ASSERT_GE(i, 0) << name.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  // Fills the integral's boxes: function, the box captioned "min", the box captioned "max".
  void range(const QString& f, const QString& min, const QString& max) {
    window().Text4->setText(f);
    // The box named txtmax carries the "min" caption (x 32, next to Label1), so the names and
    // captions cross over.
    window().txtmax->setText(min);
    window().txtmin->setText(max);
  }
  // The preview starts transparent, so any alpha above zero means something was drawn.
  static bool inked(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)) != 0; }
};

TEST_F(IntegralWindow, LoadsWithItsControls) {
  frmIntegral& w = window();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Integral/Derivative");
  EXPECT_EQ(w.size(), QSize(409, 490));
  // control() looks up each name as a child of the window and fails the test if it is not found.
  for (const char* name :
       {"Frame1",      "Image1",     "Label10",     "immini",     "Image7",   "imc",
        "Label3",      "Check1",     "Text4",       "Label1",     "txtmax",   "Label2",
        "txtmin",      "lblintg",    "lblavg",      "Text10",     "Label8",   "Check2",
        "Text7",       "Label4",     "Text8",       "Label11",    "Text11",   "C1",
        "imcopy",      "imint",      "imdiff",      "ims",        "Shape1",   "Label5",
        "Line1",       "Line2",      "cmdIntegral", "cmdsrednja", "Command3", "Command1",
        "cmdtangenta", "cmdreplall", "Command2",    "Command4",   "imintg",   "imintd",
        "imdiffg",     "imdiffd",    "imsg",        "imsd",       "imcm",     "imcmin",
        "imclose"})
    control(&w, name);
  // These boxes are checked only if they exist, and they must then be hidden.
  for (const char* name : {"Text13", "Text3", "Text9", "Text12", "Text14", "Text19", "txtX", "txtk",
                           "Text15", "Text16"}) {
    auto* box = control<QLineEdit>(&w, name);
    if (box) { EXPECT_TRUE(box->isHidden()) << name; }
  }
  EXPECT_EQ(w.txtX->text(), "x");
  EXPECT_EQ(w.txtk->text(), "K");
  EXPECT_EQ(w.Label1->text(), "min");
  EXPECT_EQ(w.Label2->text(), "max");
  EXPECT_EQ(w.Text4->geometry(), QRect(32, 40, 369, 19));
  EXPECT_EQ(w.txtmax->geometry().x(), 32) << "the box captioned min";
  EXPECT_EQ(w.imint->toolTip(), " Calculate Integral ");
  EXPECT_EQ(w.Line1->geometry().x(), 200);
  EXPECT_EQ(w.Line2->geometry().y(), 351);
  EXPECT_TRUE(w.Check1->isChecked());
  EXPECT_FALSE(w.Check2->isChecked());
  EXPECT_EQ(w.C1->currentText(), "Functions");
}

TEST_F(IntegralWindow, FunctionsListIsSortedIgnoringCase) {
  QComboBox* c = window().C1;
  // The list holds 43 names. "Pi(1)" is offered with its argument, while the bare "Pi" and "n!"
  // are not.
  ASSERT_EQ(c->count(), 43);
  for (int i = 1; i < c->count(); ++i)
    EXPECT_LE(QString::compare(c->itemText(i - 1), c->itemText(i), Qt::CaseInsensitive), 0) << i;
  EXPECT_EQ(c->itemText(0), "Abs");
  EXPECT_GE(c->findText("Pi(1)"), 0);
  EXPECT_LT(c->findText("Zarn"), 0);
  EXPECT_LT(c->findText("n!"), 0);
  EXPECT_LT(c->findText("Pi"), 0);
}

TEST_F(IntegralWindow, PickedNamesGoToTheTickedBox) {
  frmIntegral& w = window();
  w.Text4->setText("2*");
  w.Text10->setText("5");
  pick(w.C1, "Sin");
  EXPECT_EQ(w.Text4->text(), "2*Sin");
  // The name is inserted at the cursor, and the cursor ends after it: "2*" plus "Sin" puts it at
  // 5.
  EXPECT_EQ(w.Text4->cursorPosition(), 5);
  EXPECT_TRUE(w.Text10->text().isEmpty()) << "the change empties the result";

  w.Check2->setChecked(true);
  EXPECT_FALSE(w.Check1->isChecked());
  w.Text7->setText("2*K+1");
  // Selecting the "K" at offset 2 makes the pick replace it, so "2*K+1" becomes "2*Pi(1)+1".
  w.Text7->setSelection(2, 1);
  w.Text11->setText("7");
  pick(w.C1, "Pi(1)");
  EXPECT_EQ(w.Text7->text(), "2*Pi(1)+1");
  EXPECT_TRUE(w.Text11->text().isEmpty());

  w.Check2->setChecked(false);  // neither ticked: nothing goes anywhere
  pick(w.C1, "Cos");
  EXPECT_EQ(w.Text4->text(), "2*Sin");
  EXPECT_EQ(w.Text7->text(), "2*Pi(1)+1");

  Forms::show<frmIntegral>();
  // Clicking a box ticks its check box, and the two ticks exclude each other.
  QTest::mouseClick(w.Text4, Qt::LeftButton);
  EXPECT_TRUE(w.Check1->isChecked());
  QTest::mouseClick(w.Text7, Qt::LeftButton);
  EXPECT_TRUE(w.Check2->isChecked());
  EXPECT_FALSE(w.Check1->isChecked());
}

TEST_F(IntegralWindow, SelectionSurvivesTheTripToTheList) {
  frmIntegral& w = Forms::show<frmIntegral>();
  QApplication::processEvents();
  w.Text7->setText("a+b");
  QTest::mouseClick(w.Text7, Qt::LeftButton);
  // The selection covers "a" and must be remembered, since the list takes the focus away before
  // the pick.
  w.Text7->setSelection(0, 1);
  w.C1->setFocus();  // the list takes the focus; the box loses its selection
  QApplication::processEvents();
  pick(w.C1, "e(1)");
  EXPECT_EQ(w.Text7->text(), "e(1)+b");
}

TEST_F(IntegralWindow, IntegralSendsTheBoundsAsTypedAndShowsTheResult) {
  frmIntegral& w = window();
  range("K^2", "0", "pi");
  fake().answer("Intg(", 10.3354255600999);
  fake().points = {{0, 0}, {1, 2}, {-1, -1}};
  w.cmdIntegral_Click();
  // Push(200) comes first, then the "max" box's text, then the "min" box's. The function is sent
  // with K turned into x, in lower case and wrapped in brackets. PopAll closes the sequence.
  EXPECT_EQ(fake().sent, (Texts{"Push(200)", "Push(pi)", "Push(0)", "Intg((x^2))", "PopAll()"}));
  EXPECT_EQ(w.Text13->text(), "(x^2)");
  // 10.3354255600999 is shown rounded to six decimals.
  EXPECT_EQ(w.Text10->text(), "10.335426");
  EXPECT_EQ(textColor(w.lblintg), QColor(Qt::black));
  EXPECT_EQ(textColor(w.lblavg), buttonFace());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "pointer restored";
  // The strokes: from the curve to the axis.
  const QImage& p = w.previewPicture();
  // The preview origin is at (200, 350), with 20 pixels per x unit and 30 per y unit. So (1, 2)
  // maps to (220, 290), and (-1, -1) to (180, 380), each stroked to the axis row.
  EXPECT_TRUE(inked(p, 200, 350));
  EXPECT_FALSE(inked(p, 200, 349));
  EXPECT_TRUE(inked(p, 220, 290));
  EXPECT_TRUE(inked(p, 220, 350));
  EXPECT_FALSE(inked(p, 220, 289));
  EXPECT_TRUE(inked(p, 180, 380));
  EXPECT_TRUE(inked(p, 180, 352));
  EXPECT_FALSE(inked(p, 180, 381));
  // A change of an input clears the result and the marks.
  w.txtmin->setText("3");
  EXPECT_TRUE(w.Text10->text().isEmpty());
  // After the change lblavg is back to black, where the integral had greyed it.
  EXPECT_EQ(textColor(w.lblavg), QColor(Qt::black));
  // The next average erases the preview.
  fake().points.clear();
  w.cmdsrednja_Click();
  EXPECT_FALSE(inked(w.previewPicture(), 220, 300));
}

TEST_F(IntegralWindow, IntegralNeedsItsThreeBoxes) {
  frmIntegral& w = window();
  fake().points = {{1, 1}};
  range("K", "0", "1");
  w.cmdIntegral_Click();
  // The first run leaves a stroke at (220, 330), from the point (1, 1), so its later erasure can
  // be checked.
  ASSERT_TRUE(inked(w.previewPicture(), 220, 330));
  fake().sent.clear();
  w.txtmin->clear();
  w.Text10->setText("0.5");
  w.cmdIntegral_Click();
  // The empty box is refused before anything is sent, and the earlier result stays.
  EXPECT_EQ(boxes_.last().prompt, "Function/Range not defined.");
  EXPECT_EQ(boxes_.last().icon(), vbExclamation);
  EXPECT_EQ(boxes_.last().title, "Orvalis");
  EXPECT_TRUE(fake().sent.empty());
  EXPECT_EQ(w.Text10->text(), "0.5");
  EXPECT_FALSE(inked(w.previewPicture(), 220, 330)) << "the preview is erased first";
}

TEST_F(IntegralWindow, AverageOrderAndFailures) {
  frmIntegral& w = window();
  range("SinK", "1", "");
  fake().answer("Avg(", 0.25);
  w.cmdsrednja_Click();
  // The average sends only the two bounds, including an empty Push(), and no Push(200) or PopAll.
  EXPECT_EQ(fake().sent, (Texts{"Push()", "Push(1)", "Avg(sin(x))"}));
  EXPECT_EQ(w.Text10->text(), "0.25");
  EXPECT_EQ(textColor(w.lblavg), QColor(Qt::black));
  EXPECT_EQ(textColor(w.lblintg), buttonFace());

  // An undefined range.
  fake().fail("Avg(", rt::errOverflow);
  w.cmdsrednja_Click();
  EXPECT_EQ(w.Text10->text(), "Range not defined");
  w.mhucopy1_Click();
  EXPECT_EQ(desktop::clipboardText(), "Range not defined");
}

TEST_F(IntegralWindow, AFailureNeverLeavesAnEarlierResult) {
  frmIntegral& w = window();
  range("1/K", "0", "1");
  fake().answer("Intg(", 0.5);
  w.cmdIntegral_Click();
  ASSERT_EQ(w.Text10->text(), "0.5");
  // Any other code clears the result and shows the critical message.
  fake().fail("Avg(", rt::errDivisionByZero);
  w.cmdsrednja_Click();
  EXPECT_TRUE(w.Text10->text().isEmpty());
  EXPECT_EQ(boxes_.last().prompt, "Check sintax or range.");
  EXPECT_EQ(boxes_.last().icon(), vbCritical);
  EXPECT_EQ(textColor(w.lblavg), QColor(Qt::black)) << "the label marks the failed average";

  boxes_.clear();
  fake().fail("Intg(", rt::errOverflow);
  w.cmdIntegral_Click();
  EXPECT_EQ(w.Text10->text(), "Range not defined");
  EXPECT_TRUE(boxes_.shown().empty());
  // A failure while pushing also clears the result, and the pointer is still restored.
  fake().fail("Push(200)", rt::errInvalidArgument);
  w.cmdIntegral_Click();
  EXPECT_TRUE(w.Text10->text().isEmpty());
  EXPECT_EQ(boxes_.last().prompt, "Check sintax or range.");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(IntegralWindow, Derivative) {
  frmIntegral& w = window();
  w.Text7->setText("K^2");
  w.Text8->setText("-1.5");
  fake().answer("diff(", -3);
  w.Command3_Click();
  // The derivative starts with Push(2000), where the integral sends Push(200), then the point,
  // then the rewritten function.
  EXPECT_EQ(fake().sent, (Texts{"Push(2000)", "Push(-1.5)", "diff((x^2))", "PopAll()"}));
  EXPECT_EQ(w.Text11->text(), "-3");

  // Here division by zero gives the result text, while for the average it gave a message box.
  fake().fail("diff(", rt::errDivisionByZero);
  w.Command3_Click();
  EXPECT_EQ(w.Text11->text(), "Point not defined");
  EXPECT_TRUE(boxes_.shown().empty());

  FakeEngine& f = fake();
  // A failing push gives "Invalid input." rather than the result text.
  f.fail("Push(2000)", rt::errInvalidArgument);
  w.Command3_Click();
  EXPECT_TRUE(w.Text11->text().isEmpty());
  EXPECT_EQ(boxes_.last().prompt, "Invalid input.");
  EXPECT_EQ(boxes_.last().icon(), vbCritical);

  w.Text7->clear();
  w.Command3_Click();
  EXPECT_EQ(boxes_.last().prompt, "Function/Point not defined.");
  EXPECT_EQ(boxes_.last().icon(), vbExclamation);
}

TEST_F(IntegralWindow, EnterRunsTheCalculationOfItsBox) {
  frmIntegral& w = Forms::show<frmIntegral>();
  range("K", "0", "2");
  fake().answer("Intg(", 2);
  fake().answer("Avg(", 99);
  // Shift+Return in each of the integral's three boxes gives 2, the integral's answer, never 99
  // from the average.
  for (QLineEdit* box : {w.Text4, w.txtmin, w.txtmax}) {
    w.Text10->clear();
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w.Text10->text(), "2") << box->objectName().toStdString();
  }
  EXPECT_EQ(textColor(w.lblintg), QColor(Qt::black)) << "never the average";
  w.Text8->setText("1");
  // Text7 is empty in this new window, so Enter in the point box reaches the derivative's check.
  QTest::keyClick(w.Text8, Qt::Key_Enter);
  EXPECT_EQ(boxes_.last().prompt, "Function/Point not defined.");
  // A release without its press (the Enter that closed a message box) starts nothing.
  boxes_.clear();
  QTest::keyRelease(w.Text8, Qt::Key_Return);
  EXPECT_TRUE(boxes_.shown().empty());
  // Enter in the list's text part does nothing.
  const size_t sent = fake().sent.size();
  // Return in the list's edit part neither sends anything nor inserts the name into Text4.
  w.C1->lineEdit()->setText("Sin");
  QTest::keyClick(w.C1->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(fake().sent.size(), sent);
  EXPECT_EQ(w.Text4->text(), "K");
}

// No box cuts a pasted formula: the integral and the derivative get all of it.
TEST_F(IntegralWindow, FormulaBoxesNeverCutAFormula) {
  frmIntegral& w = window();
  const QString sum = LongSum();
  Paste(w.Text4, sum);
  Paste(w.Text7, sum);
  EXPECT_EQ(w.Text4->text(), sum);
  EXPECT_EQ(w.Text7->text(), sum);
  w.txtmax->setText("0");
  w.txtmin->setText("1");
  w.Text8->setText("1");
  w.cmdIntegral_Click();
  w.Command3_Click();
  auto sentWhole = [&](const char* command) {
    for (const std::string& t : fake().sent)
      if (t.starts_with(command))
        return QString::fromStdString(t).count(QStringLiteral("x")) == 20001;
    return false;
  };
  EXPECT_TRUE(sentWhole("Intg("));
  EXPECT_TRUE(sentWhole("diff("));
}

// A function longer than the window takes is refused at once with its length
// and the limit, by the integral, the average and the derivative alike:
// nothing reaches the control or a result box. One at the limit is computed whole.
TEST_F(IntegralWindow, AFunctionBeyondTheLimitIsRefusedWithItsLength) {
  const qsizetype limit = formula::kIntegralLength;
  frmIntegral& w = window();
  w.txtmax->setText("0");
  w.txtmin->setText("1");
  w.Text8->setText("1");
  Paste(w.Text4, LongFormula(limit + 1));
  Paste(w.Text7, LongFormula(limit + 1));
  // Each of the three commands is called through a member pointer. Each must raise exactly one
  // message, with both lengths.
  for (void (frmIntegral::*command)() :
       {&frmIntegral::cmdIntegral_Click, &frmIntegral::cmdsrednja_Click,
        &frmIntegral::Command3_Click}) {
    boxes_.clear();
    (w.*command)();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt, formula::TooLongMessage(limit + 1, limit));
  }
  EXPECT_TRUE(fake().sent.empty());
  EXPECT_EQ(w.Text13->text(), "") << "not rewritten";
  EXPECT_EQ(w.Text10->text(), "");
  EXPECT_EQ(w.Text11->text(), "");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  boxes_.clear();
  const QString whole = LongFormula(limit);
  Paste(w.Text4, whole);
  fake().answer("Intg(", 0.5);
  w.cmdIntegral_Click();
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_EQ(w.Text10->text(), "0.5");
  ASSERT_GE(fake().sent.size(), 4u);
  // The fourth text sent is the Intg command, after Push(200) and the two bounds. It must carry
  // one x for each K of the formula.
  EXPECT_EQ(QString::fromStdString(fake().sent[3]).count(QLatin1Char('x')), whole.count('K'));
}

TEST_F(IntegralWindow, CopyMenu) {
  frmIntegral& w = Forms::show<frmIntegral>();
  // The copy menu belongs to frmZoom, not to this window.
  QMenu* m = Forms::get<frmZoom>().menu("mnucopy");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->title(), "Copy");
  auto* integralItem = Forms::get<frmZoom>().findChild<QAction*>("mhucopy1");
  auto* derivativeItem = Forms::get<frmZoom>().findChild<QAction*>("mnucopy2");
  ASSERT_TRUE(integralItem && derivativeItem);
  EXPECT_EQ(integralItem->text(), "Copy Result for Integral or Average");
  EXPECT_EQ(derivativeItem->text(), "Copy Result for Derivative");

  // Only a left press opens the menu; a right press does not.
  QTest::mousePress(w.imcopy, Qt::RightButton);
  EXPECT_FALSE(m->isVisible());
  QTest::mouseRelease(w.imcopy, Qt::RightButton);
  QTest::mousePress(w.imcopy, Qt::LeftButton);
  EXPECT_TRUE(m->isVisible());
  m->hide();
  QTest::mouseRelease(w.imcopy, Qt::LeftButton);

  desktop::setClipboardText("before");
  derivativeItem->trigger();
  // An empty result gives an information box and leaves the clipboard as it was.
  EXPECT_EQ(boxes_.last().prompt, "Result is empty.");
  EXPECT_EQ(boxes_.last().icon(), vbInformation);
  EXPECT_EQ(desktop::clipboardText(), "before");
  w.Text11->setText("0.5");
  derivativeItem->trigger();
  EXPECT_EQ(desktop::clipboardText(), "0.5");
  w.Text10->setText("-2");
  integralItem->trigger();
  EXPECT_EQ(desktop::clipboardText(), "-2");
}

TEST_F(IntegralWindow, FacesAndHotSpots) {
  frmIntegral& w = Forms::show<frmIntegral>();
  QTest::mousePress(w.imint, Qt::RightButton);
  // A cacheKey match shows that the same picture was assigned: pressed, the face is imintd's, and
  // released, imintg's.
  EXPECT_EQ(w.imint->Picture().cacheKey(), w.imintd->Picture().cacheKey());
  QTest::mouseRelease(w.imint, Qt::RightButton);
  EXPECT_EQ(w.imint->Picture().cacheKey(), w.imintg->Picture().cacheKey());
  QTest::mousePress(w.imdiff, Qt::LeftButton);
  w.Form_MouseMove();
  EXPECT_EQ(w.imdiff->Picture().cacheKey(), w.imdiffg->Picture().cacheKey());

  QTest::mousePress(w.Image7, Qt::LeftButton);
  EXPECT_EQ(w.imc->Picture().cacheKey(), w.imclose->Picture().cacheKey());
  w.Text4->setText("typed");
  // Releasing over Image7 unloads the window. Once the deletes are flushed, window() builds a
  // fresh one with empty boxes and the list filled again.
  QTest::mouseRelease(w.Image7, Qt::LeftButton);
  EXPECT_FALSE(Forms::isLoaded<frmIntegral>());
  Forms::flushDeletes();
  frmIntegral& fresh = window();
  EXPECT_TRUE(fresh.Text4->text().isEmpty());
  EXPECT_EQ(fresh.C1->count(), 43);
  EXPECT_EQ(fresh.imc->Picture().cacheKey(), fresh.imcm->Picture().cacheKey());
}

// Graph Mode's tangent: the calling order of its tangent command.
TEST_F(IntegralWindow, TangentServiceWritesTheLineIntoGraphMode) {
  QLineEdit* y = Forms::get<frmFunc>().findChild<QLineEdit*>("txtY");
  ASSERT_NE(y, nullptr);
  y->setText("K^2");
  frmIntegral& w = window();
  fake().answer("diff(", 2);
  fake().answer("(((1)^2))", 1);
  w.Text13->setText(y->text());
  // ktox and zam turn "K^2" into "(x^2)". tanga then sends its derivative and evaluates the
  // formula with (1) put in place of x.
  w.ktox();
  w.zam();
  EXPECT_EQ(w.Text13->text(), "(x^2)");
  w.Text14->setText("1");
  w.tanga();
  EXPECT_EQ(w.Text7->text(), "(x^2)");
  EXPECT_EQ(w.Text3->text(), "(((1)^2))");
  EXPECT_EQ(w.Text8->text(), "1");
  EXPECT_EQ(w.Text11->text(), "2");
  EXPECT_EQ(w.Text9->text(), "1");
  // The slope 2 at point 1 with value 1 gives 2(x - 1) + 1. The simplified form is 2x - 1, which
  // xtok writes back with K.
  EXPECT_EQ(w.Text19->text(), "2 * (x - (1 ))  + (1)");
  EXPECT_EQ(w.Text12->text(), "2*x - 1");
  EXPECT_EQ(fake().sent,
            (Texts{"Push(2000)", "Push(1)", "diff(((x^2)))", "PopAll()", "(((1)^2))"}));
  ASSERT_FALSE(w.Text9->text().isEmpty());
  w.xtok();
  EXPECT_EQ(y->text(), "2*K - 1");
}

TEST_F(IntegralWindow, TangentServiceLeavesNothingToDrawOnFailure) {
  frmIntegral& w = window();
  fake().answer("diff(", 2);
  fake().answer("((", 4);
  w.Text13->setText("x^2");
  w.Text14->setText("-2");
  w.tanga();
  // The slope is scripted as 2, not the true value: 2(x + 2) + 4 = 2x + 8.
  ASSERT_EQ(w.Text12->text(), "2*x + 8");
  EXPECT_EQ(fake().sent.back(), "((-2)^2)");

  // The value fails: the earlier value and line are gone.
  fake().fail("((", rt::errInvalidArgument);
  w.Text13->setText("x^2");
  w.tanga();
  EXPECT_TRUE(w.Text9->text().isEmpty());
  EXPECT_TRUE(w.Text12->text().isEmpty());

  // An undefined value: the point-slope text, but nothing to draw.
  FakeEngine& f = fake();
  // This answer matches the value text of 1/x at 0. An infinite value is shown as "1.#INF" in the
  // line, but leaves nothing to draw.
  f.answer("1/(", std::numeric_limits<double>::infinity());
  w.Text13->setText("1/x");
  w.Text14->setText("0");
  w.tanga();
  EXPECT_EQ(w.Text12->text(), "2 * (x - (0 ))  + (1.#INF)");
  EXPECT_TRUE(w.Text9->text().isEmpty());

  // A failed derivative: its own text, no line.
  f.fail("diff(", rt::errDivisionByZero);
  w.Text13->setText("1/x");
  w.tanga();
  EXPECT_EQ(w.Text11->text(), "Point not defined");
  // The failed derivative's text takes the slope's place in the point-slope line.
  EXPECT_EQ(w.Text12->text(), "Point not defined * (x - (0 ))  + (1.#INF)");
  EXPECT_TRUE(w.Text9->text().isEmpty());
}

}  // namespace
