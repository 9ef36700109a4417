#pragma once

#include "shell/skin.h"

class frmComplex : public SkinnedWindow {
  Q_OBJECT

 public:
  frmComplex();
};
