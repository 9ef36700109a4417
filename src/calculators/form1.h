// The keypad calculator, the window the program starts in.
#pragma once

#include "shell/skin.h"

class Form1 : public SkinnedWindow {
  Q_OBJECT

 public:
  Form1();
  void Form_Load() override;
};
