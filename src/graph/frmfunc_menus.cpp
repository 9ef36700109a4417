// Graph Mode's menu commands: the items of the menu holder frmZoom that are
// not zoom commands, connected when the window loads.
#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include "analysis/frmanaliza.h"
#include "calculators/form1.h"
#include "calculators/frmcomplex.h"
#include "evaluator/frmtast.h"
#include "graph/frmfunc.h"
#include "graph/frmzoom.h"
#include "graph/graphcolours.h"
#include "graph/historyview.h"
#include "notepad/mathpad.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/modhelp.h"
#include "shell/modrecent.h"
#include "valuetable/frmtabela.h"

namespace {

// The product page that Help > Online opens: the setting "Online" of the
// section "Graph", this address when it is not set.
const char* const kOnlineAddress = "https://www.orvalis.org/";

}  // namespace

// Each item is looked up by its object name in frmZoom's menus; a name with no item there is
// skipped without a connection.
void frmFunc::connectCommands() {
  frmZoom& z = Forms::get<frmZoom>();
  auto on = [&](const char* name, auto handler) {
    if (QAction* a = z.item(QString::fromLatin1(name)))
      connect(a, &QAction::triggered, this, handler);
  };
  on("mnupad", [] { Forms::show<MathPad>(); });
  on("mniopwith", [] { Forms::show<Form1>(); });
  on("mnuopenonly", [this] {
    // Graph Mode is hidden before Form1 is shown.
    hide();
    Forms::show<Form1>();
  });
  on("mnucomp", [this] { mnucomp_Click(); });
  on("mnueval23", [] {
    frmTast& t = Forms::show<frmTast>();
    t.activateWindow();
    t.setFocus();
  });
  on("mnytable", [this] { mnytable_Click(); });
  on("mnusavbmp", [this] { Sav1(); });
  on("mnuprint", [this] { Stampaj(); });
  on("mnuprnthistory", [this] { PrintLog2(); });
  on("mnuprset", [this] { PodesiPrnt(); });
  on("mnufanal", [this] { Analiza(); });
  on("mnuexit", [] { App::End(); });
  on("mnuback", [this] { mnuback_Click(); });
  // Each colour item hides the tangent line before Boje runs with 0, 1 or 2; mnuback_Click uses 3
  // after asking.
  on("colour1", [this] {
    Line1->hide();
    Boje(0);
  });
  on("colour2", [this] {
    Line1->hide();
    Boje(1);
  });
  on("colour3", [this] {
    Line1->hide();
    Boje(2);
  });
  on("mnuglavno", [this] { mnuglavno_Click(); });
  on("mnuclhistory", [this] { mnuclhistory_Click(); });
  on("mnuhelpt", [this] { mnuhelpt_Click(); });
  on("mnuonline", [this] { mnuonline_Click(); });
  on("mnuinsl", [this] { inslab(); });
  on("mnudalabel", [this] { daLabele(); });
  on("mnunelabel", [this] { neLabel(); });
  // Five recent slots; slot i calls mnuRecent_Click with i + 1, so the handler's index is 1-based,
  // and empty slots get no connection.
  const modRecent::RecentItems recent = modRecent::itemsOf(z, QStringLiteral("mnuRecent"));
  for (int i = 0; i < 5; ++i)
    if (QAction* a = recent.items[size_t(i)])
      connect(a, &QAction::triggered, this, [this, i] { mnuRecent_Click(i + 1); });
}

void frmFunc::mnucomp_Click() {
  // Only OK goes on; Cancel or closing the box leaves Graph Mode as it is.
  if (MsgBox(QStringLiteral("This will close Graph Mode. Continue?"), vbOKCancel | vbQuestion) !=
      vbOK)
    return;
  hide();
  Forms::show<frmComplex>();
}

void frmFunc::mnytable_Click() {
  // The function in txtY is copied into the table window before it is shown.
  Forms::get<frmTabela>().Text1->setText(txtY->text());
  Forms::show<frmTabela>();
}

void frmFunc::Analiza() { Forms::show<frmAnaliza>(); }

void frmFunc::mnuRecent_Click(int Index) {
  // Ignored while a drawing runs, and for indexes outside 1 to 5.
  if (DrawBusy() || Index < 1 || Index > 5) return;
  const frmZoom& z = Forms::get<frmZoom>();
  // The recent lists run in parallel: index 2 takes the second item of mnuRecent, mnuRecentX and
  // each other list, so every field comes from the same entry.
  auto entryOf = [&](const char* list) {
    return modRecent::entry(
        modRecent::itemsOf(z, QString::fromLatin1(list)).items[size_t(Index - 1)]);
  };
  txtY->setText(entryOf("mnuRecent"));
  txtX->setText(entryOf("mnuRecentX"));
  txtY2->setText(entryOf("mnuRecentY2"));
  txtY3->setText(entryOf("mnuRecentY3"));
  txtImenilac->setText(entryOf("mnuRecentIm"));
  // Goes through setLblY3 so entry_ gets the caption as well as the label.
  setLblY3(entryOf("mnuOK"));
  cepaj();
}

namespace {

// Asks before the colours erase a drawn function; false when cancelled.
bool confirmColourChange(const QString& caption) {
  // With no graph shown for this caption there is nothing to erase, so the change goes ahead
  // without asking.
  if (!graphcolours::GraphOnShow(caption)) return true;
  return MsgBox(QStringLiteral("Your current graph(s) will be erased.\nContinue?"), vbOKCancel,
                QStringLiteral("Changing Colors")) == vbOK;
}

}  // namespace

void frmFunc::mnuback_Click() {
  if (!confirmColourChange(windowTitle())) return;
  Line1->hide();
  Boje(3);
}

void frmFunc::mnuglavno_Click() {
  if (!confirmColourChange(windowTitle())) return;
  Glavno();
}

void frmFunc::mnuclhistory_Click() {
  if (MsgBox(QStringLiteral("Clear Function History?"),
             vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
    return;
  // The view is cleared and the file emptied, then the view is reloaded from history_ so it shows
  // what the file now holds.
  rtb->clear();
  files::WriteAll(history_.path(), QByteArray());
  rtb->setPlainText(history_.read());
}

void frmFunc::mnuhelpt_Click() {
  modHelp::ShowHtmlHelp(modHelp::helpFile(), &Forms::get<frmZoom>(), 0);
}

void frmFunc::mnuonline_Click() {
  desktop::openUrl(settings::RegGetSetting(QStringLiteral("Graph"), QStringLiteral("Online"),
                                           QString::fromLatin1(kOnlineAddress)));
}
