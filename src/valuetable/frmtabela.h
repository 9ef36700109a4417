#pragma once

#include "shell/skin.h"

class frmTabela : public SkinnedWindow {
  Q_OBJECT

 public:
  frmTabela();
};
