// The formulas of a draw evaluated by an Evaluator: the Y formula in K and
// the X formula in K and Y, each upper-cased once with its variables cut out,
// so that every point only joins the pieces around the number texts.
#pragma once

#include <QString>
#include <vector>

#include "graph/plotengine.h"

class Evaluator;

// A formula with the places of its variables: every "K" and "Y" that is not
// part of a function name (so EXP, FIX, WEEKDAY, YEAR and DAY stay whole).
class FormulaTemplate {
 public:
  // letters: the variables to cut out, e.g. "K" or "KY".
  FormulaTemplate(const QString& formula, QStringView letters);
  bool uses(QChar letter) const;
  // The formula with "(k)" for K and "(y)" for Y, the numbers in general format.
  QString fill(double k, double y = 0) const;

 private:
  std::vector<QString> pieces_;  // one more than slots_
  std::vector<QChar> slots_;
  bool usesY_ = false;
  QChar sign_;  // the decimal sign when the formula was taken
  qsizetype length_ = 0;
};

// F and F2 of Graph Mode over an Evaluator (not owned). An undefined value
// (the evaluator's undefined mark) counts as a point that cannot be evaluated.
class EvaluatorCurve : public CurveSource {
 public:
  EvaluatorCurve(Evaluator& evaluator, const QString& yFormula, const QString& xFormula);
  double y(double k, int& code) override;
  double x(double k, double y, int& code) override;

 private:
  double evaluate(const QString& text, int& code);

  Evaluator& evaluator_;
  FormulaTemplate y_, x_;
};
