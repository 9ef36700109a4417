// The complex calculator window: operands typed on its keypad, the
// operation buttons with their messages and result line, selection and focus,
// memory, replace and swap, the menus, the keyboard map and leaving.
#include "calculators/frmcomplex.h"
#include "calculators/form1.h"
#include "calculators/frmmenu.h"
#include "calculators/picturebutton.h"
#include "common/runtime.h"
#include "evaluator/frmtast.h"
#include "graph/frmfunc.h"
#include "platform/desktop.h"
#include "support/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ostream>

// Gives gtest a readable form for QString values in failed expectations, writing the text between
// double quotes as a standard string.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
const QString kTwoLineOverflow = QStringLiteral("Owerflow.\nInvalid input.");
}  // namespace

// Each test gets a freshly shown frmComplex with '.' as the decimal sign. Its menu popups are
// replaced by a chooser that records which menu was raised and picks the item the test asked for.
class ComplexWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The decimal sign is set before the window is shown because the boxes start out written in
    // it. OperandsInTheSystemDecimalSign relies on this when it switches to ','.
    rt::setDecimalSign(QLatin1Char('.'));
    // The chooser records every raised menu's objectName in menusShown_. It returns the menu's
    // child action whose objectName equals choice_, or nullptr when the menu has no such action.
    // The chooser in force before is kept so TearDown can put it back.
    prevChooser_ = frmmenu::setChooserForTesting([this](QMenu* m) {
      menusShown_ << m->objectName();
      return m->findChild<QAction*>(choice_) ? m->findChild<QAction*>(choice_) : nullptr;
    });
    // f points at the window held by Forms. Tests that unload the window must reassign f after
    // showing it again, as ModeButtonsUnloadTheWindow does.
    f = &Forms::show<frmComplex>();
  }
  void TearDown() override {
    // The chooser is restored before the base teardown so that no later code calls back into this
    // fixture's lambda.
    frmmenu::setChooserForTesting(prevChooser_);
    WindowTest::TearDown();
  }

  // Looks the button up on the window by its object name and clicks it, so button names can be
  // taken straight from the case tables.
  void click(const char* name) { control<QAbstractButton>(f, QString::fromUtf8(name))->click(); }
  // A left (or other) button going down on a menu key, choosing an item.
  void pressMenuKey(const char* key, const char* item, Qt::MouseButton button = Qt::LeftButton) {
    // choice_ is set before the mouse events so the chooser sees it when the menu comes up. For
    // example, pressMenuKey("cmdlog", "mnulog2") raises mnulog and picks its mnulog2 action.
    choice_ = QString::fromUtf8(item);
    QTest::mousePress(control<QWidget>(f, QString::fromUtf8(key)), button);
    QTest::mouseRelease(control<QWidget>(f, QString::fromUtf8(key)), button);
  }
  // Digits and '.' are sent with KeypadModifier, because the window ignores the main keyboard's
  // digits (see KeyboardMap). Any other character is sent as a letter key counted from Key_A, so
  // letters must be uppercase A to Z. For example, "B3" presses B, which selects box b, and then
  // keypad 3.
  void type(QLineEdit* box, const char* keys) {
    for (const char* k = keys; *k; ++k) {
      if (*k >= '0' && *k <= '9')
        QTest::keyClick(box, Qt::Key(Qt::Key_0 + (*k - '0')), Qt::KeypadModifier);
      else if (*k == '.') QTest::keyClick(box, Qt::Key_Period, Qt::KeypadModifier);
      else QTest::keyClick(box, Qt::Key(Qt::Key_A + (*k - 'A')));
    }
  }
  // Writes the four boxes directly, bypassing the keypad and the selection. c and d default to
  // "0.", the text a fresh box shows.
  void setOperands(const char* a, const char* b, const char* c = "0.", const char* d = "0.") {
    f->txtCa->setText(QString::fromUtf8(a));
    f->txtCb->setText(QString::fromUtf8(b));
    f->txtCc->setText(QString::fromUtf8(c));
    f->txtCd->setText(QString::fromUtf8(d));
  }
  // The result line, which is empty after Clear All and on a fresh window.
  QString line() const { return f->LabelRezultat->text(); }
  // True only when both C and D boxes and the C + iD echo are enabled; the one-operand commands
  // turn all three off.
  bool group2Enabled() const {
    return f->txtCc->isEnabled() && f->txtCd->isEnabled() && f->Label2c->isEnabled();
  }

  frmComplex* f = nullptr;
  // objectName of the action the chooser returns from the next raised menu.
  QString choice_;
  // Names of all menus raised during the test, in order.
  QStringList menusShown_;
  frmmenu::Chooser prevChooser_;
};

