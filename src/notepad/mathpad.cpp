#include "notepad/mathpad.h"

MathPad::MathPad() : Form(QStringLiteral("MathPad")) {
  setWindowTitle(QStringLiteral("MathPad    "));
  resize(640, 480);
}
