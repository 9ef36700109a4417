// Graph Mode's function entry: the fields the keypad writes into, the
// target chosen with the two options, and the small commands beside them.
#include "graph/frmfunc.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <optional>

#include "common/runtime.h"
#include "formula/numbertext.h"
#include "platform/busycursor.h"
#include "platform/msgbox.h"
#include "shell/textbox.h"

QString frmFunc::ReplaceAll(const QString& SourceString, const QString& ReplaceThis,
                            const QString& WithThis) {
  return rt::ReplaceAll(SourceString, ReplaceThis, WithThis);
}

void frmFunc::Zamenisve() { txtYs->setText(ContractPowers(txtYs->text())); }

QLineEdit* frmFunc::targetField() const {
  // Only txtY and txtX can receive keypad writes: any target other than txtY resolves to txtX.
  return entry_.target() == FunctionEntry::txtY ? txtY : txtX;
}

void frmFunc::focusTarget() { targetField()->setFocus(); }

void frmFunc::showField(FunctionEntry::Field f, const QString& text) {
  QWidget* w = nullptr;
  switch (f) {
    case FunctionEntry::txtY: w = txtY; break;
    case FunctionEntry::txtX: w = txtX; break;
    case FunctionEntry::txtYs: w = txtYs; break;
    case FunctionEntry::txtY2: w = txtY2; break;
    case FunctionEntry::txtY3: w = txtY3; break;
    case FunctionEntry::txtImenilac: w = txtImenilac; break;
    case FunctionEntry::lblY3: w = lblY3; break;
    case FunctionEntry::lblxy: w = lblxy; break;
    case FunctionEntry::lblstepen: w = lblstepen; break;
    case FunctionEntry::lblZagrada: w = lblZagrada; break;
    case FunctionEntry::lblImenilac: w = lblImenilac; break;
    // Fields with no widget here are ignored.
    default: return;
  }
  if (auto* box = qobject_cast<QLineEdit*>(w)) {
    // QLineEdit::setText moves the caret to the end, clears the selection and the undo history, so
    // an equal text is not written again.
    if (box->text() != text) box->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(text);
  }
}

// Copies the target box's caret or selection into entry_: "sin(x)" with "x" selected gives start 4
// and length 1; with no selection and the caret at 3, start 3 and length 0.
void frmFunc::syncSelection() {
  QLineEdit* box = targetField();
  const FunctionEntry::Field f = entry_.target();
  if (box->hasSelectedText())
    entry_.setSelection(f, int(box->selectionStart()), int(box->selectedText().size()));
  else entry_.setSelection(f, box->cursorPosition(), 0);
}

// The order matters: the selection is copied first so the write lands at the current caret, and
// afterwards the caret moves to where entry_ left the target's selection start.
void frmFunc::keypadWrite(const std::function<void()>& write) {
  // The keys write at the caret of the target, or over its selection.
  syncSelection();
  focusTarget();
  write();
  targetField()->setCursorPosition(entry_.selection(entry_.target()).start);
  focusTarget();
}

void frmFunc::cmdSymbol_Click(int Index) {
  keypadWrite([&] { entry_.cmdSymbol_Click(Index); });
}

void frmFunc::cmdStepen_Click() {
  keypadWrite([&] { entry_.cmdStepen_Click(); });
}

void frmFunc::C1_Click() {
  keypadWrite([&] { entry_.C1_Click(C1->currentText()); });
}

void frmFunc::cmdbrisi_Click() {
  // Unlike the keypad keys, this does not copy the caret into entry_ first.
  entry_.cmdbrisi_Click();
  focusTarget();
}

// The two options are kept exclusive by hand: checking one unchecks the other and focuses its
// field, txtY for option 0 and txtX for option 1; with neither checked nothing changes.
void frmFunc::optAlign_Click(int) {
  if (optAlign[0]->isChecked()) {
    entry_.optAlign(true);
    optAlign[1]->setChecked(false);
    txtY->setFocus();
  } else if (optAlign[1]->isChecked()) {
    entry_.optAlign(false);
    optAlign[0]->setChecked(false);
    txtX->setFocus();
  }
}

void frmFunc::digniga() {
  optAlign[0]->setChecked(true);
  // The handler is called directly so entry_ and the focus follow the checked option.
  optAlign_Click(0);
  entry_.set(FunctionEntry::lblxy, QStringLiteral("Y"));
  lblxy->setText(QStringLiteral("Y"));
}

void frmFunc::setLblY3(const QString& caption) {
  // The widget and entry_ get the same caption so they stay in step.
  lblY3->setText(caption);
  entry_.set(FunctionEntry::lblY3, caption);
}

void frmFunc::setLblImenilac(const QString& caption) {
  lblImenilac->setText(caption);
  entry_.set(FunctionEntry::lblImenilac, caption);
}

void frmFunc::cmdEval_Click() {
  // toUpper lets both "k" and "K" through.
  if (txtX->text().toUpper() != QLatin1String("K")) {
    MsgBox(QStringLiteral("This option is available only for \ny = f(k) ,  where   x = k ."),
           vbOKOnly | vbInformation);
    return;
  }
  PlotEvaluator.Evaluate(Text1->text(), false);
}

void frmFunc::cmdrad_Click() {
  // The text before the conversion is kept in lblconv so that any answer other than Yes can put it
  // back.
  lblconv->setText(Text1->text());
  if (!Text1->hasSelectedText()) {
    MsgBox(QStringLiteral("Highlight argument of trigonometric function (in Degrees)\n"
                          "you want to convert to Radians."),
           vbOKOnly | vbInformation);
    return;
  }
  // Converting within a long formula and putting it back take a moment.
  std::optional<BusyCursor> busy;
  // The busy cursor is used only for formulas that DrawsInParts reports, and it ends when the
  // method returns.
  if (DrawsInParts(Text1)) busy.emplace();
  const QString s = Text1->selectedText();
  const formula::Radians r = formula::DegToRad(s);
  ReplaceSelection(Text1, r.text);
  const int answer = MsgBox(formula::ConversionMessage(s, r),
                            vbYesNo | vbCritical | vbDefaultButton2, QStringLiteral("Conversion"));
  if (answer != vbYes) Text1->setText(lblconv->text());
}
