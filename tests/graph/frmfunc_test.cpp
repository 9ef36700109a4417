// The Graph Mode window: its controls, a draw run by the window (slices,
// busy commands, what a draw records), zoom and Clear, the keys of the
// formula fields, the mirror into the Evaluator window, and ending.
#include "graph/frmfunc.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "evaluator/frmtast.h"
#include "formula/formulalength.h"
#include "graph/frmzoom.h"
#include "graph/historyview.h"
#include "platform/settings.h"
#include "shell/modrecent.h"
#include "testsupport.h"

namespace {

// Fixture for the Graph Mode window: it reaches the single frmFunc through Forms::get, clicks
// buttons by object name, types into the Y field and counts pixels in the pen colour.
class GraphWindow : public WindowTest {
 protected:
  frmFunc& g() { return Forms::get<frmFunc>(); }
  // Menu actions are looked up on the frmZoom form, which holds both zoom trees: the edit menu and
  // the popup. An unknown name records a test failure that names the action.
  QAction* item(const char* name) {
    QAction* a = Forms::get<frmZoom>().item(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // The button is found by object name and clicked with the left button, so the click reaches the
  // window through the button's own signal, as a user's click would.
  void press(const char* button) {
    QTest::mouseClick(control<QPushButton>(&g(), QString::fromLatin1(button)), Qt::LeftButton);
  }
  // Keys typed into the Y field.
  void keys(const QString& text) {
    // '/' goes in as the keypad slash; every other character goes in as its Latin-1 key code.
    for (const QChar c : text) {
      if (c == '/') QTest::keyClick(g().txtY, Qt::Key_Slash, Qt::KeypadModifier);
      else QTest::keyClick(g().txtY, c.toLatin1());
    }
  }
  // Every pixel in the pen colour is counted, with the pen colour read from lblBoja's background.
  // A drawn y = K gives well over 300, and a cleared plot gives 0.
  int penPixels() {
    const QImage& img = g().picture();
    const QColor pen = g().lblBoja->palette().color(QPalette::Window);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == pen;
    return n;
  }
};

TEST_F(GraphWindow, ControlsAndStartValues) {
  frmFunc& w = g();
  EXPECT_EQ(w.size(), QSize(573, 495));
  EXPECT_EQ(w.windowTitle(), "Graph Mode ");
  EXPECT_EQ(w.lblcap->text(), "Graph Mode");
  EXPECT_EQ(w.pDraw->geometry(), QRect(164, 64, 400, 400));
  for (const char* name :
       {"Picture1",    "Picture2",  "Picture3", "Picture4",    "imcapt",       "immini",
        "imclose",     "imhelp",    "Label1",   "Label4",      "Label5",       "Label6",
        "Line1",       "Line3",     "Line4",    "Line5",       "Line6",        "LblChart",
        "lblPerCent",  "Command1",  "Command2", "cmdDraw",     "cmdZoom",      "cmdClear",
        "cmdDrawCage", "cmdStepen", "cmdbrisi", "cmdSymbol_0", "cmdSymbol_17", "optAlign_0",
        "optAlign_1",  "C1",        "txtY",     "txtX",        "txtYs",        "Text1",
        "cmdEval",     "cmdrad",    "lblxy",    "lblstepen",   "lblZagrada",   "lblImenilac",
        "lblconv",     "lblzm",     "lblY3",    "txtY2",       "txtY3",        "txtImenilac",
        "lblBoja",     "lblgrid",   "lblosa",   "lblBoja2",    "rtb"})
    EXPECT_NE(w.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_EQ(control<QWidget>(&w, "Command2")->toolTip(), " Function Analize ");
  EXPECT_EQ(control<QWidget>(&w, "cmdDraw")->toolTip(), " Draw Graph (Enter) ");
  EXPECT_EQ(w.txtX->text(), "K");
  EXPECT_TRUE(w.txtY->isReadOnly());
  EXPECT_EQ(w.lblzm->text(), "20");
  EXPECT_DOUBLE_EQ(w.ZoomFactor(), 20);
  EXPECT_FALSE(w.DrawBusy());
  // The background colour at (10, 10) is what the plot shows before any draw.
  EXPECT_EQ(w.picture().pixelColor(10, 10), QColor(157, 188, 148)) << "nothing drawn at load";
  // The Functions list: 44 names, sorted, case ignored.
  ASSERT_EQ(w.C1->count(), 44);
  // "Abs" comes first and "Zarn" last because the list is sorted with case ignored.
  EXPECT_EQ(w.C1->itemText(0), "Abs");
  EXPECT_EQ(w.C1->itemText(43), "Zarn");
  EXPECT_EQ(w.C1->findText("n!"), -1);
  EXPECT_GE(w.C1->findText("Pi(1)"), 0);
  EXPECT_EQ(w.C1->currentText(), "Functions");
  // The default zoom is checked in both trees at load, once in the edit menu and once in the
  // popup.
  EXPECT_TRUE(item("mnudef")->isChecked());
  EXPECT_TRUE(item("mnudef2")->isChecked());
}

// Pressing Draw starts the draw but does not finish it: the window is busy and shows its progress
// label at 0 %.
TEST_F(GraphWindow, DrawRunsInSlicesAndRecordsItsStart) {
  frmFunc& w = g();
  keys("K");
  press("cmdDraw");
  ASSERT_TRUE(w.DrawBusy());
  EXPECT_EQ(w.lblPerCent->text(), "Done...    0 %");
  EXPECT_FALSE(w.lblPerCent->isHidden());
  // While the draw runs: the fields change, but nothing changes its ground.
  keys("+1");
  // While the draw is busy, zoom in, Clear and a second Draw are all ignored, so the zoom stays 20
  // and the default item stays checked.
  item("mnuzoomin")->trigger();
  press("cmdClear");
  press("cmdDraw");
  EXPECT_DOUBLE_EQ(w.ZoomFactor(), 20);
  EXPECT_TRUE(item("mnudef")->isChecked());
  // finishDraw runs the remaining slices to the end.
  w.finishDraw();
  EXPECT_FALSE(w.DrawBusy());
  EXPECT_TRUE(w.lblPerCent->isHidden());
  EXPECT_TRUE(w.GraphDrawn());
  EXPECT_EQ(w.windowTitle(), "Graph Mode  Y = K for X = K") << "the fields the draw started with";
  // The recent list has the newest entry first. Only one draw finished, so the second entry is
  // empty.
  const auto recent = modRecent::itemsOf(Forms::get<frmZoom>(), "mnuRecent", "mnuSeparator2");
  EXPECT_EQ(modRecent::entry(recent.items[0]), "K");
  EXPECT_EQ(modRecent::entry(recent.items[1]), "");
  QFile log(dir_.filePath("GraphLog.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(log.readAll(), "\r\n Y = K\r\n X = K\r\n __________________\r\n");
  EXPECT_TRUE(w.rtb->toPlainText().contains(" Y = K"));
  // The diagonal, and nothing of K+1: the second Draw did nothing.
  const QColor pen = w.lblBoja->palette().color(QPalette::Window);
  // The origin is at pixel 198 and one unit spans 20 pixels. For (100, 296), x = (100 - 198) / 20
  // = -4.9 and y = -(296 - 198) / 20 = -4.9, which lies on y = K. K+1 would have lit pixel 276
  // instead.
  EXPECT_EQ(w.picture().pixelColor(100, 296), pen);
  EXPECT_NE(w.picture().pixelColor(100, 276), pen);
}

// QTRY_VERIFY_WITH_TIMEOUT spins the event loop for up to 5000 ms. The draw has to finish from
// queued events alone here, because finishDraw is never called.
TEST_F(GraphWindow, DrawLetsEventsRunBetweenSlices) {
  frmFunc& w = g();
  keys("K");
  press("cmdDraw");
  QTRY_VERIFY_WITH_TIMEOUT(!w.DrawBusy(), 5000);
  EXPECT_EQ(w.windowTitle(), "Graph Mode  Y = K for X = K");
}

TEST_F(GraphWindow, InputErrorsStopTheDrawWithTheirMessage) {
  frmFunc& w = g();
  // Each case pairs a Y and an X formula with the box they produce. A bad Y gives the long Orvalis
  // message, and a bad X gives "Invalid input!" titled Error.
  const struct {
    const char *y, *x, *prompt, *title;
  } cases[] = {{"Sin(K", "K",
                "Invalid input or:\n- fractional (as an argument) is not reduced;\n"
                "- tangent is not defined in this point.",
                "Orvalis"},
               {"K", "K)", "Invalid input!", "Error"}};
  for (const auto& c : cases) {
    w.txtY->setText(c.y);
    w.txtX->setText(c.x);
    press("cmdDraw");
    w.finishDraw();
    EXPECT_EQ(boxes_.last().prompt, c.prompt);
    EXPECT_EQ(boxes_.last().title, c.title);
    EXPECT_EQ(boxes_.last().icon(), vbCritical);
    EXPECT_FALSE(w.DrawBusy());
    EXPECT_TRUE(w.GraphDrawn());
    EXPECT_EQ(w.windowTitle(), "Graph Mode ") << "no caption, history or recent entry";
  }
  // Neither case drew anything, so no log file is written.
  EXPECT_FALSE(QFile::exists(dir_.filePath("GraphLog.txt")));
}

// Each preset sets the label and the factor. Exactly two items stay checked: the edit item and the
// popup item for that zoom.
TEST_F(GraphWindow, ZoomPresetsKeepBothTreesInStep) {
  frmFunc& w = g();
  const struct {
    const char *action, *text, *edit, *popup;
    double zoom;
  } cases[] = {{"mnuzout2", "10", "mnuzoomout", "mnuzout2", 10},
               {"mnuzoomin", "40", "mnuzoomin", "mnuzin2", 40},
               {"mnudef2", "20", "mnudef", "mnudef2", 20}};
  for (const auto& c : cases) {
    item(c.action)->trigger();
    EXPECT_EQ(w.lblzm->text(), c.text);
    EXPECT_DOUBLE_EQ(w.ZoomFactor(), c.zoom);
    // All eight zoom items are checked in every case. Only the case's edit and popup names may
    // read checked.
    for (const char* name : {"mnuzoomin", "mnuzoomout", "mnudef", "mnufinzoom", "mnuzin2",
                             "mnuzout2", "mnudef2", "mnifinezoom2"})
      EXPECT_EQ(item(name)->isChecked(), !qstrcmp(name, c.edit) || !qstrcmp(name, c.popup))
          << c.action << " " << name;
    // The plot is cleared and the grid drawn at the new spacing.
    const int gridColumn = 198 - int(c.zoom);
    EXPECT_EQ(w.picture().pixelColor(gridColumn, 5), w.lblgrid->palette().color(QPalette::Window));
  }
}

TEST_F(GraphWindow, FineZoom) {
  frmFunc& w = g();
  // The queued answer fills the next input box. At 7.5 the grid line one unit right of the origin
  // falls at 198 + 7.5 = 205.5, which is pixel 206.
  boxes_.queueInput("7.5");
  item("mnufinzoom")->trigger();
  EXPECT_EQ(w.lblzm->text(), "7.5");
  EXPECT_DOUBLE_EQ(w.ZoomFactor(), 7.5);
  EXPECT_TRUE(item("mnifinezoom2")->isChecked());
  EXPECT_FALSE(item("mnudef")->isChecked());
  EXPECT_EQ(w.picture().pixelColor(206, 5), w.lblgrid->palette().color(QPalette::Window));
  // Out of range, and Cancel: the zoom stays.
  for (const char* answer : {"0", "abc", "200"}) {
    // Zero, a non-number and 200 are each refused with the same message, and the zoom stays at
    // 7.5.
    boxes_.queueInput(answer);
    item("mnifinezoom2")->trigger();
    EXPECT_EQ(boxes_.last().prompt, "Input out of range!");
    EXPECT_EQ(w.lblzm->text(), "7.5");
  }
  // Boxes are cleared so the empty check sees only what the next trigger shows. With no queued
  // input, the box answers as Cancel.
  boxes_.clear();
  item("mnifinezoom2")->trigger();  // Cancel
  EXPECT_TRUE(boxes_.shown().empty());
  boxes_.queueInput("40");
  item("mnifinezoom2")->trigger();
  EXPECT_TRUE(item("mnuzin2")->isChecked()) << "the zoom label marks the popup";
  EXPECT_FALSE(item("mnuzoomin")->isChecked());
}

// Clearwith removes the curve and the grid but keeps the caption. cmdClear removes the curve,
// repaints the axis column at 198, and resets the caption to "Graph Mode" with no trailing space.
TEST_F(GraphWindow, ClearAndClearWithoutGrid) {
  frmFunc& w = g();
  keys("K");
  press("cmdDraw");
  w.finishDraw();
  ASSERT_GT(penPixels(), 300);
  w.Clearwith();
  EXPECT_EQ(penPixels(), 0);
  // With no grid, column 198 matches the bare background at (100, 100).
  EXPECT_EQ(w.picture().pixelColor(198, 5), w.picture().pixelColor(100, 100)) << "no grid";
  EXPECT_EQ(w.windowTitle(), "Graph Mode  Y = K for X = K");
  press("cmdDraw");
  w.finishDraw();
  press("cmdClear");
  EXPECT_EQ(penPixels(), 0);
  EXPECT_EQ(w.picture().pixelColor(198, 5), w.lblosa->palette().color(QPalette::Window));
  EXPECT_EQ(w.windowTitle(), "Graph Mode");
  EXPECT_EQ(w.lblcap->text(), "Graph Mode");
}

// Besides the typed formula, the window keeps txtYs, its shown form (CbrK), and two context
// fields. Here those hold the text up to before the last closing bracket and up to the slash.
TEST_F(GraphWindow, KeysOfTheFormulaFields) {
  frmFunc& w = g();
  // K ^ ( 1 / 3 ): P is the power key, J and L the brackets.
  QTest::keyClick(w.txtY, Qt::Key_K);
  QTest::keyClick(w.txtY, Qt::Key_P);
  QTest::keyClick(w.txtY, Qt::Key_J);
  QTest::keyClick(w.txtY, Qt::Key_1, Qt::KeypadModifier);
  QTest::keyClick(w.txtY, Qt::Key_Slash, Qt::KeypadModifier);
  QTest::keyClick(w.txtY, Qt::Key_3);
  QTest::keyClick(w.txtY, Qt::Key_L);
  EXPECT_EQ(w.txtY->text(), "K^(1/3)");
  EXPECT_EQ(w.txtYs->text(), "CbrK");
  EXPECT_EQ(w.txtY3->text(), "K^(1/3");
  EXPECT_EQ(w.txtImenilac->text(), "K^(1");
  // The Evaluator window's copy follows.
  frmTast& t = Forms::get<frmTast>();
  // Each context field is mirrored into the Evaluator window, including its status label.
  EXPECT_EQ(t.txtY3->text(), "K^(1/3");
  EXPECT_EQ(t.txtY2->text(), "K^(1/3");
  EXPECT_EQ(t.txtImenilac->text(), "K^(1");
  EXPECT_EQ(t.lblY3->text(), "OK");
  // Every arrow moves the caret right; keys go in at the caret.
  w.txtY->setCursorPosition(0);
  // From position 0, Left moves the caret to 1, so the 2 goes in after K.
  QTest::keyClick(w.txtY, Qt::Key_Left);
  QTest::keyClick(w.txtY, Qt::Key_2);
  EXPECT_EQ(w.txtY->text(), "K2^(1/3)");
  // Typing does nothing by itself; a click answers with the message.
  QTest::keyClick(w.txtY, Qt::Key_A);
  EXPECT_EQ(w.txtY->text(), "K2^(1/3)");
  QTest::mouseClick(w.txtY, Qt::LeftButton);
  EXPECT_EQ(boxes_.last().prompt, "Use buttons to enter function.");
  // Delete clears the field and the context.
  QTest::keyClick(w.txtY, Qt::Key_Delete);
  EXPECT_EQ(w.txtY->text(), "");
  EXPECT_EQ(w.txtY3->text(), "1");
  EXPECT_EQ(t.txtY3->text(), "1");
  // Enter draws once.
  QTest::keyClick(w.txtY, Qt::Key_K);
  // Return starts exactly one draw, which is left busy until finishDraw.
  QTest::keyClick(w.txtY, Qt::Key_Return);
  EXPECT_TRUE(w.DrawBusy());
  w.finishDraw();
  EXPECT_EQ(w.windowTitle(), "Graph Mode  Y = K for X = K");
}

// The arrows move the caret in a formula of any length, also in one the box
// draws a part at a time.
TEST_F(GraphWindow, ArrowsMoveTheCaretInALongFormula) {
  frmFunc& w = g();
  // The formula is 10001 characters long. Left and then Up each move the caret one place right, so
  // it goes from 0 to 2.
  w.txtY->setText(QString(QStringLiteral("K+")).repeated(5000) + "K");
  w.txtY->setCursorPosition(0);
  QTest::keyClick(w.txtY, Qt::Key_Left);
  QTest::keyClick(w.txtY, Qt::Key_Up);
  EXPECT_EQ(w.txtY->cursorPosition(), 2);
}

TEST_F(GraphWindow, FunctionsListAndTargets) {
  frmFunc& w = g();
  // The list choice takes effect through C1_Click. After cmdSymbol_10 the field reads SinK.
  w.C1->setCurrentIndex(w.C1->findText("Sin"));
  w.C1_Click();
  press("cmdSymbol_10");
  EXPECT_EQ(w.txtY->text(), "SinK");
  // Choosing the X option retargets the keys to txtX. cmdbrisi then clears only X, and digniga
  // restores the Y target and X = K.
  QTest::mouseClick(w.optAlign[1], Qt::LeftButton);
  EXPECT_EQ(w.lblxy->text(), "X");
  press("cmdbrisi");
  EXPECT_EQ(w.txtX->text(), "");
  EXPECT_EQ(w.txtY->text(), "SinK");
  w.digniga();
  EXPECT_EQ(w.lblxy->text(), "Y");
  EXPECT_TRUE(w.optAlign[0]->isChecked());
  EXPECT_EQ(w.txtX->text(), "K");
}

// The target options are pictures that look pressed while chosen; a click
// anywhere on one chooses it.
TEST_F(GraphWindow, TargetOptionsArePicturesPressedWhileChosen) {
  // The window is shown so the options really paint. The grabs of the start state are compared
  // after one click and after digniga.
  frmFunc& w = Forms::show<frmFunc>();
  EXPECT_EQ(w.optAlign[0]->toolTip(), " Enter Y ");
  EXPECT_EQ(w.optAlign[1]->toolTip(), " Enter X  ");
  EXPECT_TRUE(w.optAlign[0]->text().isEmpty()) << "no caption beside a picture";
  const QImage chosenY = w.optAlign[0]->grab().toImage(), freeX = w.optAlign[1]->grab().toImage();
  QTest::mouseClick(w.optAlign[1], Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(w.optAlign[1]->isChecked());
  EXPECT_FALSE(w.optAlign[0]->isChecked());
  EXPECT_EQ(w.lblxy->text(), "X");
  EXPECT_NE(w.optAlign[0]->grab().toImage(), chosenY);
  EXPECT_NE(w.optAlign[1]->grab().toImage(), freeX);
  w.digniga();
  EXPECT_EQ(w.optAlign[0]->grab().toImage(), chosenY);
  EXPECT_EQ(w.optAlign[1]->grab().toImage(), freeX);
}

TEST_F(GraphWindow, WritesFromOtherWindowsRunTheChangeSteps) {
  frmFunc& w = g();
  // Writing the Y field from code still runs the change steps: txtYs turns 2*K^3 into 2*CubK.
  w.txtY->setText("2*K^3");  // a recent item or an example
  EXPECT_EQ(w.txtYs->text(), "2*CubK");
  w.setLblY3("");
  EXPECT_EQ(Forms::get<frmTast>().lblY3->text(), "");
}

TEST_F(GraphWindow, UnloadingEndsTheProgram) {
  g();
  // Unloading the window ends the program once. A new instance is then made, and closing it
  // through imclose during a draw ends again and stops the draw.
  EXPECT_TRUE(Forms::unload<frmFunc>());
  EXPECT_EQ(endCount(), 1);
  frmFunc& w = g();
  keys("K");
  press("cmdDraw");
  QTest::mouseClick(control<QWidget>(&w, "imclose"), Qt::LeftButton);
  EXPECT_EQ(endCount(), 2);
  EXPECT_FALSE(w.DrawBusy()) << "closing stops the draw";
}

TEST_F(GraphWindow, EvaluatorButtonOpensTheEvaluatorWindow) {
  // Command2, shown as Function Analize, opens the Evaluator window.
  press("Command2");
  EXPECT_TRUE(Forms::isVisible<frmTast>());
}

// The evaluator's limits hold for the formula as typed: one that passes them
// draws whole (numbers put in for K may make its texts far longer), and one
// beyond them is told and recorded nowhere.
class GraphLimits : public GraphWindow {
 protected:
  // The picture of a draw on a cleared plot.
  QImage drawn(const QString& y) {
    frmFunc& w = g();
    // The plot is cleared first, so each returned picture holds this curve and the grid only.
    w.cmdClear_Click();
    w.txtY->setText(y);
    w.cmdDraw_Click();
    w.finishDraw();
    return w.picture();
  }
  // A refusal with the evaluator's message, or with the message naming its
  // length, of a Y formula (or of an X formula beside the Y formula "K").
  void expectRefused(const QString& formula, const QString& message, bool x = false) {
    frmFunc& w = g();
    boxes_.clear();
    // Caption and picture are saved beforehand. A refusal must leave both unchanged, write no log
    // and no history, show exactly one box, and never start a draw.
    const QString caption = w.windowTitle();
    const QImage before = w.picture();
    w.txtY->setText(x ? QStringLiteral("K") : formula);
    w.txtX->setText(x ? formula : QStringLiteral("K"));
    w.cmdDraw_Click();
    EXPECT_FALSE(w.DrawBusy());
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_TRUE(boxes_.last().prompt.startsWith(message)) << boxes_.last().prompt.toStdString();
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_EQ(w.picture(), before);
    EXPECT_FALSE(QFile::exists(dir_.filePath("GraphLog.txt")));
    EXPECT_EQ(w.rtb->toPlainText(), "");
  }
};

TEST_F(GraphLimits, AFormulaWithinTheLimitsDrawsWhole) {
  QString same = "SinK";
  while (same.size() + 4 <= 19996) same += "+K-K";
  same += "+00";
  ASSERT_EQ(same.size(), 19999);
  const QImage expected = drawn("SinK");
  EXPECT_EQ(drawn(same), expected) << "no gaps";
  // Recorded whole (the caption shows so long a formula shortened).
  const auto recent = modRecent::itemsOf(Forms::get<frmZoom>(), "mnuRecent", "mnuSeparator2");
  EXPECT_EQ(modRecent::entry(recent.items[0]), same);
  // 255 nested bracket pairs still evaluate, and draw the same picture as K.
  const QString deepest = QString(255, '(') + "K" + QString(255, ')');
  EXPECT_EQ(drawn(deepest), drawn("K"));
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(GraphLimits, AFormulaBeyondTheLimitsIsToldAndRecordedNowhere) {
  // One more level, 256 pairs, is refused with the evaluator's message.
  expectRefused(QString(256, '(') + "K" + QString(256, ')'), "Can't evaluate.");
  QString million = "K";
  while (million.size() < 1000000) million += "+K";
  expectRefused(million, formula::TooLongMessage(million.size(), 32767));
  // The same limit holds for an over-long X formula drawn beside Y = K.
  expectRefused(million, formula::TooLongMessage(million.size(), 32767), true);
  const auto recent = modRecent::itemsOf(Forms::get<frmZoom>(), "mnuRecent", "mnuSeparator2");
  EXPECT_EQ(modRecent::entry(recent.items[0]), "");
  EXPECT_FALSE(g().GraphDrawn());
}

TEST_F(GraphLimits, ARecentEntryBeyondTheLimitsIsToldAndNotPushedAgain) {
  QString million = "K";
  while (million.size() < 1000000) million += "+K";
  // A recent entry that is already too long is seeded into the settings, with X = K beside it.
  settings::RegSaveSetting("Recent Functions", "Recent1", million);
  settings::RegSaveSetting("Recent Functions", "RecentX1", "K");
  const auto recent = modRecent::itemsOf(Forms::get<frmZoom>(), "mnuRecent", "mnuSeparator2");
  // Choosing it is refused with the length message. The entry stays first and is not pushed again,
  // so the second slot stays empty.
  g().mnuRecent_Click(1);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt, formula::TooLongMessage(million.size(), 32767));
  EXPECT_EQ(modRecent::entry(recent.items[0]), million);
  EXPECT_EQ(modRecent::entry(recent.items[1]), "") << "not pushed again";
  EXPECT_EQ(g().windowTitle(), "Graph Mode ");
  EXPECT_FALSE(QFile::exists(dir_.filePath("GraphLog.txt")));
}

}  // namespace
