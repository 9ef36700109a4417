// The notepad as a document editor: files, questions, captions, the modified
// flag, recent files, window settings and the hand-off from other windows.
#include "mathpadtest.h"
#include "support/notwritten.h"

#include "notepad/mathpadsettings.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/rtf.h"
#include "platform/settings.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>

namespace {
// The caption of an untitled window: the program name followed by four spaces. Once a file is open
// or saved, its full path is appended directly after those spaces, which is why other tests expect
// kCaption + path.
const QString kCaption = QStringLiteral("MathPad    ");
}

// ---- Every command that discards a document, with every answer to its question ----

struct DiscardCommand {
  // Printed by PrintTo and used by discardCaseName as the first part of each generated test name,
  // so each command needs a distinct name that is valid in a test name.
  const char* name;
  // The exact text expected in the first message box the command shows.
  QString prompt;
  // The button and icon flags expected on that box; only Close and EndProgram add vbQuestion.
  int style;
  // The title expected on that box.
  QString title;
  // Runs the command; other.txt holds "other" and is the first recent file.
  std::function<void(MathPad&)> run;
  // True when the command went through (ends: how often the program ended).
  std::function<bool(int ends)> done;
};

// Lets googletest print a parameter by its name; the struct holds std::function members that it
// could not print in a readable way.
void PrintTo(const DiscardCommand& c, std::ostream* os) { *os << c.name; }

// How the save question is answered. The three Yes cases differ only in the save dialog that
// follows: a file is chosen, the dialog is cancelled, or the chosen path cannot be written.
enum class Answer { Cancel, No, YesSaved, YesDialogCancelled, YesWriteFailed };

// Each parameter pairs one discard command with one answer; the instantiation below combines all
// of them, 6 commands × 5 answers = 30 cases.
class DiscardQuestion : public MathPadTest,
                        public ::testing::WithParamInterface<std::tuple<DiscardCommand, Answer>> {};

TEST_P(DiscardQuestion, AsksAndKeepsTheDocumentUnlessItMayGo) {
  const auto& [cmd, answer] = GetParam();
  // other.txt holds "other" and is stored as Recent1, so Open and Recent(1) both load "other" when
  // they go through.
  writeFile(file(QStringLiteral("other.txt")), "other");
  settings::RegSaveSetting(QStringLiteral("MathPad"), QStringLiteral("Recent1"),
                           file(QStringLiteral("other.txt")));
  MathPad& p = pad();
  // Typing sets the modified flag (Tag "change"); without it none of the commands would ask
  // anything.
  type(QStringLiteral("draft"));
  ASSERT_EQ(p.Tag(), QStringLiteral("change"));

  const QString saved = file(QStringLiteral("draft.txt"));
  // The question box gets vbCancel, vbNo, or vbYes for all three Yes variants; how the save ends
  // is decided by the file dialog answers queued next.
  boxes_.queue(answer == Answer::Cancel ? vbCancel : answer == Answer::No ? vbNo : vbYes);
  // File dialog answers are used in the order they are queued: the save dialog, if any, comes
  // first.
  if (answer == Answer::YesSaved) answerFile(saved);
  if (answer == Answer::YesDialogCancelled) answerCancel();
  if (answer == Answer::YesWriteFailed) answerFile(unwritable());
  // The command goes ahead only if the user declines to save or the save succeeds; a cancelled
  // save dialog or a failed write keeps the document.
  const bool goesOn = answer == Answer::No || answer == Answer::YesSaved;
  // Queued after the save dialog's answer. With YesSaved, the first answer names draft.txt and
  // this one names other.txt.
  if (goesOn) answerFile(file(QStringLiteral("other.txt")));  // the Open command's own dialog

  // Taken just before the command, so done() for EndProgram sees only the ends caused by this run.
  const int endsBefore = App::endCount();
  cmd.run(p);

  // Only the first box is the discard question; a failed write adds a second one.
  ASSERT_GE(boxes_.shown().size(), 1u);
  const MsgBoxRequest& q = boxes_.shown().front();
  EXPECT_EQ(q.prompt, cmd.prompt);
  EXPECT_EQ(q.style, cmd.style);
  EXPECT_EQ(q.title, cmd.title);
  EXPECT_EQ(cmd.done(App::endCount() - endsBefore), goesOn);
  if (answer == Answer::YesSaved) { EXPECT_EQ(contents(saved), "draft"); }
  // The write failure is reported in a second box that names the file that could not be written.
  if (answer == Answer::YesWriteFailed) {
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_TRUE(boxes_.last().prompt.contains(file(QStringLiteral("blocker/notes.txt"))));
  }
  // When the command does not go ahead (Cancel, dialog cancelled, write failed), even Close and
  // EndProgram leave the window loaded, with its text, its modified flag and its untitled caption.
  if (!goesOn) {
    ASSERT_TRUE(Forms::isLoaded<MathPad>());
    EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("draft"));
    EXPECT_EQ(pad().Tag(), QStringLiteral("change"));
    EXPECT_EQ(pad().windowTitle(), kCaption);
  }
}

