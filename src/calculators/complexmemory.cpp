/*
 * Keeps the complex calculator's single memory: the result line it was stored from and its two
 * parts as rounded number texts. store checks the line first, then the parsed and rounded parts,
 * and changes no member until every check passes, so a refused store leaves the memory untouched.
 * clear empties the memory, and its text falls back to "0".
 */
#include "calculators/complexmemory.h"

#include "calculators/keypadengine.h"
#include "common/runtime.h"

std::optional<ComplexResult> RoundedResult(const QString& realText, const QString& imaginaryText) {
  double re, im;
  // Both texts must parse. A part smaller than 0.000005 in magnitude rounds to 0 at 5 decimals.
  if (!rt::TryToNumber(realText, &re) || !rt::TryToNumber(imaginaryText, &im)) return std::nullopt;
  return ComplexResult{rt::RoundHalfEven(re, 5), rt::RoundHalfEven(im, 5)};
}

ComplexMemory::Store ComplexMemory::store(const QString& line, const QString& realText,
                                          const QString& imaginaryText) {
  if (line.isEmpty() || line == keypad::KeypadEntry::zeroText() || line == QStringLiteral("0"))
    return Store::NullResult;
  const std::optional<ComplexResult> r = RoundedResult(realText, imaginaryText);
  if (!r) return Store::NoResult;
  // Checked after rounding, so 0.000001 + i0.000002 becomes 0 + i0 and is refused like a zero
  // line.
  if (r->re == 0 && r->im == 0) return Store::NullResult;
  re_ = rt::NumText(r->re);
  im_ = rt::NumText(r->im);
  text_ = line;
  indicator_ = line;
  return Store::Stored;
}

void ComplexMemory::clear() {
  text_ = QStringLiteral("0");
  indicator_.clear();
  re_.clear();
  im_.clear();
}
