#include "calculators/frmcomplex.h"

frmComplex::frmComplex() : SkinnedWindow(QStringLiteral("frmComplex")) {
  setWindowTitle(QStringLiteral("Complex Mode"));
  resize(400, 300);
}
