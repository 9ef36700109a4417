/*
 * Rewrites formula text for the Evaluator. It spells out pi and e, puts an argument in place of
 * the letters K, k, X and x wherever they stand outside a function name, and turns a number of
 * degrees into radians printed without an exponent. ReplaceArgument relies on VariablePlaces,
 * which masks every case-insensitive match of the evaluator's function names before it collects
 * the places of the letter. DegToRad relies on PlainNumberText to expand the exponent form of the
 * runtime's number text.
 */
#include "evaluator/evaluatortext.h"

#include "common/runtime.h"
#include "evaluator/evaluator.h"

#include <cmath>
#include <vector>

namespace evaltext {

namespace {

// Replaces every occurrence of what that is not followed by "(".
QString replaceNotCalled(const QString& text, const QString& what, const QString& with) {
  QString out;
  qsizetype from = 0;
  for (qsizetype p = text.indexOf(what); p >= 0; p = text.indexOf(what, p + what.size())) {
    const qsizetype after = p + what.size();
    // A match followed by "(" is left where it is: from stays put, so the match is copied with the
    // next slice. For example, "pi*pi(2)" becomes "3.14159265358979*pi(2)".
    if (after < text.size() && text[after] == QLatin1Char('(')) continue;
    out += QStringView(text).sliced(from, p - from);
    out += with;
    from = after;
  }
  out += QStringView(text).sliced(from);
  return out;
}

QString replaceLetter(const QString& text, QChar letter, const QString& with) {
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  // The places come in ascending order, which slicing onward from from needs; each replaced place
  // is a single character, hence p + 1.
  for (const qsizetype p : VariablePlaces(text, letter)) {
    out += QStringView(text).sliced(from, p - from);
    out += with;
    from = p + 1;
  }
  out += QStringView(text).sliced(from);
  return out;
}

}  // namespace

std::vector<qsizetype> VariablePlaces(const QString& text, QChar letter) {
  // Mark the letters that belong to a function name.
  std::vector<bool> inName(static_cast<size_t>(text.size()), false);
  for (const QString& name : Evaluator::functionNames()) {
    if (!name.contains(letter, Qt::CaseInsensitive)) continue;
    // Matches may overlap, so the search moves on by one character rather than past the whole
    // name.
    for (qsizetype p = text.indexOf(name, 0, Qt::CaseInsensitive); p >= 0;
         p = text.indexOf(name, p + 1, Qt::CaseInsensitive))
      for (qsizetype k = p; k < p + name.size(); ++k) inName[static_cast<size_t>(k)] = true;
  }
  std::vector<qsizetype> places;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == letter && !inName[static_cast<size_t>(i)]) places.push_back(i);
  return places;
}

QString RewriteConstants(const QString& text) {
  const QString pi = QStringLiteral("3.14159265358979");
  const QString e = QStringLiteral("(2.71828182845905)");
  QString t = replaceNotCalled(text, QStringLiteral("pi"), pi);
  t = replaceNotCalled(t, QStringLiteral("Pi"), pi);
  // e is rewritten only inside parentheses, so a bare e within a name or an exponent is not
  // touched.
  t = rt::ReplaceAll(t, QStringLiteral("(e)"), e);
  return rt::ReplaceAll(t, QStringLiteral("(E)"), e);
}

QString ReplaceArgument(const QString& text, const QString& value) {
  const QString with = QLatin1Char('(') + value + QLatin1Char(')');
  QString t = text;
  // Each pass scans the result of the pass before, so letters brought in by the value are replaced
  // again: value "x" in "K+1" gives "(x)+1", then "((x))+1".
  for (const char c : {'K', 'k', 'X', 'x'}) t = replaceLetter(t, QLatin1Char(c), with);
  return t;
}

QString PlainNumberText(double v) {
  const QString t = rt::NumText(v);
  const qsizetype ePos = t.indexOf(QLatin1Char('E'));
  if (ePos < 0) return t;
  // Exponent form d.dddE+xx: move the decimal sign instead.
  const bool neg = t.startsWith(QLatin1Char('-'));
  QString digits = t.mid(neg ? 1 : 0, ePos - (neg ? 1 : 0));
  digits.remove(rt::decimalSign());
  const int exp10 = t.mid(ePos + 1).toInt();  // exponent of the first digit
  QString out;
  // With a point as decimal sign, "1.5E-03" gives digits "15" and exp10 -3, so the result is "0",
  // ".", two zeros and "15", that is "0.0015".
  if (exp10 < 0) {
    out = QStringLiteral("0") + rt::decimalSign() + QString(-exp10 - 1, QLatin1Char('0')) + digits;
  } else if (digits.size() <= exp10 + 1) {
    out = digits + QString(exp10 + 1 - digits.size(), QLatin1Char('0'));
  } else {
    out = digits.left(exp10 + 1) + rt::decimalSign() + digits.mid(exp10 + 1);
  }
  return neg ? QLatin1Char('-') + out : out;
}

Radians DegToRad(QStringView selected) {
  Radians r;
  const double v = rt::ReadNumber(selected) * (3.14159265358979 / 180);
  // 90 degrees gives about 1.5707963 radians, which is kept as 1.5708.
  r.value = rt::RoundHalfEven(v, 5);
  r.text = PlainNumberText(r.value);
  return r;
}

}  // namespace evaltext
