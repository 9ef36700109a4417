/*
 * Builds the named menu trees that other windows look up and connect, on a form that is never
 * shown: the Graph Mode menus from a row table, the example items, the Evaluator's Paste popup and
 * the recent lists. The constructor's order matters, because buildExampleMenus and
 * buildRecentMenus find, by object name, the submenus and the File menu that buildGraphMenus has
 * just made. Lookups go through menu() and item(), which search the form's children by name.
 */
#include "graph/frmzoom.h"

#include "graph/examples/examplecurves.h"
#include "integral/integralmenus.h"
#include "shell/modrecent.h"

#include <QAction>
#include <QMenu>

namespace {

// The popup is parented to the form and is not added to any menu here. Other code reaches it by
// its name.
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
  // The submenu's own action gets the suffix "_item", so menu() and item() lookups never meet two
  // objects with the same name.
  m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_item"));
  return m;
}

}  // namespace

frmZoom::frmZoom() : Form(QStringLiteral("frmZoom")) {
  buildGraphMenus();
  buildExampleMenus();
  buildPasteMenu();
  buildRecentMenus();
  integralmenus::buildCopyMenu(this);
}

// findChild searches all descendants and returns null when no child has the name.
QMenu* frmZoom::menu(const QString& name) const { return findChild<QMenu*>(name); }

QAction* frmZoom::item(const QString& name) const { return findChild<QAction*>(name); }

namespace {

// One row of the menu trees: a top-level popup (depth 0), its items (1) and
// the items of a submenu (2). A separator has no name and the caption "-".
struct MenuRow {
  int depth;
  const char* name;
  const char* caption;
  int flags;
};
// Checked holds the Check bit and one more. A Check row (2) is checkable and starts unchecked,
// since 2 & 6 is not 6. A Checked row (6) passes both tests and starts checked.
enum : int { Plain = 0, Sub = 1, Check = 2, Checked = 6 };

constexpr MenuRow kGraphMenus[] = {
    {0, "mnufile", "File", Plain},
    {1, "mnupad", "MathPad", Plain},
    {1, nullptr, "-", Plain},
    {1, "mnuadv", "Advanced Mode", Sub},
    {2, "mniopwith", "Open With", Plain},
    {2, "mnuopenonly", "Open Only", Plain},
    {1, "mnucomp", "Complex Mode", Plain},
    {1, "mnueval23", "Evaluator", Plain},
    {1, "mnytable", "Value Table", Plain},
    {1, nullptr, "-", Plain},
    {1, "mnusavbmp", "Save Graph As", Plain},
    {1, nullptr, "-", Plain},
    {1, "mnustampaj", "Print", Sub},
    {2, "mnuprint", "Print Graph", Plain},
    {2, "mnuprnthistory", "Print Graph History", Plain},
    {1, "mnuprset", "Print Setup...", Plain},
    {1, nullptr, "-", Plain},
    {1, "mnufanal", "Function Analyze", Plain},
    {1, nullptr, "-", Plain},
    {1, "mnuexit", "Exit", Plain},
    {0, "mnuEdit", "Edit", Plain},
    {1, "ChCol", "Change Colors", Sub},
    {2, "mnuback", "Background...", Plain},
    {2, "colour1", "Grid...", Plain},
    {2, "colour2", "Axes...", Plain},
    {2, "colour3", "Graph...", Plain},
    {2, nullptr, "-", Plain},
    {2, "mnuglavno", "Default", Plain},
    {1, nullptr, "-", Plain},
    {1, "mnucwg", "Clear without Grid", Plain},
    {1, "mnuredgrid", "Redraw Grid", Plain},
    {1, "mnuclhistory", "Clear History", Plain},
    {1, nullptr, "-", Plain},
    {1, "mnuzoom1", "Zoom", Sub},
    {2, "mnuzoomin", "Zoom In", Check},
    {2, "mnuzoomout", "Zoom Out", Check},
    {2, "mnudef", "Default", Checked},
    {2, nullptr, "-", Plain},
    {2, "mnufinzoom", "Fine Zooming", Check},
    {1, nullptr, "-", Plain},
    {1, "mnuinsl", "Insert Label", Plain},
    {0, "mnuExamples", "Examples", Plain},
    {1, "mnucommon", "FAQ - Common Functions", Sub},
    {1, "gjhg", "FAQ - Predefined Functions", Sub},
    {1, "mnupower", "FAQ - Use of Power  ^", Sub},
    {1, "mnucomplex", "Complex Functions 1", Sub},
    {1, "mnughdfkj", "Complex Functions 2", Sub},
    {0, "mnuHelp", "Help", Plain},
    {1, "mnuhelpt", "Contents...", Plain},
    {1, nullptr, "-", Plain},
    {1, "mnuonline", "Online", Plain},
    {0, "mnuzoom", "Zoom", Plain},
    {1, "mnuzin2", "Zoom In", Check},
    {1, "mnuzout2", "Zoom Out", Check},
    {1, "mnudef2", "Default", Checked},
    {1, nullptr, "-", Plain},
    {1, "mnifinezoom2", "Fine Zooming", Check},
    {0, "mnulabel", "Label", Plain},
    {1, "mnudalabel", "Insert Label", Plain},
    {1, "mnunelabel", "Delete Label", Plain},
};

}  // namespace

