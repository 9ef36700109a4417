// The formula normaliser: the rows in their order, the variants, a second run.
#include "formula/normalizeformula.h"

#include <gtest/gtest.h>

using namespace formula;

namespace {

// One formula and the exact text that normalising it must give.
struct Case {
  const char* formula;
  const char* expected;
};

// Runs each case through NormalizeFormula with the chosen variant. The formula is streamed so a
// failure names its case.
void expectAll(std::initializer_list<Case> cases, NormalizeVariant variant) {
  for (const Case& c : cases)
    EXPECT_EQ(NormalizeFormula(QString::fromUtf8(c.formula), variant),
              QString::fromUtf8(c.expected))
        << "formula " << c.formula;
}

// The rows are checked by zero-based index, while the trailing comments give the one-based row
// numbers. The rows are checked in order because earlier rows rewrite text before later ones see
// it.
TEST(NormalizeFormula, ListHasItsRowsInOrder) {
  const auto rows = NormalizeRows();
  ASSERT_EQ(rows.size(), 140u);
  EXPECT_EQ(QString::fromUtf16(rows[0].find), "X");
  EXPECT_EQ(QString::fromUtf16(rows[27].find), "Exp");    // row 28
  EXPECT_EQ(QString::fromUtf16(rows[91].find), "Pi(1)");  // row 92
  EXPECT_EQ(QString::fromUtf16(rows[114].replace),
            "sep(x)");  // row 115, apart from row 112
  EXPECT_EQ(QString::fromUtf16(rows[111].replace), "ssp(x)");
  EXPECT_EQ(QString::fromUtf16(rows[139].replace), "(x)");
  // The power flag must be set exactly on indexes 95 to 137 (rows 96 to 138) and on no other row.
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].power, i >= 95 && i <= 137) << "row " << i + 1;
}

// Under ValueTable the variable becomes "(x)". A name with a bare variable becomes the lowercase
// name with "((x))". Pi(1) and e(1) become pi and e, and Exp becomes e^. A power gets its own
// brackets, and a power after a leading minus gets one pair more ("2*K^2" gives "2*((x)^2)", while
// "-K^2" gives "-(((x)^2))"). Named exponents such as 2/3 become three-letter functions.
TEST(NormalizeFormula, WorkedResults) {
  expectAll({{"SinK", "sin((x))"},
             {"SinK*Sin(2*K)", "sin((x))*Sin(2*(x))"},
             {"2*K^2", "2*((x)^2)"},
             {"-K^2", "-(((x)^2))"},
             {"Pi(1)*x", "pi*(x)"},
             {"K^(2/3)", "nil((x))"},
             {"e(1)^K/K", "e^(x)/(x)"},
             {"ExpK", "e^((x))"},
             {"Exp(2*K)", "e^(2*(x))"},
             {"CotanK", "cot((x))"},
             {"(2+K^2)*e(1)^(-K^2)", "(2+((x)^2))*e^(-(((x)^2)))"},
             {"K^(-2/3)+K/(1-K)", "dmt((x))+(x)/(1-(x))"}},
            NormalizeVariant::ValueTable);
}

// Both letter cases of each name give the same lowercase result. Sqrt and Sqr both give sqr, cotan
// names give cot, and exp gives e^.
TEST(NormalizeFormula, VariableAndFunctionNames) {
  // The variable in any of its spellings, and every name in both of its forms.
  expectAll({{"k+X", "(x)+(x)"},
             {"NilK", "nil((x))"},
             {"nilk", "nil((x))"},
             {"CubK", "cub((x))"},
             {"cubK", "cub((x))"},
             {"LogK", "log((x))"},
             {"logK", "log((x))"},
             {"LnK", "ln((x))"},
             {"lnK", "ln((x))"},
             {"BinK", "bin((x))"},
             {"binK", "bin((x))"},
             {"SqrK", "sqr((x))"},
             {"sqrK", "sqr((x))"},
             {"SqrtK", "sqr((x))"},
             {"sqrtK", "sqr((x))"},
             {"sinK", "sin((x))"},
             {"CosK", "cos((x))"},
             {"cosK", "cos((x))"},
             {"AtnK", "atn((x))"},
             {"atnK", "atn((x))"},
             {"ZarnK", "zarn((x))"},
             {"zarnK", "zarn((x))"},
             {"expK", "e^((x))"},
             {"CbrK", "cbr((x))"},
             {"cbrK", "cbr((x))"},
             {"QvrK", "qvr((x))"},
             {"qvrK", "qvr((x))"},
             {"PbrK", "pbr((x))"},
             {"pbrK", "pbr((x))"},
             {"QvdK", "qvd((x))"},
             {"qvdK", "qvd((x))"},
             {"PntK", "pnt((x))"},
             {"pntK", "pnt((x))"},
             {"TanK", "tan((x))"},
             {"tanK", "tan((x))"},
             {"cotanK", "cot((x))"},
             {"AbsK", "abs((x))"},
             {"absK", "abs((x))"},
             {"SecK", "sec((x))"},
             {"secK", "sec((x))"},
             {"cosecK", "cosec((x))"},
             {"arcsinK", "arcsin((x))"},
             {"arccosK", "arccos((x))"},
             {"arcsecK", "arcsec((x))"},
             {"arccosecK", "arccosec((x))"},
             {"arccotanK", "arccot((x))"},
             {"hsinK", "hsin((x))"},
             {"hcosK", "hcos((x))"},
             {"htanK", "htan((x))"},
             {"hsecK", "hsec((x))"},
             {"hcosecK", "hcosec((x))"},
             {"hcotanK", "hcot((x))"},
             {"harcsinK", "harcsin((x))"},
             {"harccosK", "harccos((x))"},
             {"harctanK", "harctan((x))"},
             {"harcsecK", "harcsec((x))"},
             {"harccosecK", "harccosec((x))"},
             {"harccotanK", "harccot((x))"}},
            NormalizeVariant::ValueTable);
}

