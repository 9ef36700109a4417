// The complex calculator's memory without the window: what a store keeps, what
// it refuses and why, and that a refusal leaves the memory as it was.
#include "calculators/complexmemory.h"

#include "common/runtime.h"

#include <gtest/gtest.h>

namespace {

// The decimal sign is set to a dot so operand texts such as "1.234567" parse and stored texts come
// back with a dot. It is cleared again after each test.
class ComplexMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { rt::setDecimalSign(QLatin1Char('.')); }
  void TearDown() override { rt::setDecimalSign(QChar()); }
};

using Store = ComplexMemory::Store;

}  // namespace

// Each case starts from an empty memory. Stored parts are rounded to 5 decimals and rewritten
// (1.234567 becomes "1.23457", 0.00001 becomes "1E-05"). Parts that round to 0 on both sides count
// as a null result even when their texts are nonzero. An unparsable part gives NoResult.
TEST_F(ComplexMemoryTest, StoreOutcomes) {
  const struct {
    const char* line;
    const char* re;
    const char* im;
    Store outcome;
    const char* storedRe;
    const char* storedIm;
  } cases[] = {
      {"1.23457  +  i 2", "1.234567", "2", Store::Stored, "1.23457", "2"},
      {"-0.2  +  i 0.4", "-0.2", "0.4", Store::Stored, "-0.2", "0.4"},
      {"0  +  i 0.00001", "0", "0.00001", Store::Stored, "0", "1E-05"},
      {"", "1", "2", Store::NullResult, "", ""},
      {"0", "1", "2", Store::NullResult, "", ""},
      {"0.", "1", "2", Store::NullResult, "", ""},
      {"0", "", "", Store::NullResult, "", ""},  // the line is looked at first
      {"0  +  i 0", "0.000004", "-0.000004", Store::NullResult, "", ""},
      {"1", "", "0", Store::NoResult, "", ""},
      {"1", "1", "x", Store::NoResult, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ComplexMemory m;
    EXPECT_EQ(m.store(QString::fromUtf8(c.line), QString::fromUtf8(c.re), QString::fromUtf8(c.im)),
              c.outcome);
    // Any refusal leaves the memory empty, with both part texts and the indicator empty; only a
    // stored value shows its line as the indicator.
    EXPECT_EQ(m.isEmpty(), c.outcome != Store::Stored);
    EXPECT_EQ(m.realText(), QString::fromUtf8(c.storedRe));
    EXPECT_EQ(m.imaginaryText(), QString::fromUtf8(c.storedIm));
    EXPECT_EQ(m.indicator(), c.outcome == Store::Stored ? QString::fromUtf8(c.line) : QString());
  }
}

// The zero store and the unparsable store both fail after a good one, and neither touches the kept
// line or parts.
TEST_F(ComplexMemoryTest, ARefusedStoreKeepsTheMemoryAndClearEmptiesIt) {
  ComplexMemory m;
  ASSERT_EQ(m.store("3  +  i 4", "3", "4"), Store::Stored);
  EXPECT_EQ(m.store("0", "0", "0"), Store::NullResult);
  EXPECT_EQ(m.store("5", "five", "0"), Store::NoResult);
  EXPECT_EQ(m.text(), "3  +  i 4");
  EXPECT_EQ(m.realText(), "3");
  EXPECT_EQ(m.imaginaryText(), "4");
  EXPECT_FALSE(m.isEmpty());

  m.clear();
  EXPECT_TRUE(m.isEmpty());
  EXPECT_EQ(m.indicator(), "");
  EXPECT_EQ(m.text(), "0") << "a cleared memory recalls as 0";
  EXPECT_EQ(m.realText(), "");
}

TEST_F(ComplexMemoryTest, ResultsAreRoundedToFiveDecimals) {
  // -2.0000049 rounds to exactly -2 at 5 decimals.
  const auto r = RoundedResult("1.234565", "-2.0000049");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->re, 1.23456) << "half to even";
  EXPECT_EQ(r->im, -2);
  // An empty part gives no value at all rather than 0.
  EXPECT_FALSE(RoundedResult("", "1").has_value());
}
