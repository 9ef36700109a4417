// The first look's steps one by one, each on a small table: the looks at the
// ends, whether a function settles towards an end, rises above the
// neighbours' line and their tops, jumps, kinks, points and stretches without
// value, the close look where the function is not proven defined, and the
// function's mass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "orveval/domainlook.h"
#include "orveval/interval.h"
#include "orveval/program.h"
#include "orveval/survey.h"

namespace {

using orveval::Integrand;
using orveval::Sampler;
using orveval::Seen;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A function of x as the steps sample it, with the values it kept.
struct Sampled {
  explicit Sampled(std::function<double(double)> fn)
      : g(std::move(fn)), integrand(g), f(integrand, kept) {}
  std::function<double(double)> g;
  Integrand integrand;
  std::vector<Seen> kept;
  Sampler f;
};

TEST(OrvEvalSurvey, EndLooksStepDownToTheEndsOwnPrecision) {
  struct Case {
    double end, length, gap;
    double last;  // no look nearer than this, the end's precision
    int count;
  };
  const Case cases[] = {
      {0, 1, 1, DBL_MIN, 127},                // 2^-12 down to 2^-1020
      {1, 1, 1, 4 * DBL_EPSILON, 5},          // a few units of the last place of 1
      {-3, 1, 1, 8 * DBL_EPSILON, 5},         //
      {0, 1e300, 1e300, DBL_MIN, 251},        // the long range of the issue
      {1e300, 1e300, 1e300, 4 * 1.4e284, 5},  //
      {0, 1, 1e-6, DBL_MIN, 126},             // only below the first sample across
      {1, 1e-18, 1e-18, 4 * DBL_EPSILON, 0},  // a range below the end's precision
  };
  for (const Case& k : cases) {
    double d[orveval::kMaxEndLooks];
    const int n = orveval::endDistances(k.end, k.length, k.gap, d);
    EXPECT_EQ(n, k.count) << k.end << " " << k.length;
    for (int i = 0; i < n; ++i) {
      EXPECT_LT(d[i], k.gap);
      EXPECT_GE(d[i], k.last);
      if (i > 0) { EXPECT_GE(d[i], d[i - 1] / 256.0) << "at most 2^8 nearer each time"; }
      EXPECT_NE(k.end + d[i], k.end) << "a point of its own";
    }
    if (n > 0) { EXPECT_LT(d[n - 1], 256 * k.last) << "down to the end's precision"; }
  }
}

TEST(OrvEvalSurvey, SingularEndsAreThoseWhereTheFunctionDoesNotSettle) {
  struct Case {
    std::function<double(double)> f;
    bool settles;
    const char* what;
  };
  const Case cases[] = {
      {[](double d) { return std::exp(d); }, true, "smooth"},
      {[](double d) { return 3.0; }, true, "constant"},
      {[](double d) { return d * std::sqrt(d); }, true, "a power 1.5"},
      {[](double d) { return std::sqrt(d); }, false, "a root"},
      {[](double d) { return std::log(d); }, false, "a logarithm"},
      {[](double d) { return 1 / std::sqrt(d); }, false, "a pole"},
  };
  for (const Case& k : cases) {
    // The look's three points nearest an end at 0, nearest first.
    const double y[3] = {k.f(0x1p-60), k.f(0x1p-52), k.f(0x1p-44)};
    EXPECT_EQ(orveval::settlesAtEnd(y, 3, 1), k.settles) << k.what;
  }
}

// Samples of f at n points spread over [lo, hi].
struct Spread {
  std::vector<double> x, y;
  Spread(const std::function<double(double)>& f, double lo, double hi, int n) {
    for (int i = 0; i < n; ++i) {
      x.push_back(lo + (hi - lo) * (i + 0.5) / n);
      y.push_back(f(x.back()));
    }
  }
};

TEST(OrvEvalSurvey, APeakIsARiseAboveTheNeighboursLineAgainstTheScale) {
  struct Case {
    std::function<double(double)> f;
    int rises;  // found among 200 samples of [0, 10]
    int sign;   // of the tallest
    const char* what;
  };
  const Case cases[] = {
      {[](double x) { return 1 + std::exp(-std::pow((x - M_PI) * 100, 2)); }, 1, 1,
       "6 % above its neighbours on a background of 1"},
      {[](double x) { return 5 - std::exp(-std::pow((x - 7.01) * 30, 2)); }, 1, -1, "a dip"},
      {[](double x) { return 1 / std::sqrt(std::fabs(x - 5)); }, 1, 1,
       "a pole between two samples"},
      {[](double x) { return x * x; }, 0, 0, "a parabola bends everywhere alike"},
      {[](double x) { return std::sin(5 * x); }, 0, 0, "an oscillation seen 6 times a period"},
      {[](double x) { return std::exp(x); }, 0, 0, "monotone"},
      {[](double x) { return 1 + 1e-9 * std::exp(-std::pow((x - 3.03) * 300, 2)); }, 0, 0,
       "a rise below a millionth of the scale is left to the panels"},
  };
  for (const Case& k : cases) {
    const Spread s(k.f, 0, 10, 200);
    orveval::Rise rises[16];
    double mean = 0;
    for (double v : s.y) mean += std::fabs(v) / s.y.size();
    const int n = orveval::findRises(s.x.data(), s.y.data(), 200, mean, rises, 16);
    EXPECT_EQ(n, k.rises) << k.what;
    if (n > 0) { EXPECT_EQ(rises[0].sign, k.sign) << k.what; }
  }
}

TEST(OrvEvalSurvey, ThePeakSearchSettlesOnATopOrClosesInOnASingularPoint) {
  struct Case {
    std::function<double(double)> f;
    double l, r;
    int sign;
    double top;
    bool settled;
  };
  const Case cases[] = {
      {[](double x) { return 1 + std::exp(-std::pow((x - M_PI) * 100, 2)); }, 3.1, 3.2, 1, M_PI,
       true},
      {[](double x) { return 5 - std::exp(-std::pow((x - 7.01) * 30, 2)); }, 6.9, 7.1, -1, 7.01,
       true},
      {[](double x) { return std::pow(std::fabs(x - 1.0 / 3), -0.5); }, 0.3, 0.4, 1, 1.0 / 3,
       false},
      {[](double x) { return 1 / std::sqrt(std::fabs(x)); }, -0.1, 0.2, 1, 0, false},
      {[](double x) { return x == 0.25 ? kNaN : 1 / std::fabs(x - 0.25); }, 0.2, 0.3, 1, 0.25,
       false},
  };
  for (const Case& k : cases) {
    Sampled s(k.f);
    const orveval::Peak p = orveval::locatePeak(s.f, k.l, k.f(k.l), k.r, k.f(k.r), k.sign);
    // A top is known to nine digits in height, so to a small share of its
    // bracket in place; a singular point to the last digit.
    EXPECT_NEAR(p.x, k.top, k.settled ? 1e-4 * (k.r - k.l) : 1e-15) << k.top;
    EXPECT_EQ(p.settled, k.settled) << k.top;
    EXPECT_EQ(s.kept.size(), static_cast<std::size_t>(s.f.count())) << "every value kept";
  }
}

TEST(OrvEvalSurvey, JumpsAreLocatedToTheLastDigit) {
  struct Case {
    std::function<double(double)> f;
    double l, r;
    double at, step;  // step NaN: a steep stretch, no jump; at NaN: nothing
  };
  const Case cases[] = {
      {[](double x) { return x < 0.3 ? 1.0 : 3.0; }, 0.25, 0.35, 0.3, 2},
      {[](double x) { return x < 0 ? -1.0 : 1.0; }, -0.1, 0.2, 0, 2},
      {[](double x) { return std::tanh(1e4 * (x - 0.3)); }, 0.25, 0.35, 0.3, kNaN},
      {[](double x) { return x < 0.3    ? 1.0
                             : x < 0.31 ? kNaN
                                        : 3.0; }, 0.25, 0.35, kNaN, kNaN},
      {[](double x) { return 1 / (x - 0.3); }, 0.25, 0.35, kNaN, kNaN},
  };
  for (const Case& k : cases) {
    Sampled s(k.f);
    double step;
    const double j = orveval::locateJump(s.f, k.l, k.f(k.l), k.r, k.f(k.r), &step);
    if (std::isnan(k.at)) {
      EXPECT_TRUE(std::isnan(j)) << j;
      continue;
    }
    EXPECT_NEAR(j, k.at, std::isnan(k.step) ? 1e-4 : 1e-15);
    if (std::isnan(k.step)) EXPECT_TRUE(std::isnan(step));
    else EXPECT_DOUBLE_EQ(step, k.step);
  }
}

// Wherever a jump or a narrow peak falls among the samples given, the look
// splits the range there: seeded random places, among counts of samples of
// either parity, so that the feature falls at every place of the look's
// passes, which take two samples at a time.
TEST(OrvEvalSurvey, TheLookSplitsAtJumpsAndPeaksWhereverTheyFallAmongTheSamples) {
  std::mt19937_64 rng(1215);
  auto uniform = [&] { return static_cast<double>(rng() >> 11) * 0x1p-53; };
  for (int trial = 0; trial < 200; ++trial) {
    const int count = 64 + static_cast<int>(rng() % 200);
    const double c = 0.05 + 0.9 * uniform(), width = 0.2 / count;
    const bool jump = trial % 2 == 0;
    Sampled s([&](double x) {
      return jump ? (x < c ? 1.0 : 3.0) : 1 + std::exp(-std::pow((x - c) / width, 2));
    });
    const Spread given(s.g, 0, 1, count);
    orveval::SurveyResult out;
    orveval::survey(s.f, 0, 1, {given.x.data(), given.y.data(), count}, out);
    const auto near = [&](double p) { return std::fabs(p - c) < (jump ? 1e-15 : 4 * width); };
    EXPECT_TRUE(std::any_of(out.breakpoints.begin(), out.breakpoints.end(), near))
        << (jump ? "jump" : "peak") << " at " << c << " among " << count;
    if (jump) { ASSERT_EQ(out.jumps.size(), 1u) << c; }
  }
}

// Points where the function grows to the last digit, with or without a
// value there, are the singular points, listed along the range whatever
// their heights.
TEST(OrvEvalSurvey, SingularPointsAreListedAlongTheRange) {
  const double places[][3] = {{0.3, 0.7, 3}, {0.3, 0.7, 1.0 / 3}, {0.21, 0.58, 10}};
  for (const auto& [c1, c2, ratio] : places) {
    Sampled s([&](double x) {
      // Finite at every double: no point goes without a value.
      const auto pole = [](double d) { return 1 / std::sqrt(std::max(std::fabs(d), 1e-300)); };
      return pole(x - c1) + ratio * pole(x - c2);
    });
    const Spread given(s.g, 0, 1, 129);
    orveval::SurveyResult out;
    orveval::survey(s.f, 0, 1, {given.x.data(), given.y.data(), 129}, out);
    ASSERT_EQ(out.singular.size(), 2u) << c1 << " " << c2 << " " << ratio;
    EXPECT_NEAR(out.singular[0], c1, 1e-15);
    EXPECT_NEAR(out.singular[1], c2, 1e-15);
  }
}

TEST(OrvEvalSurvey, KinksAreFoundWhereTheSlopeTurnsAndNotAtCusps) {
  struct Case {
    std::function<double(double)> f;
    double at;  // NaN: none
  };
  const Case cases[] = {
      {[](double x) { return std::fabs(x - 0.3); }, 0.3},
      {[](double x) { return std::fabs(2 * x - 0.82) + 0.5 * x; }, 0.41},
      {[](double x) { return std::cbrt(x - 0.3); }, kNaN},
      {[](double x) { return x * x; }, kNaN},
  };
  for (const Case& k : cases) {
    const Spread s(k.f, 0, 1, 16);
    double turn;
    const int m = orveval::kinkAmong(s.x.data(), s.y.data(), 0, 15, &turn);
    if (std::isnan(k.at)) {
      if (m < 0) continue;
      Sampled sampled(k.f);
      const double x[4] = {s.x[m - 2], s.x[m - 1], s.x[m + 1], s.x[m + 2]};
      const double y[4] = {s.y[m - 2], s.y[m - 1], s.y[m + 1], s.y[m + 2]};
      EXPECT_TRUE(std::isnan(orveval::locateKink(sampled.f, x, y))) << "a cusp is no kink";
      continue;
    }
    ASSERT_GE(m, 0) << k.at;
    Sampled sampled(k.f);
    const double x[4] = {s.x[m - 2], s.x[m - 1], s.x[m + 1], s.x[m + 2]};
    const double y[4] = {s.y[m - 2], s.y[m - 1], s.y[m + 1], s.y[m + 2]};
    EXPECT_NEAR(orveval::locateKink(sampled.f, x, y), k.at, 1e-9);
  }
}

TEST(OrvEvalSurvey, APointWithoutAValueIsASingularPointOrTheIntegralIsUndefined) {
  struct Case {
    std::function<double(double)> f;
    std::vector<double> x;  // the seen points, ascending in (0, 1)
    bool defined;
    std::vector<double> singular;
  };
  const Case cases[] = {
      {[](double x) { return 1 / (x - 0.5); }, {0.25, 0.5, 0.75}, true, {0.5}},
      {[](double x) { return std::sin(x - 0.5) / (x - 0.5); }, {0.25, 0.5, 0.75}, true, {0.5}},
      {[](double x) { return std::sqrt(std::fabs(x - 0.5)); }, {0.25, 0.5, 0.75}, true, {}},
      {[](double x) { return std::sqrt(x - 0.5); }, {0.25, 0.45, 0.75}, false, {}},
      // The root with no value on a stretch 2e-9 wide, met at its middle.
      {[](double x) { return std::sqrt((x - 0.5) * (x - 0.5) - 1e-18); },
       {0.25, 0.5, 0.75},
       false,
       {}},
      {[](double x) { return std::log(x - 0.5); }, {0.25, 0.3, 0.35, 0.75}, false, {}},
  };
  for (const Case& k : cases) {
    Sampled s(k.f);
    std::vector<Seen> seen;
    for (double x : k.x) seen.push_back({x, k.f(x)});
    std::vector<double> singular;
    EXPECT_EQ(
        orveval::singularPoints(s.f, seen.data(), static_cast<int>(seen.size()), 0, 1, singular),
        k.defined);
    if (k.defined) { EXPECT_EQ(singular, k.singular); }
  }
}

TEST(OrvEvalSurvey, MassFarFromTheFirstSamplesIsCutOut) {
  const auto narrow = [](double x) { return std::exp(-std::pow((x - 70) / 0.5, 2)); };
  const Spread s(narrow, 0, 100, 200);
  std::vector<double> size;
  double top = 0;
  for (double v : s.y) size.push_back(std::fabs(v)), top = std::max(top, std::fabs(v));
  std::vector<double> bounds;
  orveval::massBounds(s.x.data(), size.data(), 200, 0, 100, top, bounds);
  ASSERT_FALSE(bounds.empty());
  for (double b : bounds) EXPECT_NEAR(b, 70, 5);
  EXPECT_TRUE(std::any_of(bounds.begin(), bounds.end(), [](double b) { return b < 70; }));
  EXPECT_TRUE(std::any_of(bounds.begin(), bounds.end(), [](double b) { return b > 70; }));

  const Spread flat([](double x) { return 2 + std::sin(x); }, 0, 100, 200);
  std::vector<double> flatSize;
  for (double v : flat.y) flatSize.push_back(std::fabs(v));
  bounds.clear();
  orveval::massBounds(flat.x.data(), flatSize.data(), 200, 0, 100, 3, bounds);
  EXPECT_TRUE(bounds.empty()) << "where every sample matters there is nothing to cut out";
}

// A formula looked at where it is not proven defined, with the values kept.
struct Looked {
  orveval::Program p;
  orveval::EvalContext ctx;
  std::vector<Seen> kept;
  int count = 0;
  bool done = false;  // within the work allowed

