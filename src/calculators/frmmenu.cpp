/*
 * Builds the hidden holder's four menus, each item named by its object name, and pops a menu up
 * either for real with exec or, when a test chooser is installed, by triggering the item the
 * chooser picks. The chooser is one static shared by PopupMenu and setChooserForTesting.
 */
#include "calculators/frmmenu.h"

#include <QAction>
#include <QMenu>

namespace {
// A function-local static, made on first use and empty until a test installs a chooser.
frmmenu::Chooser& chooser() {
  static frmmenu::Chooser c;
  return c;
}

QMenu* addMenu(QWidget* holder, const char* name, const char* caption) {
  auto* m = new QMenu(QString::fromUtf8(caption), holder);
  m->setObjectName(QString::fromUtf8(name));
  return m;
}

QAction* addItem(QMenu* menu, const char* name, const char* caption) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(QString::fromUtf8(name));
  return a;
}
}  // namespace

frmmenu::frmmenu() : Form(QStringLiteral("frmmenu")) {
  setWindowTitle(QStringLiteral("Menu"));

  mnumenu = addMenu(this, "mnumenu", "Menu");
  mnur1 = addItem(mnumenu, "mnur1", "Replace Complex (A+iB) with the Result");
  mnur2 = addItem(mnumenu, "mnur2", "Replace Complex (C+iD) with the Result");
  gfhngf = mnumenu->addSeparator();
  gfhngf->setObjectName(QStringLiteral("gfhngf"));
  mnuswap = addItem(mnumenu, "mnuswap", "Swap (A+iB) and (C+iD)");

  mnulog = addMenu(this, "mnulog", "log");
  mnulog1 = addItem(mnulog, "mnulog1", "Log (A + iB) to the base e");
  mnulog2 = addItem(mnulog, "mnulog2", "Log (A+iB) to the base (C+iD)");

  mnumemR = addMenu(this, "mnumemR", "Memorija");
  mnuasA = addItem(mnumemR, "mnuasA", "As (A+iB)");
  mnuasC = addItem(mnumemR, "mnuasC", "As (C+iD)");

  mnuraddeg = addMenu(this, "mnuraddeg", "Arg");
  mnugrad = addItem(mnuraddeg, "mnugrad", "Get Argument in Rad");
  mnugdeg = addItem(mnuraddeg, "mnugdeg", "Get Argument in Deg");
}

void frmmenu::PopupMenu(QMenu* menu, QPoint globalPos) {
  // An empty std::function means no test chooser, so the real menu runs; with a chooser, exec is
  // skipped, and a nullptr answer runs no item.
  if (chooser()) {
    if (QAction* a = chooser()(menu)) a->trigger();
    return;
  }
  menu->exec(globalPos);
}

frmmenu::Chooser frmmenu::setChooserForTesting(Chooser c) {
  // The previous chooser is handed back so a test can put it back; installing an empty Chooser
  // restores the real popup.
  Chooser prev = std::move(chooser());
  chooser() = std::move(c);
  return prev;
}
