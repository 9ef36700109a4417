#include "evaluator/frmtast.h"

frmTast::frmTast() : SkinnedWindow(QStringLiteral("frmTast")) {
  setWindowTitle(QStringLiteral("Evaluator"));
  resize(480, 300);
}
