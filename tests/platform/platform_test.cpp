#include "platform/application.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/settings.h"

#include "msgboxanswerer.h"
#include "notwritten.h"
#include "programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

// A temporary program folder, settings file and instance lock; message boxes
// answered; End recorded instead of quitting.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    App::setPathForTesting(dir_.path());
    settings::setFileForTesting(dir_.filePath(QStringLiteral("settings.ini")));
    App::setInstanceLockPathForTesting(dir_.filePath(QStringLiteral("instance.lock")));
    App::setEndHandler([this] { ++ends_; });
  }
  void TearDown() override {
    App::setEndHandler(nullptr);
    App::clearEndGuards();
    App::setInstanceLockPathForTesting(QString());
    App::setPathForTesting(QString());
    App::setExeDirForTesting(QString());
    settings::setFileForTesting(QString());
  }
  int endCount() const { return ends_; }

  QTemporaryDir dir_;
  MsgBoxAnswerer boxes_;
  int ends_ = 0;
};

TEST_F(PlatformTest, MessageBoxDefaultsAndAnswers) {
  const struct {
    int style;
    int answer;
  } defaults[] = {
      {vbOKOnly, vbOK},
      {vbOKCancel | vbQuestion, vbOK},
      {vbOKCancel | vbDefaultButton2, vbCancel},
      {vbYesNo, vbYes},
      {vbYesNo | vbDefaultButton2, vbNo},
      {vbYesNoCancel | vbExclamation, vbYes},
      {vbYesNoCancel | vbDefaultButton3, vbCancel},
  };
  for (const auto& d : defaults) EXPECT_EQ(MsgBox("?", d.style), d.answer) << d.style;
  EXPECT_EQ(boxes_.last().title, "Orvalis") << "a box without a title carries the application's";
  boxes_.queue(vbNo);
  EXPECT_EQ(MsgBox("Save?", vbYesNoCancel | vbQuestion, "MathPad"), vbNo);
  EXPECT_EQ(boxes_.last().title, "MathPad");
  EXPECT_EQ(boxes_.last().icon(), vbQuestion);
  EXPECT_EQ(boxes_.last().buttons(), vbYesNoCancel);
}

TEST_F(PlatformTest, SettingsRoundTripPerSectionWithDefaults) {
  using namespace settings;
  EXPECT_EQ(RegGetSetting("Boje", "Grafik", "255"), "255");
  RegSaveSetting("Boje", "Grafik", "16711680");
  RegSaveSetting("Recent Functions", "Recent1", "SinK, with a comma");
  EXPECT_EQ(RegGetSetting("Boje", "Grafik", "255"), "16711680");
  EXPECT_EQ(RegGetSetting("Recent Functions", "Recent1"), "SinK, with a comma");
  EXPECT_EQ(RegGetSetting("MathPad", "Recent1", "none"), "none");
  // A value that is not text reads as the default.
  {
    QSettings raw(settings::file(), QSettings::IniFormat);
    raw.setValue("Boje/Ose", QStringList{"a", "b"});
  }
  EXPECT_EQ(RegGetSetting("Boje", "Ose", "0"), "0");
}

TEST_F(PlatformTest, SecondInstanceIsDetected) {
  const QString lock = dir_.filePath("running.lock");
  QLockFile other(lock);
  ASSERT_TRUE(other.tryLock(0));
  App::setInstanceLockPathForTesting(lock);
  EXPECT_TRUE(App::PrevInstance());
  other.unlock();
  App::setInstanceLockPathForTesting(lock);
  EXPECT_FALSE(App::PrevInstance());
  EXPECT_FALSE(App::PrevInstance()) << "the answer is kept for the run";
}

