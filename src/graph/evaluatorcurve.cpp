#include "graph/evaluatorcurve.h"

#include "common/runtime.h"
#include "evaluator/evaluator.h"
#include "evaluator/evaluatortext.h"

#include <algorithm>
#include <cmath>
#include <limits>

FormulaTemplate::FormulaTemplate(const QString &formula, QStringView letters) {
  const QString text = formula.toUpper();
  std::vector<std::pair<qsizetype, QChar>> places;
  for (const QChar letter : letters)
    for (const qsizetype p : evaltext::VariablePlaces(text, letter))
      places.emplace_back(p, letter);
  std::sort(places.begin(), places.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
  qsizetype from = 0;
  for (const auto &[p, letter] : places) {
    pieces_.push_back(text.mid(from, p - from));
    slots_.push_back(letter);
    from = p + 1;
  }
  pieces_.push_back(text.mid(from));
}

bool FormulaTemplate::uses(QChar letter) const {
  return std::find(slots_.begin(), slots_.end(), letter) != slots_.end();
}

QString FormulaTemplate::fill(double k, double y) const {
  const QString kText = QLatin1Char('(') + rt::NumText(k) + QLatin1Char(')');
  const QString yText =
      uses(QLatin1Char('Y'))
          ? QLatin1Char('(') + rt::NumText(y) + QLatin1Char(')')
          : QString();
  QString out = pieces_[0];
  for (size_t i = 0; i < slots_.size(); ++i) {
    out += slots_[i] == QLatin1Char('K') ? kText : yText;
    out += pieces_[i + 1];
  }
  return out;
}

EvaluatorCurve::EvaluatorCurve(Evaluator &evaluator, const QString &yFormula,
                               const QString &xFormula)
    : evaluator_(evaluator), y_(yFormula, u"K"), x_(xFormula, u"KY") {}

double EvaluatorCurve::evaluate(const QString &text, int &code) {
  const double v = evaluator_.Evaluate(text, true);
  code = evaluator_.error();
  if (code == 0 && evaluator_.undefined())
    code = 16;
  return v;
}

double EvaluatorCurve::y(double k, int &code) {
  return evaluate(y_.fill(k), code);
}

double EvaluatorCurve::x(double k, double y, int &code) {
  if (x_.uses(QLatin1Char('Y')) && !std::isfinite(y)) {
    // No text is made of a value that is not a number: the point has no place.
    code = 0;
    return std::numeric_limits<double>::quiet_NaN();
  }
  return evaluate(x_.fill(k, y), code);
}
