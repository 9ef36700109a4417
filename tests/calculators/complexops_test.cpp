// The complex calculator's commands without the window: checks and their
// wording, the result line and the echo of an operand pair.
#include "calculators/complexops.h"

#include "common/runtime.h"
#include "support/msgboxanswerer.h"

#include <gtest/gtest.h>

#include <ostream>

// Prints QString values in failure output as quoted text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
// This sets the decimal sign for one scope and clears it in the destructor, so an early return
// from a failed ASSERT still clears it.
class DecimalSign {
 public:
  explicit DecimalSign(QChar c) { rt::setDecimalSign(c); }
  ~DecimalSign() { rt::setDecimalSign(QChar()); }
};
}  // namespace

// Both parts are rounded to 5 decimals. A negative imaginary part is put in parentheses. An
// imaginary part that rounds to 0 is dropped: -3 with 0.000004 gives "-3", and 0 with -1e-7 gives
// "0". A value too large for fixed notation is shown with an exponent.
TEST(ComplexResultLine, FormsAndRounding) {
  DecimalSign dot('.');
  struct Case {
    double re, im;
    const char* line;
  } cases[] = {
      {4, -2, "4  +  i (-2)"},
      {0.44, 0.08, "0.44  +  i 0.08"},
      {5, 0, "5"},
      {0, 0, "0"},
      {0.000001, 0, "0"},
      {123456.123456, 0, "123456.12346"},
      {1.298457581, 0.6349639148, "1.29846  +  i 0.63496"},
      {0.34657359, -2.35619449, "0.34657  +  i (-2.35619)"},
      {-3, 0.000004, "-3"},
      {0, -1e-7, "0"},
      {2e20, 0, "2E+20"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComplexResultLine(c.re, c.im), QString::fromUtf8(c.line)) << c.re;
  // ±1e20 on either part is still short enough, while 2e20 and -1.5e20 are too long.
  EXPECT_FALSE(ComplexResultTooLong(1e20, -1e20));
  EXPECT_TRUE(ComplexResultTooLong(2e20, 0));
  EXPECT_TRUE(ComplexResultTooLong(0, -1.5e20));
}

// The output uses the set decimal sign in both parts.
TEST(ComplexResultLine, SystemDecimalSign) {
  DecimalSign comma(',');
  EXPECT_EQ(ComplexResultLine(1.5, -0.25), QStringLiteral("1,5  +  i (-0,25)"));
}

// The texts are echoed as typed, trailing signs included. A zero real part is dropped and y is
// then put in parentheses even when it is positive. A zero imaginary part leaves x alone. When
// both are zero, both are kept.
TEST(ComplexEcho, Rows) {
  DecimalSign dot('.');
  struct Case {
    const char *x, *y, *echo;
  } cases[] = {
      {"3", "-4", "3  +  i (-4)"}, {"12.", "-3", "12.  +  i (-3)"},
      {"", "-3", "  +  i (-3)"},  // a negative y needs no conversion of x
      {"0.", "5.", "i (5.)"},      {"5", "0", "5"},
      {"12.", "0.", "12."},        {"0.", "0.", "0.  +  i 0."},
      {"1", "2", "1  +  i 2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComplexEcho(QString::fromUtf8(c.x), QString::fromUtf8(c.y)),
              QString::fromUtf8(c.echo))
        << c.x << c.y;
  // With a positive y, x is converted, so a null x gives no echo, and so does an unparsable y.
  EXPECT_EQ(ComplexEcho(QString(), QStringLiteral("2")), std::nullopt);
  EXPECT_EQ(ComplexEcho(QStringLiteral("1"), QStringLiteral("x")), std::nullopt);
}

// Typed texts using the comma sign parse as numbers: "0," is recognised as zero and "0,5" as
// positive.
TEST(ComplexEcho, OperandsInTheSystemDecimalSignReadBack) {
  DecimalSign comma(',');
  EXPECT_EQ(ComplexEcho(QStringLiteral("3,"), QStringLiteral("-0,5")),
            QStringLiteral("3,  +  i (-0,5)"));
  EXPECT_EQ(ComplexEcho(QStringLiteral("0,"), QStringLiteral("0,5")), QStringLiteral("i (0,5)"));
  EXPECT_EQ(ComplexEcho(QStringLiteral("2,"), QStringLiteral("0,5")),
            QStringLiteral("2,  +  i 0,5"));
}

// The 12 selector texts map to commands by exact, case-sensitive match, so "addition" maps to
// nothing. The dereference in the loop relies on every listed item mapping. Six of the commands
// read the second operand.
TEST(ComplexCommands, SelectorItems) {
  const QStringList& items = ComboFunctionItems();
  ASSERT_EQ(items.size(), 12);
  EXPECT_EQ(items.first(), QStringLiteral("Addition"));
  EXPECT_EQ(items.last(), QStringLiteral("Tan (Complex 1)"));
  EXPECT_EQ(CommandOfItem(QStringLiteral("Log (Complex 1) [base (Complex 2)]")),
            ComplexCommand::LogBase);
  EXPECT_EQ(CommandOfItem(QStringLiteral("Magnitude of Complex 1")), ComplexCommand::Magnitude);
  EXPECT_EQ(CommandOfItem(QStringLiteral("addition")), std::nullopt);
  int twoOperand = 0;
  for (const QString& i : items) twoOperand += UsesComplex2(*CommandOfItem(i));
  EXPECT_EQ(twoOperand, 6);
}

// Each undefined case is refused before any computation, with one exclamation box. For division
// the two wordings read alike, but the logarithm and power messages differ between them. For
// LogBase a zero argument is reported before its base, and base 0 and base 1 are each reported.
TEST(ComplexCommands, ChecksNameTheUndefinedCase) {
  struct Case {
    ComplexCommand cmd;
    CheckWording wording;
    ComplexOperands z;
    const char *message, *title;
  } cases[] = {
      {ComplexCommand::Div, CheckWording::Buttons, {1, 2, 0, 0}, "Divide by zero?", "Undefined"},
      {ComplexCommand::Div, CheckWording::Calculate, {1, 2, 0, 0}, "Divide by zero?", "Undefined"},
      {ComplexCommand::Ln,
       CheckWording::Buttons,
       {0, 0, 1, 1},
       "Log of 0 + i0 is undefined.",
       "Logarithm Error"},
      {ComplexCommand::Ln,
       CheckWording::Calculate,
       {0, 0, 1, 1},
       "Log <0,0> Is Undefined",
       "Logarithm Error"},
      {ComplexCommand::LogBase,
       CheckWording::Buttons,
       {0, 0, 0, 0},
       "Log  of 0 + i0 is undefined.",
       "Logarithm Error"},
      {ComplexCommand::LogBase,
       CheckWording::Buttons,
       {2, 0, 0, 0},
       "Base  0 + i0 . Undefined.",
       "Logarithm Error"},
      {ComplexCommand::LogBase,
       CheckWording::Buttons,
       {2, 0, 1, 0},
       "Base 1 + i0 . Undefined.",
       "Logarithm Error"},
      {ComplexCommand::LogBase,
       CheckWording::Calculate,
       {0, 0, 1, 0},
       "Log <0,0> Is Undefined In Any Base",
       "Logarithm Error"},
      {ComplexCommand::LogBase,
       CheckWording::Calculate,
       {2, 0, 0, 0},
       "Log (Base <0,0>) Is Undefined",
       "Logarithm Error"},
      {ComplexCommand::LogBase,
       CheckWording::Calculate,
       {2, 0, 1, 0},
       "Log (Base <1,0>) Is Undefined",
       "Logarithm Error"},
      {ComplexCommand::ArgRad,
       CheckWording::Buttons,
       {0, 0, 1, 1},
       "0 + i0 has no argument.",
       "Undefined"},
      {ComplexCommand::ArgDeg,
       CheckWording::Buttons,
       {0, 0, 1, 1},
       "0 + i0 has no argument.",
       "Undefined"},
      {ComplexCommand::Power,
       CheckWording::Buttons,
       {0, 0, -1, 0},
       "You Cannot Raise <0,0> To A Negative Power",
       "Power Error"},
      {ComplexCommand::Power,
       CheckWording::Calculate,
       {0, 0, 1, -1},
       "You Cannot Raise <0,0> To A Complex Power",
       "Power Error"},
  };
  // Outputs start at 9 and 8 and must survive the refusal, and each case counts its own boxes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MsgBoxAnswerer boxes;
    double re = 9, im = 8;
    EXPECT_FALSE(RunComplexCommand(c.cmd, c.wording, c.z, re, im));
    EXPECT_EQ(re, 9);
    EXPECT_EQ(im, 8);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().prompt, QString::fromUtf8(c.message));
    EXPECT_EQ(boxes.last().title, QString::fromUtf8(c.title));
    EXPECT_EQ(boxes.last().icon(), vbExclamation);
  }
}

