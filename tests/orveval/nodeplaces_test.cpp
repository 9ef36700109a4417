// A panel's values carried from the doubles beside its rule's nodes to the
// nodes themselves: exact for a polynomial over a panel a few thousand doubles
// wide, nothing to carry over a wide panel, nor where the values are no
// smooth function's.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "orveval/nodeplaces.h"
#include "orveval/panel.h"

namespace {

using orveval::kNodes;

// The rule's nodes over [a, b] less c, exactly (in long double, against the
// panel's width): a + H om or b - H om, om the distance from the nearer end
// on [-1, 1], H the half-width.
void exactNodes(double a, double b, double c, long double* x) {
  const double* om = orveval::nodeDistances();
  const long double half = (static_cast<long double>(b) - a) / 2;
  for (int i = 0; i < kNodes; ++i)
    x[i] =
        i <= kNodes / 2 ? (a - c) + half * om[kNodes / 2 - i] : (b - c) - half * om[i - kNodes / 2];
}

struct Panel {
  double a, b, x[kNodes], y[kNodes], out[kNodes];
  Panel(double from, double to, const std::function<double(double)>& f) : a(from), b(to) {
    orveval::placeNodes(a, b, x);
    for (int i = 0; i < kNodes; ++i) y[i] = f(x[i]);
  }
  bool carried() { return orveval::valuesAtExactNodes(a, b, x, y, out); }
};

TEST(OrvEvalNodePlaces, ValuesAreCarriedToTheNodesWhereRoundingMovedThem) {
  // A cubic in u = (x - c) / w over a panel 2w wide near pi/4: 2e-12 (some
  // nine thousand doubles, the doubles standing off the nodes by up to 1e-4
  // of the half-width) and 2e-7 (by 1e-9, carried along the slope alone).
  // Rounding moved the values by as much; carried, they are the cubic at the
  // nodes to rounding.
  const double c = 0.78539816339744828;
  auto cubic = [](long double u) { return 1 + u * (0.5L + u * (-2 + u * 3)); };
  for (const double w : {1e-12, 1e-7}) {
    Panel p(c - w, c + w, [&](double x) { return static_cast<double>(cubic((x - c) / w)); });
    ASSERT_TRUE(p.carried()) << w;
    long double x[kNodes];
    exactNodes(p.a, p.b, c, x);
    double before = 0, after = 0;
    for (int i = 0; i < kNodes; ++i) {
      const double want = static_cast<double>(cubic(x[i] / w));
      before = std::max(before, std::fabs(p.y[i] - want));
      after = std::max(after, std::fabs(p.out[i] - want));
    }
    EXPECT_GT(before, 1e-9) << "rounding moved the values";
    EXPECT_LT(after, 1e-14) << w;
  }
}

TEST(OrvEvalNodePlaces, NothingIsCarriedWhereItWouldNotShowOrTheValuesAreNotSmooth) {
  // A wide panel: the doubles stand off by a unit of rounding of the panel.
  Panel wide(0.5, 1, [](double x) { return std::exp(x); });
  EXPECT_FALSE(wide.carried());
  // Near 0 the doubles are as fine as the panel is narrow.
  Panel nearZero(1e-300, 3e-300, [](double x) { return std::sin(x * 1e299); });
  EXPECT_FALSE(nearZero.carried());
  // Values that no smooth function gives (they alternate, as noise does):
  // the polynomial through them would move them by much of their spread.
  const double c = 0.78539816339744828, w = 6e-14;
  int sign = 1;
  Panel noise(c - w, c + w, [&](double) { return sign = -sign; });
  EXPECT_FALSE(noise.carried());
}

}  // namespace
