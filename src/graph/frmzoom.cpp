#include "graph/frmzoom.h"

#include <QMenu>

frmZoom::frmZoom() : Form(QStringLiteral("frmZoom")) {}

QMenu* frmZoom::menu(const QString& name) const { return findChild<QMenu*>(name); }
