// Families of integrals drawn at random on fixed seeds, each instance with its
// exact value from a closed form: Genz's six test families of adaptive
// quadrature in one dimension (A. Genz, "Testing multidimensional
// integration routines", 1984: oscillatory, product peak, corner peak,
// Gaussian, continuous with a kink, discontinuous), their difficulty, place
// and scale drawn at random, and our own: a bump on a constant background,
// a feature anywhere in ranges from 1 to 1e300 long, power and logarithmic
// singularities at an end, stretches without value (inside, from outside
// the domain at an end, narrow ones); removable singular points at an end
// or inside, where rounding leaves the computed function few digits or none
// (x/(exp(x)-1), (1-cos(x))/x^2 and their like, with references from
// Boost.Math's quadrature in extended precision on the analytic function);
// integrands that settle slowly over long ranges (up to 10,000 kinks or
// steps, many singular points, 1/x from 1e-300); a narrow feature beside a
// kink or step anywhere in ranges up to 1e10 long; divergent and undefined
// integrals times any factor from 1e-300 to 1. Each instance is a formula
// in the control's language, as the Integral window sends it, with its
// range. The tests run a few hundred of each, the benchmark ten thousand
// beside QUADPACK's QAGS.
//
// A feature at least 1/1000 of the range wide, or one that a point of the
// window's preview (200 points, the integral's first look) sees, must come
// out right (or, where the integral does not exist, refused): the instance
// says so in `decided`. A narrower feature that no preview point sees may be
// missed; such instances are drawn all the same, so that no family is shaped
// to what the engine finds.
#pragma once

#include <algorithm>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "orveval/integralcases.h"

namespace orveval::families {

struct Instance {
  std::string f;    // the formula, x its variable
  double from, to;  // the range, from < to
  double exact;     // the integral; NaN where it does not exist
  double trust;     // how far the result may stand from exact beyond isRight's own rule
  bool decided;     // the result must be right (or refused where exact is NaN)
};

// What became of one instance.
enum class Verdict { Right, Refused, Wrong };

// The verdict on the control's answer: code 0 with value, or the code it
// failed with (6: refused, the window's "Range not defined").
inline Verdict judge(const Instance& k, int code, double value) {
  if (code == 6) return Verdict::Refused;
  if (code != 0 || std::isnan(k.exact)) return Verdict::Wrong;
  return isRight(value, k.exact, k.trust) ? Verdict::Right : Verdict::Wrong;
}

// The number as the control reads it back unchanged; a negative one in
// brackets, so that it can follow an operator.
inline std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, v < 0 ? "(%.17g)" : "%.17g", v);
  return buf;
}

// One instance's draws: uniform on [lo, hi), and 10 to a uniform power.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : rng_(seed) {}
  double uniform(double lo = 0, double hi = 1) {
    return lo + (hi - lo) * (static_cast<double>(rng_() >> 11) * 0x1p-53);
  }
  double decades(double lo, double hi) { return std::pow(10.0, uniform(lo, hi)); }
  bool coin() { return (rng_() >> 63) != 0; }

 private:
  std::mt19937_64 rng_;
};

// The window's preview points over [from, to], its first look.
constexpr int kPreview = 200;
inline double previewPoint(double from, double to, int i) {
  return from + (to - from) * ((i + 0.5) / kPreview);
}

// Whether some preview point shows the feature g (a function of x that is
// the part of f the feature adds) against a background of size base: by more
// than rounding leaves in a formula's value (a few units in its last place;
// 1e-12 of it here, well beyond them), or where there is no background by a
// normal double (a subnormal one rounds away in the formula's arithmetic).
template <class G>
bool seenByPreview(double from, double to, double base, G g) {
  for (int i = 0; i < kPreview; ++i) {
    const double v = std::fabs(g(previewPoint(from, to, i)));
    if (v > std::max(1e-12 * std::fabs(base), DBL_MIN)) return true;
  }
  return false;
}

// A feature this share of the range wide or wider must be found.
constexpr double kWideFeature = 1e-3;

// The range of a Genz instance and its variable t = (x - A) / L on [0, 1]: a
// length from 1e-3 to 1e3, starting anywhere from -2 to 1 lengths from 0
// (so that some ranges hold 0 and some lie far from it).
struct Scaled {
  double A, L;
  std::string t;  // the text of t
};
inline Scaled scaled(Draw& d) {
  const double L = d.decades(-3, 3), A = L * d.uniform(-2, 1);
  return {A, L, "((x-" + num(A) + ")/" + num(L) + ")"};
}

// The instance of f over [from, to].
inline Instance over(double from, double to, std::string f, double exact, double trust,
                     bool decided) {
  return {std::move(f), from, to, exact, trust, decided};
}

// The rounding the formula's own arithmetic leaves in its values, as a share
// of the integral of |f|: its argument t is known to a few units of
// rounding of (|A| + L) / L, and a frequency c turns that into c times as
// much. Part of what a result may be off by.
inline double roundingOf(const Scaled& s, double c) {
  return 64 * DBL_EPSILON * (std::fabs(s.A) + s.L) / s.L * (1 + c);
}

