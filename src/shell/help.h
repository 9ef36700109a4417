#pragma once

#include "shell/skin.h"

class Help : public Form {
  Q_OBJECT

 public:
  Help();
};
