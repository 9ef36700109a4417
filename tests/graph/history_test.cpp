// Graph Mode's function history: the box under "Drawn Functions" shows the
// whole history file from the start, grows by the lines of each draw, keeps
// the file's encoding, and holds long histories and long lines.
#include "graph/frmfunc.h"
#include "graph/historyview.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "platform/files.h"
#include "support/filesizelimit.h"
#include "support/notwritten.h"
#include "testsupport.h"

namespace {

class HistoryBox : public WindowTest {
 protected:
  QString logPath() const { return dir_.filePath(QStringLiteral("GraphLog.txt")); }
  void putLog(const QByteArray& bytes) {
    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray logBytes() const {
    QFile f(logPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString logText() const { return files::ReadPlainText(logPath()).value_or(QString()); }
  // Draws a function through the window's command.
  static void draw(const QString& y) {
    frmFunc& g = Forms::get<frmFunc>();
    g.txtY->setText(y);
    g.cmdDraw_Click();
    g.finishDraw();
  }
  static QString entry(const QString& y) {
    return QStringLiteral("\n Y = %1\n X = K\n __________________\n").arg(y);
  }
};

TEST_F(HistoryBox, LiesUnderItsLabelInTheLowerLeftOfTheWindow) {
  frmFunc& g = Forms::show<frmFunc>();
  ASSERT_NE(g.lblhistory, nullptr);
  EXPECT_EQ(g.lblhistory->text(), "Drawn Functions");
  EXPECT_TRUE(g.lblhistory->isVisible());
  EXPECT_TRUE(g.rtb->isVisible());
  const QRect label = g.lblhistory->geometry(), box = g.rtb->geometry();
  EXPECT_GE(label.width(), g.lblhistory->fontMetrics().horizontalAdvance(g.lblhistory->text()))
      << "the caption fits its label";
  EXPECT_LE(label.bottom(), box.top()) << "the label stands above the box";
  // Below the keypad and the column of buttons, left of the plot, inside the frame.
  const QRect lowerLeft(5, 300, 159, 188);
  EXPECT_TRUE(lowerLeft.contains(label)) << label.x() << "," << label.y();
  EXPECT_TRUE(lowerLeft.contains(box)) << box.x() << "," << box.y();
  for (QWidget* other : g.findChildren<QWidget*>()) {
    if (other == g.lblhistory || other == g.rtb || other->parentWidget() != &g) continue;
    if (!other->isVisible()) continue;
    EXPECT_FALSE(other->geometry().intersects(label.united(box)))
        << other->objectName().toStdString();
  }
}

TEST_F(HistoryBox, ShowsTheWholeFileAndGrowsByEachDraw) {
  putLog("\r\n Y = SinK\r\n X = K\r\n __________________\r\n");
  frmFunc& g = Forms::get<frmFunc>();
  EXPECT_EQ(g.rtb->toPlainText(), entry("SinK"));
  draw("K/2+SinK");
  draw("K^2");
  EXPECT_EQ(g.rtb->toPlainText(), entry("SinK") + entry("K/2+SinK") + entry("K^2"));
  EXPECT_EQ(g.rtb->toPlainText(), logText());
  EXPECT_TRUE(logBytes().startsWith("\r\n Y = SinK\r\n X = K\r\n")) << "the old lines stay";

  // Someone else rewrote the file between two draws: the box reads it again.
  putLog("edited\r\n");
  draw("CosK");
  EXPECT_EQ(g.rtb->toPlainText(), QStringLiteral("edited\n") + entry("CosK"));

  // Clear History empties both.
  boxes_.queue(vbYes);
  g.mnuclhistory_Click();
  EXPECT_EQ(logBytes(), "");
  EXPECT_EQ(g.rtb->toPlainText(), "");
  draw("K");
  EXPECT_EQ(g.rtb->toPlainText(), entry("K"));
}

// A disk with no room: the failure is told, the file and the box keep what
// they had, and the draw is recorded everywhere else.
TEST_F(HistoryBox, AFailedAppendKeepsFileAndBox) {
  putLog(QByteArray(600, 'h'));
  frmFunc& g = Forms::get<frmFunc>();
  {
    FileSizeLimit limit(512);
    draw("SinK");
  }
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt, NotWrittenMessage(logPath(), EFBIG));
  EXPECT_EQ(logBytes(), QByteArray(600, 'h'));
  EXPECT_EQ(g.rtb->toPlainText(), QString(600, QLatin1Char('h')));
  EXPECT_EQ(g.windowTitle(), "Graph Mode  Y = SinK for X = K");
}

// The history is read one way only, and an append writes in the encoding the
// file has.
TEST_F(HistoryBox, KeepsTheFilesEncoding) {
  const struct {
    const char* name;
    QByteArray start;
    files::Encoding encoding;
  } cases[] = {
      {"windows-1252", "Caf\xE9\r\n", files::Encoding::Windows1252},
      {"utf-16 le",
       QByteArray("\xFF\xFE"
                  "C\0a\0f\0\xE9\0\r\0\n\0",
                  14),
       files::Encoding::Utf16LE},
      {"utf-8", "Caf\xC3\xA9\r\n", files::Encoding::Utf8},
  };
  for (const auto& c : cases) {
    Forms::resetAll();
    putLog(c.start);
    frmFunc& g = Forms::get<frmFunc>();
    EXPECT_EQ(g.rtb->toPlainText(), QStringLiteral(u"Café\n")) << c.name;
    draw("K");
    files::Encoding found{};
    EXPECT_EQ(files::ReadPlainText(logPath(), &found), QStringLiteral(u"Café\n") + entry("K"))
        << c.name;
    EXPECT_EQ(found, c.encoding) << c.name;
    EXPECT_EQ(logBytes(), c.start + files::Encode(QStringLiteral("\r\n Y = K\r\n X = K\r\n "
                                                                 "__________________\r\n"),
                                                  c.encoding))
        << c.name;
  }
}

// A history of ten megabytes, made here: the box holds it all and a draw adds
// to its end, writing the history once and the settings once.
TEST_F(HistoryBox, HoldsALongHistory) {
  QByteArray big;
  for (int i = 0; big.size() < 10 * 1024 * 1024; ++i)
    big += "\r\n Y = K/2+SinK*" + QByteArray::number(i) + "\r\n X = K\r\n __________________\r\n";
  putLog(big);
  frmFunc& g = Forms::show<frmFunc>();
  EXPECT_EQ(g.rtb->toPlainText().size(), logText().size());
  int writes = 0;
  files::setWriteObserverForTesting([&](const QString&) { ++writes; });
  draw("SinK");
  files::setWriteObserverForTesting(nullptr);
  EXPECT_EQ(writes, 2) << "the history and the settings, once each";
  EXPECT_TRUE(g.rtb->toPlainText().endsWith(entry("SinK")));
  EXPECT_EQ(g.rtb->toPlainText().size(), logText().size());
  EXPECT_EQ(g.rtb->rowText(g.rtb->rowCount() - 2), " __________________");
}

// A line of a million characters (left by an older version) is shown whole,
// row by row, and the window draws and saves with it in view.
TEST_F(HistoryBox, ShowsAVeryLongLine) {
  const QByteArray line = " Y = " + QByteArray(1000000, 'K');
  putLog("\r\n" + line + "\r\n X = K\r\n __________________\r\n");
  frmFunc& g = Forms::show<frmFunc>();
  HistoryView& box = *g.rtb;
  const int cols = box.columns();
  ASSERT_GT(cols, 10);
  EXPECT_EQ(box.rowCount(), 1 + (line.size() + cols - 1) / cols + 3);
  EXPECT_EQ(box.rowText(1), QString::fromLatin1(line.left(cols)));
  QString joined;
  for (qsizetype r = 1; r <= (line.size() + cols - 1) / cols; ++r) joined += box.rowText(r);
  EXPECT_EQ(joined, QString::fromLatin1(line));
  draw("SinK");
  EXPECT_FALSE(g.grab().isNull());
  EXPECT_FALSE(g.plotCopy().isNull());
  EXPECT_EQ(box.rowText(box.rowCount() - 4), " Y = SinK");
}

}  // namespace
