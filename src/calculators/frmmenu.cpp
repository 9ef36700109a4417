#include "calculators/frmmenu.h"

#include "calculators/frmcomplex.h"

#include <QAction>
#include <QMenu>

namespace {
frmmenu::Chooser& chooser() {
  static frmmenu::Chooser c;
  return c;
}

QMenu* addMenu(QWidget* holder, const char* name, const char* caption) {
  auto* m = new QMenu(QString::fromUtf8(caption), holder);
  m->setObjectName(QString::fromUtf8(name));
  return m;
}

QAction* addItem(QMenu* menu, const char* name, const char* caption, std::function<void(frmComplex&)> action) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(QString::fromUtf8(name));
  QObject::connect(a, &QAction::triggered, menu, [action] { action(Forms::get<frmComplex>()); });
  return a;
}
}  // namespace

frmmenu::frmmenu() : Form(QStringLiteral("frmmenu")) {
  setWindowTitle(QStringLiteral("Menu"));

  mnumenu = addMenu(this, "mnumenu", "Menu");
  mnur1 = addItem(mnumenu, "mnur1", "Replace Complex (A+iB) with the Result", &frmComplex::Replace1);
  mnur2 = addItem(mnumenu, "mnur2", "Replace Complex (C+iD) with the Result", &frmComplex::Replace2);
  gfhngf = mnumenu->addSeparator();
  gfhngf->setObjectName(QStringLiteral("gfhngf"));
  mnuswap = addItem(mnumenu, "mnuswap", "Swap (A+iB) and (C+iD)", [this](frmComplex&) { mnuswap_Click(); });

  mnulog = addMenu(this, "mnulog", "log");
  mnulog1 = addItem(mnulog, "mnulog1", "Log (A + iB) to the base e", &frmComplex::logaritmi1);
  mnulog2 = addItem(mnulog, "mnulog2", "Log (A+iB) to the base (C+iD)", &frmComplex::logaritmi2);

  mnumemR = addMenu(this, "mnumemR", "Memorija");
  mnuasA = addItem(mnumemR, "mnuasA", "As (A+iB)", &frmComplex::MemorijaA);
  mnuasC = addItem(mnumemR, "mnuasC", "As (C+iD)", &frmComplex::MemorijaC);

  mnuraddeg = addMenu(this, "mnuraddeg", "Arg");
  mnugrad = addItem(mnuraddeg, "mnugrad", "Get Argument in Rad", &frmComplex::argrad);
  mnugdeg = addItem(mnuraddeg, "mnugdeg", "Get Argument in Deg", &frmComplex::argdeg);
}

void frmmenu::mnuswap_Click() { Forms::get<frmComplex>().Swap(); }

void frmmenu::PopupMenu(QMenu* menu, QPoint globalPos) {
  if (chooser()) {
    if (QAction* a = chooser()(menu)) a->trigger();
    return;
  }
  menu->exec(globalPos);
}

frmmenu::Chooser frmmenu::setChooserForTesting(Chooser c) {
  Chooser prev = std::move(chooser());
  chooser() = std::move(c);
  return prev;
}
