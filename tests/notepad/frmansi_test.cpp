/*
 * Drives the Insert Symbol window through its widgets and the mouse: the font list and character
 * table filled on opening, the symbol font chosen when installed and reported when missing, and
 * cell clicks that fill the text box, the preview label and the status panels. It also covers
 * insertion into the notepad's rich text at its cursor or selection. The fixture opens the window
 * through the notepad's insert-symbol command and finds cells by code through charcodes.
 * renamedFont lets one test install a copy of a system font under the symbol font's family name.
 */
#include "notepad/frmansi.h"

#include "notepad/charcodes.h"
#include "notepadfixture.h"
#include "platform/desktop.h"
#include "shell/skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// A font file's data with its family renamed in place: every family-name
// record of the name table gets the new (shorter) name.
QByteArray renamedFont(const QString& file, const QString& family) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray d = f.readAll();
  // TrueType data is big-endian, so both readers build values from the high byte first.
  auto u16 = [&d](int at) { return (uchar(d[at]) << 8) | uchar(d[at + 1]); };
  auto u32 = [&](int at) { return (u16(at) << 16) | u16(at + 2); };
  // u16(4) is the table count from the 12-byte header. Table records of 16 bytes follow, each with
  // its tag first and the table's offset at +8.
  for (int t = 0; t < u16(4); ++t) {
    const int dir = 12 + 16 * t;
    if (d.mid(dir, 4) != "name") continue;
    // In the name table the record count is at +2 and the string storage offset at +4. The 12-byte
    // records start at +6, each with the platform at 0, the name id at +6, the length at +8 and
    // the string offset at +10.
    const int table = u32(dir + 8), storage = table + u16(table + 4);
    for (int r = 0; r < u16(table + 2); ++r) {
      const int rec = table + 6 + 12 * r;
      const int nameId = u16(rec + 6);
      if (nameId != 1 && nameId != 4 && nameId != 16)
        continue;  // family, full name, typographic family
      QByteArray name;
      // Platform 1 stores one byte per character; the other platforms are written as UTF-16
      // big-endian.
      if (u16(rec) == 1) {
        name = family.toLatin1();
      } else {
        for (QChar c : family) name.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
      }
      // The name is written over the old bytes in place, so a name longer than the old one cannot
      // fit. The empty result makes the test skip.
      if (name.size() > u16(rec + 8)) return {};
      d.replace(storage + u16(rec + 10), name.size(), name);
      // The record's length is updated so the old name's leftover bytes are no longer read.
      d[rec + 8] = char(name.size() >> 8);
      d[rec + 9] = char(name.size() & 0xFF);
    }
    return d;
  }
  return {};
}

class SymbolTest : public NotepadTest {
 protected:
  // Opening goes through the notepad's command, and the window is then looked up as the loaded
  // form.
  frmansi& open() {
    notepad_extras::insertSymbol(pad());
    return Forms::get<frmansi>();
  }
  // Clicks the cell of a code (or any cell) with the mouse.
  static void clickCell(frmansi& f, int row, int column, bool twice = false) {
    // The cell is scrolled into view first, because visualItemRect is in viewport coordinates and
    // a click outside the viewport would miss it.
    QTableWidget* g = f.Grid1;
    g->scrollToItem(g->item(row, column));
    const QPoint at = g->visualItemRect(g->item(row, column)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
  }
  static void clickCode(frmansi& f, int code, bool twice = false) {
    const charcodes::Cell c = charcodes::CellOfCode(code);
    clickCell(f, c.row, c.column, twice);
  }
  // setCurrentIndex does not emit activated, so the signal the window reacts to is emitted by
  // hand.
  static void pickFont(frmansi& f, const QString& name) {
    const int at = f.Combo1->findText(name);
    ASSERT_GE(at, 0) << name.toStdString();
    f.Combo1->setCurrentIndex(at);
    emit f.Combo1->activated(at);
  }
  QString firstFont() { return Forms::get<frmansi>().Combo1->itemText(0); }
};

TEST_F(SymbolTest, LoadFillsFontsAndTableAndLeavesTheClipboard) {
  desktop::setClipboardText(QStringLiteral("the user's"));
  frmansi& f = open();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowTitle(), "Insert Symbol");
  EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f.Check1->isChecked());
  // Filling the window leaves what the user had on the clipboard untouched.
  EXPECT_EQ(desktop::clipboardText(), "the user's");

  // Every screen font, sorted without regard to case.
  ASSERT_EQ(f.Combo1->count(), QFontDatabase::families().size());
  for (int i = 1; i < f.Combo1->count(); ++i)
    EXPECT_LE(
        QString::compare(f.Combo1->itemText(i - 1), f.Combo1->itemText(i), Qt::CaseInsensitive), 0);

  ASSERT_EQ(f.Grid1->rowCount(), 13);
  ASSERT_EQ(f.Grid1->columnCount(), 22);
  EXPECT_EQ(f.Grid1->item(0, 0)->text(), QString(QChar(1)));
  // Row 3, column 1 holds code 44+21 = 65.
  EXPECT_EQ(f.Grid1->item(3, 1)->text(), "A");  // code 65
  EXPECT_EQ(f.Grid1->item(12, 2)->text(), QString(QChar(0xFF)));
  EXPECT_TRUE(f.Grid1->item(12, 3)->text().isEmpty());
  EXPECT_EQ(f.Grid1->columnWidth(5), 20);
  EXPECT_TRUE(f.lblinfo->text().isEmpty());
  EXPECT_EQ(f.Label2->font().pointSize(), 36);
}

