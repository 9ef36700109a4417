#pragma once

#include "shell/skin.h"

class frmTast : public SkinnedWindow {
  Q_OBJECT

 public:
  frmTast();
};