// What a family's instances must come to, beyond never being wrong where
// they are decided.
enum class Demand {
  NotWrong,        // nothing more
  SeldomRefused,   // analytic on the range: refused at most 1 % of the time
  AllRight,        // every instance right
  NearlyAllRight,  // at least 99 % right
};

struct Family {
  const char* name;
  Demand demand;
  Instance (*make)(Draw&);
};

// ---- Genz's six ----------------------------------------------------------------

// cos(2 pi u + c t): up to 160 periods on the range.
inline Instance oscillatory(Draw& d) {
  const Scaled s = scaled(d);
  const double V = d.decades(-3, 3), u = d.uniform(), c = d.decades(0, 3);
  const double phase = 2 * std::numbers::pi * u;
  const double exact = V * s.L * (std::sin(phase + c) - std::sin(phase)) / c;
  return over(s.A, s.A + s.L, num(V) + "*cos(" + num(phase) + "+" + num(c) + "*" + s.t + ")", exact,
              roundingOf(s, c) * V * s.L, true);
}

// 1 / (c^-2 + (t - w)^2): a peak 1/c wide.
inline Instance productPeak(Draw& d) {
  const Scaled s = scaled(d);
  const double V = d.decades(-3, 3), w = d.uniform(), c = d.decades(0, 4.5);
  const double exact = V * s.L * c * (std::atan(c * (1 - w)) + std::atan(c * w));
  const double centre = s.A + w * s.L, half = s.L / c;
  // Its tail reaches every point; the peak itself shows within 8 widths of
  // its top, where it stands 65 times above its tail.
  const bool seen = seenByPreview(
      s.A, s.A + s.L, 0, [&](double x) { return std::fabs(x - centre) < 8 * half ? 1.0 : 0.0; });
  return over(s.A, s.A + s.L, num(V) + "/(" + num(1 / (c * c)) + "+(" + s.t + "-" + num(w) + ")^2)",
              exact, roundingOf(s, c) * std::fabs(exact), 1 / c >= kWideFeature || seen);
}

// (1 + c t)^-2 at one end or the other: a corner 1/c wide, which the look at
// that end always sees.
inline Instance cornerPeak(Draw& d) {
  const Scaled s = scaled(d);
  const double V = d.decades(-3, 3), c = d.decades(0, 8);
  const double B = s.A + s.L;
  // At the far end the variable is measured from that end, as a user would
  // write it, so that it stays exact next to the end.
  const std::string t = d.coin() ? s.t : "((" + num(B) + "-x)/" + num(s.L) + ")";
  const double exact = V * s.L / (1 + c);
  return over(s.A, B, num(V) + "*(1+" + num(c) + "*" + t + ")^(-2)", exact,
              roundingOf(s, 1) * exact, true);
}

// exp(-c^2 (t - w)^2): a bell 1/c wide.
inline Instance gaussian(Draw& d) {
  const Scaled s = scaled(d);
  const double V = d.decades(-3, 3), w = d.uniform(), c = d.decades(0, 4.5);
  const double exact =
      V * s.L * std::sqrt(std::numbers::pi) / (2 * c) * (std::erf(c * (1 - w)) + std::erf(c * w));
  const bool seen = seenByPreview(s.A, s.A + s.L, 0, [&](double x) {
    const double t = (x - s.A) / s.L - w;
    return V * std::exp(-c * c * t * t);
  });
  return over(s.A, s.A + s.L, num(V) + "*exp(-" + num(c * c) + "*(" + s.t + "-" + num(w) + ")^2)",
              exact, roundingOf(s, c) * std::fabs(exact), 1 / c >= kWideFeature || seen);
}

// exp(-c |t - w|): a kink at w, the bend 1/c wide.
inline Instance continuous(Draw& d) {
  const Scaled s = scaled(d);
  const double V = d.decades(-3, 3), w = d.uniform(), c = d.decades(0, 4.5);
  const double exact = V * s.L * (2 - std::exp(-c * w) - std::exp(-c * (1 - w))) / c;
  const bool seen = seenByPreview(s.A, s.A + s.L, 0, [&](double x) {
    return V * std::exp(-c * std::fabs((x - s.A) / s.L - w));
  });
  return over(s.A, s.A + s.L, num(V) + "*exp(-" + num(c) + "*abs(" + s.t + "-" + num(w) + "))",
              exact, roundingOf(s, c) * std::fabs(exact), 1 / c >= kWideFeature || seen);
}

// exp(c t) up to w, 0 beyond: a jump at w, which the preview always
// straddles or the look at an end sees.
inline Instance discontinuous(Draw& d) {
  const Scaled s = scaled(d);
  const double V = d.decades(-3, 3), w = d.uniform(), c = d.decades(-1, 1.5);
  const double exact = V * s.L * std::expm1(c * w) / c;
  // Where (x - A) / L reaches w the function may round to either side.
  const double roundingAtJump = 4 * DBL_EPSILON * (std::fabs(s.A) + s.L) * V * std::exp(c * w);
  return over(s.A, s.A + s.L,
              num(V) + "*exp(" + num(c) + "*" + s.t + ")*(1+sgn(" + num(w) + "-" + s.t + "))/2",
              exact, roundingOf(s, c) * std::fabs(exact) + roundingAtJump, true);
}

