// The keypad calculator window: wiring of the keys, focus, memory and its
// indicator, copy, Exit, the mode switches and the single-instance check.
#include "calculators/form1.h"
#include "calculators/frmcomplex.h"
#include "calculators/picturebutton.h"
#include "common/runtime.h"
#include "evaluator/frmtast.h"
#include "graph/frmfunc.h"
#include "keypadtestutil.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMap>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Builds on WindowTest, whose boxes_, dir_, endCount() and expectOneMessage the tests use. A dot
// decimal sign is added for each test and cleared after the base teardown.
class Form1Test : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    rt::setDecimalSign(QLatin1Char('.'));
  }
  void TearDown() override {
    WindowTest::TearDown();
    rt::setDecimalSign(QChar());
  }

  // Every access goes through Forms::get. The first call loads the window without showing it,
  // which LoadStep and SecondInstanceInTheSameSession rely on.
  Form1& form() { return Forms::get<Form1>(); }
  template <class T = QWidget>
  T* ctl(const char* name) {
    return control<T>(&form(), QString::fromLatin1(name));
  }
  // Label4 is the visible display; Readout is the locked line edit that takes the keyboard.
  QString display() { return ctl<QLabel>("Label4")->text(); }
  QLineEdit* readout() { return ctl<QLineEdit>("Readout"); }
  // isHidden reads the control's own hidden flag, so this works before the window itself is shown.
  bool shown(const char* name) { return !ctl(name)->isHidden(); }
  // Equal cache keys mean the control shows the very image held by the named Image control, so
  // faces are compared without looking at pixels.
  qint64 pictureKey(const char* name) {
    QWidget* w = ctl(name);
    if (auto* b = qobject_cast<PictureButton*>(w)) return b->Picture().cacheKey();
    return qobject_cast<Image*>(w)->Picture().cacheKey();
  }

  // Clicks keys given by their symbols ("7", "+", "=", ".", "+/-", "CE", "C")
  // or by their control names ("cmdsing").
  void press(const QString& keys) {
    // Tokens are separated by spaces. Symbols map to control names, and an unknown token is used
    // as a control name itself. An all-digit token is clicked one digit at a time, so "30" presses
    // Number_3, then Number_0. A failed ASSERT returns only from press.
    static const QMap<QString, QString> names = {
        {"/", "Operator_0"},  {"+", "Operator_1"},   {"X", "Operator_2"},     {"-", "Operator_3"},
        {"=", "Operator_4"},  {"Exp", "Operator_5"}, {"nR", "Operator_6"},    {"%", "Operator_7"},
        {"%i", "Operator_8"}, {".", "Decimal"},      {"+/-", "cmdPlusMinus"}, {"CE", "CancelEntry"},
        {"C", "cmdClearAll"}, {"1/x", "cmdOver"}};
    for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (std::all_of(k.begin(), k.end(), [](QChar c) { return c.isDigit(); })) {
        for (QChar c : k)
          QTest::mouseClick(ctl(qPrintable("Number_" + QString(c))), Qt::LeftButton);
      } else {
        auto* b = ctl<QAbstractButton>(qPrintable(names.value(k, k)));
        ASSERT_NE(b, nullptr);
        b->click();
      }
    }
  }

  // The move is built with no buttons held and sent straight to the widget, so its handler has run
  // by the time sendMove returns.
  void sendMove(QWidget* w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
  }
};

