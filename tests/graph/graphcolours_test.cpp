// The stored Graph Mode colours: what a stored text gives, and the caption
// that tells a drawn function on show.
#include "graph/graphcolours.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphColours, StoredTextsAndTheirFallback) {
  const struct {
    const char* text;
    std::int64_t expected;
  } cases[] = {
      {"9747613", 9747613},
      {" 0 ", 0},
      {"16777215", 16777215},
      {"16777216", -1},
      {"-2147483638", -2147483638LL},
      {"-2147483393", -2147483393LL},
      {"-2147483392", -1},
      {"-5", -1},
      {"abc", -1},
      {"12.5", -1},
      {"", -1},
      {"99999999999999999999", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(graphcolours::Parse(QString::fromLatin1(c.text), -1), c.expected) << c.text;
}

TEST(GraphColours, DrawnFunctionOnShow) {
  EXPECT_FALSE(graphcolours::GraphOnShow("Graph Mode "));
  EXPECT_FALSE(graphcolours::GraphOnShow("Graph Mode"));
  EXPECT_TRUE(graphcolours::GraphOnShow("Graph Mode  Y = K for X = K"));
  EXPECT_TRUE(graphcolours::GraphOnShow("Graph Mode  Y =  for X = "));
}

}  // namespace
