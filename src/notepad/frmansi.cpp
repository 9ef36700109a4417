/*
 * Runs the Insert Symbol window: a 13 by 22 table holding the ANSI characters 1 to 255, a font
 * list, a preview, code lines, and three status panels. FillCharTable fills the font list and the
 * table, then picks the Lumet font if it is installed. A change of current cell recolours the
 * cells and refreshes the info line and preview; a click also puts the character into Text1 and
 * refreshes the panels through paneli, ShowCodes and lblcodes_Change, in that order. Insert writes
 * Text1's text into the notepad's editor in the chosen font.
 */
#include "notepad/frmansi.h"

#include "notepad/charcodes.h"
#include "notepad/mathpad.h"
#include "notepad/modontop.h"
#include "platform/desktop.h"
#include "platform/msgbox.h"
#include "platform/textblocks.h"
#include "shell/skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The font picked at load when it is installed. With no match, no font is current and Form_Load
// shows its warning.
const QString kSymbolFont = QStringLiteral("Lumet");
const QColor kCurrentCell(255, 255, 0);  // &HFFFF
const QColor kOtherCell(255, 255, 255);

// The table's cells: a line or page break would break the cell's text, so
// these codes show as every other control code does, as the font's mark for
// a character it cannot draw. The cell's own text stays the character.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only painting changes here: the item's text stays the real character, which is what
  // currentChar reads.
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    const QString s = value.toString();
    if (s.size() == 1 && (s[0] == u'\n' || s[0] == u'\r' || s[0] == u'\f'))
      return QString(QChar(0x0001));
    return QStyledItemDelegate::displayText(value, locale);
  }
};

// Sets a label's text colour (the copy labels turn red while pressed).
void setTextColor(QLabel* label, const QColor& c) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, c);
  label->setPalette(pal);
}

// The colour handlers use the label itself as their context, so the connections go away with the
// label.
Image* makeCopyLabel(QWidget* parent, const char* name, const QString& text) {
  auto* l = new Image(QString::fromLatin1(name), parent);
  l->setText(text);
  QObject::connect(l, &Image::mouseDown, l, [l] { setTextColor(l, Qt::red); });
  QObject::connect(l, &Image::mouseUp, l, [l] { setTextColor(l, Qt::black); });
  return l;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

}  // namespace

