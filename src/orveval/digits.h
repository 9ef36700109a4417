// What a caller reads of a derivative, and so the digits the control must
// compute for it: a double's digits settle most answers at once, and more
// precision is bought only where the caller's answer depends on it.
#pragma once

#include <cmath>

namespace orveval {

struct DigitsNeed {
  // The derivative's digits as the windows show them: six significant
  // digits and three more, so that rounding to them is right (the Integral
  // window's result and the slope of Graph Mode's tangent).
  static constexpr DigitsNeed shown() { return {}; }
  // Only whether the derivative rounds to 0 at this many decimals, halves to
  // even (the Function Analyze window's critical-point scan asks at three).
  static constexpr DigitsNeed zeroAt(int decimals) {
    // Values up to half a unit of the last decimal round to 0 (a tie goes
    // to the even 0); the rest do not.
    double half = 0.5;
    for (int i = 0; i < decimals; ++i) half /= 10;
    return {half};
  }

  double zeroUpTo = -1;  // below 0: the digits shown

  // A derivative's digits are settled for the digits shown where the bound
  // of its error is below this share of its size.
  static constexpr double kShownShare = 1e-9;

  // Whether every value within error of d gives the caller the answer d
  // gives. An answer settled to the digits shown settles every need.
  bool settles(double d, double error) const {
    if (error <= kShownShare * std::fabs(d)) return true;
    if (zeroUpTo < 0) return false;
    // Only an error that reaches across the boundary leaves the answer open.
    const double size = std::fabs(d);
    return size + error < zeroUpTo || size - error > zeroUpTo;
  }
};

}  // namespace orveval
