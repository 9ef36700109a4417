#include "orveval/quadrature.h"

#include <algorithm>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <cfloat>
#include <cmath>
#include <vector>

namespace orveval {

namespace {

constexpr double kEps = DBL_EPSILON;

struct Panel {
  double a, b;
  double value, error, resabs;
  int depth;
  bool frozen;  // integrated by tanh-sinh: not split again
};

struct LessError {
  bool operator()(const Panel& x, const Panel& y) const { return x.error < y.error; }
};

struct NonFinite {};

// One 21-point Gauss-Kronrod panel with its embedded 10-point Gauss rule. The
// error estimate is the classic one for this pair: the Kronrod-Gauss
// difference scaled against the spread of the values, and never below what
// rounding leaves in the sum. False when a sampled value is not finite.
bool kronrod(const Integrand& f, double a, double b, Panel& p, int& evaluations) {
  using GK = boost::math::quadrature::gauss_kronrod<double, 21>;
  using G = boost::math::quadrature::gauss<double, 10>;
  const auto& xk = GK::abscissa();
  const auto& wk = GK::weights();
  const auto& wg = G::weights();
  const double c = a + 0.5 * (b - a), h = 0.5 * (b - a);
  double fv1[11], fv2[11];
  const double fc = f(c);
  if (!std::isfinite(fc)) return false;
  double resk = fc * wk[0], resg = 0, resabs = std::fabs(fc) * wk[0];
  for (int j = 1; j < 11; ++j) {
    const double dx = h * xk[j];
    const double f1 = f(c - dx), f2 = f(c + dx);
    if (!std::isfinite(f1) || !std::isfinite(f2)) return false;
    fv1[j] = f1;
    fv2[j] = f2;
    resk += wk[j] * (f1 + f2);
    resabs += wk[j] * (std::fabs(f1) + std::fabs(f2));
    if (j % 2 == 1) resg += wg[j / 2] * (f1 + f2);
  }
  evaluations += 21;
  const double mean = resk * 0.5;
  double resasc = wk[0] * std::fabs(fc - mean);
  for (int j = 1; j < 11; ++j)
    resasc += wk[j] * (std::fabs(fv1[j] - mean) + std::fabs(fv2[j] - mean));
  p.a = a;
  p.b = b;
  p.value = resk * h;
  p.resabs = resabs * h;
  resasc *= h;
  double err = std::fabs((resk - resg) * h);
  if (resasc != 0 && err != 0) err = resasc * std::min(1.0, std::pow(200 * err / resasc, 1.5));
  if (p.resabs > DBL_MIN / (50 * kEps)) err = std::max(50 * kEps * p.resabs, err);
  p.error = err;
  p.frozen = false;
  if (!std::isfinite(p.value) || !std::isfinite(err)) return false;
  return true;
}

// tanh-sinh over a panel at an end of the range; false when it does not reach
// the wanted error or disagrees with the panel's own estimate.
bool tanhSinh(const Integrand& f, const Panel& w, double wanted, Panel& out, int& evaluations,
              int maxEvaluations) {
  static boost::math::quadrature::tanh_sinh<double> rule(10);
  const double width = w.b - w.a;
  if (!(width > 1e-280 && width > 1e-12 * std::max(std::fabs(w.a), std::fabs(w.b)))) return false;
  double err = 0, l1 = 0;
  double v = 0;
  try {
    // The form that also passes the distance to the nearer end: it places
    // its points without the end-point checks of the one-argument form, and
    // a point that rounds onto an end simply fails this attempt.
    v = rule.integrate(
        [&](double x, double) {
          if (++evaluations > maxEvaluations) throw NonFinite{};
          const double y = f(x);
          if (!std::isfinite(y)) throw NonFinite{};
          return y;
        },
        w.a, w.b, 1e-14, &err, &l1);
  } catch (...) { return false; }
  if (!std::isfinite(v) || !std::isfinite(err)) return false;
  // The rule's estimate is the change from its previous level; each level
  // about squares the relative error, so the result is far better than that
  // change once the change is small.
  const double rel = err / std::max(std::fabs(v), DBL_MIN);
  const double estimate = std::max(err * std::min(1.0, 1000 * rel), 50 * kEps * std::fabs(l1));
  if (estimate > wanted) return false;
  // A divergent integral can look settled to the rule (it sums up to the
  // nearest point it samples); the panel's own estimate tells it apart.
  if (std::fabs(v - w.value) > 2 * w.error + err) return false;
  out = w;
  out.value = v;
  out.error = estimate;
  out.resabs = std::fabs(l1);
  out.frozen = true;
  return true;
}

// A panel at an end of the range where the integrand has an algebraic
// singularity, (end - x)^alpha: the integrals over successive halvings
// towards the end shrink by a constant ratio, so the part next to the end,
// which double precision cannot resolve, is the sum of a geometric series.
// The ratio is taken from three halvings and sharpened by Richardson
// extrapolation (its deviation falls with the width). False when the
// integrals do not shrink geometrically or the tail is not known well enough.
bool geometricTail(const Integrand& f, const Panel& w, bool atHigh, double wanted, Panel& out,
                   int& evaluations) {
  const double h = w.b - w.a;
  double edge[4];  // the cut points from the far side of the panel towards its end
  for (int k = 0; k < 4; ++k) {
    const double d = h / (1 << k);
    edge[k] = atHigh ? w.b - d : w.a + d;
  }
  double j[3], err = 0, l1 = 0;
  for (int k = 0; k < 3; ++k) {
    Panel p;
    const double x0 = std::min(edge[k], edge[k + 1]), x1 = std::max(edge[k], edge[k + 1]);
    if (!(x0 < x1) || !kronrod(f, x0, x1, p, evaluations)) return false;
    j[k] = p.value;
    err += p.error;
    l1 += p.resabs;
  }
  if (j[0] == 0 || j[1] == 0) return false;
  const double r1 = j[1] / j[0], r2 = j[2] / j[1];
  const double r = 2 * r2 - r1;
  if (!(r1 > 0 && r2 > 0 && r > 0 && r < 0.999)) return false;
  const double tail = j[2] * r / (1 - r);
  const double tailErr = std::fabs(j[2] * (r - r2)) / ((1 - r) * (1 - r));
  const double estimate = err + tailErr + 50 * kEps * std::fabs(tail);
  if (!std::isfinite(tail) || estimate > wanted) return false;
  out = w;
  out.value = j[0] + j[1] + j[2] + tail;
  out.error = estimate;
  out.resabs = l1 + std::fabs(tail);
  out.frozen = true;
  return true;
}

double target(double total, double l1) {
  return std::max({1e-11, 1e-12 * std::fabs(total), 100 * kEps * l1});
}

}  // namespace

QuadratureResult integrate(const Integrand& f, double a, double b, int maxEvaluations) {
  QuadratureResult r{QuadratureResult::Converged, 0, 0, 0};
  if (a == b) return r;
  double sign = 1;
  if (b < a) {
    std::swap(a, b);
    sign = -1;
  }
  if (!std::isfinite(b - a)) {
    r.status = QuadratureResult::NotConverged;
    return r;
  }
  const double lo = a, hi = b;
  std::vector<Panel> heap;
  heap.reserve(64);
  Panel first;
  if (!kronrod(f, lo, hi, first, r.evaluations)) {
    r.status = QuadratureResult::NonFinite;
    return r;
  }
  first.depth = 0;
  heap.push_back(first);
  double total = first.value, err = first.error, l1 = first.resabs;
  int tanhTries = 0;
  for (;;) {
    if (err <= target(total, l1)) {
      // The running sums drift; check with fresh ones before stopping.
      total = err = l1 = 0;
      for (const Panel& p : heap) total += p.value, err += p.error, l1 += p.resabs;
      if (err <= target(total, l1)) break;
    }
    if (static_cast<int>(heap.size()) >= kMaxPanels || r.evaluations + 42 > maxEvaluations) {
      r.status = QuadratureResult::NotConverged;
      break;
    }
    std::pop_heap(heap.begin(), heap.end(), LessError());
    const Panel w = heap.back();
    heap.pop_back();
    if (w.frozen) {
      heap.push_back(w);
      r.status = QuadratureResult::NotConverged;
      break;
    }
    const bool atEnd = w.a == lo || w.b == hi;
    if (atEnd && w.depth >= 10 && w.depth % 10 == 0 && tanhTries < 3) {
      ++tanhTries;
      Panel t;
      const double wanted = 0.25 * target(total, l1);
      if (tanhSinh(f, w, wanted, t, r.evaluations, maxEvaluations) ||
          (w.depth >= 20 && geometricTail(f, w, w.b == hi, wanted, t, r.evaluations))) {
        total += t.value - w.value;
        err += t.error - w.error;
        l1 += t.resabs - w.resabs;
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), LessError());
        continue;
      }
    }
    const double mid = w.a + 0.5 * (w.b - w.a);
    if (!(w.a < mid && mid < w.b)) {  // the panel cannot shrink any further
      heap.push_back(w);
      r.status = QuadratureResult::NotConverged;
      break;
    }
    Panel left, right;
    if (!kronrod(f, w.a, mid, left, r.evaluations) || !kronrod(f, mid, w.b, right, r.evaluations)) {
      r.status = QuadratureResult::NonFinite;
      return r;
    }
    left.depth = right.depth = w.depth + 1;
    total += left.value + right.value - w.value;
    err += left.error + right.error - w.error;
    l1 += left.resabs + right.resabs - w.resabs;
    heap.push_back(left);
    std::push_heap(heap.begin(), heap.end(), LessError());
    heap.push_back(right);
    std::push_heap(heap.begin(), heap.end(), LessError());
  }
  // Compensated sum of the panels, smallest first.
  std::sort(heap.begin(), heap.end(),
            [](const Panel& x, const Panel& y) { return std::fabs(x.value) < std::fabs(y.value); });
  double sum = 0, comp = 0, errSum = 0;
  for (const Panel& p : heap) {
    const double t = sum + p.value;
    comp += std::fabs(sum) >= std::fabs(p.value) ? (sum - t) + p.value : (p.value - t) + sum;
    sum = t;
    errSum += p.error;
  }
  r.value = sign * (sum + comp);
  r.error = errSum;
  if (r.status == QuadratureResult::Converged && !std::isfinite(r.value))
    r.status = QuadratureResult::NotConverged;
  return r;
}

}  // namespace orveval
