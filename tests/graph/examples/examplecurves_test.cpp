// The table of example curves: its shape, a sample of rows of each kind, the
// fraction fields each kind leaves in the function entry, and which examples
// leave the exponent-fraction context active.
#include "graph/examples/examplecurves.h"

#include <gtest/gtest.h>

#include <QSet>
#include <utility>
#include <vector>

namespace {

using examples::Code;
using examples::Example;
using examples::Preset;

// A short helper that turns a Latin-1 C string from the table into a QString.
QString s(const char* text) { return QString::fromLatin1(text); }

// The five submenus must come in this order with these names and captions. All 111 table rows must
// be sorted by submenu and reachable by both lookups.
TEST(ExampleTable, FiveSubmenusInOrderWithUniqueNames) {
  const auto menus = examples::Submenus();
  ASSERT_EQ(menus.size(), 5u);
  const std::pair<const char*, const char*> want[5] = {{"mnucommon", "FAQ - Common Functions"},
                                                       {"gjhg", "FAQ - Predefined Functions"},
                                                       {"mnupower", "FAQ - Use of Power  ^"},
                                                       {"mnucomplex", "Complex Functions 1"},
                                                       {"mnughdfkj", "Complex Functions 2"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(menus[i].name, want[i].first);
    EXPECT_STREQ(menus[i].caption, want[i].second);
  }

  const auto rows = examples::Table();
  ASSERT_EQ(rows.size(), 111u);
  // counts tallies rows per submenu, and last holds the previous row's submenu so an out-of-order
  // row stops the test.
  int counts[5] = {};
  int last = 0;
  // Inserting every name into sets and then finding 111 of each shows that no item or procedure
  // name is used twice.
  QSet<QString> items, procedures;
  for (const Example& e : rows) {
    ASSERT_GE(e.submenu, last) << e.item << ": the rows stand in menu order";
    ASSERT_LT(e.submenu, 5);
    last = e.submenu;
    ++counts[e.submenu];
    items.insert(s(e.item));
    procedures.insert(s(e.procedure));
    // The lookups must return the table's own row, compared by address, and an item name also
    // matches with "_Click" appended.
    EXPECT_EQ(examples::ByItem(s(e.item)), &e);
    EXPECT_EQ(examples::ByItem(s(e.item) + "_Click"), &e);
    EXPECT_EQ(examples::ByProcedure(s(e.procedure)), &e);
    EXPECT_FALSE(QString(e.caption).isEmpty());
    // In the first three submenus the x text is always "K".
    if (e.submenu < 3) { EXPECT_STREQ(e.x, "K") << e.item; }
    // txtY2 is set exactly when the code is Texts, and an own zoom value is non-zero exactly when
    // the preset is Own.
    EXPECT_EQ(e.fractions.code == Code::Texts, e.fractions.txtY2 != nullptr) << e.item;
    EXPECT_EQ(e.zoom.preset == Preset::Own, e.zoom.own != 0) << e.item;
  }
  EXPECT_EQ(items.size(), 111);
  EXPECT_EQ(procedures.size(), 111);
  // 25 + 28 + 19 + 22 + 17 = 111, so each row is counted in exactly one submenu.
  const int want_counts[5] = {25, 28, 19, 22, 17};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(counts[i], want_counts[i]) << menus[i].name;

  // Matching is exact and case-sensitive: a lowercase "_click", an item without its prefix, an
  // item name given as a procedure, and "e" for "E" all fail.
  EXPECT_EQ(examples::ByItem(u"mnucomm6_click"), nullptr) << "names match exactly";
  EXPECT_EQ(examples::ByItem(u"comm6"), nullptr);
  EXPECT_EQ(examples::ByProcedure(u"mnucomm6"), nullptr);
  EXPECT_EQ(examples::ByProcedure(u"e"), nullptr);
  EXPECT_STREQ(examples::ByProcedure(u"E")->item, "mnuE");
}

// Only three rows carry their own zoom, listed in table order. Only E, among the first three
// submenus, shows a caption different from its y formula.
TEST(ExampleTable, OwnZoomsAndCaptionsThatDifferFromY) {
  std::vector<std::pair<QString, int>> own;
  QStringList differ;
  for (const Example& e : examples::Table()) {
    if (e.zoom.preset == Preset::Own) own.emplace_back(s(e.procedure), e.zoom.own);
    if (e.submenu < 3 && QString(e.caption) != QString(e.y)) differ << s(e.procedure);
  }
  const std::vector<std::pair<QString, int>> want = {{"comm8", 59}, {"ln3", 70}, {"comm12", 55}};
  EXPECT_EQ(own, want);
  EXPECT_EQ(differ, QStringList{"E"});
}

// A sample: the rows the menus show first and last, and the rows whose
// texts are unusual.
TEST(ExampleTable, SampleRows) {
  // The expected fields of one row. y2, y3 and im default to null and are compared only for Texts
  // rows.
  struct Want {
    const char* item;
    const char* caption;
    const char* procedure;
    Preset preset;
    const char* y;
    const char* x;
    Code code;
    const char *y2 = nullptr, *y3 = nullptr, *im = nullptr;  // only for Code::Texts
  };
  // The Texts rows hold partial formulas such as "(K^2", which are compared exactly as stored.
  const Want sample[] = {
      {"mnucomm6", "(K^2)-1/(1-K)+1/K", "comm6", Preset::Default, "(K^2)-1/(1-K)+1/K", "K",
       Code::Texts, "(K^2", "(K^2", "(K^2"},
      {"mnuharcos1", "HArccos(K+1/K)", "harcos1", Preset::Default, "HArccos(K+1/K)", "K",
       Code::Standard},
      {"mnucomm5", "Sqr(1-BinK)", "comm5", Preset::In, "Sqr(1-BinK)", "K", Code::Texts, "", "", ""},
      {"mnuE", "e (1) * k - k ^ 3", "E", Preset::In, "e(1)*K-K^3", "K", Code::SameAsY},
      {"mnuexp1", "Exp(K) - Nil(K)", "exp1", Preset::In, "Exp(K) - Nil(K)", "K", Code::Cleared},
      {"mnucomm15", "(SinK)^3-(CosK)^3", "comm15", Preset::In, "(SinK)^3-(CosK)^3", "K",
       Code::Texts, "(SinK)^3-(CosK)^3", "((SinK)^3-(CosK)^3", "(SinK)^3-(CosK)^3"},
      {"mnufaq2", "(1/3)*K^2-(2/3)*K-1", "power1", Preset::Default, "(1/3)*K^2-(2/3)*K-1", "K",
       Code::Texts, "(1/3)*K^2-(2/3", "(1/3)*K^2-(2/3", "(1/3)*K^2-(2"},
      {"mnuins10", "(K^2)-K/(2-K)", "insted10", Preset::Default, "(K^2)-K/(2-K)", "K", Code::Texts,
       "(K^2)-K/(2-K)", "(K^2", "(K^2"},
      {"nucomm12", "K^(1-K)", "comm12", Preset::Own, "K^(1-K)", "K", Code::YLessLast},
      {"mnuastro", "Astroid", "asteorida", Preset::In, "3*(SinK)^3", "3*(CosK)^3", Code::Texts,
       "3*(CosK)^3", "3*(CosK)^3", "3*(CosK)^3"},
      {"mnuloop", "Conchoid", "kriva1", Preset::Default, "2/3*K*(3-K^2)", "K^2", Code::Texts,
       "2/3*K*(3-K^2", "2/3*K*(3-K^2", "2/3*K*(3-K^2)"},
      {"mnuosam", "Eight", "Osam", Preset::Default, "10*cosK", "zarnK", Code::Untouched},
      {"mnuriba", "Fish", "Riba", Preset::Default, "zarnK", "10^cos(K)-5", Code::Texts, "1/(1+K^2",
       "1/(1+K^2", "1/(1+K^2"},
      {"mnulist", "Leaf", "Lisce", Preset::Default, "10*cosK", "5*sinK^3", Code::Texts,
       "5*(Sink)^3", "5*(Sink)^3", "5*(Sink)^3"},
      {"mnulips", "Lips", "Lips", Preset::Default, "5*(Sink)^3", "10*cosK", Code::SameAsY},
      {"mnuThreeleavedrose", "Three-leaved rose", "Threeleavedrose", Preset::Default,
       "4*Cos(K)-4*cos(2*K)", "4*(-SinK)+4*(-Sin(2*K))", Code::Standard},
      {"mnuversiere", "Versiere", "Versiere", Preset::In, "1/(1+K^2)", "K", Code::YLessLast},
  };
  for (const Want& w : sample) {
    // SCOPED_TRACE tags each failure below with the row's item name.
    SCOPED_TRACE(w.item);
    const Example* e = examples::ByItem(s(w.item));
    // ASSERT_NE ends the test before a missing row would be dereferenced.
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->caption, w.caption);
    EXPECT_STREQ(e->procedure, w.procedure);
    EXPECT_EQ(e->zoom.preset, w.preset);
    EXPECT_STREQ(e->y, w.y);
    EXPECT_STREQ(e->x, w.x);
    EXPECT_EQ(e->fractions.code, w.code);
    if (w.code == Code::Texts) {
      EXPECT_STREQ(e->fractions.txtY2, w.y2);
      EXPECT_STREQ(e->fractions.txtY3, w.y3);
      EXPECT_STREQ(e->fractions.txtImenilac, w.im);
    }
  }
  // The first and last rows confirm the sample's ends are the table's ends.
  EXPECT_STREQ(examples::Table().front().item, "mnucomm6");
  EXPECT_STREQ(examples::Table().back().item, "mnuversiere");
}

// The evaluator applies its fraction rule while txtY3 and txtImenilac differ,
// neither is empty, each ends in a digit and lblY3 reads "OK".
bool contextActive(const examples::FractionTexts& f) {
  // The emptiness checks come before back(), so && never calls it on an empty text. For comm15,
  // "((SinK)^3-(CosK)^3" and "(SinK)^3-(CosK)^3" differ and both end in the digit 3.
  return f.txtY3 != f.txtImenilac && !f.txtY3.isEmpty() && !f.txtImenilac.isEmpty() &&
         f.lblY3 == "OK" && f.txtY3.back().isDigit() && f.txtImenilac.back().isDigit();
}

// Rows for which FractionsOf gives nothing are skipped. The active list comes out in table order.
TEST(ExampleTable, TenExamplesLeaveTheFractionContextActive) {
  QStringList active;
  for (const Example& e : examples::Table()) {
    const auto f = examples::FractionsOf(e);
    if (f && contextActive(*f)) active << s(e.procedure);
  }
  EXPECT_EQ(active, QStringList({"comm15", "power1", "insted", "red", "exp2", "insted2", "insted7",
                                 "insted8", "insted9", "insted11"}));
}

// The fields an example leaves when its writes run through the entry's
// change steps, after the command's clearing step.
class ExampleWrites : public ::testing::Test {
 protected:
  // The entry that receives an example's writes, through the same set calls that a typed value
  // would go through.
  FunctionEntry entry;
  // Each written field in call order, including repeated fields.
  std::vector<FunctionEntry::Field> order;
  examples::Write write = [this](FunctionEntry::Field f, const QString& t) {
    order.push_back(f);
    entry.set(f, t);
  };
  // The clearing step runs before the example's own writes, as a command would. ByProcedure is
  // dereferenced, so the procedure must exist.
  void run(const char* procedure) {
    examples::ClearFractions(write);
    examples::WriteFields(*examples::ByProcedure(QString::fromLatin1(procedure)), write);
  }
  // The fields returned are txtY2, txtY3, txtImenilac, then lblY3.
  QStringList fractions() const {
    return {entry.get(FunctionEntry::txtY2), entry.get(FunctionEntry::txtY3),
            entry.get(FunctionEntry::txtImenilac), entry.get(FunctionEntry::lblY3)};
  }
};

// A Texts row leaves its own texts with lblY3 "OK", even when they are empty (comm5). Cleared and
// untouched rows leave all four fields empty.
TEST_F(ExampleWrites, EachKindLeavesItsFractionFields) {
  const struct {
    const char* procedure;
    QStringList fields;
  } cases[] = {
      {"kplus", {"", "1", "1", "OK"}},
      {"comm1", {"", "", "", ""}},
      {"dva", {"(K-2)*(K-4)/K^2", "(K-2)*(K-4)/K^2", "(K-2)*(K-4)/K^2", "OK"}},
      {"comm2", {"LnK-K/(1-K^2", "LnK-K/(1-K^2", "LnK-K/(1-K^2", "OK"}},
      {"insted", {"-1/(K+2)+K^(-1/3", "-1/(K+2)+K^(-1/3", "-1/(K+2)+K^(-1", "OK"}},
      {"comm5", {"", "", "", "OK"}},
      {"Osam", {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.procedure);
    // Writing a stale txtY2 before each run shows that the clearing step erases what a previous
    // example left.
    entry.set(FunctionEntry::txtY2,
              QStringLiteral("left over"));  // a previous example's
    run(c.procedure);
    EXPECT_EQ(fractions(), c.fields);
  }
}

// The ten writes are: the four cleared fraction fields, then txtY and txtX, then the four fraction
// fields again with the example's values.
TEST_F(ExampleWrites, FormulasAndTheOrderOfTheWrites) {
  run("asteorida");
  EXPECT_EQ(entry.get(FunctionEntry::txtY), "3*(SinK)^3");
  EXPECT_EQ(entry.get(FunctionEntry::txtX), "3*(CosK)^3");
  EXPECT_EQ(fractions(), QStringList({"3*(CosK)^3", "3*(CosK)^3", "3*(CosK)^3", "OK"}));
  using F = FunctionEntry;
  const std::vector<F::Field> want = {F::txtY2, F::txtY3, F::txtImenilac, F::lblY3,       F::txtY,
                                      F::txtX,  F::txtY2, F::txtY3,       F::txtImenilac, F::lblY3};
  EXPECT_EQ(order, want);

  order.clear();
  run("Osam");
  // Six writes are the four cleared fields plus txtY and txtX.
  EXPECT_EQ(order.size(), 6u) << "an untouched row writes only the formulas";
  EXPECT_EQ(entry.get(F::txtX), "zarnK");
  // The working copy has the powers of K contracted.
  run("semiCub");
  EXPECT_EQ(entry.get(F::txtYs), "CubK");
}

// The buttons 10, cmdStepen and 15 leave lblZagrada at "DA", the state of an open bracketed power.
TEST_F(ExampleWrites, UntouchedRowKeepsWhatTheChangeStepsOfAPowerWrite) {
  // The keypad is in the middle of a bracketed power: "K^(" typed.
  entry.cmdSymbol_Click(10);
  entry.cmdStepen_Click();
  entry.cmdSymbol_Click(15);
  ASSERT_EQ(entry.get(FunctionEntry::lblZagrada), "DA");
  run("Osam");
  // In that state the change steps of the txtY write fill txtY2 and txtImenilac with Y, while
  // lblY3 keeps the empty text from the clearing step.
  EXPECT_EQ(entry.get(FunctionEntry::txtY2), "10*cosK") << "the txtY write copies Y";
  EXPECT_EQ(entry.get(FunctionEntry::txtImenilac), "10*cosK");
  EXPECT_EQ(entry.get(FunctionEntry::lblY3), "");
  // A row that writes its fields ends with exactly its own values.
  run("kplus");
  EXPECT_EQ(fractions(), QStringList({"", "1", "1", "OK"}));
}

}  // namespace