  Looked(const std::string& text, double a, double b, bool prove,
         int work = std::numeric_limits<int>::max()) {
    EXPECT_TRUE(orveval::compile(text, p)) << text;
    auto f = [&](double x) { return orveval::evaluate(p, x, ctx); };
    auto proven = [&](double lo, double hi) { return orveval::definedOver(p, lo, hi); };
    const orveval::DefinedProof defined(proven);
    Integrand integrand(f);
    Sampler sampler(integrand, kept);
    orveval::Samples given;
    given.defined = prove ? &defined : nullptr;
    given.lookWork = work;
    done = orveval::lookWhereUnproven(sampler, a, b, given);
    count = sampler.count();
  }
};

std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "(%.17g)", v);
  return buf;
}

TEST(OrvEvalSurvey, WhereTheFunctionIsNotProvenDefinedItIsSampledClosely) {
  // Proven defined over the whole range: no sample at all.
  for (const char* f : {"sin(x)*e^(-x)", "1/(1+x^2)", "ln(x)", "sqr(x)*ln(x)", "x^x"})
    EXPECT_EQ(Looked(f, 0, 10, true).count, 0) << f;
  // Not proven near a point: a few samples there. Nothing proven: samples
  // less than 1/1000 of the range apart, from end to end, never at an end.
  EXPECT_LE(Looked("1/(x-0.3)", 0, 1, true).count, 2);
  const Looked all("x", -1, 2, false);
  ASSERT_EQ(all.count, orveval::kProofPieces);
  EXPECT_LT(all.kept.front().x - -1, 3e-3);
  EXPECT_LT(2 - all.kept.back().x, 3e-3);
  for (std::size_t i = 1; i < all.kept.size(); ++i)
    EXPECT_LT(all.kept[i].x - all.kept[i - 1].x, 3e-3);
  // The work is bounded: a look that needs more than allowed gives up.
  EXPECT_TRUE(Looked("1/(1+x^2)", 0, 10, true, orveval::kProofCost).done);
  EXPECT_TRUE(Looked("1/(x-0.3)", 0, 1, true, 100).done);
  EXPECT_FALSE(Looked("x", -1, 2, false, 1000).done);
  const Looked stopped("sqr(abs(x)-abs(x))", -1, 2, true, 1000);  // defined, proven nowhere
  EXPECT_FALSE(stopped.done);
  EXPECT_LE(stopped.count, 1000) << "it stops once the work is spent";
  // A stretch without value, once met, ends the look: the integral does not exist.
  const Looked stretch("ln(x)", -1, 1, true);
  EXPECT_TRUE(stretch.done);
  EXPECT_EQ(stretch.count, 2);
  EXPECT_TRUE(std::isnan(stretch.kept.front().y) && std::isnan(stretch.kept.back().y));
}