// ---- our own -------------------------------------------------------------------

// B + H exp(-((x - c)/s)^2): a bump from 1e-6 to 10 times the background,
// from 1e-5 to 0.1 of the range wide, anywhere on it.
inline Instance bump(Draw& d) {
  const Scaled r = scaled(d);
  const double B = d.decades(-2, 2), H = B * d.decades(-6, 1), s = r.L * d.decades(-5, -1);
  const double c = r.A + r.L * d.uniform(), to = r.A + r.L;
  const double exact = B * r.L + H * s * std::sqrt(std::numbers::pi) / 2 *
                                     (std::erf((to - c) / s) + std::erf((c - r.A) / s));
  const bool seen = seenByPreview(r.A, to, B, [&](double x) {
    const double u = (x - c) / s;
    return H * std::exp(-u * u);
  });
  // The bell's place is known to a unit of rounding of x - c, against its width s.
  const double shift = 64 * DBL_EPSILON * (std::fabs(c) + r.L) / s;
  return over(r.A, to, num(B) + "+" + num(H) + "*exp(-((x-" + num(c) + ")/" + num(s) + ")^2)",
              exact, roundingOf(r, 0) * std::fabs(exact) + shift * H * s,
              s / r.L >= kWideFeature || seen);
}

// The gap from x up to the next double.
inline double ulpOf(double x) { return std::nextafter(std::fabs(x), DBL_MAX) - std::fabs(x); }

// A gap at an end this many units in its last place wide is met by the look
// at that end.
inline constexpr double kMetUlps = 1024;

// The value of an integral that does not exist.
inline constexpr double kNoIntegral = std::numeric_limits<double>::quiet_NaN();

// H exp(-((x - c)/s)^2) on a range from 1 to 1e300 long, from 1e-5 to 0.3 of
// it wide, anywhere on it; the range holds 0 or lies to one side of it.
inline Instance featureAnywhere(Draw& d) {
  const double L = d.decades(0, 300), A = L * d.uniform(-1, 0.5);
  const double H = d.decades(-3, 3), s = L * d.decades(-5, -0.5), c = A + L * d.uniform();
  const double to = A + L;
  const double exact =
      H * s * std::sqrt(std::numbers::pi) / 2 * (std::erf((to - c) / s) + std::erf((c - A) / s));
  const bool seen = seenByPreview(A, to, 0, [&](double x) {
    const double u = (x - c) / s;
    return H * std::exp(-u * u);
  });
  // x - c is known to a unit of rounding of the range's largest end, which
  // against the width s moves the bell by that much.
  const double shift = 8 * DBL_EPSILON * (std::fabs(A) + L) / s;
  return over(A, to, num(H) + "*exp(-((x-" + num(c) + ")/" + num(s) + ")^2)", exact,
              (64 * DBL_EPSILON + shift) * std::fabs(exact), s / L >= kWideFeature || seen);
}

// V t^p or V t^q ln t at one end of the range, t measured from that end:
// powers from -0.97 to 3, logarithms times powers from -0.9 to 3.
inline Instance singularEnd(Draw& d) {
  const Scaled s = scaled(d);
  const double V = d.decades(-3, 3), B = s.A + s.L;
  const std::string t = d.coin() ? s.t : "((" + num(B) + "-x)/" + num(s.L) + ")";
  if (d.coin()) {
    const double p = -1 + d.decades(-1.5, 0.6);
    const double exact = V * s.L / (p + 1);
    return over(s.A, B, num(V) + "*" + t + "^" + num(p), exact, roundingOf(s, 0) * exact, true);
  }
  const double q = -1 + d.decades(-1, 0.6);
  const double exact = -V * s.L / ((q + 1) * (q + 1));
  return over(s.A, B, num(V) + "*" + t + "^" + num(q) + "*ln(" + t + ")", exact,
              roundingOf(s, 0) * std::fabs(exact), true);
}

// 1 + V g(|x - c| - r) with g a square root, a logarithm or a power 1.5: no
// value on the stretch from c - r to c + r, from 1e-7 to 0.3 of the range
// wide, anywhere inside it. Must be refused.
inline Instance stretchWithoutValue(Draw& d) {
  const Scaled s = scaled(d);
  const double V = d.decades(-3, 3), B = s.A + s.L;
  const double r = 0.5 * s.L * d.decades(-7, -0.5), c = s.A + r + (s.L - 2 * r) * d.uniform();
  const std::string inner = "(abs(x-" + num(c) + ")-" + num(r) + ")";
  const int kind = static_cast<int>(d.uniform(0, 3));
  const std::string g = kind == 0 ? "sqr" + inner : kind == 1 ? "ln" + inner : inner + "^1.5";
  const bool seen =
      seenByPreview(s.A, B, 0, [&](double x) { return std::fabs(x - c) <= r ? 1.0 : 0.0; });
  return over(s.A, B, "1+" + num(V) + "*" + g, std::numeric_limits<double>::quiet_NaN(), 0,
              2 * r / s.L >= kWideFeature || seen);
}