frmansi::frmansi() : Form(QStringLiteral("frmansi")) {
  setWindowTitle(QStringLiteral("Insert Symbol"));
  Frame1 =
      new QGroupBox(QStringLiteral("Click on Character to Select or Double-Click to Insert"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));

  Grid1 = new QTableWidget(Frame1);
  Grid1->setObjectName(QStringLiteral("Grid1"));
  Grid1->horizontalHeader()->hide();
  Grid1->verticalHeader()->hide();
  Grid1->horizontalHeader()->setMinimumSectionSize(1);
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid1->setSelectionMode(QAbstractItemView::NoSelection);  // the current cell shows in yellow
  // The delegate is parented to the table, so the table deletes it.
  Grid1->setItemDelegate(new CellDelegate(Grid1));

  Combo1 = new QComboBox(Frame1);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Label3 = makeCopyLabel(Frame1, "Label3", QStringLiteral("Selected"));
  Label2 = makeLabel(Frame1, "Label2", QString());
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setMinimumSize(90, 70);
  Label4 = makeCopyLabel(Frame1, "Label4", QStringLiteral("Preview"));
  Label4->setToolTip(QStringLiteral("Click to Copy the Alphanumeric Character to the Clipboard"));
  lblinfo = makeLabel(Frame1, "lblinfo", QStringLiteral("Text:"));
  lblcodes = makeLabel(Frame1, "lblcodes", QStringLiteral("Label1"));
  Check1 = new QCheckBox(QStringLiteral("OnTop"), Frame1);
  Check1->setObjectName(QStringLiteral("Check1"));
  // Starts checked to match Form_Load, which puts the window on top.
  Check1->setChecked(true);
  Command2 = new QPushButton(QStringLiteral("&Insert"), Frame1);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command3 = new QPushButton(QStringLiteral("&Close"), Frame1);
  Command3->setObjectName(QStringLiteral("Command3"));

  SB1 = new QStatusBar(this);
  SB1->setObjectName(QStringLiteral("SB1"));
  SB1->setSizeGripEnabled(false);
  // Three panels, addressed 1 to 3 by setPanel and panelText. Panels 1 and 2 share the spare
  // width; panel 3 (stretch 0) keeps its own size.
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(SB1);
    panels_[i]->setObjectName(QStringLiteral("SB1_Panel%1").arg(i + 1));
    SB1->addPermanentWidget(panels_[i], i == 2 ? 0 : 1);
  }

  auto* side = new QGridLayout;
  side->addWidget(Combo1, 0, 0, 1, 2);
  side->addWidget(Label3, 1, 0);
  side->addWidget(Text1, 1, 1);
  side->addWidget(Label4, 2, 0);
  side->addWidget(Label2, 2, 1);
  side->addWidget(Check1, 3, 0, 1, 2);
  side->addWidget(Command2, 4, 0);
  side->addWidget(Command3, 4, 1);
  side->setRowStretch(5, 1);
  auto* frameLay = new QGridLayout(Frame1);
  frameLay->addWidget(Grid1, 0, 0);
  frameLay->addLayout(side, 0, 1);
  frameLay->addWidget(lblinfo, 1, 0, 1, 2);
  frameLay->addWidget(lblcodes, 2, 0, 1, 2);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(Frame1);
  lay->addWidget(SB1);

  connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
  // The old cell turns white before the new one turns yellow. On the first setCurrentCell the
  // previous cell is (-1, -1), for which item() gives null, so nothing is recoloured.
  connect(Grid1, &QTableWidget::currentCellChanged, this,
          [this](int, int, int prevRow, int prevColumn) {
            Grid1_LeaveCell(prevRow, prevColumn);
            Grid1_EnterCell();
          });
  connect(Grid1, &QTableWidget::cellClicked, this, [this] { Grid1_Click(); });
  connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this] { Grid1_DblClick(); });
  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
  connect(Label3, &Image::clicked, this, [this] { Label3_Click(); });
  connect(Label4, &Image::clicked, this, [this] { Label4_Click(); });
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void frmansi::Form_Load() {
  // FillCharTable runs the event loop, and the window can be closed or replaced meanwhile; the
  // guard and the ifLoaded check stop the rest of loading on a dead or stale window.
  QPointer<frmansi> self(this);
  modOntop::SetOnTop(*this);
  FillCharTable();
  if (!self || Forms::ifLoaded<frmansi>() != this) return;  // closed while the fonts were read
  // Runs after the fill so the panels describe the current cell, code 1.
  paneli();
  QFont preview = Label2->font();
  preview.setPointSize(36);
  Label2->setFont(preview);
  lblinfo->clear();
  // The clipboard is the user's: opening this window leaves it alone.
  if (Combo1->currentText().isEmpty())
    MsgBox(
        QStringLiteral("Font Lumet.TTF not found.\n"
                       "Extract it from installation package Brisel.zip to temporary folder and\n"
                       "install it as a font."),
        vbExclamation);
}

// An insertion sort that compares names without regard to case, then by case. "Arial" goes before
// an existing "arial", and an exact duplicate goes after its twin. Each call scans the list from
// the start.
void frmansi::addFontSorted(const QString& name) {
  int at = 0;
  while (at < Combo1->count()) {
    const QString other = Combo1->itemText(at);
    const int c = QString::compare(other, name, Qt::CaseInsensitive);
    if (c > 0 || (c == 0 && other > name)) break;
    ++at;
  }
  Combo1->insertItem(at, name);
}

void frmansi::FillCharTable() {
  QPointer<frmansi> self(this);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  // Clears the list first, so a second fill does not add every font twice.
  Combo1->clear();
  // One font at a time, letting other events run in between.
  for (const QString& family : QFontDatabase::families()) {
    QCoreApplication::processEvents();
    // Stops at once when the window was destroyed or another one took its place during
    // processEvents.
    if (!self || Forms::ifLoaded<frmansi>() != this) {
      QApplication::restoreOverrideCursor();
      return;
    }
    addFontSorted(family);
  }
  // No font is current until the Lumet match below. An empty current text is what triggers the
  // warning in Form_Load.
  Combo1->setCurrentIndex(-1);
  setEnabled(true);

  Grid1->setColumnCount(charcodes::kTableColumns);
  Grid1->setRowCount(charcodes::kTableRows);
  QFont cellFont = Grid1->font();
  cellFont.setPointSize(12);
  Grid1->setFont(cellFont);
  for (int c = 0; c < charcodes::kTableColumns; ++c) Grid1->setColumnWidth(c, 20);  // 300 twips
  for (int r = 0; r < charcodes::kTableRows; ++r)
    for (int c = 0; c < charcodes::kTableColumns; ++c) {
      const int code = charcodes::CodeAtCell(r, c);
      // Cells with code 0 (column 0 of rows 1 to 12, and cells past 255) get an empty item, which
      // currentChar treats as no character.
      auto* item = new QTableWidgetItem(code ? QString(charcodes::AnsiChar(code)) : QString());
      item->setTextAlignment(Qt::AlignCenter);
      item->setBackground(kOtherCell);
      Grid1->setItem(r, c, item);
    }
  // Emits currentCellChanged, so Grid1_EnterCell marks the code 1 cell yellow and shows it in the
  // preview.
  Grid1->setCurrentCell(0, 0);

  // An exact, case-sensitive name match. setCurrentIndex does not emit activated, so Combo1_Click
  // is called by hand to apply the font.
  const int symbol = Combo1->findText(kSymbolFont, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (symbol >= 0) {
    Combo1->setCurrentIndex(symbol);
    Combo1_Click();
  }
  QApplication::restoreOverrideCursor();
}

void frmansi::Combo1_Click() {
  const QString name = Combo1->currentText();
  for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Grid1),
                     static_cast<QWidget*>(Text1)}) {
    // Sets the family on the preview, the table and the text box together, so all three show the
    // same glyphs.
    QFont f = w->font();
    f.setFamilies({name});
    w->setFont(f);
  }
  setPanel(1, name);
}

