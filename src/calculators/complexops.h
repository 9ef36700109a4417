// The operation commands of the complex-number calculator, without the
// window: the checks of the undefined cases with their messages, the call of
// the arithmetic, the result line and the echo of an operand pair.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

enum class ComplexCommand {
  Add,
  Sub,
  Mul,
  Div,
  Power,  // two operands
  Exp,
  Reciprocal,
  Sin,
  Cos,
  Tan,
  Sinh,
  Cosh,  // one operand
  Tanh,
  Magnitude,
  Ln,
  ArgRad,
  ArgDeg,
  LogBase,  // two operands
};

// The operation buttons and the hidden "CALCULATE !" button word their checks differently.
enum class CheckWording { Buttons, Calculate };

struct ComplexOperands {
  double a = 0, b = 0, c = 0, d = 0;
};

// True for the commands that use C + iD.
bool UsesComplex2(ComplexCommand cmd);

// Makes the command's check (a message box names the undefined case) and
// computes. Writes (re, im) and returns true only when the command completed;
// a check message or a failure of the arithmetic (reported there) leaves
// them as they were and returns false.
bool RunComplexCommand(ComplexCommand cmd, CheckWording wording, const ComplexOperands& z,
                       double& re, double& im);

// The twelve items of the function selector, in order.
const QStringList& ComboFunctionItems();
// The command of a selector item; none for any other text.
std::optional<ComplexCommand> CommandOfItem(const QString& item);

// The result line of a result: both parts rounded to 5 decimals, "x",
// "x  +  i y" or "x  +  i (y)" for a negative y.
QString ComplexResultLine(double re, double im);
// True when a rounded part lies beyond 1E20 in magnitude, so that the line
// cannot show it whole.
bool ComplexResultTooLong(double re, double im);
QString ComplexResultTooLongHint();

// The echo of a complex number from the texts of its real (x) and imaginary
// (y) box; none when a text cannot be converted to a number.
std::optional<QString> ComplexEcho(const QString& x, const QString& y);