// One answerer covers all cases, and none may show a box. Ln of -2i gives ln 2 + i·3π/2 (4.712…),
// the same branch ComplexLog takes.
TEST(ComplexCommands, Compute) {
  MsgBoxAnswerer boxes;
  struct Case {
    ComplexCommand cmd;
    ComplexOperands z;
    double re, im;
  } cases[] = {
      {ComplexCommand::Add, {1, 2, 3, -4}, 4, -2},
      {ComplexCommand::Magnitude, {3, 4, 0, 0}, 5, 0},
      {ComplexCommand::Power, {0, 0, 2, 0}, 0, 0},
      {ComplexCommand::Power, {0, 0, 0, 0}, 1, 0},
      {ComplexCommand::ArgDeg, {1, 1, 0, 0}, 45, 0},
      {ComplexCommand::ArgDeg, {-1, -1, 0, 0}, -135, 0},
      {ComplexCommand::Ln, {0, -2, 0, 0}, 0.693147180559945, 4.71238898038469},
      {ComplexCommand::LogBase, {8, 0, 2, 0}, 3, 0},
  };
  for (const Case& c : cases) {
    double re = 9, im = 9;
    EXPECT_TRUE(RunComplexCommand(c.cmd, CheckWording::Buttons, c.z, re, im));
    EXPECT_NEAR(re, c.re, 1e-12);
    EXPECT_NEAR(im, c.im, 1e-12);
  }
  EXPECT_TRUE(boxes.shown().empty());
}
