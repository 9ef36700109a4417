#include "valuetable/tablecalc.h"

#include <QStringView>
#include <cmath>
#include <exception>

#include "common/runtime.h"
#include "evaluator/evaluator.h"
#include "evaluator/evaluatortext.h"
#include "valuetable/normalizeformula.h"

namespace valuetable {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A character that makes a name or number go on.
bool continuesWord(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char(',') ||
         c == QLatin1Char('_');
}

// Replaces every occurrence of word that stands alone: no letter, digit or
// decimal sign on either side, and no "(" after it.
QString replaceStandalone(const QString& text, const QString& word, const QString& with) {
  QString out;
  qsizetype from = 0;
  for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size())) {
    const qsizetype after = at + word.size();
    if (at > 0 && continuesWord(text[at - 1])) continue;
    if (after < text.size() && (continuesWord(text[after]) || text[after] == QLatin1Char('(')))
      continue;
    out += QStringView(text).mid(from, at - from);
    out += with;
    from = after;
  }
  out += QStringView(text).mid(from);
  return out;
}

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

QString RewriteBoundConstants(const QString& bound) {
  const QString pi = QStringLiteral("3.14159265358979");
  QString t = replaceStandalone(bound, QStringLiteral("pi"), pi);
  t = replaceStandalone(t, QStringLiteral("Pi"), pi);
  return replaceStandalone(t, QStringLiteral("e"), QStringLiteral("e(1)"));
}

QString BoundText(double v) {
  if (!std::isfinite(v)) v = 0;
  QString t = evaltext::PlainNumberText(v);
  if (rt::decimalSign() != QLatin1Char('.')) t.replace(rt::decimalSign(), QLatin1Char('.'));
  return t;
}

QString FormulaNumber(double v) {
  QString t = rt::NumTextBlank(v);
  if (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
  return t;
}

QString ReduceBound(Evaluator& evaluator, const QString& bound) {
  return BoundText(evaluator.Evaluate(RewriteBoundConstants(bound), false));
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
  r.normalized = NormalizeFormula(in.function);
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

  for (double x = xmin; within(x, xmax, step);) {
    if (r.rows == kMaxRows) {
      r.end = TableEnd::TooManyRows;
      return r;
    }
    r.work = rt::ReplaceAll(r.normalized, QStringLiteral("x"), FormulaNumber(x));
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
