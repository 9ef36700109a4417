// The evaluator on its own: levels, scanners, codes, the function table, the
// fractional powers and what it asks of its host.
#include "evaluator/evaluator.h"

#include "common/runtime.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A host that records what the evaluator asks of it.
class FakeHost : public EvaluatorHost {
 public:
  // graph and window are returned by graphFraction and evaluatorFraction; calls records each
  // request and hook in order, so tests can check the reading order and count the hooks.
  ExponentFraction graph, window;
  std::vector<std::string> calls;
  std::vector<double> results;
  std::vector<MsgBoxRequest> boxes;
  // With a fixed clock the date and time functions have known values: TIMER(0) is 49530.25 seconds
  // and WEEKDAY(0) is 1.
  QDateTime clock = QDateTime(QDate(2024, 3, 10), QTime(13, 45, 30, 250));  // a Sunday

  ExponentFraction graphFraction() override {
    calls.push_back("graph");
    return graph;
  }
  ExponentFraction evaluatorFraction() override {
    calls.push_back("window");
    return window;
  }
  void Boje2() override { calls.push_back("Boje2"); }
  void Boje3() override { calls.push_back("Boje3"); }
  void showResult(double v) override { results.push_back(v); }
  // Records the box and answers OK, so no dialog opens during a test.
  int message(const QString& prompt, int style, const QString& title) override {
    boxes.push_back({prompt, style, title});
    return vbOK;
  }
  QDateTime now() override { return clock; }

  int count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c == what;
    return n;
  }
  // Both contexts holding p over q with the flag "OK" (the window loaded).
  void fraction(const QString& p, const QString& q, const QString& y2 = QString()) {
    graph = ExponentFraction{p, y2, q, QStringLiteral("OK"), QString()};
    window = ExponentFraction{p, y2, q, QStringLiteral("OK"), QStringLiteral("GOT")};
  }
};

// code 0 is success; MessagesOfEvaluate pairs 2 with "Check syntax!", 4 with symbol placement, 8
// with bracket placement and 16 with "Can't evaluate.".
struct Case {
  const char* text;
  double value;
  int code;
};

// gtest prints a case with this, so a failure names its text.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class EvaluatorCases : public ::testing::TestWithParam<Case> {};

TEST_P(EvaluatorCases, ValueAndCode) {
  const Case& c = GetParam();
  FakeHost host;
  Evaluator ev(&host);
  // The true flag makes evaluation silent: the test checks that neither a result nor a box reaches
  // the host, and that Assigned holds only on success.
  const double v = ev.Evaluate(QString::fromUtf8(c.text), true);
  EXPECT_EQ(ev.error(), c.code);
  EXPECT_EQ(ev.Assigned(), c.code == 0);
  if (c.code == 0) { EXPECT_NEAR(v, c.value, 1e-12 * std::max(1.0, std::fabs(c.value))); }
  EXPECT_TRUE(host.results.empty()) << "silent evaluations write no result";
  EXPECT_TRUE(host.boxes.empty());
}

// Sum, product and factor levels: order, signs, prefixes, powers.
INSTANTIATE_TEST_SUITE_P(
    Levels, EvaluatorCases,
    ::testing::Values(Case{"2+3*4", 14, 0}, Case{"2*3-4", 2, 0}, Case{"8-4-2", 2, 0},
                      Case{"8/4/2", 1, 0}, Case{"-3*2", -6, 0}, Case{"+5", 5, 0}, Case{"*5", 0, 0},
                      Case{"/5", 0, 0}, Case{"-2^2", -4, 0}, Case{"2^(-3)", 0.125, 0},
                      Case{"2^0,5", std::sqrt(2.0), 0}, Case{"(1+2)*(3+4)", 21, 0},
                      Case{"((2))", 2, 0}, Case{"-(2+3)", -5, 0}, Case{"2 + 3 . 5", 5.5, 0},
                      Case{"5.", 5, 0}, Case{"5,", 5, 0}, Case{"007", 7, 0}, Case{"1/3*3", 1, 0},
                      Case{"2^10", 1024, 0}, Case{"0^0", 1, 0}, Case{"10*10", 100, 0},
                      Case{"0,000000000000000000001", 1e-21, 0}));

