// Integrals no table lists: the seeded random families of integralfamilies.h,
// each instance sent as the Integral window sends it. Where the feature is
// wide enough or a preview point sees it, the result is right or refused (an
// integral that does not exist is refused); beyond that each family has its
// demand: the smooth ones seldom refused, removable singular points always
// right, integrands that settle slowly right at least 99 % of the time and
// never wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "orveval/formulacontrol.h"
#include "orveval/integralfamilies.h"

namespace {

using namespace orveval::families;

// Instances of each family: the benchmark runs ten thousand.
constexpr int kInstances = 200;

class OrvEvalFamilies : public ::testing::TestWithParam<int> {};

int codeOf(orveval::FormulaControl& c, const std::string& text) {
  try {
    c.setFormula(text);
    return 0;
  } catch (const orveval::ControlError& err) { return err.code(); }
}

TEST_P(OrvEvalFamilies, RightOrRefusedAsTheFamilyDemands) {
  const Family& family = kFamilies[GetParam()];
  auto c = orveval::makeControl();
  int right = 0, refused = 0, wrong = 0;
  for (int i = 0; i < kInstances; ++i) {
    const Instance k = instance(family, i);
    c->setFormula("PopAll()");
    const int code = codeOf(*c, "Push(200)") + codeOf(*c, "Push(" + num(k.to) + ")") +
                     codeOf(*c, "Push(" + num(k.from) + ")") + codeOf(*c, "Intg(" + k.f + ")");
    const Verdict v = judge(k, code, c->value());
    right += v == Verdict::Right, refused += v == Verdict::Refused, wrong += v == Verdict::Wrong;
    const std::string what = std::string(family.name) + " " + std::to_string(i) + ": " + k.f +
                             " on " + num(k.from) + ".." + num(k.to);
    if (!k.decided && family.demand != Demand::NearlyAllRight) continue;
    if (std::isnan(k.exact)) {
      EXPECT_EQ(v, Verdict::Refused) << what << " gives " << c->value();
    } else if (v == Verdict::Wrong || (family.demand == Demand::AllRight && v != Verdict::Right)) {
      ADD_FAILURE() << what << " gives " << c->value() << " (code " << code << "), exact "
                    << num(k.exact);
    }
  }
  if (family.demand == Demand::SeldomRefused) { EXPECT_LE(refused, kInstances / 100); }
  if (family.demand == Demand::NearlyAllRight) { EXPECT_GE(right, kInstances - kInstances / 100); }
  std::printf("%s: %d right, %d refused, %d wrong\n", family.name, right, refused, wrong);
}

INSTANTIATE_TEST_SUITE_P(Families, OrvEvalFamilies,
                         ::testing::Range(0, static_cast<int>(std::size(kFamilies))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name;
                           for (const char* p = kFamilies[info.param].name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return std::to_string(info.param) + "_" + name;
                         });

}  // namespace
