#include "shell/help.h"

Help::Help() : Form(QStringLiteral("Help")) {
  setWindowTitle(QStringLiteral("Help"));
  resize(10, 10);
}