// Open, Recent and HandOff share kAskOpen; Close and EndProgram share kAskClose.
const QString kAskNew = QStringLiteral("Do you want to save the changes?");
const QString kAskOpen = QStringLiteral("Do you want to save the changes you made?");
const QString kAskClose = QStringLiteral("Save changes before closing?");

// Reads the loaded notepad through Forms::get, because the done() checks receive only the end
// count, not the window.
QString padText() { return Forms::get<MathPad>().rt1->toPlainText(); }

// Each done() checks the result that shows the command went ahead: New empties the text, Open and
// Recent load "other", Close unloads the window, EndProgram ends the program once, and HandOff
// shows the handed text.
const DiscardCommand kDiscardCommands[] = {
    {"New", kAskNew, vbYesNoCancel, QStringLiteral("Orvalis"), [](MathPad& p) { p.cmdNew_Click(); },
     [](int) { return padText().isEmpty(); }},
    {"Open", kAskOpen, vbYesNoCancel, QStringLiteral("Orvalis"),
     [](MathPad& p) { p.cmdOpen_Click(); },
     [](int) { return padText() == QStringLiteral("other"); }},
    {"Recent", kAskOpen, vbYesNoCancel, QStringLiteral("Orvalis"),
     [](MathPad& p) { p.mnuRecent_Click(1); },
     [](int) { return padText() == QStringLiteral("other"); }},
    {"Close", kAskClose, vbYesNoCancel | vbQuestion, QStringLiteral("Save Dialog"),
     [](MathPad&) { Forms::unload<MathPad>(); }, [](int) { return !Forms::isLoaded<MathPad>(); }},
    {"EndProgram", kAskClose, vbYesNoCancel | vbQuestion, QStringLiteral("Save Dialog"),
     [](MathPad&) { App::End(); }, [](int ends) { return ends == 1; }},
    {"HandOff", kAskOpen, vbYesNoCancel, QStringLiteral("Orvalis"),
     [](MathPad& p) { p.ReceiveText(QStringLiteral("table")); },
     [](int) { return padText() == QStringLiteral("table"); }},
};

