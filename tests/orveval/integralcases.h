// Definite integrals with reference values, as the Integral window sends them
// ("from" is the bound typed beside "min"). Most come from published test
// batteries: Kahaner's 21 (as listed by Gander and Gautschi, "Adaptive
// quadrature - revisited", 2000), the families of the QUADPACK book (Piessens
// et al., 1983, chapter 4) and Bailey, Jeffrey and Borwein's 14 ("A comparison
// of three high-precision quadrature schemes", 2005; their infinite ranges
// cut where the rest is below 1e-25); the others are cases a user met. The
// references come from closed forms, or where none is at hand from Gauss-
// Legendre rules at 50 digits over pieces between the integrand's zeros
// (cpp_bin_float_50), and are written to 34 digits. The tests check each
// result against its reference; the benchmark times each beside QUADPACK's QAGS.
#pragma once

#include <algorithm>
#include <cmath>

namespace orveval {

// Whether a result is right: within 1e-10 of the reference, relative to its
// size, or absolute where the integral is below 1. trust is how far the
// reference can be off beyond that: nothing for the table below, whose
// references are written to 34 digits; for a reference computed in double
// from a closed form, and for a formula whose own rounding moves its values
// (an argument known to a unit of rounding of a large end, times a high
// frequency), what that rounding can do to the integral.
inline bool isRight(double value, double exact, double trust = 0) {
  return std::fabs(value - exact) <= std::max(1e-10 * std::max(1.0, std::fabs(exact)), trust);
}

struct IntegralCase {
  const char* f;
  const char* from;
  const char* to;
  double exact;
  const char* source;
  // Beyond what double precision and the work budget reach: a refusal is
  // right here, a wrong number never is.
  bool mayRefuse = false;
};

inline const IntegralCase kIntegrals[] = {
    // Kahaner's battery.
    {"e^(x)", "0", "1", 1.718281828459045235360287471352662, "Kahaner 1: e - 1"},
    {"int(x+0.7)", "0", "1", 0.7, "Kahaner 2: a step at 0.3"},
    {"sqr(x)", "0", "1", 0.6666666666666666666666666666666667, "Kahaner 3: 2/3"},
    {"23/25*hcos(x)-cos(x)", "-1", "1", 0.4794282266888016673585779618353075,
     "Kahaner 4: 46/25 sinh 1 - 2 sin 1"},
    {"1/(x^4+x^2+0.9)", "-1", "1", 1.582232963729672933117468949026169, "Kahaner 5: numeric"},
    {"x^1.5", "0", "1", 0.4, "Kahaner 6: 2/5"},
    {"1/sqr(x)", "0", "1", 2, "Kahaner 7"},
    {"1/(1+x^4)", "0", "1", 0.8669729873399110375739951638828707,
     "Kahaner 8: (pi + 2 ln(1 + sqrt 2)) / (4 sqrt 2)"},
    {"2/(2+sin(10*pi*x))", "0", "1", 1.154700538379251529018297561003915, "Kahaner 9: 2 / sqrt 3"},
    {"1/(1+x)", "0", "1", 0.6931471805599453094172321214581766, "Kahaner 10: ln 2"},
    {"1/(1+e^(x))", "0", "1", 0.3798854930417224753682366264903209,
     "Kahaner 11: 1 + ln(2 / (1 + e))"},
    {"x/(e^(x)-1)", "0", "1", 0.7775046341122482764175865454257105,
     "Kahaner 12: numeric; e^x - 1 rounds to 0 below 1.1e-16, a stretch without value next "
     "to 0 that more precision closes"},
    {"sin(100*pi*x)/(pi*x)", "0.1", "1", 0.009098637539166842915557830641141435,
     "Kahaner 13: (Si(100 pi) - Si(10 pi)) / pi, numeric"},
    {"sqr(50)*e^(-50*pi*x^2)", "0", "10", 0.5, "Kahaner 14: erf(10 sqrt(50 pi)) / 2"},
    {"25*e^(-25*x)", "0", "10", 1, "Kahaner 15: 1 - e^-250"},
    {"50/(pi*(2500*x^2+1))", "0", "10", 0.4993633810764567446362485183117641,
     "Kahaner 16: atan(500) / pi"},
    {"50*(sin(50*pi*x)/(50*pi*x))^2", "0.01", "1", 0.1121393037416374102707298171630595,
     "Kahaner 17: numeric"},
    {"cos(cos(x)+3*sin(x)+2*cos(2*x)+3*sin(2*x)+3*cos(3*x))", "0", "pi",
     0.8386763426944296145425546995858562, "Kahaner 18: numeric"},
    {"ln(x)", "0", "1", -1, "Kahaner 19"},
    {"1/(x^2+1.005)", "-1", "1", 1.564396444069049908937861517334584,
     "Kahaner 20: 2 atan(1 / sqrt 1.005) / sqrt 1.005"},
    {"hsec(10*(x-0.2))^2+hsec(100*(x-0.4))^4+hsec(1000*(x-0.6))^6", "0", "1",
     0.2108027355005492773756432557057292, "Kahaner 21: peaks 1/10, 1/100, 1/1000 wide"},
    // Bailey, Jeffrey and Borwein.
    {"x*ln(1+x)", "0", "1", 0.25, "BJB 1: 1/4"},
    {"x^2*atn(x)", "0", "1", 0.210657251225806988108092302182988, "BJB 2: (pi - 2 + 2 ln 2) / 12"},
    {"e^(x)*cos(x)", "0", "pi/2", 1.905238690482675827736517833351917, "BJB 3: (e^(pi/2) - 1) / 2"},
    {"atn(sqr(2+x^2))/((1+x^2)*sqr(2+x^2))", "0", "1", 0.5140418958900707613976297395768829,
     "BJB 4: 5 pi^2 / 96"},
    {"sqr(x)*ln(x)", "0", "1", -0.4444444444444444444444444444444444, "BJB 5: -4/9"},
    {"sqr(1-x^2)", "0", "1", 0.7853981633974483096156608458198757, "BJB 6: pi/4"},
    {"sqr(x)/sqr(1-x^2)", "0", "1", 1.198140234735592207439922492280324,
     "BJB 7: 2 sqrt(pi) Gamma(3/4) / Gamma(1/4)"},
    {"ln(x)^2", "0", "1", 2, "BJB 8"},
    {"ln(cos(x))", "0", "pi/2", -1.088793045151801065250344449118807, "BJB 9: -pi ln 2 / 2"},
    {"sqr(tan(x))", "0", "pi/2", 2.221441469079183123507940495030347, "BJB 10: pi / sqrt 2"},
    {"1/(1+x^2)", "-1e6", "1e6", 3.14159065358979323912931004994577,
     "BJB 11 on a long range: 2 atan(1e6)"},
    {"e^(-x)/sqr(x)", "0", "50", 1.772453850905516027298140471665473,
     "BJB 12 cut at 50: sqrt(pi) erf(sqrt 50)"},
    {"e^(-x^2/2)", "0", "40", 1.253314137315500251207882642405523,
     "BJB 13 cut at 40: sqrt(pi/2) erf(40 / sqrt 2)"},
    {"e^(-x)*cos(x)", "0", "60", 0.5000000000000000000000000028353685,
     "BJB 14 cut at 60: 1/2 + e^-60 (sin 60 - cos 60) / 2"},
    // The QUADPACK book's families.
    {"-(x^(-0.9))*ln(x)", "0", "1", 100, "QUADPACK x^a ln(1/x), a = -0.9: 1 / (1 + a)^2"},
    {"-(x^(-0.5))*ln(x)", "0", "1", 4, "QUADPACK x^a ln(1/x), a = -0.5"},
    {"-(x^0.5)*ln(x)", "0", "1", 0.4444444444444444444444444444444444,
     "QUADPACK x^a ln(1/x), a = 0.5"},
    {"-(x^2.6)*ln(x)", "0", "1", 0.07716049382716049382716049382716049,
     "QUADPACK x^a ln(1/x), a = 2.6"},
    {"4^(-0)/((x-pi/4)^2+16^(-0))", "0", "1", 0.8771693074439860749670376018304527,
     "QUADPACK peak 4^-a / ((x - pi/4)^2 + 16^-a), a = 0"},
    {"4^(-4)/((x-pi/4)^2+16^(-4))", "0", "1", 3.118418798586241294319901200471576,
     "QUADPACK peak, a = 4: atan((4 - pi) 4^(a-1)) + atan(pi 4^(a-1))"},
    {"4^(-8)/((x-pi/4)^2+16^(-8))", "0", "1", 3.141502122707483549696271131530409,
     "QUADPACK peak, a = 8"},
    {"4^(-12)/((x-pi/4)^2+16^(-12))", "0", "1", 3.14159229995353373864288105376169,
     "QUADPACK peak, a = 12"},
    {"4^(-16)/((x-pi/4)^2+16^(-16))", "0", "1", 3.14159265220840159979144396961949,
     "QUADPACK peak, a = 16: 2.3e-10 wide, 2 million doubles"},
    {"4^(-20)/((x-pi/4)^2+16^(-20))", "0", "1", 3.141592653584397177374084010568197,
     "QUADPACK peak, a = 20: 9e-13 wide, 8000 doubles"},
    {"cos(2^0*sin(x))", "0", "pi", 2.403939430634412998273324892591511,
     "QUADPACK cos(2^a sin x), a = 0: pi J0(2^a)"},
    {"cos(2^4*sin(x))", "0", "pi", -0.5494616459466271805822105306456188,
     "QUADPACK cos(2^a sin x), a = 4"},
    {"cos(2^8*sin(x))", "0", "pi", -0.1151503602390470448724812586167638,
     "QUADPACK cos(2^a sin x), a = 8"},
    {"cos(2^10*sin(x))", "0", "pi", 0.04589992486891930917283574217392574,
     "QUADPACK cos(2^a sin x), a = 10"},
    {"abs(x-1/3)^(-0.8)", "0", "1", 8.624247366209792238826700344964556,
     "QUADPACK |x - 1/3|^a, a = -0.8: ((2/3)^(a+1) + (1/3)^(a+1)) / (a + 1)"},
    {"abs(x-1/3)^(-0.5)", "0", "1", 2.787693700234703594483153610807843,
     "QUADPACK |x - 1/3|^a, a = -0.5"},
    {"abs(x-1/3)^0.5", "0", "1", 0.4911874291211284066608899622901967,
     "QUADPACK |x - 1/3|^a, a = 0.5"},
    {"abs(x-pi/4)^(-0.8)", "0", "1", 8.439510990583943404196243197237354,
     "QUADPACK |x - pi/4|^a, a = -0.8"},
    {"abs(x-pi/4)^(-0.5)", "0", "1", 2.698956601257724513140927150930285,
     "QUADPACK |x - pi/4|^a, a = -0.5"},
    {"abs(x-pi/4)^0.5", "0", "1", 0.5303037303502754491361011097646369,
     "QUADPACK |x - pi/4|^a, a = 0.5"},
    {"ln(x)*sin(10*pi*x)", "0", "1", -0.1281368483991673319461205998814828,
     "QUADPACK ln(x) sin(10 pi x): numeric"},
    // Cases met in use: mass far from the first samples, narrow peaks, steps,
    // singular ends away from 0, interior singularities, long and oscillating
    // ranges.
    {"100*e^(-100*x*x)", "-10", "30", 17.72453850905516027298167483341145,
     "10 sqrt(pi) (erf 300 + erf 100) / 2"},
    {"e^(-(x-300)^2)", "-1000", "1000", 1.772453850905516027298167483341145, "sqrt(pi)"},
    {"e^(-(x-9000)^2)", "0", "10000", 1.772453850905516027298167483341145, "sqrt(pi)"},
    {"e^(-x*x)", "0", "5000", 0.8862269254527580136490837416705726, "sqrt(pi) / 2"},
    {"e^(-x)", "0", "20000", 1, "1 - e^-20000"},
    {"int(x)", "0", "10.5", 50, "0 + 1 + ... + 9 + 10 / 2"},
    {"int(x)", "0", "100.5", 5000, "0 + 1 + ... + 99 + 100 / 2"},
    {"int(x)", "0", "1000.5", 500000, "0 + 1 + ... + 999 + 1000 / 2"},
    {"int(10*x)", "0", "1.05", 5, "(0 + 1 + ... + 9 + 10 / 2) / 10"},
    {"Int(x)", "0", "3.7", 5.1, "0 + 1 + 2 + 3 * 0.7"},
    {"Sgn(x)", "-1", "2.3", 1.3, "2.3 - 1"},
    {"sgn(x-1/3)", "0", "1", 0.3333333333333333333333333333333333, "2/3 - 1/3"},
    {"abs(x)", "-1", "2", 2.5, "1/2 + 2"},
    {"abs(x-0.3)", "0", "1", 0.29, "(0.3^2 + 0.7^2) / 2"},
    {"(1-x)^(-0.75)", "0", "1", 4, "1 / 0.25"},
    {"1/sqr(1-x^2)", "-1", "1", 3.141592653589793238462643383279503, "pi"},
    {"1/sqr(1-x^2)", "0", "1", 1.570796326794896619231321691639751, "pi/2"},
    {"sqr(1-x^2)", "-1", "1", 1.570796326794896619231321691639751, "pi/2"},
    {"1/sqr(abs(x))", "-1", "1", 4, "2 + 2"},
    {"1/sqr(abs(x))", "-1", "2", 4.828427124746190097603377448419396, "2 + 2 sqrt 2"},
    {"ln(abs(x))", "-1", "1", -2, "-1 - 1"},
    {"(x)^(-0.5)", "0", "1", 2, "1 / 0.5"},
    {"jmd(x)", "0", "1", 2, "x^(-1/2) by name"},
    {"(x)^(-0.99)", "0", "1", 100, "1 / 0.01"},
    {"nil(x)", "-1", "8", 19.8, "3/5 (32 + 1)"},
    {"cbr(x)", "-1", "1", 0, "odd"},
    {"x^(1/3)", "-8", "1", -11.25, "3/4 (1 - 16), the real cube root"},
    {"sin(x)", "0", "pi", 2, "2"},
    {"sin(x)", "pi", "0", -2, "reversed bounds"},
    {"e^(x)", "0", "10", 22025.46579480671651695790064528424, "e^10 - 1"},
    {"e^(x)", "0", "700", 1.014232054735004509455329595231268e+304, "e^700 - 1"},
    {"sin(100*x)", "0", "1", 0.001376811277123160658980614860491575, "(1 - cos 100) / 100"},
    {"sin(50*x)", "0", "1000", 0.02035754511933112668594879110752471, "(1 - cos 50000) / 50"},
    {"sin(x*x)", "0", "300", 0.6250893694500460901751012076738616, "Fresnel: numeric"},
    {"sin(x)/x", "0", "100", 1.562225466889056293352345138804503, "Si(100): numeric"},
    {"sin(x)/x", "-1", "1", 1.892166140734366029882706627646359,
     "2 Si(1): 0/0 at the middle node, integrated around"},
    {"sin(1/x)", "0", "1", 0.5040670619069283719898561177411482,
     "sin 1 - Ci(1): ever faster oscillation at 0", true},
    {"1/(1+x^2)", "-1e3", "1e3", 3.139592654256459505129595764009662, "2 atan(1000)"},
    {"atn(x)", "-1", "99992", 157054.1146388403985474465760431438,
     "99992 atan 99992 - ln(1 + 99992^2) / 2 - (pi/4 - ln(2) / 2)"},
};

// Integrals that do not exist: a pole inside the range or at an end, a
// singularity too strong, a range where the function has no value.
inline const IntegralCase kDivergent[] = {
    {"tan(x)", "0", "3", 0, "a pole at pi/2"},
    {"tan(x)", "0", "2", 0, "a pole at pi/2"},
    {"1/(x)", "0", "1", 0, "1/x at an end"},
    {"1/(x)", "-1", "1", 0, "1/x inside"},
    {"1/(1-x)", "0", "1", 0, "1/x at the other end"},
    {"(x)^(-1.5)", "0", "1", 0, "too strong"},
    {"1/(x-0.3)^2", "0", "1", 0, "a double pole inside"},
    {"1/x^2", "-1", "2", 0, "a double pole at 0"},
    {"cosec(x)", "0", "3", 0, "1/sin x at an end"},
    {"ln(x)", "-1", "1", 0, "no value below 0"},
    {"sqr(x)", "-1", "1", 0, "no value below 0"},
};

}  // namespace orveval