// The load step alone leaves the window hidden, the degree set shown, Inv off, Deg on, the memory
// indicator hidden and its timer stopped. The readout lies outside the window rectangle.
TEST_F(Form1Test, LoadStep) {
  Form1& f = form();
  EXPECT_EQ(f.objectName(), "Form1");
  EXPECT_EQ(f.windowTitle(), "Orvalis");
  EXPECT_EQ(f.size(), QSize(210, 269));
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(display(), "0.");
  EXPECT_EQ(readout()->text(), "0.");
  EXPECT_TRUE(readout()->isReadOnly());
  EXPECT_FALSE(f.rect().intersects(readout()->geometry()));  // never seen
  EXPECT_FALSE(f.persistentImage().isNull());
  EXPECT_FALSE(ctl<QCheckBox>("Check1")->isChecked());
  EXPECT_TRUE(ctl<QCheckBox>("Check2")->isChecked());
  for (const char* k : {"cmdsing", "cmdCosg", "cmdtang", "cmdcotg"}) EXPECT_TRUE(shown(k)) << k;
  for (const char* k :
       {"cmdSinr", "cmdcosr", "cmdtanr", "cmdcotr", "cmdasin", "cmdacos", "cmdatan", "cmdacot"})
    EXPECT_FALSE(shown(k)) << k;
  EXPECT_FALSE(shown("Label2"));
  EXPECT_FALSE(ctl<QTimer>("Timer1")->isActive());
  EXPECT_EQ(ctl<QLabel>("Label2")->text(), "M");
  // Image4 is the empty-memory face of the store key; MemoryStoreRecallClear expects Image3 once a
  // value is kept.
  EXPECT_EQ(pictureKey("cmdMemory1"), pictureKey("Image4"));
  EXPECT_EQ(pictureKey("cmddeg"), pictureKey("Image2"));
  EXPECT_EQ(pictureKey("cmdinv"), pictureKey("Image6"));
  // The lookup tables and the tooltips.
  for (int i = 0; i <= 9; ++i)
    EXPECT_EQ(ctl<QLabel>(qPrintable(QString("Label1_%1").arg(i)))->text(), QString::number(i));
  const char* symbols[] = {"/", "+", "X", "-", "=", "Exp", "nR", "%", "%i"};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(ctl<QLabel>(qPrintable(QString("Label3_%1").arg(i)))->text(), symbols[i]);
  EXPECT_EQ(ctl("Operator_6")->toolTip(), " n-th Root of A (A nR n = ) ");
  EXPECT_EQ(ctl("cmdconv")->toolTip(), "Convert Deg to Rad and viceversa");
  EXPECT_EQ(ctl("img")->toolTip(), " Graph Mode ");
  // Every other control exists by its name.
  for (const char* name :
       {"Image1",    "Image3",     "Image5",     "Image7",     "Image8", "Image9",
        "Image10",   "im1c",       "im1cd",      "im1ev",      "im1evd", "im1g",
        "im1gd",     "lblMemory1", "cmdcopy",    "cmdExit",    "cmdlog", "Command3",
        "cmdfaktor", "pi",         "cmdMemory2", "cmdMemory3", "imc",    "imev"})
    EXPECT_NE(ctl(name), nullptr);
}

