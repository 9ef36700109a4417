// A formula as an integral samples it. In double precision where its digits
// hold; where rounding leaves them in doubt (beside a removable singular
// point: 1-cos(x) beside 0 keeps few digits and x^2 underflows below
// 1.5e-162) or leaves no value at all (exp(x)-1 rounds to 0 below 1.1e-16
// in x/(exp(x)-1)), computed again with more precision (precision.h), and a
// point no precision within reach gives a value at has none. With more
// precision a stretch without value that rounding made shrinks towards its
// singular point, and one that f truly has stays: the integration asks
// settlesFiner at its edge to tell them apart (quadrature.h). Where the
// formula is a sum, only its terms in doubt are computed again: beside the
// removable point of one term of forty, one term costs the more precise
// arithmetic, not forty.
//
// Each value carries the bound of its rounding (rounding.h) wherever the
// formula is not proven defined over the whole range (every removable point
// makes the proof fail there) or a preview point already shows few digits;
// elsewhere the values are the plain ones, at their plain cost.
#pragma once

#include <vector>

#include "orveval/formulasteps.h"
#include "orveval/precision.h"
#include "orveval/program.h"

namespace orveval {

// What one value of p costs in double precision, in operations of
// arithmetic (the unit of pointBudget): a function of the library or a
// power costs several times a sum or a product, a step or a bend (int, fix,
// sgn, abs) or a square root no more.
long pointWork(const Program& p);

class FormulaIntegrand {
 public:
  // p over the range from lo to hi (either way round), with values computed
  // again with more precision while their cost stays within budget points.
  FormulaIntegrand(const Program& p, EvalContext& ctx, double lo, double hi, long budget);

  // The values at the preview's points, which also tell whether the values
  // carry their bounds and the function's size, against which a value's
  // error counts where the value itself is small.
  void preview(const double* x, double* y, int n);

  double operator()(double x) const;
  void operator()(const double* x, double* y, int n) const;
  // The slopes at the n points x and how far each moves within within[i]
  // of its point (slopeWithin), into d and e; false for a formula that reads
  // the clock or the random generator.
  bool slopes(const double* x, const double* within, double* d, double* e, int n) const;
  // Whether f has a value at x with far more precision than it is sampled.
  bool settlesFiner(double x) const;
  // Where the formula steps or bends (formulasteps.h).
  const StepFinder& steps() const { return steps_; }
  // What the values with more precision, the bounds of the values' rounding,
  // the slopes and the parts of the formula that find its steps cost, in
  // points of the budget beyond the points themselves.
  long work() const { return work_ + static_cast<long>(boundWork_) + steps_.evaluations(); }

 private:
  // The value at x, where the double's, y, is in doubt or not finite,
  // climbing the ladder of precisions from rung from on, and the rung that
  // settled it (or, with the budget spent, where the climb stopped); NaN
  // and the rung past the last where none within reach settles it.
  struct Refined {
    double v;
    int rung;
  };
  Refined refined(double x, double y, int from) const;
  // The n values y at x (ascending) whose bounds are in errors_, those in
  // doubt computed again. Beside a removable point the values in doubt come
  // in a run, rounding taking more digits the nearer the point, up to all of
  // them: a run is climbed inwards from both its ends, each value starting
  // where its neighbour outside settled, and past the first value on a side
  // that no precision within reach settles, the values nearer the point are
  // beyond reach too: they have none, without being computed again (the
  // integration tells that stretch from a gap at its edge, settlesFiner).
  // Where not sized, only the values that are not finite are in doubt (the
  // points show no size yet to judge the others' rounding against).
  void refineRuns(const double* x, double* y, int n, bool sized) const;
  // Whether a value with the error bound e keeps the digits that count,
  // or, for one of share terms of a sum, its share of them.
  bool settled(double v, double e, double share = 1) const;
  // Whether the budget has room for a value in the precision w of a formula
  // of ops operations, calls of which call the library or raise to a power,
  // and if so the value's cost taken from it.
  bool spend(Wider w, long ops, long calls) const;
  // A term of the sum the formula is, with its sign.
  struct Term {
    Program p;
    double sign;
    long calls;
  };
  // The formula's terms where it is a sum of a few (split once, when first
  // asked); false where it is none.
  bool terms() const;
  // The value at x computed term by term, only the terms in doubt with more
  // precision, each climbing the ladder from rung from on: as refined, or
  // rung -1 where the terms do not settle the sum (a term beyond the
  // largest double, or terms that cancel), which the whole formula then
  // does.
  Refined refinedByTerms(double x, double y, int from) const;
  // The cost of the bounds of n values, taken from the budget.
  void bound(int n) const;

  const Program& p_;
  EvalContext& ctx_;
  double lo_, hi_;
  long budget_;
  // What a point of the budget costs, in operations of arithmetic
  // (pointBudget): the formula's work and the quadrature's around it.
  double perPoint_;
  long calls_ = 0;  // the operations that call the library (and powers)
  FormulaSteps steps_;
  bool bounded_ = false;  // values carry their bounds
  double scale_ = 0;      // the function's mean size at the preview's points
  // The largest size of a settled value given so far: with the preview's
  // mean size, the function's size against which a value's rounding counts
  // (beside a narrow feature whose tail at most the preview's points see,
  // where the function cancels to 0: sgn(x)*exp(-abs(x))+exp(-abs(x))).
  mutable double largest_ = 0;
  mutable long work_ = 0;
  mutable double boundWork_ = 0;
  mutable std::vector<double> errors_;
  mutable std::vector<Term> terms_;
  mutable bool split_ = false;
};

}  // namespace orveval