// For these capitalised compounds the expected output keeps capitals (Arcsin, Hsin, HCosec,
// HArccot), and only the variable and any cotan part are rewritten. ArcsecK and ArccosecK are the
// two that come out fully lowercase.
TEST(NormalizeFormula, EarlierRowsTakeCapitalisedCompounds) {
  expectAll({{"ArcsinK", "Arcsin((x))"},       {"ArccosK", "Arccos((x))"},
             {"ArccotanK", "Arccot((x))"},     {"Arccotan(K)", "Arccot((x))"},
             {"CosecK", "Cosec((x))"},         {"HSinK", "Hsin((x))"},
             {"HCosK", "Hcos((x))"},           {"HTanK", "Htan((x))"},
             {"HSecK", "Hsec((x))"},           {"HCosecK", "HCosec((x))"},
             {"HCotanK", "Hcot((x))"},         {"HCotan(K)", "Hcot((x))"},
             {"HArcsinK", "HArcsin((x))"},     {"HArccosK", "HArccos((x))"},
             {"HArctanK", "HArctan((x))"},     {"HArcsecK", "Harcsec((x))"},
             {"HArccosecK", "Harccosec((x))"}, {"HArccotanK", "HArccot((x))"},
             {"HArccotan(K)", "HArccot((x))"}, {"ArcsecK", "arcsec((x))"},
             {"ArccosecK", "arccosec((x))"}},
            NormalizeVariant::ValueTable);
}

// A name followed by a space or by its own bracket keeps its case, so only the variable inside
// changes. Exponents with no row of their own, such as 1/3 or 6, stay as powers. For SgnK, only
// the variable is bracketed.
TEST(NormalizeFormula, ConstantsPowersAndTheRest) {
  expectAll({{"", ""},
             {"2+3", "2+3"},
             {"Sin K", "Sin (x)"},
             {"Sin(K)", "Sin((x))"},
             {"Cotan(K)", "cot((x))"},
             {"cotan(K)", "cot((x))"},
             {"pi(1)+E(1)", "pi+e"},
             {"-K^3", "-(((x)^3))"},
             {"-K^4+K^5", "-(((x)^4))+((x)^5)"},
             {"K^(1/3)", "(x)^(1/3)"},
             {"x^6", "(x)^6"},
             {"Sin(K)^2", "Sin((x))^2"},
             {"SgnK", "Sgn(x)"},
             {"K^(-7/9)", "smd((x))"},
             {"K^(6/5)", "ssp((x))"},
             {"K^(3/5)", "tsp((x))"},
             {"K^(-5/6)", "pms((x))"}},
            NormalizeVariant::ValueTable);
}

