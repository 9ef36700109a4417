// Definite integrals of a function of one variable over a finite range.
//
// A first look over the whole range (given samples such as a preview's, points
// stepping towards each end down to the end's own precision, and points less
// than 1/1000 of the range apart wherever the function is not proven defined)
// splits it where the function has its mass, jumps, rises above its neighbours,
// has no value, and at a kink next to an end (survey.h). The panels are then
// refined adaptively with a 21-point Gauss-Kronrod rule, the panel with the
// largest error estimate first, split where its values show a jump or a kink
// and halved otherwise; where refinement towards a singular point converges
// slowly, the integrals of the successive levels are extrapolated with the
// epsilon algorithm. Every value the integration has seen (the first look's,
// the searches', the nodes of the panels split before) stays with the panel it
// falls in: before a result is believed each panel is compared with them
// (panel.h), and one that misses a value is split there. A point without a
// value, met anywhere, is a single singular point integrated around, or the
// integral does not exist. No point is ever sampled at an end of the range or
// of a panel: the nodes near an end are placed by their distance from it.
#pragma once

#include <concepts>
#include <cstddef>
#include <limits>
#include <vector>

namespace orveval {

// A callable by reference, without allocation: f(x) for one point, and, where
// f has it, f(x, y, n) for the n points x[0..n) at once, into y[0..n), each
// value the same as f(x[i]) would give. The integration asks for many points
// at once wherever it knows them in advance (a panel's nodes, the looks at
// the ends); for an f without the call for many, one point at a time. An f
// that computes some values at a far higher cost than others (with more
// precision) says, where it has f.work(), how much that cost so far in
// points, beyond one a point; the budget counts it. An f with
// f.slopes(x, within, d, e, n) gives its slopes at the n points x and how far
// each can move within within[i] of its point (as slopeWithin in program.h),
// true where it could: a panel's values are then carried from the doubles
// its nodes round to onto the nodes themselves along the slopes.
class Integrand {
 public:
  template <class F>
  explicit Integrand(const F& f)
      : obj_(&f), call_([](const void* o, double x) { return (*static_cast<const F*>(o))(x); }) {
    if constexpr (requires(const F& g, const double* x, double* y, int n) { g(x, y, n); })
      many_ = [](const void* o, const double* x, double* y, int n) {
        (*static_cast<const F*>(o))(x, y, n);
      };
    if constexpr (requires(const F& g) { g.work(); })
      work_ = [](const void* o) { return static_cast<long>(static_cast<const F*>(o)->work()); };
    if constexpr (requires(const F& g, const double* x, double* d, int n) {
                    { g.slopes(x, x, d, d, n) } -> std::same_as<bool>;
                  })
      slopes_ = [](const void* o, const double* x, const double* within, double* d, double* e,
                   int n) { return static_cast<const F*>(o)->slopes(x, within, d, e, n); };
  }
  double operator()(double x) const { return call_(obj_, x); }
  void operator()(const double* x, double* y, int n) const {
    if (many_) return many_(obj_, x, y, n);
    for (int i = 0; i < n; ++i) y[i] = call_(obj_, x[i]);
  }
  long work() const { return work_ ? work_(obj_) : 0; }
  bool slopes(const double* x, const double* within, double* d, double* e, int n) const {
    return slopes_ && slopes_(obj_, x, within, d, e, n);
  }

 private:
  const void* obj_;
  double (*call_)(const void*, double);
  void (*many_)(const void*, const double*, double*, int) = nullptr;
  long (*work_)(const void*) = nullptr;
  bool (*slopes_)(const void*, const double*, const double*, double*, double*, int) = nullptr;
};

struct QuadratureResult {
  enum Status { Converged, NonFinite, NotConverged } status;
  double value;  // the integral from a to b (negative for b < a)
  double error;  // the estimate of its absolute error
  int evaluations;
};

// Whether f is proven to have a finite value at every double from lo to hi
// (a formula evaluated over the interval), a callable by reference: true
// only where it is proven.
class DefinedProof {
 public:
  template <class F>
  explicit DefinedProof(const F& f)
      : obj_(&f), call_([](const void* o, double lo, double hi) {
          return (*static_cast<const F*>(o))(lo, hi);
        }) {}
  bool operator()(double lo, double hi) const { return call_(obj_, lo, hi); }

