#pragma once

#include "shell/skin.h"

class MathPad : public Form {
  Q_OBJECT

 public:
  MathPad();
};