// Syntax, symbols, brackets and separators, and which code wins.
INSTANTIATE_TEST_SUITE_P(
    Codes, EvaluatorCases,
    ::testing::Values(Case{"", 0, 2}, Case{"2^3^2", 0, 2}, Case{"2^-3", 0, 2}, Case{"2*-3", 0, 2},
                      Case{"2--3", 0, 2}, Case{"--3", 0, 2}, Case{"2X", 0, 4}, Case{"2(3)", 0, 2},
                      Case{"2SIN(1)", 0, 4}, Case{",5", 0, 4}, Case{".5", 0, 4}, Case{"X", 0, 4},
                      Case{"XY", 0, 2}, Case{"2*X", 0, 4}, Case{"X^2", 0, 2}, Case{"1E5", 0, 4},
                      Case{"1,2,3", 0, 4}, Case{"1,2,", 0, 4}, Case{"2+3)", 0, 8}, Case{")", 0, 8},
                      Case{"(2", 0, 4}, Case{"(2+3", 0, 2}, Case{"SIN(2", 0, 4}, Case{"6/X", 0, 16},
                      Case{"2/0", 0, 16}, Case{"0/0", 0, 16}, Case{"10^308+10^308", 0, 16},
                      Case{"10^308*10", 0, 16}, Case{"2*(10^308+10^308)", 0, 16}, Case{"PI", 0, 2},
                      Case{"LN(2X)", 0, 16}, Case{"SIN(2X)", 0, 4}, Case{"FOO(1)", 0, 2},
                      Case{"SIN()", 0, 2}, Case{"SIN(1)(2)", 0, 2}, Case{"2**3", 0, 2},
                      Case{"1+2)*3", 0, 8}, Case{"0^(-1)", 0, 16}, Case{"(-8)^(1/3)", 0, 16},
                      Case{"2\t+1", 0, 4}));