TEST_F(ComplexWindow, LoadsFresh) {
  EXPECT_EQ(f->objectName(), QStringLiteral("frmComplex"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Orvalis - Complex"));
  EXPECT_EQ(f->size(), QSize(287, 292));
  for (QLineEdit* box : {f->txtCa, f->txtCb, f->txtCc, f->txtCd}) {
    EXPECT_EQ(box->text(), QStringLiteral("0."));
    EXPECT_TRUE(box->isReadOnly());
  }
  EXPECT_EQ(f->Label1c->text(), QStringLiteral("0.  +  i 0."));
  EXPECT_EQ(f->Label2c->text(), QStringLiteral("0.  +  i 0."));
  EXPECT_EQ(f->Readout->text(), QStringLiteral("0."));
  EXPECT_TRUE(f->checka->isChecked());
  EXPECT_FALSE(f->checkb->isChecked() || f->checkc->isChecked() || f->checkd->isChecked());
  EXPECT_EQ(f->TextResultReal->text(), QStringLiteral("0"));
  EXPECT_EQ(f->TextResultImaginary->text(), QStringLiteral("0"));
  EXPECT_EQ(line(), QString());
  EXPECT_FALSE(f->Label4->isVisible());
  EXPECT_FALSE(f->Timer1->isActive());
  // The memory key shows Image4's picture while memory is empty and Image3's once a value is
  // stored (see Memory).
  EXPECT_EQ(f->cmdMemory1->Picture().toImage(), f->Image4->Picture().toImage());
  EXPECT_EQ(f->ComboFunction->count(), 12);
  EXPECT_EQ(f->ComboFunction->currentText(), QStringLiteral("Addition"));
  // Focus starts in box a, which matches checka being the selected box.
  EXPECT_EQ(f->focusWidget(), f->txtCa);
  // Hidden controls exist with their names and stay hidden.
  for (const char* name : {"Readout", "checkd", "Label1_9", "lblMemory1", "txtmemoryReal",
                           "txtmemoryImaginar", "ComboFunction", "CommandCalculate",
                           "TextResultReal", "cmdLn", "Ima", "Imdd", "Image3", "im1gd", "im1evg"})
    EXPECT_FALSE(control<QWidget>(f, QString::fromUtf8(name))->isVisible()) << name;
  EXPECT_NE(f->findChild<QTimer*>(QStringLiteral("Timer1")), nullptr);
}

TEST_F(ComplexWindow, KeypadTypesIntoTheSelectedBox) {
  type(f->txtCa, "12");
  // The entry keeps a trailing point while it has no decimal part. The echo leaves out the zero
  // imaginary part, so it shows only "12.".
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("12."));
  EXPECT_EQ(f->Label1c->text(), QStringLiteral("12."));
  type(f->txtCa, "B3");
  EXPECT_EQ(f->txtCb->text(), QStringLiteral("3."));
  EXPECT_EQ(f->Label1c->text(), QStringLiteral("12.  +  i 3."));
  click("cmdPlusMinus");
  // The sign change drops the trailing point, and the echo wraps the negative imaginary part in
  // parentheses.
  EXPECT_EQ(f->txtCb->text(), QStringLiteral("-3"));
  EXPECT_EQ(f->Label1c->text(), QStringLiteral("12.  +  i (-3)"));
  // Selecting clears the entry into the newly selected box; the old box keeps its text.
  type(f->txtCb, "C");
  EXPECT_EQ(f->txtCc->text(), QStringLiteral("0."));
  type(f->txtCc, ".5");
  EXPECT_EQ(f->txtCc->text(), QStringLiteral("0.5"));
  EXPECT_EQ(f->txtCb->text(), QStringLiteral("-3"));
  EXPECT_EQ(f->Label2c->text(), QStringLiteral("0.5"));
  type(f->txtCc, "A");
  // The on-screen keys type the same way as the keypad: 0, Decimal and 5 give "0.5" in the
  // selected box a.
  click("Number_0");
  click("Decimal");
  click("Number_5");
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("0.5"));
  // Cancel Entry puts the selected box back to "0.".
  click("CancelEntry");
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("0."));
  type(f->txtCa, "B5");
  // With a at "0." the echo leaves out the real part and shows only the imaginary part in
  // parentheses.
  EXPECT_EQ(f->Label1c->text(), QStringLiteral("i (5.)"));
  // The sign change on "0." writes "0." and nothing else.
  type(f->txtCa, "D");
  click("cmdPlusMinus");
  EXPECT_EQ(f->txtCd->text(), QStringLiteral("0."));
}

