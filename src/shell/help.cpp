/*
 * Builds the three mode popups as menus owned by the hidden Help form and connects each item to a
 * Help member. install hooks popupFor into the skinned windows, so each window pops up the menu
 * chosen by its object name. The calculator menus hide the calling calculator and show the target.
 * The Evaluator menu shows the target and then unloads frmTast. Its clipboard items find the Text1
 * and lbrezultat controls by object name. Three exit items keep the program running while Graph
 * Mode is visible; the complex calculator's ends it at once.
 */
#include "shell/help.h"

#include "calculators/form1.h"
#include "calculators/frmcomplex.h"
#include "evaluator/frmtast.h"
#include "graph/frmfunc.h"
#include "notepad/mathpad.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "shell/frmabout.h"
#include "shell/modhelp.h"
#include "shell/textbox.h"
#include "valuetable/frmtabela.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {
// All three fields are null. addPopup tests only the name, so this item becomes a separator line.
constexpr Help::Item kSeparator{nullptr, nullptr, nullptr};
}  // namespace

Help::Help() : Form(QStringLiteral("Help")) {
  setWindowTitle(QStringLiteral("Help"));
  resize(10, 10);

  // Items appear in list order, and each handler runs on the Help instance that owns the menu.
  mnuhelp2 = addPopup(QStringLiteral("mnuhelp2"), QStringLiteral("Help"),
                      {{"mnupad2", "MathPad", &Help::mnupad2_Click},
                       kSeparator,
                       {"mnicompl2", "Complex Mode", &Help::mnicompl2_Click},
                       {"mnugraph2", "Graph Mode", &Help::mnugraph2_Click},
                       {"mnueval2", "Evaluator", &Help::mnueval2_Click},
                       kSeparator,
                       {"mnuht2", "Help", &Help::mnuht2_Click},
                       kSeparator,
                       {"mnuabout", "About", &Help::mnuabout_Click},
                       kSeparator,
                       {"mnuexit", "Exit", &Help::mnuexit_Click}});

  mnuhelpcomplex = addPopup(QStringLiteral("mnuhelpcomplex"), QStringLiteral("Help"),
                            {{"mnupad3", "MathPad", &Help::mnupad3_Click},
                             kSeparator,
                             {"muadv3", "Advanced Mode", &Help::muadv3_Click},
                             {"mnugraph3", "Graph Mode", &Help::mnugraph3_Click},
                             {"mnueval1", "Evaluator", &Help::mnueval1_Click},
                             kSeparator,
                             {"mnuhelp", "Help", &Help::mnuhelp_Click},
                             kSeparator,
                             {"mnuexit3", "Exit", &Help::mnuexit3_Click}});

  mnueval = addPopup(QStringLiteral("mnueval"), QStringLiteral("Eval"),
                     {{"mnupadev", "MathPad", &Help::mnupadev_Click},
                      kSeparator,
                      {"mniadev", "Advanced Mode", &Help::mniadev_Click},
                      {"mnicomev", "Complex Mode", &Help::mnicomev_Click},
                      {"mnigraphev", "Graph Mode", &Help::mnigraphev_Click},
                      {"mnutable", "Value Table", &Help::mnutable_Click},
                      kSeparator,
                      {"mnicopyres", "Copy Result", &Help::mnicopyres_Click},
                      {"mnicopyexpr", "Copy Expression", &Help::mnicopyexpr_Click},
                      {"mnupasteev", "Paste Expression", &Help::mnupasteev_Click},
                      kSeparator,
                      {"mnuhev", "Help", &Help::mnuhev_Click},
                      kSeparator,
                      {"mnuexev", "Exit", &Help::mnuexev_Click}});
}

QMenu* Help::addPopup(const QString& name, const QString& title,
                      std::initializer_list<Item> items) {
  auto* m = new QMenu(title, this);
  m->setObjectName(name);
  for (const Item& i : items) {
    // Only the name is tested. An item without a name becomes a separator, and its caption and
    // handler are ignored.
    if (!i.name) {
      m->addSeparator();
      continue;
    }
    QAction* a = m->addAction(QLatin1String(i.caption));
    a->setObjectName(QLatin1String(i.name));
    // The handler takes no arguments, so the checked flag that triggered carries is dropped.
    connect(a, &QAction::triggered, this, i.handler);
  }
  return m;
}

void Help::install() {
  // The lambda captures nothing and only forwards the window and the global position.
  SkinnedWindow::setBodyPopupHandler([](SkinnedWindow* w, QPoint p) { popupFor(w, p); });
}

