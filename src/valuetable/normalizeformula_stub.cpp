// A few rules of the normaliser's list, in the list's order, until the whole
// list is in place.
#include "common/runtime.h"
#include "valuetable/normalizeformula.h"

QString NormalizeFormula(const QString& formula, NormalizeVariant variant) {
  static const char* const kRules[][2] = {
      {"X", "x"},      {"K", "x"},    {"k", "x"},       {"Sinx", "sin(x)"},
      {"Pi(1)", "pi"}, {"e(1)", "e"}, {"x^2", "(x^2)"},
  };
  QString s = formula;
  for (const auto& r : kRules)
    s = rt::ReplaceAll(s, QString::fromLatin1(r[0]), QString::fromLatin1(r[1]));
  if (variant != NormalizeVariant::Integral) {
    s = rt::ReplaceAll(s, QStringLiteral("x"), QStringLiteral("(x)"));
    s = rt::ReplaceAll(s, QStringLiteral("X"), QStringLiteral("(x)"));
  }
  return s;
}
