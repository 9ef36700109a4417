// The range scan of the Function Analyze window: x walks from Xmin towards
// Xmax by a fixed step, and a per-step test decides at each x whether the scan
// has found what it looks for (a root, a critical point, an intersection).
//
// A step puts the text of x into the formula text and hands it to the
// evaluator control, so the per-step work is kept cheap: the number's text is
// written into a fixed buffer, the formula is pre-split at its variable and
// the step's text is assembled into one reused buffer.
#pragma once

#include "formula/formulatemplate.h"
#include "formula/numbertext.h"
#include "orveval/formulacontrol.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// The test a scan makes at each x. It throws (the control's error, a number
// that cannot be read) when the step cannot be evaluated.
class StepTest {
 public:
  virtual ~StepTest() = default;
  // xText: the text of x as formula::Number writes it.
  virtual bool test(double x, std::string_view xText) = 0;
};

// The walk. While it runs, x starts at Xmin and grows by repeated addition of
// the step; the walk goes on while x <= Xmax (x >= Xmax for a negative step).
class ScanEngine {
 public:
  enum class State {
    Running,   // more steps to go
    Hit,       // the test held at x
    NotFound,  // the walk passed the end without a hit
    Failed,    // a step could not be evaluated, or the walk cannot be computed
    Refused,   // the step does not move x
    Stopped,   // stopped from outside
  };

  ScanEngine(double xmin, double xmax, double step, StepTest& test);

  // Runs steps until the walk ends or the budget is spent (checked after the
  // first step, then after ever more, at most every few hundred); returns the
  // state reached.
  State run(std::chrono::nanoseconds budget);
  // Runs the walk to its end.
  State runToEnd();
  // Ends the walk before its next step.
  void stop() { stopRequested_ = true; }

  State state() const { return state_; }
  // The current x (the hit's x after a hit) and its text.
  double x() const { return x_; }
  QString xText() const { return QString::fromLatin1(xText_, static_cast<qsizetype>(xLen_)); }
  // Progress of the last step, 0 to 100; whether any step ran.
  int progress() const { return progress_; }
  bool anyStep() const { return steps_ > 0; }
  long long steps() const { return steps_; }

 private:
  State runSteps(long long maxSteps);

  double xmin_, xmax_, step_, x_;
  StepTest& test_;
  State state_ = State::Running;
  bool stopRequested_ = false;
  int progress_ = 0;
  long long steps_ = 0;
  char xText_[formula::kNumberTextSize] = {};
  std::size_t xLen_ = 0;
};

// The control a step uses; a missing control fails like a refused text.
orveval::FormulaControl& UseControl(orveval::FormulaControl* c);

// Roots: the formula at x rounds to 0 at 3 decimals (halves to even).
class RootStep : public StepTest {
 public:
  RootStep(orveval::FormulaControl* c, formula::FormulaTemplate f) : c_(c), f_(std::move(f)) {}
  bool test(double x, std::string_view xText) override;
  const formula::FormulaTemplate& formula() const { return f_; }

 private:
  orveval::FormulaControl* c_;
  formula::FormulaTemplate f_;
  std::string buf_;
};

// Critical points: after "Push(" x ")", the value of "diff(" formula ")"
// rounds to 0 at 3 decimals. The derivative's text is the same at every step.
// The control is told that the test needs no more of the derivative than
// that (the value read may be right to that test only).
class CriticalStep : public StepTest {
 public:
  CriticalStep(orveval::FormulaControl* c, const QString& formula);
  bool test(double x, std::string_view xText) override;
  double last = 0;  // the last derivative read

 private:
  orveval::FormulaControl* c_;
  std::string diff_, push_;
};

// Intersections: both formulas have finite values at x that are equal once
// rounded to 2 decimals.
class IntersectionStep : public StepTest {
 public:
  IntersectionStep(orveval::FormulaControl* c1, orveval::FormulaControl* c2,
                   formula::FormulaTemplate f1, formula::FormulaTemplate f2)
      : c1_(c1), c2_(c2), f1_(std::move(f1)), f2_(std::move(f2)) {}
  bool test(double x, std::string_view xText) override;
  const formula::FormulaTemplate& formula1() const { return f1_; }
  const formula::FormulaTemplate& formula2() const { return f2_; }
  double last1 = 0, last2 = 0;  // the last values read

 private:
  orveval::FormulaControl *c1_, *c2_;
  formula::FormulaTemplate f1_, f2_;
  std::string buf1_, buf2_;
};

}  // namespace analysis
