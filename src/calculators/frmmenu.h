// The complex calculator's hidden menu holder: never shown, loaded when one of
// its menus is first popped up. It only holds the menus; frmComplex connects
// the items to its own procedures before it pops one up.
#pragma once

#include "shell/forms.h"

#include <QPoint>

#include <functional>

class QAction;
class QMenu;

class frmmenu : public Form {
  Q_OBJECT

 public:
  frmmenu();

  // Replace and swap ("Menu").
  QMenu* mnumenu = nullptr;
  QAction* mnur1 = nullptr;
  QAction* mnur2 = nullptr;
  QAction* gfhngf = nullptr;
  QAction* mnuswap = nullptr;
  // Logarithms ("log").
  QMenu* mnulog = nullptr;
  QAction* mnulog1 = nullptr;
  QAction* mnulog2 = nullptr;
  // Memory recall ("Memorija").
  QMenu* mnumemR = nullptr;
  QAction* mnuasA = nullptr;
  QAction* mnuasC = nullptr;
  // Argument ("Arg").
  QMenu* mnuraddeg = nullptr;
  QAction* mnugrad = nullptr;
  QAction* mnugdeg = nullptr;

  // Pops a menu up at a global position and returns when it has closed,
  // after its chosen item ran.
  static void PopupMenu(QMenu* menu, QPoint globalPos);

  // Tests choose the item instead of a user: the chooser gets the menu and
  // returns the item to run (or nullptr for a menu closed without a choice).
  using Chooser = std::function<QAction*(QMenu*)>;
  static Chooser setChooserForTesting(Chooser chooser);
};