// Builds names such as "Open_YesSaved". The answers array is indexed by the Answer value, so it
// must list the answers in the same order as the enum.
std::string discardCaseName(
    const ::testing::TestParamInfo<std::tuple<DiscardCommand, Answer>>& info) {
  static const char* answers[] = {"Cancel", "No", "YesSaved", "YesDialogCancelled",
                                  "YesWriteFailed"};
  return std::string(std::get<0>(info.param).name) + "_" +
         answers[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Notepad, DiscardQuestion,
    ::testing::Combine(::testing::ValuesIn(kDiscardCommands),
                       ::testing::Values(Answer::Cancel, Answer::No, Answer::YesSaved,
                                         Answer::YesDialogCancelled, Answer::YesWriteFailed)),
    discardCaseName);

// After New the document is unmodified, so unloading asks nothing, yet the settings file is still
// written.
TEST_F(MathPadTest, UnmodifiedDocumentIsDiscardedWithoutAQuestion) {
  pad().cmdNew_Click();
  Forms::unload<MathPad>();
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_FALSE(Forms::isLoaded<MathPad>());
  EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Orvalis.INI"))));
}

// ---- Captions, flag and file types ----

TEST_F(MathPadTest, StartsUntitledAndUnchanged) {
  EXPECT_EQ(pad().windowTitle(), kCaption);
  // Tag holds the modified flag as text: "notchange" until the first edit, then "change".
  EXPECT_EQ(pad().Tag(), QStringLiteral("notchange"));
  EXPECT_EQ(pad().objectName(), QStringLiteral("MathPad"));
  type(QStringLiteral("x"));
  EXPECT_EQ(pad().Tag(), QStringLiteral("change"));
}

// The type depends only on the last three letters, in any case. For example, "notesrtf" is saved
// as rich text even without a dot, and "plain" is saved as plain text.
TEST_F(MathPadTest, SaveAsChoosesTheTypeByTheLastThreeLetters) {
  struct Case {
    const char* name;
    bool rich;
  } cases[] = {
      {"a.txt", false}, {"b.Rtf", true}, {"notesrtf", true}, {"plain", false}, {"c.RTF", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = file(QString::fromLatin1(c.name));
    // Each case starts from a new document. The previous case ended saved, so New asks no
    // question.
    pad().cmdNew_Click();
    type(QStringLiteral("x^2 + 1"));
    answerFile(path);
    ASSERT_TRUE(pad().cmdsave_Click());
    EXPECT_EQ(rtf::looksLikeRtf(contents(path)), c.rich);
    EXPECT_EQ(pad().windowTitle(), kCaption + path);
    EXPECT_EQ(pad().currentFile(), path);
    EXPECT_EQ(pad().Tag(), QStringLiteral("notchange"));
    EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("x^2 + 1"));
  }
}

// The preselected filter follows the current file's name: .txt in any case gives 1, .rtf gives 2,
// and a name with neither ending, such as "b", gives 3.
TEST_F(MathPadTest, SaveDialogsPreselectTheFilterOfTheCurrentFile) {
  type(QStringLiteral("a"));
  answerCancel();
  EXPECT_FALSE(pad().mnuSave_Click());  // untitled: Save As with "Text (*.txt)"
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].title, QStringLiteral("Save As"));
  EXPECT_EQ(seen_[0].filterIndex, 1);
  const struct {
    const char* name;
    int index;
  } cases[] = {{"a.rtf", 2}, {"b", 3}, {"c.TXT", 1}};
  for (const auto& c : cases) {
    answerFile(file(QString::fromLatin1(c.name)));
    ASSERT_TRUE(pad().cmdsave_Click());
    // Cleared after the first save so the check sees only the second, cancelled dialog, which
    // shows what was preselected for the file just saved.
    seen_.clear();
    answerCancel();
    pad().cmdsave_Click();
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].filterIndex, c.index) << c.name;
  }
}

TEST_F(MathPadTest, SaveAsOntoAnExistingFileAsksFirst) {
  const QString path = file(QStringLiteral("old.txt"));
  writeFile(path, "old");
  type(QStringLiteral("new"));
  answerFile(path);
  // Declining the replace question cancels the whole save: the old file, the caption and the
  // modified flag all stay as they were.
  boxes_.queue(vbNo);
  EXPECT_FALSE(pad().cmdsave_Click());
  EXPECT_EQ(boxes_.last().prompt,
            path + QStringLiteral(" already exists.\nDo you want to replace it?"));
  EXPECT_EQ(boxes_.last().style, vbYesNo);
  EXPECT_EQ(boxes_.last().title, QStringLiteral("Save As"));
  EXPECT_EQ(contents(path), "old");
  EXPECT_EQ(pad().windowTitle(), kCaption);
  EXPECT_EQ(pad().Tag(), QStringLiteral("change"));

  // A hidden file is a file too.
  const QString hidden = file(QStringLiteral(".hidden.txt"));
  // A name starting with a dot must still count as existing and be protected by the same question.
  writeFile(hidden, "keep");
  answerFile(hidden);
  boxes_.queue(vbNo);
  EXPECT_FALSE(pad().cmdsave_Click());
  EXPECT_EQ(contents(hidden), "keep");

  answerFile(path);
  // Only a Yes to the question overwrites the file.
  boxes_.queue(vbYes);
  EXPECT_TRUE(pad().cmdsave_Click());
  EXPECT_EQ(contents(path), "new");
}

