/*
 * Drives the frmAnaliza window through its own widgets and checks what the user would see: the
 * analysis text, result boxes, message boxes recorded in boxes_, and the FuncAnal.txt log in the
 * test folder dir_. Each test gets four scripted FakeEngines, made before the window is fetched so
 * that the window's analysis takes its evaluators from them. Function 1 answers the sampled x
 * minus 1 unless a test scripts it otherwise. rootScan and finishScanNow run a scan to its end
 * without waiting on the event loop, while the Esc test lets the scan run in slices between
 * events.
 */
#include "analysis/frmanaliza.h"
#include "formula/formulalength.h"
#include "integral/frmintegral.h"
#include "notepad/mathpad.h"
#include "platform/application.h"
#include "platform/textblocks.h"
#include "support/fakeengine.h"
#include "support/filesizelimit.h"
#include "support/notwritten.h"
#include "support/programfolder.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <optional>

#include <gtest/gtest.h>

namespace {

class FrmAnalizaTest : public WindowTest {
 protected:
  // The engines are made before Forms::get so they are in place when the window builds its
  // analysis. The script set last applies to Evaluator1 of that analysis only.
  void SetUp() override {
    WindowTest::SetUp();
    // Kept in an optional so the four engines can be made here, after the base SetUp, rather than
    // when the fixture is constructed.
    engines_.emplace(4);
    // The window belongs to Forms, and this pointer is only a handle to it. A test that unloads
    // and reloads the window must fetch it again.
    w = &Forms::get<frmAnaliza>();
    // Function 1 is x - 1 wherever a number stands for x.
    fake(0).script = [](const std::string& t, double) { return FakeEngine::argument(t) - 1; };
  }
  // Sets the text at once, with no key events, so nothing the box does on typing runs.
  void type(QLineEdit* box, const QString& text) { box->setText(text); }
  // Returns "<missing>" when the file cannot be opened, so a test can tell a log that was never
  // written from an empty one.
  QString readLog() {
    QFile f(dir_.filePath(QStringLiteral("FuncAnal.txt")));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
  }
  // Range [0;2] with step 0.5 gives the samples 0, 0.5 and 1. With function 1 scripted as x - 1,
  // these answer -1, -0.5 and 0, so the scan stops at x = 1. finishScanNow runs the rest of the
  // scan at once.
  void rootScan(const QString& f1) {
    type(w->txtformula, f1);
    type(w->txtdole, QStringLiteral("0"));
    type(w->txtgore, QStringLiteral("2"));
    w->Combo1->setEditText(QStringLiteral("0.5"));
    QTest::mouseClick(w->Image1, Qt::LeftButton);
    w->finishScanNow();
  }

  // Indexed through fake(), which reads the engine the window's analysis holds in that slot.
  std::optional<FakeEngines> engines_;
  // Evaluator1 to Evaluator4 of the window's analysis.
  FakeEngine& fake(int i) { return (*engines_)[static_cast<std::size_t>(i)]; }
  frmAnaliza* w = nullptr;
};

}  // namespace