// End asks every guard in the order added; Cancel in any keeps the program
// running and leaves the later guards unasked; a destroyed owner's guard is gone.
TEST_F(PlatformTest, EndAsksEveryGuardInOrder) {
  QStringList asked;
  bool notepadAllows = true, graphAllows = true;
  QObject notepad;
  auto graph = std::make_unique<QObject>();
  App::addEndGuard(&notepad, [&] {
    asked << "notepad";
    return notepadAllows;
  });
  App::addEndGuard(graph.get(), [&] {
    asked << "graph";
    return graphAllows;
  });

  graphAllows = false;
  EXPECT_FALSE(App::End());
  EXPECT_EQ(asked, (QStringList{"notepad", "graph"}));
  EXPECT_EQ(endCount(), 0);

  asked.clear();
  notepadAllows = false;
  graphAllows = true;
  EXPECT_FALSE(App::End());
  EXPECT_EQ(asked, QStringList{"notepad"}) << "a guard after a Cancel is not asked";
  EXPECT_EQ(endCount(), 0);

  asked.clear();
  notepadAllows = true;
  graphAllows = false;
  graph.reset();
  EXPECT_TRUE(App::End()) << "the destroyed owner's guard is gone";
  EXPECT_EQ(asked, QStringList{"notepad"});
  EXPECT_EQ(endCount(), 1);
}

// A guard that destroys a later guard's owner (a window closing another while
// it asks) leaves that guard unasked.
TEST_F(PlatformTest, AGuardMayEndAnotherGuardsOwner) {
  auto later = std::make_unique<QObject>();
  int laterAsked = 0;
  QObject first;
  App::addEndGuard(&first, [&] {
    later.reset();
    return true;
  });
  App::addEndGuard(later.get(), [&] {
    ++laterAsked;
    return false;
  });
  EXPECT_TRUE(App::End());
  EXPECT_EQ(laterAsked, 0);
  EXPECT_EQ(endCount(), 1);
}

TEST_F(PlatformTest, ProgramFolderIsWritable) {
  EXPECT_EQ(App::path(), dir_.path());
  App::setPathForTesting(QString());
  const QFileInfo fi(App::path());
  EXPECT_TRUE(fi.isDir() && fi.isWritable());
}

// The program's folder is chosen once per run: the executable's folder while
// it can be written, else the per-user data folder, made when chosen. A
// folder that disappears later stays the program's: writes there fail and
// are told with the reason, and nothing goes anywhere else.
TEST_F(PlatformTest, TheProgramsFolderIsChosenOncePerRun) {
  const QString exe = dir_.filePath(QStringLiteral("bin"));
  ASSERT_TRUE(QDir().mkdir(exe));
  const ChosenProgramFolder chosen(exe);
  EXPECT_EQ(App::path(), exe);
  EXPECT_TRUE(files::WriteAll(App::path() + QStringLiteral("/GraphLog.txt"), "one"));
  ASSERT_TRUE(QDir(exe).removeRecursively());
  EXPECT_EQ(App::path(), exe);
  for (const char* name : {"GraphLog.txt", "FuncAnal.txt"}) {
    const QString path = App::path() + QLatin1Char('/') + QLatin1String(name);
    EXPECT_FALSE(files::WriteAll(path, "two"));
    EXPECT_FALSE(files::Append(path, "two"));
    ASSERT_EQ(boxes_.shown().size(), 2u);
    for (const MsgBoxRequest& told : boxes_.shown())
      EXPECT_EQ(told.prompt, NotWrittenMessage(path, ENOENT));
    boxes_.clear();
  }
  EXPECT_TRUE(chosen.perUserUntouched());

  // An executable's folder that cannot be written (here not a folder at all).
  const QString file = dir_.filePath(QStringLiteral("file"));
  ASSERT_TRUE(files::WriteAll(file, "x"));
  App::setExeDirForTesting(file);
  EXPECT_EQ(App::path(), chosen.perUser());
  EXPECT_TRUE(QFileInfo(chosen.perUser()).isDir());
  ASSERT_TRUE(QDir(chosen.perUser()).removeRecursively());
  EXPECT_EQ(App::path(), chosen.perUser());
  EXPECT_FALSE(QFileInfo::exists(chosen.perUser())) << "not made again";
}
