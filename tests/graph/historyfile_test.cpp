// Graph Mode and its function history file: a program folder that
// disappears in mid-run.
#include "graph/frmfunc.h"
#include "graph/historyview.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "support/notwritten.h"
#include "support/programfolder.h"
#include "testsupport.h"

namespace {

class HistoryFile : public WindowTest {
 protected:
  static void draw(const QString& y) {
    frmFunc& g = Forms::get<frmFunc>();
    g.txtY->setText(y);
    g.cmdDraw_Click();
    g.finishDraw();
  }
};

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
