// Key sequences against the keypad engine: what the display shows and which
// messages the user sees.
#include "calculators/keypadengine.h"
#include "common/runtime.h"
#include "keypadtestutil.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

using keypad::EntryKind;
using keypad::KeypadEngine;
using keypad::KeypadEntry;

namespace {

// Presses the keys of a sequence written as the keys' symbols separated by
// blanks: digits (a run of digits types each), ".", "+/-", "CE", "C", "1/x",
// "pi" and the operators "/", "+", "X", "-", "=", "Exp", "nR", "%", "%i".
void press(KeypadEngine& e, const QString& keys) {
  // The position of each symbol in this list is the number passed to operatorKey, so the order
  // must match the engine's numbering of its operators; "X" is 2 and "=" is 4.
  static const QStringList ops = {"/", "+", "X", "-", "=", "Exp", "nR", "%", "%i"};
  // Blanks split the keys and empty parts are skipped, so the empty sequence presses nothing;
  // EntryKeys uses that to check the starting display "0.".
  for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    // A token of digits only is typed digit by digit, so "12345678901234567890" is twenty number
    // presses; "1/x" holds a digit and a non-digit, so it falls through to the named keys.
    if (std::all_of(k.begin(), k.end(), [](QChar c) { return c.isDigit(); })) {
      for (QChar c : k) e.number(c.digitValue());
    } else if (k == ".") {
      e.decimal();
    } else if (k == "+/-") {
      e.plusMinus();
    } else if (k == "CE") {
      e.cancelEntry();
    } else if (k == "C") {
      e.clearAll();
    } else if (k == "1/x") {
      e.reciprocal();
    } else if (k == "pi") {
      e.pi();
    } else {
      const int i = static_cast<int>(ops.indexOf(k));
      // ASSERT_GE in a void helper only returns from press, so an unknown symbol fails the test
      // and stops the remaining presses before a negative index could reach operatorKey.
      ASSERT_GE(i, 0) << "unknown key " << k.toStdString();
      e.operatorKey(i);
    }
  }
}

// icon keeps its default 0 in the cases without a message, where expectOneMessage returns before
// looking at it.
struct Case {
  const char* keys;
  const char* display;
  const char* message;  // the one message shown, or nullptr for none
  int icon = 0;
};

class KeypadEngineTest : public ::testing::Test {
 protected:
  // The expected texts are written with "." so they hold on any machine; TearDown sets the empty
  // QChar back so the choice does not reach later tests.
  void SetUp() override { rt::setDecimalSign(QLatin1Char('.')); }
  void TearDown() override { rt::setDecimalSign(QChar()); }

  // Runs a case on a fresh engine and checks display and messages.
  void check(const Case& c) {
    SCOPED_TRACE(c.keys);
    // The answerer exists before the engine and the presses, so every box they raise is in
    // boxes.shown() when expectOneMessage checks for exactly one.
    MsgBoxAnswerer boxes;
    KeypadEngine e;
    press(e, QString::fromLatin1(c.keys));
    EXPECT_EQ(e.text().toStdString(), c.display);
    expectOneMessage(boxes, c.message, c.icon);
  }
};