// ---- removable singular points ---------------------------------------------------

// The integral of the analytic function g over [from, to] in extended
// precision (Boost.Math's adaptive Gauss-Kronrod rule on long doubles, 19
// digits), split at 0 where the range holds it; g written without
// cancellation and with its limit at 0. Right to 14 digits, beyond the 12 a
// reference needs.
// Where split is false, g is analytic over the whole range and is integrated
// at once (a sliver of the range beside 0, a few hundred-thousandths wide,
// would take the rule to its depth).
template <class G>
double referenceIntegral(G g, double from, double to, bool split = true) {
  using Rule = boost::math::quadrature::gauss_kronrod<long double, 61>;
  // Ten digits more than rounding leaves in the formula's own values; a
  // tolerance a long double cannot meet would halve every panel to the
  // depth.
  constexpr unsigned kDepth = 15;
  constexpr long double kTolerance = 1e-14L;
  auto over = [&](long double lo, long double hi) {
    return lo == hi ? 0.0L : Rule::integrate(g, lo, hi, kDepth, kTolerance);
  };
  if (split && from < 0 && to > 0) return static_cast<double>(over(from, 0) + over(0, to));
  return static_cast<double>(over(from, to));
}

// A range in the natural variable t = a x around the removable point at 0:
// starting at it, ending at it or holding it anywhere, lengths from 1e-3 to
// lengthMax, never below lowest nor above highest (a pole or the edge of a
// domain beyond them).
struct AroundZero {
  double from, to;  // in t
};
inline AroundZero aroundZero(Draw& d, double lengthMax, double lowest, double highest) {
  const double length = d.decades(-3, std::log10(lengthMax));
  const double kind = d.uniform();
  const double from = kind < 1.0 / 3 ? 0 : kind < 2.0 / 3 ? -length : -length * d.uniform();
  return {std::max(from, lowest), std::min(from + length, highest)};
}

// An instance of a removable family: f the formula's text, a its scale (a > 0),
// g the analytic function for the reference, the range in t = a x.
template <class G>
Instance removable(const std::string& f, double a, AroundZero t, G g) {
  const double from = t.from / a, to = t.to / a;
  const double exact = referenceIntegral(g, from, to);
  // The values' own rounding, a few units of their last place.
  const double trust = 16 * DBL_EPSILON * std::fabs(exact);
  return over(from, to, f, exact, trust, true);
}

// x^n/(exp(a x)-1), n from 1 to 4: exp(a x)-1 rounds to 0 below 1.1e-16/a.
inline Instance removableBose(Draw& d) {
  const int n = 1 + static_cast<int>(d.uniform(0, 4));
  const double a = d.decades(-2, 2);
  const AroundZero t = aroundZero(d, 30, -30, 30);
  return removable("x^" + std::to_string(n) + "/(exp(" + num(a) + "*x)-1)", a, t,
                   [=](long double x) {
                     if (x == 0) return n == 1 ? 1 / static_cast<long double>(a) : 0.0L;
                     return std::pow(x, n) / std::expm1(a * x);
                   });
}

// x^4 exp(x)/(exp(x)-1)^2, the heat capacity's integrand: no scale of its own.
inline Instance removableDebye(Draw& d) {
  const AroundZero t = aroundZero(d, 30, -30, 30);
  return removable("x^4*exp(x)/(exp(x)-1)^2", 1, t, [](long double x) {
    if (x == 0) return 0.0L;
    const long double m = std::expm1(x);
    return x * x * x * x * std::exp(x) / (m * m);
  });
}

// (1-cos(a x))/x^2: 1-cos(a x) keeps no digit below 1e-8/a, x^2 underflows
// below 1.5e-162.
inline Instance removableOneMinusCos(Draw& d) {
  const double a = d.decades(-2, 2);
  const AroundZero t = aroundZero(d, 1000, -1000, 1000);
  return removable("(1-cos(" + num(a) + "*x))/x^2", a, t, [=](long double x) {
    if (x == 0) return static_cast<long double>(a) * a / 2;
    const long double s = std::sin(a * x / 2);
    return 2 * s * s / (x * x);
  });
}

// sin(a x)^2/x^2: both underflow together below 1.5e-162.
inline Instance removableSineSquared(Draw& d) {
  const double a = d.decades(-2, 2);
  const AroundZero t = aroundZero(d, 1000, -1000, 1000);
  return removable("sin(" + num(a) + "*x)^2/x^2", a, t, [=](long double x) {
    if (x == 0) return static_cast<long double>(a) * a;
    const long double s = std::sin(a * x);
    return s * s / (x * x);
  });
}