// Checks the loaded window: its title and size, that every control can be found by its object
// name, the start values of the boxes and ticks, the five steps in Combo1 and the 43 function
// names in C1.
TEST_F(FrmAnalizaTest, LoadsWithItsControlsByName) {
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Function Analize"));
  EXPECT_EQ(w->size(), QSize(389, 380));
  for (const char* name :
       {"Label16",    "immini",   "Image7",    "imc",        "Frame1",      "Label1",    "Check1",
        "txtformula", "Label15",  "Check2",    "txtfunc2",   "Label2",      "Label3",    "txtdole",
        "Label4",     "txtgore",  "Label5",    "Combo1",     "C1",          "Image1",    "Image2",
        "Image4",     "Image5",   "Image10",   "Image3",     "Image6",      "txtroot",   "pb1",
        "cmdNula",    "Command3", "cmdinters", "cmdypresek", "cmdprint",    "Command1",  "txtX",
        "txtnula",    "txtnulao", "Text3",     "Text3a",     "txtformula2", "txtfunc2a", "Text1",
        "Text2",      "Text9",    "Text9a",    "txtrez",     "txtrez2",     "nlevo",     "ndesno",
        "txtlevo",    "txtdesno", "Text15",    "Text16",     "lblroot",     "rtfroot",   "imrootd",
        "imrootg",    "immaxd",   "immaxg",    "imyintd",    "imyintg",     "iminsd",    "iminsg",
        "Image8",     "Image9",   "imsaved",   "imsaveg",    "imintd",      "imintg",    "imcm",
        "imcmin",     "imclose"})
    control(w, QString::fromLatin1(name));
  EXPECT_EQ(w->txtX->text(), QStringLiteral("x"));
  EXPECT_EQ(w->txtnulao->text(), QStringLiteral("0"));
  EXPECT_TRUE(w->Check1->isChecked());
  EXPECT_FALSE(w->Check2->isChecked());
  EXPECT_TRUE(w->pb1->isHidden());
  EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("0.001"));
  EXPECT_EQ(w->Combo1->count(), 5);
  EXPECT_EQ(w->Combo1->itemText(4), QStringLiteral("0.00001"));
  EXPECT_EQ(w->C1->currentText(), QStringLiteral("Functions"));
  // An ASSERT, because the checks after it read items 0 to 42 and would go past the list if it
  // were shorter.
  ASSERT_EQ(w->C1->count(), 43);
  EXPECT_EQ(w->C1->itemText(0), QStringLiteral("Abs"));
  EXPECT_EQ(w->C1->itemText(42), QStringLiteral("Tan"));
  // Each name is compared with the one before it, ignoring case, so the list must never go down;
  // equal neighbours pass.
  for (int i = 1; i < 43; ++i)
    EXPECT_LE(w->C1->itemText(i - 1).compare(w->C1->itemText(i), Qt::CaseInsensitive), 0);
}

// C1_Click puts the chosen name into the box whose tick is set. A change to function 1 empties the
// range and sets the step back; a change to function 2 leaves them alone.
TEST_F(FrmAnalizaTest, FunctionsListInsertsIntoTheTickedBox) {
  type(w->txtdole, QStringLiteral("-1"));
  type(w->txtgore, QStringLiteral("1"));
  w->Combo1->setEditText(QStringLiteral("0.1"));
  const int sin = w->C1->findText(QStringLiteral("Sin"));
  w->C1->setCurrentIndex(sin);
  w->C1_Click();
  EXPECT_EQ(w->txtformula->text(), QStringLiteral("Sin"));
  // Function 1 changed: range emptied, step back to 0.001.
  EXPECT_EQ(w->txtdole->text(), QString());
  EXPECT_EQ(w->txtgore->text(), QString());
  EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("0.001"));

  type(w->txtdole, QStringLiteral("-1"));
  // A click in function 2's box moves the tick there from function 1.
  QTest::mouseClick(w->txtfunc2, Qt::LeftButton);
  EXPECT_TRUE(w->Check2->isChecked());
  EXPECT_FALSE(w->Check1->isChecked());
  w->C1_Click();
  EXPECT_EQ(w->txtfunc2->text(), QStringLiteral("Sin"));
  // The lower bound typed after the first insertion survives, because only a change to function 1
  // clears the range.
  EXPECT_EQ(w->txtdole->text(), QStringLiteral("-1"));

  // Unticking the ticked box leaves both unticked: names then go nowhere.
  w->Check2->setChecked(false);
  // With no box ticked, both boxes keep the "Sin" they already held.
  w->C1_Click();
  EXPECT_EQ(w->txtformula->text(), QStringLiteral("Sin"));
  EXPECT_EQ(w->txtfunc2->text(), QStringLiteral("Sin"));
  // Setting both ticks leaves only Check2 set: ticking one box clears the other, so at most one is
  // ever ticked.
  w->Check1->setChecked(true);
  w->Check2->setChecked(true);
  EXPECT_FALSE(w->Check1->isChecked());
}

