#include "orveval/nodeplaces.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "orveval/panel.h"

namespace orveval {

namespace {

// Values that move by less than this share of their mean size are left as
// they are: a tenth of the error sought, 1e-12 of the integral, which the
// integration allows the rounding of the nodes' places (the panels' drift).
constexpr double kUnnoticed = 1e-13;
// A double stands off its node by at most this share of the half-width, or
// the panel is too few doubles wide for its values to be carried.
constexpr double kFarthestMove = 1e-2;
// Up to this share of the half-width, a value is carried along the slope of
// the polynomial at its node alone: what the slope's change adds, the share
// squared times the polynomial's bend (at most some 1e5 times its spread),
// is far below the error sought.
constexpr double kFirstOrder = 1e-9;
// A value the polynomial carries further than this share of the values'
// spread was not moved by rounding: the values are no smooth function's (a
// jump, noise), and the polynomial through them says nothing between them.
constexpr double kSmoothMove = 1e-2;

// u - v as hi + lo, exactly.
void difference(double u, double v, double* hi, double* lo) {
  const double s = u - v, bb = s - u;
  *hi = s;
  *lo = (u - (s - bb)) + (-v - bb);
}

// The rule's nodes on [-1, 1], ascending, the weights of the barycentric form
// of the polynomial through them, and its slopes there from its values.
struct Nodes {
  double t[kNodes];
  double apart[kNodes - 1];  // 1 / (t[i + 1] - t[i])
  double weight[kNodes];
  double slope[kNodes][kNodes];
  Nodes() {
    const double* om = nodeDistances();
    for (int i = 0; i < kNodes; ++i)
      t[i] = i <= kNodes / 2 ? om[kNodes / 2 - i] - 1 : 1 - om[i - kNodes / 2];
    for (int i = 0; i + 1 < kNodes; ++i) apart[i] = 1 / (t[i + 1] - t[i]);
    for (int k = 0; k < kNodes; ++k) {
      long double product = 1;
      for (int m = 0; m < kNodes; ++m)
        if (m != k) product *= static_cast<long double>(t[k]) - t[m];
      weight[k] = static_cast<double>(1 / product);
    }
    for (int j = 0; j < kNodes; ++j) {
      long double diagonal = 0;
      for (int k = 0; k < kNodes; ++k) {
        if (k == j) continue;
        const long double d = (static_cast<long double>(weight[k]) / weight[j]) /
                              (static_cast<long double>(t[j]) - t[k]);
        slope[j][k] = static_cast<double>(d);
        diagonal -= d;
      }
      slope[j][j] = static_cast<double>(diagonal);
    }
  }
};

const Nodes& nodes() {
  static const Nodes n;
  return n;
}

}  // namespace

bool valuesAtExactNodes(double a, double b, const double* x, const double* y, double* out) {
  const Nodes& N = nodes();
  // How far a value can move: the steepest change between neighbours (per
  // unit of t on [-1, 1]) times how far a double can stand off its node (the
  // rounding of a product and a sum at the larger end), against a unit of
  // rounding of the values.
  double steepest = 0, size = std::fabs(y[0]), lo = y[0], hi = y[0];
  for (int i = 0; i + 1 < kNodes; ++i) {
    steepest = std::max(steepest, std::fabs(y[i + 1] - y[i]) * N.apart[i]);
    size += std::fabs(y[i + 1]);
    lo = std::min(lo, y[i + 1]), hi = std::max(hi, y[i + 1]);
  }
  // The half-width, D / 2 + eD / 2 exactly.
  double D, eD;
  difference(b, a, &D, &eD);
  const double half = 0.5 * D, perHalf = 1 / half;
  const double end = std::max(std::fabs(a), std::fabs(b));
  const double unnoticed = kUnnoticed * size / kNodes;
  if (!(steepest * 2 * (std::nextafter(end, INFINITY) - end) * perHalf > unnoticed)) return false;
  const double* om = nodeDistances();
  // How far each double stands off its node, on [-1, 1]: the node at the
  // distance om from the nearer end is a + H om or b - H om, H the exact
  // half-width, each difference kept exact.
  double off[kNodes], farthest = 0;
  for (int i = 0; i < kNodes; ++i) {
    const bool fromA = i <= kNodes / 2;
    const double d = om[fromA ? kNodes / 2 - i : i - kNodes / 2];
    const double P = half * d, eP = std::fma(half, d, -P) + 0.5 * eD * d;
    double s, es;
    difference(x[i], fromA ? a : b, &s, &es);
    off[i] = (fromA ? (s - P) + (es - eP) : (s + P) + (es + eP)) * perHalf;
    farthest = std::max(farthest, std::fabs(off[i]));
  }
  if (!(farthest <= kFarthestMove) || !(steepest * farthest > unnoticed)) return false;
  double moved[kNodes];
  if (farthest <= kFirstOrder) {
    for (int j = 0; j < kNodes; ++j) {
      double slope = 0;
      for (int k = 0; k < kNodes; ++k) slope += N.slope[j][k] * y[k];
      moved[j] = y[j] - slope * off[j];
    }
  } else {
    // The polynomial through the values at the doubles' places, in
    // barycentric form, at the nodes.
    double weight[kNodes];
    for (int k = 0; k < kNodes; ++k) {
      double product = 1;
      for (int m = 0; m < kNodes; ++m)
        if (m != k) product *= (N.t[k] - N.t[m]) + (off[k] - off[m]);
      weight[k] = 1 / product;
    }
    for (int j = 0; j < kNodes; ++j) {
      if (off[j] == 0) {
        moved[j] = y[j];
        continue;
      }
      double num = 0, den = 0;
      for (int k = 0; k < kNodes; ++k) {
        const double q = weight[k] / (k == j ? -off[j] : (N.t[j] - N.t[k]) - off[k]);
        num += q * y[k];
        den += q;
      }
      moved[j] = num / den;
    }
  }
  const double allowed = kSmoothMove * (hi - lo);
  for (int j = 0; j < kNodes; ++j)
    if (!(std::fabs(moved[j] - y[j]) <= allowed)) return false;
  std::copy(moved, moved + kNodes, out);
  return true;
}

}  // namespace orveval
