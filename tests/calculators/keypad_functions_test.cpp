// The scientific keys of the keypad per unit, with their special arguments and failures.
#include "calculators/keypadfunctions.h"
#include "common/runtime.h"
#include "keypadtestutil.h"

#include <gtest/gtest.h>

using keypad::Trig;

namespace {

// The enumerator's number is what SCOPED_TRACE prints after "key", so "key 0" is Sin.
enum Key { Sin, Cos, Tan, Cot, ASin, ACos, ATan, ACot, Log, Ln, Fact, Conv };
// log10Key, lnKey and factorialKey take no degrees flag, so their cases pass kDeg only to fill the
// field.
constexpr bool kDeg = true, kRad = false;

// Returns the key's new readout text, or nullopt when the readout keeps its text; the return after
// the switch is reached only for a value outside the enum.
std::optional<QString> pressKey(Key k, bool degrees, const QString& readout) {
  switch (k) {
    case Sin: return keypad::directTrig(Trig::Sin, degrees, readout);
    case Cos: return keypad::directTrig(Trig::Cos, degrees, readout);
    case Tan: return keypad::directTrig(Trig::Tan, degrees, readout);
    case Cot: return keypad::directTrig(Trig::Cot, degrees, readout);
    case ASin: return keypad::inverseTrig(Trig::Sin, degrees, readout);
    case ACos: return keypad::inverseTrig(Trig::Cos, degrees, readout);
    case ATan: return keypad::inverseTrig(Trig::Tan, degrees, readout);
    case ACot: return keypad::inverseTrig(Trig::Cot, degrees, readout);
    case Log: return keypad::log10Key(readout);
    case Ln: return keypad::lnKey(readout);
    case Fact: return keypad::factorialKey(readout);
    case Conv: return keypad::convertKey(degrees, readout);
  }
  return std::nullopt;
}

struct Case {
  Key key;
  bool degrees;
  const char* readout;
  const char* result;   // nullptr: the readout keeps its text
  const char* message;  // nullptr: no message
  int icon = 0;
};

class KeypadFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override { rt::setDecimalSign(QLatin1Char('.')); }
  void TearDown() override { rt::setDecimalSign(QChar()); }

  void check(const Case& c) {
    // The trace names the key by number, the unit and the readout, since many cases share a key.
    SCOPED_TRACE(::testing::Message()
                 << "key " << c.key << (c.degrees ? " deg " : " rad ") << c.readout);
    MsgBoxAnswerer boxes;
    const auto r = pressKey(c.key, c.degrees, QString::fromLatin1(c.readout));
    if (c.result) {
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(r->toStdString(), c.result);
    } else {
      // The text after << is built only when the expectation fails, that is when r holds a value,
      // so r is dereferenced only then.
      EXPECT_FALSE(r.has_value()) << r->toStdString();
    }
    expectOneMessage(boxes, c.message, c.icon);
  }
};

const char* const kInvalid = "Invalid input.";