// The root button first turns "0*pi" into the plain number 0 and then scans. While it scans, the
// busy cursor is shown and Frame1 is disabled. After finishScanNow both go back. The samples 0,
// 0.5 and 1 give -1, -0.5 and 0, so the first zero is at x = 1, and that is reported in the text,
// in lblroot and in the box.
TEST_F(FrmAnalizaTest, RootButtonReducesTheBoundsAndScans) {
  type(w->txtformula, QStringLiteral("K-1"));
  type(w->txtdole, QStringLiteral("0*pi"));
  type(w->txtgore, QStringLiteral("2"));
  w->Combo1->setEditText(QStringLiteral("0.5"));
  QTest::mouseClick(w->Image1, Qt::LeftButton);
  EXPECT_TRUE(w->scanning());
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(w->Frame1->isEnabled());
  w->finishScanNow();
  EXPECT_FALSE(w->scanning());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(w->Frame1->isEnabled());
  EXPECT_EQ(w->txtdole->text(), QStringLiteral("0"));
  EXPECT_EQ(w->txtroot->toPlainText(),
            QStringLiteral("\n\nRoot(s) for y = K-1 in range x = [0;2] with Step = 0.5\nx = 1"));
  EXPECT_EQ(w->lblroot->text(), QStringLiteral("1"));
  // Text3 keeps the last text sent to the evaluator, and txtformula2 keeps function 1 rewritten
  // with x.
  EXPECT_EQ(w->Text3->text(), QStringLiteral("(1)-1"));
  EXPECT_EQ(w->txtformula2->text(), QStringLiteral("(x)-1"));
  EXPECT_EQ(w->txtnula->text(), QStringLiteral("1"));
  EXPECT_TRUE(w->pb1->isHidden());
  EXPECT_EQ(boxes_.last().prompt, QStringLiteral("Function y = K-1\nhas root in x = 1."));

  // A bound that cannot be evaluated stops the command and keeps the text.
  type(w->txtgore, QStringLiteral("2+"));
  boxes_.clear();
  // Image2 reduces the bounds first, so "2+" stops it before any scan begins. Exactly one Error
  // box is shown.
  QTest::mouseClick(w->Image2, Qt::LeftButton);
  EXPECT_FALSE(w->scanning());
  EXPECT_EQ(w->txtgore->text(), QStringLiteral("2+"));
  EXPECT_EQ(boxes_.last().title, QStringLiteral("Error"));
  EXPECT_EQ(boxes_.shown().size(), 1u);
}