// (exp(a x)-1)/x: 0 instead of a below 1.1e-16/a.
inline Instance removableExpMinusOne(Draw& d) {
  const double a = d.decades(-2, 2);
  const AroundZero t = aroundZero(d, 30, -30, 30);
  return removable("(exp(" + num(a) + "*x)-1)/x", a, t, [=](long double x) {
    return x == 0 ? static_cast<long double>(a) : std::expm1(a * x) / x;
  });
}

// x/tan(a x) between the poles at a x = -pi and pi.
inline Instance removableOverTan(Draw& d) {
  const double a = d.decades(-2, 2);
  const AroundZero t = aroundZero(d, 3, -3, 3);
  return removable("x/tan(" + num(a) + "*x)", a, t, [=](long double x) {
    return x == 0 ? 1 / static_cast<long double>(a) : x * std::cos(a * x) / std::sin(a * x);
  });
}

// x/sin(a x) between the poles at a x = -pi and pi.
inline Instance removableOverSin(Draw& d) {
  const double a = d.decades(-2, 2);
  const AroundZero t = aroundZero(d, 3, -3, 3);
  return removable("x/sin(" + num(a) + "*x)", a, t, [=](long double x) {
    return x == 0 ? 1 / static_cast<long double>(a) : x / std::sin(a * x);
  });
}

// ln(1+a x)/x above a x = -1: 1+a x rounds to 1 below 1.1e-16/a.
inline Instance removableLog(Draw& d) {
  const double a = d.decades(-2, 2);
  const AroundZero t = aroundZero(d, 30, -0.9, 30);
  return removable("ln(1+" + num(a) + "*x)/x", a, t, [=](long double x) {
    return x == 0 ? static_cast<long double>(a) : std::log1p(a * x) / x;
  });
}

// A sum of 1 to 40 removable terms of the kinds above, each with its own
// scale and weight; about half share one removable point (at an end of the
// range or inside it), where their rounding adds up, the rest have theirs
// anywhere in the range. The scales keep each term clear of its poles and
// of its domain's edge over the range, and its waves to a few dozen (the
// references' work grows with them).
inline Instance removableSum(Draw& d) {
  const int terms = 1 + static_cast<int>(d.uniform(0, 40));
  const double shared = d.coin() ? 0 : d.uniform(-10, 10);
  const AroundZero around = aroundZero(d, 10, -10, 10);
  const double from = shared + around.from, to = shared + around.to;
  std::string f;
  // Each term in x, for the reference: the sum's terms are analytic, and
  // the whole sum is integrated at once.
  std::vector<std::function<long double(long double)>> parts;
  for (int i = 0; i < terms; ++i) {
    const double c = d.coin() ? shared : from + (to - from) * d.uniform();
    const double below = c - from, reach = std::max(below, to - c);
    const std::string t = c == 0 ? "x" : "(x-" + num(c) + ")";
    const long double w = d.decades(-1, 1);
    double a = d.decades(-2, 2);
    std::string term;
    auto add = [&](auto g) { parts.push_back([=](long double x) { return g(x - c); }); };
    switch (static_cast<int>(d.uniform(0, 6))) {
      case 0:
        a = std::min(a, 30 / reach);
        term = "(exp(" + num(a) + "*" + t + ")-1)/" + t;
        add([=](long double x) { return x == 0 ? a * w : w * std::expm1(a * x) / x; });
        break;
      case 1:
        a = std::min(a, 30 / reach);
        term = t + "/(exp(" + num(a) + "*" + t + ")-1)";
        add([=](long double x) { return x == 0 ? w / a : w * x / std::expm1(a * x); });
        break;
      case 2:
        a = std::min(a, 100 / reach);
        term = "(1-cos(" + num(a) + "*" + t + "))/" + t + "^2";
        add([=](long double x) {
          if (x == 0) return w * a * a / 2;
          const long double s = std::sin(a * x / 2);
          return 2 * w * s * s / (x * x);
        });
        break;
      case 3:
        a = std::min(a, 100 / reach);
        term = "sin(" + num(a) + "*" + t + ")^2/" + t + "^2";
        add([=](long double x) {
          if (x == 0) return w * a * a;
          const long double s = std::sin(a * x);
          return w * s * s / (x * x);
        });
        break;
      case 4:
        a = std::min(a, 0.9 / std::max(below, DBL_MIN));
        term = "ln(1+" + num(a) + "*" + t + ")/" + t;
        add([=](long double x) { return x == 0 ? a * w : w * std::log1p(a * x) / x; });
        break;
      default:
        a = std::min(a, 3 / reach);
        term = t + "/sin(" + num(a) + "*" + t + ")";
        add([=](long double x) { return x == 0 ? w / a : w * x / std::sin(a * x); });
        break;
    }
    f += (i > 0 ? "+" : "") + num(static_cast<double>(w)) + "*" + term;
  }
  const double exact = referenceIntegral(
      [&](long double x) {
        long double sum = 0;
        for (const auto& part : parts) sum += part(x);
        return sum;
      },
      from, to, false);
  // Each term's values rounded a few units of their last place; every
  // term is positive.
  return over(from, to, f, exact, 16 * DBL_EPSILON * terms * std::fabs(exact), true);
}

