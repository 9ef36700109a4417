// Formula texts: the constants written out, the argument and the number put
// into a formula, number texts and the undefined texts.
#include "formula/constants.h"
#include "formula/formulatemplate.h"
#include "formula/numbertext.h"

#include "common/runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

// RewriteConstants puts fifteen-significant-digit texts in place of the constants, as Pi and pi do
// here. A name followed by "(" is left as it is (Pi(1), e(1), the first pi in "pi(1)*pi"). In the
// "PI+pI+e" row, every name, the e included, stays unchanged.
TEST(FormulaText, EvaluatorWindowConstants) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"2*pi", "2*3.14159265358979"},
      {"Pi/2+pi", "3.14159265358979/2+3.14159265358979"},
      {"Ln(e)", "Ln(2.71828182845905)"},
      {"Ln(E)*(e)", "Ln(2.71828182845905)*(2.71828182845905)"},
      {"Pi(1)+e(1)", "Pi(1)+e(1)"},
      {"PI+pI+e", "PI+pI+e"},
      {"pi(1)*pi", "pi(1)*3.14159265358979"},
      {"", ""},
  };
  // The input is streamed after each expectation so a failing row names itself in the output.
  for (const auto& c : cases) EXPECT_EQ(formula::RewriteConstants(c.in), c.out) << c.in;
}

// Each spelling of the variable (K, k, X, x) becomes the value in brackets, so "Sin(X)" gets
// "Sin((2))". A variable written right after a name becomes the name's argument in one pair of
// brackets ("ExpX" gives "Exp(2)"). Letters that belong to FIX, exp or WEEKDAY are never taken for
// the variable.
TEST(FormulaText, ReplaceArgumentKeepsFunctionNames) {
  const struct {
    const char* in;
    const char* value;
    const char* out;
  } cases[] = {
      {"Sin(X)+x*K", "2", "Sin((2))+(2)*(2)"},
      {"ExpX", "2", "Exp(2)"},
      {"FIX(x)+exp(k)", "-1", "FIX((-1))+exp((-1))"},
      {"WEEKDAY(1)*K", "3", "WEEKDAY(1)*(3)"},
      {"XEXPX", "1.5", "(1.5)EXP(1.5)"},
      {"SinK*Sin(2*K)", "0.5", "Sin(0.5)*Sin(2*(0.5))"},
      {"2+3", "7", "2+3"},
      // The value's own letters are replaced again by the later letters.
      {"K", "x", "((x))"},
      {"K+X", "kX", "((k(kX))(kX))+(kX)"},
      {"K", "xEXP", "((xEXP)EXP)"},
  };
  // The formula is streamed so a failing case can be found in the list.
  for (const auto& c : cases) EXPECT_EQ(formula::ReplaceArgument(c.in, c.value), c.out) << c.in;
}

// The length of Replace argument's result, found from the counts of the
// letters, is the length of the text built, also where the value holds the
// letters again, near or inside function names, and saturates rather than
// wraps.
TEST(FormulaText, ArgumentLengthIsTheBuiltLength) {
  // The fixed seed 36 makes the 3000 random pairs the same on every run, so any failure repeats
  // exactly.
  std::mt19937 random(36);
  // The alphabet mixes every variable spelling with the letters of EXP, FIX, PI and WEEKDAY and
  // with brackets, so random texts build names and put values next to them.
  const QString alphabet = QStringLiteral("KkXxEPFIWDAYexp (1+)");
  const auto text = [&](int longest) {
    QString t;
    // The length is drawn from 0 to longest inclusive, so empty formulas and empty values are
    // drawn as well.
    const int n = std::uniform_int_distribution<int>(0, longest)(random);
    for (int i = 0; i < n; ++i)
      t += alphabet[std::uniform_int_distribution<qsizetype>(0, alphabet.size() - 1)(random)];
    return t;
  };
  for (int i = 0; i < 3000; ++i) {
    // Formulas are up to 12 characters long and values up to 6.
    const QString formula = text(12), value = text(6);
    EXPECT_EQ(formula::ArgumentLength(formula, value),
              formula::ReplaceArgument(formula, value).size())
        << formula.toStdString() << " / " << value.toStdString();
  }
  // Every one of the 300000 letters of this value is a variable spelling, and the expected length
  // is the largest qint64.
  EXPECT_EQ(formula::ArgumentLength(QStringLiteral("K+K"), QStringLiteral("kXx").repeated(100000)),
            std::numeric_limits<qint64>::max());
}

