// Seeded random families of derivatives with answers in closed form (or, beside
// removable singular points, from the function in 100 digits), as the
// Integral window asks for them: the formula in the control's notation, the
// point as typed, and the derivative there, or none where the window must
// show "Point not defined". The tests require every instance to come out
// right; the benchmark counts the outcomes per family.
#pragma once

#include <algorithm>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "orveval/formulacontrol.h"

namespace orveval {

inline constexpr double kNoDerivative = std::numeric_limits<double>::quiet_NaN();

struct DerivativeCase {
  std::string f;  // as the window sends it inside "diff(" and ")"
  std::string x;  // as the window sends it inside "Push(" and ")"
  double slope;   // kNoDerivative: "Point not defined"
  // Right to six significant digits, however small the slope, rather than
  // to the six decimals the window shows.
  bool significant = false;
};

struct DerivativeFamily {
  const char* name;
  std::vector<DerivativeCase> cases;
};

// What the window makes of the control's answer.
struct DerivativeAnswer {
  enum Kind { Number, NotDefined, Failed } kind;  // Failed: "Invalid input."
  double value;
};

// The window's texts for a derivative: "Push(2000)", the point, "diff(f)",
// then "PopAll()". Errors 6 and 11, and a value that is no finite number,
// show "Point not defined".
inline DerivativeAnswer askDerivative(FormulaControl& c, const DerivativeCase& k) {
  DerivativeAnswer a{DerivativeAnswer::Number, 0};
  try {
    c.setFormula("Push(2000)");
    c.setFormula("Push(" + k.x + ")");
    c.setFormula("diff(" + k.f + ")");
    a.value = c.value();
    if (!std::isfinite(a.value)) a.kind = DerivativeAnswer::NotDefined;
  } catch (const ControlError& e) {
    a.kind =
        e.code() == 6 || e.code() == 11 ? DerivativeAnswer::NotDefined : DerivativeAnswer::Failed;
  }
  c.setFormula("PopAll()");
  return a;
}

// Right means the window shows what it should: "Point not defined" where
// there is no derivative, otherwise a number within the six decimals it
// shows, judged relative to the slope's size above 1 (or, where the case
// asks for it, to six significant digits).
inline bool rightAnswer(const DerivativeAnswer& a, double slope, bool significant = false) {
  if (std::isnan(slope)) return a.kind == DerivativeAnswer::NotDefined;
  const double size = significant ? std::fabs(slope) : std::max(1.0, std::fabs(slope));
  return a.kind == DerivativeAnswer::Number && std::fabs(a.value - slope) <= 5e-7 * size;
}
inline bool rightAnswer(const DerivativeAnswer& a, const DerivativeCase& k) {
  return rightAnswer(a, k.slope, k.significant);
}

namespace derivativecases {

class Draw {
 public:
  explicit Draw(std::uint64_t seed) : g_(seed) {}
  // Uniform in [lo, hi).
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(g_() >> 11) * 0x1.0p-53;
  }
  int below(int n) { return static_cast<int>(g_() % static_cast<std::uint64_t>(n)); }
  bool coin() { return (g_() >> 63) != 0; }
  double sign() { return coin() ? 1 : -1; }
  // 10^e for e uniform in [lo, hi).
  double size(double lo, double hi) { return std::pow(10.0, uniform(lo, hi)); }