// Every row of the function table, with its failures.
INSTANTIATE_TEST_SUITE_P(
    Functions, EvaluatorCases,
    ::testing::Values(
        Case{"ZARN(1)", std::sin(1.0) * 10 * std::cos(1.0), 0}, Case{"sin(1)", std::sin(1.0), 0},
        Case{"Sin(1)", std::sin(1.0), 0}, Case{"COS(0)", 1, 0}, Case{"TAN(1)", std::tan(1.0), 0},
        Case{"COTAN(1)", 1 / std::tan(1.0), 0}, Case{"COTAN(0)", 0, 16},
        Case{"ATN(1)", std::atan(1.0), 0}, Case{"EXP(1)", std::exp(1.0), 0},
        Case{"EXP(710)", 0, 16}, Case{"LOG(1000)", 3, 0}, Case{"LOG(0)", 0, 16},
        Case{"LOG(-1)", 0, 16}, Case{"LN(1)", 0, 0}, Case{"LN(0)", 0, 16}, Case{"FIX(-2.5)", -2, 0},
        Case{"INT(-2.5)", -3, 0}, Case{"SGN(-4)", -1, 0}, Case{"SGN(0)", 0, 0},
        Case{"ABS(-4)", 4, 0}, Case{"SQR(16)", 4, 0}, Case{"SQR(-1)", 0, 16}, Case{"NIL(8)", 4, 0},
        Case{"NIL(-8)", 4, 0}, Case{"NIL(0)", 0, 0}, Case{"CBR(-8)", -2, 0}, Case{"CBR(27)", 3, 0},
        Case{"CBR(0)", 0, 0}, Case{"CBR2(8)", 0.5, 0}, Case{"CBR2(-8)", -0.5, 0},
        Case{"CBR2(0)", 0, 0}, Case{"QVR(16)", 2, 0}, Case{"QVR(-16)", 0, 16},
        Case{"PBR(-32)", -2, 0}, Case{"PBR(0)", 0, 0}, Case{"CUB(-2)", -8, 0},
        Case{"BIN(-3)", 9, 0}, Case{"QVD(2)", 16, 0}, Case{"PNT(2)", 32, 0},
        Case{"CUB(10^200)", 0, 16}, Case{"ARCSIN(0.5)", std::asin(0.5), 0},
        Case{"ARCSIN(1)", M_PI / 2, 0}, Case{"ARCSIN(-1)", -M_PI / 2, 0},
        Case{"ARCSIN(1.5)", 0, 16}, Case{"ARCCOS(0.5)", std::acos(0.5), 0}, Case{"ARCCOS(1)", 0, 0},
        Case{"ARCCOS(-1)", M_PI, 0}, Case{"ARCCOS(-2)", 0, 16},
        Case{"ARCSEC(2)", std::acos(0.5), 0}, Case{"ARCSEC(-2)", std::acos(-0.5), 0},
        Case{"ARCSEC(1)", 0, 0}, Case{"ARCSEC(-1)", M_PI, 0},
        Case{"ARCCOSEC(2)", std::asin(0.5), 0}, Case{"ARCCOSEC(1)", M_PI / 2, 0},
        Case{"ARCCOSEC(-2)", std::asin(-0.5), 0}, Case{"ARCCOTAN(1)", M_PI / 4, 0},
        Case{"ARCCOTAN(-1)", 3 * M_PI / 4, 0}, Case{"SEC(0)", 1, 0},
        Case{"COSEC(1)", 1 / std::sin(1.0), 0}, Case{"COSEC(0)", 0, 16},
        Case{"HSIN(1)", std::sinh(1.0), 0}, Case{"HCOS(1)", std::cosh(1.0), 0},
        Case{"HTAN(1)", std::tanh(1.0), 0}, Case{"HTAN(800)", 0, 16}, Case{"HSEC(0)", 1, 0},
        Case{"HCOSEC(1)", 1 / std::sinh(1.0), 0}, Case{"HCOSEC(0)", 0, 16},
        Case{"HCOTAN(1)", 1 / std::tanh(1.0), 0}, Case{"HCOTAN(0)", 0, 16},
        Case{"HARCSIN(1)", std::asinh(1.0), 0}, Case{"HARCCOS(2)", std::acosh(2.0), 0},
        Case{"HARCCOS(0.5)", 0, 16}, Case{"N!(5)", 120, 0}, Case{"n!(0)", 1, 0},
        Case{"N!(2.5)", 2, 0}, Case{"N!(3.5)", 24, 0}, Case{"N!(170)", 7.257415615307994e306, 0},
        Case{"N!(171)", 0, 16}, Case{"N!(-1)", 0, 16}, Case{"N!(40000)", 0, 16},
        Case{"HARCTAN(0.5)", std::atanh(0.5), 0}, Case{"HARCTAN(1)", 0, 16},
        Case{"HARCTAN(-1)", 0, 16}, Case{"HARCSEC(0.5)", std::log((std::sqrt(0.75) + 1) / 0.5), 0},
        Case{"HARCSEC(0)", 0, 16}, Case{"HARCSEC(2)", 0, 16},
        Case{"HARCCOSEC(2)", std::log((std::sqrt(5.0) + 1) / 2), 0}, Case{"HARCCOSEC(0)", 0, 16},
        Case{"HARCCOTAN(2)", std::log(3.0) / 2, 0}, Case{"HARCCOTAN(1)", 0, 16},
        Case{"HARCCOTAN(0.5)", 0, 16}, Case{"TIMER(0)", 13 * 3600 + 45 * 60 + 30.25, 0},
        Case{"YEAR(0)", 2024, 0}, Case{"MONTH(0)", 3, 0}, Case{"DAY(0)", 10, 0},
        Case{"WEEKDAY(0)", 1, 0}, Case{"HOUR(0)", 13, 0}, Case{"MINUTE(0)", 45, 0},
        Case{"SECOND(0)", 30, 0}, Case{"PI(1)", 3.14159265358979, 0},
        Case{"E(1)", 2.71828182845905, 0}, Case{"YEAR(X)", 0, 4}, Case{"PI(1/0)", 0, 16}));

TEST(Evaluator, ConstantsAreTheTableValues) {
  Evaluator ev;
  // PI(1) and E(1) give the table's 15-digit constants, so E(1) equals 2.71828182845905 exactly
  // rather than the full double.
  EXPECT_EQ(rt::NumText(ev.Evaluate("PI(1)", true)), "3.14159265358979");
  EXPECT_EQ(ev.Evaluate("E(1)", true), 2.71828182845905);
  EXPECT_EQ(rt::NumText(ev.Evaluate("LOG(1000)", true)), "3");
}