TEST_F(ComplexWindow, OperandsInTheSystemDecimalSign) {
  rt::setDecimalSign(QLatin1Char(','));
  // Changing the sign alone does not rewrite an open window, so the window is reset and shown
  // again to start from "0,".
  Forms::resetAll();
  f = &Forms::show<frmComplex>();
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("0,"));
  // The keypad point still types the decimal sign, so "1.5" appears as "1,5". C then selects box
  // c, where 2 is typed.
  type(f->txtCa, "1.5C2");
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("1,5"));
  click("cmdzbir");
  // 1,5 + 2 = 3,5, and the result line also uses the comma.
  EXPECT_EQ(line(), QStringLiteral("3,5"));
  type(f->txtCc, "B.5");  // b = 0,5 reads as one half in either echo
  EXPECT_EQ(f->Label1c->text(), QStringLiteral("1,5  +  i 0,5"));
}

// One row per operation button: the four operands, the expected result line (or the message prompt
// if a box appears), and whether C + iD stays enabled afterwards.
struct OperationCase {
  const char* button;
  const char *a, *b, *c, *d;
  const char* line;
  bool group2;
};

TEST_F(ComplexWindow, OperationButtons) {
  // Worked rows: (1+2i)(3+4i) = 3+4i+6i-8 = -5+10i, and (1+2i)/(3+4i) = (11+2i)/25 = 0.44+0.08i.
  // cmdExp with a+ib = i and c+id = i gives i^i = e^(-π/2) = 0.20788. cmde on iπ gives -1. cmdOver
  // on 3+4i gives (3-4i)/25. Ln of 0-2i reports 3π/2 (4.71239) as its imaginary part. Results are
  // rounded to five decimals, with trailing zeros dropped, as in -0.9889.
  const OperationCase cases[] = {
      {"cmdzbir", "1", "2", "3", "-4", "4  +  i (-2)", true},
      {"cmdrazlika", "1", "2", "3", "-4", "-2  +  i 6", true},
      {"cmdmnozenje", "1", "2", "3", "4", "-5  +  i 10", true},
      {"cmddeljenje", "1", "2", "3", "4", "0.44  +  i 0.08", true},
      {"cmdExp", "0", "0", "-1", "0", "You Cannot Raise <0,0> To A Negative Power", true},
      {"cmdExp", "0.", "0.", "2.5", "0.", "0", true},
      {"cmdExp", "0.", "0.", "0.", "0.", "1", true},
      {"cmdExp", "0", "1", "0", "1", "0.20788", true},
      {"cmde", "0", "3.14159265358979", "9", "9", "-1", false},
      {"cmdOver", "3", "4", "9", "9", "0.12  +  i (-0.16)", false},
      {"cmdSin", "1", "1", "9", "9", "1.29846  +  i 0.63496", false},
      {"cmdCos", "1", "1", "9", "9", "0.83373  +  i (-0.9889)", false},
      {"cmdtang", "1", "1", "9", "9", "0.27175  +  i 1.08392", false},
      {"cmdSinh", "1", "0", "9", "9", "1.1752", false},
      {"cmdCosh", "0", "1", "9", "9", "0.5403", false},
      {"cmdTanh", "1", "0", "9", "9", "0.76159", false},
      {"pi", "3", "4", "9", "9", "5", false},
      {"cmdLn", "-1", "-1", "9", "9", "0.34657  +  i (-2.35619)", false},
      {"cmdLn", "0", "-2", "9", "9", "0.69315  +  i 4.71239", false},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.button << " " << c.a << " " << c.b << " " << c.c << " " << c.d);
    // Cleared for each case so that shown() holds only this case's messages.
    boxes_.clear();
    setOperands(c.a, c.b, c.c, c.d);
    click(c.button);
    // When a message box appears its prompt is compared instead of the line. The enabled state of
    // C + iD is checked either way.
    if (boxes_.shown().empty()) EXPECT_EQ(line(), QString::fromUtf8(c.line));
    else EXPECT_EQ(boxes_.last().prompt, QString::fromUtf8(c.line));
    EXPECT_EQ(group2Enabled(), c.group2);
  }
}