// The texts fit rounding to five decimals with trailing zeros dropped. For example, 30 degrees is
// 0.523598…, which rounds to 0.52360 and is written 0.5236, and 0.001 degrees is 0.0000175, which
// becomes 0.00002. Text that is not a number gives 0, and the leading space and trailing letter of
// " 45x" are passed over.
TEST(FormulaText, DegreesToRadians) {
  rt::setDecimalSign(QLatin1Char('.'));
  const struct {
    const char* selected;
    const char* text;
  } cases[] = {{"30", "0.5236"},   {"90", "1.5708"},     {"180", "3.14159"},
               {"1", "0.01745"},   {"abc", "0"},         {" 45x", "0.7854"},
               {"-30", "-0.5236"}, {"0.001", "0.00002"}, {"1E20", "1745329251994330000"}};
  for (const auto& c : cases)
    EXPECT_EQ(formula::DegToRad(QString::fromLatin1(c.selected)).text, c.text) << c.selected;
  EXPECT_DOUBLE_EQ(formula::DegToRad(u"30").value, 0.5236);
  // PlainNumber writes even a tiny negative number as plain digits, with no exponent.
  EXPECT_EQ(formula::PlainNumber(-0.00001, rt::decimalSign()), "-0.00001");
  rt::setDecimalSign(QLatin1Char(','));
  EXPECT_EQ(formula::DegToRad(u"30").text, "0,5236");
  rt::setDecimalSign(QChar());
}

// A standalone pi in either spelling becomes digits, and a standalone e becomes e(1), also after a
// minus or inside brackets. Letters inside longer names (exp, sec, spin), exponents of numbers
// (1e5, 2.5e-3), "2pi" and capital E are left untouched.
TEST(FormulaText, BoundConstantsStandaloneOnly) {
  const QString pi = QStringLiteral("3.14159265358979");
  struct {
    const char* bound;
    QString rewritten;
  } cases[] = {{"2*pi", "2*" + pi},
               {"Pi/2", pi + "/2"},
               {"-pi", "-" + pi},
               {"Pi(1)", "Pi(1)"},
               {"pi(1)", "pi(1)"},
               {"e", "e(1)"},
               {"e(1)", "e(1)"},
               {"-e^2", "-e(1)^2"},
               {"(e)", "(e(1))"},
               {"exp(1)", "exp(1)"},
               {"sec(1)", "sec(1)"},
               {"1e5", "1e5"},
               {"2.5e-3", "2.5e-3"},
               {"2pi", "2pi"},
               {"spin", "spin"},
               {"E", "E"},
               {"", ""}};
  for (const auto& k : cases)
    EXPECT_EQ(formula::RewriteBoundConstants(QString::fromUtf8(k.bound)), k.rewritten) << k.bound;
}

// PlainNumber never uses an exponent, writes negative zero as "0", and its text reads back to the
// same double.
TEST(FormulaText, PlainNumberReadsBackUnchanged) {
  EXPECT_EQ(formula::PlainNumber(6.28318530717958), "6.28318530717958");
  EXPECT_EQ(formula::PlainNumber(1e-7), "0.0000001");
  EXPECT_EQ(formula::PlainNumber(1e16), "10000000000000000");
  EXPECT_EQ(formula::PlainNumber(-0.0), "0");
  EXPECT_EQ(rt::ReadNumber(formula::PlainNumber(-2.5e-6)), -2.5e-6);
}

