// The Evaluator window, driven by its controls.
#include "evaluator/frmtast.h"

#include "calculators/form1.h"
#include "calculators/frmcomplex.h"
#include "common/runtime.h"
#include "formula/formulalength.h"
#include "formula/formulatemplate.h"
#include "graph/frmfunc.h"
#include "graph/frmzoom.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "support/testsupport.h"
#include "valuetable/frmtabela.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <limits>

namespace {

class EvaluatorWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A point as the decimal sign keeps expected texts such as 6.28318530717958 independent of any
    // earlier setting.
    rt::setDecimalSign(QLatin1Char('.'));
  }

  // The window shown, as the other windows show it.
  frmTast& shown() {
    // Processing pending events lets whatever the window does on being shown finish before the
    // caller reads its controls.
    frmTast& t = Forms::show<frmTast>();
    QApplication::processEvents();
    return t;
  }
  static void typeInto(QLineEdit* box, const QString& text) {
    // Setting the text runs the box's change handling, which empties the result, and the caret
    // goes to the end as after typing.
    box->setText(text);
    box->setCursorPosition(static_cast<int>(text.size()));
  }
  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
};

TEST_F(EvaluatorWindow, LoadStep) {
  // get loads the window without showing it, so this checks the state the load step alone leaves.
  frmTast& t = Forms::get<frmTast>();
  EXPECT_FALSE(t.isVisible());
  EXPECT_EQ(t.objectName(), "frmTast");
  EXPECT_EQ(t.windowTitle(), "Evaluator");
  EXPECT_EQ(t.lblGot->text(), "GOT");
  // The 45 entries are ordered ignoring letter case, so e(1) sorts before Exp and n! between Log
  // and Nil, and the edit text shows a caption rather than any entry.
  ASSERT_EQ(t.boxC1->count(), 45);
  // Sorted alphabetically, letter case ignored.
  EXPECT_EQ(t.boxC1->itemText(0), "Abs");
  EXPECT_EQ(t.boxC1->itemText(1), "Arccos");
  EXPECT_EQ(t.boxC1->itemText(44), "Zarn");
  EXPECT_LT(t.boxC1->findText("e(1)"), t.boxC1->findText("Exp"));
  EXPECT_LT(t.boxC1->findText("Log"), t.boxC1->findText("n!"));
  EXPECT_LT(t.boxC1->findText("n!"), t.boxC1->findText("Nil"));
  EXPECT_EQ(t.boxC1->currentText(), "Functions ");
  EXPECT_FALSE(t.persistentImage().isNull()) << "gradient painted";
  EXPECT_EQ(t.persistentImage().pixelColor(2, 0), QColor(50, 0, 0));
  EXPECT_EQ(t.size(), QSize(285, 179));
  // The Graph window was hidden: the design values stay.
  EXPECT_EQ(t.txtY3->text(), "1");
  EXPECT_EQ(t.txtImenilac->text(), "1");
  EXPECT_EQ(t.lblY3->text(), "OK");
  // Loading read the Graph window's visibility, and that read alone loads it.
  EXPECT_TRUE(Forms::isLoaded<frmFunc>()) << "its visibility was read";
  // Each named control is looked up on the window by its object name.
  for (const char* name :
       {"Label1",   "Label2",   "Label3",   "lbrezultat", "Text1",       "Text2",    "Command1",
        "Command2", "Command3", "Command4", "Command5",   "Command6",    "Command8", "cmdrad",
        "boxC1",    "img",      "imc",      "imev",       "im1g",        "im1gd",    "im1cg",
        "im1cd",    "im1ag",    "im1ad",    "lblconv",    "lblImenilac", "DEL",      "rez"})
    control(&t, name);
  EXPECT_EQ(t.Command5->toolTip(), " Evaluate ");
  EXPECT_EQ(t.img->toolTip(), " Graph Mode ");
  EXPECT_EQ(t.Command5->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(t.Command4->geometry(), QRect(245, 104, 25, 25));
}

TEST_F(EvaluatorWindow, LoadCopiesTheVisibleGraphWindowsFraction) {
  frmFunc& g = Forms::show<frmFunc>();
  g.setLblY3("");         // mirrored at once, which loads the window
  g.txtY2->setText("5");  // its change step empties txtY3: the flag is off
  g.txtY3->setText("2");
  Forms::unload<frmTast>();
  g.lblImenilac->setText("/");
  g.txtImenilac->setText("3");
  // Each unload makes the next get run the load step afresh, so the values checked below come from
  // the copy of the visible Graph window's fraction fields, not from mirroring.
  Forms::unload<frmTast>();
  frmTast& t = Forms::get<frmTast>();
  EXPECT_EQ(t.txtY3->text(), "2");
  EXPECT_EQ(t.txtY2->text(), "5");
  EXPECT_EQ(t.txtImenilac->text(), "3");
  EXPECT_EQ(t.lblImenilac->text(), "/");
  EXPECT_EQ(t.lblY3->text(), "");
}

TEST_F(EvaluatorWindow, GraphWindowMirrorsEveryChange) {
  frmFunc& g = Forms::get<frmFunc>();
  ASSERT_FALSE(Forms::isLoaded<frmTast>());
  g.txtImenilac->setText("3");
  ASSERT_TRUE(Forms::isLoaded<frmTast>()) << "a change loads the Evaluator window";
  frmTast& t = Forms::get<frmTast>();
  EXPECT_FALSE(t.isVisible());
  // Later changes, made while this window stays hidden, are copied field by field, including the
  // labels set through the Graph window's setters.
  g.txtY2->setText("-1");
  g.setLblY3("");
  g.setLblImenilac("3");
  EXPECT_EQ(t.txtImenilac->text(), "3");
  EXPECT_EQ(t.txtY2->text(), "-1");
  EXPECT_EQ(t.lblY3->text(), "");
  EXPECT_EQ(t.lblImenilac->text(), "3");
  // The Graph window's own label keeps the value it was given.
  EXPECT_EQ(g.lblY3->text(), "");
}

TEST_F(EvaluatorWindow, EvaluateRewritesConstantsAndShowsTheResult) {
  frmTast& t = shown();
  typeInto(t.Text1, "2*pi");
  click(t.Command5);
  // Clicking evaluate first rewrites the constants in the box itself, then shows the value of the
  // rewritten text.
  EXPECT_EQ(t.Text1->text(), "2*3.14159265358979");
  EXPECT_EQ(t.lbrezultat->text(), "6.28318530717958");
  typeInto(t.Text1, "Ln(e)+Pi(1)-e(1)");
  EXPECT_EQ(t.lbrezultat->text(), "") << "a change of the expression empties the result";
  QTest::keyClick(t.Text1, Qt::Key_Return);
  EXPECT_EQ(t.Text1->text(), "Ln(2.71828182845905)+Pi(1)-e(1)");
  // The expected value is built from the rewritten decimals, not the exact constants, so its
  // digits match.
  EXPECT_EQ(t.lbrezultat->text(), rt::NumText(1 + 3.14159265358979 - 2.71828182845905));
  typeInto(t.Text1, "10*10");
  click(t.Command5);
  EXPECT_EQ(t.lbrezultat->text(), "100");
  // No message box appeared for any of the three evaluations.
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(EvaluatorWindow, EvaluationErrorsAreTheEvaluatorsMessages) {
  frmTast& t = shown();
  typeInto(t.Text1, "2+3)");
  // Return and Enter both evaluate; a bracket error comes in a critical box titled Error and
  // leaves the result empty.
  QTest::keyClick(t.Text1, Qt::Key_Enter);
  EXPECT_EQ(boxes_.last().prompt, "Check bracket placement!");
  EXPECT_EQ(boxes_.last().title, "Error");
  EXPECT_EQ(boxes_.last().icon(), vbCritical);
  EXPECT_EQ(t.lbrezultat->text(), "");
  typeInto(t.Text1, "Arcsec(0.5)");
  click(t.Command5);
  // An undefined value has its own prompt and title, and exactly one box appears per failed
  // evaluation.
  EXPECT_EQ(boxes_.last().prompt, "Undefined.");
  EXPECT_EQ(boxes_.last().title, "Orvalis");
  EXPECT_EQ(t.lbrezultat->text(), "");
  EXPECT_EQ(boxes_.shown().size(), 2u);
}

// A pasted expression longer than the evaluator takes stays whole, and the
// window refuses it with its length before anything else, instead of
// computing a shortened one.
TEST_F(EvaluatorWindow, OverlongExpressionIsRefusedNotShortened) {
  frmTast& t = shown();
  // Each +1 adds two characters to the two of pi, so the loop stops at 40,002, past the 32,767
  // limit.
  QString sum = QStringLiteral("pi");
  while (sum.size() < 40001) sum += QStringLiteral("+1");
  desktop::setClipboardText(sum);
  // The expression goes in through the first item of the frmZoom window's Paste popup, and the box
  // keeps all of it.
  Forms::get<frmZoom>().menu("mnuPastetest")->actions()[0]->trigger();
  EXPECT_EQ(t.Text1->text(), sum);
  // Both the visible evaluate button and the off-screen rez button refuse it the same way, with
  // one box naming its length, before any rewriting of pi.
  for (QWidget* command : {static_cast<QWidget*>(t.Command5), static_cast<QWidget*>(t.rez)}) {
    boxes_.clear();
    click(command);
    EXPECT_EQ(t.Text1->text(), sum) << "not rewritten";
    EXPECT_EQ(t.lbrezultat->text(), "");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt, formula::TooLongMessage(sum.size(), 32767));
  }
  // The argument box too takes 40,000 characters without cutting them.
  t.Text2->setText(QString(40000, QLatin1Char('2')));
  EXPECT_EQ(t.Text2->text().size(), 40000);
}

// The evaluator counts a formula without its blanks: a spaced formula of
// 32,767 characters and more is evaluated.
TEST_F(EvaluatorWindow, BlanksDoNotCountTowardsTheLength) {
  frmTast& t = shown();
  QString sum = QStringLiteral("1");
  while (sum.size() < 32767) sum += QStringLiteral("+1");
  // Widening every plus to three characters makes the spaced text 65,533 long, yet it is evaluated
  // because blanks are not counted.
  const QString spaced = QString(sum).replace(QLatin1Char('+'), QStringLiteral(" + "));
  for (const QString& text : {sum, spaced}) {
    t.Text1->setText(text);
    click(t.Command5);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(t.lbrezultat->text(), "16384");
  }
}

TEST_F(EvaluatorWindow, ResultSinkServesEveryEvaluatorWhileVisible) {
  Evaluator other;  // another window's instance
  // An evaluator not belonging to this window writes its result into this window's label, but only
  // while the window is visible and the second argument is false.
  other.Evaluate("1+1", false);
  ASSERT_TRUE(Forms::isLoaded<frmTast>()) << "asking for visibility loads the window";
  frmTast& t = Forms::get<frmTast>();
  EXPECT_EQ(t.lbrezultat->text(), "");
  shown();
  other.Evaluate("3*4", false);
  EXPECT_EQ(t.lbrezultat->text(), "12");
  // With true as the second argument the label keeps the earlier 12.
  other.Evaluate("5", true);
  EXPECT_EQ(t.lbrezultat->text(), "12");
}

TEST_F(EvaluatorWindow, FirstPowerLoadsBothWindowsHidden) {
  Evaluator other;
  // Evaluating a power loads both the Graph and the Evaluator window, neither of them shown.
  EXPECT_EQ(other.Evaluate("2^3", true), 8);
  EXPECT_TRUE(Forms::isLoaded<frmFunc>());
  EXPECT_TRUE(Forms::isLoaded<frmTast>());
  EXPECT_FALSE(Forms::isVisible<frmFunc>());
  EXPECT_FALSE(Forms::isVisible<frmTast>());
}

TEST_F(EvaluatorWindow, FractionContextsAreTheWindowsFields) {
  frmFunc& g = Forms::get<frmFunc>();
  frmTast& t = shown();
  g.txtImenilac->setText("3");  // 1 over 3 in both windows
  typeInto(t.Text1, "(-8)^(1/3)");
  click(t.Command5);
  // With the denominator 3, the odd root of -8 comes out real as -2.
  EXPECT_EQ(t.lbrezultat->text(), "-2");
  t.lblGot->setText("");  // the window's context no longer in force
  click(t.Command5);
  EXPECT_EQ(boxes_.last().title, "Error");
  // Row 5 of the graph context switches the Graph window's pen.
  g.txtY3->setText("2");
  g.Boje2();
  ASSERT_NE(g.penColor(), g.lblBoja->palette().color(QPalette::Window));
  typeInto(t.Text1, "8^(2/3)");
  click(t.Command5);
  EXPECT_EQ(t.lbrezultat->text(), "4");
  // A successful evaluation sets the pen back to the colour of lblBoja, and the failed one below
  // sets it to the axes colour.
  EXPECT_EQ(g.penColor(), g.lblBoja->palette().color(QPalette::Window));
  typeInto(t.Text1, "Arcsec(0.5)");
  click(t.Command5);
  EXPECT_EQ(g.penColor(), g.axesColor);
}

TEST_F(EvaluatorWindow, ReplaceArgument) {
  frmTast& t = shown();
  typeInto(t.Text1, "Sin(X)+x*K+ExpX");
  click(t.Command6);
  // Without a value in the argument box, an information box asks for one and the expression is
  // left as it was.
  EXPECT_EQ(boxes_.last().prompt, "Enter value for X or K.");
  EXPECT_EQ(boxes_.last().icon(), vbInformation);
  EXPECT_EQ(t.Text1->text(), "Sin(X)+x*K+ExpX");
  t.Text2->setText("2");
  click(t.Command6);
  // The value replaces each argument letter, and the argument box keeps it.
  EXPECT_EQ(t.Text1->text(), "Sin((2))+(2)*(2)+Exp(2)");
  EXPECT_EQ(t.Text2->text(), "2");
}

// Replace argument measures its result before building it: a value's own
// letters are replaced again by the later letters, so the length multiplies.
// Past the evaluator's limit (blanks of the formula as typed not counted,
// those of the value counted) the window's message names the length the
// result would have, and nothing changes; up to it the text is built.
TEST_F(EvaluatorWindow, ReplaceArgumentPastTheLimitIsRefused) {
  frmTast& t = shown();
  // 16,384 K and 16,383 plus signs make 32,767 characters.
  const QString sum = QStringLiteral("K+").repeated(16383) + QLatin1Char('K');  // 32,767
  const QString blanks(10, QLatin1Char(' '));
  const QString digits = QString(32765, QLatin1Char('1'));  // "(" + digits + ")" is 32,767
  // Blanks typed after K do not count, so the 32,777-character result is built; blanks in the
  // value do count, so 32,756 digits, ten blanks and two brackets make 32,768 and are refused; the
  // kXx case expects the largest qint64 as the reported length.
  const struct {
    QString text, value;
    qint64 length;  // of the result
    bool built;
  } cases[] = {
      {QStringLiteral("K"), digits, 32767, true},
      {QStringLiteral("K"), digits + QLatin1Char('1'), 32768, false},
      {QStringLiteral("K") + blanks, digits, 32777, true},
      {QStringLiteral("K"), digits.left(32755) + blanks, 32767, true},
      {QStringLiteral("K"), digits.left(32756) + blanks, 32768, false},
      // "(x)" of 65,538 characters, then each of its 65,536 x by the same
      {QStringLiteral("K"), QString(65536, QLatin1Char('x')), 65538 + 65536LL * 65537, false},
      {sum, QString(1 << 20, QLatin1Char('1')), 16383 + 16384LL * ((1 << 20) + 2), false},
      {sum, QStringLiteral("kXx").repeated(100000), std::numeric_limits<qint64>::max(), false},
  };
  for (const auto& c : cases) {
    t.Text1->setText(c.text);
    t.Text2->setText(c.value);
    // Each case starts from an empty box list, so a refusal is counted alone.
    boxes_.clear();
    click(t.Command6);
    if (c.built) {
      EXPECT_TRUE(boxes_.shown().empty());
      // A built result equals formula::ReplaceArgument on the same inputs.
      EXPECT_EQ(t.Text1->text(), formula::ReplaceArgument(c.text, c.value));
      EXPECT_EQ(t.Text1->text().size(), c.length);
    } else {
      EXPECT_EQ(t.Text1->text(), c.text) << "unchanged";
      ASSERT_EQ(boxes_.shown().size(), 1u);
      EXPECT_EQ(boxes_.last().prompt, formula::TooLongMessage(c.length, 32767));
      EXPECT_EQ(boxes_.last().style, formula::kTooLongStyle);
    }
  }
}

TEST_F(EvaluatorWindow, DegreesToRadians) {
  frmTast& t = shown();
  t.Text1->setFocus();
  t.Text1->setText("Sin(30)");
  // With no selection, the button only explains what to highlight and changes nothing.
  click(t.cmdrad);
  EXPECT_EQ(
      boxes_.last().prompt,
      "Highlight argument of trigonometric function (in Degrees)\nyou want to convert to Radians.");
  EXPECT_EQ(t.Text1->text(), "Sin(30)");

  QString during;
  // The next box is answered No.
  boxes_.queue(vbNo);
  // Characters 4 and 5, the 30 of Sin(30), are selected.
  t.Text1->setSelection(4, 2);
  click(t.cmdrad);  // the button leaves the selection alone
  EXPECT_EQ(boxes_.last().prompt, "Conversion done: \n30 Deg  = 0.5236 Rad\n\nReplace argument?");
  EXPECT_EQ(boxes_.last().title, "Conversion");
  EXPECT_EQ(boxes_.last().style, vbYesNo | vbInformation | vbDefaultButton2);
  EXPECT_EQ(t.Text1->text(), "Sin(30)");
  // After No the expression stays, and lblconv holds it as it was before conversion.
  EXPECT_EQ(t.lblconv->text(), "Sin(30)");

  // This presenter records the expression at the moment the question is shown and answers Yes; the
  // previous presenter is restored after the click.
  msgbox::Presenter prev = msgbox::setPresenter([&](const MsgBoxRequest&) {
    during = t.Text1->text();
    return static_cast<int>(vbYes);
  });
  t.Text1->setSelection(4, 2);
  click(t.cmdrad);
  msgbox::setPresenter(prev);
  EXPECT_EQ(during, "Sin(0.5236)") << "the box shows the converted expression meanwhile";
  EXPECT_EQ(t.Text1->text(), "Sin(0.5236)");
  // After Yes the converted text stays and nothing remains selected.
  EXPECT_FALSE(t.Text1->hasSelectedText());
}

TEST_F(EvaluatorWindow, KeysOfTheBoxes) {
  frmTast& t = shown();
  typeInto(t.Text1, "1+2");
  t.Text2->setText("5");
  // Return in the expression box evaluates it.
  QTest::keyClick(t.Text1, Qt::Key_Return);
  EXPECT_EQ(t.lbrezultat->text(), "3");
  t.Text1->setCursorPosition(1);
  // Delete clears both boxes and the result, wherever the caret is.
  QTest::keyClick(t.Text1, Qt::Key_Delete);
  EXPECT_EQ(t.Text1->text(), "") << "Delete clears all, never one character";
  EXPECT_EQ(t.Text2->text(), "");
  EXPECT_EQ(t.lbrezultat->text(), "");

  typeInto(t.Text1, "4*5");
  // The combo box's edit line sends Return and Delete to the same actions on the expression.
  QTest::keyClick(t.boxC1->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(t.lbrezultat->text(), "20");
  QTest::keyClick(t.boxC1->lineEdit(), Qt::Key_Delete);
  EXPECT_EQ(t.Text1->text(), "");
  EXPECT_EQ(t.boxC1->count(), 45) << "nothing typed there becomes an entry";
}

TEST_F(EvaluatorWindow, FunctionsListInsertsAtTheCaret) {
  frmTast& t = shown();
  typeInto(t.Text1, "2*(1)");
  // With the caret after 2*, activating Sin inserts its name there; the caret then sits after it,
  // so a second activation gives SinSin.
  t.Text1->setCursorPosition(2);
  const int sin = t.boxC1->findText("Sin");
  t.boxC1->setCurrentIndex(sin);
  emit t.boxC1->activated(sin);
  EXPECT_EQ(t.Text1->text(), "2*Sin(1)");
  emit t.boxC1->activated(sin);  // the same entry again inserts again
  EXPECT_EQ(t.Text1->text(), "2*SinSin(1)");
  // A selection is replaced by the entry, here the leading 2 by e(1).
  t.Text1->setSelection(0, 1);
  const int e1 = t.boxC1->findText("e(1)");
  t.boxC1->setCurrentIndex(e1);
  emit t.boxC1->activated(e1);
  EXPECT_EQ(t.Text1->text(), "e(1)*SinSin(1)");
}

TEST_F(EvaluatorWindow, PastePopup) {
  frmZoom& z = Forms::get<frmZoom>();
  QMenu* m = z.menu("mnuPastetest");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->title(), "Paste");
  ASSERT_EQ(m->actions().size(), 2);
  EXPECT_EQ(m->actions()[0]->objectName(), "mnupasteex");
  EXPECT_EQ(m->actions()[0]->text(), "Paste expression");
  EXPECT_EQ(m->actions()[1]->objectName(), "mnupastearg");
  EXPECT_EQ(m->actions()[1]->text(), "Paste argument's value");
  EXPECT_FALSE(z.isVisible());

  frmTast& t = shown();
  typeInto(t.Text1, "1+XX");
  // The XX selection is what the pasted expression replaces.
  t.Text1->setSelection(2, 2);
  desktop::setClipboardText("Sin(3)");
  m->actions()[0]->trigger();
  EXPECT_EQ(t.Text1->text(), "1+Sin(3)");
  t.Text2->setText("7");
  desktop::setClipboardText(".5");
  // Paste argument's value inserts at the argument box's caret, which setText left at the end,
  // giving 7.5.
  m->actions()[1]->trigger();
  EXPECT_EQ(t.Text2->text(), "7.5");
  desktop::clearClipboard();
  t.Text1->selectAll();
  m->actions()[0]->trigger();
  EXPECT_EQ(t.Text1->text(), "") << "no text on the clipboard removes the selection";

  // Any mouse button on the Paste button opens the popup.
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
    QString opened;
    // The zero timer fires inside the popup's own event loop, records which popup is open and
    // closes it, so the press returns.
    QTimer::singleShot(0, [&opened] {
      if (QWidget* p = QApplication::activePopupWidget()) {
        opened = p->objectName();
        p->close();
      }
    });
    QTest::mousePress(t.Command4, b);
    EXPECT_EQ(opened, "mnuPastetest");
  }
  // Opening the popup again leaves one connection per item: one paste.
  t.Text1->clear();
  desktop::setClipboardText("Z");
  m->actions()[0]->trigger();
  EXPECT_EQ(t.Text1->text(), "Z");
}