TEST_F(KeypadFunctionsTest, DirectKeysInDegrees) {
  // Multiples of 180 give an exact 0 for Sin and Tan; Tan rejects 90, -90 and 270, while -270 and
  // 450 give finite values near 5.4E+15 and 3.3E+15. A "-" readout is reported with vbOKOnly for
  // Tan but vbInformation for the other keys.
  const Case cases[] = {
      {Sin, kDeg, "0", "0", nullptr},
      {Sin, kDeg, "180", "0", nullptr},
      {Sin, kDeg, "270", "-1", nullptr},
      {Sin, kDeg, "30", "0.5", nullptr},
      {Sin, kDeg, "150", "0.5", nullptr},
      {Sin, kDeg, "-90", "-1", nullptr},
      {Sin, kDeg, "-", nullptr, kInvalid, vbInformation},
      {Cos, kDeg, "90", "0", nullptr},
      {Cos, kDeg, "60", "0.5", nullptr},
      {Cos, kDeg, "360", "1", nullptr},
      {Cos, kDeg, "-", nullptr, kInvalid, vbInformation},
      {Tan, kDeg, "45", "1", nullptr},
      {Tan, kDeg, "135", "-1", nullptr},
      {Tan, kDeg, "180", "0", nullptr},
      {Tan, kDeg, "90", nullptr, kInvalid, vbInformation},
      {Tan, kDeg, "-90", nullptr, kInvalid, vbInformation},
      {Tan, kDeg, "270", nullptr, kInvalid, vbInformation},
      {Tan, kDeg, "-270", "-5.44374645106512E+15", nullptr},
      {Tan, kDeg, "450", "3.26624787063907E+15", nullptr},
      {Tan, kDeg, "-", nullptr, kInvalid, vbOKOnly},
      {Cot, kDeg, "45", "1", nullptr},
      {Cot, kDeg, "0", nullptr, kInvalid, vbInformation},
      {Cot, kDeg, "-", nullptr, kInvalid, vbInformation},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(KeypadFunctionsTest, DirectKeysInRadians) {
  // The readout "3.14159265358979", pi as results are printed, gives Sin 0, while
  // "3.1415926535898" gives about -7E-15; "180" is taken as radians here.
  const Case cases[] = {
      {Sin, kRad, "3.14159265358979", "0", nullptr},
      {Sin, kRad, "1.5707963267949", "1", nullptr},
      {Sin, kRad, "3.1415926535898", "-6.98296267768627E-15", nullptr},
      {Sin, kRad, "0.5", "0.479425538604203", nullptr},
      {Sin, kRad, "180", "-0.80115263573383", nullptr},
      {Cos, kRad, "4.71238898038469", "0", nullptr},
      {Cos, kRad, "6.28318530717958", "1", nullptr},
      {Tan, kRad, "0.785398163397448", "1", nullptr},
      {Tan, kRad, "-1.5707963267949", nullptr, kInvalid, vbInformation},
      {Tan, kRad, "4.71238898038469", nullptr, kInvalid, vbInformation},
      {Tan, kRad, "-", nullptr, kInvalid, vbInformation},
      {Cot, kRad, "0", nullptr, kInvalid, vbInformation},
      {Cot, kRad, "0.785398163397448", "1", nullptr},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(KeypadFunctionsTest, InverseKeys) {
  // ASin, ACos and ATan leave a "-" readout alone without a message, but ACot reports it; ACot of
  // a negative value lies above 90 degrees, e.g. -1 gives 135.
  const Case cases[] = {
      {ASin, kDeg, "-1", "-90", nullptr},
      {ASin, kRad, "-1", "-1.5707963267949", nullptr},
      {ASin, kDeg, "1", "90", nullptr},
      {ASin, kDeg, "-0.5", "-30", nullptr},
      {ASin, kDeg, "1.5", nullptr, kInvalid, vbInformation},
      {ASin, kDeg, "-", nullptr, nullptr},
      {ACos, kDeg, "0", "90", nullptr},
      {ACos, kRad, "0", "1.5707963267949", nullptr},
      {ACos, kDeg, "-1", "180", nullptr},
      {ACos, kRad, "-1", "3.14159265358979", nullptr},
      {ACos, kDeg, "0.5", "60", nullptr},
      {ACos, kDeg, "2", nullptr, kInvalid, vbExclamation},
      {ACos, kRad, "-", nullptr, nullptr},
      {ATan, kDeg, "-1", "-45", nullptr},
      {ATan, kRad, "-1", "-0.785398163397448", nullptr},
      {ATan, kRad, "1", "0.785398163397448", nullptr},
      {ATan, kDeg, "-", nullptr, nullptr},
      {ACot, kDeg, "0", "90", nullptr},
      {ACot, kRad, "0", "1.5707963267949", nullptr},
      {ACot, kDeg, "1", "45", nullptr},
      {ACot, kDeg, "-1", "135", nullptr},
      {ACot, kRad, "-1", "2.35619449019234", nullptr},
      {ACot, kDeg, "-2", "153.434948822922", nullptr},
      {ACot, kDeg, "-", nullptr, kInvalid, vbInformation},
  };
  for (const Case& c : cases) check(c);

  double argument = 0;
  // The optional fourth argument receives the number read from the readout, 0.5 here.
  keypad::inverseTrig(Trig::Sin, kDeg, "0.5", &argument);
  EXPECT_EQ(argument, 0.5);
}

TEST_F(KeypadFunctionsTest, Logarithms) {
  // Zero and negative arguments are reported as invalid before any logarithm is taken.
  const Case cases[] = {
      {Log, kDeg, "100", "2", nullptr},
      {Log, kDeg, "10", "1", nullptr},
      {Log, kDeg, "1000", "3", nullptr},
      {Log, kDeg, "0", nullptr, kInvalid, vbInformation},
      {Log, kDeg, "-5", nullptr, kInvalid, vbInformation},
      {Ln, kDeg, "2", "0.693147180559945", nullptr},
      {Ln, kDeg, "1", "0", nullptr},
      {Ln, kDeg, "0", nullptr, kInvalid, vbInformation},
      {Ln, kDeg, "-", nullptr, kInvalid, vbInformation},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(KeypadFunctionsTest, Factorial) {
  // The argument rounds half to even (4.5 counts as 4, 5.5 as 6, -0.4 as 0) and the result starts
  // with a blank; 17! still prints its 15 digits plainly, 18! switches to exponent form, and 40000
  // leaves the readout without a message.
  const Case cases[] = {
      {Fact, kDeg, "5", " 120", nullptr},
      {Fact, kDeg, "0", " 1", nullptr},
      {Fact, kDeg, "4.5", " 24", nullptr},
      {Fact, kDeg, "5.5", " 720", nullptr},
      {Fact, kDeg, "-0.4", " 1", nullptr},
      {Fact, kDeg, "17", " 355687428096000", nullptr},
      {Fact, kDeg, "18", " 6.402373705728E+15", nullptr},
      {Fact, kDeg, "170", " 7.25741561530799E+306", nullptr},
      {Fact, kDeg, "171", " 0", "Input value is much to high.", vbCritical},
      {Fact, kDeg, "-3", " 0", "Input value must be a non-negative integer.", vbCritical},
      {Fact, kDeg, "40000", nullptr, nullptr},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(KeypadFunctionsTest, Conversion) {
  // The unit flag gives the direction: in degrees the readout is turned into radians, in radians
  // into degrees; 1E+307 radians has no finite degree value and is reported.
  const Case cases[] = {
      {Conv, kDeg, "180", "3.14159265358979", nullptr},
      {Conv, kRad, "3.14159265358979", "180", nullptr},
      {Conv, kRad, "1E+307", nullptr, kInvalid, vbInformation},
  };
  for (const Case& c : cases) check(c);
}

// Results use the system decimal sign and read back in it.
TEST_F(KeypadFunctionsTest, SystemDecimalSign) {
  // Readouts are read in the system sign as well, so "0,5" is taken as 0.5.
  rt::setDecimalSign(QLatin1Char(','));
  const Case cases[] = {
      {Sin, kDeg, "30", "0,5", nullptr},
      {Sin, kRad, "0,5", "0,479425538604203", nullptr},
      {Sin, kRad, "3,14159265358979", "0", nullptr},
      {ASin, kRad, "1", "1,5707963267949", nullptr},
      {Fact, kDeg, "18", " 6,402373705728E+15", nullptr},
      {Conv, kDeg, "180", "3,14159265358979", nullptr},
  };
  for (const Case& c : cases) check(c);
}

}  // namespace
