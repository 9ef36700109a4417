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
#include "platform/longwork.h"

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

int CountRows(double xmin, double xmax, double step) {
  int n = 0;
  for (double x = xmin; within(x, xmax, step);) {
    if (++n > kMaxRows) return n;
    const double next = x + step;
    if (!std::isfinite(next)) return n;  // the table ends after this row
    if (next == x) return -1;            // the step is lost in x's rounding
    x = next;
  }
  return n;
}

TableRun::TableRun(const TableInput& in, orveval::FormulaControl& control) : control_(control) {
  xmax_ = rt::ReadNumber(in.xmax);
  x_ = rt::ReadNumber(in.xmin);

  // The step is refused, before anything is written, when it cannot bring x
  // to Xmax or would make too many rows. A step that is not a number fails
  // only when the loop starts, after the header.
  const bool stepRead = [&] {
    try {
      step_ = stepValue(in.step);
      return true;
    } catch (const rt::RuntimeError&) { return false; }
  }();
  if (stepRead) {
    if (step_ == 0 || (x_ < xmax_ && step_ < 0) || (x_ > xmax_ && step_ > 0)) {
      r_.end = TableEnd::StepRefused;
      return;
    }
    // A range far too wide for the step is told at once; else the rows are
    // counted as the loop will make them.
    const int rows = (xmax_ - x_) / step_ < kMaxRows ? CountRows(x_, xmax_, step_) : kMaxRows + 1;
    if (rows > kMaxRows) {
      r_.end = TableEnd::TooManyRows;
      return;
    }
    if (rows < 0) {
      r_.end = TableEnd::StepRefused;
      return;
    }
  }

  r_.text = header(in);
  r_.normalized = formula::NormalizeFormula(in.function);
  r_.work = r_.normalized;
  if (!stepRead) {
    r_.end = TableEnd::Stopped;
    return;
  }
  try {
    decimals_ = rt::ToInt16(in.decimals);
  } catch (const rt::RuntimeError&) {
    r_.end = TableEnd::Stopped;
    return;
  }
  if (decimals_ < 0) {
    r_.end = TableEnd::Stopped;
    return;
  }
  places_ = formula::FormulaTemplate::ofText(r_.normalized, QStringLiteral("x"));
  running_ = within(x_, xmax_, step_);
}

void TableRun::end(TableEnd e) {
  r_.end = e;
  running_ = false;
}

bool TableRun::nextRow() {
  r_.work = places_.fill(formula::Number(x_));
  double y = 0;
  try {
    control_.setFormula(r_.work.toStdString());
    y = control_.value();
  } catch (const orveval::ControlError& e) {
    if (e.code() != rt::errOverflow && e.code() != rt::errDivisionByZero) {
      end(TableEnd::Unreadable);
      return false;
    }
    y = std::nan("");  // undefined at this x
  } catch (const std::exception&) {
    end(TableEnd::Stopped);
    return false;
  }
  r_.text += row(x_, y, decimals_);
  ++r_.rows;
  r_.work = r_.normalized;
  const double next = x_ + step_;
  if (!std::isfinite(next)) {
    end(TableEnd::Stopped);  // x overflows
    return false;
  }
  x_ = next;
  if (!within(x_, xmax_, step_)) end(TableEnd::Done);
  return running_;
}

bool TableRun::run(std::chrono::nanoseconds budget) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + budget;
  while (running_) {
    if (stopRequested_) {
      r_.text += kCrLf + kStoppedLine;
      end(TableEnd::Cancelled);
      break;
    }
    if (!nextRow() || Clock::now() >= deadline) break;
  }
  return running_;
}

TableResult CalculateTable(const TableInput& in, orveval::FormulaControl& control) {
  TableRun run(in, control);
  while (run.run(std::chrono::seconds(1))) {}
  return run.result();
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
    case TableEnd::Stopped:
    case TableEnd::Cancelled: break;
  }
  return QString();
}

}  // namespace valuetable
