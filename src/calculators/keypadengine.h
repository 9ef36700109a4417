// The keypad calculator's engine: the entry of a number key by key, and the
// immediate-execution operator engine that applies each operator key at once
// (no precedence: 2 + 3 X 4 = gives 20).
//
// Two layers:
//
//  - KeypadEntry, the "entry half": the entry text and the digit, decimal,
//    sign-change and clear-entry keys. It shows no message and touches no
//    window; both keypads use it. A window keeps one KeypadEntry, calls the
//    key functions and copies text() into its display after each key.
//
//  - KeypadEngine, the whole keypad calculator: a KeypadEntry plus the
//    operands, the pending operator, C, 1/x, pi, the nine operator keys and
//    the keyboard map. It reports failures itself with MsgBox.
//
// Entry text: while a whole number is being typed the text ends in the
// decimal sign ("12." for twelve, "0." for the empty entry); once the decimal
// key was pressed (or the text came from the sign change or pi) digits go to
// the end ("12.5"). All texts use the system decimal sign (rt::decimalSign()).
#pragma once

#include <QtCore/qnamespace.h>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <variant>

namespace keypad {

// Kind of the last input of a keypad.
enum class EntryKind {
  None,  // start, or after C
  Nums,  // a number is being entered
  Ops,   // an operator key was pressed
  Neg,   // a minus waits for its number (the entry reads "-" or "-0.")
  CE,    // the entry was cleared
};

// The entry half of a keypad: digits, decimal key, sign change, CE.
//
// Usage by a keypad window (the complex calculator uses exactly this):
//
//   keypad::KeypadEntry entry;              // text "0."
//   entry.digit(1); entry.digit(2);         // "12."
//   entry.decimal(); entry.digit(5);        // "12.5"
//   entry.plusMinus();                      // "-12.5"
//   entry.cancelEntry();                    // "0.", state CE
//   entry.setResult(text);                  // a result (memory recall ...):
//                                           // the next digit starts anew
//   show(entry.text());
class KeypadEntry {
 public:
  KeypadEntry();

  // The entry text.
  const QString& text() const { return text_; }
  // Replaces the entry text; the state and the flags stay as they are.
  void setText(const QString& text) { text_ = text; }

  // "0." in the system decimal sign: the empty entry.
  static QString zeroText();

  // Digit key (0 to 9). Returns false, changing nothing, when a whole number
  // is being entered and its text has no decimal sign (for instance a whole
  // number that stands as a result); the caller decides what the user sees.
  bool digit(int d);

  // Decimal key: the next digits go after the decimal sign. A number being
  // entered keeps its text; otherwise the entry starts as "0." (or "-0." when
  // a minus waits for its number).
  void decimal();

  // Sign change. On the entry "0." or "0" it writes "0." and returns false
  // (nothing else changes); otherwise it negates the entry (written as number
  // text, so "12." becomes "-12"), later digits are appended, and it returns true.
  bool plusMinus();

  // CE: the entry becomes "0." and the state CE.
  void cancelEntry();

  // The entry becomes "0." and the state None (part of C).
  void clear();

  // A result replaces the entry (a memory recall, a function key, 1/x): the
  // state stays, and the next digit or decimal key starts a new number.
  void setResult(const QString& text);
  // A number stands as typed (pi): it is being entered, and later digits are
  // appended to it.
  void setEntered(const QString& text);
  // True while the entry is a result that the next digit replaces.
  bool resultShown() const { return resultShown_; }

  // State of the entry. DecimalEntered: the entry takes new digits at its end.
  EntryKind EntryState = EntryKind::None;
  bool DecimalEntered = false;

  // The entry text read as a number (leading-number rule), where the program's
  // own decimal sign counts as the decimal sign.
  static double read(QStringView text);

 private:
  QString text_;
  bool resultShown_ = false;
};

// The operator keys, by index of the keypad's operator array.
enum Operator : int {
  OpDivide,
  OpAdd,
  OpMultiply,
  OpSubtract,
  OpEquals,
  OpPower,
  OpRoot,
  OpPercent,
  OpAmount
};

// The symbols of the operator keys, in index order: "/", "+", "X", "-", "=",
// "Exp", "nR", "%", "%i".
QString operatorSymbol(int index);

// The keypad calculator.
class KeypadEngine {
 public:
  // The running result: empty at start, the entry text after the first
  // operator key, a number after a computation.
  using Operand = std::variant<std::monostate, QString, double>;

  KeypadEngine();

  const QString& text() const { return entry_.text(); }
  KeypadEntry& entry() { return entry_; }
  const KeypadEntry& entry() const { return entry_; }

  // Digit key 0-9. An entry that cannot take the digit (a whole number
  // without decimal sign) answers "Invalid input." and clears the entry.
  void number(int d);
  void decimal() { entry_.decimal(); }
  // Sign change; false when the entry was zero (it then stays "0.").
  bool plusMinus();
  void cancelEntry() { entry_.cancelEntry(); }
  // C: entry, operands, count and pending operator cleared.
  void clearAll();
  // 1/x of the entry; the entry 0 answers "Divide by zero?!" and clears all.
  void reciprocal();
  // Enters pi; digits typed next are appended.
  void pi();
  // Operator key (index of Operator): collects the entry as an operand,
  // computes the pending operation, and makes itself pending. A failed
  // computation is reported and clears all.
  void operatorKey(int index);

  // Keyboard map of the keypad: numeric keypad digits and operators, Enter
  // (=), the keypad's decimal key, Delete (C). Main-keyboard digits and every
  // other key do nothing. Returns true when the key did something.
  bool keyDown(int key, Qt::KeyboardModifiers modifiers);

  // A result replaces the entry (function keys; the state stays).
  void setResult(const QString& text) { entry_.setResult(text); }
  // Memory recall: the recalled number is the entry being entered.
  void recall(const QString& text);

  // State, readable for the window and for tests.
  const Operand& FirstOperand() const { return first_; }
  const QString& SecondOperand() const { return second_; }
  int OperandCount() const { return count_; }
  const QString& PendingOperator() const { return pending_; }
  const QString& EntryBeforeOperator() const { return beforeOperator_; }

  // True when n is odd (negative odd values included).
  static bool IsOdd(std::int16_t n) { return n % 2 != 0; }

 private:
  double compute(const QString& op);
  double firstValue() const;
  void fail(const QString& prompt, int style);

  KeypadEntry entry_;
  Operand first_;
  QString second_;
  int count_ = 0;
  QString pending_;
  QString beforeOperator_;
};

}  // namespace keypad
