// Graph Mode and its function history file: the busy cursor while the
// history is read, and a program folder that disappears in mid-run.
#include "graph/frmfunc.h"
#include "graph/historyview.h"
#include "platform/files.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

#include <optional>

#include "support/notwritten.h"
#include "support/programfolder.h"
#include "testsupport.h"

namespace {

class HistoryFile : public WindowTest {
 protected:
  void TearDown() override {
    files::setReadObserverForTesting(nullptr);
    WindowTest::TearDown();
  }
  static void draw(const QString& y) {
    frmFunc& g = Forms::get<frmFunc>();
    g.txtY->setText(y);
    g.cmdDraw_Click();
    g.finishDraw();
  }
};

// Reading a long history takes a while: the window shows the busy cursor
// while it reads, and the arrow again when it is done.
TEST_F(HistoryFile, OpeningShowsTheBusyCursorWhileTheHistoryIsRead) {
  QFile f(dir_.filePath(QStringLiteral("GraphLog.txt")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\r\n Y = SinK\r\n X = K\r\n __________________\r\n");
  f.close();
  std::optional<Qt::CursorShape> during;
  files::setReadObserverForTesting([&](const QString& path) {
    if (!path.endsWith(QStringLiteral("GraphLog.txt"))) return;
    const QCursor* c = QGuiApplication::overrideCursor();
    during = c ? c->shape() : Qt::ArrowCursor;
  });
  Forms::get<frmFunc>();
  EXPECT_EQ(during, Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The program's folder disappears in mid-run: a draw tells that the history
// could not be written and why, the box keeps what it had, and no history
// starts anywhere else.
TEST_F(HistoryFile, AProgramFolderThatDisappearsIsNotReplaced) {
  const QString folder = dir_.filePath(QStringLiteral("program"));
  ASSERT_TRUE(QDir().mkdir(folder));
  const ChosenProgramFolder chosen(folder);
  frmFunc& g = Forms::get<frmFunc>();
  draw(QStringLiteral("SinK"));
  const QString shown = g.rtb->toPlainText();
  ASSERT_TRUE(shown.contains(QStringLiteral("SinK")));
  ASSERT_TRUE(QDir(folder).removeRecursively());
  boxes_.clear();
  draw(QStringLiteral("CosK"));
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt, NotWrittenMessage(folder + "/GraphLog.txt", ENOENT));
  EXPECT_EQ(g.rtb->toPlainText(), shown);
  EXPECT_TRUE(chosen.perUserUntouched());
  EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace
