// Graph Mode's example curves: the rows of the Examples menu and the writes
// that put one example into the function entry.
//
// Every example is one row: its menu item (whose command is the item's name
// plus "_Click"), caption, the Graph window procedure the command calls, the
// zoom, the Y and X formulas and what it leaves in the exponent-fraction
// fields. One command and one procedure run any row.
//
//   const examples::Example* e = examples::ByItem(u"mnucomm6_Click");
//   examples::ClearFractions(write);       // the command's clearing step
//   examples::WriteFields(*e, write);      // the procedure's writes
#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <span>

#include "graph/functionentry.h"

namespace examples {

// The five submenus of the Examples menu, in menu order.
struct Submenu {
  const char* name;
  const char* caption;
};
std::span<const Submenu> Submenus();

// The zoom of an example: a preset's command, or a zoom of its own that the
// procedure sets (pixels per unit).
enum class Preset { In, Out, Default, Own };
struct Zoom {
  Preset preset;
  int own = 0;
};

// What the procedure writes into txtY2, txtY3, txtImenilac and lblY3.
enum class Code {
  Standard,   // "", "1", "1", "OK"
  Cleared,    // "", "", "", ""
  Untouched,  // nothing written
  SameAsY,    // the Y text three times, "OK"
  YLessLast,  // the Y text without its last character three times, "OK"
  Texts,      // three texts of its own, "OK"
};
struct Fractions {
  Code code;
  const char* txtY2 = nullptr;  // Texts only
  const char* txtY3 = nullptr;
  const char* txtImenilac = nullptr;
};

struct Example {
  int submenu;  // index into Submenus()
  const char* item;
  const char* caption;
  const char* procedure;
  Zoom zoom;
  const char* y;
  const char* x;
  Fractions fractions;
};

// All examples, in menu order.
std::span<const Example> Table();

// The row of a menu item ("mnucomm6", also as its command "mnucomm6_Click") or
// of a procedure ("comm6"); none for an unknown name. Names match exactly.
const Example* ByItem(QStringView item);
const Example* ByProcedure(QStringView procedure);

// The four texts a row leaves in txtY2, txtY3, txtImenilac and lblY3; none
// for an untouched row.
struct FractionTexts {
  QString txtY2, txtY3, txtImenilac, lblY3;
};
std::optional<FractionTexts> FractionsOf(const Example& e);

// A write into one field of the function entry, running its change step.
using Write = std::function<void(FunctionEntry::Field, const QString&)>;
// Empties txtY2, txtY3, txtImenilac, then lblY3.
void ClearFractions(const Write& write);
// Writes txtY, txtX, then the fraction fields txtY2, txtY3, txtImenilac, lblY3.
void WriteFields(const Example& e, const Write& write);

}  // namespace examples