TEST(Evaluator, DefaultInstanceWorksAlone) {
  Evaluator ev;
  EXPECT_EQ(ev.Evaluate("2+3*4", true), 14);
  EXPECT_EQ(ev.error(), 0);
  EXPECT_EQ(ev.Evaluate("2^0.5", true), std::sqrt(2.0));
  EXPECT_EQ(ev.Evaluate("(-8)^3", true), -512);
  // Without a host there are no fraction contexts, so a negative base with a non-integer exponent
  // fails with 16 while an integer exponent works.
  EXPECT_EQ(ev.Evaluate("(-8)^(1/3)", true), 0);
  EXPECT_EQ(ev.error(), 16);
}

TEST(Evaluator, StateBetweenCalls) {
  Evaluator ev;
  EXPECT_EQ(ev.Expression(), "");
  EXPECT_EQ(ev.error(), 0);
  EXPECT_FALSE(ev.Assigned());
  ev.Expression(" sin (1) + 2.5 ");
  // Setting the text normalises it (upper case, blanks dropped, "." turned into ",") and evaluates
  // nothing; Result evaluates it and sets the code anew.
  EXPECT_EQ(ev.Expression(), "SIN(1)+2,5");
  EXPECT_FALSE(ev.Assigned()) << "setting the text evaluates nothing";
  EXPECT_DOUBLE_EQ(ev.Result(), std::sin(1.0) + 2.5);
  EXPECT_TRUE(ev.Assigned());
  ev.Evaluate("1/0", true);
  EXPECT_EQ(ev.error(), 16);
  EXPECT_FALSE(ev.Assigned());
  EXPECT_EQ(ev.Expression(), "1/0");
  ev.Expression("7");
  EXPECT_EQ(ev.error(), 16) << "the code stays until the next evaluation";
  EXPECT_EQ(ev.Result(), 7);
  EXPECT_EQ(ev.error(), 0);
}

TEST(Evaluator, LongTextsAndDeepBracketsFailWithACode) {
  Evaluator ev;
  // 300 nested brackets fail with 16 while 100 work; a text past kMaxLength fails with 16 too, but
  // 20000 unclosed brackets give the syntax code 2.
  QString deep = QString(300, '(') + "1" + QString(300, ')');
  EXPECT_EQ(ev.Evaluate(deep, true), 0);
  EXPECT_EQ(ev.error(), 16);
  QString fine = QString(100, '(') + "1" + QString(100, ')');
  EXPECT_EQ(ev.Evaluate(fine, true), 1);
  EXPECT_EQ(ev.error(), 0);
  QString sum = "1";
  while (sum.size() <= Evaluator::kMaxLength) sum += "+1";
  ev.Evaluate(sum, true);
  EXPECT_EQ(ev.error(), 16);
  EXPECT_FALSE(ev.Assigned());
  QString unclosed(20000, '(');
  ev.Evaluate(unclosed, true);
  EXPECT_EQ(ev.error(), 2);
}