void Help::popupFor(const QWidget* window, QPoint globalPos) {
  const QString name = window ? window->objectName() : QString();
  // A member pointer lets the menu be chosen by name before the Help form is fetched.
  QMenu* Help::*menu = nullptr;
  if (name == QLatin1String("Form1")) menu = &Help::mnuhelp2;
  else if (name == QLatin1String("frmComplex")) menu = &Help::mnuhelpcomplex;
  else if (name == QLatin1String("frmTast")) menu = &Help::mnueval;
  // A null window, or one with any other name, returns here, before Forms::get, so such a window
  // never fetches the Help form.
  if (!menu) return;
  (Forms::get<Help>().*menu)->popup(globalPos);
}

namespace {
// A popup item of a calculator: hide the calculator, show the target.
template <class From, class To>
void switchHiding() {
  // Hides first and then shows, so the source window is gone before the target appears.
  Forms::hide<From>();
  Forms::show<To>();
}

// A popup item of the Evaluator window: show the target, then unload the
// Evaluator window (its end rule then finds the target visible).
template <class To>
void switchFromEvaluator() {
  Forms::show<To>();
  Forms::unload<frmTast>();
}

// The Evaluator window's controls that the popup reads and writes.
QLineEdit* evaluatorText1() {
  // findChild returns nullptr when no QLineEdit is named Text1; every caller checks for that.
  return Forms::get<frmTast>().findChild<QLineEdit*>(QStringLiteral("Text1"));
}

void focusText1() {
  if (QLineEdit* t = evaluatorText1()) t->setFocus();
}

// Whether Graph Mode is on screen. A Graph window that is not loaded is not
// visible; asking does not load it.
bool graphVisible() { return Forms::isVisible<frmFunc>(); }
}  // namespace

// ---- the keypad calculator's popup: items hide Form1 -------------------------

void Help::mnupad2_Click() { Forms::show<MathPad>(); }
void Help::mnicompl2_Click() { switchHiding<Form1, frmComplex>(); }
void Help::mnugraph2_Click() { switchHiding<Form1, frmFunc>(); }
void Help::mnueval2_Click() { switchHiding<Form1, frmTast>(); }
void Help::mnuht2_Click() { modHelp::openHelp(this); }
void Help::mnuabout_Click() { frmAbout::ShowModal(); }

// Ending goes through App::End, where a modified notepad document may still
// keep the program running.
void Help::mnuexit_Click() {
  // With Graph Mode on screen only the keypad calculator goes away; otherwise the whole program
  // ends.
  if (graphVisible()) Forms::hide<Form1>();
  else App::End();
}

// ---- the complex calculator's popup: items hide frmComplex -------------------

void Help::mnupad3_Click() { Forms::show<MathPad>(); }
void Help::muadv3_Click() { switchHiding<frmComplex, Form1>(); }
void Help::mnugraph3_Click() { switchHiding<frmComplex, frmFunc>(); }
void Help::mnueval1_Click() { switchHiding<frmComplex, frmTast>(); }
void Help::mnuhelp_Click() { modHelp::openHelp(this); }
// Unlike the other two exit items, this one ends at once without checking whether Graph Mode is
// visible.
void Help::mnuexit3_Click() { App::End(); }

// ---- the Evaluator window's popup: mode items unload frmTast -----------------

void Help::mnupadev_Click() { Forms::show<MathPad>(); }
void Help::mniadev_Click() { switchFromEvaluator<Form1>(); }
void Help::mnicomev_Click() { switchFromEvaluator<frmComplex>(); }
void Help::mnigraphev_Click() { switchFromEvaluator<frmFunc>(); }
// The Value Table opens alongside the Evaluator, which stays loaded.
void Help::mnutable_Click() { Forms::show<frmTabela>(); }

void Help::mnicopyres_Click() {
  const QLabel* result = Forms::get<frmTast>().findChild<QLabel*>(QStringLiteral("lbrezultat"));
  // Without a lbrezultat label, the clipboard is cleared and then given an empty text.
  desktop::clearClipboard();
  desktop::setClipboardText(result ? result->text() : QString());
  // Focus returns to the expression field, so typing can go on after the menu closes.
  focusText1();
}

void Help::mnicopyexpr_Click() {
  const QLineEdit* t = evaluatorText1();
  desktop::clearClipboard();
  desktop::setClipboardText(t ? t->text() : QString());
  focusText1();
}

void Help::mnupasteev_Click() {
  // Pastes the clipboard text over Text1 through ReplaceSelection. Without Text1 nothing is
  // pasted, and focusText1 finds nothing to focus either.
  if (QLineEdit* t = evaluatorText1()) ReplaceSelection(t, desktop::clipboardText());
  focusText1();
}

void Help::mnuhev_Click() { modHelp::openHelp(this); }

void Help::mnuexev_Click() {
  // With Graph Mode visible, only the Evaluator is unloaded and Graph Mode stays; otherwise the
  // program ends.
  if (graphVisible()) Forms::unload<frmTast>();
  else App::End();
}
