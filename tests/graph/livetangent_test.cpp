// The live tangent's arithmetic: the point and slope at the pointer's column,
// the segment in pixels, no segment where the function fails, and the pointer's readout.
#include "graph/livetangent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "common/runtime.h"
#include "evaluator/evaluator.h"
#include "graph/evaluatorcurve.h"

namespace {

// A curve from a function, recording the values of K it was asked for.
class Recorded : public CurveSource {
 public:
  explicit Recorded(std::function<double(double, int &)> f) : f_(std::move(f)) {}
  double y(double k, int &code) override {
    asked.push_back(k);
    code = 0;
    return f_(k, code);
  }
  double x(double k, double, int &code) override {
    code = 0;
    return k;
  }
  std::vector<double> asked;

 private:
  std::function<double(double, int &)> f_;
};

class LiveTangentTest : public ::testing::Test {
 protected:
  void SetUp() override { rt::setDecimalSign(QLatin1Char('.')); }
  void TearDown() override { rt::setDecimalSign(QChar()); }
  PlotScale scale;  // zoom 20, origin 198, 198
};

TEST_F(LiveTangentTest, SinKAtPixel218) {
  Evaluator ev;
  EvaluatorCurve curve(ev, QStringLiteral("SinK"), QStringLiteral("K"));
  const std::optional<LiveTangent> t = LiveTangentAt(scale, 218, curve);
  ASSERT_TRUE(t);
  EXPECT_DOUBLE_EQ(t->x, 1);
  EXPECT_NEAR(t->y, std::sin(1.0), 1e-14);
  // The slope over 0.999 and 1.001: close to cos 1 to a few millionths.
  const double slope = (std::sin(1.001) - std::sin(0.999)) / 0.002;
  EXPECT_NEAR(t->slope, slope, 1e-9);
  EXPECT_NEAR(t->slope, std::cos(1.0), 1e-6);
  // 8 units long, centred on (1, sin 1), along the slope.
  const double a = std::atan(slope);
  EXPECT_NEAR(t->segment.x1(), 198 + 20 * (1 - 4 * std::cos(a)), 1e-3);
  EXPECT_NEAR(t->segment.x2(), 198 + 20 * (1 + 4 * std::cos(a)), 1e-3);
  EXPECT_NEAR(t->segment.y1(), 198 - 20 * (std::sin(1.0) - 4 * std::sin(a)), 1e-3);
  EXPECT_NEAR(t->segment.y2(), 198 - 20 * (std::sin(1.0) + 4 * std::sin(a)), 1e-3);
  EXPECT_NEAR(t->segment.length(), 160, 1e-3);
}

TEST_F(LiveTangentTest, PointIsCutToThreeDecimalsAndTheSlopeTakenAroundIt) {
  const struct {
    double pixel;
    double point;  // x cut towards minus infinity
  } cases[] = {{218, 1}, {198.25f, 0.012}, {188, -0.5}, {197.5f, -0.025}, {177.99f, -1.001}};
  for (const auto &c : cases) {
    Recorded curve([](double k, int &) { return k * k; });
    const std::optional<LiveTangent> t = LiveTangentAt(scale, c.pixel, curve);
    ASSERT_TRUE(t) << c.pixel;
    ASSERT_EQ(curve.asked.size(), 3u);
    EXPECT_NEAR(curve.asked[0], c.point, 1e-12) << c.pixel;
    // The neighbours lie exactly 0.001 from the cut point, not cut again.
    EXPECT_DOUBLE_EQ(curve.asked[1], curve.asked[0] - 0.001) << c.pixel;
    EXPECT_DOUBLE_EQ(curve.asked[2], curve.asked[0] + 0.001) << c.pixel;
    EXPECT_NEAR(t->slope, 2 * c.point, 1e-9) << c.pixel;
    EXPECT_DOUBLE_EQ(t->x, (c.pixel - 198) / 20) << "the segment's centre keeps the pointer's x";
  }
}

TEST_F(LiveTangentTest, NoSegmentWhereAnEvaluationFails) {
  Evaluator ev;
  const struct {
    const char *formula;
    double pixel;
  } cases[] = {
      {"SqrK", 198},   // defined at 0 and 0.001, not at -0.001
      {"SqrK", 188},   // nowhere around -0.5
      {"LnK", 198},    // not at 0
      {"1/K", 198},    // not at 0
      {"Sin(K", 218},  // no formula at all
  };
  for (const auto &c : cases) {
    EvaluatorCurve curve(ev, QString::fromLatin1(c.formula), QStringLiteral("K"));
    EXPECT_FALSE(LiveTangentAt(scale, c.pixel, curve)) << c.formula << " at " << c.pixel;
  }
  EvaluatorCurve root(ev, QStringLiteral("SqrK"), QStringLiteral("K"));
  EXPECT_TRUE(LiveTangentAt(scale, 218, root)) << "defined around 1";
  // A value far off the plot has no place in pixels.
  Recorded huge([](double, int &) { return 1e300; });
  EXPECT_FALSE(LiveTangentAt(scale, 218, huge));
}

TEST_F(LiveTangentTest, Readout) {
  const struct {
    double zoom, x, y;
    const char *text;
  } cases[] = {
      {20, 198, 198, "   x = 0, y = 0"},          {20, 218, 178, "   x = 1, y = 1"},
      {20, 188, 208, "   x = -0.5, y = -0.5"},    {20, 0, 396, "   x = -9.9, y = -9.9"},
      {7.5, 199, 197, "   x = 0.133, y = 0.133"}, {40, 203, 190, "   x = 0.125, y = 0.2"},
  };
  for (const auto &c : cases) {
    PlotScale s = scale;
    s.zoom = c.zoom;
    EXPECT_EQ(PointerReadout(c.zoom, s, c.x, c.y), QString::fromLatin1(c.text));
  }
}

}  // namespace
