// The formula normaliser: rewrites a formula from the program's notation
// ("SinK", "K^(2/3)", "Pi(1)", "e(1)") into the notation of the outside
// evaluator control ("sin((x))", "nil((x))", "pi", "e") with one ordered list
// of find/replace rules.
#pragma once

#include <QString>

// Which use the list serves: the value table's (variable wrapped as "(x)"),
// the integral window's (the variable stays a bare "x"; Int, Sgn and Rnd get
// bracketed calls) or the analysis window's.
enum class NormalizeVariant { ValueTable, Integral, Analysis };

QString NormalizeFormula(const QString& formula, NormalizeVariant variant);
