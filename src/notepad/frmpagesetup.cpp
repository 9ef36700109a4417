/*
 * Runs the page setup window for the notepad's four print margins. Each margin has a drop-down
 * list of inch values, and choosing an entry writes it into the notepad's margin box for that side
 * at once. Because of that, Form_Load first copies the notepad's margins into the saved_ boxes. OK
 * writes every list's value to the notepad again, and Cancel writes the saved_ texts back. lists_
 * and saved_ are indexed by PrintMargine::Side, so the order of the name and caption arrays must
 * follow Left, Right, Top, Bottom.
 */
#include "notepad/frmpagesetup.h"

#include "common/runtime.h"
#include "notepad/mathpad.h"
#include "platform/printer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using PrintMargine::Side;

frmPageSetup::frmPageSetup() : Form(QStringLiteral("frmPageSetup")) {
  setWindowTitle(QStringLiteral("Print Setup"));
  Frame1 = new QGroupBox(QStringLiteral("Margins"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* grid = new QGridLayout(Frame1);

  // Index i is cast to Side below, so entry i of each array belongs to that side.
  static const char* const listNames[] = {"cboLeftMargin", "cboRightMargin", "cboTopMargin",
                                          "cboBottomMargin"};
  static const char* const labelNames[] = {"lblLeftMargin", "lblRightMargin", "lblTopMargin",
                                           "lblBottomMargin"};
  static const char* const captions[] = {"Left       (inch)", "Right     (inch)",
                                         "Top       (inch)", "Bottom   (inch)"};
  for (int i = 0; i < PrintMargine::kSides; ++i) {
    auto* label = new QLabel(QString::fromLatin1(captions[i]), Frame1);
    label->setObjectName(QString::fromLatin1(labelNames[i]));
    auto* cbo = new QComboBox(Frame1);  // a drop-down list: the user picks, never types
    cbo->setObjectName(QString::fromLatin1(listNames[i]));
    grid->addWidget(label, i, 0);
    grid->addWidget(cbo, i, 1);
    lists_[i] = cbo;
    const Side side = static_cast<Side>(i);
    // Captures the side by value, so each list calls its own handler.
    connect(cbo, &QComboBox::activated, this, [this, side] {
      switch (side) {
        case PrintMargine::Left: cboLeftMargin_Click(); break;
        case PrintMargine::Right: cboRightMargin_Click(); break;
        case PrintMargine::Top: cboTopMargin_Click(); break;
        case PrintMargine::Bottom: cboBottomMargin_Click(); break;
      }
    });
  }
  cboLeftMargin = lists_[PrintMargine::Left];
  cboRightMargin = lists_[PrintMargine::Right];
  cboTopMargin = lists_[PrintMargine::Top];
  cboBottomMargin = lists_[PrintMargine::Bottom];

  // Four boxes, one per side, that hold the margins recorded at load for Cancel.
  saved_ = PrintMargine::makeBoxes(this);
  txtlevo = saved_[PrintMargine::Left];
  txtDesno = saved_[PrintMargine::Right];
  txtGore = saved_[PrintMargine::Top];
  txtDole = saved_[PrintMargine::Bottom];

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  Command1 = new QPushButton(QStringLiteral("Printer..."), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(Command1);
  buttons->addStretch();
  auto* lay = new QHBoxLayout(this);
  lay->addWidget(Frame1);
  lay->addLayout(buttons);
}

void frmPageSetup::Form_Load() {
  MathPad* pad = Forms::ifLoaded<MathPad>();
  // The margins as they are now, for Cancel.
  for (int i = 0; i < PrintMargine::kSides; ++i)
    if (QLineEdit* b = PrintMargine::box(pad, static_cast<Side>(i))) saved_[i]->setText(b->text());

  // "1", then 0.00 to 4.00 by 0.05 with the system decimal sign; the step
  // is added up, so the last value is just below 4 and shows as 4.00.
  QStringList entries{QStringLiteral("1")};
  // The system decimal sign is used, so with a comma the entries read "0,05", "0,10" and so on.
  const QChar sign = rt::decimalSign();
  for (double v = 0; v <= 4; v += 0.05) entries << QString::number(v, 'f', 2).replace(u'.', sign);
  for (QComboBox* cbo : lists_) {
    // Clearing first lets Form_Load run again without doubling the entries.
    cbo->clear();
    cbo->addItems(entries);
  }
  // Each list shows the notepad's margin (an unknown text leaves the first entry).
  for (int i = 0; i < PrintMargine::kSides; ++i) {
    // Needs an exact text match, so "1" and "1.00" are different entries. A margin written with
    // another decimal sign is not found and leaves the list on its first entry.
    const int at = lists_[i]->findText(saved_[i]->text(), Qt::MatchExactly);
    if (at >= 0) lists_[i]->setCurrentIndex(at);
  }
}

// Writes text(i) into each side's notepad box; sides without a box are skipped.
void frmPageSetup::setPadMargins(const std::function<QString(int)>& text) {
  MathPad* pad = Forms::ifLoaded<MathPad>();
  for (int i = 0; i < PrintMargine::kSides; ++i)
    if (QLineEdit* b = PrintMargine::box(pad, static_cast<Side>(i))) b->setText(text(i));
}

void frmPageSetup::listPicked(Side side) {
  // Applies the pick at once, before OK; this is why Cancel must restore the saved_ texts.
  if (QLineEdit* b = PrintMargine::box(Forms::ifLoaded<MathPad>(), side))
    b->setText(list(side)->currentText());
}

void frmPageSetup::cboLeftMargin_Click() { listPicked(PrintMargine::Left); }
void frmPageSetup::cboRightMargin_Click() { listPicked(PrintMargine::Right); }
void frmPageSetup::cboTopMargin_Click() { listPicked(PrintMargine::Top); }
void frmPageSetup::cboBottomMargin_Click() { listPicked(PrintMargine::Bottom); }

void frmPageSetup::cmdOK_Click() {
  // Rewrites all four margins from the lists, including any that were never opened.
  setPadMargins([this](int i) { return lists_[i]->currentText(); });
  unloadSelf();
}

void frmPageSetup::cmdCancel_Click() {
  // Puts back the margins recorded in Form_Load, undoing any picks already applied.
  setPadMargins([this](int i) { return saved_[i]->text(); });
  unloadSelf();
}

// Opens the printer setup dialog with this window as its parent; margins are not changed here.
void frmPageSetup::Command1_Click() { printer::ShowDialog(printer::Dialog::Setup, this); }
