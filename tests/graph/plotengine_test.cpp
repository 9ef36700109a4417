// The plotting engine: K stepping, pen moves and lines, exact pixels of the
// picture, progress texts, the grid, zoom and the evaluator's formulas.
#include "graph/plotengine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <variant>

#include "common/runtime.h"
#include "evaluator/evaluator.h"
#include "graph/evaluatorcurve.h"

namespace {

// Records a pen placement that paints nothing. Recorder::moveTo is the only place that produces
// one.
struct Move {
  QPointF to;
};
// Records a stroke between two points. It is produced by Recorder::line, which also paints it.
struct Line {
  QPointF from, to;
};
using Event = std::variant<Move, Line>;

// Records what a draw does, and paints it like the program's picture.
class Recorder : public PlotImage {
 public:
  // Records the stroke and then lets the base class paint it, so each test can check both the
  // order of events and the resulting pixels.
  void line(QPointF from, QPointF to, const QColor& pen) override {
    events.push_back(Line{from, to});
    PlotImage::line(from, to, pen);
  }
  // Does not forward to PlotImage, so a move never adds pixels to the recorded picture.
  void moveTo(QPointF to) override { events.push_back(Move{to}); }
  void progress(const QString& caption) override { captions.push_back(caption); }
  // Counts only strokes. holds_alternative yields a bool, which adds as 0 or 1.
  int lines() const {
    int n = 0;
    for (const Event& e : events) n += std::holds_alternative<Line>(e);
    return n;
  }
  std::vector<Event> events;
  std::vector<QString> captions;
};

// Builds a curve from two functions and records every K asked of y and every Y handed to x. Tests
// use these to check the stepping and the Y value given to the X formula.
class Lambdas : public CurveSource {
 public:
  using Y = std::function<double(double, int&)>;
  using X = std::function<double(double, double, int&)>;
  // The default X returns K unchanged, which makes an ordinary y = f(x) plot.
  explicit Lambdas(
      Y y, X x = [](double k, double, int&) { return k; })
      : y_(y), x_(x) {}
  double y(double k, int& code) override {
    ks.push_back(k);
    return y_(k, code);
  }
  double x(double k, double y, int& code) override {
    ys.push_back(y);
    return x_(k, y, code);
  }
  std::vector<double> ks, ys;