TEST_F(MathPadTest, AFailedSaveIsToldAndKeepsEverything) {
  const QString path = file(QStringLiteral("sub/n.txt"));
  QDir(dir_.path()).mkdir(QStringLiteral("sub"));
  type(QStringLiteral("one"));
  answerFile(path);
  ASSERT_TRUE(pad().cmdsave_Click());
  rt1()->moveCursor(QTextCursor::End);
  type(QStringLiteral(" two"));
  // The folder goes away and a file takes its name: the next Save cannot write.
  QDir(file(QStringLiteral("sub"))).removeRecursively();
  writeFile(file(QStringLiteral("sub")), "");
  // Cleared so the count below includes only the failure message.
  boxes_.clear();
  EXPECT_FALSE(pad().mnuSave_Click());
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_TRUE(boxes_.last().prompt.contains(path));
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("one two"));
  EXPECT_EQ(pad().Tag(), QStringLiteral("change"));
  EXPECT_EQ(pad().windowTitle(), kCaption + path);
}

// Save over a read-only file in a folder the user may write: refused and
// told why; the file keeps its text and mode, the document stays modified.
// (The user's permission is the test's answer: the tests run as root.)
TEST_F(MathPadTest, SaveOverAReadOnlyFileIsRefused) {
  const QString path = file(QStringLiteral("read-only.txt"));
  writeFile(path, "kept");
  const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(path, readOnly));
  // Permission bits alone do not stop root from writing, so the test installs a write check: 0 if
  // the owner may write, EACCES otherwise.
  files::setWriteCheckForTesting(
      [](const QString& f) { return QFileInfo(f).permissions() & QFile::WriteOwner ? 0 : EACCES; });
  answerFile(path);
  pad().cmdOpen_Click();
  rt1()->moveCursor(QTextCursor::End);
  type(QStringLiteral(" and more"));
  boxes_.clear();
  EXPECT_FALSE(pad().mnuSave_Click());
  // Removed immediately after the save, before any ASSERT can leave the test early, so later tests
  // use the normal check.
  files::setWriteCheckForTesting(nullptr);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt, NotWrittenMessage(path, EACCES));
  EXPECT_EQ(contents(path), "kept");
  // The mask keeps the owner, group and other bits and drops Qt's current-user bits, which depend
  // on who runs the test.
  EXPECT_EQ(QFile::permissions(path) & 0x7077, readOnly);
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("kept and more"));
  EXPECT_EQ(pad().Tag(), QStringLiteral("change"));
  EXPECT_EQ(pad().windowTitle(), kCaption + path);
}

TEST_F(MathPadTest, SaveShowsTheFileAsWritten) {
  const QString path = file(QStringLiteral("f.txt"));
  type(QStringLiteral("bold words"));
  rt1()->selectAll();
  pad().Toolbar1_ButtonClick(QStringLiteral("Bold"));
  answerFile(path);
  ASSERT_TRUE(pad().mnuSave_Click());
  // Plain text keeps no formatting; the caret stands at the start.
  QTextCursor c(rt1()->document());
  // Position 3 falls inside "bold words". Saving as plain text reloads the file, so the bold is
  // gone and the undo history is cleared.
  c.setPosition(3);
  EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(rt1()->textCursor().position(), 0);
  EXPECT_FALSE(rt1()->document()->isUndoAvailable());
  EXPECT_EQ(pad().button(13)->isChecked(), false);
}

TEST_F(MathPadTest, RichTextKeepsItsFormatsThroughSaveAndOpen) {
  const QString path = file(QStringLiteral("f.rtf"));
  type(QStringLiteral("plain "));
  QTextCursor c = rt1()->textCursor();
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  c.insertText(QStringLiteral("bold"), bold);
  answerFile(path);
  ASSERT_TRUE(pad().cmdsave_Click());
  pad().cmdNew_Click();
  answerFile(path);
  pad().cmdOpen_Click();
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("plain bold"));
  QTextCursor r(rt1()->document());
  // charFormat reports the format of the character before the position. Position 9 therefore reads
  // the 'l' of "bold" (indexes 6–9 after "plain "), and position 3 reads the 'a' of "plain".
  r.setPosition(9);
  EXPECT_EQ(r.charFormat().fontWeight(), QFont::Bold);
  r.setPosition(3);
  EXPECT_NE(r.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(pad().windowTitle(), kCaption + path);
  EXPECT_EQ(pad().Tag(), QStringLiteral("notchange"));
}

