// The text work of the Evaluator window's commands: the constants rewritten
// before an evaluation, the argument put in place of X or K, and a
// highlighted angle turned from degrees into radians.
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace evaltext {

// A standalone "pi" or "Pi" (not followed by "(") becomes 3.14159265358979,
// "(e)" and "(E)" become (2.71828182845905); "Pi(1)" and "e(1)" stay.
QString RewriteConstants(const QString& text);

// Puts "(value)" in place of every K, k, X and x, in this order, except where
// the letter belongs to a function name (EXP, FIX, WEEKDAY in any case).
QString ReplaceArgument(const QString& text, const QString& value);

// Where the letter stands in the text as a variable: every place of it
// (compared exactly) that is not part of a function name of the evaluator.
std::vector<qsizetype> VariablePlaces(const QString& text, QChar letter);

// The selected text read as a number of degrees, in radians rounded to 5
// decimals, and its text in plain decimal notation (never exponent form).
struct Radians {
  double value = 0;
  QString text;
};
Radians DegToRad(QStringView selected);

// A number in plain decimal notation with the system decimal sign.
QString PlainNumberText(double v);

}  // namespace evaltext