// The limits hold for a formula as typed, with the evaluator's message; the
// texts built from it by putting numbers in for K evaluate whole.
TEST(Evaluator, LimitsApplyToTheFormulaAsTyped) {
  FakeHost host;
  Evaluator ev(&host);
  // Builds depth brackets around inner, e.g. depth 2 and "K" give "((K))".
  auto nested = [](int depth, const QString& inner) {
    return QString(depth, '(') + inner + QString(depth, ')');
  };
  QString longest = "K";
  while (longest.size() + 2 <= Evaluator::kMaxLength) longest += "+K";
  const QString blanks = longest + QString(1000, ' ');  // blanks do not count
  const struct {
    QString formula;
    bool within;
  } cases[] = {{longest, true},
               {blanks, true},
               {longest + "+K", false},
               {nested(255, "K"), true},
               {nested(256, "K"), false},
               {"Sin" + nested(255, "K"), true},
               {"Sin" + nested(256, "K"), false}};
  for (const auto& c : cases) {
    host.boxes.clear();
    // The second argument false lets the check show its message; blanks do not count toward the
    // length, and the function's own bracket counts in the depth, so "Sin" with 255 levels still
    // passes.
    EXPECT_EQ(ev.WithinLimits(c.formula, false), c.within) << c.formula.size();
    EXPECT_EQ(ev.error(), c.within ? 0 : 16);
    // The typed formula itself evaluates or fails as the check said.
    QString typed = c.formula;
    // replace changes typed in place and returns it, so the formula is evaluated with 1 for every
    // K.
    ev.Evaluate(typed.replace("K", "1"), true);
    EXPECT_EQ(ev.error(), c.within ? 0 : 16) << c.formula.size();
    if (c.within) {
      EXPECT_TRUE(host.boxes.empty());
      // The formula with each K put in as a bracketed number evaluates whole.
      QString filled = c.formula;
      filled.replace("K", "(-1.5)");
      // EvaluateFilled accepts the filled text although "(-1.5)" makes it longer than kMaxLength
      // and one bracket level deeper.
      const double v = ev.EvaluateFilled(filled);
      EXPECT_EQ(ev.error(), 0) << c.formula.size();
      EXPECT_TRUE(std::isfinite(v));
    } else {
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_TRUE(host.boxes[0].prompt.startsWith("Can't evaluate."));
      EXPECT_EQ(host.boxes[0].style, vbOKOnly | vbCritical);
      EXPECT_EQ(host.boxes[0].title, "Error");
    }
  }
  // With true the check is silent: it fails but adds no box.
  EXPECT_FALSE(ev.WithinLimits(longest + "+K", true));
  EXPECT_EQ(host.boxes.size(), 1u) << "silent";
  QString sum = longest;
  sum.replace("K", "(1)");
  // Each "+K" adds one K, so a text of n characters holds (n + 1) / 2 ones and sums to that.
  EXPECT_EQ(ev.EvaluateFilled(sum), (longest.size() + 1) / 2);
  // A built text is still bounded in depth: one level beyond the typed limit.
  EXPECT_EQ(ev.EvaluateFilled(nested(257, "1")), 0);
  EXPECT_EQ(ev.error(), 16);
}

TEST(Evaluator, UndefinedMarkIsAFlag) {
  FakeHost host;
  Evaluator ev(&host);
  // The undefined mark is the value 100 with code 0 and undefined() set; Boje2 runs for ARCSEC and
  // ARCCOSEC here, Boje3 for ARCSEC(2) and ARCCOSEC(1), once per call.
  EXPECT_EQ(ev.Evaluate("ARCSEC(0.5)", true), 100);
  EXPECT_EQ(ev.error(), 0);
  EXPECT_TRUE(ev.undefined());
  EXPECT_EQ(host.count("Boje2"), 1);
  EXPECT_EQ(host.count("Boje3"), 0);
  EXPECT_EQ(ev.Evaluate("ARCCOSEC(-0.5)", true), 100);
  EXPECT_TRUE(ev.undefined());
  EXPECT_EQ(host.count("Boje2"), 2);
  EXPECT_EQ(ev.Evaluate("10*10", true), 100);
  EXPECT_FALSE(ev.undefined()) << "a true 100 is a result";
  ev.Evaluate("ARCSEC(2)+ARCCOSEC(1)", true);
  EXPECT_EQ(host.count("Boje3"), 2);
  EXPECT_EQ(host.count("Boje2"), 2);
  // Inside a failed argument the hook still runs on the 0 the argument left.
  ev.Evaluate("ARCSEC(X)", true);
  EXPECT_EQ(ev.error(), 4);
  EXPECT_EQ(host.count("Boje2"), 3);
}

// ---- messages and the result sink ------------------------------------------------

const QString kCantEvaluate = QStringLiteral(
    "Can't evaluate.\r\nProbable reasons are:\r\n- Invalid input\r\n"
    "- Function is undefined for this argument.\r\n"
    "- In this form, function is undefined for negative argument.\r\n"
    "Try to use PREDEFINED functions, or draw function first.");

TEST(Evaluator, MessagesOfEvaluate) {
  const struct {
    const char* text;
    QString message;
  } cases[] = {{"FOO(1)", "Check syntax!"},
               {"2X", "Check symbols placement!"},
               {"2+3)", "Check bracket placement!"},
               {"1/0", kCantEvaluate}};
  for (const auto& c : cases) {
    FakeHost host;
    Evaluator ev(&host);
    // With false the failure is shown: each code has its own prompt, all with critical style and
    // the title "Error".
    ev.Evaluate(c.text, false);
    ASSERT_EQ(host.boxes.size(), 1u) << c.text;
    EXPECT_EQ(host.boxes[0].prompt, c.message);
    EXPECT_EQ(host.boxes[0].style, vbOKOnly | vbCritical);
    EXPECT_EQ(host.boxes[0].title, "Error");
    EXPECT_TRUE(host.results.empty()) << "a failure writes no result";
  }
}