// Each of the 33 exponent texts, put into "2*K^(p)", must become its three-letter name applied to
// "(x)".
TEST(NormalizeFormula, EveryNamedPower) {
  const char* powers[][2] = {
      {"-1/3", "cbm"}, {"2/3", "nil"},  {"3/5", "tsp"},  {"5/7", "pss"},  {"4/5", "csp"},
      {"6/7", "sss"},  {"2/5", "dsp"},  {"6/5", "ssp"},  {"8/7", "oss"},  {"5/3", "pst"},
      {"7/5", "sep"},  {"-1/2", "jmd"}, {"-3/4", "tmc"}, {"-5/6", "pms"}, {"-7/8", "smo"},
      {"-2/3", "dmt"}, {"-4/5", "cmp"}, {"-6/7", "sms"}, {"-4/7", "cms"}, {"-2/5", "dmp"},
      {"-3/5", "tmp"}, {"-3/7", "tms"}, {"-5/7", "pns"}, {"-5/9", "pmd"}, {"-7/9", "smd"},
      {"-5/3", "pmt"}, {"-7/5", "smp"}, {"-5/4", "pmc"}, {"-9/8", "dmo"}, {"-3/2", "tmd"},
      {"-4/3", "cmt"}, {"-8/7", "oms"}, {"-6/5", "snp"}};
  for (const auto& p : powers) {
    const QString formula = QStringLiteral("2*K^(%1)").arg(QString::fromUtf8(p[0]));
    EXPECT_EQ(NormalizeFormula(formula), QStringLiteral("2*%1((x))").arg(QString::fromUtf8(p[1])))
        << p[0];
  }
}

// Cases where two rows compete or a row must not match a longer text.
TEST(NormalizeFormula, DecisionRows) {
  expectAll(
      {// x^(7/5) has a name of its own.
       {"K^(7/5)", "sep((x))"},
       // Fix is a name: its x is no variable, in any letter case.
       {"FixK", "FIX(x)"},
       {"Fix(K)", "FIX((x))"},
       {"FIX(2*K)+fixK", "FIX(2*(x))+FIX(x)"},
       {"Fix(K^2)", "FIX(((x)^2))"},
       // A power row does not cut a longer exponent.
       {"x^22", "(x)^22"},
       {"K^2.5", "(x)^2.5"},
       {"-K^25", "-(x)^25"},
       {"K^2+K^20", "((x)^2)+(x)^20"},
       {"K^(2/3).5", "(x)^(2/3).5"}},
      NormalizeVariant::ValueTable);
}

// Normalising its own output again puts one more pair of brackets around each "(x)". FixK only
// reaches "FIX((x))" on the second run, because the first run leaves its x bare.
TEST(NormalizeFormula, SecondRunAddsBrackets) {
  for (const Case& c :
       {Case{"SinK", "sin(((x)))"}, Case{"2*K^2", "2*(((x))^2)"}, Case{"FixK", "FIX((x))"}}) {
    EXPECT_EQ(NormalizeFormula(NormalizeFormula(QString::fromUtf8(c.formula))),
              QString::fromUtf8(c.expected))
        << c.formula;
  }
}

// Analysis gives the same texts as ValueTable on this sample.
TEST(NormalizeFormula, AnalysisUsesTheWholeList) {
  expectAll({{"-K^3+2", "-(((x)^3))+2"},
             {"SinK*Sin(2*K)", "sin((x))*Sin(2*(x))"},
             {"Pi(1)*K", "pi*(x)"},
             {"K^(3/5)", "tsp((x))"},
             {"K^(-5/6)", "pms((x))"},
             {"", ""}},
            NormalizeVariant::Analysis);
}

// Integral writes the variable as a bare x while still bracketing powers and renaming functions
// and constants.
TEST(NormalizeFormula, IntegralKeepsTheVariableBare) {
  expectAll({{"SinK", "sin(x)"},
             {"K/2+SinK", "x/2+sin(x)"},
             {"SinK*Sin(2*K)", "sin(x)*Sin(2*x)"},
             {"2*K^2", "2*(x^2)"},
             {"K^(2/3)", "nil(x)"},
             {"Pi(1)*K", "pi*x"},
             {"e(1)^K/K", "e^x/x"},
             {"", ""},
             // Names that no row rewrites get their bare argument bracketed.
             {"SgnK+IntK-RndK", "Sgn(x)+Int(x)-Rnd(x)"},
             {"sgnK*intK*rndK", "sgn(x)*int(x)*rnd(x)"},
             {"FixK", "FIX(x)"},
             {"FixK^2", "FIX(x^2)"},
             {"Fix(K)", "FIX(x)"}},
            NormalizeVariant::Integral);
  // A second run leaves it as it was, but for one more pair of brackets
  // around each power.
  for (const Case& c : {Case{"sin(x)", "sin(x)"}, Case{"2*(x^2)", "2*((x^2))"},
                        Case{"Sgn(x)", "Sgn(x)"}, Case{"FIX(x)", "FIX(x)"}})
    EXPECT_EQ(NormalizeFormula(QString::fromUtf8(c.formula), NormalizeVariant::Integral),
              QString::fromUtf8(c.expected))
        << c.formula;
}

}  // namespace
