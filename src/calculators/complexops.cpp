/*
 * Runs the complex calculator's commands without the window. RunComplexCommand first tests the
 * command's undefined inputs through passes(), which shows a message box for the first case that
 * holds, and only then calls the matching complexmath procedure. Because the check and the call
 * are joined with &&, a failed check skips the arithmetic and leaves the outputs as they were. One
 * table, kItems, supplies both the selector list and the reverse lookup from item text to command,
 * so the two always agree. The remaining functions format the result line and the echo of an
 * operand pair.
 */
#include "calculators/complexops.h"

#include "calculators/complexmath.h"
#include "calculators/keypadengine.h"
#include "common/runtime.h"
#include "platform/msgbox.h"

namespace {

// undefined chooses the check; message and title are UTF-8 texts passed to the message box.
struct Check {
  bool undefined;
  const char* message;
  const char* title;
};

// Shows the first check that holds; true when none did.
bool passes(std::initializer_list<Check> checks) {
  // Checks are tried in list order. For log base with z = 0 + i0 and w = 1 + i0, only the message
  // about z is shown.
  for (const Check& c : checks) {
    if (c.undefined) {
      MsgBox(QString::fromUtf8(c.message), vbExclamation, QString::fromUtf8(c.title));
      return false;
    }
  }
  return true;
}

}  // namespace

// Besides the four arithmetic operations, only Power and LogBase read C + iD; every other command
// reads A + iB alone.
bool UsesComplex2(ComplexCommand cmd) {
  switch (cmd) {
    case ComplexCommand::Add:
    case ComplexCommand::Sub:
    case ComplexCommand::Mul:
    case ComplexCommand::Div:
    case ComplexCommand::Power:
    case ComplexCommand::LogBase: return true;
    default: return false;
  }
}

bool RunComplexCommand(ComplexCommand cmd, CheckWording wording, const ComplexOperands& z,
                       double& re, double& im) {
  const auto [a, b, c, d] = z;
  const bool calc = wording == CheckWording::Calculate;
  // zeroW guards both division and log base 0. oneW matters only for log base, where ln 1 = 0
  // would be the divisor of ln z / ln w.
  const bool zeroZ = a == 0 && b == 0, zeroW = c == 0 && d == 0, oneW = c == 1 && d == 0;
  switch (cmd) {
    case ComplexCommand::Add: return ComplexAdd(a, b, c, d, re, im);
    case ComplexCommand::Sub: return ComplexSub(a, b, c, d, re, im);
    case ComplexCommand::Mul: return ComplexMul(a, b, c, d, re, im);
    case ComplexCommand::Div:
      return passes({{zeroW, "Divide by zero?", "Undefined"}}) && ComplexDiv(a, b, c, d, re, im);
    case ComplexCommand::Power: return ComplexPower(a, b, c, d, re, im);
    case ComplexCommand::Exp: return ComplexExp(a, b, re, im);
    case ComplexCommand::Reciprocal: return ComplexReciprocal(a, b, re, im);
    case ComplexCommand::Sin: return ComplexSin(a, b, re, im);
    case ComplexCommand::Cos: return ComplexCos(a, b, re, im);
    case ComplexCommand::Tan: return ComplexTan(a, b, re, im);
    case ComplexCommand::Sinh: return ComplexSinh(a, b, re, im);
    case ComplexCommand::Cosh: return ComplexCosh(a, b, re, im);
    case ComplexCommand::Tanh: return ComplexTanh(a, b, re, im);
    // The imaginary output is set to 0 only after ComplexAbs succeeds, so a failure leaves both
    // outputs unchanged.
    case ComplexCommand::Magnitude: {
      double r;
      if (!ComplexAbs(a, b, r)) return false;
      re = r;
      im = 0;
      return true;
    }
    case ComplexCommand::Ln:
      // The wording chooses between the "CALCULATE !" texts and the operation buttons' texts; the
      // title is the same for both.
      return passes({{zeroZ, calc ? "Log <0,0> Is Undefined" : "Log of 0 + i0 is undefined.",
                      "Logarithm Error"}}) &&
             ComplexLog(a, b, re, im);
    case ComplexCommand::LogBase:
      return passes({
                 {zeroZ,
                  calc ? "Log <0,0> Is Undefined In Any Base" : "Log  of 0 + i0 is undefined.",
                  "Logarithm Error"},
                 {zeroW, calc ? "Log (Base <0,0>) Is Undefined" : "Base  0 + i0 . Undefined.",
                  "Logarithm Error"},
                 {oneW, calc ? "Log (Base <1,0>) Is Undefined" : "Base 1 + i0 . Undefined.",
                  "Logarithm Error"},
             }) &&
             ComplexLogBase(a, b, c, d, re, im);
    // Both argument commands share the one zero check and then split on cmd.
    case ComplexCommand::ArgRad:
    case ComplexCommand::ArgDeg:
      if (!passes({{zeroZ, "0 + i0 has no argument.", "Undefined"}})) return false;
      return cmd == ComplexCommand::ArgRad ? ComplexArgRad(a, b, re, im)
                                           : ComplexArgDeg(a, b, re, im);
  }
  // Every case returns, so this line is reached only for a value outside the enumerators.
  return false;
}