TEST(Evaluator, ResultSinkAndUndefined) {
  FakeHost host;
  Evaluator ev(&host);
  // A shown evaluation sends its value to showResult; the undefined mark instead shows
  // "Undefined." with information style and no result.
  EXPECT_EQ(ev.Evaluate("10*10", false), 100);
  ASSERT_EQ(host.results.size(), 1u);
  EXPECT_EQ(host.results[0], 100);
  EXPECT_TRUE(host.boxes.empty());
  ev.Evaluate("ARCSEC(0.5)", false);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].prompt, "Undefined.");
  EXPECT_EQ(host.boxes[0].style, vbOKOnly | vbInformation);
  EXPECT_TRUE(host.boxes[0].title.isEmpty()) << "the application's title";
  EXPECT_EQ(host.results.size(), 1u);
  ev.Evaluate("1+1", true);
  EXPECT_EQ(host.results.size(), 1u);
}

TEST(Evaluator, StandaloneMessagesGoThroughMsgBox) {
  // Without a host messages go through msgbox, whose record is cleared before and after so other
  // tests start empty.
  msgbox::clearShown();
  Evaluator ev;
  ev.Evaluate("2X", false);
  ASSERT_EQ(msgbox::shown().size(), 1u);
  EXPECT_EQ(msgbox::shown()[0].prompt, "Check symbols placement!");
  EXPECT_EQ(msgbox::shown()[0].title, "Error");
  msgbox::clearShown();
}

TEST(Evaluator, ProgramHostServesDefaultInstances) {
  FakeHost host;
  EvaluatorHost* const before = Evaluator::programHost();
  Evaluator::setProgramHost(&host);
  Evaluator ev;
  // The default instance looks up the program host at each evaluation: 3 reaches host, while 4,
  // evaluated after the old host is restored, does not.
  ev.Evaluate("3", false);
  Evaluator::setProgramHost(before);
  ev.Evaluate("4", false);
  ASSERT_EQ(host.results.size(), 1u);
  EXPECT_EQ(host.results[0], 3);
}

TEST(Evaluator, RndIsDeterministic) {
  RndGenerator a, b;
  std::vector<double> seq;
  // Two new generators give the same sequence; next(0) repeats the last number, and a negative
  // argument gives the same number whatever came before.
  for (int i = 0; i < 5; ++i) seq.push_back(a.next(1));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b.next(1), seq[i]);
  EXPECT_EQ(a.next(0), seq[4]) << "zero repeats the last number";
  const double fixed = a.next(-3);
  a.next(1);
  EXPECT_EQ(b.next(-3), fixed) << "a negative argument fixes the number";
  for (double v : seq) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 1);
  }
  EXPECT_NE(seq[0], seq[1]);
  Evaluator ev;
  const double r = ev.Evaluate("RND(1)", true);
  EXPECT_EQ(ev.error(), 0);
  EXPECT_GE(r, 0);
  EXPECT_LT(r, 1);
}

// ---- fractional powers -------------------------------------------------------------

struct PowCase {
  const char* p;
  const char* q;
  const char* y2;
  const char* text;
  double value;
  int code;
  // boje3 is the expected count of Boje3 calls.
  int boje3;
};

void PrintTo(const PowCase& c, std::ostream* os) {
  *os << c.p << "/" << c.q << " y2=" << c.y2 << " " << c.text;
}

class FractionCases : public ::testing::TestWithParam<PowCase> {};