// Operators act left to right as they are pressed: 2 + 3 gives 5, then × 4 gives 20. Focus goes
// back to the readout after a click.
TEST_F(Form1Test, KeysComputeAndKeepTheKeyboard) {
  Forms::show<Form1>();
  press("2 + 3 X 4 =");
  EXPECT_EQ(display(), "20");
  EXPECT_EQ(form().focusWidget(), readout());
  press("C 6 / 0 =");
  EXPECT_EQ(display(), "0.");
  expectOneMessage(boxes_, "Division by zero?!", vbExclamation);
  // The numeric keypad reaches the same keys; main-keyboard digits do nothing.
  boxes_.clear();
  // Keypad 7, then main-keyboard 8 (ignored), keypad + and keypad 1 give 7 + 1 = 8. Delete then
  // clears the display and leaves the pending operator a single space.
  QTest::keyClick(readout(), Qt::Key_7, Qt::KeypadModifier);
  QTest::keyClick(readout(), Qt::Key_8);
  QTest::keyClick(readout(), Qt::Key_Plus, Qt::KeypadModifier);
  QTest::keyClick(readout(), Qt::Key_1, Qt::KeypadModifier);
  QTest::keyClick(readout(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(display(), "8");
  QTest::keyClick(readout(), Qt::Key_Delete);
  EXPECT_EQ(display(), "0.");
  EXPECT_EQ(Forms::vars<Form1>().engine.PendingOperator(), " ");
  EXPECT_EQ(readout()->text(), "0.");  // the locked box takes no typing
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(Form1Test, ScientificKeysAndModes) {
  Forms::show<Form1>();
  // Sine in degree mode: sin 30° = 0.5.
  press("30 cmdsing");
  EXPECT_EQ(display(), "0.5");
  press("7");  // a result ends the entry
  EXPECT_EQ(display(), "7.");
  // tan 45° = 1, plus 1 gives 2.
  press("C 45 cmdtang + 1 =");
  EXPECT_EQ(display(), "2");

  // Deg/Rad shows the radian set and the Rad face; the readout stays.
  press("C pi cmddeg");
  EXPECT_EQ(display(), "3.14159265358979");
  EXPECT_FALSE(ctl<QCheckBox>("Check2")->isChecked());
  EXPECT_EQ(pictureKey("cmddeg"), pictureKey("Image1"));
  for (const char* k : {"cmdSinr", "cmdcosr", "cmdtanr", "cmdcotr"}) EXPECT_TRUE(shown(k)) << k;
  for (const char* k : {"cmdsing", "cmdCosg", "cmdtang", "cmdcotg"}) EXPECT_FALSE(shown(k)) << k;
  press("cmdSinr");
  EXPECT_EQ(display(), "0");

  // Inv: only the inverse set, Deg/Rad disabled with the face of the unit in force.
  press("cmdinv");
  EXPECT_TRUE(ctl<QCheckBox>("Check1")->isChecked());
  EXPECT_EQ(pictureKey("cmdinv"), pictureKey("Image5"));
  EXPECT_FALSE(ctl("cmddeg")->isEnabled());
  EXPECT_EQ(pictureKey("cmddeg"), pictureKey("Image1"));
  for (const char* k : {"cmdasin", "cmdacos", "cmdatan", "cmdacot"}) EXPECT_TRUE(shown(k)) << k;
  for (const char* k :
       {"cmdsing", "cmdSinr", "cmdCosg", "cmdcosr", "cmdtang", "cmdtanr", "cmdcotg", "cmdcotr"})
    EXPECT_FALSE(shown(k)) << k;
  // The minus key before 1 makes the entry -1, and asin(-1) = -π/2. acot 1 = π/4.
  press("C - 1 cmdasin");
  EXPECT_EQ(display(), "-1.5707963267949");
  press("C 1 cmdacot");
  EXPECT_EQ(display(), "0.785398163397448");
  press("C . 5 cmdacos");
  // The argument of the last inverse function is kept in InverseArgument.
  EXPECT_DOUBLE_EQ(Forms::vars<Form1>().InverseArgument, 0.5);

  // Inv off in radian mode: the radian set and the Rad face come back.
  press("cmdinv");
  EXPECT_TRUE(ctl("cmddeg")->isEnabled());
  EXPECT_FALSE(ctl<QCheckBox>("Check2")->isChecked());
  EXPECT_EQ(pictureKey("cmddeg"), pictureKey("Image1"));
  EXPECT_EQ(pictureKey("cmdinv"), pictureKey("Image6"));
  for (const char* k : {"cmdSinr", "cmdcosr", "cmdtanr", "cmdcotr"}) EXPECT_TRUE(shown(k)) << k;
  for (const char* k : {"cmdasin", "cmdacos", "cmdatan", "cmdacot", "cmdsing"})
    EXPECT_FALSE(shown(k)) << k;

  // The conversion key converts the number only.
  press("C pi cmdconv");
  EXPECT_EQ(display(), "180");
  EXPECT_FALSE(ctl<QCheckBox>("Check2")->isChecked());
  press("C cmdcotr");  // the cotangent of 0: reported, the readout kept
  EXPECT_EQ(display(), "0.");
  EXPECT_EQ(boxes_.last().prompt, "Invalid input.");
  // 5! = 120, and log10 1000 = 3.
  press("C 5 cmdfaktor");
  EXPECT_EQ(display(), " 120");
  press("C 1000 cmdlog");
  EXPECT_EQ(display(), "3");
  EXPECT_EQ(form().focusWidget(), readout());
}

// A store starts the 900 ms blink timer, writes the value's text to lblMemory1, shows the M label
// and swaps the key face to Image3.
TEST_F(Form1Test, MemoryStoreRecallClear) {
  Forms::show<Form1>();
  auto* timer = ctl<QTimer>("Timer1");
  press("1 2 cmdMemory1");
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 900);
  EXPECT_EQ(ctl<QLabel>("lblMemory1")->text(), "12");
  EXPECT_TRUE(shown("Label2"));
  EXPECT_EQ(pictureKey("cmdMemory1"), pictureKey("Image3"));
  EXPECT_DOUBLE_EQ(Forms::vars<Form1>().memory, 12);

  // Recall: the number is the entry being entered; a digit then starts anew.
  press("C cmdMemory2");
  EXPECT_EQ(display(), "12");
  EXPECT_EQ(Forms::vars<Form1>().engine.entry().EntryState, keypad::EntryKind::Nums);
  press("5");
  EXPECT_EQ(display(), "5.");
  // A recalled value also serves as the second operand: 3 + 12 = 15.
  press("C 3 + cmdMemory2 =");
  EXPECT_EQ(display(), "15");

  // The tooltip of "M" shows the stored value's text.
  sendMove(ctl("Label2"), QPoint(2, 2));
  EXPECT_EQ(ctl("Label2")->toolTip(), "12");

  // Clearing stops the blink and brings back the empty face. A recall then reports an empty memory
  // and leaves 15 on the display.
  press("cmdMemory3");
  EXPECT_FALSE(timer->isActive());
  EXPECT_FALSE(shown("Label2"));
  EXPECT_EQ(ctl<QLabel>("lblMemory1")->text(), "");
  EXPECT_EQ(pictureKey("cmdMemory1"), pictureKey("Image4"));
  press("cmdMemory2");
  expectOneMessage(boxes_, "Memory is empty.", vbInformation);
  EXPECT_EQ(display(), "15");
}

// Each case empties the memory first and clears the box log after its keys, so only the store's
// own message is counted. In "C 5 X -" the minus after X starts a new entry holding just "-".
TEST_F(Form1Test, RefusedStores) {
  Forms::show<Form1>();
  struct Case {
    const char* keys;
    const char* message;
  };
  // Zero is never stored, whatever its text; a lone "-" is no number.
  const Case cases[] = {{"C", "Can't add null result."},
                        {"C -", "Can't add null result."},
                        {"C 0 . 0", "Can't add null result."},
                        {"C 5 X -", "Invalid input."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    press("cmdMemory3");
    press(c.keys);
    boxes_.clear();
    press("cmdMemory1");
    expectOneMessage(boxes_, c.message, vbInformation);
    EXPECT_TRUE(ctl<QTimer>("Timer1")->isActive());  // every store attempt starts the blink
    EXPECT_FALSE(shown("Label2"));
    EXPECT_EQ(ctl<QLabel>("lblMemory1")->text(), "");
  }
}

// Each call of Timer1_Timer swaps the label between blue (0, 0, 192) and yellow (255, 255, 0); two
// direct calls bring it back to blue. During the 1 s wait the 900 ms timer fires once and makes it
// yellow again.
TEST_F(Form1Test, IndicatorBlinks) {
  Forms::show<Form1>();
  press("7 cmdMemory1");
  auto* label2 = ctl<QLabel>("Label2");
  const auto color = [label2] { return label2->palette().color(QPalette::WindowText); };
  EXPECT_EQ(color(), QColor(0, 0, 192));
  form().Timer1_Timer();
  EXPECT_EQ(color(), QColor(255, 255, 0));
  form().Timer1_Timer();
  EXPECT_EQ(color(), QColor(0, 0, 192));
  // The timer drives the blink.
  QTest::qWait(1000);
  EXPECT_EQ(color(), QColor(255, 255, 0));
}

// The clipboard is seeded first, so the check sees text written by the copy key, without a
// trailing decimal sign.
TEST_F(Form1Test, CopyPutsTheEntryOnTheClipboard) {
  Forms::show<Form1>();
  desktop::setClipboardText("before");
  press("1 2 . 5 cmdcopy");
  EXPECT_EQ(desktop::clipboardText(), "12.5");
  EXPECT_EQ(form().focusWidget(), readout());
}

// With Graph Mode not visible, Exit ends the program once.
TEST_F(Form1Test, ExitEndsWhenGraphModeIsHidden) {
  Forms::show<Form1>();
  press("cmdExit");
  EXPECT_EQ(endCount(), 1);
  EXPECT_TRUE(Forms::isLoaded<frmFunc>());  // reading its visibility loaded it
  EXPECT_FALSE(Forms::isVisible<frmFunc>());
}

// The guard's false answer stops the end: nothing ends, and the window stays visible.
TEST_F(Form1Test, ExitAsksTheNotepadFirst) {
  QObject notepad;
  App::addEndGuard(&notepad, [] { return false; });  // the notepad's Cancel
  Forms::show<Form1>();
  press("cmdExit");
  EXPECT_EQ(endCount(), 0);
  EXPECT_TRUE(Forms::isVisible<Form1>());
}

// Exit with Graph Mode shown unloads the window; the engine and the memory
// value outlive it, while the load step starts the window afresh.
TEST_F(Form1Test, ExitUnloadsBesideGraphModeAndReloadKeepsTheEngine) {
  // Graph Mode is shown first, so Exit unloads only this window.
  Forms::show<frmFunc>();
  Forms::show<Form1>();
  press("4 cmdMemory1 C 9 +");
  press("cmdExit");
  // Deferred deletions are flushed so the unload is complete before isLoaded is checked.
  Forms::flushDeletes();
  EXPECT_EQ(endCount(), 0);
  EXPECT_FALSE(Forms::isLoaded<Form1>());

  Forms::show<Form1>();
  EXPECT_EQ(display(), "0.");
  EXPECT_FALSE(shown("Label2"));
  EXPECT_EQ(ctl<QLabel>("lblMemory1")->text(), "");
  EXPECT_FALSE(ctl<QTimer>("Timer1")->isActive());
  // The value 4 survives the reload, yet recall still reports an empty memory. The pending + with
  // 9 completes as 9 + 1 = 10.
  EXPECT_DOUBLE_EQ(Forms::vars<Form1>().memory, 4);
  EXPECT_EQ(Forms::vars<Form1>().engine.PendingOperator(), "+");
  press("cmdMemory2");
  expectOneMessage(boxes_, "Memory is empty.", vbInformation);
  press("1 =");
  EXPECT_EQ(display(), "10");
}

// Storing 42 does not end the entry, so the 5 after it makes "425.". Each mode button hides this
// window without unloading it and shows its target. On return the entry and the memory are as they
// were.
TEST_F(Form1Test, ModeButtonsSwitchAndKeepTheCalculator) {
  struct Case {
    const char* button;
    std::function<bool()> targetVisible;
  };
  const Case cases[] = {{"imc", [] { return Forms::isVisible<frmComplex>(); }},
                        {"imev", [] { return Forms::isVisible<frmTast>(); }},
                        {"img", [] { return Forms::isVisible<frmFunc>(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Forms::show<Form1>();
    press("C 4 2 cmdMemory1 5");
    QTest::mouseClick(ctl(c.button), Qt::LeftButton);
    EXPECT_FALSE(Forms::isVisible<Form1>());
    EXPECT_TRUE(Forms::isLoaded<Form1>());
    EXPECT_TRUE(c.targetVisible());
    Forms::show<Form1>();
    EXPECT_EQ(display(), "425.");
    press("cmdMemory2");
    EXPECT_EQ(display(), "42");
  }
}

// A press swaps a mode button to its pressed face, and several can be pressed at once. Only a move
// over cmdconv, cmdExit, pi or the window body restores all three normal faces.
TEST_F(Form1Test, ModeButtonFacesAndTheirReset) {
  Forms::show<Form1>();
  auto* imc = ctl<Image>("imc");
  QTest::mousePress(imc, Qt::LeftButton);
  EXPECT_EQ(pictureKey("imc"), pictureKey("im1cd"));
  QTest::mousePress(ctl("imev"), Qt::LeftButton);
  EXPECT_EQ(pictureKey("imev"), pictureKey("im1evd"));
  // A move over a key that is not one of the three resetting ones changes nothing.
  sendMove(ctl("Number_5"), QPoint(3, 3));
  EXPECT_EQ(pictureKey("imc"), pictureKey("im1cd"));
  // A move over cmdconv, cmdExit, pi or the body puts the normal faces back.
  for (const char* over : {"cmdconv", "cmdExit", "pi", "Form1"}) {
    SCOPED_TRACE(over);
    QTest::mousePress(imc, Qt::LeftButton);
    QWidget* w = QString(over) == "Form1" ? static_cast<QWidget*>(&form()) : ctl(over);
    sendMove(w, QString(over) == "Form1" ? QPoint(100, 100) : QPoint(3, 3));
    EXPECT_EQ(pictureKey("imc"), pictureKey("im1c"));
    EXPECT_EQ(pictureKey("imev"), pictureKey("im1ev"));
    EXPECT_EQ(pictureKey("img"), pictureKey("im1g"));
  }
}

// tryLock(0) takes the lock at once or fails. Pointing the instance check at this held lock makes
// the load step see a running instance, show the warning, request the end and stop before the
// persistent image is made.
TEST_F(Form1Test, SecondInstanceInTheSameSession) {
  QLockFile running(dir_.filePath("instance.lock"));
  ASSERT_TRUE(running.tryLock(0));
  // The lock is held by this very process: let it look like another one's.
  App::setInstanceLockPathForTesting(dir_.filePath("instance.lock"));
  form();
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.last().prompt, "Orvalis is already running!");
  EXPECT_EQ(boxes_.last().title, "Orvalis Warning");
  EXPECT_EQ(boxes_.last().icon(), vbExclamation);
  EXPECT_EQ(endCount(), 1);
  EXPECT_TRUE(form().persistentImage().isNull());  // nothing after the check ran
}

// A second start of the program while one runs shows the warning and ends;
// the running one is not touched.
TEST_F(Form1Test, SecondProcessEndsWithTheWarning) {
  // The runtime directory is pointed at a fresh temporary folder, so the lock file of the child
  // processes lives there and no other running copy is seen. The offscreen platform needs no
  // display. Leak detection is off so a leak report cannot change the exit code.
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  // Each probe run must finish within 60 s with exit code 0. Its trimmed output reports either
  // that it started or the warning's prompt, title and icon followed by "ended".
  const auto probe = [&env] {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(INSTANCE_PROBE_EXE, {});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
  };
  EXPECT_EQ(probe(), "running");  // alone it starts

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(ORVALIS_EXE, {});
  ASSERT_TRUE(first.waitForStarted(10000));
  const QString lock = runtime.filePath("orvalis.instance.lock");
  // Waits up to 600 × 50 ms = 30 s for the first process to create its lock.
  for (int i = 0; i < 600 && !QFile::exists(lock); ++i) QTest::qWait(50);
  ASSERT_TRUE(QFile::exists(lock));

  // The second start shows the warning with the exclamation icon and ends, while the first process
  // is still running afterwards.
  EXPECT_EQ(probe(),
            QString("Orvalis is already running!|Orvalis Warning|%1\nended").arg(vbExclamation));
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished(10000);
}

}  // namespace