TEST_F(MathPadTest, OpenThatFailsLeavesTheDocument) {
  const QString mine = file(QStringLiteral("mine.txt"));
  type(QStringLiteral("mine"));
  answerFile(mine);
  ASSERT_TRUE(pad().cmdsave_Click());
  boxes_.clear();
  // A cancelled dialog and a missing file end quietly; a malformed rich-text file is told.
  answerCancel();
  pad().cmdOpen_Click();
  answerFile(file(QStringLiteral("missing.txt")));
  pad().cmdOpen_Click();
  EXPECT_TRUE(boxes_.shown().empty());
  const QString bad = file(QStringLiteral("bad.rtf"));
  // 5000 unclosed groups: the reader must refuse this with a message instead of loading it.
  writeFile(bad, QByteArray("{\\rtf1 ") + QByteArray(5000, '{'));  // nested beyond any sense
  answerFile(bad);
  pad().cmdOpen_Click();
  EXPECT_TRUE(boxes_.last().prompt.contains(bad));
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("mine"));
  EXPECT_EQ(pad().windowTitle(), kCaption + mine);
  EXPECT_EQ(pad().Tag(), QStringLiteral("notchange"));
}

TEST_F(MathPadTest, PlainTextOpensInAnyEncodingAndLineEnding) {
  const QString utf8 = file(QStringLiteral("u.txt")), latin = file(QStringLiteral("l.txt"));
  // A UTF-8 byte order mark, then ², √ and a CRLF line end; the mark is dropped and CRLF becomes a
  // single line break.
  writeFile(utf8,
            "\xEF\xBB\xBFx\xC2\xB2 \xE2\x88\x9A"
            "2\r\nline");
  // Not valid UTF-8, so the byte for é must be read as Latin-1.
  writeFile(latin, "caf\xE9\r\n");
  answerFile(utf8);
  pad().cmdOpen_Click();
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral(u"x² √2\nline"));
  answerFile(latin);
  pad().cmdOpen_Click();
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral(u"café\n"));
}

// ---- Recent files ----

class MathPadRecent : public MathPadTest {
 protected:
  // Returns "-" when the setting is absent, so a missing slot can be told apart from an empty one.
  QString recentValue(int i) {
    return settings::RegGetSetting(QStringLiteral("MathPad"), QStringLiteral("Recent%1").arg(i),
                                   QStringLiteral("-"));
  }
  // Reads the paths held by menu slots 1 to 5, including hidden slots.
  QStringList entries() {
    QStringList out;
    for (int i = 1; i <= 5; ++i) out << pad().mnuRecent[i]->data().toString();
    return out;
  }
  // Each file holds its own name, so the text after opening shows which file was loaded.
  QString make(const QString& name) {
    writeFile(file(name), name.toUtf8());
    return file(name);
  }
};

TEST_F(MathPadRecent, OpeningAListedFileMovesItToTheTop) {
  QStringList paths;
  // Prepending gives paths in the order a, b, c, d, e.
  for (const char* n : {"e", "d", "c", "b", "a"}) paths.prepend(make(QString::fromLatin1(n)));
  // Opened from e down to a, so the most recently opened file, a, ends on top.
  for (int i = 4; i >= 0; --i) {
    answerFile(paths[i]);
    pad().cmdOpen_Click();
  }
  EXPECT_EQ(entries(), paths);  // a, b, c, d, e
  // The third moves to the top; only Recent3, Recent2 and Recent1 change.
  settings::RegSaveSetting(QStringLiteral("MathPad"), QStringLiteral("Recent4"),
                           QStringLiteral("untouched"));
  // Clicking c turns a, b, c, d, e into c, a, b, d, e.
  pad().mnuRecent_Click(3);
  EXPECT_EQ(entries(), (QStringList{paths[2], paths[0], paths[1], paths[3], paths[4]}));
  EXPECT_EQ(recentValue(1), paths[2]);
  EXPECT_EQ(recentValue(3), paths[1]);
  EXPECT_EQ(recentValue(4), QStringLiteral("untouched"));
  // The first one again writes nothing.
  settings::RegSaveSetting(QStringLiteral("MathPad"), QStringLiteral("Recent1"),
                           QStringLiteral("untouched"));
  pad().mnuRecent_Click(1);
  EXPECT_EQ(recentValue(1), QStringLiteral("untouched"));
  // A sixth file pushes the last one out.
  const QString f = make(QStringLiteral("f"));
  answerFile(f);
  pad().cmdOpen_Click();
  EXPECT_EQ(entries(), (QStringList{f, paths[2], paths[0], paths[1], paths[3]}));
  EXPECT_EQ(recentValue(5), paths[3]);
}