TEST_F(ComplexWindow, MenuOperations) {
  const struct {
    const char *key, *item, *a, *b, *c, *d, *line;
  } cases[] = {
      {"Command1", "mnugdeg", "1", "1", "0", "0", "45"},
      {"Command1", "mnugdeg", "-1", "-1", "0", "0", "-135"},  // the principal argument
      {"Command1", "mnugrad", "0", "-2", "0", "0", "-1.5708"},
      {"cmdlog", "mnulog1", "-1", "0", "0", "0", "0  +  i 3.14159"},
      {"cmdlog", "mnulog2", "8", "0", "2", "0", "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    setOperands(c.a, c.b, c.c, c.d);
    pressMenuKey(c.key, c.item);
    EXPECT_EQ(line(), QString::fromUtf8(c.line));
  }
  EXPECT_TRUE(boxes_.shown().empty());
  // Each press raised exactly one menu: the argument key raises mnuraddeg and the log key raises
  // mnulog.
  EXPECT_EQ(menusShown_, QStringList({"mnuraddeg", "mnuraddeg", "mnuraddeg", "mnulog", "mnulog"}));
  // Only the left button raises a menu.
  pressMenuKey("cmdlog", "mnulog1", Qt::RightButton);
  // The count is unchanged, so the right button raised no menu.
  EXPECT_EQ(menusShown_.size(), 5);
}

TEST_F(ComplexWindow, UndefinedCasesKeepTheResult) {
  // A known result, 4-2i, that each refused case below must leave in place on the line, in
  // ResultReal and ResultImaginary, and in the result box.
  setOperands("1", "2", "3", "-4");
  click("cmdzbir");
  const QString before = line();
  const struct {
    const char* key;
    const char* item;  // for menu keys
    const char *a, *b, *c, *d, *message, *title;
  } cases[] = {
      {"cmddeljenje", nullptr, "1", "1", "0", "0.", "Divide by zero?", "Undefined"},
      {"cmdlog", "mnulog1", "0", "0", "1", "1", "Log of 0 + i0 is undefined.", "Logarithm Error"},
      {"cmdlog", "mnulog2", "0.", "0", "2", "0", "Log  of 0 + i0 is undefined.", "Logarithm Error"},
      {"cmdlog", "mnulog2", "5", "0", "0", "0", "Base  0 + i0 . Undefined.", "Logarithm Error"},
      {"cmdlog", "mnulog2", "5", "0", "1", "0", "Base 1 + i0 . Undefined.", "Logarithm Error"},
      {"Command1", "mnugrad", "0", "0", "1", "1", "0 + i0 has no argument.", "Undefined"},
      {"cmdExp", nullptr, "0", "0", "1", "1", "You Cannot Raise <0,0> To A Complex Power",
       "Power Error"},
      {"cmdOver", nullptr, "0", "0", "1", "1", "Owerflow.\nInvalid input.", "Orvalis"},
      {"cmde", nullptr, "710", "0", "1", "1", "Owerflow.\nInvalid input.", "Orvalis"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    boxes_.clear();
    setOperands(c.a, c.b, c.c, c.d);
    if (c.item) pressMenuKey(c.key, c.item);
    else click(c.key);
    // ASSERT stops the case if the message count is not exactly one, so last() is never read from
    // an empty list.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt, QString::fromUtf8(c.message));
    EXPECT_EQ(boxes_.last().title, QString::fromUtf8(c.title));
    EXPECT_EQ(line(), before);
    EXPECT_EQ(f->ResultReal, 4);
    EXPECT_EQ(f->ResultImaginary, -2);
    EXPECT_EQ(f->TextResultReal->text(), QStringLiteral("4"));
  }
}

TEST_F(ComplexWindow, ResultLineIsRebuiltAfterEveryCommand) {
  // A fresh window: 0 + 0 shows its result.
  click("cmdzbir");
  // Unlike a fresh window, 0 + 0 puts "0" on the line.
  EXPECT_EQ(line(), QStringLiteral("0"));
  setOperands("1", "2", "3", "-4");
  click("cmdzbir");
  click("cmdClearAll");
  EXPECT_EQ(line(), QString());
  // Clear All empties the line but leaves the result boxes as they were.
  EXPECT_EQ(f->TextResultReal->text(), QStringLiteral("4"));
  setOperands("1", "2", "3", "-4");
  click("cmdzbir");
  EXPECT_EQ(line(), QStringLiteral("4  +  i (-2)"));
  // Rounded on the line, whole in the result boxes.
  setOperands("0.000001", "0", "0", "0");
  click("cmdzbir");
  EXPECT_EQ(line(), QStringLiteral("0"));
  // The line is rounded to five decimals, so 0.000001 shows as 0, while the result box keeps the
  // whole value in E notation.
  EXPECT_EQ(f->TextResultReal->text(), QStringLiteral("1E-06"));
  setOperands("123456.123456", "0", "0", "0");
  click("cmdzbir");
  EXPECT_EQ(line(), QStringLiteral("123456.12346"));
  // A result too long for the line asks for the tooltip, every time it is shown.
  boxes_.clear();
  setOperands("1E20", "0", "1E20", "0");
  click("cmdzbir");
  // Two clicks give two messages: the hint is repeated each time the long result is shown, not
  // only the first time.
  click("cmdzbir");
  ASSERT_EQ(boxes_.shown().size(), 2u);
  EXPECT_EQ(boxes_.last().prompt,
            QStringLiteral("To see the whole result, put your mouse over the display."));
  EXPECT_EQ(boxes_.last().icon(), 0);
  EXPECT_EQ(line(), QStringLiteral("2E+20"));
  QTest::mouseMove(f->LabelRezultat);
  // The tooltip is filled when the mouse moves over the line.
  EXPECT_EQ(f->LabelRezultat->toolTip(), QStringLiteral("2E+20"));
}

TEST_F(ComplexWindow, SelectionAndFocus) {
  type(f->txtCa, "C");
  EXPECT_TRUE(f->checkc->isChecked());
  EXPECT_FALSE(f->checka->isChecked());
  EXPECT_EQ(f->focusWidget(), f->txtCc);
  // The selected key takes its "selected" picture (Imcc), while the other keys show their plain
  // one (Ima for a).
  EXPECT_EQ(f->cmdc->Picture().toImage(),
            f->findChild<Image*>(QStringLiteral("Imcc"))->Picture().toImage());
  EXPECT_EQ(f->cmda->Picture().toImage(),
            f->findChild<Image*>(QStringLiteral("Ima"))->Picture().toImage());
  // A one-operand command disables C + iD; the focus stays where it can.
  click("pi");
  EXPECT_FALSE(group2Enabled());
  click("Number_7");  // types into the disabled box
  // c stays selected while disabled, so the digit still lands in txtCc.
  EXPECT_EQ(f->txtCc->text(), QStringLiteral("7."));
  // Selecting d enables the group again and focuses d.
  click("cmdd");
  EXPECT_TRUE(group2Enabled());
  // Selecting a box in the disabled group re-enables the group before moving focus there.
  EXPECT_EQ(f->focusWidget(), f->txtCd);
  // Focus a/b of the one-operand commands.
  click("cmdb");
  click("cmdSin");
  // The one-operand commands move focus to a or b; here b, the selected box.
  EXPECT_EQ(f->focusWidget(), f->txtCb);
  // The two-operand commands focus the selected box.
  click("cmdzbir");
  EXPECT_TRUE(group2Enabled());
  // Focus stays on b because b is still the selected box.
  EXPECT_EQ(f->focusWidget(), f->txtCb);
}

TEST_F(ComplexWindow, SelectingKeepsAnUntypedEntry) {
  // With nothing typed since the last selection the entry stays "0.", so the
  // newly selected box keeps its value; after typing, it starts afresh.
  setOperands("1", "2", "3", "4");
  click("cmdb");
  EXPECT_EQ(f->txtCb->text(), QStringLiteral("2"));
  click("Number_9");
  click("cmdc");
  // The 9 replaced b's "2" because the entry was untyped when b was selected. After that typing,
  // selecting c starts it afresh at "0.".
  EXPECT_EQ(f->txtCb->text(), QStringLiteral("9."));
  EXPECT_EQ(f->txtCc->text(), QStringLiteral("0."));
}

TEST_F(ComplexWindow, BodyRightButtonRaisesTheModePopup) {
  QList<QWidget*> raised;
  // The handler records the window it is called for, so the list shows which right clicks reached
  // the body.
  SkinnedWindow::setBodyPopupHandler([&raised](SkinnedWindow* w, QPoint) { raised << w; });
  QTest::mouseClick(f, Qt::RightButton, {}, QPoint(140, 35));  // body (over the edge strip)
  QTest::mouseClick(f->cmdSin, Qt::RightButton);
  QTest::mouseClick(control<QWidget>(f, QStringLiteral("img")), Qt::RightButton);
  SkinnedWindow::setBodyPopupHandler(nullptr);
  // Only the click on the body raised the popup; clicks on cmdSin and on the img mode key did not.
  EXPECT_EQ(raised, QList<QWidget*>({f}));
}

TEST_F(ComplexWindow, KeyboardMap) {
  setOperands("1", "2", "3", "-4");
  QTest::keyClick(f->txtCa, Qt::Key_Plus);  // the main keyboard's plus does nothing
  QTest::keyClick(f->txtCa, Qt::Key_5);
  EXPECT_EQ(line(), QString());
  // Neither key changed anything: the line stays empty and a still reads "1".
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("1"));
  const struct {
    Qt::Key key;
    const char* line;
  } cases[] = {{Qt::Key_Plus, "4  +  i (-2)"},
               {Qt::Key_Minus, "-2  +  i 6"},
               {Qt::Key_Asterisk, "11  +  i 2"},
               {Qt::Key_Slash, "-0.2  +  i 0.4"}};
  for (const auto& c : cases) {
    QTest::keyClick(f->txtCd, c.key, Qt::KeypadModifier);
    EXPECT_EQ(line(), QString::fromUtf8(c.line));
  }
  // Delete is Clear All, from any box; the memory and the selection stay.
  click("cmdMemory1");
  type(f->txtCa, "B");
  QTest::keyClick(f->txtCd, Qt::Key_Delete);
  for (QLineEdit* box : {f->txtCa, f->txtCb, f->txtCc, f->txtCd})
    EXPECT_EQ(box->text(), QStringLiteral("0."));
  EXPECT_EQ(line(), QString());
  EXPECT_TRUE(f->checkb->isChecked());
  // The memory stored before Delete (-0.2+0.4i) survives Clear All.
  EXPECT_EQ(f->lblMemory1->text(), QStringLiteral("-0.2  +  i 0.4"));
}

TEST_F(ComplexWindow, Memory) {
  // Zero, and an empty result line, are never stored.
  click("cmdzbir");
  click("cmdMemory1");
  EXPECT_EQ(boxes_.last().prompt, QStringLiteral("Can't add null result."));
  EXPECT_EQ(boxes_.last().icon(), vbInformation);
  // The refused store still starts the 900 ms blink timer, yet nothing is stored and the indicator
  // stays hidden.
  EXPECT_TRUE(f->Timer1->isActive());
  EXPECT_EQ(f->Timer1->interval(), 900);
  EXPECT_TRUE(f->lblMemory1->text().isEmpty());
  EXPECT_FALSE(f->Label4->isVisible());
  setOperands("1.234567", "2", "0", "0");
  click("cmdzbir");
  click("cmdClearAll");
  boxes_.clear();
  // An empty line after Clear All is refused in the same way, even though the result boxes still
  // hold 1.234567+2i.
  click("cmdMemory1");
  EXPECT_EQ(boxes_.last().prompt, QStringLiteral("Can't add null result."));
  EXPECT_TRUE(f->txtmemoryReal->text().isEmpty());

  setOperands("1.234567", "2", "0", "0");
  click("cmdzbir");
  boxes_.clear();
  click("cmdMemory1");
  EXPECT_TRUE(boxes_.shown().empty());
  // The stored value is rounded to five decimals: 1.234567 becomes 1.23457.
  EXPECT_EQ(f->txtmemoryReal->text(), QStringLiteral("1.23457"));
  EXPECT_EQ(f->txtmemoryImaginar->text(), QStringLiteral("2"));
  EXPECT_EQ(f->lblMemory1->text(), QStringLiteral("1.23457  +  i 2"));
  EXPECT_TRUE(f->Label4->isVisible());
  EXPECT_EQ(f->cmdMemory1->Picture().toImage(), f->Image3->Picture().toImage());
  QTest::mouseMove(f->Label4);
  EXPECT_EQ(f->Label4->toolTip(), QStringLiteral("1.23457  +  i 2"));

  // Recall into C + iD while the group is disabled: the disabled boxes are filled.
  click("cmdSin");
  ASSERT_FALSE(group2Enabled());
  // mnuasC fills c and d and updates the C + iD echo without enabling the group.
  pressMenuKey("cmdMemory2", "mnuasC");
  EXPECT_EQ(f->txtCc->text(), QStringLiteral("1.23457"));
  EXPECT_EQ(f->txtCd->text(), QStringLiteral("2"));
  EXPECT_EQ(f->Label2c->text(), QStringLiteral("1.23457  +  i 2"));
  EXPECT_FALSE(group2Enabled());
  // A recall does not touch the keypad entry: the next digit continues it.
  click("cmda");
  pressMenuKey("cmdMemory2", "mnuasA");
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("1.23457"));
  click("Number_5");
  // The digit goes onto the keypad entry, not onto the recalled "1.23457".
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("05."));

  // The indicator blinks between yellow and dark blue.
  const QString style = f->Label4->styleSheet();
  // Called directly rather than waiting for the timer. Two ticks restore the first style, so each
  // tick switches between the two colours.
  f->Timer1_Timer();
  EXPECT_NE(f->Label4->styleSheet(), style);
  f->Timer1_Timer();
  EXPECT_EQ(f->Label4->styleSheet(), style);

  // cmdMemory3 empties memory: the timer stops, the indicator hides and the memory key shows
  // Image4's picture again.
  click("cmdMemory3");
  EXPECT_FALSE(f->Timer1->isActive());
  EXPECT_FALSE(f->Label4->isVisible());
  EXPECT_EQ(f->cmdMemory1->Picture().toImage(), f->Image4->Picture().toImage());
  EXPECT_TRUE(f->txtmemoryReal->text().isEmpty());
  boxes_.clear();
  pressMenuKey("cmdMemory2", "mnuasA");
  EXPECT_EQ(boxes_.last().prompt, QStringLiteral("Memory is empty."));
  // Recalling from empty memory only shows a message; a keeps its text.
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("05."));
}

