#include "notepad/frmfind.h"

#include "notepad/mathpad.h"
#include "notepad/modontop.h"
#include "notepad/textfind.h"
#include "platform/busycursor.h"
#include "platform/msgbox.h"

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

// The first match at or after `start` in the document, or -1. Searches block
// by block (a match never spans a paragraph break unless the searched text
// itself holds one), so that no search copies a long document.
qsizetype findInDocument(const QTextDocument& doc, const QString& what, qsizetype start,
                         int options) {
  if (start < 0) start = 0;
  if (what.contains(u'\n')) return textfind::Find(doc.toPlainText(), what, start, options);
  for (QTextBlock block = doc.findBlock(int(start)); block.isValid(); block = block.next()) {
    const qsizetype offset = start > block.position() ? start - block.position() : 0;
    const qsizetype at = textfind::Find(block.text(), what, offset, options);
    if (at >= 0) return block.position() + at;
  }
  return -1;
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

void frmFind::Form_Unload(bool&) { hide(); }

int frmFind::options() const {
  return (Check2->isChecked() ? textfind::rtfWholeWord : 0) |
         (Check1->isChecked() ? textfind::rtfMatchCase : 0);
}

void frmFind::setReplaceEnabled(bool on) {
  ReplaceButton->setEnabled(on);
  ReplaceAllButton->setEnabled(on);
}

void frmFind::search(qsizetype start) {
  MathPad* pad = Forms::ifLoaded<MathPad>();
  const QString what = Text1->text();
  position_ = pad ? findInDocument(*pad->rt1->document(), what, start, options()) : -1;
  if (position_ < 0) return;
  QTextCursor c = pad->rt1->textCursor();
  c.setPosition(int(position_));
  c.setPosition(int(position_ + what.size()), QTextCursor::KeepAnchor);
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
  if (position_ >= 0) setReplaceEnabled(true);
}

void frmFind::FindNextButton_Click() {
  if (Text1->text().isEmpty()) return;
  search(position_ + 1);
  afterSearch();
}

void frmFind::FindNext() { FindNextButton_Click(); }

void frmFind::replaceSelection(MathPad& pad) {
  QTextCursor c = pad.rt1->textCursor();
  c.insertText(Text2->text());
  pad.rt1->setTextCursor(c);
}

void frmFind::ReplaceButton_Click() {
  MathPad* pad = Forms::ifLoaded<MathPad>();
  if (Text1->text().isEmpty() || !pad) return;
  replaceSelection(*pad);
  search(position_ + 1);
  afterSearch();
}

void frmFind::ReplaceAllButton_Click() {
  MathPad* pad = Forms::ifLoaded<MathPad>();
  if (Text1->text().isEmpty() || !pad) return;
  const qsizetype step = Text2->text().size();
  const BusyCursor busy;
  // One edit step: the whole replacement undoes at once.
  QTextCursor edit(pad->rt1->document());
  edit.beginEditBlock();
  replaceSelection(*pad);
  for (search(position_ + step); position_ >= 0; search(position_ + step)) replaceSelection(*pad);
  edit.endEditBlock();
  setReplaceEnabled(false);
  MsgBox(QStringLiteral("Done replacing."), vbOKOnly);
}

void frmFind::Command5_Click() { hide(); }

void frmFind::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    Command5->click();
  } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    (focused ? focused : FindButton)->click();
  } else {
    Form::keyPressEvent(e);
  }
}