TEST_F(MathPadRecent, ListComesBackFromTheSettingsAndShowsUpToAGap) {
  // The "&" must be doubled in the menu text so Qt shows it instead of treating it as a shortcut
  // marker.
  settings::RegSaveSetting(QStringLiteral("MathPad"), QStringLiteral("Recent1"),
                           QStringLiteral("/tmp/R&D.txt"));
  // Recent2 is left unset: the menu shows entries only up to the first gap, yet slot 3 still holds
  // its path.
  settings::RegSaveSetting(QStringLiteral("MathPad"), QStringLiteral("Recent3"),
                           QStringLiteral("/tmp/c.txt"));
  MathPad& p = pad();
  EXPECT_TRUE(p.mnuSeparator2->isVisible());
  EXPECT_TRUE(p.mnuRecent[1]->isVisible());
  EXPECT_EQ(p.mnuRecent[1]->text(), QStringLiteral("/tmp/R&&D.txt"));
  EXPECT_FALSE(p.mnuRecent[2]->isVisible());
  EXPECT_FALSE(p.mnuRecent[3]->isVisible());
  EXPECT_EQ(entries()[2], QStringLiteral("/tmp/c.txt"));
}

TEST_F(MathPadRecent, FirstStartShowsNoList) {
  EXPECT_FALSE(pad().mnuSeparator2->isVisible());
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(pad().mnuRecent[i]->isVisible());
}

TEST_F(MathPadRecent, ADeletedFileOpensNothingAndStaysListed) {
  const QString gone = make(QStringLiteral("gone.txt"));
  // Paths that differ only in case are two separate entries.
  const QString Case = make(QStringLiteral("GONE.txt"));
  answerFile(gone);
  pad().cmdOpen_Click();
  answerFile(Case);
  pad().cmdOpen_Click();
  EXPECT_EQ(entries().mid(0, 2), (QStringList{Case, gone}));  // case makes two entries
  QFile::remove(gone);
  boxes_.clear();
  // The deleted file opens nothing, shows no message, leaves the document open and keeps its place
  // in the list.
  pad().mnuRecent_Click(2);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("GONE.txt"));
  EXPECT_EQ(pad().currentFile(), Case);
  EXPECT_EQ(entries().mid(0, 2), (QStringList{Case, gone}));
}

// ---- Window settings ----

TEST_F(MathPadTest, ClosingWritesTheSettingsAndTheNextLoadAppliesThem) {
  const QString ini = dir_.filePath(QStringLiteral("Orvalis.INI"));
  EXPECT_EQ(mathpad_settings::filePath(), ini);
  pad().move(40, 60);
  pad().resize(700, 300);
  pad().cmbSize->setCurrentIndex(pad().cmbSize->findText(QStringLiteral("14")));
  pad().cmbSize_Click();
  Forms::unload<MathPad>();
  MathPadSettings s;
  ASSERT_TRUE(mathpad_settings::decode(contents(ini), &s));
  // Positions and sizes are stored at 15 units per pixel: for example, 40 pixels is stored as 600.
  EXPECT_EQ(s.Left, 40 * 15);
  EXPECT_EQ(s.Top, 60 * 15);
  EXPECT_EQ(s.Width, 700 * 15);
  EXPECT_EQ(s.Height, 300 * 15);
  EXPECT_EQ(s.WindowState, 0);
  EXPECT_EQ(s.FontSize, 14);
  // The record is 14 bytes followed by the font name in the local 8-bit encoding.
  EXPECT_EQ(contents(ini).size(), 14 + s.FontName.toLocal8Bit().size());

  // Closed while maximised: the state and the normal position are kept.
  Forms::flushDeletes();
  pad().move(40, 60);
  pad().setWindowState(Qt::WindowMaximized);
  Forms::unload<MathPad>();
  ASSERT_TRUE(mathpad_settings::decode(contents(ini), &s));
  // A maximised window is stored as state 2, together with its normal position, not the maximised
  // one.
  EXPECT_EQ(s.WindowState, 2);
  EXPECT_EQ(s.Left, 40 * 15);
  Forms::flushDeletes();
  MathPad& again = pad();
  EXPECT_EQ(again.pos(), QPoint(40, 60));
  EXPECT_EQ(again.cmbSize->currentText(), QStringLiteral("14"));
  EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
  // The size is applied at the caret: typed text comes out in it.
  type(QStringLiteral("a"));
  QTextCursor c(again.rt1->document());
  c.setPosition(1);
  // Position 1 reads the typed 'a', which must carry the size restored from the settings.
  EXPECT_EQ(c.charFormat().fontPointSize(), 14);
}

