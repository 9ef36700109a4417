/*
 * Builds a keypad operand as text. While a whole number is typed, each digit is inserted before
 * the trailing decimal sign. After the decimal key or a sign change, digits are appended instead.
 * EntryState tells digit and decimal whether to start a fresh entry.
 */
#include "calculators/complexentry.h"

#include "calculators/complexops.h"
#include "common/runtime.h"

QString ComplexEntry::zeroText() { return QStringLiteral("0") + rt::decimalSign(); }

bool ComplexEntry::digit(int d) {
  const QChar sign = rt::decimalSign();
  QString t = text_;
  // Any input other than a digit starts a new number; the text starts as the bare sign and becomes
  // "5." after the digit 5.
  if (EntryState != State::Nums) {
    t = QString(sign);
    DecimalEntered = false;
  }
  const QChar digitChar = QChar(u'0' + d);
  if (DecimalEntered) {
    t += digitChar;
  } else {
    const qsizetype at = t.indexOf(sign);
    // Without a decimal sign in the text there is no insertion point, so the digit is refused.
    if (at < 0) return false;
    t = t.left(at) + digitChar + sign;
  }
  text_ = t;
  EntryState = State::Nums;
  return true;
}

void ComplexEntry::decimal() {
  if (EntryState != State::Nums) text_ = zeroText();
  DecimalEntered = true;
  EntryState = State::Nums;
}

bool ComplexEntry::plusMinus() {
  // Negating zero gives nothing to change, so the entry is reset to "0." instead.
  if (text_ == zeroText() || text_ == QStringLiteral("0")) {
    text_ = zeroText();
    return false;
  }
  text_ = rt::NumText(-ReadOperand(text_));
  DecimalEntered = true;
  EntryState = State::Nums;
  return true;
}

void ComplexEntry::cancelEntry() {
  text_ = zeroText();
  DecimalEntered = false;
  EntryState = State::CE;
}

void ComplexEntry::clear() {
  text_ = zeroText();
  DecimalEntered = false;
  EntryState = State::None;
}
