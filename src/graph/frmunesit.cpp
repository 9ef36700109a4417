/*
 * Runs the tangent-point dialog: the label shows Graph Mode's current Y formula and the line edit
 * takes the point. OK, or Enter in the field, hides the dialog, evaluates the point with a lazily
 * created Evaluator, writes the result back as number text and calls frmFunc::unesix. A
 * std::exception on the way ends in a message box worded by FailureDescription.
 */
#include "graph/frmunesit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/runtime.h"
#include "formula/constants.h"
#include "graph/frmfunc.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/showntext.h"

// Only rt::RuntimeError gets a fixed text chosen by its code, and an unlisted code falls to the
// generic text; any other exception shows its what() decoded with the local 8-bit codec.
QString FailureDescription(const std::exception &e) {
  if (const auto *r = dynamic_cast<const rt::RuntimeError *>(&e)) {
    switch (r->code()) {
      case 5: return QStringLiteral("Invalid procedure call or argument");
      case 6: return QStringLiteral("Overflow");
      case 11: return QStringLiteral("Division by zero");
      case 13: return QStringLiteral("Type mismatch");
      default: return QStringLiteral("Application-defined or object-defined error");
    }
  }
  return QString::fromLocal8Bit(e.what());
}

frmunesit::frmunesit() : Form(QStringLiteral("frmunesit")) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Use right mouse click or enter value for X"));
  setFixedSize(rt::TwipsToPx(4110), rt::TwipsToPx(1830));
  setFont(fonts::controlFont());

  // Label1 spans x 240 to 240 + 2640 = 2880, which leaves a gap of 120 before the buttons at x
  // 3000.
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  // The formula line may run on up to the buttons.
  Label1->setGeometry(rt::TwipsRect(240, 120, 3000 - 120 - 240, 795));
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Text1 = new QLineEdit(QStringLiteral("0"), this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(rt::TwipsRect(120, 1440, 3855, 285));
  // The filter lets Enter in the line edit act as OK; see eventFilter.
  Text1->installEventFilter(this);
  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(rt::TwipsRect(3000, 480, 975, 375));
  Command2 = new QPushButton(QStringLiteral("Cancel"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setGeometry(rt::TwipsRect(3000, 960, 975, 375));
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

  setOpensCentred();
}

frmunesit::~frmunesit() = default;

void frmunesit::Form_Load() {
  osvezi();
  // The text "0" is selected whole, so the first key typed replaces it.
  Text1->setSelection(0, int(Text1->text().size()));
}

void frmunesit::osvezi() {
  Label1->setText(QStringLiteral("Tangent to the function\nY = ") +
                  ShownText(Forms::get<frmFunc>().txtY->text()) +
                  QStringLiteral("\nthrough the point:"));
  Text1->setText(QStringLiteral("0"));
}

void frmunesit::Command1_Click() {
  try {
    // The dialog is hidden first, so a rejected point closes it as well as a valid one.
    hide();
    // "pi", "Pi" and a lone "e" written out; "e(1)", "exp(1)" and "1e5" stay.
    Text1->setText(formula::RewriteBoundConstants(Text1->text()));
    if (!evaluator_) evaluator_ = std::make_unique<Evaluator>();
    const double point = evaluator_->Evaluate(Text1->text(), false);
    // The evaluator has told what is wrong with the point; nothing is drawn.
    if (evaluator_->error() != 0 || evaluator_->undefined()) return;
    // From here on the field holds the evaluated number, not the expression that was typed.
    Text1->setText(rt::NumText(point));
    Forms::get<frmFunc>().unesix();
  } catch (const std::exception &e) {
    MsgBox(QStringLiteral("Error. ") + FailureDescription(e), vbOKOnly, App::title());
  }
}

void frmunesit::Command2_Click() {
  Text1->setText(QStringLiteral("0"));
  hide();
}

void frmunesit::Text1_KeyUp(int &KeyCode, int) {
  if (KeyCode == 13) Command1_Click();
}

bool frmunesit::eventFilter(QObject *watched, QEvent *e) {
  if (watched == Text1 && e->type() == QEvent::KeyRelease) {
    auto *ke = static_cast<QKeyEvent *>(e);
    // Return and the keypad's Enter both become 13, the code Text1_KeyUp treats as OK. It fires on
    // key release.
    int code = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter ? 13 : ke->key();
    Text1_KeyUp(code, int(ke->modifiers()));
  }
  // The event is still passed on, so the line edit handles the key as usual.
  return Form::eventFilter(watched, e);
}
