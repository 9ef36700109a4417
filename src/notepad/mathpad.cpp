#include "notepad/mathpad.h"

#include <QTextEdit>
#include <QVBoxLayout>

MathPad::MathPad() : Form(QStringLiteral("MathPad")) {
  setWindowTitle(QStringLiteral("MathPad    "));
  resize(640, 480);
  rt1 = new QTextEdit(this);
  rt1->setObjectName(QStringLiteral("rt1"));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(rt1);
}
