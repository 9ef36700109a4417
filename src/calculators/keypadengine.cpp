/*
 * Implements the entry text rules and the immediate-execution engine. operatorKey counts operands:
 * a key pressed while a number is being entered raises count_, and at two it applies the pending
 * operator to first_ and the entry seen before the key. It then writes the result into the entry
 * and drops the count back to one. compute signals failures by throwing Failure or
 * rt::RuntimeError; operatorKey catches both, reports them with MsgBox and clears all.
 */
#include "calculators/keypadengine.h"

#include "common/runtime.h"
#include "platform/msgbox.h"

#include <array>
#include <cmath>

namespace keypad {

namespace {

// A computation that failed with the text the user is told.
struct Failure {
  QString prompt;
  int style;
};

const QString& invalidInput() {
  static const QString s = QStringLiteral("Invalid input.");
  return s;
}

}  // namespace

// ---- KeypadEntry -------------------------------------------------------------

KeypadEntry::KeypadEntry() : text_(zeroText()) {}

QString KeypadEntry::zeroText() { return QStringLiteral("0") + rt::decimalSign(); }

double KeypadEntry::read(QStringView text) {
  const QChar dec = rt::decimalSign();
  // With any other sign the sign is turned into '.' first, so with a comma sign "12,5" reads as
  // 12.5.
  if (dec == QLatin1Char('.')) return rt::ReadNumber(text);
  QString t = text.toString();
  t.replace(dec, QLatin1Char('.'));
  return rt::ReadNumber(t);
}

bool KeypadEntry::digit(int d) {
  const QChar dec = rt::decimalSign();
  const QChar digitChar(QLatin1Char(static_cast<char>('0' + d)));
  QString t = text_;
  bool decimalEntered = DecimalEntered;
  // After an operator, CE, C, a waiting minus or a shown result, the digit starts from the bare
  // decimal sign: text "7.", state Ops, digit 3 gives "3.".
  if (EntryState != EntryKind::Nums || resultShown_) {  // a new number starts
    t = QString(dec);
    decimalEntered = false;
  }
  if (decimalEntered) {
    t += digitChar;
  } else {
    const qsizetype at = t.indexOf(dec);
    if (at < 0) return false;  // a whole number without decimal sign
    // The digit goes in front of the trailing decimal sign: "12." and digit 5 give "125.".
    t = t.left(at) + digitChar + dec;
  }
  // Only reached with t reset, so the waiting minus comes back: "-" and digit 4 give "-4.".
  if (EntryState == EntryKind::Neg) t.prepend(QLatin1Char('-'));
  text_ = t;
  DecimalEntered = decimalEntered;
  EntryState = EntryKind::Nums;
  resultShown_ = false;
  return true;
}

void KeypadEntry::decimal() {
  if (EntryState == EntryKind::Neg) text_ = QLatin1Char('-') + zeroText();
  else if (EntryState != EntryKind::Nums || resultShown_) text_ = zeroText();
  DecimalEntered = true;
  EntryState = EntryKind::Nums;
  resultShown_ = false;
}

bool KeypadEntry::plusMinus() {
  // Both forms of zero become "0." and no state changes, so zero is never negated.
  if (text_ == zeroText() || text_ == QLatin1String("0")) {
    text_ = zeroText();
    return false;
  }
  // The negation of a result is a result as well.
  resultShown_ = resultShown_ || EntryState == EntryKind::Ops;
  // Written as number text, so the trailing sign is dropped ("12." gives "-12"); DecimalEntered
  // makes later digits append.
  text_ = rt::NumText(read(text_) * -1);
  DecimalEntered = true;
  EntryState = EntryKind::Nums;
  return true;
}

void KeypadEntry::cancelEntry() {
  text_ = zeroText();
  DecimalEntered = false;
  EntryState = EntryKind::CE;
  resultShown_ = false;
}

void KeypadEntry::clear() {
  text_ = zeroText();
  DecimalEntered = false;
  EntryState = EntryKind::None;
  resultShown_ = false;
}

void KeypadEntry::setResult(const QString& text) {
  text_ = text;
  resultShown_ = true;
}

void KeypadEntry::setEntered(const QString& text) {
  text_ = text;
  DecimalEntered = true;
  EntryState = EntryKind::Nums;
  resultShown_ = false;
}

// ---- KeypadEngine -------------------------------------------------------------

QString operatorSymbol(int index) {
  static const std::array<QString, 9> symbols = {
      QStringLiteral("/"),  QStringLiteral("+"), QStringLiteral("X"),
      QStringLiteral("-"),  QStringLiteral("="), QStringLiteral("Exp"),
      QStringLiteral("nR"), QStringLiteral("%"), QStringLiteral("%i")};
  // An index outside 0 to 8 gives an empty string.
  return index >= 0 && index < static_cast<int>(symbols.size())
             ? symbols[static_cast<size_t>(index)]
             : QString();
}

KeypadEngine::KeypadEngine() = default;

void KeypadEngine::number(int d) {
  if (entry_.digit(d)) return;
  MsgBox(invalidInput(), vbExclamation);
  entry_.cancelEntry();
  // The entry reads "0." but counts as a number being entered, so the next operator key counts it
  // as an operand.
  entry_.EntryState = EntryKind::Nums;
}

bool KeypadEngine::plusMinus() { return entry_.plusMinus(); }

void KeypadEngine::clearAll() {
  entry_.clear();
  first_ = 0.0;
  second_ = QStringLiteral("0");
  count_ = 0;
  pending_ = QStringLiteral(" ");
}

void KeypadEngine::reciprocal() {
  const double x = KeypadEntry::read(entry_.text());
  // Zero clears everything after its message, not only the entry.
  if (x == 0) {
    MsgBox(QStringLiteral("Divide by zero?!"), vbOKOnly);
    clearAll();
    return;
  }
  const double r = 1 / x;
  if (!std::isfinite(r)) {  // 1/x beyond the number range
    fail(invalidInput(), vbInformation);
    return;
  }
  entry_.setResult(rt::NumText(r));
}

void KeypadEngine::pi() { entry_.setEntered(rt::NumText(3.14159265358979)); }

void KeypadEngine::recall(const QString& text) {
  entry_.setResult(text);
  entry_.EntryState = EntryKind::Nums;
}

void KeypadEngine::fail(const QString& prompt, int style) {
  MsgBox(prompt, style);
  clearAll();
}

double KeypadEngine::firstValue() const {
  // first_ is text after the first operator key and a double after a computation.
  if (const auto* d = std::get_if<double>(&first_)) return *d;
  if (const auto* s = std::get_if<QString>(&first_)) return rt::ToNumber(*s);
  return 0;  // empty
}

double KeypadEngine::compute(const QString& op) {
  const auto second = [this] { return rt::ToNumber(second_); };
  if (op == QLatin1String("+")) return rt::Checked(firstValue() + second());
  if (op == QLatin1String("-")) return rt::Checked(firstValue() - second());
  if (op == QLatin1String("X")) return rt::Checked(firstValue() * second());
  if (op == QLatin1String("/")) {
    const double s = second();
    // A zero divisor gets its own message instead of "Invalid input.".
    if (s == 0) throw Failure{QStringLiteral("Division by zero?!"), vbExclamation};
    return rt::Div(firstValue(), s);
  }
  if (op == QLatin1String("%")) {
    const double f = firstValue();
    // For example 30 % 200 gives 15.
    return rt::Checked(rt::Div(f, second()) * 100);
  }
  if (op == QLatin1String("%i")) {
    const double f = firstValue();
    // The product is checked before the division: 200 %i 15 gives 3000 / 100 = 30.
    return rt::Checked(f * second()) / 100;
  }
  if (op == QLatin1String("Exp")) {
    const double f = firstValue();
    return rt::Checked(std::pow(f, second()));
  }
  // nR: the S-th root of F; the root index is S itself, only the odd test
  // uses its rounded value.
  const double s = second();
  const std::int16_t n = rt::ToInt16(s);
  const double f = firstValue();
  // An odd index with a negative base takes the root of the magnitude and negates it: -8 nR 3
  // gives -2.
  if (IsOdd(n) && f < 0) return -rt::Checked(std::pow(-f, rt::Div(1, s)));
  // Zero with a positive index gives 0; zero with an index of zero or below, or a negative base
  // with an even index, falls through to the failure.
  if (f == 0 && s > 0) return 0;  // the root of zero
  if (f <= 0) throw Failure{QStringLiteral("Invalid input. Check the sign."), vbExclamation};
  return rt::Checked(std::pow(f, rt::Div(1, s)));
}

void KeypadEngine::operatorKey(int index) {
  const QString s = operatorSymbol(index);
  const QString minus = QStringLiteral("-");
  // Case 2 reads the second operand from this copy.
  beforeOperator_ = entry_.text();
  // Only a number being typed adds an operand; repeated operator keys just replace the pending
  // one.
  if (entry_.EntryState == EntryKind::Nums) ++count_;
  switch (count_) {
    case 0:
      if (s == minus && entry_.EntryState != EntryKind::Neg) {
        entry_.setText(minus + entry_.text());
        entry_.EntryState = EntryKind::Neg;
      }
      break;
    case 1:
      first_ = entry_.text();
      // A minus right after an operator starts a negative second operand;
      // right after "=" it subtracts from the result.
      if (s == minus && entry_.EntryState != EntryKind::Nums && pending_ != QLatin1String("=")) {
        entry_.setText(minus);
        entry_.EntryState = EntryKind::Neg;
      }
      break;
    case 2: {
      // Tracing 2 + 3 X 4 =: at X, 2 + 3 gives 5 and X becomes pending; at =, 5 X 4 gives 20.
      second_ = beforeOperator_;
      const QString& op = pending_;
      try {
        if (op == QLatin1String("=")) {
          // Any other pending text leaves first_ as it is.
          first_ = second_;  // the entry becomes the running result
        } else if (op == QLatin1String("/") || op == QLatin1String("+") ||
                   op == QLatin1String("X") || op == QLatin1String("-") ||
                   op == QLatin1String("%") || op == QLatin1String("%i") ||
                   op == QLatin1String("Exp") || op == QLatin1String("nR")) {
          first_ = compute(op);
        }
      } catch (const Failure& f) {
        fail(f.prompt, f.style);
        return;
      } catch (const rt::RuntimeError&) {
        fail(invalidInput(), vbInformation);
        return;
      }
      if (const auto* d = std::get_if<double>(&first_)) entry_.setText(rt::NumText(*d));
      else if (const auto* t = std::get_if<QString>(&first_)) entry_.setText(*t);
      // The result becomes the first operand of the next operation.
      count_ = 1;
      break;
    }
    default: break;
  }
  // While a minus waits, the state stays Neg and the earlier operator stays pending.
  if (entry_.EntryState != EntryKind::Neg) {
    entry_.EntryState = EntryKind::Ops;
    pending_ = s;
  }
}

bool KeypadEngine::keyDown(int key, Qt::KeyboardModifiers modifiers) {
  const bool pad = modifiers.testFlag(Qt::KeypadModifier);
  // Only keys carrying the keypad modifier count; main-keyboard digits fall through to false.
  if (pad && key >= Qt::Key_0 && key <= Qt::Key_9) {
    number(key - Qt::Key_0);
  } else if (pad && key == Qt::Key_Asterisk) {
    operatorKey(OpMultiply);
  } else if (pad && key == Qt::Key_Plus) {
    operatorKey(OpAdd);
  } else if (pad && key == Qt::Key_Minus) {
    operatorKey(OpSubtract);
  } else if (pad && key == Qt::Key_Slash) {
    operatorKey(OpDivide);
  } else if (pad && (key == Qt::Key_Period || key == Qt::Key_Comma)) {
    // The keypad's decimal key, whether the layout gives it a point or a comma.
    decimal();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    operatorKey(OpEquals);
  } else if (key == Qt::Key_Delete) {
    clearAll();
  } else {
    return false;
  }
  return true;
}

}  // namespace keypad
