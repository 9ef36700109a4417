// Integrals with closed forms, as the Integral window sends them ("from" is
// the bound typed beside "min"): smooth ones, integrable singularities at an
// end, kinks, jumps, fast oscillation, reversed bounds. The tests check each
// against its exact value; the benchmark times each and reports its error.
#pragma once

#include <cmath>
#include <numbers>

namespace orveval {

struct IntegralCase {
  const char* f;
  const char* from;
  const char* to;
  double exact;
};

inline const IntegralCase kIntegrals[] = {
    {"sin(x)", "0", "pi", 2},
    {"e^(x)", "0", "10", std::exp(10.0) - 1},
    {"ln(x)", "0", "1", -1},
    {"(x)^(-0.5)", "0", "1", 2},
    {"jmd(x)", "0", "1", 2},
    {"(x)^(-0.9)", "0", "1", 10},
    {"abs(x)", "-1", "2", 2.5},
    {"Int(x)", "0", "3.7", 0 + 1 + 2 + 3 * 0.7},
    {"Sgn(x)", "-1", "2.3", 1.3},
    {"sin(100*x)", "0", "1", (1 - std::cos(100.0)) / 100},
    {"sin(x)", "pi", "0", -2},
    {"nil(x)", "-1", "8", 0.6 * 33},
    {"cbr(x)", "-1", "1", 0},
    {"1/(1+x^2)", "-1e3", "1e3", 2 * std::atan(1e3)},
    {"sqr(1-x^2)", "-1", "1", std::numbers::pi / 2},
    // Singular ends away from 0, and a singularity as strong as x^-0.99.
    {"1/sqr(1-x^2)", "0", "1", std::numbers::pi / 2},
    {"1/sqr(abs(x))", "-1", "2", 2 + 2 * std::sqrt(2.0)},
    {"(x)^(-0.99)", "0", "1", 100},
    // A long range whose end panel goes to tanh-sinh although nothing is singular.
    {"atn(x)", "-1", "99992",
     99992 * std::atan(99992.0) - 0.5 * std::log1p(99992.0 * 99992.0) -
         (std::numbers::pi / 4 - 0.5 * std::log(2.0))},
};

}  // namespace orveval
