// Rewrites a formula from the program's notation into the notation of the
// evaluator control.
#pragma once

#include <QString>

// Which window rewrites: each uses the rule list as that window applies it.
enum class NormalizeVariant { ValueTable, Integral, Analysis };

QString NormalizeFormula(const QString& formula, NormalizeVariant variant);