// Whatever the decimal sign, Number must equal NumText under a comma with the comma turned into a
// point. The values cover both signs of zero, repeating fractions, tiny and huge magnitudes, and
// the 1e15 border.
TEST(FormulaText, NumberIsTheGeneralFormWithAPoint) {
  rt::setDecimalSign(QLatin1Char(','));
  const double values[] = {0,
                           -0.0,
                           1,
                           -1,
                           0.1,
                           1.0 / 3,
                           0.999000000000001,
                           1e-5,
                           -1.5e-5,
                           0.0001,
                           1e15,
                           1.5e15,
                           123456789012345.0,
                           1e300,
                           -2e-300,
                           6.28318530717959,
                           1e-100,
                           0.30000000000000004};
  for (double v : values) {
    QString expected = rt::NumText(v);
    expected.replace(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_EQ(formula::Number(v), expected) << v;
  }
  rt::setDecimalSign(QChar());
  // With the sign reset, 1e-5 is written in exponent form with a two-digit exponent, "1E-05".
  EXPECT_EQ(formula::Number(1e-5), QStringLiteral("1E-05"));
  EXPECT_EQ(formula::Number(-0.0), QStringLiteral("0"));
  // Infinities are written as "1.#INF" and "-1.#INF", and NaN as "-1.#IND".
  EXPECT_EQ(formula::Number(std::numeric_limits<double>::infinity()), QStringLiteral("1.#INF"));
  EXPECT_EQ(formula::Number(-std::numeric_limits<double>::infinity()), QStringLiteral("-1.#INF"));
  EXPECT_EQ(formula::Number(std::nan("")), QStringLiteral("-1.#IND"));
  // IsUndefinedText accepts "1.#QNAN" but rejects an undefined text followed by extra characters.
  EXPECT_TRUE(formula::IsUndefinedText(QStringLiteral("1.#QNAN")));
  EXPECT_FALSE(formula::IsUndefinedText(QStringLiteral("1.#INFX")));
}

// Filling the template must give exactly what replacing every "x" with the number gives, also for
// adjacent x's and for the empty formula.
TEST(FormulaTemplate, OfTextPutsTheNumberWhereReplaceAllWould) {
  const QString formulas[] = {QStringLiteral("sin((x))*Sin(2*(x))"), QStringLiteral("x"),
                              QStringLiteral("2+3"), QStringLiteral(""),
                              QStringLiteral("xx-(x)^3x")};
  // out starts non-empty and is reused for each formula, so each fill into it must replace its
  // content rather than append to it.
  std::string out = "old";
  for (const QString& f : formulas) {
    const auto t = formula::FormulaTemplate::ofText(f, QStringLiteral("x"));
    const QString expected = rt::ReplaceAll(f, QStringLiteral("x"), QStringLiteral("-0.25"));
    t.fill(out, "-0.25");
    EXPECT_EQ(QString::fromStdString(out), expected);
    EXPECT_EQ(t.fill(u"-0.25"), expected);
  }
}

// ofLetters marks each argument letter (K, then Y). fill puts the first text at each K and the
// second at each Y. Letters inside YEAR, DAY and WEEKDAY stay, and a marker written right after a
// name becomes its argument (SINK gives SIN(-9.9)).
TEST(FormulaTemplate, OfLettersKeepsFunctionNames) {
  const struct {
    const char* formula;
    const char* letters;
    const char *k, *y;
    const char* text;
  } cases[] = {
      {"SinK", "K", "(-9.9)", "", "SIN(-9.9)"},
      {"k*K", "K", "(2)", "", "(2)*(2)"},
      {"ExpK+FixK", "K", "(1.5)", "", "EXP(1.5)+FIX(1.5)"},
      {"Weekday(K)", "K", "(3)", "", "WEEKDAY((3))"},
      {"K+Y", "KY", "(1)", "(0.25)", "(1)+(0.25)"},
      {"Year(Y)+DayY", "KY", "(1)", "(2)", "YEAR((2))+DAY(2)"},
  };
  for (const auto& c : cases) {
    // The formula is upper-cased first, so a lowercase k counts as the marker too ("k*K" gives
    // "(2)*(2)").
    const auto t = formula::FormulaTemplate::ofLetters(QString::fromLatin1(c.formula).toUpper(),
                                                       QString::fromLatin1(c.letters));
    EXPECT_EQ(t.fill(QString::fromLatin1(c.k), QString::fromLatin1(c.y)), c.text) << c.formula;
  }
}

}  // namespace
