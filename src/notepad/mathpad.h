// The maths notepad.
#pragma once

#include "shell/forms.h"

class QTextEdit;

class MathPad : public Form {
  Q_OBJECT

 public:
  MathPad();

  // The document box.
  QTextEdit* rt1 = nullptr;
};
