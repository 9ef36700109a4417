// The entry half of a keypad as the complex calculator types its operands:
// digits, decimal key, sign change, clear entry and clear. The text ends in
// the system decimal sign while a whole number is typed ("12."), "0." being
// the empty entry; once the decimal key was pressed (or the sign changed)
// digits go to the end.
#pragma once

#include <QString>

class ComplexEntry {
 public:
  // Kind of the last input.
  enum class State { None, Nums, CE };

  const QString& text() const { return text_; }

  // "0." in the system decimal sign.
  static QString zeroText();

  // Digit 0-9; false, changing nothing, when a whole number without decimal
  // sign is being entered.
  bool digit(int d);
  void decimal();
  // False, writing "0.", when the entry is "0." or "0"; otherwise negates it.
  bool plusMinus();
  // CE: "0.", state CE.
  void cancelEntry();
  // The entry "0.", state None (Clear All).
  void clear();

  State EntryState = State::None;
  bool DecimalEntered = false;

 private:
  QString text_ = zeroText();
};
