// Where a formula steps or bends: each int, fix or sgn in it jumps where its
// argument crosses from one stair to the next, and each abs bends where its
// argument crosses 0. The argument is a smooth function of x computed by a
// part of the formula, so the crossing is found by the secant rule on that
// part, in a dozen of its evaluations, where halving the formula towards
// the jump takes fifty: over a range with thousands of stairs (int(x) over
// [0, 10000], sgn(sin(x)) over thousands of periods) that is most of the
// work.
#pragma once

#include <vector>

#include "orveval/program.h"
#include "orveval/quadrature.h"

namespace orveval {

class FormulaSteps final : public StepFinder {
 public:
  explicit FormulaSteps(const Program& p);

  // The one place between l and r (l < r) where the argument of one of the
  // formula's steps or kinks changes stair, as computed: the first double
  // past it. NaN where none changes, where one changes by more than a stair
  // or more than one changes (the caller halves then), or where the
  // formula reads the clock or the random generator.
  double locate(double l, double r) const override;
  // Every such place between lo and hi: each argument sampled on a grid made
  // finer until no two neighbouring points lie more than a stair apart and
  // kPointsPerStair points stand for each stair crossed, then each crossing
  // located.
  bool crossings(double lo, double hi, long most, std::vector<Crossing>& out) const override;
  // The evaluations of parts of the formula so far.
  long evaluations() const { return evaluations_; }

 private:
  struct Step {
    Program argument;  // the part of the formula that computes the argument
    Fn fn;
  };
  // The stair of the argument's value g: its whole part for int and fix,
  // its sign for sgn and abs.
  static double stair(Fn fn, double g);
  // Whether the values g of an argument, with its slopes, on a grid of n
  // points h apart show every crossing: neighbours lie at most a stair
  // apart, and where they lie on one stair the argument runs one way
  // between them or cannot reach the stair's edge.
  static bool resolves(Fn fn, const double* g, const double* slope, double h, long n);
  // The crossing of the argument of s from the stair of its value at l to
  // that at r, onto the boundary between them.
  double cross(const Step& s, double l, double gl, double r, double gr) const;
  double at(const Step& s, double x) const;

  std::vector<Step> steps_;
  mutable EvalContext ctx_;
  mutable long evaluations_ = 0;
};

}  // namespace orveval