TEST_P(FractionCases, BothContexts) {
  const PowCase& c = GetParam();
  FakeHost host;
  host.fraction(c.p, c.q, c.y2);
  Evaluator ev(&host);
  const double v = ev.Evaluate(c.text, true);
  EXPECT_EQ(ev.error(), c.code);
  // A code 4 result still carries its value, as row 19 with the unreduced 2/4 gives 0.125.
  if (c.code == 0 || c.code == 4) {
    EXPECT_NEAR(v, c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
  }
  EXPECT_EQ(host.count("Boje3"), c.boje3);
}

// The rows for a negative base with a non-integer exponent, and the plain
// powers every other power keeps while a fraction is in force.
INSTANTIATE_TEST_SUITE_P(
    Rows, FractionCases,
    ::testing::Values(PowCase{"1", "3", "", "(-8)^(1/3)", -2, 0, 0},           // row 2
                      PowCase{"1", "2", "", "(-4)^0.5", 2, 0, 0},              // row 3
                      PowCase{"3", "2", "", "(-4)^1.5", 8, 0, 0},              // row 6
                      PowCase{"5", "3", "", "(-8)^(5/3)", -32, 0, 0},          // row 8
                      PowCase{"1", "2", "3", "(-4)^(-0.5)", 0.5, 0, 0},        // row 12
                      PowCase{"1", "3", "1", "(-8)^(-1/3)", -0.5, 0, 0},       // row 14
                      PowCase{"1", "3", "5", "(-8)^(-5/3)", -1.0 / 32, 0, 0},  // row 15
                      PowCase{"1", "2", "3", "(-4)^(-1.5)", 0.125, 0, 0},      // row 19
                      PowCase{"1", "3", "", "(-8)^(-1/3)", 0, 16, 0},   // rows 10-19 need txtY2
                      PowCase{"2", "3", "", "(-8)^(2/3)", 0, 16, 0},    // even numerator: no row
                      PowCase{"1", "11", "", "(-8)^(1/11)", 0, 16, 0},  // same last odd digit
                      PowCase{"2", "4", "1", "(-8)^0.5", 0, 16, 0},     // 4 replaced by the failure
                      PowCase{"2", "4", "3", "(-4)^(-1.5)", 0.125, 4, 0},  // row 19, not reduced
                      PowCase{"1", "3", "", "8^(1/3)", 2, 0, 0},
                      PowCase{"1", "3", "", "(-2)^2", 4, 0, 0},  // integer exponent: plain
                      PowCase{"1", "3", "", "3^0", 1, 0, 0}, PowCase{"1", "3", "", "5^1", 5, 0, 0},
                      PowCase{"1", "3", "", "2^(-2)", 0.25, 0, 0},
                      PowCase{"1", "3", "", "0^0.5", 0, 0, 0},
                      PowCase{"2", "4", "", "2^2", 4, 0, 0},  // no reduction code for plain powers
                      PowCase{"2", "4", "-2", "2^2", 4, 0, 0},
                      PowCase{"2", "3", "", "8^(2/3)", 4, 0, 1},  // row 5 switches the pen
                      PowCase{"2", "3", "", "8^(2/3)+8^(2/3)", 8, 0, 2},
                      PowCase{"1", "3", "2", "8^(-1/3)", 0.5, 0, 1},  // row 10
                      PowCase{"1", "3", "", "8^(-1/3)", 0.5, 0, 0},   // unreadable parity: no hook
                      PowCase{"2", "3", "", "8^2", 64, 0, 0},
                      PowCase{"1", "1", "", "(-8)^(1/3)", 0, 16, 0}));  // both inactive

TEST(Fraction, ActiveTest) {
  const struct {
    ExponentFraction graph, window;
    double value;
    int code;
  } cases[] = {
      // graph active, window inactive (no GOT): the window's plain power decides
      {{"1", "", "3", "OK", ""}, {"1", "", "3", "OK", ""}, 0, 16},
      // window active, graph inactive: the graph's plain power fails first
      {{"1", "", "1", "OK", ""}, {"1", "", "3", "OK", "GOT"}, 0, 16},
      // both active
      {{"1", "", "3", "OK", ""}, {"1", "", "3", "OK", "GOT"}, -2, 0},
      // flag not "OK"
      {{"1", "", "3", "", ""}, {"1", "", "3", "OK", "GOT"}, 0, 16},
      // emptied denominator, text not ending in a digit, equal texts
      {{"1", "", "", "OK", ""}, {"1", "", "3", "OK", "GOT"}, 0, 16},
      {{"1", "", "3/", "OK", ""}, {"1", "", "3", "OK", "GOT"}, 0, 16},
      {{"3", "", "3", "OK", ""}, {"1", "", "3", "OK", "GOT"}, 0, 16},
      // texts compared exactly: 21 over 1 passes (last digits 1 and 1) -> step 1 fails
      {{"21", "", "1", "OK", ""}, {"1", "", "3", "OK", "GOT"}, 0, 16},
      {{"11", "", "3", "OK", ""}, {"31", "", "13", "OK", "GOT"}, -2, 0},
  };
  for (const auto& c : cases) {
    FakeHost host;
    host.graph = c.graph;
    host.window = c.window;
    Evaluator ev(&host);
    // Every case evaluates the same power, so only the contexts differ; -2 comes out only when
    // both count as active.
    const double v = ev.Evaluate("(-8)^(1/3)", true);
    EXPECT_EQ(ev.error(), c.code) << c.graph.txtY3.toStdString() << "/"
                                  << c.graph.txtImenilac.toStdString();
    if (c.code == 0) { EXPECT_NEAR(v, c.value, 1e-12); }
  }
}

TEST(Fraction, ContextsAreReadGraphFirstOnEveryPower) {
  FakeHost host;
  Evaluator ev(&host);
  ev.Evaluate("2^2+3^2", true);
  // Each power reads graph then window; a failed graph step ends the power before window is read,
  // and text without a power reads neither.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"graph", "window", "graph", "window"}));
  host.calls.clear();
  ev.Evaluate("(-8)^0.5", true);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"graph"}))
      << "a failed first step ends the power";
  host.calls.clear();
  ev.Evaluate("SIN(1)*2", true);
  EXPECT_TRUE(host.calls.empty());
}