TEST_F(MathPadTest, MissingOrShortSettingsFileLeavesTheDesignedWindow) {
  const QString ini = dir_.filePath(QStringLiteral("Orvalis.INI"));
  // An empty file, a 4-byte file and a missing file must all leave the designed 640×480 window and
  // size 10.
  for (const QByteArray& data :
       {QByteArray(), QByteArray("\x10\x00\x10\x00", 4), QByteArray("no file")}) {
    if (data == "no file") QFile::remove(ini);
    else writeFile(ini, data);
    Forms::resetAll();
    EXPECT_EQ(pad().size(), QSize(640, 480));
    EXPECT_EQ(pad().cmbSize->currentText(), QStringLiteral("10"));  // what typing will use
    EXPECT_FALSE(pad().windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
  }
}

// The settings are written when the close menu is used, even if the save question is then
// cancelled.
TEST_F(MathPadTest, CloseMenuWritesSettingsEvenWhenTheQuestionIsCancelled) {
  type(QStringLiteral("x"));
  boxes_.queue(vbCancel);
  pad().mnuexit_Click();
  EXPECT_TRUE(Forms::isLoaded<MathPad>());
  EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Orvalis.INI"))));
}

// ---- Hand-off ----

TEST_F(MathPadTest, HandedTextIsAnUntitledDocument) {
  const QString path = file(QStringLiteral("mine.txt"));
  type(QStringLiteral("mine"));
  answerFile(path);
  ASSERT_TRUE(pad().cmdsave_Click());
  boxes_.clear();
  // With nothing unsaved, the hand-off replaces the document without a question. The handed text
  // becomes an untitled, modified document.
  ASSERT_TRUE(Forms::show<MathPad>().ReceiveText(QStringLiteral("[ 1; 2 ]")));
  EXPECT_TRUE(boxes_.shown().empty());  // nothing unsaved: no question
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("[ 1; 2 ]"));
  EXPECT_EQ(pad().windowTitle(), kCaption);
  EXPECT_EQ(pad().Tag(), QStringLiteral("change"));
  // Save asks for a name instead of overwriting the file that was open.
  answerCancel();
  EXPECT_FALSE(pad().mnuSave_Click());
  // The document is untitled after the hand-off, so Save opens a save dialog instead of writing
  // mine.txt.
  EXPECT_EQ(seen_.back().kind, CommonDialog::Kind::Save);
  EXPECT_EQ(contents(path), "mine");
}

TEST_F(MathPadTest, HandedFileIsReadAsPlainText) {
  const QString log = file(QStringLiteral("GraphLog.txt"));
  // A handed file is read as plain text, and its CRLF line ends become single line breaks.
  writeFile(log, "\r\n Y = SinK\r\n X = K\r\n __________________\r\n");
  EXPECT_TRUE(pad().ReceiveFile(log));
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("\n Y = SinK\n X = K\n __________________\n"));
  EXPECT_EQ(pad().windowTitle(), kCaption);
  // A file that is not there returns false and leaves the current text untouched.
  EXPECT_FALSE(pad().ReceiveFile(file(QStringLiteral("FuncAnal.txt"))));
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("\n Y = SinK\n X = K\n __________________\n"));
}

// Without a help file, the contents command shows no message.
TEST_F(MathPadTest, HelpWithoutAHelpFileDoesNothing) {
  pad().mnucontents_Click();
  EXPECT_TRUE(boxes_.shown().empty());
}
