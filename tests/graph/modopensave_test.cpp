// The rules of plot labels: the offered text, the angle, the rotated font's
// numbers, the box's clamps and the print position.
#include "graph/modopensave.h"

#include <gtest/gtest.h>

namespace {

using namespace modopensave;

TEST(LabelRules, OfferedText) {
  EXPECT_EQ(LabelText("Sin(K)+K", "K"), "Y = Sin(X)+X");
  EXPECT_EQ(LabelText("k^2", "K"), "Y = k^2");
  EXPECT_EQ(LabelText("K^2", "2*K"), "Y = K^2 for X = 2*K");
  EXPECT_EQ(LabelText("", "K"), "");
}

TEST(LabelRules, AngleAndFontNumbers) {
  EXPECT_TRUE(AngleAllowed(Angle("180")));
  EXPECT_TRUE(AngleAllowed(Angle("-180")));
  EXPECT_FALSE(AngleAllowed(Angle("180.5")));
  EXPECT_FALSE(AngleAllowed(Angle("-200")));
  EXPECT_EQ(Angle("abc"), 0);
  EXPECT_EQ(Escapement(30), -300);
  EXPECT_EQ(Escapement(0.25), -2);
  EXPECT_EQ(Escapement(-0.25), 2);
  EXPECT_EQ(Weight(true), 600);
  EXPECT_EQ(Weight(false), 200);
  EXPECT_EQ(FontHeight(8.25), 13);
  EXPECT_EQ(FontHeight(12), 19);
}

TEST(LabelRules, ClampsAndPrintPosition) {
  const struct {
    QPoint at;
    int width, height;
    QPoint expected;
  } cases[] = {
      {{2000, 1060}, 1000, 300, {2500, 1060}},  // past the left edge: 2500
      {{8000, 1060}, 1000, 300, {7460, 1060}},  // past the right edge
      {{3000, 500}, 1000, 300, {3000, 960}},    // past the top
      {{3000, 6500}, 1000, 300, {3000, 6700}},  // past the bottom: 6700
      {{2000, 1060}, 7000, 300, {1460, 1060}},  // wider than the plot
      {{2560, 1060}, 1000, 300, {2560, 1060}},  // inside: unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(Clamp(c.at, c.width, c.height), c.expected);
  EXPECT_FLOAT_EQ(PrintX(2560), 100.0f * 397 / 6000);
  EXPECT_FLOAT_EQ(PrintY(1060), 100.0f * 397 / 6000);
}

}  // namespace
