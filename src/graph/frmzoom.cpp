#include "graph/frmzoom.h"

#include "evaluator/frmtast.h"

#include <QAction>
#include <QMenu>

frmZoom::frmZoom() : Form(QStringLiteral("frmZoom")) { buildPasteMenu(); }

QMenu* frmZoom::menu(const QString& name) const { return findChild<QMenu*>(name); }

void frmZoom::buildPasteMenu() {
  // The Evaluator window's Paste popup; its items act on that window.
  auto* m = new QMenu(QStringLiteral("Paste"), this);
  m->setObjectName(QStringLiteral("mnuPastetest"));
  QAction* ex = m->addAction(QStringLiteral("Paste expression"));
  ex->setObjectName(QStringLiteral("mnupasteex"));
  QAction* arg = m->addAction(QStringLiteral("Paste argument's value"));
  arg->setObjectName(QStringLiteral("mnupastearg"));
  connect(ex, &QAction::triggered, this, [] { Forms::get<frmTast>().mnupasteex_Click(); });
  connect(arg, &QAction::triggered, this, [] { Forms::get<frmTast>().mnupastearg_Click(); });
}
