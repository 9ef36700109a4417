/*
 * Runs the find and replace window over the notepad's editor. search asks textfind for a match
 * from a given offset, selects it in the editor, and stores its start in position_, or a negative
 * value when nothing is found. afterSearch then reads position_ to report a miss or hand focus
 * back to the notepad, so each button calls search first and afterSearch second. Find Next and
 * Replace resume from position_, and Replace All loops until a search fails. Replace and Replace
 * All stay disabled until a Find succeeds.
 */
#include "notepad/frmfind.h"

#include "notepad/mathpad.h"
#include "notepad/modontop.h"
#include "notepad/textfind.h"
#include "platform/busycursor.h"
#include "platform/msgbox.h"
#include "platform/textblocks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

frmFind::frmFind() : Form(QStringLiteral("frmFind")) {
  setWindowTitle(QStringLiteral("Find"));
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Label1 = new QLabel(QStringLiteral("Find what"), Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Label2 = new QLabel(QStringLiteral("Replace with"), Frame1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Text2 = new QLineEdit(Frame1);
  Text2->setObjectName(QStringLiteral("Text2"));
  Check1 = new QCheckBox(QStringLiteral("Case sensitive"), Frame1);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check2 = new QCheckBox(QStringLiteral("Whole word only"), Frame1);
  Check2->setObjectName(QStringLiteral("Check2"));
  FindButton = makeButton(Frame1, "FindButton", QStringLiteral("Find"));
  FindButton->setDefault(true);
  FindNextButton = makeButton(Frame1, "FindNextButton", QStringLiteral("Find Next"));
  ReplaceButton = makeButton(Frame1, "ReplaceButton", QStringLiteral("Replace"));
  ReplaceAllButton = makeButton(Frame1, "ReplaceAllButton", QStringLiteral("Replace All"));
  Command5 = makeButton(Frame1, "Command5", QStringLiteral("Cancel"));
  // Replacing is disabled until a Find succeeds.
  setReplaceEnabled(false);

  auto* grid = new QGridLayout(Frame1);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Text1, 0, 1);
  grid->addWidget(FindButton, 0, 2);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Text2, 1, 1);
  grid->addWidget(FindNextButton, 1, 2);
  grid->addWidget(Check1, 2, 1);
  grid->addWidget(ReplaceButton, 2, 2);
  grid->addWidget(Check2, 3, 1);
  grid->addWidget(ReplaceAllButton, 3, 2);
  grid->addWidget(Command5, 4, 2);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(Frame1);

  connect(FindButton, &QPushButton::clicked, this, [this] { FindButton_Click(); });
  connect(FindNextButton, &QPushButton::clicked, this, [this] { FindNextButton_Click(); });
  connect(ReplaceButton, &QPushButton::clicked, this, [this] { ReplaceButton_Click(); });
  connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { ReplaceAllButton_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

void frmFind::Form_Load() { modOntop::SetOnTop(*this); }

// Closing only hides the window and keeps its state; Cancel is left as it was given.
void frmFind::Form_Unload(bool&) { hide(); }

int frmFind::options() const {
  // Combines the two check boxes into textfind's option flags; both unchecked gives 0.
  return (Check2->isChecked() ? textfind::rtfWholeWord : 0) |
         (Check1->isChecked() ? textfind::rtfMatchCase : 0);
}

void frmFind::setReplaceEnabled(bool on) {
  ReplaceButton->setEnabled(on);
  ReplaceAllButton->setEnabled(on);
}

void frmFind::search(qsizetype start) {
  MathPad* pad = Forms::ifLoaded<MathPad>();
  const textfind::DocumentMatch match =
      pad ? textfind::FindInDocument(*pad->rt1->document(), Text1->text(), int(start), options())
          : textfind::DocumentMatch{};
  position_ = match.start;
  if (position_ < 0) return;
  QTextCursor c = pad->rt1->textCursor();
  c.setPosition(match.start);
  c.setPosition(match.end, QTextCursor::KeepAnchor);
  pad->rt1->setTextCursor(c);
}

void frmFind::afterSearch() {
  if (position_ < 0) {
    MsgBox(QStringLiteral("String not found."), vbOKOnly);
    setReplaceEnabled(false);
    return;
  }
  MathPad* pad = Forms::ifLoaded<MathPad>();
  if (pad && pad->isVisible()) {
    pad->activateWindow();
    pad->rt1->setFocus();
  }
}

void frmFind::FindButton_Click() {
  if (Text1->text().isEmpty()) return;
  search(0);
  afterSearch();
  // Only Find turns replacing on; Find Next and Replace leave the buttons as they are.
  if (position_ >= 0) setReplaceEnabled(true);
}

void frmFind::FindNextButton_Click() {
  if (Text1->text().isEmpty()) return;
  // After a miss position_ is -1, so the next search starts at 0, the top of the document.
  search(position_ + 1);
  afterSearch();
}

void frmFind::FindNext() { FindNextButton_Click(); }

int frmFind::replaceSelection(MathPad& pad) {
  QTextCursor c = pad.rt1->textCursor();
  // Replaces the editor's current selection, which is the match that search selected.
  textblocks::insertText(c, Text2->text());
  pad.rt1->setTextCursor(c);
  return c.position();
}

void frmFind::ReplaceButton_Click() {
  MathPad* pad = Forms::ifLoaded<MathPad>();
  if (Text1->text().isEmpty() || !pad) return;
  replaceSelection(*pad);
  // From the character after the one at the search position (the break
  // before a block that a long replacement began is none).
  search(textblocks::characterAt(*pad->rt1->document(), int(position_)) + 1);
  afterSearch();
}

void frmFind::ReplaceAllButton_Click() {
  MathPad* pad = Forms::ifLoaded<MathPad>();
  if (Text1->text().isEmpty() || !pad) return;
  const BusyCursor busy;
  // One edit step: the whole replacement undoes at once. Each search starts
  // just after the replacement before it.
  QTextCursor edit(pad->rt1->document());
  edit.beginEditBlock();
  // Each search resumes at the end of the text just inserted, so a replacement that contains the
  // search text is not matched again. Replacing "a" with "aa" ends instead of looping.
  search(replaceSelection(*pad));
  while (position_ >= 0) search(replaceSelection(*pad));
  edit.endEditBlock();
  // Replace All always ends with a search that failed, so replacing is turned off until the next
  // Find.
  setReplaceEnabled(false);
  MsgBox(QStringLiteral("Done replacing."), vbOKOnly);
}

void frmFind::Command5_Click() { hide(); }

void frmFind::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    Command5->click();
  } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Enter clicks the focused button. When the focus is in a text box or a check box, it runs
    // Find.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    (focused ? focused : FindButton)->click();
  } else {
    Form::keyPressEvent(e);
  }
}