 private:
  std::mt19937_64 g_;
};

// A double as a text that reads back as the same double, in brackets when
// it is negative.
inline std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, v < 0 ? "(%.17g)" : "%.17g", v);
  return buf;
}
inline std::string point(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// (x-u): x shifted to a place u, as the formula writes it.
inline std::string shifted(double u) { return "(x-" + num(u) + ")"; }

// Steps of int, fix and sgn at their stairs (a jump: none) and between them
// (flat: 0), at sizes up to 1e15. Between is a double strictly between two
// stairs: at 1e15 the doubles are 1/8 apart, so a few remain.
inline DerivativeFamily steps(Draw& d, int n) {
  DerivativeFamily fam{"steps of int, fix and sgn", {}};
  while (static_cast<int>(fam.cases.size()) < n) {
    const double stair = d.sign() * std::round(d.size(0, 15));
    const bool at = d.coin();
    const int kind = d.below(3);
    if (kind == 2) {
      // sgn(x-u) steps at u, which need not be whole.
      const double u = d.sign() * d.size(-3, 15);
      double x = u;
      if (!at) {
        x = u + d.sign() * d.size(-3, 3) * std::max(1.0, std::fabs(u)) * 1e-3;
        if (x == u) continue;
      }
      fam.cases.push_back({"sgn" + shifted(u), point(x), at ? kNoDerivative : 0});
      continue;
    }
    const char* name = kind == 0 ? "int(x)" : "fix(x)";
    if (at) {
      // fix is flat around 0: its stairs are the other whole numbers.
      if (stair == 0) continue;
      fam.cases.push_back({name, point(stair), kNoDerivative});
    } else {
      const double x = stair + d.uniform(0, 1);
      if (x == std::floor(x)) continue;  // rounded onto a stair
      fam.cases.push_back({name, point(x), 0});
    }
  }
  return fam;
}

// Kinks abs(a*(x-u)), a from 1e-12 to 1e12: none at u; +-a away from it.
inline DerivativeFamily kinks(Draw& d, int n) {
  DerivativeFamily fam{"kinks abs(a*(x-u))", {}};
  while (static_cast<int>(fam.cases.size()) < n) {
    const double a = d.sign() * d.size(-12, 12);
    const double u = d.sign() * d.size(-3, 15);
    const std::string f = "abs(" + num(a) + "*" + shifted(u) + ")";
    if (d.coin()) {
      fam.cases.push_back({f, point(u), kNoDerivative});
    } else {
      const double x = u + d.sign() * d.size(-6, 3) * std::max(1.0, std::fabs(u));
      if (x == u) continue;
      fam.cases.push_back({f, point(x), std::fabs(a) * (x > u ? 1 : -1)});
    }
  }
  return fam;
}

// Points 1e-9 beside a kink, of several shapes: the slope of that side.
inline DerivativeFamily besideKinks(Draw& d, int n) {
  DerivativeFamily fam{"1e-9 beside a kink", {}};
  while (static_cast<int>(fam.cases.size()) < n) {
    // Beyond 1e5 the doubles are too far apart for a point 1e-9 beside u.
    const double u = d.sign() * d.size(-3, 5);
    const double x = u + d.sign() * 1e-9;
    const double s = x > u ? 1 : -1;
    const double a = d.sign() * d.size(-6, 6), b = d.uniform(-3, 3);
    const std::string t = shifted(u);
    switch (d.below(4)) {
      case 0:
        fam.cases.push_back({"abs(" + num(a) + "*" + t + ")", point(x), std::fabs(a) * s});
        break;
      case 1:
        fam.cases.push_back({num(a) + "*abs" + t + "+" + num(b) + "*x", point(x), a * s + b});
        break;
      case 2: fam.cases.push_back({"sqr(" + t + "^2)", point(x), s}); break;
      default:
        fam.cases.push_back({"(" + t + "+abs" + t + ")/2", point(x), s > 0 ? 1.0 : 0.0});
        break;
    }
  }
  return fam;
}

// Points where f has no value, or no value on one side: outside a domain, a
// division by zero at the point (also where a continuous extension exists),
// one side undefined.
inline DerivativeFamily withoutValues(Draw& d, int n) {
  DerivativeFamily fam{"points without a value", {}};
  while (static_cast<int>(fam.cases.size()) < n) {
    const double u = d.sign() * d.size(-3, 15);
    const std::string t = shifted(u);
    const double outside = u - d.size(-6, 3) * std::max(1.0, std::fabs(u)) * 1e-3;
    if (outside == u) continue;
    const DerivativeCase cases[] = {
        // Outside a domain.
        {"sqr" + t, point(outside), kNoDerivative},
        {"ln" + t, point(outside), kNoDerivative},
        {"(" + t + ")^1.5", point(outside), kNoDerivative},
        // A division by zero at the point.
        {"1/" + t, point(u), kNoDerivative},
        {"1/(1/" + t + ")", point(u), kNoDerivative},
        {"exp(-1/" + t + "^2)", point(u), kNoDerivative},
        {"atn(1/" + t + ")", point(u), kNoDerivative},
        {"sin" + t + "/" + t, point(u), kNoDerivative},
        {"ln(abs" + t + ")", point(u), kNoDerivative},
        // One side without values.
        {"sqr" + t, point(u), kNoDerivative},
        {"(" + t + ")^1.5", point(u), kNoDerivative},
        {"sqr" + t + "^3", point(u), kNoDerivative},
        {"arcsin(" + t + "+1)", point(u), kNoDerivative},
        {"harccos(" + t + "+1)", point(u), kNoDerivative},
    };
    fam.cases.push_back(cases[d.below(std::size(cases))]);
  }
  return fam;
}

// Smooth functions at |x| up to 1e15: their exact derivatives, computed here
// in long double from the closed forms.
inline DerivativeFamily smooth(Draw& d, int n) {
  DerivativeFamily fam{"smooth functions", {}};
  while (static_cast<int>(fam.cases.size()) < n) {
    const double x = d.sign() * d.size(-3, 15);
    const long double X = x;
    const double w = std::fabs(x) * d.size(-1, 1);  // a width of x's size
    const long double W = w;
    const double a = d.uniform(-5, 5), b = d.uniform(-5, 5);
    long double slope;
    std::string f;
    switch (d.below(7)) {
      case 0:
        f = num(a) + "*x^3+" + num(b) + "*x";
        slope = 3.0L * a * X * X + b;
        break;
      case 1:
        f = "exp(x/" + num(w) + ")";
        slope = std::exp(X / W) / W;
        break;
      case 2:
        f = "atn(x/" + num(w) + ")";
        slope = W / (W * W + X * X);
        break;
      case 3:
        f = "sqr(x^2+" + num(w * w) + ")";
        slope = X / std::sqrt(X * X + static_cast<long double>(w * w));
        break;
      case 4:
        f = "cbr(x)";
        slope = 1 / (3 * std::cbrt(X * X));
        break;
      case 5:
        f = "abs(x)^1.5";
        slope = 1.5L * std::sqrt(std::fabs(X)) * (x > 0 ? 1 : -1);
        break;
      default:
        f = "sin(" + num(w) + "/x)*x";
        slope = std::sin(W / X) - W / X * std::cos(W / X);
        break;
    }
    fam.cases.push_back({f, point(x), static_cast<double>(slope)});
  }
  return fam;
}

// Points where the rules of differentiation give 0 times infinity or no
// value, but both sides meet: their common slope. Among them powers |x-u|^p,
// 1 < p < 4, whose quotients go to 0 as the step to the power p - 1, more
// slowly than the extrapolation of whole powers assumes.
inline DerivativeFamily sidesMeet(Draw& d, int n) {
  DerivativeFamily fam{"sides that meet", {}};
  while (static_cast<int>(fam.cases.size()) < n) {
    const double u = d.sign() * d.size(-3, 15);
    const double a = d.sign() * d.size(-6, 6);
    const std::string t = shifted(u);
    switch (d.below(6)) {
      case 0: fam.cases.push_back({"cbr((" + num(a) + "*" + t + ")^3)", point(u), a}); break;
      case 1: fam.cases.push_back({t + "*abs" + t, point(u), 0}); break;
      case 2:
        // Its slope 0 is resolved only where the cube changes by far less
        // than a unit over the doubles beside u: a steeper one has slopes
        // beyond 1e7 at the nearest of them.
        if (std::fabs(a) * (std::nextafter(std::fabs(u), 1e300) - std::fabs(u)) > 1e-5) continue;
        fam.cases.push_back({"abs(" + num(a) + "*" + t + ")^3", point(u), 0});
        break;
      case 3: fam.cases.push_back({"nil(" + t + "^3)+" + num(a) + "*x", point(u), a}); break;
      case 4: fam.cases.push_back({t + "*sqr(abs" + t + ")", point(u), 0}); break;
      default: fam.cases.push_back({"abs" + t + "^" + num(d.uniform(1.1, 4)), point(u), 0}); break;
    }
  }
  return fam;
}

// The derivative of g at x in 100 digits: the central difference over a
// step 1e-12 of |x| (or of the scale 1/a where that is smaller), whose
// error is some 24 digits below the slope, while the cancellation beside
// the removable point at 0 takes at most 62 of the 100 (at 1e-15 of it).
template <class G>
double referenceSlope(G g, double x, double scale) {
  using Wide = boost::multiprecision::cpp_bin_float_100;
  const Wide at(x), h = Wide(std::min(std::fabs(x), scale)) * Wide("1e-12");
  return static_cast<double>((g(at + h) - g(at - h)) / (2 * h));
}

// Points 1e-15 to 1e-1 beside a removable singular point at 0, on either
// side, of functions that cancel there (exp(a x)-1 keeps 8 digits at 1e-9,
// sqrt(1+a x)-1 10 at 1e-10): their slopes to six significant digits, from
// the functions themselves in 100 digits.
inline DerivativeFamily besideRemovable(Draw& d, int n) {
  using Wide = boost::multiprecision::cpp_bin_float_100;
  DerivativeFamily fam{"beside removable points", {}};
  while (static_cast<int>(fam.cases.size()) < n) {
    const double a = d.size(-1, 1), x = d.sign() * d.size(-15, -1);
    const Wide A(a);
    const std::string as = num(a);
    auto add = [&](const std::string& f, auto g) {
      fam.cases.push_back({f, point(x), referenceSlope(g, x, 1 / a), true});
    };
    switch (d.below(11)) {
      case 0: {
        const int k = 1 + d.below(4);
        add("x^" + std::to_string(k) + "/(exp(" + as + "*x)-1)",
            [&](const Wide& t) { return pow(t, k) / (exp(A * t) - 1); });
        break;
      }
      case 1:
        add("x^4*exp(x)/(exp(x)-1)^2",
            [](const Wide& t) { return pow(t, 4) * exp(t) / pow(exp(t) - 1, 2); });
        break;
      case 2:
        add("(1-cos(" + as + "*x))/x^2", [&](const Wide& t) { return (1 - cos(A * t)) / (t * t); });
        break;
      case 3:
        add("sin(" + as + "*x)^2/x^2", [&](const Wide& t) { return pow(sin(A * t), 2) / (t * t); });
        break;
      case 4:
        add("(exp(" + as + "*x)-1)/x", [&](const Wide& t) { return (exp(A * t) - 1) / t; });
        break;
      case 5: add("x/tan(" + as + "*x)", [&](const Wide& t) { return t / tan(A * t); }); break;
      case 6: add("x/sin(" + as + "*x)", [&](const Wide& t) { return t / sin(A * t); }); break;
      case 7: add("ln(1+" + as + "*x)/x", [&](const Wide& t) { return log(1 + A * t) / t; }); break;
      case 8:
        add("(sqr(1+" + as + "*x)-1)/x", [&](const Wide& t) { return (sqrt(1 + A * t) - 1) / t; });
        break;
      case 9: add("(x-sin(x))/x^3", [](const Wide& t) { return (t - sin(t)) / pow(t, 3); }); break;
      default:
        add("(exp(" + as + "*x)-1-" + as + "*x)/x^2",
            [&](const Wide& t) { return (exp(A * t) - 1 - A * t) / (t * t); });
        break;
    }
  }
  return fam;
}

}  // namespace derivativecases

// Every family, n instances each, drawn from seed.
inline constexpr int kDerivativeFamilies = 7;
inline std::vector<DerivativeFamily> derivativeFamilies(std::uint64_t seed, int n) {
  using namespace derivativecases;
  Draw d(seed);
  return {steps(d, n),  kinks(d, n),     besideKinks(d, n),    withoutValues(d, n),
          smooth(d, n), sidesMeet(d, n), besideRemovable(d, n)};
}

}  // namespace orveval