TEST_F(KeypadEngineTest, EntryKeys) {
  // Typed entries end in the decimal sign ("007."), and after "+/-" a later "." is ignored: "1 2
  // +/- . 5" shows "-125", not "-12.5".
  const Case cases[] = {
      {"", "0.", nullptr},
      {"0 0 7", "007.", nullptr},
      {"1 2 . 5", "12.5", nullptr},
      {". 5", "0.5", nullptr},
      {"1 2 +/-", "-12", nullptr},
      {"+/-", "0.", nullptr},
      {"1 2 +/- 3", "-123", nullptr},
      {"1 2 +/- . 5", "-125", nullptr},
      {"1 2 +/- +/-", "12", nullptr},
      {"pi", "3.14159265358979", nullptr},
      {"pi 1", "3.141592653589791", nullptr},
      {"1 2 CE", "0.", nullptr},
      {"1 2 C 3", "3.", nullptr},
      {"12345678901234567890", "12345678901234567890.", nullptr},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(KeypadEngineTest, ImmediateExecution) {
  // Each operator key first finishes the pending one, with no precedence: "2 + 3 X" already shows
  // 5. A second operator in a row replaces the first ("5 + X 3 =" gives 15), and "7 + =" leaves
  // the entry "7." as it was.
  const Case cases[] = {
      {"2 + 3 X", "5", nullptr},
      {"2 + 3 X 4 =", "20", nullptr},
      {"7 + =", "7.", nullptr},
      {"2 + 3 = =", "5", nullptr},
      {"2 + 3 = 4 X 2 =", "8", nullptr},
      {"5 + X 3 =", "15", nullptr},
      {"5 + 3 CE 4 =", "9", nullptr},
      {"1 / 3 =", "0.333333333333333", nullptr},
      {"50 % 200 =", "25", nullptr},
      {"25 %i 200 =", "50", nullptr},
      {"2 Exp 10 =", "1024", nullptr},
      {"2 Exp - 2 =", "0.25", nullptr},
      {"8 nR 3 =", "2", nullptr},
      {"- 8 nR 3 =", "-2", nullptr},
      {"8 nR - 3 =", "0.5", nullptr},
      {"16 nR 4 . 4 =", "1.87786182132341", nullptr},  // index 4.4 is even: plain power
      {"0 nR 3 =", "0", nullptr},                      // the root of zero is zero
      {"1 . 5 X 2 =", "3", nullptr},
      {"12345678901234567890 + 1 =", "1.23456789012346E+19", nullptr},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(KeypadEngineTest, SignRules) {
  // "-" as the first key or right after an operator starts a negative entry ("-0.", "-"), while
  // after a result it subtracts: "5 = - 3 =" gives 2.
  const Case cases[] = {
      {"-", "-0.", nullptr},       {"- 5", "-5.", nullptr},
      {"- . 5", "-0.5", nullptr},  {"- 5 X 2 =", "-10", nullptr},
      {"5 X -", "-", nullptr},     {"5 X - 3 =", "-15", nullptr},
      {"5 = - 3 =", "2", nullptr}, {"- - 4 =", "-4.", nullptr},
      {"0 X - 5 =", "0", nullptr},  // -0 shows as 0
      {"- +/-", "0", nullptr},     {"6 - 9 =", "-3", nullptr},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(KeypadEngineTest, ExponentFormBoundaries) {
  // Results use up to 15 significant digits; 0.0001 is the smallest shown plainly and 1E+15 the
  // first large value shown in exponent form.
  const Case cases[] = {
      {"1 / 10000 =", "0.0001", nullptr},
      {"1 / 100000 =", "1E-05", nullptr},
      {"99999999999999 X 10 =", "999999999999990", nullptr},
      {"100000000000000 X 10 =", "1E+15", nullptr},
      {"10 Exp 300 X", "1E+300", nullptr},
      {"2 1/x", "0.5", nullptr},
      {"3 1/x", "0.333333333333333", nullptr},
  };
  for (const Case& c : cases) check(c);
}

// A failed computation is reported and clears as C does.
TEST_F(KeypadEngineTest, FailuresAreReportedAndClear) {
  // Each failure shows the display "0."; the icon depends on the kind: exclamation for a zero
  // divisor or a sign problem, information for other invalid input, plain OK for a reciprocal of
  // zero, where a lone "-" entry counts as zero.
  const Case cases[] = {
      {"6 / 0 =", "0.", "Division by zero?!", vbExclamation},
      {"- 8 nR 2 =", "0.", "Invalid input. Check the sign.", vbExclamation},
      {"0 nR - 3 =", "0.", "Invalid input. Check the sign.", vbExclamation},
      {"0 nR 0 =", "0.", "Invalid input. Check the sign.", vbExclamation},
      {"5 X - - 3 =", "0.", "Invalid input.", vbInformation},
      {"10 Exp 300 X 1000000000 =", "0.", "Invalid input.", vbInformation},
      {"5 % 0 =", "0.", "Invalid input.", vbInformation},
      {"8 nR 0 =", "0.", "Invalid input.", vbInformation},
      {"8 nR 40000 =", "0.", "Invalid input.", vbInformation},
      {"- 8 Exp . 5 =", "0.", "Invalid input.", vbInformation},
      {"0 Exp - 1 =", "0.", "Invalid input.", vbInformation},
      {"0 1/x", "0.", "Divide by zero?!", vbOKOnly},
      {"- 1/x", "0.", "Divide by zero?!", vbOKOnly},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(KeypadEngineTest, FailureLeavesACleanEngine) {
  // The blank " " is the pending operator of a cleared engine; the sum after each failure shows
  // nothing of the failed run is left over.
  for (const char* failing : {"6 / 0 =", "5 X - - 3 =", "10 Exp 300 X 1000000000 =", "0 1/x"}) {
    SCOPED_TRACE(failing);
    MsgBoxAnswerer boxes;
    KeypadEngine e;
    press(e, QString::fromLatin1(failing));
    EXPECT_EQ(e.OperandCount(), 0);
    EXPECT_EQ(e.PendingOperator(), " ");
    EXPECT_EQ(e.entry().EntryState, EntryKind::None);
    press(e, "2 + 3 =");
    EXPECT_EQ(e.text(), "5");
  }
}

// After a result the next digit (or decimal key) starts a new number.
TEST_F(KeypadEngineTest, AResultEndsTheEntry) {
  // "5 + 4 1/x =" gives 5.25: the reciprocal's result 0.25 becomes the second operand, yet a digit
  // after it starts a new number.
  const Case cases[] = {
      {"2 + 3 = 7", "7.", nullptr},     {"4 1/x 5", "5.", nullptr},
      {"4 1/x . 5", "0.5", nullptr},    {"5 + 4 1/x =", "5.25", nullptr},
      {"2 + 3 = +/- 7", "7.", nullptr}, {"4 1/x +/- 5", "5.", nullptr},
  };
  for (const Case& c : cases) check(c);

  MsgBoxAnswerer boxes;
  KeypadEngine e;
  press(e, "8 +");
  // After recall the state is Nums, so "=" takes 5 as the second operand (8 + 5 = 13); a digit
  // after a recall still starts a new number, as after a result.
  e.recall("5");
  EXPECT_EQ(e.entry().EntryState, EntryKind::Nums);
  press(e, "=");
  EXPECT_EQ(e.text(), "13");
  e.recall("5");
  press(e, "2");
  EXPECT_EQ(e.text(), "2.");
  e.setResult("0.5");  // a function key
  press(e, "7");
  EXPECT_EQ(e.text(), "7.");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(KeypadEngineTest, StateOfATypicalRun) {
  KeypadEngine e;
  press(e, "7");
  EXPECT_EQ(e.entry().EntryState, EntryKind::Nums);
  press(e, "+");
  EXPECT_EQ(e.OperandCount(), 1);
  // The first operand is held as the display text with its decimal sign, "7.", not as a number.
  EXPECT_EQ(std::get<QString>(e.FirstOperand()), "7.");
  EXPECT_EQ(e.entry().EntryState, EntryKind::Ops);
  EXPECT_EQ(e.PendingOperator(), "+");
  press(e, "8 =");
  EXPECT_EQ(e.text(), "15");
  EXPECT_EQ(e.OperandCount(), 1);
  // After "=" the pending operator is "=" and SecondOperand keeps "8.", so pressing "X" then
  // continues from the result 15.
  EXPECT_EQ(e.PendingOperator(), "=");
  EXPECT_EQ(e.SecondOperand(), "8.");
  press(e, "X");
  EXPECT_EQ(e.OperandCount(), 1);
  EXPECT_EQ(std::get<QString>(e.FirstOperand()), "15");
  EXPECT_EQ(e.PendingOperator(), "X");
  EXPECT_EQ(e.EntryBeforeOperator(), "15");
}

// A digit on a whole number without decimal sign, while it is being entered.
TEST_F(KeypadEngineTest, DigitOnAWholeNumberText) {
  KeypadEntry entry;
  entry.setText("5");
  entry.EntryState = EntryKind::Nums;
  // KeypadEntry alone refuses a digit on a text without decimal sign and returns false; the engine
  // turns the same refusal into a message.
  EXPECT_FALSE(entry.digit(3));  // the entry half drops it silently
  EXPECT_EQ(entry.text(), "5");
  EXPECT_EQ(entry.EntryState, EntryKind::Nums);

  MsgBoxAnswerer boxes;
  KeypadEngine e;
  e.entry().setText("5");
  e.entry().EntryState = EntryKind::Nums;
  e.number(3);
  // The engine reports "Invalid input." and clears to "0.", and the next digit is appended to that
  // text: 5 gives "05.".
  EXPECT_EQ(e.text(), "0.");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.last().prompt, "Invalid input.");
  EXPECT_EQ(boxes.last().icon(), vbExclamation);
  e.number(5);
  EXPECT_EQ(e.text(), "05.");
}

TEST_F(KeypadEngineTest, SystemDecimalSign) {
  // The "." key types the system sign, so with "," the keys "1 2 . 5" show "12,5"; the fixture's
  // TearDown resets the sign.
  rt::setDecimalSign(QLatin1Char(','));
  const Case cases[] = {
      {"", "0,", nullptr},
      {"1 2", "12,", nullptr},
      {"1 2 . 5", "12,5", nullptr},
      {"1 2 . 5 +/-", "-12,5", nullptr},
      {"1 / 4 =", "0,25", nullptr},
      {"1 . 5 X 1 . 5 =", "2,25", nullptr},
      {"-", "-0,", nullptr},
      {"8 1/x", "0,125", nullptr},
      {"pi", "3,14159265358979", nullptr},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(KeypadEngineTest, KeyboardMap) {
  const auto pad = Qt::KeypadModifier;
  struct Key {
    int key;
    Qt::KeyboardModifiers mods;
  };
  struct KeyCase {
    std::vector<Key> keys;
    const char* display;
  };
  // Only keypad keys count, except Return and Delete taken unmodified; keypad Period and Comma
  // both type the decimal sign.
  const KeyCase cases[] = {
      {{{Qt::Key_1, pad}, {Qt::Key_2, pad}}, "12."},
      {{{Qt::Key_1, {}}, {Qt::Key_2, {}}}, "0."},  // main-keyboard digits do nothing
      {{{Qt::Key_7, pad}, {Qt::Key_Plus, pad}, {Qt::Key_8, pad}, {Qt::Key_Enter, pad}}, "15"},
      {{{Qt::Key_7, pad}, {Qt::Key_Asterisk, pad}, {Qt::Key_8, pad}, {Qt::Key_Return, {}}}, "56"},
      {{{Qt::Key_9, pad}, {Qt::Key_Minus, pad}, {Qt::Key_3, pad}, {Qt::Key_Enter, pad}}, "6"},
      {{{Qt::Key_9, pad}, {Qt::Key_Slash, pad}, {Qt::Key_3, pad}, {Qt::Key_Enter, pad}}, "3"},
      {{{Qt::Key_1, pad}, {Qt::Key_Period, pad}, {Qt::Key_5, pad}}, "1.5"},
      {{{Qt::Key_1, pad}, {Qt::Key_Comma, pad}, {Qt::Key_5, pad}}, "1.5"},
      {{{Qt::Key_4, pad}, {Qt::Key_Plus, pad}, {Qt::Key_Delete, {}}}, "0."},
      {{{Qt::Key_4, pad}, {Qt::Key_Plus, {}}, {Qt::Key_A, {}}}, "4."},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.display);
    KeypadEngine e;
    for (const Key& k : c.keys) e.keyDown(k.key, k.mods);
    EXPECT_EQ(e.text().toStdString(), c.display);
  }
  KeypadEngine e;
  // keyDown returns whether it handled the key: false for the main-keyboard 5, true for the keypad
  // 5.
  EXPECT_FALSE(e.keyDown(Qt::Key_5, {}));
  EXPECT_TRUE(e.keyDown(Qt::Key_5, pad));
  // Delete acts as C: the count and the pending operator are cleared too.
  e.keyDown(Qt::Key_Plus, pad);
  e.keyDown(Qt::Key_Delete, {});
  EXPECT_EQ(e.OperandCount(), 0);
  EXPECT_EQ(e.PendingOperator(), " ");
}

TEST(KeypadIsOdd, NegativeValuesToo) {
  // Negative values are tested too: -3 is odd, and -32768, the lowest 16-bit value, is even.
  EXPECT_TRUE(KeypadEngine::IsOdd(3));
  EXPECT_TRUE(KeypadEngine::IsOdd(-3));
  EXPECT_FALSE(KeypadEngine::IsOdd(0));
  EXPECT_FALSE(KeypadEngine::IsOdd(-32768));
}

}  // namespace