// A stretch without value 1/1000 of the range wide or wider, anywhere on a
// range of any place and length, always holds a sample, for roots,
// logarithms and powers 1.5 alike.
TEST(OrvEvalSurvey, AStretchWithoutValueAThousandthOfTheRangeWideIsAlwaysMet) {
  std::mt19937_64 g(20240612);
  auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(g() >> 11) * 0x1p-53);
  };
  for (int i = 0; i < 400; ++i) {
    const double length = std::pow(10.0, uniform(-3, 3)), a = length * uniform(-2, 1);
    const double b = a + length;
    const double r = 0.5 * length * (i % 4 == 0 ? 1e-3 : uniform(1e-3, 4e-3));
    const double c = a + r + (length - 2 * r) * uniform(0, 1);
    const std::string inner = "(abs(x-" + number(c) + ")-" + number(r) + ")";
    const std::string f = i % 3 == 0 ? "sqr" + inner : i % 3 == 1 ? "ln" + inner : inner + "^1.5";
    const Looked look("1+1e-3*" + f, a, b, true);
    EXPECT_TRUE(std::any_of(look.kept.begin(), look.kept.end(),
                            [](const Seen& s) { return std::isnan(s.y); }))
        << f << " on " << number(a) << ".." << number(b);
    // Only the pieces about the stretch are sampled.
    EXPECT_LE(look.count, 2 * r / length * orveval::kProofPieces + 4) << f;
  }
}

}  // namespace
