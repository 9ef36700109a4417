// Graph Mode's Examples menu: the items that frmZoom builds from the table of
// examples run the example commands and procedures of this window.
#include <QAction>
#include <QWidget>

#include "graph/examples/examplecurves.h"
#include "graph/frmfunc.h"
#include "graph/frmzoom.h"

void frmFunc::connectExampleMenus() {
  frmZoom& holder = Forms::get<frmZoom>();
  for (const examples::Example& e : examples::Table()) {
    const QString name = QString::fromLatin1(e.item);
    if (QAction* a = holder.item(name))
      connect(a, &QAction::triggered, this, [this, name] { runExampleItem(name); });
  }
}

bool frmFunc::runExampleItem(const QString& name) {
  const examples::Example* e = examples::ByItem(name);
  if (!e) return false;
  if (DrawBusy()) return true;
  if (Line1) Line1->hide();
  examples::ClearFractions(exampleWriter());
  switch (e->zoom.preset) {
    case examples::Preset::In: mnuzoomin_Click(); break;
    case examples::Preset::Out: mnuzoomout_Click(); break;
    case examples::Preset::Default: mnudef_Click(); break;
    case examples::Preset::Own: break;
  }
  return runExampleProcedure(QString::fromLatin1(e->procedure));
}

bool frmFunc::runExampleProcedure(const QString& name) {
  const examples::Example* e = examples::ByProcedure(name);
  if (!e) return false;
  if (DrawBusy()) return true;
  if (e->zoom.preset == examples::Preset::Own) {
    setZoomText(QString::number(e->zoom.own));
    scale_.zoom = e->zoom.own;
    clearPicture();
    DrawLines();
  }
  examples::WriteFields(*e, exampleWriter());
  cmdDraw_Click();
  return true;
}

examples::Write frmFunc::exampleWriter() {
  // A write into the entry shows the field and runs its change step.
  return [this](FunctionEntry::Field f, const QString& text) { entry_.set(f, text); };
}