TEST_F(SymbolTest, MissingSymbolFontIsReported) {
  if (QFontDatabase::families().contains(QStringLiteral("Lumet")))
    GTEST_SKIP() << "the symbol font is installed";
  frmansi& f = open();
  EXPECT_EQ(f.Combo1->currentIndex(), -1);
  EXPECT_EQ(boxes_.last().prompt,
            "Font Lumet.TTF not found.\n"
            "Extract it from installation package Brisel.zip to temporary folder and\n"
            "install it as a font.");
  EXPECT_EQ(boxes_.last().style, vbExclamation);
  EXPECT_EQ(boxes_.last().title, "Orvalis");
  // After the warning, picking any font still sets the grid's font and the first status panel.
  pickFont(f, firstFont());  // any font works afterwards
  EXPECT_EQ(f.Grid1->font().family(), firstFont());
  EXPECT_EQ(f.panelText(1), firstFont());
}

TEST_F(SymbolTest, SymbolFontIsPickedWhenInstalled) {
  const QByteArray data =
      renamedFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), "Lumet");
  // Without the source file nothing can be installed, and the test is skipped rather than failed.
  if (data.isEmpty()) GTEST_SKIP() << "no DejaVu Sans to install as the symbol font";
  const int id = QFontDatabase::addApplicationFontFromData(data);
  ASSERT_GE(id, 0);
  ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Lumet")));
  frmansi& f = open();
  // The font is removed right after loading; the window keeps the family it already chose.
  QFontDatabase::removeApplicationFont(id);
  EXPECT_EQ(f.Combo1->currentText(), "Lumet");
  EXPECT_EQ(f.Grid1->font().family(), "Lumet");
  EXPECT_EQ(f.Text1->font().family(), "Lumet");
  EXPECT_EQ(f.panelText(1), "Lumet");
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(SymbolTest, FontListFillLetsOtherEventsRun) {
  if (QFontDatabase::families().isEmpty()) GTEST_SKIP() << "no fonts";
  bool ran = false, disabled = false;
  // A zero-delay timer fires only if the font fill processes events. It records whether the window
  // is loaded and disabled at that moment, and the window must be enabled again afterwards.
  QTimer::singleShot(0, [&] {
    ran = true;
    frmansi* f = Forms::ifLoaded<frmansi>();
    disabled = f && !f->isEnabled();
  });
  frmansi& f = open();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(f.isEnabled());
}

TEST_F(SymbolTest, CellCodesAndPanels) {
  struct Case {
    int code;
    const char* info;
    const char* codes;
    const char* alt;
  };
  const Case cases[] = {
      {65, "ASCII Code: 065   Alphanumeric Representation: A", "Dec: 65 Hex: 41 Bin: 01000001",
       "ALT + 0065  (Num Key only)"},
      {5, nullptr, "Dec: 5 Hex: 05 Bin: 00000101", "ALT + 0005  (Num Key only)"},
      {233, "ASCII Code: 0233   Alphanumeric Representation: \u00e9",
       "Dec: 233 Hex: E9 Bin: 11101001", "ALT + 0233  (Num Key only)"},
  };
  frmansi& f = open();
  pickFont(f, firstFont());
  for (const Case& c : cases) {
    clickCode(f, c.code);
    // For code 5 the info line is not checked. For 233 the info line shows four digits, 0233,
    // where 65 shows 065.
    if (c.info) { EXPECT_EQ(f.lblinfo->text(), QString::fromUtf8(c.info)); }
    EXPECT_EQ(f.Text1->text(), QString(charcodes::AnsiChar(c.code)));
    EXPECT_EQ(f.Label2->text(), f.Text1->text());
    EXPECT_EQ(f.lblcodes->text(), c.codes);
    EXPECT_EQ(f.panelText(1), firstFont());
    EXPECT_EQ(f.panelText(2), c.codes);
    EXPECT_EQ(f.panelText(3), c.alt);
  }
  // The current cell is yellow, the one left white again.
  const charcodes::Cell now = charcodes::CellOfCode(233), before = charcodes::CellOfCode(5);
  // Only the current cell is yellow; the cell clicked before it returns to white.
  EXPECT_EQ(f.Grid1->item(now.row, now.column)->background().color(), QColor(255, 255, 0));
  EXPECT_EQ(f.Grid1->item(before.row, before.column)->background().color(), QColor(255, 255, 255));
}

TEST_F(SymbolTest, EmptyCellClearsTheBoxAndKeepsThePanels) {
  frmansi& f = open();
  clickCode(f, 65);
  // Cell (12,5) has no code. Clicking it clears the box and the preview, while the panels keep
  // code 65's texts.
  clickCell(f, 12, 5);
  EXPECT_TRUE(f.Text1->text().isEmpty());
  EXPECT_TRUE(f.Label2->text().isEmpty());
  EXPECT_EQ(f.panelText(2), "Dec: 65 Hex: 41 Bin: 01000001");
  EXPECT_EQ(f.panelText(3), "ALT + 0065  (Num Key only)");
}