TEST_F(EvaluatorWindow, CopyAndClear) {
  frmTast& t = shown();
  typeInto(t.Text1, "6*7");
  click(t.Command5);
  desktop::setClipboardText("old");
  // Copy puts the result text on the clipboard, replacing what was there.
  click(t.Command1);
  EXPECT_EQ(desktop::clipboardText(), "42");
  t.Text2->setText("3");
  // Clear empties the expression, the argument and the result, so the later copy leaves an empty
  // clipboard.
  click(t.Command3);
  EXPECT_EQ(t.Text1->text(), "");
  EXPECT_EQ(t.Text2->text(), "");
  EXPECT_EQ(t.lbrezultat->text(), "");
  click(t.Command1);
  EXPECT_EQ(desktop::clipboardText(), "");
}

TEST_F(EvaluatorWindow, OffScreenButtons) {
  frmTast& t = shown();
  typeInto(t.Text1, "2*pi");
  t.Text2->setText("9");
  // rez evaluates without rewriting constants, so pi stays in the text and the evaluator rejects
  // its syntax.
  t.rez->click();
  EXPECT_EQ(t.Text1->text(), "2*pi") << "evaluated unchanged";
  EXPECT_EQ(boxes_.last().prompt, "Check syntax!");
  typeInto(t.Text1, "2*3");
  t.rez->click();
  EXPECT_EQ(t.lbrezultat->text(), "6");
  // DEL clears the expression and the result but, unlike the Delete key, keeps the argument box.
  t.DEL->click();
  EXPECT_EQ(t.Text1->text(), "");
  EXPECT_EQ(t.lbrezultat->text(), "");
  EXPECT_EQ(t.Text2->text(), "9");
  // DEL lies outside the window's area yet takes tab focus, so only the keyboard reaches it.
  EXPECT_FALSE(t.rect().intersects(t.DEL->geometry()));
  EXPECT_NE(t.DEL->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(EvaluatorWindow, ShowingTakesGraphModesFormulaOnlyWhenThereIsOne) {
  frmFunc& g = Forms::get<frmFunc>();
  frmTast& t = shown();
  EXPECT_EQ(t.Text1->text(), "");
  // Typed text survives activation and reshowing while the Graph window's formula box is empty; a
  // nonempty formula replaces it on showing.
  typeInto(t.Text1, "typed");
  t.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(t.Text1->text(), "typed") << "activation leaves typed text alone";
  t.hide();
  shown();
  EXPECT_EQ(t.Text1->text(), "typed") << "Graph Mode has no formula";
  g.txtY->setText("SinK");
  t.hide();
  shown();
  EXPECT_EQ(t.Text1->text(), "SinK");
}

TEST_F(EvaluatorWindow, ModeButtons) {
  const struct {
    const char* button;
    const char* normal;
    const char* pressed;
    std::function<bool()> visible;
  } cases[] = {{"img", "im1g", "im1gd", [] { return Forms::isVisible<frmFunc>(); }},
               {"imc", "im1cg", "im1cd", [] { return Forms::isVisible<frmComplex>(); }},
               {"imev", "im1ag", "im1ad", [] { return Forms::isVisible<Form1>(); }}};
  for (const auto& c : cases) {
    frmTast& t = shown();
    typeInto(t.Text1, "1+1");
    auto* b = control<Image>(&t, c.button);
    // Faces are compared by pixmap cache key, which is equal when two pictures share the same
    // pixmap data.
    auto face = [&](const char* name) { return control<Image>(&t, name)->Picture().cacheKey(); };
    EXPECT_EQ(b->Picture().cacheKey(), face(c.normal));
    // Pressing shows the pressed face; releasing restores the normal one, hides this window and
    // shows the mode's own window with the expression kept.
    QTest::mousePress(b, Qt::LeftButton);
    EXPECT_EQ(b->Picture().cacheKey(), face(c.pressed));
    QTest::mouseRelease(b, Qt::LeftButton);
    EXPECT_EQ(b->Picture().cacheKey(), face(c.normal));
    EXPECT_FALSE(t.isVisible()) << c.button;
    EXPECT_TRUE(Forms::isLoaded<frmTast>());
    EXPECT_TRUE(c.visible()) << c.button;
    EXPECT_EQ(t.Text1->text(), "1+1");
    // The other windows are hidden so each case starts with none of them visible.
    Forms::hide<frmFunc>();
    Forms::hide<frmComplex>();
    Forms::hide<Form1>();
  }
  // No mode switch ends the program.
  EXPECT_EQ(endCount(), 0);
}

TEST_F(EvaluatorWindow, ExitEndsTheProgramWhenNoMainWindowIsVisible) {
  frmTast& t = shown();
  // Exit with no main window visible unloads this window and ends the program once; checking
  // visibility loaded Form1 and frmComplex too.
  click(t.Command2);
  QApplication::processEvents();
  EXPECT_FALSE(Forms::isLoaded<frmTast>());
  EXPECT_EQ(endCount(), 1);
  EXPECT_TRUE(Forms::isLoaded<Form1>() && Forms::isLoaded<frmComplex>()) << "all three were read";
}

TEST_F(EvaluatorWindow, ExitOnlyClosesBesideAnotherMainWindow) {
  const std::function<void()> showOther[] = {[] { Forms::show<Form1>(); },
                                             [] { Forms::show<frmComplex>(); },
                                             [] { Forms::show<frmFunc>(); }};
  // For each of the three other windows shown, exit only unloads this one, and lblxy changes from
  // X to Y only when the Graph window is the visible one.
  for (const auto& other : showOther) {
    other();
    frmFunc& g = Forms::get<frmFunc>();
    g.lblxy->setText("X");
    frmTast& t = shown();
    click(t.Command2);
    EXPECT_FALSE(Forms::isLoaded<frmTast>());
    EXPECT_EQ(endCount(), 0);
    EXPECT_EQ(g.lblxy->text(), g.isVisible() ? "Y" : "X")
        << "digniga only for a visible Graph window";
    Forms::hide<frmFunc>();
    Forms::hide<frmComplex>();
    Forms::hide<Form1>();
  }
}

TEST_F(EvaluatorWindow, ExitAsksTheNotepadFirst) {
  bool asked = false;
  QObject notepad;
  // The guard stands for the notepad's question; returning false cancels the exit, so the program
  // does not end and this window stays loaded.
  App::addEndGuard(&notepad, [&asked] {
    asked = true;
    return false;  // Cancel in the notepad's question
  });
  frmTast& t = shown();
  click(t.Command2);
  EXPECT_TRUE(asked);
  EXPECT_EQ(endCount(), 0);
  EXPECT_TRUE(Forms::isLoaded<frmTast>()) << "the program keeps running with this window";
}

TEST_F(EvaluatorWindow, ValueTableAndTooltips) {
  frmTast& t = shown();
  // Command8 opens the value table window.
  click(t.Command8);
  EXPECT_TRUE(Forms::isVisible<frmTabela>());
  EXPECT_EQ(Forms::get<frmTabela>().objectName(), "frmTabela");
  typeInto(t.Text1, "Sin(1)");
  QTest::mouseMove(t.Text1, QPoint(5, 5));
  // A move event is also sent straight to the box; moving over the expression box or the result
  // label makes its tooltip its current text.
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(t.Text1, &move);
  EXPECT_EQ(t.Text1->toolTip(), "Sin(1)");
  click(t.Command5);
  QApplication::sendEvent(t.lbrezultat, &move);
  EXPECT_EQ(t.lbrezultat->toolTip(), t.lbrezultat->text());
}

}  // namespace