// ---- helpers ------------------------------------------------------------------------

TEST(Evaluator, ReplaceText) {
  EXPECT_EQ(Evaluator::ReplaceText("K+K", "K", "(2)"), "(2)+(2)");
  EXPECT_EQ(Evaluator::ReplaceText("a.b.c", ".", ","), "a,b,c");
  // Unlike rt::ReplaceAll this searches again from the start, so "aab" becomes "b"; an insert
  // holding the search text does not repeat ("KK" gives "(K)(K)"), and a text of 40001 characters
  // is already too long.
  EXPECT_EQ(Evaluator::ReplaceText("aab", "ab", "b"), "b") << "rescans from the start";
  EXPECT_EQ(Evaluator::ReplaceText("abc", "", "x"), "abc");
  EXPECT_EQ(Evaluator::ReplaceText("abc", "b", "b"), "abc");
  EXPECT_EQ(Evaluator::ReplaceText("KK", "K", "(K)"), "(K)(K)")
      << "an insert holding the text ends";
  EXPECT_EQ(Evaluator::ReplaceText("", "K", "1"), "");
  EXPECT_THROW(Evaluator::ReplaceText(QString(40000, 'a') + "K", "K", "1"), rt::RuntimeError);
  // A match the insert keeps making again near the start: the text would grow
  // without end, so it stops with overflow once past 32,767 characters.
  EXPECT_THROW(
      Evaluator::ReplaceText("aa\u00FF\u00FFa", "\u00FFa", "aaa" + QString(18, QChar(0xFF))),
      rt::RuntimeError);
  EXPECT_EQ(Evaluator::ReplaceText(QString(900, 'a') + QString(900, 'b'), "ab", "ba"),
            QString(900, 'b') + QString(900, 'a'))
      << "every match found again after the one before";
}

TEST(Evaluator, IsItOddAndFactorial) {
  // IsItOdd accepts digits with an optional "-" and throws on anything else; factorial2 throws
  // outside 0 to 170; MidMbcs counts from 1, so ("Evaluator", 2, 3) is "val", and a start past the
  // end gives "".
  EXPECT_TRUE(Evaluator::IsItOdd("13"));
  EXPECT_FALSE(Evaluator::IsItOdd("-2"));
  EXPECT_FALSE(Evaluator::IsItOdd("0"));
  EXPECT_THROW(Evaluator::IsItOdd(""), rt::RuntimeError);
  EXPECT_THROW(Evaluator::IsItOdd("3a"), rt::RuntimeError);
  EXPECT_EQ(Evaluator::factorial2(0), 1);
  EXPECT_EQ(Evaluator::factorial2(10), 3628800);
  EXPECT_THROW(Evaluator::factorial2(-1), rt::RuntimeError);
  EXPECT_THROW(Evaluator::factorial2(171), rt::RuntimeError);
  EXPECT_EQ(Evaluator::MidMbcs("Evaluator", 2, 3), "val");
  EXPECT_EQ(Evaluator::MidMbcs("abc", 5, 2), "");
}

}  // namespace
