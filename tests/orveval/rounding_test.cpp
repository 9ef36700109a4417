// The bounds of rounding are claims: a double's value and derivative lie
// within their bounds of the values computed in 1024 bits, for every
// operation and every function of the table, beside each edge of a domain,
// each zero and each pole and on a sweep between, and no bound is NaN.
#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "orveval/precision.h"
#include "orveval/program.h"

namespace {

using orveval::Program;

constexpr double kUnit = DBL_EPSILON / 2;

// The places a formula is looked at beside, by kind: where the functions of
// the table reach an edge of their domain, a zero, a pole, an overflow or a
// stair.
enum Places : unsigned {
  Units = 1,      // 0, 1/2, 1, 2
  Turns = 2,      // the multiples of pi/4
  Overflows = 4,  // where exp and the hyperbolic functions overflow
  Stairs = 8,     // the factorial's last stairs
};

std::vector<double> pointsFor(unsigned places) {
  using std::numbers::pi;
  std::vector<double> at{1e15, 1e300, 1e-300, DBL_MIN, 1.234567e160};
  if (places & Units) at.insert(at.end(), {0.5, 1, 2});
  if (places & Turns) at.insert(at.end(), {pi / 4, pi / 2, pi, 3 * pi / 2, 2 * pi});
  if (places & Overflows) at.insert(at.end(), {709.78, 710.48978});
  if (places & Stairs) at.insert(at.end(), {170.5, 171});
  std::vector<double> out{0, 1e-300, -1e-300, 1e-12, -1e-12};
  for (const double p : at) {
    for (const double s : {1.0, -1.0}) {
      const double c = s * p;
      out.push_back(c);
      // Beside it by a unit of its last place and by a few orders more.
      for (const double r : {0x1p-52, 0x1p-40, 0x1p-20, 1e-3}) {
        out.push_back(c * (1 + r));
        out.push_back(c * (1 - r));
      }
    }
  }
  // A sweep over the sizes between.
  for (int k = -300; k <= 300; k += 40)
    for (const double s : {1.0, -1.0}) out.push_back(s * 1.234567 * std::pow(10.0, k));
  return out;
}

struct Probe {
  std::string f;
  unsigned places;
};
void PrintTo(const Probe& p, std::ostream* os) { *os << p.f; }

// Every function of the table, with its argument exact (x) and with an
// argument carrying its own rounding (x*3/3); every operation, beside the
// places where it cancels, divides by zero or raises 0.
std::vector<Probe> probes() {
  const std::pair<const char*, unsigned> functions[] = {
      {"sin", Turns},      {"cos", Turns},         {"tan", Turns},      {"cot", Turns},
      {"atn", Units},      {"exp", Overflows},     {"log", Units},      {"ln", Units},
      {"fix", Units},      {"int", Units},         {"sgn", Units},      {"abs", Units},
      {"sqr", Units},      {"cub", Units},         {"bin", Units},      {"qvd", Units},
      {"pnt", Units},      {"zarn", Turns},        {"arcsin", Units},   {"arccos", Units},
      {"arcsec", Units},   {"arccosec", Units},    {"arccot", Units},   {"sec", Turns},
      {"cosec", Turns},    {"hsin", Overflows},    {"hcos", Overflows}, {"htan", Units},
      {"hsec", Overflows}, {"hcosec", Overflows},  {"hcot", Units},     {"harcsin", Units},
      {"harccos", Units},  {"harctan", Units},     {"harcsec", Units},  {"harccosec", Units},
      {"harccot", Units},  {"n!", Stairs | Units}, {"cbr", Units},      {"cbr2", Units},
      {"qvr", Units},      {"pms", Units},         {"tmc", Units},      {"sss", Units},
  };
  std::vector<Probe> out;
  for (const auto& [name, places] : functions) {
    out.push_back({std::string(name) + "(x)", places});
    out.push_back({std::string(name) + "(x*3/3)", places});
  }
  const char* operations[] = {
      "-x",       "x+1",      "x-1",           "x+3-3",       "x*x",          "x*3/3",
      "1/x",      "1/(x-1)",  "x/(x*3/3)",     "x^2",         "x^3",          "x^-1",
      "x^0.5",    "x^1.5",    "x^-2.5",        "(x*3/3)^0.5", "(x-1)^2",      "(x-1)^0.5",
      "x^x",      "2^x",      "x^(x*3/3)",     "(x*3/3)^x",   "x^(1/3)",      "x^(2/3)",
      "x^(-1/3)", "x^(1/6)",  "(x*3/3)^(1/3)", "x^(5/7)",     "(x-1)^(1/3)",  "(x-1)^2+x",
      "sin(x)^2", "exp(x)-1", "(exp(x)-1)/x",  "1-cos(x)",    "harcsec(x)^2",
  };
  for (const char* o : operations) out.push_back({o, Units});
  return out;
}

// a and b agree to within the bound.
bool within(double a, double b, double bound) { return !(std::fabs(a - b) > bound); }

class OrvEvalRounding : public testing::TestWithParam<Probe> {};

TEST_P(OrvEvalRounding, ValuesAndDerivativesLieWithinTheirBoundsOfTheWidestNumbers) {
  const std::string& f = GetParam().f;
  const std::vector<double> xs = pointsFor(GetParam().places);
  orveval::EvalContext ctx;
  Program p;
  ASSERT_TRUE(orveval::compile(f, p)) << f;
  int faults = 0;
  std::ostringstream out;
  out.precision(17);
  auto fault = [&](double x, const char* what, double got, double bound, double want) {
    if (++faults <= 6)
      out << "\n  " << f << " at " << x << ": " << what << ' ' << got << " +- " << bound
          << ", 1024 bits " << want;
  };
  std::vector<double> ys(xs.size()), es(xs.size());
  orveval::evaluateBounded(p, xs.data(), ys.data(), es.data(), static_cast<int>(xs.size()), ctx);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double x = xs[i];
    const orveval::ValueBound b = orveval::evaluateBounded(p, x, ctx);
    // An infinite value tells itself (and is noted as a failure on the way).
    if (std::isfinite(b.v) && std::isnan(b.e)) fault(x, "value bound NaN", b.v, b.e, 0);
    if (b.v != ys[i] && !(std::isnan(b.v) && std::isnan(ys[i])))
      fault(x, "value of many points", ys[i], es[i], b.v);
    const orveval::WideValue w = orveval::evaluateWider(p, x, orveval::Wider::Bits1024);
    if (std::isfinite(b.v) && std::isfinite(w.v) && !w.failed) {
      const double room = w.e + kUnit * std::fabs(w.v);
      if (!within(b.v, w.v, b.e + room)) fault(x, "value", b.v, b.e, w.v);
      if (!within(ys[i], w.v, es[i] + room)) fault(x, "value of many points", ys[i], es[i], w.v);
    }
    const orveval::SlopeBound s = orveval::slopeWithin(p, x, 0, ctx);
    if (std::isfinite(s.d) && std::isnan(s.e)) fault(x, "derivative bound NaN", s.d, s.e, 0);
    if (!std::isfinite(s.d) || !std::isfinite(b.v)) continue;
    const orveval::WideDerivative d = orveval::differentiateWider(p, x, orveval::Wider::Bits1024);
    if (d.failed || d.undecided || !std::isfinite(d.d)) continue;
    if (!within(s.d, d.d, s.e + d.ed + kUnit * std::fabs(d.d)))
      fault(x, "derivative", s.d, s.e, d.d);
    // The 256 bits a derivative climbs to first make the same claim.
    const orveval::WideDerivative m = orveval::differentiateWider(p, x, orveval::Wider::Bits256);
    if (!m.failed && !m.undecided && std::isfinite(m.d) && std::isnan(m.ed))
      fault(x, "derivative bound in 256 bits NaN", m.d, m.ed, d.d);
    if (!m.failed && !m.undecided && std::isfinite(m.d) &&
        !within(m.d, d.d, m.ed + d.ed + 2 * kUnit * std::fabs(d.d)))
      fault(x, "derivative in 256 bits", m.d, m.ed, d.d);
  }
  EXPECT_EQ(faults, 0) << out.str();
}

INSTANTIATE_TEST_SUITE_P(EveryOperationAndFunction, OrvEvalRounding, testing::ValuesIn(probes()),
                         [](const testing::TestParamInfo<Probe>& info) {
                           std::string name;
                           for (const char c : info.param.f)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name + "_" + std::to_string(info.index);
                         });

}  // namespace