TEST_F(ComplexWindow, ReplaceAndSwap) {
  setOperands("1", "2", "2", "-6");
  click("cmdzbir");
  pressMenuKey("cmdconv", "mnur2");
  // (1+2i)+(2-6i) = 3-4i replaces c and d.
  EXPECT_EQ(f->txtCc->text(), QStringLiteral("3"));
  EXPECT_EQ(f->txtCd->text(), QStringLiteral("-4"));
  EXPECT_EQ(f->Label2c->text(), QStringLiteral("3  +  i (-4)"));
  setOperands("1.234567", "2", "0", "0");
  click("cmdzbir");
  pressMenuKey("cmdconv", "mnur1");
  // Replacing a and b takes the rounded result 1.23457, not 1.234567.
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("1.23457"));
  EXPECT_EQ(f->txtCb->text(), QStringLiteral("2"));

  setOperands("1.5", "2.", "0.", "-3");
  const QString before = line();
  pressMenuKey("cmdconv", "mnuswap");
  // Swap rewrites the values without the trailing point: "0." becomes "0" and "2." becomes "2". It
  // leaves the result line alone and focuses a.
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("0"));
  EXPECT_EQ(f->txtCb->text(), QStringLiteral("-3"));
  EXPECT_EQ(f->txtCc->text(), QStringLiteral("1.5"));
  EXPECT_EQ(f->txtCd->text(), QStringLiteral("2"));
  EXPECT_EQ(line(), before);
  EXPECT_EQ(f->focusWidget(), f->txtCa);
}

