#include "graph/evaluatorcurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/runtime.h"
#include "evaluator/evaluator.h"
#include "evaluator/evaluatortext.h"

FormulaTemplate::FormulaTemplate(const QString& formula, QStringView letters) {
  const QString text = formula.toUpper();
  std::vector<std::pair<qsizetype, QChar>> places;
  for (const QChar letter : letters)
    for (const qsizetype p : evaltext::VariablePlaces(text, letter)) places.emplace_back(p, letter);
  std::sort(places.begin(), places.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  qsizetype from = 0;
  for (const auto& [p, letter] : places) {
    pieces_.push_back(text.mid(from, p - from));
    slots_.push_back(letter);
    from = p + 1;
  }
  pieces_.push_back(text.mid(from));
  usesY_ = uses(QLatin1Char('Y'));
  sign_ = rt::decimalSign();
  length_ = text.size();
}

bool FormulaTemplate::uses(QChar letter) const {
  return std::find(slots_.begin(), slots_.end(), letter) != slots_.end();
}

namespace {

// "(v)", v in general format. The values of a draw are cut to 4 decimals, so
// their text is the whole number of ten-thousandths written out; anything
// else goes the general way.
QString bracketed(double v, QChar decimalSign) {
  const double n = v * 10000;
  if (!(std::fabs(n) < 1e12) || v == 0) return QLatin1Char('(') + rt::NumText(v) + QLatin1Char(')');
  const long long whole = std::llround(n);
  if (static_cast<double>(whole) / 10000 != v)
    return QLatin1Char('(') + rt::NumText(v) + QLatin1Char(')');
  long long units = whole < 0 ? -whole : whole;
  char buf[32];
  char* const end = buf + sizeof buf;
  char* p = end;
  *--p = ')';
  int frac = static_cast<int>(units % 10000);
  units /= 10000;
  if (frac != 0) {
    int digits = 4;
    while (frac % 10 == 0) {
      frac /= 10;
      --digits;
    }
    for (int i = 0; i < digits; ++i, frac /= 10) *--p = static_cast<char>('0' + frac % 10);
    *--p = decimalSign == QLatin1Char(',') ? ',' : '.';
  }
  do {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units);
  if (v < 0) *--p = '-';
  *--p = '(';
  return QString::fromLatin1(p, end - p);
}

}  // namespace

QString FormulaTemplate::fill(double k, double y) const {
  const QString kText = bracketed(k, sign_);
  const QString yText = usesY_ ? bracketed(y, sign_) : QString();
  QString out;
  out.reserve(length_ + qsizetype(slots_.size()) * 24);
  out += pieces_[0];
  for (size_t i = 0; i < slots_.size(); ++i) {
    out += slots_[i] == QLatin1Char('K') ? kText : yText;
    out += pieces_[i + 1];
  }
  return out;
}

EvaluatorCurve::EvaluatorCurve(Evaluator& evaluator, const QString& yFormula,
                               const QString& xFormula)
    : evaluator_(evaluator), y_(yFormula, u"K"), x_(xFormula, u"KY") {}

double EvaluatorCurve::evaluate(const QString& text, int& code) {
  const double v = evaluator_.Evaluate(text, true);
  code = evaluator_.error();
  if (code == 0 && evaluator_.undefined()) code = 16;
  return v;
}

double EvaluatorCurve::y(double k, int& code) { return evaluate(y_.fill(k), code); }

double EvaluatorCurve::x(double k, double y, int& code) {
  if (x_.uses(QLatin1Char('Y')) && !std::isfinite(y)) {
    // No text is made of a value that is not a number: the point has no place.
    code = 0;
    return std::numeric_limits<double>::quiet_NaN();
  }
  return evaluate(x_.fill(k, y), code);
}
