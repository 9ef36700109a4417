// The values a panel holds: every node of every panel it was split from that
// falls inside it, found through the quick look that passes over the
// forebears whose nodes cannot fall there.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "orveval/panel.h"

namespace {

using orveval::kNodes;
using orveval::Panel;
using orveval::Panels;
using orveval::Seen;

// Panels split at random from ranges near 0, far from it and across it: some
// halved down towards an end many times over (as towards a singular point),
// others split at random points inside; each node's value tells its panel and
// place. For every panel, the values it holds from its forebears are each
// node of each forebear that lies in it, the nearest forebear first.
TEST(OrvEvalPanel, APanelHoldsEveryNodeOfItsForebearsThatFallsInIt) {
  std::mt19937_64 rng(20261215);
  auto uniform = [&] { return static_cast<double>(rng() >> 11) * 0x1p-53; };
  const double starts[] = {0, 1e6, -3.5, 1e-300, -1e12};
  for (const double start : starts) {
    Panels panels;
    panels.clear(0);
    auto make = [&](double a, double b, int parent) {
      Panel p{};
      p.a = a, p.b = b, p.parent = parent;
      const int index = panels.size();
      for (int k = 0; k < kNodes; ++k) p.y[k] = index * 100.0 + k;
      return panels.add(p);
    };
    const double length = start == 0 ? 1 : std::fabs(start);
    std::vector<int> alive = {make(start, start + length, -1)};
    for (int split = 0; split < 400 && !alive.empty(); ++split) {
      const std::size_t pick = split % 3 == 0 ? 0 : rng() % alive.size();
      const int i = alive[pick];
      const double a = panels[i].a, b = panels[i].b;
      // Towards the lower end, or at a random point.
      const double at = split % 3 == 0 ? a + 0.5 * (b - a) : a + (0.05 + 0.9 * uniform()) * (b - a);
      if (!orveval::roomToSplit(a, at, b)) {
        alive.erase(alive.begin() + pick);
        continue;
      }
      const int left = make(a, at, i), right = make(at, b, i);
      alive[pick] = left;
      alive.push_back(right);
    }
    std::vector<Seen> none, kept, extra, held;
    orveval::SeenValues seen(none, kept, extra, held);
    for (int i = 0; i < panels.size(); ++i) {
      const Panel& p = panels[i];
      std::vector<Seen> want;
      for (int q = p.parent; q >= 0; q = panels[q].parent) {
        double x[kNodes];
        int first;
        const int n = orveval::nodesWithin(panels[q].a, panels[q].b, p.a, p.b, &first, x);
        for (int k = 0; k < n; ++k) want.push_back({x[k], panels[q].y[first + k]});
      }
      const auto got = seen.heldBy(p, panels);
      ASSERT_EQ(got.size(), want.size()) << "panel " << i << " from " << start;
      for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(got[k].x, want[k].x);
        EXPECT_EQ(got[k].y, want[k].y);
      }
    }
  }
}

}  // namespace