 private:
  const void* obj_;
  bool (*call_)(const void*, double, double);
};

// Whether f, which had no value at x, has one there when computed with far
// more precision (precision.h): where so, the missing value was rounding
// (exp(x)-1 rounds to 0 beside 0 in x/(exp(x)-1)), not a gap of f's. A
// callable by reference.
class RoundingCheck {
 public:
  template <class F>
  explicit RoundingCheck(const F& f)
      : obj_(&f), call_([](const void* o, double x) { return (*static_cast<const F*>(o))(x); }) {}
  bool operator()(double x) const { return call_(obj_, x); }

 private:
  const void* obj_;
  bool (*call_)(const void*, double);
};

// A place where f's formula steps (a jump of int, fix or sgn) or bends (a
// kink of abs).
struct Crossing {
  double x;   // the first double past it
  bool jump;  // a step, not a bend
};

// Where f steps or bends as its formula shows (formulasteps.h): a jump of
// int(x) at a whole number, a kink of abs(sin(x)) at a multiple of pi.
class StepFinder {
 public:
  virtual ~StepFinder() = default;
  // The first double past the one place between l and r; NaN where the
  // formula shows no single one there.
  virtual double locate(double l, double r) const = 0;
  // Every place strictly between lo and hi where the formula steps or
  // bends, ascending, into out; false where finding them would take more
  // than most evaluations, or the formula has none.
  virtual bool crossings(double lo, double hi, long most, std::vector<Crossing>& out) const = 0;
};

// Samples of f already taken across (a, b), ascending and strictly inside:
// the preview the control draws. The first look starts from them instead of
// taking its own. Where defined does not prove f defined (nowhere, without
// it), the first look samples it closely (domainlook.h), spending at most
// lookWork evaluations of f on that (a proof counting as a few). Where
// finer tells a stretch without value from rounding, one that shrinks to a
// point with more precision is the neighbourhood of a singular point, where
// f takes the values beside it; without finer, every stretch without value
// is one. Where steps knows where f's formula steps or bends, the first look
// splits the range at every such place, and a jump or a kink is looked for
// there before it is looked for by halving.
struct Samples {
  const double* x = nullptr;
  const double* y = nullptr;
  int count = 0;
  const DefinedProof* defined = nullptr;
  int lookWork = std::numeric_limits<int>::max();
  const RoundingCheck* finer = nullptr;
  const StepFinder* steps = nullptr;
};

// The points a run may sample unless the caller allows fewer or more: the
// work grows while the error estimate still falls, up to this.
constexpr int kMaxEvaluations = 2'000'000;

// What the quadrature spends around each point it samples besides the
// formula (the panel's rule, the comparison with the values seen, the
// heaps), in operations of arithmetic: the budget's unit beside the
// formula's own work.
inline constexpr int kPointOverhead = 34;

// The points one integral of a formula whose value costs this many
// operations of arithmetic (pointWork in formulaintegrand.h) may sample:
// about 50 ms of work on a current desktop, a long formula getting fewer.
int pointBudget(std::size_t formulaWork);

// The integral of f from a to b (a and b finite; b < a gives the negated
// integral over b..a; a == b gives 0). Target: an error of 1e-12 relative, or
// what double precision allows for the function's own magnitude when the
// integral cancels to nearly nothing (a few hundred units of rounding of the
// integral of |f|). Converged only when the error estimate is within ten times
// that target.
// NonFinite when f has no finite value on a stretch of the range (a single
// point without a value is a singular point and is integrated around), or
// the look for such stretches needs more work than the samples allow;
// NotConverged when the target was not met: a divergent integral, or the
// budget spent, or the estimate no longer falling.
QuadratureResult integrate(const Integrand& f, double a, double b,
                           int maxEvaluations = kMaxEvaluations, Samples look = {});

}  // namespace orveval