namespace {
struct Item {
  const char* text;
  ComplexCommand cmd;
};
// The order here is the selector's order. Reciprocal, the hyperbolic functions and the two
// arguments have no item.
constexpr Item kItems[] = {
    {"Addition", ComplexCommand::Add},
    {"Subtraction", ComplexCommand::Sub},
    {"Multiplication", ComplexCommand::Mul},
    {"Division", ComplexCommand::Div},
    {"Magnitude of Complex 1", ComplexCommand::Magnitude},
    {"e ^ (Complex 1)", ComplexCommand::Exp},
    {"(Complex 1) ^ (Complex 2)", ComplexCommand::Power},
    {"Log (Complex 1)", ComplexCommand::Ln},
    {"Log (Complex 1) [base (Complex 2)]", ComplexCommand::LogBase},
    {"Sin (Complex 1)", ComplexCommand::Sin},
    {"Cos (Complex 1)", ComplexCommand::Cos},
    {"Tan (Complex 1)", ComplexCommand::Tan},
};
}  // namespace

// The list is built from kItems on the first call. The function-local static keeps the returned
// reference valid for the rest of the program.
const QStringList& ComboFunctionItems() {
  static const QStringList items = [] {
    QStringList l;
    for (const Item& i : kItems) l << QString::fromUtf8(i.text);
    return l;
  }();
  return items;
}

// Exact, case-sensitive match. The item texts are ASCII, so the Latin-1 comparison agrees with the
// UTF-8 list.
std::optional<ComplexCommand> CommandOfItem(const QString& item) {
  for (const Item& i : kItems)
    if (item == QLatin1String(i.text)) return i.cmd;
  return std::nullopt;
}

// With im = -2, the y < 0 branch wraps y in parentheses. With im = 0.000001, y rounds to 0 and the
// line is the real part alone.
QString ComplexResultLine(double re, double im) {
  const double x = rt::RoundHalfEven(re, 5), y = rt::RoundHalfEven(im, 5);
  if (y < 0) return rt::NumText(x) + QStringLiteral("  +  i (") + rt::NumText(y) + QLatin1Char(')');
  if (y == 0) return rt::NumText(x);
  return rt::NumText(x) + QStringLiteral("  +  i ") + rt::NumText(y);
}

bool ComplexResultTooLong(double re, double im) {
  const double x = rt::RoundHalfEven(re, 5), y = rt::RoundHalfEven(im, 5);
  // The bound is tested on the rounded values, the same values the line shows.
  return x > 1E20 || y > 1E20 || x < -1E20 || y < -1E20;
}

QString ComplexResultTooLongHint() {
  return QStringLiteral("To see the whole result, put your mouse over the display.");
}

// A y that the keypad reads as negative is echoed in parentheses before any numeric parse, so x is
// not checked on that path. Otherwise x = "0", y = "3" gives "i (3)"; x = "2", y = "0" gives "2";
// and both zero fall through to "0  +  i 0".
std::optional<QString> ComplexEcho(const QString& x, const QString& y) {
  const QString plusI = QStringLiteral("  +  i ");
  if (keypad::KeypadEntry::read(y) < 0) return x + plusI + QLatin1Char('(') + y + QLatin1Char(')');
  double xv, yv;
  if (!rt::TryToNumber(x, &xv) || !rt::TryToNumber(y, &yv)) return std::nullopt;
  if (xv == 0 && yv != 0) return QStringLiteral("i (") + y + QLatin1Char(')');
  if (xv != 0 && yv == 0) return x;
  return x + plusI + y;
}
