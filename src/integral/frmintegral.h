// The Integral and derivative window.
#pragma once

#include "shell/skin.h"

class frmIntegral : public SkinnedWindow {
  Q_OBJECT

 public:
  frmIntegral();
};
