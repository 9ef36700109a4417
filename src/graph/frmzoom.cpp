#include "graph/frmzoom.h"

#include "graph/examples/examplemenus.h"
#include "integral/integralmenus.h"
#include "shell/modrecent.h"

#include <QAction>
#include <QMenu>

namespace {

QMenu* newMenu(QWidget* owner, const char* name, const QString& title) {
  auto* m = new QMenu(title, owner);
  m->setObjectName(QString::fromLatin1(name));
  return m;
}

QAction* newItem(QMenu* menu, const char* name, const QString& caption, bool checkable = false) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QString::fromLatin1(name));
  a->setCheckable(checkable);
  return a;
}

QMenu* subMenu(QMenu* menu, const char* name, const QString& title) {
  QMenu* m = menu->addMenu(title);
  m->setObjectName(QString::fromLatin1(name));
  m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_item"));
  return m;
}

}  // namespace

frmZoom::frmZoom() : Form(QStringLiteral("frmZoom")) {
  buildGraphMenus();
  ExampleCommands::buildMenus(*this);
  buildPasteMenu();
  buildRecentMenus();
  integralmenus::buildCopyMenu(this);
}

QMenu* frmZoom::menu(const QString& name) const { return findChild<QMenu*>(name); }

QAction* frmZoom::item(const QString& name) const { return findChild<QAction*>(name); }

void frmZoom::buildGraphMenus() {
  QMenu* file = newMenu(this, "mnufile", QStringLiteral("File"));
  newItem(file, "mnupad", QStringLiteral("MathPad"));
  file->addSeparator();
  QMenu* adv = subMenu(file, "mnuadv", QStringLiteral("Advanced Mode"));
  newItem(adv, "mniopwith", QStringLiteral("Open With"));
  newItem(adv, "mnuopenonly", QStringLiteral("Open Only"));
  newItem(file, "mnucomp", QStringLiteral("Complex Mode"));
  newItem(file, "mnueval23", QStringLiteral("Evaluator"));
  newItem(file, "mnytable", QStringLiteral("Value Table"));
  file->addSeparator();
  newItem(file, "mnusavbmp", QStringLiteral("Save Graph As"));
  file->addSeparator();
  QMenu* print = subMenu(file, "mnustampaj", QStringLiteral("Print"));
  newItem(print, "mnuprint", QStringLiteral("Print Graph"));
  newItem(print, "mnuprnthistory", QStringLiteral("Print Graph History"));
  newItem(file, "mnuprset", QStringLiteral("Print Setup..."));
  file->addSeparator();
  newItem(file, "mnufanal", QStringLiteral("Function Analyze"));
  file->addSeparator();
  newItem(file, "mnuexit", QStringLiteral("Exit"));

  QMenu* edit = newMenu(this, "mnuEdit", QStringLiteral("Edit"));
  QMenu* colours = subMenu(edit, "ChCol", QStringLiteral("Change Colors"));
  newItem(colours, "mnuback", QStringLiteral("Background..."));
  newItem(colours, "colour1", QStringLiteral("Grid..."));
  newItem(colours, "colour2", QStringLiteral("Axes..."));
  newItem(colours, "colour3", QStringLiteral("Graph..."));
  colours->addSeparator();
  newItem(colours, "mnuglavno", QStringLiteral("Default"));
  edit->addSeparator();
  newItem(edit, "mnucwg", QStringLiteral("Clear without Grid"));
  newItem(edit, "mnuredgrid", QStringLiteral("Redraw Grid"));
  newItem(edit, "mnuclhistory", QStringLiteral("Clear History"));
  edit->addSeparator();
  QMenu* zoom = subMenu(edit, "mnuzoom1", QStringLiteral("Zoom"));
  newItem(zoom, "mnuzoomin", QStringLiteral("Zoom In"), true);
  newItem(zoom, "mnuzoomout", QStringLiteral("Zoom Out"), true);
  newItem(zoom, "mnudef", QStringLiteral("Default"), true)->setChecked(true);
  zoom->addSeparator();
  newItem(zoom, "mnufinzoom", QStringLiteral("Fine Zooming"), true);
  edit->addSeparator();
  newItem(edit, "mnuinsl", QStringLiteral("Insert Label"));

  QMenu* examples = newMenu(this, "mnuExamples", QStringLiteral("Examples"));
  subMenu(examples, "mnucommon", QStringLiteral("FAQ - Common Functions"));
  subMenu(examples, "gjhg", QStringLiteral("FAQ - Predefined Functions"));
  subMenu(examples, "mnupower", QStringLiteral("FAQ - Use of Power  ^"));
  subMenu(examples, "mnucomplex", QStringLiteral("Complex Functions 1"));
  subMenu(examples, "mnughdfkj", QStringLiteral("Complex Functions 2"));

  QMenu* help = newMenu(this, "mnuHelp", QStringLiteral("Help"));
  newItem(help, "mnuhelpt", QStringLiteral("Contents..."));
  help->addSeparator();
  newItem(help, "mnuonline", QStringLiteral("Online"));

  QMenu* popup = newMenu(this, "mnuzoom", QStringLiteral("Zoom"));
  newItem(popup, "mnuzin2", QStringLiteral("Zoom In"), true);
  newItem(popup, "mnuzout2", QStringLiteral("Zoom Out"), true);
  newItem(popup, "mnudef2", QStringLiteral("Default"), true)->setChecked(true);
  popup->addSeparator();
  newItem(popup, "mnifinezoom2", QStringLiteral("Fine Zooming"), true);

  QMenu* label = newMenu(this, "mnulabel", QStringLiteral("Label"));
  newItem(label, "mnudalabel", QStringLiteral("Insert Label"));
  newItem(label, "mnunelabel", QStringLiteral("Delete Label"));
}

void frmZoom::buildRecentMenus() {
  QMenu* file = menu(QStringLiteral("mnufile"));
  modRecent::addRecentItems(file, QStringLiteral("mnuRecent"), QStringLiteral("mnuSeparator2"));

  auto* skoro = new QMenu(QStringLiteral("Recent"), this);
  skoro->setObjectName(QStringLiteral("mnuskoro"));
  for (const char* list : {"mnuRecentX", "mnuRecentY2", "mnuRecentY3", "mnuRecentIm", "mnuOK"})
    modRecent::addRecentItems(skoro, QLatin1String(list));
}

void frmZoom::buildPasteMenu() {
  // The Evaluator window's Paste popup; that window connects the items.
  auto* m = new QMenu(QStringLiteral("Paste"), this);
  m->setObjectName(QStringLiteral("mnuPastetest"));
  QAction* ex = m->addAction(QStringLiteral("Paste expression"));
  ex->setObjectName(QStringLiteral("mnupasteex"));
  QAction* arg = m->addAction(QStringLiteral("Paste argument's value"));
  arg->setObjectName(QStringLiteral("mnupastearg"));
}