bool frmansi::currentChar(QChar* c) const {
  const QTableWidgetItem* item = Grid1->currentItem();
  if (!item || item->text().isEmpty()) return false;
  *c = item->text().front();
  return true;
}

void frmansi::Grid1_EnterCell() {
  QChar c;
  const bool filled = currentChar(&c);
  // On an empty cell the info line keeps the last character's text, while the preview is cleared.
  if (filled) lblinfo->setText(charcodes::InfoLine(charcodes::AnsiCode(c), c));
  Label2->setText(filled ? QString(c) : QString());
  if (QTableWidgetItem* item = Grid1->currentItem()) item->setBackground(kCurrentCell);
}

void frmansi::Grid1_LeaveCell(int row, int column) {
  if (QTableWidgetItem* item = Grid1->item(row, column)) item->setBackground(kOtherCell);
}

void frmansi::Grid1_Click() {
  QChar c;
  Text1->clear();
  // setText fires textChanged, so Text1_Change copies the character into the preview.
  if (currentChar(&c)) Text1->setText(QString(c));
  paneli();
}

// Inserts whatever Text1 holds, as the Insert button does.
void frmansi::Grid1_DblClick() { Command2_Click(); }

void frmansi::Text1_Change() { Label2->setText(Text1->text()); }

void frmansi::paneli() {
  QChar c;
  // On an empty cell all three panels keep their previous texts.
  if (!currentChar(&c)) return;
  const int code = charcodes::AnsiCode(c);
  setPanel(1, Combo1->currentText());
  setPanel(3, charcodes::AltKeyText(code));
  ShowCodes();
}

void frmansi::ShowCodes() {
  QChar c;
  if (!currentChar(&c)) return;
  lblcodes->setText(charcodes::CodeLine(charcodes::AnsiCode(c)));
  // QLabel has no text-changed signal, so the panel update is called directly after the text is
  // set.
  lblcodes_Change();
}

void frmansi::lblcodes_Change() {
  setPanel(1, Combo1->currentText());
  setPanel(2, lblcodes->text());
}

void frmansi::Label3_Click() {
  const QString sel = Text1->selectedText();
  desktop::clearClipboard();
  // Copies the decimal ANSI code of the first selected character, so a selected "€" gives "128".
  // The clipboard is cleared even when nothing is selected.
  if (!sel.isEmpty()) desktop::setClipboardText(QString::number(charcodes::AnsiCode(sel.front())));
}

void frmansi::Label4_Click() {
  desktop::clearClipboard();
  // Copies only the selected part of Text1, not its whole text.
  desktop::setClipboardText(Text1->selectedText());
}

void frmansi::Check1_Click() {
  if (Check1->isChecked()) modOntop::SetOnTop(*this);
  else modOntop::SetNotOnTop(*this);
}

void frmansi::Command2_Click() {
  MathPad* pad = Forms::ifLoaded<MathPad>();
  // Without a loaded notepad, nothing happens.
  if (!pad) return;
  // The characters go in with the chosen font, straight into the document.
  QTextCursor cursor = pad->rt1->textCursor();
  QTextCharFormat format = pad->rt1->currentCharFormat();
  // Starts from the editor's current format and replaces only the family, so size and other
  // attributes carry over. With no font chosen, the editor's own family stays.
  if (!Combo1->currentText().isEmpty()) format.setFontFamilies({Combo1->currentText()});
  textblocks::insertText(cursor, Text1->text(), format);
  // Writes the edited cursor back, so the editor's caret and selection follow the insertion.
  pad->rt1->setTextCursor(cursor);
}

void frmansi::Command3_Click() { unloadSelf(); }

// Panel numbers run from 1 to 3; any other number falls outside panels_.
QString frmansi::panelText(int panel) const { return panels_[panel - 1]->text(); }

void frmansi::setPanel(int panel, const QString& text) { panels_[panel - 1]->setText(text); }
