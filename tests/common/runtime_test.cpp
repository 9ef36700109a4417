/*
 * Checks the rt runtime's number and text helpers: printing in a 15-significant-digit general form
 * with a settable decimal sign, the lenient leading-number reader against the strict converter,
 * half-even rounding to 16-bit integers and to decimals, checked arithmetic, one-pass replacement
 * and colour and twip conversions. Tests that depend on the decimal sign set it through
 * DecimalSignGuard, which puts back the empty QChar when the test ends so no setting reaches
 * another test. Failures are checked by the code carried in the RuntimeError they throw.
 */
#include "common/runtime.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace rt;

class DecimalSignGuard {
 public:
  explicit DecimalSignGuard(QChar c) { setDecimalSign(c); }
  ~DecimalSignGuard() { setDecimalSign(QChar()); }
};

struct TextCase {
  double v;
  const char* text;
};

// Values from 1E-4 up to below 1E+15 print plainly and others as "E" with a sign and at least two
// exponent digits; 15 digits hide the binary error of 0.1 + 0.2, and -0 prints as "0".
TEST(NumText, GeneralFormat) {
  DecimalSignGuard dot('.');
  const TextCase cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-1, "-1"},
      {0.5, "0.5"},
      {2.5e-3, "0.0025"},
      {1e-4, "0.0001"},
      {1e-5, "1E-05"},
      {-1.5e-5, "-1.5E-05"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E+15"},
      {1.25e15, "1.25E+15"},
      {1e100, "1E+100"},
      {1.7976931348623157e308, "1.79769313486232E+308"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {3.14159265358979, "3.14159265358979"},
      {M_PI, "3.14159265358979"},
      {6.02214076e23, "6.02214076E+23"},
      {9.999999999999999e14, "1E+15"},  // rounds into the exponent form
      {100, "100"},
      {-12345.678, "-12345.678"},
      {5e-324, "4.94065645841247E-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumText(c.v).toStdString(), c.text) << c.v;
}

TEST(NumText, SystemDecimalSignAndBlankForm) {
  DecimalSignGuard comma(',');
  EXPECT_EQ(NumText(2.5).toStdString(), "2,5");
  EXPECT_EQ(NumText(-1.5e-7).toStdString(), "-1,5E-07");
  // NumTextBlank ignores the chosen sign, always writing ".", and puts a blank before non-negative
  // values, -0 included.
  EXPECT_EQ(NumTextBlank(2.5).toStdString(), " 2.5");
  EXPECT_EQ(NumTextBlank(0).toStdString(), " 0");
  EXPECT_EQ(NumTextBlank(-0.0).toStdString(), " 0");
  EXPECT_EQ(NumTextBlank(-2.5).toStdString(), "-2.5");
  EXPECT_EQ(NumTextBlank(1e20).toStdString(), " 1E+20");
}

// Short decimals take a quicker route than other numbers; both give printf's
// %.15g with "E" and the chosen decimal sign.
TEST(NumText, ShortDecimalsAsTheGeneralForm) {
  auto general = [](double v) {
    char buf[64];
    // to_chars with general format and precision 15 gives the same text as %.15g; the loop then
    // writes "E" and "," and "-0" becomes "0".
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr);
    for (char& c : s) c = c == 'e' ? 'E' : c == '.' ? ',' : c;
    return s == "-0" ? std::string("0") : s;
  };
  std::vector<double> values = {0.0001,    -0.0001,     0.00015, 1e-5,   99999999.9999, 1e8, -1e8,
                                0.1 + 0.2, 123456.7891, -4.95,   1e-300, 5e15,          -0.0};
  // Four-decimal values from -3 to 3 in steps of 0.0007.
  for (long long k = -30000; k <= 30000; k += 7) values.push_back(static_cast<double>(k) / 10000);
  for (double x = -50; x < 50; x += 0.01) values.push_back(x);  // sums that drift off the grid
  for (const double v : values) {
    // WriteNumText fills a buffer of kNumTextSize chars with the sign it is given and returns the
    // length written, so no QString is needed.
    char buf[kNumTextSize];
    const std::size_t n = WriteNumText(v, buf, ',');
    EXPECT_EQ(std::string(buf, n), general(v)) << v;
  }
}

// ReadNumber takes the leading number only and never fails: blanks, tabs and newlines are skipped
// even inside it ("1 2 3" is 123), only "." is a decimal sign, "D" acts as "E", "&H" and "&O"
// values are 16-bit (&H8000 is -32768), too large clamps to the largest double and no number gives
// 0.
TEST(ReadNumber, LeadingNumberRule) {
  const struct {
    const char* text;
    double v;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"12abc", 12},
      {"  3.5", 3.5},
      {"1 2 3", 123},
      {"-4.25x", -4.25},
      {"+7", 7},
      {".5", 0.5},
      {"1,5", 1},
      {"1.5.6", 1.5},
      {"2E3", 2000},
      {"2e-2", 0.02},
      {"2D2", 200},
      {"3E", 3},
      {"&HFF", 255},
      {"&H8000", -32768},
      {"&O17", 15},
      {"&Hxyz", 0},
      {"-", 0},
      {".", 0},
      {"1E999", std::numeric_limits<double>::max()},
      {"1E-999", 0},
      {"\t\n42", 42},
      {"12\xC3\xA9", 12},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(ReadNumber(QString::fromUtf8(c.text)), c.v) << c.text;
}

TEST(ReadNumber, ReadsBackWhatNumTextWroteWithDotSign) {
  DecimalSignGuard dot('.');
  for (double v : {0.1, -2.75, 1e-7, 123456.5, 1.5e20})
    EXPECT_DOUBLE_EQ(ReadNumber(NumText(v)), std::stod(NumText(v).toStdString())) << v;
}

// ToNumber reads in the system sign and allows surrounding blanks, but the whole text must be a
// number; TryToNumber reports a failure as false with errTypeMismatch, and ToNumber throws, with
// errOverflow for a value beyond double.
TEST(ToNumber, LocaleAwareConversion) {
  {
    DecimalSignGuard comma(',');
    EXPECT_DOUBLE_EQ(ToNumber(u"2,5"), 2.5);
    EXPECT_DOUBLE_EQ(ToNumber(u" -1,5E+3 "), -1500);
    EXPECT_DOUBLE_EQ(ToNumber(NumText(0.125)), 0.125);
  }
  DecimalSignGuard dot('.');
  EXPECT_DOUBLE_EQ(ToNumber(u"2.5"), 2.5);
  EXPECT_DOUBLE_EQ(ToNumber(u"&H10"), 16);
  for (const char16_t* bad : {u"", u"  ", u"abc", u"1.2.3", u"12a", u"--1", u"1E", u"E5"}) {
    int code = 0;
    double v = 0;
    EXPECT_FALSE(TryToNumber(bad, &v, &code)) << QString::fromUtf16(bad).toStdString();
    EXPECT_EQ(code, errTypeMismatch);
  }
  try {
    ToNumber(u"1E400");
    FAIL() << "no overflow";
  } catch (const RuntimeError& e) { EXPECT_EQ(e.code(), errOverflow); }
  try {
    ToNumber(u"x");
    FAIL() << "no type mismatch";
  } catch (const RuntimeError& e) { EXPECT_EQ(e.code(), errTypeMismatch); }
}

// Rounding happens before the range check, so 32767.4 fits while 32767.5 rounds to 32768 and
// overflows; NaN overflows as well.
TEST(ToInt16, RoundsHalfToEvenAndChecksRange) {
  const struct {
    double v;
    int r;
  } cases[] = {{0.5, 0},   {1.5, 2},         {2.5, 2},        {-2.5, -2},
               {-3.5, -4}, {32767.4, 32767}, {-32768, -32768}};
  for (const auto& c : cases) EXPECT_EQ(ToInt16(c.v), c.r) << c.v;
  for (double bad : {32767.5, 32768.0, -32768.6, 1e10, std::nan("")}) {
    try {
      ToInt16(bad);
      ADD_FAILURE() << bad;
    } catch (const RuntimeError& e) { EXPECT_EQ(e.code(), errOverflow); }
  }
  EXPECT_EQ(ToInt16(u"12"), 12);
  EXPECT_THROW(ToInt16(u"twelve"), RuntimeError);
}

// 2.675 is stored a little below the half yet rounds to 2.68, so the halfway test works on the
// decimal value; exact halves go to the even digit (0.125 to 0.12).
TEST(RoundHalfEven, AtDecimals) {
  const struct {
    double v;
    int n;
    double r;
  } cases[] = {
      {2.5, 0, 2},
      {3.5, 0, 4},
      {-2.5, 0, -2},
      {0.125, 2, 0.12},
      {0.135, 2, 0.14},
      {2.675, 2, 2.68},
      {1.0049, 2, 1.0},
      {123.456789, 5, 123.45679},
      {-0.000004, 5, 0},
      {0.000005, 5, 0},
      {0.000015, 5, 0.00002},
      {9.99999, 3, 10},
      {1e20, 5, 1e20},
      {0.5, 0, 0},
      {1.5, 0, 2},
      {7, 3, 7},
      {M_PI, 6, 3.141593},
      {-M_PI, 3, -3.142},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundHalfEven(c.v, c.n), c.r) << c.v << " @" << c.n;
  // A negative value rounding to zero gives +0, not -0.
  EXPECT_FALSE(std::signbit(RoundHalfEven(-0.000004, 5)));
}

TEST(IntegerParts, FloorAndTruncation) {
  // IntFloor rounds toward minus infinity and IntTrunc toward zero, and IntTrunc(-0.5) is +0.
  EXPECT_EQ(IntFloor(-2.5), -3);
  EXPECT_EQ(IntTrunc(-2.5), -2);
  EXPECT_EQ(IntFloor(2.5), 2);
  EXPECT_EQ(IntTrunc(2.5), 2);
  EXPECT_FALSE(std::signbit(IntTrunc(-0.5)));
}

TEST(CheckedArithmetic, FailureCodes) {
  // Returns the thrown code, or 0 when the call throws nothing.
  auto code = [](auto f) {
    try {
      f();
    } catch (const RuntimeError& e) { return e.code(); }
    return 0;
  };
  EXPECT_EQ(code([] { Div(1, 0); }), errDivisionByZero);
  // Only a nonzero dividend over zero is division by zero; 0/0 and a quotient beyond double count
  // as overflow, as does an infinite value passed to Checked.
  EXPECT_EQ(code([] { Div(0, 0); }), errOverflow);
  EXPECT_EQ(code([] { Div(1e308, 1e-308); }), errOverflow);
  EXPECT_EQ(code([] { Checked(std::exp(1000.0)); }), errOverflow);
  EXPECT_EQ(code([] { Div(6, 3); }), 0);
}

// Matches are replaced left to right without overlap in one pass; an empty search text leaves the
// source unchanged.
TEST(ReplaceAll, OnePassNoRescan) {
  const struct {
    const char *src, *find, *with, *out;
  } cases[] = {
      {"SinK*Sin(2*K)", "K", "(0.5)", "Sin(0.5)*Sin(2*(0.5))"},
      {"aaa", "aa", "b", "ba"},
      {"abc", "b", "bb", "abbc"},  // the inserted text is not searched again
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
      {"PiPi(1)", "Pi", "3.14", "3.143.14(1)"},
      {"aAa", "a", "", "A"},  // case-sensitive
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAll(c.src, c.find, c.with).toStdString(), c.out) << c.src;
}

TEST(Colours, BgrValuesAndTwips) {
  // The integer holds blue in the high byte and red in the low one, so 0x94BC9D is red 0x9D, green
  // 0xBC, blue 0x94; BgrText writes it in decimal, red giving "255".
  EXPECT_EQ(ColorFromBgr(0x94BC9D), QColor(0x9D, 0xBC, 0x94));
  EXPECT_EQ(ColorFromBgr(0xFFFF), QColor(255, 255, 0));
  EXPECT_EQ(BgrFromColor(QColor(0x9D, 0xBC, 0x94)), 0x94BC9D);
  EXPECT_EQ(BgrText(QColor(255, 0, 0)).toStdString(), "255");
  EXPECT_EQ(BgrFromColor(ColorFromBgr(0xC00000)), 0xC00000);
  // 15 twips per pixel, rounded to nearest: 3150 is 210, 7 is 0, 8 is 1 and -30 is -2.
  EXPECT_EQ(TwipsToPx(3150), 210);
  EXPECT_EQ(TwipsToPx(4035), 269);
  EXPECT_EQ(TwipsToPx(7), 0);
  EXPECT_EQ(TwipsToPx(8), 1);
  EXPECT_EQ(TwipsToPx(-30), -2);
}
