#include "orveval/nodeplaces.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "orveval/panel.h"

namespace orveval {

namespace {

// Values that move by less than this share of their mean size are left as
// they are: the error sought, 1e-12 of the integral, which the integration
// allows the rounding of the nodes' places already (the panels' drift).
constexpr double kUnnoticed = 1e-12;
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

// u as high + low, each of 26 bits, so that products of the halves are exact.
void split(double u, double* high, double* low) {
  const double c = 134217729.0 * u;  // 2^27 + 1
  *high = c - (c - u);
  *low = u - *high;
}

// The rule's nodes on [-1, 1], ascending, the weights of the barycentric form
// of the polynomial through them, and its slopes there from its values.
struct Nodes {
  double t[kNodes];
  // Each node's distance from its nearer end, split in halves of 26 bits
  // for exact products, and which end: -1 a, +1 b.
  double om[kNodes], omHigh[kNodes], omLow[kNodes], side[kNodes];
  double apart[kNodes - 1];  // 1 / (t[i + 1] - t[i])
  double weight[kNodes];
  double slope[kNodes][kNodes];  // [k][j]: what the value at node k adds at node j
  Nodes() {
    const double* distance = nodeDistances();
    for (int i = 0; i < kNodes; ++i) {
      const bool fromA = i <= kNodes / 2;
      om[i] = distance[fromA ? kNodes / 2 - i : i - kNodes / 2];
      split(om[i], &omHigh[i], &omLow[i]);
      side[i] = fromA ? -1 : 1;
      t[i] = fromA ? om[i] - 1 : 1 - om[i];
    }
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
        slope[k][j] = static_cast<double>(d);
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

// How far each double x[i] stands off its node, on [-1, 1], into off, and
// the half-width into *half: false where no value would move by what the
// integral is sought to, or the panel is too few doubles wide for its values
// to be carried (valuesAtExactNodes).
bool offNodes(double a, double b, const double* x, const double* y, double* off, double* half) {
  const Nodes& N = nodes();
  // How far a value can move: the steepest change between neighbours (per
  // unit of t on [-1, 1]) times how far a double can stand off its node (the
  // rounding of a product, a sum and the half-width at the larger end, each
  // at most half a unit in its last place), against the values' mean size.
  // Four of each sum side by side, so that they do not wait on each other.
  constexpr int kLanes = 4;
  static_assert((kNodes - 1) % kLanes == 0);
  double steepest[kLanes] = {}, size[kLanes] = {std::fabs(y[kNodes - 1])};
  for (int i = 0; i + 1 < kNodes; i += kLanes) {
    for (int k = 0; k < kLanes; ++k) {
      steepest[k] = std::max(steepest[k], std::fabs(y[i + k + 1] - y[i + k]) * N.apart[i + k]);
      size[k] += std::fabs(y[i + k]);
    }
  }
  const double steepness =
      std::max(std::max(steepest[0], steepest[1]), std::max(steepest[2], steepest[3]));
  const double unnoticed = kUnnoticed * ((size[0] + size[1]) + (size[2] + size[3])) / kNodes;
  // The half-width, D / 2 + eD / 2 exactly.
  double D, eD;
  difference(b, a, &D, &eD);
  *half = 0.5 * D;
  const double end = std::max(std::fabs(a), std::fabs(b));
  if (!(steepness * 2 * (DBL_EPSILON * end + DBL_TRUE_MIN) > unnoticed * *half)) return false;
  const double perHalf = 1 / *half;
  // How far each double stands off its node, on [-1, 1]: the node at the
  // distance om from the nearer end is a + H om or b - H om, H the exact
  // half-width, each product and difference kept exact.
  double halfHigh, halfLow;
  split(*half, &halfHigh, &halfLow);
  double farthest = 0;
  for (int i = 0; i < kNodes; ++i) {
    const double P = *half * N.om[i];
    const double eP =
        ((halfHigh * N.omHigh[i] - P) + halfHigh * N.omLow[i] + halfLow * N.omHigh[i]) +
        halfLow * N.omLow[i] + 0.5 * eD * N.om[i];
    double s, es;
    difference(x[i], N.side[i] < 0 ? a : b, &s, &es);
    off[i] = ((s + N.side[i] * P) + (es + N.side[i] * eP)) * perHalf;
    farthest = std::max(farthest, std::fabs(off[i]));
  }
  return farthest <= kFarthestMove && steepness * farthest > unnoticed;
}

}  // namespace

bool valuesAtExactNodes(double a, double b, const double* x, const double* y, double* out) {
  const Nodes& N = nodes();
  double off[kNodes], half;
  if (!offNodes(a, b, x, y, off, &half)) return false;
  double farthest = 0;
  for (double o : off) farthest = std::max(farthest, std::fabs(o));
  double moved[kNodes];
  if (farthest <= kFirstOrder) {
    double slope[kNodes] = {};
    for (int k = 0; k < kNodes; ++k)
      for (int j = 0; j < kNodes; ++j) slope[j] += N.slope[k][j] * y[k];
    for (int j = 0; j < kNodes; ++j) moved[j] = y[j] - slope[j] * off[j];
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
  const double allowed =
      kSmoothMove * (*std::max_element(y, y + kNodes) - *std::min_element(y, y + kNodes));
  for (int j = 0; j < kNodes; ++j)
    if (!(std::fabs(moved[j] - y[j]) <= allowed)) return false;
  std::copy(moved, moved + kNodes, out);
  return true;
}

bool nodesOff(double a, double b, const double* x, const double* y, double* off) {
  double half;
  if (!offNodes(a, b, x, y, off, &half)) return false;
  for (int i = 0; i < kNodes; ++i) off[i] *= -half;
  return true;
}

}  // namespace orveval