// Function 1 always answers 1, so there is never a root. A range of 0 to 1e9 with step 0.001 makes
// about 1e12 samples, far more than a 50 ms wait can cover. This keeps the scan running while the
// test sends Esc and, later, closes the window.
TEST_F(FrmAnalizaTest, EscStopsALongScanAndTheWindowStaysResponsive) {
  fake(0).script = [](const std::string&, double) { return 1.0; };
  type(w->txtformula, QStringLiteral("x"));
  type(w->txtdole, QStringLiteral("0"));
  type(w->txtgore, QStringLiteral("1000000000"));
  w->Combo1->setEditText(QStringLiteral("0.001"));
  w->show();
  QTest::mouseClick(w->Image1, Qt::LeftButton);
  ASSERT_TRUE(w->scanning());
  // Events run between slices: the progress bar shows.
  QTest::qWait(50);
  EXPECT_TRUE(w->scanning());
  EXPECT_TRUE(w->pb1->isVisible());
  // Esc is sent to the analysis text. QTRY_VERIFY then polls while events run, until the scan has
  // ended.
  QTest::keyClick(w->txtroot, Qt::Key_Escape);
  QTRY_VERIFY(!w->scanning());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(w->pb1->isHidden());
  // The text says the scan was stopped: it reads neither as a failure nor as a result.
  EXPECT_TRUE(w->txtroot->toPlainText().endsWith(
      QStringLiteral("with Step = 0.001\nStopped by the user (Esc).")));
  EXPECT_TRUE(w->lblroot->text().isEmpty());
  // Closing the window during a scan ends the scan.
  QTest::mouseClick(w->Image1, Qt::LeftButton);
  ASSERT_TRUE(w->scanning());
  // Closing the window while a second scan runs unloads the form and still restores the cursor.
  w->Image7_Click();
  EXPECT_FALSE(Forms::isLoaded<frmAnaliza>());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// With nothing analysed, Save shows an information box and creates no file. After a root scan,
// Save writes the log file and asks whether to open it in MathPad, with No as the default button.
TEST_F(FrmAnalizaTest, SaveAppendsToTheLogAndWritesTheFile) {
  QTest::mouseClick(w->Image3, Qt::LeftButton);
  EXPECT_EQ(boxes_.last().prompt, QStringLiteral("Function Analyze log is empty."));
  EXPECT_EQ(boxes_.last().style, vbOKOnly | vbInformation);
  EXPECT_EQ(readLog(), QStringLiteral("<missing>"));

  rootScan(QStringLiteral("x-1"));
  // The log block is a heading naming function 1 as typed, followed by the analysis text with its
  // line ends turned into CRLF.
  const QString block = QStringLiteral(
      "\r\n\r\nAnalyzing Finction:\r\ny = x-1\r\n\r\nRoot(s) for y = x-1 in range x = [0;2] with "
      "Step = 0.5\r\nx = 1");
  // No is queued as the answer to the MathPad question, so the notepad stays closed.
  boxes_.queue(vbNo);
  QTest::mouseClick(w->Image3, Qt::LeftButton);
  EXPECT_EQ(boxes_.last().prompt,
            QStringLiteral("Current Function Analyze will be opened with MathPad.\n"
                           "There you can edit it, save or print."));
  EXPECT_EQ(boxes_.last().style, vbYesNo | vbInformation | vbDefaultButton2);
  EXPECT_EQ(readLog(), block);
  EXPECT_FALSE(Forms::isLoaded<MathPad>());
  // The 62 characters are "\n\n", the 54-character header line, "\n" and "x = 5".
  EXPECT_EQ(w->txtroot->toPlainText().size(), 62);  // the analysis stays

  // Saving again logs the analysis again; Yes hands the file to the notepad.
  type(w->txtformula, QStringLiteral("x-2"));
  boxes_.queue(vbYes);
  QTest::mouseClick(w->Image3, Qt::LeftButton);
  // The heading takes function 1 from its box at the time of the save, so the second block reads
  // x-2 above the same root text. The file then holds both blocks in order.
  EXPECT_EQ(readLog(), block + QString(block).replace(QStringLiteral("y = x-1\r\n"),
                                                      QStringLiteral("y = x-2\r\n")));
  ASSERT_TRUE(Forms::isVisible<MathPad>());
  // The notepad shows the whole file with LF line ends and has no file name of its own.
  EXPECT_EQ(Forms::get<MathPad>().rt1->toPlainText(),
            QString(readLog()).replace(QStringLiteral("\r\n"), "\n"));
  EXPECT_TRUE(Forms::get<MathPad>().currentFile().isEmpty());

  // A new load starts a new log.
  Forms::unload<frmAnaliza>();
  // The window is loaded anew, so it must be fetched again, and function 1 is scripted again
  // before this window's scan.
  w = &Forms::get<frmAnaliza>();
  fake(0).script = [](const std::string& t, double) { return FakeEngine::argument(t) - 1; };
  rootScan(QStringLiteral("x-1"));
  boxes_.queue(vbNo);
  w->cmdprint_Click();
  // The file holds a single block, not three: each save writes the log the window keeps, and a new
  // load starts that log empty.
  EXPECT_EQ(readLog(), block);
}

// The program's folder disappears in mid-run: Save tells that the log could
// not be written and why, offers no notepad and writes nothing anywhere else;
// the log is kept, and once the folder is back a save writes all of it.
TEST_F(FrmAnalizaTest, AFailedWriteIsToldAndTheLogKept) {
  const QString folder = dir_.filePath(QStringLiteral("program"));
  ASSERT_TRUE(QDir().mkdir(folder));
  // While chosen lives, App::path() is the new folder, as the ASSERT after it checks.
  const ChosenProgramFolder chosen(folder);
  ASSERT_EQ(App::path(), folder);
  rootScan(QStringLiteral("x-1"));
  // The folder is removed after the scan, so only the save meets the missing folder.
  ASSERT_TRUE(QDir(folder).removeRecursively());
  boxes_.clear();
  w->cmdprint_Click();
  ASSERT_EQ(boxes_.shown().size(), 1u);
  // The message names the full path of the log and the error number ENOENT.
  EXPECT_EQ(boxes_.last().prompt, NotWrittenMessage(folder + "/FuncAnal.txt", ENOENT));
  EXPECT_EQ(boxes_.last().style, vbOKOnly | vbExclamation);
  EXPECT_FALSE(Forms::isLoaded<MathPad>());
  EXPECT_TRUE(chosen.perUserUntouched());
  ASSERT_TRUE(QDir().mkdir(folder));
  boxes_.queue(vbNo);
  w->cmdprint_Click();
  QFile log(folder + "/FuncAnal.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // Two headings, one for the save that failed and one for this save, show that the failed block
  // stayed in the log.
  EXPECT_EQ(log.readAll().count("Analyzing Finction:"), 2);
}

// A disk that fills up during Save: the log saved before is kept whole and
// the failure is told; the notepad is not offered a log that was not written.
TEST_F(FrmAnalizaTest, AFullDiskKeepsTheSavedLog) {
  const QString path = dir_.filePath(QStringLiteral("FuncAnal.txt"));
  QByteArray saved;
  // Each line has 31 bytes, so the loop stops after 175 lines, at 5425 bytes, the first size of at
  // least 5400.
  for (int i = 0; saved.size() < 5400; ++i) saved += "Root(s) for y = x-1 ... x = 1\r\n";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(saved);
  }
  rootScan(QStringLiteral("x-1"));
  boxes_.clear();
  {
    FileSizeLimit limit(32);  // less than the new log needs
    // The limit ends with the block, so later file reads are not limited.
    w->cmdprint_Click();
  }
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt, NotWrittenMessage(path, EFBIG));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Compared byte for byte with what was written before the save, so a failed save leaves the old
  // file as it was.
  EXPECT_EQ(f.readAll(), saved);
}