// ---- slow settling over long ranges ---------------------------------------------

// The number of periods or stairs: up to 10,000, as many of each size.
inline double periods(Draw& d) { return d.decades(0, 4); }

// |sin(a x + b)| over up to 10,000 periods: a kink in each.
inline Instance slowAbsSin(Draw& d) {
  const double a = d.decades(-2, 2), b = d.uniform(0, std::numbers::pi);
  const double length = periods(d) * std::numbers::pi / a, from = length * d.uniform(-1, 1);
  const double to = from + length;
  // The integral of |sin| from 0 to t: 2 a half period, and the rest of one.
  auto area = [](long double t) {
    const long double pi = std::numbers::pi_v<long double>;
    const long double k = std::floor(t / pi);
    return 2 * k + (1 - std::cos(t - k * pi));
  };
  const double exact = static_cast<double>(
      (area(static_cast<long double>(a) * to + b) - area(static_cast<long double>(a) * from + b)) /
      a);
  // The argument is known to a unit of rounding of its size.
  const double trust = 8 * DBL_EPSILON * (std::fabs(a * from + b) + std::fabs(a * to + b)) * length;
  return over(from, to, "abs(sin(" + num(a) + "*x+" + num(b) + "))", exact, trust, true);
}

// x - int(x) - c over up to 10,000 teeth.
inline Instance slowSawTeeth(Draw& d) {
  const double length = periods(d), from = length * d.uniform(-1, 1), to = from + length;
  const double c = d.uniform();
  auto area = [c](long double x) {
    const long double k = std::floor(x);
    return x * x / 2 - (k * x - k * (k + 1) / 2) - c * x;
  };
  const double exact = static_cast<double>(area(to) - area(from));
  const double trust = 8 * DBL_EPSILON * (std::fabs(from) + std::fabs(to)) * length;
  return over(from, to, "x-int(x)-" + num(c), exact, trust, true);
}

// sgn(sin(a x)) over up to 10,000 periods: two jumps in each, where the
// double's sine changes sign, a few units of rounding of a x off k pi.
inline Instance slowSignSin(Draw& d) {
  const double a = d.decades(-2, 2);
  const double count = periods(d), length = count * 2 * std::numbers::pi / a;
  const double from = length * d.uniform(-1, 1), to = from + length;
  auto area = [](long double t) {
    const long double pi = std::numbers::pi_v<long double>;
    const long double k = std::floor(t / pi);
    const bool odd = std::fmod(k, 2.0L) != 0;
    return (odd ? pi : 0) + (odd ? -1 : 1) * (t - k * pi);
  };
  const double exact = static_cast<double>(
      (area(static_cast<long double>(a) * to) - area(static_cast<long double>(a) * from)) / a);
  const double trust = 2 * count * 8 * DBL_EPSILON * std::max(std::fabs(from), std::fabs(to));
  return over(from, to, "sgn(sin(" + num(a) + "*x))", exact, trust, true);
}

// int(x) or fix(x) over up to 10,000 stairs.
inline Instance slowStairs(Draw& d) {
  const double length = periods(d), from = length * d.uniform(-1, 1), to = from + length;
  const bool fix = d.coin();
  // The integral of int from 0 to x, and of fix: int on the positive side,
  // odd.
  auto ofInt = [](long double x) {
    const long double k = std::floor(x);
    return k * x - k * (k + 1) / 2;
  };
  auto area = [&](long double x) { return fix ? (x < 0 ? ofInt(-x) : ofInt(x)) : ofInt(x); };
  const double exact = static_cast<double>(area(to) - area(from));
  const double trust = 8 * DBL_EPSILON * (std::fabs(from) + std::fabs(to)) * length;
  return over(from, to, fix ? "fix(x)" : "int(x)", exact, trust, true);
}

// 1/sqrt|sin x| over 1 to 100 periods: an integrable singular point at each
// multiple of pi.
inline Instance slowSingularPeriods(Draw& d) {
  const double length = d.decades(0, 2) * std::numbers::pi;
  const double from = length * d.uniform(-1, 1), to = from + length;
  // The integral from 0 to t within a half period: the incomplete beta
  // function, with s = sin^2: B(sin^2 t; 1/4, 1/2) / 2 up to pi/2.
  const long double pi = std::numbers::pi_v<long double>;
  const long double half = boost::math::beta(0.25L, 0.5L);  // over a whole half period
  auto part = [&](long double t) {
    if (t <= pi / 2) {
      const long double s = std::sin(t);
      return boost::math::beta(0.25L, 0.5L, s * s) / 2;
    }
    const long double s = std::sin(pi - t);
    return half - boost::math::beta(0.25L, 0.5L, s * s) / 2;
  };
  auto area = [&](long double t) {
    const long double k = std::floor(t / pi);
    return k * half + part(t - k * pi);
  };
  const double exact = static_cast<double>(area(to) - area(from));
  const double trust = 64 * DBL_EPSILON * std::fabs(exact);
  return over(from, to, "1/sqr(abs(sin(x)))", exact, trust, true);
}

