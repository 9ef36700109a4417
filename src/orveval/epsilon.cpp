#include "orveval/epsilon.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace orveval {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Two entries that agree to rounding: the column has settled there.
bool settled(double a, double b) {
  return std::fabs(a - b) <= 4 * DBL_EPSILON * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

void EpsilonTable::clear() {
  length_[0] = length_[1] = length_[2] = 0;
  count_ = 0;
  limitCount_ = 0;
}

EpsilonTable::Limit EpsilonTable::add(double element) {
  // The diagonals move down one place: the newest is built from the one before.
  std::copy(diagonals_[1], diagonals_[1] + length_[1], diagonals_[2]);
  length_[2] = length_[1];
  std::copy(diagonals_[0], diagonals_[0] + length_[0], diagonals_[1]);
  length_[1] = length_[0];
  const double* last = diagonals_[1];
  double* next = diagonals_[0];
  next[0] = element;
  int n = 1;
  // Column k + 1 of the new diagonal = column k - 1 of the last one + 1 /
  // (column k of the new one - column k of the last one), column -1 being 0;
  // a difference lost in rounding ends the diagonal.
  for (int k = 0; k < length_[1] && n < kMaxColumns; ++k) {
    if (settled(next[k], last[k])) break;
    const double e = (k >= 1 ? last[k - 1] : 0.0) + 1 / (next[k] - last[k]);
    if (!std::isfinite(e)) break;
    next[n++] = e;
  }
  length_[0] = n;
  ++count_;

  // The best limit among the even columns, judged by how its neighbours in
  // the column before agree with each other and with it.
  Limit best{element, kInf};
  const double* prev1 = diagonals_[1];
  const double* prev2 = diagonals_[2];
  for (int c = 2; c < n; c += 2) {
    if (c - 2 >= length_[1] || c - 2 >= length_[2]) break;
    const double r = next[c], e2 = next[c - 2], e1 = prev1[c - 2], e0 = prev2[c - 2];
    const double error = std::fabs(e2 - e1) + std::fabs(e1 - e0) + std::fabs(r - e2);
    if (error < best.error) best = {r, error};
  }
  // A column that settled on its last two entries gives its value.
  if (n % 2 == 1 && n - 1 < length_[1] && settled(next[n - 1], prev1[n - 1]) &&
      std::fabs(next[n - 1] - prev1[n - 1]) < best.error)
    best = {next[n - 1], std::fabs(next[n - 1] - prev1[n - 1])};

  // How far this limit lies from the last three: the table can look settled
  // while its limits still move.
  double spread = kInf;
  if (limitCount_ == 3) {
    spread = std::fabs(best.value - limits_[0]) + std::fabs(best.value - limits_[1]) +
             std::fabs(best.value - limits_[2]);
    limits_[0] = limits_[1];
    limits_[1] = limits_[2];
    limits_[2] = best.value;
  } else {
    limits_[limitCount_++] = best.value;
  }
  best.error = std::max({best.error, spread, 5 * DBL_EPSILON * std::fabs(best.value)});
  return best;
}

}  // namespace orveval