 private:
  Y y_;
  X x_;
};

// isPen compares colours exactly, so only the pure pen colour counts as curve.
const QColor kPen(0, 0, 255);
const QColor kGrid(180, 180, 180);
const QColor kAxes(0, 0, 0);
// Background colour for the grid tests, so that grid, axes and empty pixels are told apart.
const QColor kBack(157, 188, 148);

bool isPen(const QImage& img, int x, int y) { return img.pixelColor(x, y) == kPen; }

// Fills the picture white first, so any pen pixel must come from the run. The final Step is
// written through result only when a pointer is given.
Recorder draw(CurveSource& curve, PlotRun::Step* result = nullptr, double zoom = 20) {
  Recorder r;
  r.fill(Qt::white);
  PlotScale s;
  s.zoom = zoom;
  PlotRun run(s, curve, kPen);
  const PlotRun::Step step = run.runToEnd(r);
  if (result) *result = step;
  return r;
}

// At zoom 20 the origin lies at 198 pixels: px(-9.9) = 198 - 20*9.9 = 0, and py(1.5) = 198 -
// 20*1.5 = 168.
TEST(PlotEngine, ScaleOfTheDefaultZoom) {
  PlotScale s;
  EXPECT_DOUBLE_EQ(s.firstK(), -9.9);
  EXPECT_DOUBLE_EQ(s.lastK(), 9.9);
  EXPECT_DOUBLE_EQ(s.px(-9.9), 0);
  EXPECT_DOUBLE_EQ(s.py(1.5), 168);
  // The top row and the bottom edge are outside; so is anything not finite.
  EXPECT_FALSE(s.inside(0));
  // Since 0.001 already counts, the bounds are strict on both ends: only 0 < v < 396 is inside.
  EXPECT_TRUE(s.inside(0.001));
  EXPECT_TRUE(s.inside(395.9));
  EXPECT_FALSE(s.inside(396));
  EXPECT_FALSE(s.inside(NAN));
  EXPECT_FALSE(s.inside(-INFINITY));
}

// K starts at -9.9 and steps by 1/20 per column. After 396 columns the next K would be 9.9 itself,
// which is never asked.
TEST(PlotEngine, OneKPerColumnCutTo4Decimals) {
  Lambdas curve([](double k, int&) { return std::sin(k); });
  draw(curve);
  ASSERT_EQ(curve.ks.size(), 396u) << "the column of 9.9 is never reached";
  EXPECT_DOUBLE_EQ(curve.ks.front(), -9.9);
  EXPECT_DOUBLE_EQ(curve.ks[1], -9.85);
  // Far enough to the right K lies a hair below the multiple of 0.05.
  bool below = false;
  // This matches K values whose fourth decimal is 9 just under a multiple of 0.05, for example
  // 1.0499 instead of 1.05. fmod keeps the sign of a negative K, so only positive K can give 499.
  for (double k : curve.ks)
    below |= std::fabs(k * 10000 - std::round(k * 10000)) < 1e-6 &&
             std::fmod(std::round(k * 10000), 500) == 499;
  EXPECT_TRUE(below);
  // The cut goes toward minus infinity rather than to the nearest value: 1.23456 becomes 1.2345,
  // not 1.2346.
  EXPECT_DOUBLE_EQ(CutTo4(-1.23456), -1.2346);
  EXPECT_DOUBLE_EQ(CutTo4(1.23456), 1.2345);
}

// At a constant 1.5 all 396 points fall on row 168. The first point only places the pen, and each
// of the other 395 points joins the point before it.
TEST(PlotEngine, ConstantIsOneRowOfPixels) {
  Lambdas curve([](double, int&) { return 1.5; });
  Recorder r = draw(curve);
  ASSERT_FALSE(r.events.empty());
  ASSERT_TRUE(std::holds_alternative<Move>(r.events[0])) << "the first point only places the pen";
  EXPECT_EQ(std::get<Move>(r.events[0]).to, QPointF(0, 168));
  EXPECT_EQ(r.lines(), 395);
  const Line first = std::get<Line>(r.events[1]);
  EXPECT_EQ(first.from, QPointF(0, 168));
  EXPECT_EQ(first.to, QPointF(1, 168));
  for (int x = 0; x < 396; ++x) EXPECT_TRUE(isPen(r.image(), x, 168)) << x;
  EXPECT_FALSE(isPen(r.image(), 100, 167));
  EXPECT_FALSE(isPen(r.image(), 100, 169));
}

// For y = K, column c has K = c/20 - 9.9 and row 198 - 20K, which gives 396 - c.
TEST(PlotEngine, DiagonalEntersFromTheBottomCorner) {
  Lambdas curve([](double k, int&) { return k; });
  Recorder r = draw(curve);
  // K = -9.9 lies on the bottom edge (row 396): outside, the pen moves there;
  // the next point is inside and is joined to it.
  EXPECT_EQ(std::get<Move>(r.events[0]).to, QPointF(0, 396));
  const Line entry = std::get<Line>(r.events[1]);
  EXPECT_EQ(entry.from, QPointF(0, 396));
  EXPECT_EQ(entry.to, QPointF(1, 395));
  for (int x = 1; x < 396; ++x) EXPECT_TRUE(isPen(r.image(), x, 396 - x)) << x;
  EXPECT_FALSE(isPen(r.image(), 100, 100));
}

// K*K is inside only while 198 - 20K² > 0, that is |K| < 3.146. K = -3.15 sits at column (9.9 -
// 3.15)*20 = 135, at row -0.45, outside.
TEST(PlotEngine, ParabolaLeavesAndComesBackAtTheTop) {
  Lambdas curve([](double k, int&) { return k * k; });
  Recorder r = draw(curve);
  // Outside points before K = -3.1 only move the pen; the last of them is
  // joined to the first point inside, and the first point outside again is
  // the end of the last line.
  std::vector<Line> lines;
  for (const Event& e : r.events)
    if (auto* l = std::get_if<Line>(&e)) lines.push_back(*l);
  ASSERT_FALSE(lines.empty());
  EXPECT_NEAR(lines.front().from.x(), 135, 1e-9);
  EXPECT_NEAR(lines.front().from.y(), 198 - 20 * 3.15 * 3.15, 1e-9);
  EXPECT_NEAR(lines.front().to.x(), 136, 1e-9);
  EXPECT_NEAR(lines.back().to.x(), 261, 1e-9);
  EXPECT_LT(lines.back().to.y(), 0);
  // The inside columns run from 136 to 260, which is 125 points and 124 joins. One entry line and
  // one exit line make 126 in total.
  EXPECT_EQ(lines.size(), 126u) << "125 points inside, joined, and one line out at each end";
  EXPECT_TRUE(isPen(r.image(), 198, 198)) << "the vertex";
  EXPECT_TRUE(isPen(r.image(), 218, 178));
}

// Code 16 marks a point as skipped without stopping the run. Every K below zero is skipped, so the
// first event is a move near column 198.
TEST(PlotEngine, SkippedPointsLiftThePen) {
  Lambdas curve([](double k, int& code) {
    if (k < 0) code = 16;
    return k < 0 ? 0 : std::sqrt(k);
  });
  Recorder r = draw(curve);
  ASSERT_TRUE(std::holds_alternative<Move>(r.events[0]));
  EXPECT_GE(std::get<Move>(r.events[0]).to.x(), 197.99);
  for (int x = 0; x < 197; ++x)
    for (int y = 0; y < 396; ++y) ASSERT_FALSE(isPen(r.image(), x, y)) << x << "," << y;
}

// The X function returns its Y argument, so the column is 198 + 20*0.1234 = 200.468. The row uses
// the uncut 0.123456.
TEST(PlotEngine, ParametricTakesYCutTo4Decimals) {
  Lambdas curve([](double, int&) { return 0.123456; }, [](double, double y, int&) { return y; });
  Recorder r = draw(curve);
  for (double y : curve.ys) ASSERT_DOUBLE_EQ(y, 0.1234);
  // X from the cut Y, the row from Y as evaluated.
  EXPECT_EQ(std::get<Move>(r.events[0]).to, QPointF(198 + 20 * 0.1234, 198 - 20 * 0.123456));
  EXPECT_EQ(r.lines(), 395);
}

// The percentage runs from K's place between firstK and lastK: K = 0 is halfway, so 50%. The last
// line ends one column short of 9.9, so the last text is 99%.
TEST(PlotEngine, ProgressTexts) {
  Lambdas curve([](double, int&) { return 1.5; });
  Recorder r = draw(curve);
  EXPECT_EQ(PlotRun::startCaption(), "Done...    0 %");
  ASSERT_EQ(r.captions.size(), 395u) << "one after each point drawn with the pen down";
  EXPECT_EQ(r.captions.front(), "Drawing...    0%");
  EXPECT_EQ(r.captions.back(), "Drawing...    99%");
  PlotScale s;
  PlotRun run(s, curve, kPen);
  EXPECT_EQ(run.progressCaption(0), "Drawing...    50%");
  EXPECT_EQ(run.progressCaption(-9.9), "Drawing...    0%");
}

// The lambdas capture c by reference. Code 2 from Y or code 8 from X stops at the very first K,
// before any pen event.
TEST(PlotEngine, CodesOtherThan16StopTheDraw) {
  const struct {
    bool inY;
    PlotRun::Stop stop;
  } cases[] = {{true, PlotRun::Stop::YFormula}, {false, PlotRun::Stop::XFormula}};
  for (const auto& c : cases) {
    Lambdas curve(
        [&](double, int& code) {
          if (c.inY) code = 2;
          return 1.0;
        },
        [&](double k, double, int& code) {
          if (!c.inY) code = 8;
          return k;
        });
    Recorder r;
    PlotRun run(PlotScale{}, curve, kPen);
    EXPECT_EQ(run.runToEnd(r), PlotRun::Step::Stopped);
    EXPECT_EQ(run.stopReason(), c.stop);
    EXPECT_EQ(curve.ks.size(), 1u);
    EXPECT_TRUE(r.events.empty());
  }
  // An exception from the curve also stops the run, with its own reason, Failure.
  Lambdas throwing([](double, int&) -> double { throw std::runtime_error("Wrong Syntax"); });
  Recorder r;
  PlotRun run(PlotScale{}, throwing, kPen);
  EXPECT_EQ(run.runToEnd(r), PlotRun::Step::Stopped);
  EXPECT_EQ(run.stopReason(), PlotRun::Stop::Failure);
}

// Only K = 0 (column 198) gives 1e300, and only K = 1 (column 218) gives NaN. Every other point
// lies on row 198.
TEST(PlotEngine, HugeAndNonFiniteValuesAreOutsidePoints) {
  // A spike to 1e300, then a point with no place, in the middle of a line.
  Lambdas curve([](double k, int&) {
    if (std::fabs(k) < 0.01) return 1e300;
    if (std::fabs(k - 1) < 0.01) return double(NAN);
    return 0.0;
  });
  PlotRun::Step step;
  Recorder r = draw(curve, &step);
  EXPECT_EQ(step, PlotRun::Step::Done);
  // The line up to the spike is clipped to the picture: it reaches the top row.
  bool top = false;
  // The spike's line leaves column 197 upward, so the top row is inked at one of the columns near
  // it.
  for (int x = 196; x <= 199; ++x) top |= isPen(r.image(), x, 0);
  EXPECT_TRUE(top);
  EXPECT_TRUE(isPen(r.image(), 196, 198));
  // After the point with no place the next point only moves the pen.
  EXPECT_FALSE(isPen(r.image(), 218, 198));
  // Column 219 only moves the pen after the NaN point. Its pixel comes from the line to column
  // 220.
  EXPECT_TRUE(isPen(r.image(), 219, 198));
  EXPECT_TRUE(isPen(r.image(), 220, 198));
}

TEST(PlotEngine, PenColourChangesForTheRestOfTheCurve) {
  Lambdas curve([](double, int&) { return 0.0; });
  Recorder r;
  r.fill(Qt::white);
  PlotRun run(PlotScale{}, curve, kPen);
  while (curve.ks.size() < 200) run.step(r);
  run.setPen(kAxes);
  run.runToEnd(r);
  EXPECT_EQ(r.image().pixelColor(50, 198), kPen);
  EXPECT_EQ(r.image().pixelColor(300, 198), kAxes);
}

// ---- the grid, the axes and zoom ----------------------------------------------------------------

TEST(PlotGrid, LinesEveryZoomPixelsFromTheOrigin) {
  // Grid lines sit at 198 ± n*zoom. At zoom 20 that gives 18, 38, ... 378. At zoom 7.5 the half
  // pixels 190.5 and 205.5 show on 191 and 206.
  const struct {
    double zoom;
    std::vector<int> grid;
    std::vector<int> none;
  } cases[] = {
      {20, {18, 38, 178, 218, 378}, {17, 19, 197, 199, 379, 395}},
      {40, {38, 158, 238, 358}, {18, 378}},
      {10, {8, 188, 208, 388}, {7, 389}},
      {7.5, {191, 206, 183, 213}, {190, 192, 205, 207}},
  };
  for (const auto& c : cases) {
    PlotImage img;
    img.fill(kBack);
    PlotScale s;
    s.zoom = c.zoom;
    DrawLines(img, s, kGrid, kAxes);
    // Columns are sampled on row 5 and rows on column 5, away from the axes at 198. The axes
    // colour wins where it crosses the grid.
    for (int v : c.grid) {
      EXPECT_EQ(img.image().pixelColor(v, 5), kGrid) << c.zoom << " column " << v;
      EXPECT_EQ(img.image().pixelColor(5, v), kGrid) << c.zoom << " row " << v;
    }
    for (int v : c.none) {
      EXPECT_EQ(img.image().pixelColor(v, 5), kBack) << c.zoom << " column " << v;
      EXPECT_EQ(img.image().pixelColor(5, v), kBack) << c.zoom << " row " << v;
    }
    EXPECT_EQ(img.image().pixelColor(198, 5), kAxes);
    EXPECT_EQ(img.image().pixelColor(5, 198), kAxes);
    EXPECT_EQ(img.image().pixelColor(198, 198), kAxes);
  }
}

TEST(PlotZoom, PresetsFineFactorsAndThePopupMark) {
  // The first flag gives "40" whatever the second is. The second alone gives "10", and neither
  // gives "20".
  EXPECT_EQ(zoom::PresetText(true, false), "40");
  EXPECT_EQ(zoom::PresetText(true, true), "40");
  EXPECT_EQ(zoom::PresetText(false, true), "10");
  EXPECT_EQ(zoom::PresetText(false, false), "20");

  const struct {
    const char* answer;
    std::optional<double> factor;
  } fine[] = {{"7.5", 7.5},
              {"5abc", 5},
              {"5", 5},
              {"100", 100},
              {"40", 40},
              {"abc", std::nullopt},
              {"0", std::nullopt},
              {"200", std::nullopt},
              {"4.99", std::nullopt},
              {"100.5", std::nullopt}};
  // The leading number of the text is read, so "5abc" gives 5. Factors outside 5 to 100 and texts
  // with no number give nullopt.
  for (const auto& c : fine) EXPECT_EQ(zoom::FineFactor(c.answer), c.factor) << c.answer;

  const struct {
    const char* text;
    const char* item;
  } marks[] = {{"20", "mnudef2"},
               {"10", "mnuzout2"},
               {"40", "mnuzin2"},
               {"7.5", "mnifinezoom2"},
               {"40.0", "mnifinezoom2"}};
  // Only the exact texts "20", "10" and "40" pick their preset items. "40.0" and any other text
  // fall to the fine zoom item.
  for (const auto& c : marks) EXPECT_EQ(zoom::PopupItem(c.text), c.item) << c.text;
}

// At zoom 40, firstK is -198/40 = -4.95 and 1.5 lands on row 198 - 40*1.5 = 138.
TEST(PlotZoom, ZoomScalesTheCurve) {
  Lambdas curve([](double, int&) { return 1.5; });
  Recorder r = draw(curve, nullptr, 40);
  EXPECT_EQ(curve.ks.size(), 396u);
  EXPECT_DOUBLE_EQ(curve.ks.front(), -4.95);
  for (int x = 0; x < 396; ++x) ASSERT_TRUE(isPen(r.image(), x, 138)) << x;
}

// ---- the evaluator's formulas -------------------------------------------------------------------

// Curves through the program's Evaluator, each checked at points worked out by
// hand: a constant, the diagonal, a parabola, a half-defined root, a circle.
TEST(PlotFormulas, EvaluatedCurves) {
  Evaluator ev;
  {
    EvaluatorCurve c(ev, "1.5", "K");
    Recorder r = draw(c);
    for (int x = 0; x < 396; ++x) ASSERT_TRUE(isPen(r.image(), x, 168)) << x;
  }
  {
    EvaluatorCurve c(ev, "K", "K");
    Recorder r = draw(c);
    for (int x = 1; x < 396; ++x) ASSERT_TRUE(isPen(r.image(), x, 396 - x)) << x;
  }
  {
    // A lower-case k is also taken as the variable.
    EvaluatorCurve c(ev, "k*k", "K");
    Recorder r = draw(c);
    EXPECT_TRUE(isPen(r.image(), 198, 198));
    EXPECT_TRUE(isPen(r.image(), 218, 178));
    EXPECT_TRUE(isPen(r.image(), 178, 178));
  }
  {
    EvaluatorCurve c(ev, "SqrK", "K");
    Recorder r = draw(c);
    ASSERT_TRUE(std::holds_alternative<Move>(r.events[0]));
    // Column 196 is K = -0.1, where the root is undefined, so the whole column stays empty.
    for (int y = 0; y < 396; ++y) ASSERT_FALSE(isPen(r.image(), 196, y));
    EXPECT_TRUE(isPen(r.image(), 218, 178));  // sqrt(1) = 1
  }
  {
    // A circle of radius 5 drawn as a parametric curve (Y in the X formula).
    EvaluatorCurve c(ev, "5*SinK", "Sqr(25-Y*Y)");
    PlotRun::Step step;
    Recorder r = draw(c, &step);
    EXPECT_EQ(step, PlotRun::Step::Done);
    EXPECT_TRUE(isPen(r.image(), 298, 198));
    // At K = 0.5, Y = 5 sin 0.5 = 2.397, which gives row 198 - 47.9 = 150. X = sqrt(25 - 5.746) =
    // 4.388, which gives column 285.8, so 286.
    EXPECT_TRUE(isPen(r.image(), 286, 150));  // K = 0.5
  }
}

// The root is defined only for |K| ≥ 1. That is column 178 and below, and column 218 and above.
TEST(PlotFormulas, UndefinedStretchesStayEmpty) {
  Evaluator ev;
  EvaluatorCurve c(ev, "Sqr(K*K-1)", "K");
  Recorder r;
  r.fill(kBack);
  DrawLines(r, PlotScale{}, kGrid, kAxes);
  PlotRun run(PlotScale{}, c, kPen);
  EXPECT_EQ(run.runToEnd(r), PlotRun::Step::Done);
  // The two branches are not joined: the x axis keeps its colour between them.
  for (int x = 180; x <= 216; ++x) EXPECT_EQ(r.image().pixelColor(x, 198), kAxes) << x;
  EXPECT_TRUE(isPen(r.image(), 178, 198));
  EXPECT_TRUE(isPen(r.image(), 218, 198));
}

TEST(PlotFormulas, SteepCurveFinishesNormally) {
  Evaluator ev;
  // Exp(10K) passes row 0 once 20e^(10K) > 198, that is for K > 0.229, around column 203.
  EvaluatorCurve c(ev, "Exp(10*K)", "K");
  PlotRun::Step step;
  Recorder r = draw(c, &step);
  EXPECT_EQ(step, PlotRun::Step::Done);
  bool top = false;
  for (int x = 198; x < 210; ++x) top |= isPen(r.image(), x, 0);
  EXPECT_TRUE(top) << "the curve leaves through the top row";
  // An input error stops: the Y formula's and the X formula's.
  EvaluatorCurve badY(ev, "Sin(K", "K");
  PlotRun runY(PlotScale{}, badY, kPen);
  Recorder rY;
  EXPECT_EQ(runY.runToEnd(rY), PlotRun::Step::Stopped);
  EXPECT_EQ(runY.stopReason(), PlotRun::Stop::YFormula);
  EvaluatorCurve badX(ev, "K", "K)");
  PlotRun runX(PlotScale{}, badX, kPen);
  // The same recorder serves both stopped runs, since neither records an event.
  EXPECT_EQ(runX.runToEnd(rY), PlotRun::Step::Stopped);
  EXPECT_EQ(runX.stopReason(), PlotRun::Stop::XFormula);
}

TEST(PlotFormulas, DrawCaption) {
  // Only the first two strings reach the caption, as the Y and X formulas.
  EXPECT_EQ(DrawCaption({"SinK", "K", "", "1", "1", "OK"}), "Graph Mode  Y = SinK for X = K");
}

}  // namespace
