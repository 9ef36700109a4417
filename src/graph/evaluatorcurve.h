// The formulas of a draw evaluated by an Evaluator: the Y formula in K and
// the X formula in K and Y, each upper-cased once with its variables cut out,
// so that every point only joins the pieces around the number texts.
#pragma once

#include <QString>

#include "formula/formulatemplate.h"
#include "graph/plotengine.h"

class Evaluator;

// F and F2 of Graph Mode over an Evaluator (not owned), for formulas within
// the evaluator's limits (Evaluator::WithinLimits). An undefined value
// (the evaluator's undefined mark) counts as a point that cannot be evaluated.
// K and Y are put in as "(v)", v in general format with the decimal sign of
// the moment the curve was made.
class EvaluatorCurve : public CurveSource {
 public:
  EvaluatorCurve(Evaluator& evaluator, const QString& yFormula, const QString& xFormula);
  double y(double k, int& code) override;
  double x(double k, double y, int& code) override;

 private:
  double evaluate(const QString& text, int& code);
  QString bracketed(double v) const;

  Evaluator& evaluator_;
  formula::FormulaTemplate y_, x_;  // Y in K; X in K (variable 0) and Y (variable 1)
  char sign_;
};