// No box cuts a pasted formula: both functions reach the controls whole.
TEST_F(FrmAnalizaTest, FunctionBoxesNeverCutAFormula) {
  // Pasted rather than set, so the pasting path of each box is the one checked.
  const QString sum = LongSum(QStringLiteral("x"));
  for (QLineEdit* box : {w->txtformula, w->txtfunc2}) {
    Paste(box, sum);
    EXPECT_EQ(box->text(), sum);
  }
  type(w->txtdole, QStringLiteral("0"));
  type(w->txtgore, QStringLiteral("1"));
  w->Combo1->setEditText(QStringLiteral("1"));
  // Intersection sends function 1 to Evaluator1 and function 2 to Evaluator2, so both formulas
  // reach an evaluator.
  w->cmdinters_Click();
  w->finishScanNow();
  for (int c : {0, 1}) {
    ASSERT_FALSE(fake(c).sent.empty());
    // The first text each evaluator gets is its function at x = 0, with each x written as "(0)". A
    // count of 20001 shows that every x of the pasted sum arrived.
    EXPECT_EQ(QString::fromStdString(fake(c).sent.front()).count(QStringLiteral("(0)")), 20001);
  }
}

// A function longer than the window takes is refused at once with its length
// and the limit, by every analysis: nothing reaches the controls or the
// analysis text. One at the limit is analysed, and the analysis text and its
// log hold it whole, never laid out as one block.
TEST_F(FrmAnalizaTest, AFunctionBeyondTheLimitIsRefusedWithItsLength) {
  // Each case makes one box one character too long and runs one command. Image5, the intersection,
  // is tried with either function too long.
  const qsizetype limit = formula::kAnalysisLength;
  const QString over = LongFormula(limit + 1, QStringLiteral("x"));
  const struct {
    QLineEdit* box;
    Image* command;
  } cases[] = {{w->txtformula, w->Image1},
               {w->txtformula, w->Image2},
               {w->txtformula, w->Image4},
               {w->txtformula, w->Image5},
               {w->txtfunc2, w->Image5}};
  // Both boxes are reset to "x" in each pass, so only the box of that case is too long.
  for (const auto& c : cases) {
    type(w->txtformula, QStringLiteral("x"));
    type(w->txtfunc2, QStringLiteral("x"));
    Paste(c.box, over);
    type(w->txtdole, QStringLiteral("0"));
    type(w->txtgore, QStringLiteral("1"));
    boxes_.clear();
    QTest::mouseClick(c.command, Qt::LeftButton);
    SCOPED_TRACE(c.command->objectName().toStdString() + " with " +
                 c.box->objectName().toStdString());
    EXPECT_FALSE(w->scanning());
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt, formula::TooLongMessage(limit + 1, limit));
    EXPECT_TRUE(w->txtroot->document()->isEmpty());
    // None of the four evaluators has received any text.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(fake(i).sent.empty());
  }

  boxes_.clear();
  // The formula at the limit is scanned over 0, 0.001 and 0.002. Function 1 gives no zero there,
  // so the text ends with the not-found line.
  const QString whole = LongFormula(limit, QStringLiteral("x"));
  Paste(w->txtformula, whole);
  type(w->txtdole, QStringLiteral("0"));
  type(w->txtgore, QStringLiteral("0.002"));
  QTest::mouseClick(w->Image1, Qt::LeftButton);
  w->finishScanNow();
  const QString header = "Root(s) for y = " + whole + " in range x = [0;0.002] with Step = 0.001";
  EXPECT_EQ(textblocks::plainText(*w->txtroot->document()),
            "\n\n" + header + "\n" + analysis::texts::kNotFound);
  // QTextBlock::length counts the block separator, hence the - 1. Every block stays within
  // MaxBlockLength, while plainText still gives back the long header whole.
  for (QTextBlock b = w->txtroot->document()->begin(); b.isValid(); b = b.next())
    ASSERT_LE(b.length() - 1, textblocks::MaxBlockLength);
  boxes_.queue(vbNo);
  w->cmdprint_Click();
  // The log holds the formula and the header whole, each on its own CRLF line.
  EXPECT_TRUE(readLog().contains("\r\ny = " + whole + "\r\n\r\n" + header));
}

