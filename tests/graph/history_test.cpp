// Graph Mode's function history: the box under "Drawn Functions" shows the
// whole history file from the start, grows by the lines of each draw, keeps
// the file's encoding, and holds long histories and long lines.
#include "graph/frmfunc.h"
#include "graph/historyview.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "platform/desktop.h"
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

// The box is a read-only text box: the keys select, Ctrl+A selects all,
// Ctrl+C and the context menu's Copy copy; typing changes nothing.
TEST_F(HistoryBox, SelectsWithTheKeysAndCopies) {
  putLog("\r\n Y = SinK\r\n X = K\r\n __________________\r\n");
  frmFunc& g = Forms::show<frmFunc>();
  HistoryView& box = *g.rtb;
  const QString text = box.toPlainText();
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_A);
  EXPECT_EQ(box.toPlainText(), text) << "read-only";
  // From the end: Shift+Up twice and Shift+Home select the last lines.
  QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(&box, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(&box, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(&box, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(box.selectedText(), " X = K\n __________________\n");
  QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(box.selectedText(), "SinK\n X = K\n __________________\n");
  QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(desktop::clipboardText(), "SinK\n X = K\n __________________\n");
  // Left without Shift goes to the selection's start; Shift+Right takes a character.
  QTest::keyClick(&box, Qt::Key_Left);
  QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(box.selectedText(), "S");

  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(box.selectedText(), text);
  desktop::setClipboardText(QString());
  QContextMenuEvent menuAt(QContextMenuEvent::Mouse, QPoint(10, 10),
                           box.mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(box.viewport(), &menuAt);
  auto* menu = box.findChild<QMenu*>(QStringLiteral("historyMenu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  QAction* copy = menu->actions().value(0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->text(), "&Copy");
  EXPECT_TRUE(copy->isEnabled());
  copy->trigger();
  EXPECT_EQ(desktop::clipboardText(), text);
  menu->hide();
  // Nothing selected: the menu's Copy is disabled.
  box.setCursorPosition(0);
  QApplication::sendEvent(box.viewport(), &menuAt);
  EXPECT_FALSE(copy->isEnabled());
  menu->hide();
}

// Every row is taken whole, whether its line wraps after it or ends there:
// by Shift+End from its start, by Shift+Home from its end (End puts the
// caret after its last character), by a drag past its end; the copy of a
// row ends where the row does, without a line break.
TEST_F(HistoryBox, EndAndADragPastTheEndTakeEachRowWhole) {
  putLog(
      "\r\n Y = 0.0045678912*K^2+0.301169*K+Sin(K)*1E-05/2.5+Cbr(K)-0.000123456*K^3.5\r\n"
      " X = K\r\n __________________\r\n");
  frmFunc& g = Forms::show<frmFunc>();
  HistoryView& box = *g.rtb;
  box.setFocus();
  QWidget* surface = box.viewport();
  ASSERT_GE(box.rowsOfLine(1).size(), 3) << "the Y line wraps";
  qsizetype begin = 0;
  for (qsizetype line = 0; line < box.lineCount(); ++line, ++begin) {
    for (const QString& row : box.rowsOfLine(line)) {
      SCOPED_TRACE(row.toStdString());
      const qsizetype end = begin + row.size();
      box.setCursorPosition(begin);
      QTest::keyClick(&box, Qt::Key_End, Qt::ShiftModifier);
      EXPECT_EQ(box.selectedText(), row);
      QTest::keyClick(&box, Qt::Key_Home);
      QTest::keyClick(&box, Qt::Key_End);
      EXPECT_EQ(box.cursorPosition(), end);
      QTest::keyClick(&box, Qt::Key_Home, Qt::ShiftModifier);
      EXPECT_EQ(box.selectedText(), row);
      const QRect first = box.characterRect(begin);
      ASSERT_FALSE(first.isEmpty());
      const int y = first.center().y();
      QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(first.left(), y));
      QTest::mouseMove(surface, QPoint(surface->width() - 1, y));
      QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(surface->width() - 1, y));
      EXPECT_EQ(box.selectedText(), row);
      desktop::setClipboardText(QString());
      QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
      EXPECT_EQ(desktop::clipboardText(), row);
      begin = end;
    }
  }
}

// Assistive technology reads the box as a read-only multi-line text named by
// its label, with its caret, selection, rows and the places of its characters.
TEST_F(HistoryBox, HasTheTextInterfaceOfATextBox) {
  putLog("\r\n Y = K*0.301169+Sin(K)*1E-05/2.5+Cbr(K)-0.000123456*K^3.5\r\n X = K\r\n");
  frmFunc& g = Forms::show<frmFunc>();
  HistoryView& box = *g.rtb;
  const QString text = box.toPlainText();
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&box);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::EditableText);
  EXPECT_TRUE(a->state().readOnly);
  EXPECT_TRUE(a->state().multiLine);
  EXPECT_EQ(a->text(QAccessible::Name), "Drawn Functions");
  EXPECT_EQ(a->text(QAccessible::Value), text);
  QAccessibleTextInterface* t = a->textInterface();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->characterCount(), text.size());
  EXPECT_EQ(t->text(1, 4), " Y ");

  // Rows as the box wraps them, lines with their ends, words.
  const int number = int(text.indexOf(QStringLiteral("0.301169")));
  int s = 0, e = 0;
  const QString row = t->textAtOffset(number + 2, QAccessible::LineBoundary, &s, &e);
  EXPECT_EQ(row, text.mid(s, e - s));
  EXPECT_TRUE(row.contains(QStringLiteral("0.301169"))) << row.toStdString();
  EXPECT_LT(row.size(), box.rowsOfLine(1).join(QString()).size()) << "a row, not the line";
  EXPECT_EQ(t->textAtOffset(number, QAccessible::ParagraphBoundary, &s, &e),
            box.rowsOfLine(1).join(QString()) + "\n");
  EXPECT_EQ(t->textAfterOffset(number, QAccessible::ParagraphBoundary, &s, &e), " X = K\n");
  EXPECT_EQ(t->textBeforeOffset(number, QAccessible::ParagraphBoundary, &s, &e), "\n");
  EXPECT_EQ(t->textAtOffset(int(text.indexOf(QStringLiteral("Sin"))) + 1, QAccessible::WordBoundary,
                            &s, &e),
            "Sin");

  // The selection and the caret, both ways.
  t->setSelection(0, number, number + 8);
  EXPECT_EQ(box.selectedText(), "0.301169");
  t->selection(0, &s, &e);
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(number, number + 8));
  box.setCursorPosition(5);
  EXPECT_EQ(t->selectionCount(), 0);
  EXPECT_EQ(t->cursorPosition(), 5);

  // A character's place on the screen, and the character at a place.
  const QRect r = t->characterRect(number);
  ASSERT_FALSE(r.isEmpty());
  EXPECT_EQ(r.topLeft(), box.viewport()->mapToGlobal(box.characterRect(number).topLeft()));
  EXPECT_EQ(t->offsetAtPoint(QPoint(r.left(), r.center().y())), number);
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
  // The box shows the end: the lines of the draw, and the empty line after them.
  const QStringList sight = g.rtb->rowsInSight();
  ASSERT_GE(sight.size(), 4);
  EXPECT_EQ(sight.mid(sight.size() - 4),
            QStringList({" Y = SinK", " X = K", " __________________", ""}));
}

// A line of a million characters (left by an older version) is shown whole,
// row by row, and the window draws and saves with it in view.
TEST_F(HistoryBox, ShowsAVeryLongLine) {
  const QByteArray line = " Y = " + QByteArray(1000000, 'K');
  putLog("\r\n" + line + "\r\n X = K\r\n __________________\r\n");
  frmFunc& g = Forms::show<frmFunc>();
  HistoryView& box = *g.rtb;
  const QStringList rows = box.rowsOfLine(1);
  ASSERT_GT(rows.size(), 1000);
  EXPECT_EQ(rows.join(QString()), QString::fromLatin1(line));
  for (const QString& row : rows)
    ASSERT_LE(box.fontMetrics().horizontalAdvance(row), box.viewport()->width());
  draw("SinK");
  EXPECT_FALSE(g.grab().isNull());
  EXPECT_FALSE(g.plotCopy().isNull());
  const QStringList sight = box.rowsInSight();
  EXPECT_EQ(sight.mid(sight.size() - 4),
            QStringList({" Y = SinK", " X = K", " __________________", ""}));
}

}  // namespace
