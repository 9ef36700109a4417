// A short rule list that stands in until the full one is built: the variable,
// the sine, the two constants and the bracketing of the variable.
#include "valuetable/normalizeformula.h"

#include "common/runtime.h"

QString NormalizeFormula(const QString& formula, NormalizeVariant variant) {
  static const char* const kRules[][2] = {
      {"X", "x"}, {"K", "x"}, {"k", "x"}, {"Sinx", "sin(x)"}, {"Pi(1)", "pi"}, {"e(1)", "e"},
  };
  QString t = formula;
  for (const auto& r : kRules) t = rt::ReplaceAll(t, QLatin1String(r[0]), QLatin1String(r[1]));
  if (variant != NormalizeVariant::Integral)
    t = rt::ReplaceAll(t, QStringLiteral("x"), QStringLiteral("(x)"));
  return t;
}
