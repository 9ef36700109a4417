// Families of integrals drawn at random on fixed seeds, each instance with its
// exact value from a closed form: Genz's six test families of adaptive
// quadrature in one dimension (A. Genz, "Testing multidimensional
// integration routines", 1984: oscillatory, product peak, corner peak,
// Gaussian, continuous with a kink, discontinuous), their difficulty, place
// and scale drawn at random, and four of our own (a bump on a constant
// background, a feature anywhere in ranges from 1 to 1e300 long, power and
// logarithmic singularities at an end, a stretch without value). Each
// instance is a formula in the control's language, as the Integral window
// sends it, with its range. The tests run a few hundred of each, the
// benchmark ten thousand beside QUADPACK's QAGS.
//
// A feature at least 1/1000 of the range wide, or one that a point of the
// window's preview (200 points, the integral's first look) sees, must come
// out right (or, where the integral does not exist, refused): the instance
// says so in `decided`. A narrower feature that no preview point sees may be
// missed; such instances are drawn all the same, so that no family is shaped
// to what the engine finds.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>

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

struct Family {
  const char* name;
  bool smooth;  // analytic on the range: refused at most 1 % of the time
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

inline constexpr Family kFamilies[] = {
    {"oscillatory", true, oscillatory},   {"product peak", true, productPeak},
    {"corner peak", true, cornerPeak},    {"Gaussian", true, gaussian},
    {"continuous", false, continuous},    {"discontinuous", false, discontinuous},
    {"bump on a background", true, bump}, {"feature anywhere", true, featureAnywhere},
    {"singular end", false, singularEnd}, {"stretch without value", false, stretchWithoutValue},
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
