#include "valuetable/frmtabela.h"

frmTabela::frmTabela() : SkinnedWindow(QStringLiteral("frmTabela")) {
  setWindowTitle(QStringLiteral("Value Table"));
  resize(400, 400);
}