// 1/x from a bound as small as 1e-300 to one from 0.1 to 1000, on either
// side of 0: ln(to/from), the refinement halving towards the tiny bound a
// thousand times.
inline Instance slowTinyBound(Draw& d) {
  const double lo = d.decades(-300, -1), hi = d.decades(-1, 3);
  const double exact = std::log(hi / lo);
  if (d.coin()) return over(lo, hi, "1/x", exact, 16 * DBL_EPSILON * exact, true);
  return over(-hi, -lo, "1/x", -exact, 16 * DBL_EPSILON * exact, true);
}

// ---- gaps that no precision closes ------------------------------------------------

// The end of a range just outside a domain: sqr, ln or a power 1.5 of x - c
// (or of c - x), the range starting from a unit in its last place to 1e-3 of
// its length beyond c. The look at an end steps down to a few units in its
// last place by factors of 256: it meets every gap a thousand units wide.
inline Instance gapFromOutside(Draw& d) {
  const Scaled s = scaled(d);
  const double c = d.coin() ? 0 : s.A, length = s.L;
  const double reach = std::max(length * d.decades(-16, -3), DBL_MIN * d.decades(0, 10));
  const int kind = static_cast<int>(d.uniform(0, 3));
  auto g = [&](const std::string& inner) {
    return kind == 0   ? "sqr(" + inner + ")"
           : kind == 1 ? "ln(" + inner + ")"
                       : "(" + inner + ")^1.5";
  };
  const double V = d.decades(-3, 3);
  if (d.coin()) {
    const double from = c - reach;
    const bool met = c - from >= std::min(kMetUlps * ulpOf(from), kWideFeature * length);
    return over(from, c + length, "1+" + num(V) + "*" + g("x-" + num(c)), kNoIntegral, 0, met);
  }
  const double to = c + reach;
  const bool met = to - c >= std::min(kMetUlps * ulpOf(to), kWideFeature * length);
  return over(c - length, to, "1+" + num(V) + "*" + g(num(c) + "-x"), kNoIntegral, 0, met);
}

// sqr((x-c)^2 - r^2): no value within r of c, from 1e-12 to 1e-2 of the
// range wide, at any place; the doubles beside c have none either, and more
// precision gives them none.
inline Instance narrowGap(Draw& d) {
  const Scaled s = scaled(d);
  const double r = s.L * d.decades(-12, -2), c = s.A + r + (s.L - 2 * r) * d.uniform();
  const bool seen =
      seenByPreview(s.A, s.A + s.L, 0, [&](double x) { return std::fabs(x - c) < r ? 1.0 : 0.0; });
  return over(s.A, s.A + s.L, "sqr((x-" + num(c) + ")^2-" + num(r * r) + ")", kNoIntegral, 0,
              2 * r / s.L >= kWideFeature || seen);
}

// ---- a located kink or step with a narrow feature beside it -----------------------

// A kink or step at a place c anywhere inside a range from 1 to 1e10 long,
// which the formula's abs or sgn locates, with a feature from 1e-12 to 1e-3
// of the range wide beside it: exp(-|x-c|/w), its product with a wave and
// with sgn(x-c)^2, the same on one side only (a step), and 1 on one side
// with the feature on the other (a kink). Each side of c is looked at as an
// end of the range is, so every instance must be right.
inline Instance besideAPlace(Draw& d) {
  const double L = d.decades(0, 10), A = L * d.uniform(-1, 0.5), B = A + L;
  const double c = A + L * d.uniform(), w = L * d.decades(-12, -3);
  const double left = c - A, right = B - c;
  const std::string u = "(x-" + num(c) + ")", decay = "exp(-abs" + u + "/" + num(w) + ")";
  // The integral of exp(-t/w) from 0 to t.
  auto side = [&](double t) { return -w * std::expm1(-t / w); };
  const int kind = static_cast<int>(d.uniform(0, 5));
  std::string f;
  double exact;
  if (kind == 0) {
    f = decay, exact = side(left) + side(right);
  } else if (kind == 1) {
    // exp(-|u|/w) cos(u/v): on each side the real part of
    // (1 - exp(-(1/w - i/v) t)) / (1/w - i/v).
    const double v = w * d.decades(-1, 1), p = 1 / w, k = 1 / v;
    auto wave = [&](double t) {
      return (p - std::exp(-p * t) * (p * std::cos(k * t) - k * std::sin(k * t))) / (p * p + k * k);
    };
    f = decay + "*cos(" + u + "/" + num(v) + ")", exact = wave(left) + wave(right);
  } else if (kind == 2) {
    f = decay + "*sgn" + u + "^2", exact = side(left) + side(right);
  } else if (kind == 3) {
    // On one side only: a step of 2 or of 1 at c.
    const bool above = d.coin(), twice = d.coin();
    const std::string sign = std::string(above ? "" : "-") + "sgn" + u;
    f = twice ? sign + "*" + decay + "+" + decay : "(1+" + sign + ")*" + decay + "/2";
    exact = (twice ? 2 : 1) * side(above ? right : left);
  } else {
    // 1 below c (or above), the feature exp(-2|u|/w) on the other side: a kink.
    const bool above = d.coin();
    f = "exp(-(abs" + u + (above ? "+" : "-") + u + ")/" + num(w) + ")";
    exact = (above ? left : right) + side(2 * (above ? right : left)) / 2;
  }
  return over(A, B, f, exact, 64 * DBL_EPSILON * std::fabs(exact), true);
}

