#include "valuetable/tablecalc.h"

#include <QStringView>
#include <cmath>
#include <exception>

#include "common/runtime.h"
#include "evaluator/evaluator.h"
#include "formula/constants.h"
#include "formula/formulatemplate.h"
#include "formula/normalizeformula.h"
#include "formula/numbertext.h"

namespace valuetable {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The step box as a number: "." or the system decimal sign.
double stepValue(const QString& step) {
  QString t = step;
  if (rt::decimalSign() != QLatin1Char('.')) t.replace(QLatin1Char('.'), rt::decimalSign());
  return rt::ToNumber(t);
}

QString header(const TableInput& in) {
  return QStringLiteral("Function: Y = ") + in.function + kCrLf + QStringLiteral("Range: Xmin = ") +
         in.xmin + QStringLiteral("  Xmax = ") + in.xmax + kCrLf;
}

QString row(double x, double y, int decimals) {
  const QString yText =
      std::isfinite(y) ? rt::NumText(rt::RoundHalfEven(y, decimals)) : QStringLiteral("Undefined");
  return kCrLf + QStringLiteral("[ ") + rt::NumText(x) + QStringLiteral("; ") + yText +
         QStringLiteral(" ]");
}

// Whether x has not yet passed xmax going by step.
bool within(double x, double xmax, double step) { return step >= 0 ? x <= xmax : x >= xmax; }

}  // namespace

QString ReduceBound(Evaluator& evaluator, const QString& bound) {
  return formula::PlainNumber(evaluator.Evaluate(formula::RewriteBoundConstants(bound), false));
}

TableResult CalculateTable(const TableInput& in, orveval::FormulaControl& control) {
  TableResult r;
  const double xmax = rt::ReadNumber(in.xmax);
  const double xmin = rt::ReadNumber(in.xmin);

  // The step is refused, before anything is written, when it cannot bring x
  // to Xmax or would make too many rows. A step that is not a number fails
  // only when the loop starts, after the header.
  double step = 0;
  const bool stepRead = [&] {
    try {
      step = stepValue(in.step);
      return true;
    } catch (const rt::RuntimeError&) { return false; }
  }();
  if (stepRead) {
    if (step == 0 || (xmin < xmax && step < 0) || (xmin > xmax && step > 0)) {
      r.end = TableEnd::StepRefused;
      return r;
    }
    if (!((xmax - xmin) / step < kMaxRows)) {
      r.end = TableEnd::TooManyRows;
      return r;
    }
  }

  r.text = header(in);
  r.normalized = formula::NormalizeFormula(in.function);
  r.work = r.normalized;
  if (!stepRead) {
    r.end = TableEnd::Stopped;
    return r;
  }
  int decimals = 0;
  try {
    decimals = rt::ToInt16(in.decimals);
  } catch (const rt::RuntimeError&) {
    r.end = TableEnd::Stopped;
    return r;
  }
  if (decimals < 0) {
    r.end = TableEnd::Stopped;
    return r;
  }

  const formula::FormulaTemplate places =
      formula::FormulaTemplate::ofText(r.normalized, QStringLiteral("x"));
  for (double x = xmin; within(x, xmax, step);) {
    if (r.rows == kMaxRows) {
      r.end = TableEnd::TooManyRows;
      return r;
    }
    r.work = places.fill(formula::Number(x));
    double y = 0;
    try {
      control.setFormula(r.work.toStdString());
      y = control.value();
    } catch (const orveval::ControlError& e) {
      if (e.code() != rt::errOverflow && e.code() != rt::errDivisionByZero) {
        r.end = TableEnd::Unreadable;
        return r;
      }
      y = std::nan("");  // undefined at this x
    } catch (const std::exception&) {
      r.end = TableEnd::Stopped;
      return r;
    }
    r.text += row(x, y, decimals);
    ++r.rows;
    r.work = r.normalized;
    const double next = x + step;
    if (!std::isfinite(next)) {
      r.end = TableEnd::Stopped;  // x overflows
      return r;
    }
    if (next == x) {
      r.end = TableEnd::StepRefused;  // the step is lost in x's rounding
      return r;
    }
    x = next;
  }
  return r;
}

QString EndMessage(TableEnd end) {
  switch (end) {
    case TableEnd::StepRefused: return QStringLiteral("Step must move X from Xmin toward Xmax.");
    case TableEnd::TooManyRows:
      return QStringLiteral(
                 "Too many rows (more than %1). Choose a larger step "
                 "or a smaller range.")
          .arg(kMaxRows);
    case TableEnd::Unreadable: return QStringLiteral("Can't evaluate function. Check syntax!");
    case TableEnd::Done:
    case TableEnd::Stopped: break;
  }
  return QString();
}

}  // namespace valuetable
