// Any formula text through every variant of the normaliser: it returns, the
// text grows at most three times, an empty text stays empty, and with the
// bracketing rows every variable reads "(x)" and no K, k or X is left but
// in the name FIX. A second run over the result returns as well.
//
// Input: the formula (UTF-8).
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "formula/normalizeformula.h"

using namespace formula;

namespace {

// With the bracketing rows: each "x" stands as "(x)" and the only upper-case
// X is the one of "FIX"; no K or k is left.
bool variableBracketed(const QString& t) {
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c == QLatin1Char('K') || c == QLatin1Char('k')) return false;
    if (c == QLatin1Char('x') && (i == 0 || i + 1 >= t.size() || t[i - 1] != QLatin1Char('(') ||
                                  t[i + 1] != QLatin1Char(')')))
      return false;
    if (c == QLatin1Char('X') && (i < 2 || t.mid(i - 2, 3) != QLatin1String("FIX"))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString formula =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (NormalizeVariant v :
       {NormalizeVariant::ValueTable, NormalizeVariant::Analysis, NormalizeVariant::Integral}) {
    const QString once = NormalizeFormula(formula, v);
    if (once.size() > 3 * formula.size()) std::abort();
    if (formula.isEmpty() != once.isEmpty()) std::abort();
    if (v != NormalizeVariant::Integral && !variableBracketed(once)) std::abort();
    if (NormalizeFormula(formula, v) != once) std::abort();
    const QString twice = NormalizeFormula(once, v);
    if (twice.size() > 3 * once.size()) std::abort();
  }
  return 0;
}