// ---- divergence at any size ----------------------------------------------------

// c f(x) with c from 1e-300 to 1 and f an integral that does not exist: one
// of the divergent and undefined integrals of the table, or a pole of order
// 1 or 2, 1/|x-p|^q with q from 1 to 3, or ln|x-p|/(x-p), at a place p at
// an end of a range from 1e-3 to 1e3 long or inside it. Always refused.
inline Instance divergentAtAnySize(Draw& d) {
  const std::string c = num(d.decades(-300, 0)) + "*";
  const std::size_t table = std::size(kDivergent);
  const std::size_t pick = static_cast<std::size_t>(d.uniform(0, table + 4));
  if (pick < table) {
    const IntegralCase& k = kDivergent[pick];
    return over(std::stod(k.from), std::stod(k.to), c + "(" + k.f + ")", kNoIntegral, 0, true);
  }
  const Scaled s = scaled(d);
  const double B = s.A + s.L, where = d.uniform();
  const double p = where < 0.25 ? s.A : where < 0.5 ? B : s.A + s.L * d.uniform(0.01, 0.99);
  const std::string u = "(x-" + num(p) + ")";
  const std::size_t kind = pick - table;
  const std::string f = kind == 0   ? "1/" + u
                        : kind == 1 ? "1/" + u + "^2"
                        : kind == 2 ? "abs" + u + "^(-" + num(d.uniform(1, 3)) + ")"
                                    : "ln(abs" + u + ")/" + u;
  return over(s.A, B, c + f, kNoIntegral, 0, true);
}

inline constexpr Family kFamilies[] = {
    {"oscillatory", Demand::SeldomRefused, oscillatory},
    {"product peak", Demand::SeldomRefused, productPeak},
    {"corner peak", Demand::SeldomRefused, cornerPeak},
    {"Gaussian", Demand::SeldomRefused, gaussian},
    {"continuous", Demand::NotWrong, continuous},
    {"discontinuous", Demand::NotWrong, discontinuous},
    {"bump on a background", Demand::SeldomRefused, bump},
    {"feature anywhere", Demand::SeldomRefused, featureAnywhere},
    {"singular end", Demand::NotWrong, singularEnd},
    {"stretch without value", Demand::NotWrong, stretchWithoutValue},
    {"removable x^n/(exp(a x)-1)", Demand::AllRight, removableBose},
    {"removable x^4 exp(x)/(exp(x)-1)^2", Demand::AllRight, removableDebye},
    {"removable (1-cos(a x))/x^2", Demand::AllRight, removableOneMinusCos},
    {"removable sin(a x)^2/x^2", Demand::AllRight, removableSineSquared},
    {"removable (exp(a x)-1)/x", Demand::AllRight, removableExpMinusOne},
    {"removable x/tan(a x)", Demand::AllRight, removableOverTan},
    {"removable x/sin(a x)", Demand::AllRight, removableOverSin},
    {"removable ln(1+a x)/x", Demand::AllRight, removableLog},
    {"removable sums of 1 to 40 terms", Demand::AllRight, removableSum},
    {"slow abs(sin(a x+b))", Demand::NearlyAllRight, slowAbsSin},
    {"slow saw teeth x-int(x)-c", Demand::NearlyAllRight, slowSawTeeth},
    {"slow sgn(sin(a x))", Demand::NearlyAllRight, slowSignSin},
    {"slow stairs int(x), fix(x)", Demand::NearlyAllRight, slowStairs},
    {"slow 1/sqrt(abs(sin x))", Demand::NearlyAllRight, slowSingularPeriods},
    {"slow 1/x from a tiny bound", Demand::NearlyAllRight, slowTinyBound},
    {"gap from outside the domain", Demand::NotWrong, gapFromOutside},
    {"narrow gap", Demand::NotWrong, narrowGap},
    {"feature beside a located kink or step", Demand::AllRight, besideAPlace},
    {"divergent c f(x), c from 1e-300", Demand::NotWrong, divergentAtAnySize},
};

// Instance i of a family, the same on every run.
inline Instance instance(const Family& family, std::uint64_t i) {
  std::uint64_t seed = 0x9E3779B97F4A7C15ull * (i + 1);
  for (const char* p = family.name; *p; ++p)
    seed = (seed ^ static_cast<unsigned char>(*p)) * 0x100000001B3ull;
  Draw d(seed);
  return family.make(d);
}

}  // namespace orveval::families
