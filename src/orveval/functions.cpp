/*
 * Implements the name lookup, fractional powers, factorial and per-function evaluation that
 * functions.h declares. The function names and the named powers are merged into one sorted vector
 * on first use and searched by halving. A Power entry's id is an index into kPowers, which
 * fracPower reads back. realPower takes |x| to a double exponent, corrects the rounding of p/q,
 * then restores the sign and computes the slope. The in-place applyFn goes through a table holding
 * one instantiation of eachValue per Fn, built at compile time.
 */
#include "orveval/functions.h"

#include "orveval/functionvalues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace orveval {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The fractional powers the control knows: the program's roots first, then the
// named powers that the formula rewriting produces.
struct PowerName {
  std::string_view name;
  FracPower power;
};
// Each entry's position is its Power id, stored in a uint8_t and read back by fracPower, so
// reordering this table changes the ids.
constexpr PowerName kPowers[] = {
    {"cbr", {1, 3}},  {"cbr2", {-1, 3}}, {"qvr", {1, 4}},  {"pbr", {1, 5}},  {"nil", {2, 3}},
    {"cbm", {-1, 3}}, {"tsp", {3, 5}},   {"pss", {5, 7}},  {"csp", {4, 5}},  {"sss", {6, 7}},
    {"dsp", {2, 5}},  {"ssp", {6, 5}},   {"oss", {8, 7}},  {"pst", {5, 3}},  {"sep", {7, 5}},
    {"jmd", {-1, 2}}, {"tmc", {-3, 4}},  {"pms", {-5, 6}}, {"smo", {-7, 8}}, {"dmt", {-2, 3}},
    {"cmp", {-4, 5}}, {"sms", {-6, 7}},  {"cms", {-4, 7}}, {"dmp", {-2, 5}}, {"tmp", {-3, 5}},
    {"tms", {-3, 7}}, {"pns", {-5, 7}},  {"pmd", {-5, 9}}, {"smd", {-7, 9}}, {"pmt", {-5, 3}},
    {"smp", {-7, 5}}, {"dms", {-7, 9}},  {"pmc", {-5, 4}}, {"dmo", {-9, 8}}, {"tmd", {-3, 2}},
    {"cmt", {-4, 3}}, {"oms", {-8, 7}},  {"snp", {-6, 5}},
};

struct Named {
  std::string_view name;
  NameEntry entry;
};

constexpr NameEntry fn(Fn f) { return {NameEntry::Function, static_cast<std::uint8_t>(f)}; }
constexpr NameEntry clock(Clock c) { return {NameEntry::Time, static_cast<std::uint8_t>(c)}; }

constexpr Named kNames[] = {
    {"x", {NameEntry::Variable, 0}},
    {"pi", {NameEntry::Pi, 0}},
    {"e", {NameEntry::E, 0}},
    {"sin", fn(Fn::Sin)},
    {"cos", fn(Fn::Cos)},
    {"tan", fn(Fn::Tan)},
    {"cot", fn(Fn::Cot)},
    {"cotan", fn(Fn::Cot)},
    {"atn", fn(Fn::Atn)},
    {"exp", fn(Fn::Exp)},
    {"log", fn(Fn::Log)},
    {"ln", fn(Fn::Ln)},
    {"fix", fn(Fn::Fix)},
    {"int", fn(Fn::Int)},
    {"sgn", fn(Fn::Sgn)},
    {"abs", fn(Fn::Abs)},
    {"sqr", fn(Fn::Sqr)},
    {"sqrt", fn(Fn::Sqr)},
    {"cub", fn(Fn::Cub)},
    {"bin", fn(Fn::Bin)},
    {"qvd", fn(Fn::Qvd)},
    {"pnt", fn(Fn::Pnt)},
    {"zarn", fn(Fn::Zarn)},
    {"arcsin", fn(Fn::Arcsin)},
    {"arccos", fn(Fn::Arccos)},
    {"arcsec", fn(Fn::Arcsec)},
    {"arccosec", fn(Fn::Arccosec)},
    {"arccot", fn(Fn::Arccot)},
    {"arccotan", fn(Fn::Arccot)},
    {"sec", fn(Fn::Sec)},
    {"cosec", fn(Fn::Cosec)},
    {"hsin", fn(Fn::Hsin)},
    {"hcos", fn(Fn::Hcos)},
    {"htan", fn(Fn::Htan)},
    {"hsec", fn(Fn::Hsec)},
    {"hcosec", fn(Fn::Hcosec)},
    {"hcot", fn(Fn::Hcot)},
    {"hcotan", fn(Fn::Hcot)},
    {"harcsin", fn(Fn::Harcsin)},
    {"harccos", fn(Fn::Harccos)},
    {"harctan", fn(Fn::Harctan)},
    {"harcsec", fn(Fn::Harcsec)},
    {"harccosec", fn(Fn::Harccosec)},
    {"harccot", fn(Fn::Harccot)},
    {"harccotan", fn(Fn::Harccot)},
    {"n!", fn(Fn::Fact)},
    {"rnd", {NameEntry::Random, 0}},
    {"timer", clock(Clock::Timer)},
    {"year", clock(Clock::Year)},
    {"month", clock(Clock::Month)},
    {"day", clock(Clock::Day)},
    {"weekday", clock(Clock::Weekday)},
    {"hour", clock(Clock::Hour)},
    {"minute", clock(Clock::Minute)},
    {"second", clock(Clock::Second)},
};

