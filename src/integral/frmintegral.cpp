#include "integral/frmintegral.h"

frmIntegral::frmIntegral() : SkinnedWindow(QStringLiteral("frmIntegral")) {
  setWindowTitle(QStringLiteral("Integral"));
  resize(400, 300);
}