TEST_F(SymbolTest, DoubleClickInsertsInTheChosenFontWithoutTheClipboard) {
  rt1()->setPlainText(QStringLiteral("ab"));
  QTextCursor c = rt1()->textCursor();
  c.setPosition(1);
  rt1()->setTextCursor(c);
  desktop::setClipboardText(QStringLiteral("the user's"));
  frmansi& f = open();
  const QString font = firstFont();
  pickFont(f, font);
  // The cursor sits between a and b, so the double click on code 65 puts A there. The window stays
  // open and the clipboard is not used.
  clickCode(f, 65, true);
  EXPECT_EQ(rt1()->toPlainText(), "aAb");
  QTextCursor at(rt1()->document());
  at.setPosition(2);  // the format of the character before position 2
  EXPECT_EQ(at.charFormat().fontFamilies().toStringList(), QStringList{font});
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(desktop::clipboardText(), "the user's");
}

TEST_F(SymbolTest, TypedTextInsertsWhole) {
  rt1()->setPlainText(QStringLiteral("xy"));
  QTextCursor c = rt1()->textCursor();
  c.setPosition(0);
  // The selected x is replaced by the whole typed text, giving "aby".
  c.setPosition(1, QTextCursor::KeepAnchor);  // a selection is replaced
  rt1()->setTextCursor(c);
  frmansi& f = open();
  QTest::keyClicks(f.Text1, QStringLiteral("ab"));
  EXPECT_EQ(f.Label2->text(), "ab");
  QTest::mouseClick(f.Command2, Qt::LeftButton);
  EXPECT_EQ(rt1()->toPlainText(), "aby");
}

TEST_F(SymbolTest, CopyLabelsCopyTheSelectedPart) {
  frmansi& f = open();
  f.Text1->setText(QStringLiteral("A\u00e9"));
  f.Text1->setSelection(1, 1);
  // Label3 copies the codes of the selected characters (é gives 233), and Label4 copies the
  // selected text itself.
  QTest::mouseClick(f.Label3, Qt::LeftButton);
  EXPECT_EQ(desktop::clipboardText(), "233");
  f.Text1->setSelection(0, 2);
  QTest::mouseClick(f.Label4, Qt::LeftButton);
  EXPECT_EQ(desktop::clipboardText(), "A\u00e9");

  // Nothing selected: "Selected" leaves the clipboard empty.
  f.Text1->deselect();
  QTest::mouseClick(f.Label3, Qt::LeftButton);
  EXPECT_TRUE(desktop::clipboardText().isEmpty());

  // Red while the button is down, black again after.
  QTest::mousePress(f.Label4, Qt::LeftButton);
  EXPECT_EQ(f.Label4->palette().color(QPalette::WindowText), QColor(Qt::red));
  QTest::mouseRelease(f.Label4, Qt::LeftButton);
  EXPECT_EQ(f.Label4->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(SymbolTest, OnTopTickAndClose) {
  frmansi& f = open();
  f.move(40, 50);
  const QRect where = f.geometry();
  // Toggling the on-top flag keeps the window visible and at the same place each time.
  f.Check1->click();
  EXPECT_FALSE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(f.geometry(), where);
  EXPECT_TRUE(f.isVisible());
  f.Check1->click();
  EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.geometry(), where);
  QTest::mouseClick(f.Command3, Qt::LeftButton);
  EXPECT_FALSE(Forms::isLoaded<frmansi>());
}

TEST_F(SymbolTest, InsertWithTheNotepadClosedDoesNothing) {
  frmansi& f = open();
  f.Text1->setText(QStringLiteral("x"));
  Forms::unload<MathPad>();
  // Deletes are flushed so the notepad is really gone; inserting then must not bring it back.
  Forms::flushDeletes();
  f.Command2_Click();
  EXPECT_FALSE(Forms::isLoaded<MathPad>());
}

}  // namespace

namespace {
// Every control code's cell looks the same (the font's mark for a character
// it cannot show): line breaks are no exception.
TEST_F(SymbolTest, ControlCodesShowAlike) {
  frmansi& f = open();
  // The window is shown and events processed so the grid is painted before its pixels are grabbed.
  f.show();
  QApplication::processEvents();
  QTableWidget* g = f.Grid1;
  const auto look = [g](int code) {
    const charcodes::Cell c = charcodes::CellOfCode(code);
    g->scrollToItem(g->item(c.row, c.column));
    return g->viewport()->grab(g->visualItemRect(g->item(c.row, c.column))).toImage();
  };
  // Code 2 serves as the reference because code 1 is the highlighted current cell and looks
  // different.
  const QImage box = look(2);  // code 1 is the current cell
  // Line feed, carriage return, the other control codes and 31 must all look like code 2.
  for (int code : {10, 13, 11, 12, 31}) EXPECT_EQ(look(code), box) << code;
}
}  // namespace
