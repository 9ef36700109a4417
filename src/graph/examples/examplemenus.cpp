/*
 * Builds the Examples submenus on the frmZoom menu holder from the example table, and runs each
 * example in two steps. First the item's command clears the fraction fields and applies a zoom
 * preset. Then the example procedure writes the formulas through the Graph window's function entry
 * and starts a draw. The menus must be built before connectMenus looks the items up by object
 * name. Both run methods return true without acting while a draw is running, and return false only
 * for a name the table does not know.
 */
#include "graph/examples/examplemenus.h"

#include <QAction>
#include <QMenu>

#include "graph/examples/examplecurves.h"
#include "graph/frmfunc.h"
#include "graph/frmzoom.h"

void ExampleCommands::buildMenus(frmZoom& holder) {
  const auto submenus = examples::Submenus();
  for (const examples::Example& e : examples::Table()) {
    // A row whose submenu the holder does not have is skipped, so that row's item is never
    // created.
    QMenu* menu = holder.menu(QString::fromLatin1(submenus[e.submenu].name));
    if (!menu) continue;
    QAction* a = menu->addAction(QString::fromLatin1(e.caption));
    // The object name is what connectMenus later finds the action by, so it must equal the row's
    // item name.
    a->setObjectName(QString::fromLatin1(e.item));
  }
}

void ExampleCommands::connectMenus(frmFunc& window) {
  frmZoom& holder = Forms::get<frmZoom>();
  for (const examples::Example& e : examples::Table()) {
    // An item that buildMenus did not create is skipped, so no command is connected for it.
    QAction* a = holder.item(QString::fromLatin1(e.item));
    if (!a) continue;
    const QString name = QString::fromLatin1(e.item);
    // The window is the connection's context, so Qt drops the connection when the window is
    // destroyed. The item name is captured by value for the command to look its row up again.
    QObject::connect(a, &QAction::triggered, &window, [name] { runExampleItem(name); });
  }
}

bool ExampleCommands::runExampleItem(const QString& name) {
  const examples::Example* e = examples::ByItem(name);
  if (!e) return false;
  frmFunc& w = Forms::get<frmFunc>();
  // True here means a known item that was ignored because a draw is running.
  if (w.DrawBusy()) return true;
  if (auto* line = w.findChild<QWidget*>(QStringLiteral("Line1"))) line->hide();
  // The fields are emptied before the preset and the procedure run. A row whose fractions are
  // Untouched therefore still ends with them empty when started from the menu.
  examples::ClearFractions(writer(w));
  switch (e->zoom.preset) {
    case examples::Preset::In: w.mnuzoomin_Click(); break;
    case examples::Preset::Out: w.mnuzoomout_Click(); break;
    case examples::Preset::Default: w.mnudef_Click(); break;
    // An own zoom is set later by the procedure, so the command does nothing for it.
    case examples::Preset::Own: break;
  }
  return runExampleProcedure(QString::fromLatin1(e->procedure));
}

bool ExampleCommands::runExampleProcedure(const QString& name) {
  const examples::Example* e = examples::ByProcedure(name);
  if (!e) return false;
  frmFunc& w = Forms::get<frmFunc>();
  if (w.DrawBusy()) return true;
  // An own zoom replaces any preset. For example, own 40 shows "40" in lblzm, sets the scale to 40
  // and redraws the empty grid before the formulas are written.
  if (e->zoom.preset == examples::Preset::Own) setOwnZoom(w, e->zoom.own);
  examples::WriteFields(*e, writer(w));
  // Draw reads the fields just written, so the writes must come first.
  w.cmdDraw_Click();
  return true;
}

examples::Write ExampleCommands::writer(frmFunc& w) {
  // A write into the entry shows the field and runs its change step.
  return [&w](FunctionEntry::Field f, const QString& text) { w.entry_.set(f, text); };
}

void ExampleCommands::setOwnZoom(frmFunc& w, int zoom) {
  // The zoom text goes first so that lblzm_Change updates the popup marks. Then the scale is set
  // and the picture is cleared and regridded at the new zoom.
  w.setZoomText(QString::number(zoom));
  w.scale_.zoom = zoom;
  w.clearPicture();
  w.DrawLines();
}