TEST_F(ComplexWindow, CopyResult) {
  setOperands("3", "0", "0", "-4");
  click("cmdzbir");
  click("cmdcopy");
  // The clipboard gets the result line exactly as shown.
  EXPECT_EQ(desktop::clipboardText(), QStringLiteral("3  +  i (-4)"));
  click("cmdClearAll");
  click("cmdcopy");
  // After Clear All the empty line is copied as an empty string.
  EXPECT_EQ(desktop::clipboardText(), QString());
}

TEST_F(ComplexWindow, LiveTooltips) {
  type(f->txtCa, "12");
  QTest::mouseMove(f->txtCa);
  // Each tooltip is built on mouse move from the current text, with the box's name or the pair "a
  // + ib" in front.
  EXPECT_EQ(f->txtCa->toolTip(), QStringLiteral("a = 12."));
  QTest::mouseMove(f->Label1c);
  EXPECT_EQ(f->Label1c->toolTip(), QStringLiteral("a + ib = 12."));
  QTest::mouseMove(f->txtCd);
  EXPECT_EQ(f->txtCd->toolTip(), QStringLiteral("d = 0."));
}

TEST_F(ComplexWindow, HiddenCalculateButton) {
  setOperands("0", "0", "0", "0");
  // The combo is hidden, so the tests drive it by index and click CommandCalculate directly.
  f->ComboFunction->setCurrentIndex(7);  // "Log (Complex 1)"
  f->CommandCalculate->click();
  // After a run the button reads "Done". The Log <0,0> message leaves the line empty.
  EXPECT_EQ(f->CommandCalculate->text(), QStringLiteral("Done"));
  EXPECT_EQ(boxes_.last().prompt, QStringLiteral("Log <0,0> Is Undefined"));
  EXPECT_EQ(line(), QString());
  f->txtCa->setText(QStringLiteral("-1"));
  // Editing an operand sets the button back to "CALCULATE !".
  EXPECT_EQ(f->CommandCalculate->text(), QStringLiteral("CALCULATE !"));
  f->CommandCalculate->click();
  EXPECT_EQ(line(), QStringLiteral("0  +  i 3.14159"));
  EXPECT_FALSE(group2Enabled());         // a one-operand item
  f->ComboFunction->setCurrentIndex(6);  // "(Complex 1) ^ (Complex 2)"
  setOperands("0", "0", "0", "0");
  f->CommandCalculate->click();
  // Index 6 treats 0^0 as 1, like cmdExp, and re-enables C + iD.
  EXPECT_EQ(line(), QStringLiteral("1"));
  EXPECT_TRUE(group2Enabled());
}

