#include "graph/evaluatorcurve.h"

#include <cmath>
#include <limits>

#include "common/runtime.h"
#include "evaluator/evaluator.h"

namespace {

// The formula as the evaluator reads it: upper case, without the blanks it
// drops. Dropped once here, not again at every point: a formula within the
// evaluator's limit may carry any number of blanks.
QString asRead(const QString& formula) {
  QString t = formula.toUpper();
  t.remove(QLatin1Char(' '));
  return t;
}

}  // namespace

EvaluatorCurve::EvaluatorCurve(Evaluator& evaluator, const QString& yFormula,
                               const QString& xFormula)
    : evaluator_(evaluator),
      y_(formula::FormulaTemplate::ofLetters(asRead(yFormula), u"K")),
      x_(formula::FormulaTemplate::ofLetters(asRead(xFormula), u"KY")),
      sign_(rt::decimalSign() == QLatin1Char(',') ? ',' : '.') {}

QString EvaluatorCurve::bracketed(double v) const {
  char buf[rt::kNumTextSize + 2];
  buf[0] = '(';
  const std::size_t n = rt::WriteNumText(v, buf + 1, sign_);
  buf[n + 1] = ')';
  return QString::fromLatin1(buf, static_cast<qsizetype>(n + 2));
}

double EvaluatorCurve::evaluate(const QString& text, int& code) {
  const double v = evaluator_.EvaluateFilled(text);
  code = evaluator_.error();
  if (code == 0 && evaluator_.undefined()) code = 16;
  return v;
}

double EvaluatorCurve::y(double k, int& code) { return evaluate(y_.fill(bracketed(k)), code); }

double EvaluatorCurve::x(double k, double y, int& code) {
  const bool usesY = x_.uses(1);
  if (usesY && !std::isfinite(y)) {
    // No text is made of a value that is not a number: the point has no place.
    code = 0;
    return std::numeric_limits<double>::quiet_NaN();
  }
  return evaluate(x_.fill(bracketed(k), usesY ? bracketed(y) : QString()), code);
}
