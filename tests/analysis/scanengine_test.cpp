#include "analysis/scanengine.h"
#include "common/runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using analysis::ScanEngine;

namespace {
// Records the x texts it sees; hits at a chosen step or throws at one.
struct Recorder : analysis::StepTest {
  std::vector<std::string> xs;
  int hitAt = -1, throwAt = -1;
  bool test(double, std::string_view xText) override {
    xs.emplace_back(xText);
    const int n = static_cast<int>(xs.size());
    if (n == throwAt) throw std::runtime_error("refused");
    return n == hitAt;
  }
};
}  // namespace

TEST(ScanEngine, WalksByRepeatedAdditionToTheEnd) {
  Recorder r;
  ScanEngine e(-1, 1, 0.1, r);
  EXPECT_EQ(e.runToEnd(), ScanEngine::State::NotFound);
  ASSERT_GE(r.xs.size(), 11u);
  EXPECT_EQ(r.xs[0], "-1");
  // The eleventh sample has drifted from 0.
  EXPECT_NE(r.xs[10], "0");
  EXPECT_LT(std::fabs(std::stod(r.xs[10])), 1e-15);
  // 0 to 1 by 0.3: the last sample falls short of the end; progress stays at 90.
  Recorder s;
  ScanEngine e2(0, 1, 0.3, s);
  EXPECT_EQ(e2.runToEnd(), ScanEngine::State::NotFound);
  EXPECT_EQ(s.xs.size(), 4u);
  EXPECT_EQ(e2.progress(), 90);
}

TEST(ScanEngine, EndsEveryWay) {
  struct Case {
    double xmin, xmax, step;
    int hitAt, throwAt;
    ScanEngine::State state;
    size_t steps;
  };
  const Case cases[] = {
      {0, 1, 0.25, 3, -1, ScanEngine::State::Hit, 3},
      {0, 1, 0.25, -1, 2, ScanEngine::State::Failed, 2},
      {2, 1, 0.25, -1, -1, ScanEngine::State::NotFound, 0},  // no pass runs
      {1, 2, -0.25, -1, -1, ScanEngine::State::NotFound, 0},
      {2, 1, -0.25, -1, -1, ScanEngine::State::NotFound, 5},          // walks downwards
      {1, 1, 0.25, -1, -1, ScanEngine::State::Failed, 0},             // no width to divide
      {1e20, 2e20, 1, -1, -1, ScanEngine::State::Refused, 1},         // x + step == x
      {1e308, 1.7e308, 1e308, -1, -1, ScanEngine::State::Failed, 1},  // x overflows
  };
  for (const Case& c : cases) {
    Recorder r;
    r.hitAt = c.hitAt;
    r.throwAt = c.throwAt;
    ScanEngine e(c.xmin, c.xmax, c.step, r);
    EXPECT_EQ(e.runToEnd(), c.state) << c.xmin << " " << c.xmax << " " << c.step;
    EXPECT_EQ(r.xs.size(), c.steps) << c.xmin << " " << c.xmax << " " << c.step;
  }
  Recorder down;
  ScanEngine e(2, 1, -0.25, down);
  e.runToEnd();
  EXPECT_EQ(e.progress(), 100);
  EXPECT_EQ(down.xs.back(), "1");
}

TEST(ScanEngine, StopsBeforeTheNextStepAndRunsInSlices) {
  Recorder r;
  ScanEngine e(0, 1e9, 1, r);
  EXPECT_EQ(e.run(std::chrono::milliseconds(1)), ScanEngine::State::Running);
  const size_t after = r.xs.size();
  EXPECT_GT(after, 0u);
  EXPECT_EQ(e.xText().toStdString(), r.xs.back());
  e.stop();
  EXPECT_EQ(e.runToEnd(), ScanEngine::State::Stopped);
  EXPECT_EQ(r.xs.size(), after);
}

// Slow steps (a formula of many thousand characters parsed at each x) end a
// slice soon after its budget: the clock is read after the first step and
// then after twice as many each time, not after hundreds of steps.
TEST(ScanEngine, ASliceOfSlowStepsEndsSoonAfterItsBudget) {
  struct Slow : analysis::StepTest {
    int steps = 0;
    bool test(double, std::string_view) override {
      ++steps;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return false;
    }
  } slow;
  ScanEngine e(0, 1e9, 1, slow);
  EXPECT_EQ(e.run(std::chrono::milliseconds(20)), ScanEngine::State::Running);
  // 1, 2 and 4 steps take at least 35 ms: the third look at the clock ends it.
  EXPECT_LE(slow.steps, 7);
}