TEST_F(ComplexWindow, ModeButtonsUnloadTheWindow) {
  setOperands("5", "0");
  click("cmdzbir");
  click("cmdMemory1");
  ASSERT_TRUE(f->Label4->isVisible());
  // Image11 shows Form1 and unloads this window.
  QTest::mouseClick(control<QWidget>(f, QStringLiteral("Image11")), Qt::LeftButton);
  EXPECT_TRUE(Forms::isVisible<Form1>());
  EXPECT_FALSE(Forms::isLoaded<frmComplex>());

  f = &Forms::show<frmComplex>();
  // A reloaded window starts fresh: operands, result, memory.
  EXPECT_EQ(f->txtCa->text(), QStringLiteral("0."));
  EXPECT_EQ(line(), QString());
  // Unloading dropped the result and the memory, so the reloaded window starts as LoadsFresh does.
  EXPECT_EQ(f->ResultReal, 0);
  EXPECT_TRUE(f->lblMemory1->text().isEmpty());
  EXPECT_FALSE(f->Label4->isVisible());
  QTest::mouseClick(control<QWidget>(f, QStringLiteral("imev")), Qt::LeftButton);
  EXPECT_TRUE(Forms::isVisible<frmTast>());
  EXPECT_FALSE(Forms::isLoaded<frmComplex>());

  f = &Forms::show<frmComplex>();
  QTest::mouseClick(control<QWidget>(f, QStringLiteral("img")), Qt::LeftButton);
  EXPECT_TRUE(Forms::isVisible<frmFunc>());
  EXPECT_FALSE(Forms::isLoaded<frmComplex>());
  // None of the mode switches ended the program.
  EXPECT_EQ(endCount(), 0);
}

