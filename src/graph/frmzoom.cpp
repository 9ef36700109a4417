#include "graph/frmzoom.h"

#include "evaluator/frmtast.h"
#include "integral/integralmenus.h"
#include "shell/modrecent.h"

#include <QAction>
#include <QMenu>

frmZoom::frmZoom() : Form(QStringLiteral("frmZoom")) {
  buildPasteMenu();
  buildRecentMenus();
  integralmenus::buildCopyMenu(this);
}

QMenu* frmZoom::menu(const QString& name) const { return findChild<QMenu*>(name); }

void frmZoom::buildRecentMenus() {
  QMenu* file = menu(QStringLiteral("mnufile"));
  if (!file) {
    file = new QMenu(QStringLiteral("File"), this);
    file->setObjectName(QStringLiteral("mnufile"));
  }
  modRecent::addRecentItems(file, QStringLiteral("mnuRecent"), QStringLiteral("mnuSeparator2"));

  auto* skoro = new QMenu(QStringLiteral("Recent"), this);
  skoro->setObjectName(QStringLiteral("mnuskoro"));
  for (const char* list : {"mnuRecentX", "mnuRecentY2", "mnuRecentY3", "mnuRecentIm", "mnuOK"})
    modRecent::addRecentItems(skoro, QLatin1String(list));
}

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