// Clearing asks only when there is text to clear, and it empties only the analysis text.
TEST_F(FrmAnalizaTest, ClearAsksFirstAndTouchesOnlyTheAnalysisText) {
  w->Image10_Click();
  EXPECT_TRUE(boxes_.shown().empty());  // nothing to clear: no question
  rootScan(QStringLiteral("x-1"));
  boxes_.clear();
  // No keeps the text.
  boxes_.queue(vbNo);
  QTest::mouseClick(w->Image10, Qt::LeftButton);
  EXPECT_EQ(boxes_.last().prompt,
            QStringLiteral("This will clear current analyze log.\nContinue?"));
  EXPECT_EQ(boxes_.last().style, vbYesNo);
  EXPECT_EQ(boxes_.last().title, QStringLiteral("Clear Analyze"));
  EXPECT_FALSE(w->txtroot->toPlainText().isEmpty());
  // The second click has no No queued, and the analysis text is cleared.
  QTest::mouseClick(w->Image10, Qt::LeftButton);
  EXPECT_TRUE(w->txtroot->toPlainText().isEmpty());
  // The result in lblroot and the range stay as the scan left them.
  EXPECT_EQ(w->lblroot->text(), QStringLiteral("1"));
  EXPECT_EQ(w->txtdole->text(), QStringLiteral("0"));
  boxes_.clear();
  // Nothing was saved before the clear, and the cleared text adds nothing, so Save still finds the
  // log empty.
  w->cmdprint_Click();
  EXPECT_EQ(boxes_.last().prompt, QStringLiteral("Function Analyze log is empty."));
}

// Each image button runs its command. Image4 gives the y-intersection from Evaluator4, Image5
// needs a range, Image6 opens the integral window, and Image7 unloads this one.
TEST_F(FrmAnalizaTest, ImageButtonsRunTheirCommands) {
  type(w->txtformula, QStringLiteral("x+3"));
  // Evaluator4 answers the number in its text plus 3, so function 1 at x = 0 gives y = 3.
  fake(3).script = [](const std::string& t, double) { return FakeEngine::argument(t) + 3; };
  QTest::mouseClick(w->Image4, Qt::LeftButton);
  EXPECT_EQ(w->txtroot->toPlainText(), QStringLiteral("\n\nY-Intersection for y = x+3\ny = 3"));
  EXPECT_EQ(w->Text3->text(), QStringLiteral("(0)+3"));

  QTest::mouseClick(w->Image5, Qt::LeftButton);
  EXPECT_EQ(boxes_.last().prompt, QStringLiteral("Range is not defined."));

  // The integral window opens while this window stays loaded.
  QTest::mouseClick(w->Image6, Qt::LeftButton);
  EXPECT_TRUE(Forms::isVisible<frmIntegral>());
  EXPECT_TRUE(Forms::isLoaded<frmAnaliza>());

  // After a click on immini, Image7 still unloads the window.
  QTest::mouseClick(w->immini, Qt::LeftButton);
  QTest::mouseClick(w->Image7, Qt::LeftButton);
  EXPECT_FALSE(Forms::isLoaded<frmAnaliza>());
}
