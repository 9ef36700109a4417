// Graph Mode's Examples menu: its items on the menu holder frmZoom, the
// command of each item and the Graph window's example procedures, all run
// from the one table of examples.
//
// An item's command ("mnucomm6_Click") hides the live tangent, empties the
// fraction fields, runs the zoom preset and calls the example's procedure
// ("comm6"), which sets its own zoom where it has one, writes the formulas and
// fraction fields and runs the Draw command. While a draw runs, neither does anything.
#pragma once

#include <QString>

#include "graph/examples/examplecurves.h"

class frmFunc;
class frmZoom;

class ExampleCommands {
 public:
  // Fills the five submenus of the Examples menu with one named item per example.
  static void buildMenus(frmZoom& holder);
  // Connects the items to their commands for this window.
  static void connectMenus(frmFunc& window);

  // The command of a menu item, by the item's name with or without "_Click";
  // false when there is no such item.
  static bool runExampleItem(const QString& name);
  // An example procedure of the Graph window by name; false when unknown.
  static bool runExampleProcedure(const QString& name);

 private:
  // Writes the Graph window's fields through its function entry.
  static examples::Write writer(frmFunc& w);
  static void setOwnZoom(frmFunc& w, int zoom);
};
