// The hidden holder of the three mode popups: mnuhelp2 (keypad calculator
// Form1), mnuhelpcomplex (complex calculator frmComplex) and mnueval
// (Evaluator window frmTast). It is loaded when a window first pops up one
// of its menus and is never shown.
#pragma once

#include "shell/skin.h"

#include <initializer_list>

class QAction;
class QMenu;

class Help : public Form {
  Q_OBJECT

 public:
  Help();

  // Makes the body's right button of the skinned windows pop up their mode
  // menu; the program calls it once at start.
  static void install();
  // Pops up the mode menu of `window` at a global position: mnuhelp2 for
  // "Form1", mnuhelpcomplex for "frmComplex", mnueval for "frmTast", nothing
  // for other windows.
  static void popupFor(const QWidget* window, QPoint globalPos);

  QMenu* mnuhelp2 = nullptr;
  QMenu* mnuhelpcomplex = nullptr;
  QMenu* mnueval = nullptr;

  // mnuhelp2
  void mnupad2_Click();
  void mnicompl2_Click();
  void mnugraph2_Click();
  void mnueval2_Click();
  void mnuht2_Click();
  void mnuabout_Click();
  void mnuexit_Click();
  // mnuhelpcomplex
  void mnupad3_Click();
  void muadv3_Click();
  void mnugraph3_Click();
  void mnueval1_Click();
  void mnuhelp_Click();
  void mnuexit3_Click();
  // mnueval
  void mnupadev_Click();
  void mniadev_Click();
  void mnicomev_Click();
  void mnigraphev_Click();
  void mnutable_Click();
  void mnicopyres_Click();
  void mnicopyexpr_Click();
  void mnupasteev_Click();
  void mnuhev_Click();
  void mnuexev_Click();

  // One item of a popup; an item without a name is a separator line.
  struct Item {
    const char* name;
    const char* caption;
    void (Help::*handler)();
  };

 private:
  QMenu* addPopup(const QString& name, const QString& title, std::initializer_list<Item> items);
};
