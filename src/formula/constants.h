// The constants pi and e written out in formula texts before the program's
// evaluator reads them.
#pragma once

#include <QString>

namespace formula {

// A range bound or point: a standalone "pi" or "Pi" becomes 3.14159265358979
// and a standalone "e" becomes "e(1)". Standalone: not inside a longer name or
// number, not before "(", not the exponent of a number; so "2*pi" is
// rewritten, while "Pi(1)", "exp(1)", "sec(1)" and "1e5" stay.
QString RewriteBoundConstants(const QString& bound);

// The Evaluator window's formula: "pi" or "Pi" not followed by "(" becomes
// 3.14159265358979, and "(e)" and "(E)" become (2.71828182845905); "Pi(1)"
// and "e(1)" stay.
QString RewriteConstants(const QString& text);

}  // namespace formula
