// Definite integrals of a function of one variable over a finite range:
// globally adaptive Gauss-Kronrod (21 points per panel; the panel with the
// largest error estimate is halved until the sum of the estimates meets the
// target), with tanh-sinh for a panel at an end of the range that keeps the
// error up (an integrable endpoint singularity).
#pragma once

namespace orveval {

// A callable by reference, without allocation.
class Integrand {
 public:
  template <class F>
  explicit Integrand(const F& f)
      : obj_(&f), call_([](const void* o, double x) { return (*static_cast<const F*>(o))(x); }) {}
  double operator()(double x) const { return call_(obj_, x); }

 private:
  const void* obj_;
  double (*call_)(const void*, double);
};

struct QuadratureResult {
  enum Status { Converged, NonFinite, NotConverged } status;
  double value;  // the integral from a to b (negative for b < a)
  double error;  // the estimate of its absolute error
  int evaluations;
};

// The panel budget: a run that needs more panels has not converged.
constexpr int kMaxPanels = 4000;
// The points a run may sample unless the caller allows fewer (every panel
// and every tanh-sinh attempt included).
constexpr int kMaxEvaluations = 200000;

// The integral of f from a to b (a and b finite; b < a gives the negated
// integral over b..a; a == b gives 0). Target absolute error:
// max(1e-11, 1e-12 * |I|, 100 * eps * integral of |f|), the last term being
// what double precision allows for the function's own magnitude.
// NonFinite when f is not finite at a point it was sampled at; NotConverged
// when the target was not met within the budgets (a divergent integral, a pole
// inside the range).
QuadratureResult integrate(const Integrand& f, double a, double b,
                           int maxEvaluations = kMaxEvaluations);

}  // namespace orveval