void frmZoom::buildGraphMenus() {
  // parent[1] is the current top-level popup and parent[2] the current submenu. Each row is added
  // to parent[depth], so it must follow the row that filled that slot.
  QMenu* parent[3] = {};
  for (const MenuRow& row : kGraphMenus) {
    const QString caption = QString::fromLatin1(row.caption);
    if (row.depth == 0) {
      // A depth-0 row starts a new popup, and the rows after it go into that popup until the next
      // depth-0 row.
      parent[1] = newMenu(this, row.name, caption);
      continue;
    }
    QMenu* in = parent[row.depth];
    if (!row.name) {
      in->addSeparator();
    } else if (row.flags & Sub) {
      // A Sub row only opens a submenu; the rows of depth + 1 that follow it fill it.
      parent[row.depth + 1] = subMenu(in, row.name, caption);
    } else {
      QAction* a = newItem(in, row.name, caption, row.flags & Check);
      a->setChecked((row.flags & Checked) == Checked);
    }
  }
}

void frmZoom::buildRecentMenus() {
  QMenu* file = menu(QStringLiteral("mnufile"));
  modRecent::addRecentItems(file, QStringLiteral("mnuRecent"), QStringLiteral("mnuSeparator2"));

  auto* skoro = new QMenu(QStringLiteral("Recent"), this);
  skoro->setObjectName(QStringLiteral("mnuskoro"));
  for (const char* list : {"mnuRecentX", "mnuRecentY2", "mnuRecentY3", "mnuRecentIm", "mnuOK"})
    modRecent::addRecentItems(skoro, QLatin1String(list));
}

void frmZoom::buildExampleMenus() {
  // Each example names its submenu by index into Submenus(). An example whose submenu is not found
  // by name is skipped rather than treated as an error.
  const auto submenus = examples::Submenus();
  for (const examples::Example& e : examples::Table()) {
    QMenu* m = menu(QString::fromLatin1(submenus[e.submenu].name));
    if (!m) continue;
    // Items are only created and named here; no signal is connected.
    m->addAction(QString::fromLatin1(e.caption))->setObjectName(QString::fromLatin1(e.item));
  }
}

void frmZoom::buildPasteMenu() {
  // The Evaluator window's Paste popup; that window connects the items.
  auto* m = new QMenu(QStringLiteral("Paste"), this);
  // Like every menu here, the popup is found by its object name, so other windows depend on these
  // names.
  m->setObjectName(QStringLiteral("mnuPastetest"));
  QAction* ex = m->addAction(QStringLiteral("Paste expression"));
  ex->setObjectName(QStringLiteral("mnupasteex"));
  QAction* arg = m->addAction(QStringLiteral("Paste argument's value"));
  arg->setObjectName(QStringLiteral("mnupastearg"));
}