// The merge is sorted by name because lookupName searches it with lower_bound; a local static is
// initialised once, even with several threads.
const std::vector<Named>& sortedNames() {
  static const std::vector<Named> names = [] {
    std::vector<Named> v(std::begin(kNames), std::end(kNames));
    for (std::size_t i = 0; i < std::size(kPowers); ++i)
      v.push_back({kPowers[i].name, {NameEntry::Power, static_cast<std::uint8_t>(i)}});
    std::sort(v.begin(), v.end(), [](const Named& a, const Named& b) { return a.name < b.name; });
    return v;
  }();
  return names;
}

// Set when wanted.
inline void put(double* slope, double v) {
  if (slope) *slope = v;
}

}  // namespace

bool lookupName(std::string_view name, NameEntry& out) {
  const auto& names = sortedNames();
  auto it = std::lower_bound(names.begin(), names.end(), name,
                             [](const Named& a, std::string_view b) { return a.name < b; });
  // lower_bound only gives the first name not below the one asked for: "sq" lands on "sqr", so the
  // exact comparison is what rejects a prefix.
  if (it == names.end() || it->name != name) return false;
  out = it->entry;
  return true;
}

const FracPower& fracPower(std::uint8_t index) { return kPowers[index].power; }

double factorial(double x) {
  // Holds 0! to 170!. 170! is the largest factorial a double holds finitely, which is why anything
  // above 170 returns infinity.
  static const std::array<double, 171> table = [] {
    std::array<double, 171> t{};
    t[0] = 1;
    for (int i = 1; i < 171; ++i) t[i] = t[i - 1] * i;
    return t;
  }();
  // Ties go to the even neighbour: 2.5 gives 2! = 2 and 3.5 gives 4! = 24. -0.4 rounds to -0,
  // which is not below 0, so it gives 1.
  const double n = std::nearbyint(x);  // halves to even
  if (std::isnan(n) || n < 0) return kNaN;
  if (n > 170) return kInf;
  return table[static_cast<int>(n)];
}

double applyFrac(const FracPower& pw, double x, double* slope) {
  // The parities choose the sign rule. For cbr2 {-1, 3} at -8, q and p are both odd, so |x|^(-1/3)
  // = 0.5 is negated to -0.5.
  return realPower(static_cast<double>(pw.p) / pw.q, pw.q % 2 != 0, pw.p % 2 != 0, x, slope, pw.q);
}

double realPower(double e, bool oddQ, bool oddP, double x, double* slope, double q) {
  if (x < 0 && !oddQ) {
    put(slope, kNaN);
    return kNaN;
  }
  double v = std::pow(std::fabs(x), e);
  // The correction is skipped at 0 and at an infinity, where ln|x| or the product would turn the
  // value into NaN.
  if (q != 1 && v != 0 && std::isfinite(v)) {
    // x^(p/q) = x^e x^(p/q - e), the second factor 1 + ln|x| (p/q - e) to
    // the digits a double holds; p - e q is exact.
    const double rest = std::fma(-e, q, std::nearbyint(e * q)) / q;
    if (rest != 0) v = std::fma(v, std::log(std::fabs(x)) * rest, v);
  }
  if (x < 0 && oddP) v = -v;
  if (slope) {
    // Uses d/dx x^e = e x^(e-1) = e v / x; dividing the signed v by x keeps the slope's sign right
    // below 0.
    if (x != 0) *slope = e * v / x;
    else if (e > 1) *slope = 0;
    else if (e > 0 && oddP) *slope = kInf;  // a vertical tangent, as the cube root's
    else *slope = kNaN;                     // a cusp, or a pole
  }
  return v;
}

namespace {

template <Fn F>
void eachValue(double* v, int n) {
  for (int i = 0; i < n; ++i) v[i] = functionValue<double>(F, v[i], nullptr);
}

template <std::size_t... I>
constexpr auto eachTable(std::index_sequence<I...>) {
  // Lists eachValue<0> to eachValue<kFunctions - 1>, so kEach[f] works because Fn numbers its
  // functions 0 to kFunctions - 1 without gaps.
  return std::array<void (*)(double*, int), sizeof...(I)>{&eachValue<static_cast<Fn>(I)>...};
}
constexpr auto kEach = eachTable(std::make_index_sequence<kFunctions>());

}  // namespace

double applyFn(Fn f, double x, double* d) { return functionValue(f, x, d); }

void applyFn(Fn f, double* v, int n) { kEach[static_cast<std::size_t>(f)](v, n); }

bool fnDividesByZero(Fn f, double x) {
  switch (row(f).divides) {
    case Divides::Never: return false;
    // Each case tests the division that the row's Composed rule makes: for Cot, tan 0 == 0, so x =
    // 0 reports a division by zero.
    case Divides::WhereTanIs0: return std::tan(x) == 0;
    case Divides::WhereCosIs0: return std::cos(x) == 0;
    case Divides::WhereSinIs0: return std::sin(x) == 0;
    case Divides::AtZero: return x == 0;
  }
  return false;
}

}  // namespace orveval