TEST_F(ComplexWindow, ModeButtonFaces) {
  auto* img = control<Image>(f, QStringLiteral("img"));
  const QImage normal = f->findChild<Image*>(QStringLiteral("im1gg"))->Picture().toImage();
  const QImage pressed = f->findChild<Image*>(QStringLiteral("im1gd"))->Picture().toImage();
  EXPECT_EQ(img->Picture().toImage(), normal);
  QTest::mousePress(img, Qt::RightButton);
  // A right press shows the pressed face (im1gd), and the release restores the normal one (im1gg).
  EXPECT_EQ(img->Picture().toImage(), pressed);
  QTest::mouseRelease(img, Qt::RightButton);
  EXPECT_EQ(img->Picture().toImage(), normal);
  // Switching happens only with the left button, so the window is still loaded.
  EXPECT_TRUE(Forms::isLoaded<frmComplex>());
}

TEST_F(ComplexWindow, ExitEndsTheProgram) {
  Forms::show<Form1>();
  // cmdExit ends the program once, even with Form1 also shown.
  click("cmdExit");
  EXPECT_EQ(endCount(), 1);
}

TEST_F(ComplexWindow, MenuHolder) {
  // The menus live on a hidden frmmenu form; the window's keys raise them through the chooser.
  auto& m = Forms::get<frmmenu>();
  EXPECT_FALSE(m.isVisible());
  const struct {
    QMenu* menu;
    const char* caption;
    QStringList items;
  } menus[] = {
      {m.mnumenu,
       "Menu",
       {"Replace Complex (A+iB) with the Result", "Replace Complex (C+iD) with the Result", "",
        "Swap (A+iB) and (C+iD)"}},
      {m.mnulog, "log", {"Log (A + iB) to the base e", "Log (A+iB) to the base (C+iD)"}},
      {m.mnumemR, "Memorija", {"As (A+iB)", "As (C+iD)"}},
      {m.mnuraddeg, "Arg", {"Get Argument in Rad", "Get Argument in Deg"}},
  };
  for (const auto& mm : menus) {
    EXPECT_EQ(mm.menu->title(), QString::fromUtf8(mm.caption));
    QStringList texts;
    for (QAction* a : mm.menu->actions()) texts << a->text();
    EXPECT_EQ(texts, mm.items);
  }
  EXPECT_TRUE(m.gfhngf->isSeparator());
}
