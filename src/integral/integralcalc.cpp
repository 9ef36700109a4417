/*
 * Turns each calculation of the Integral/Derivative window into an ordered run of formula texts
 * written to the evaluator control, then reads the control's value and sorts the end into Ok,
 * Undefined or Failed. Integral and Derivative push a constant and then their bounds or point, and
 * clear the control's stack with PopAll() after a result; Average leaves the stack as it is. The
 * rest maps integration points to one-column preview strokes, draws them into a picture, and
 * builds Graph Mode's tangent line from the texts of the slope, point and value boxes.
 */
#include "integral/integralcalc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "common/runtime.h"
#include "formula/formulatemplate.h"
#include "formula/normalizeformula.h"
#include "formula/numbertext.h"

namespace integral {

namespace {

// The byte array is a local, so the view handed to setFormula stays valid for the whole call.
void write(orveval::FormulaControl& control, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  control.setFormula(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString push(const QString& operand) {
  return QStringLiteral("Push(") + operand + QLatin1Char(')');
}

// Runs the texts in order and reads the value after the last; a failure stops
// the sequence. undefinedCodes: the control's codes that mean "no value here".
Answer run(orveval::FormulaControl& control, std::initializer_list<QString> texts, bool popAfter,
           bool divisionUndefined) {
  Answer a;
  try {
    for (const QString& t : texts) write(control, t);
    a.value = control.value();
  } catch (const orveval::ControlError& e) {
    a.code = e.code();
    // Overflow always counts as undefined, while division by zero does so only when the caller
    // asks; Derivative asks, and Integral and Average report it as a failure.
    const bool undefined =
        e.code() == rt::errOverflow || (divisionUndefined && e.code() == rt::errDivisionByZero);
    a.outcome = undefined ? Outcome::Undefined : Outcome::Failed;
    return a;
  }
  // A value read without an error but infinite or NaN is still undefined, and carries the overflow
  // code.
  if (!std::isfinite(a.value)) {
    a.code = rt::errOverflow;
    a.outcome = Outcome::Undefined;
    return a;
  }
  a.outcome = Outcome::Ok;
  a.text = ResultText(a.value);
  if (popAfter) {
    // The result stands; a stack the control could not empty is its own affair.
    try {
      write(control, QStringLiteral("PopAll()"));
    } catch (const orveval::ControlError&) {}
  }
  return a;
}

}  // namespace

QString Rewrite(const QString& formula) {
  return formula::NormalizeFormula(formula, formula::NormalizeVariant::Integral);
}

// For example, 0.3333333333 is rounded to 0.333333 before it is formatted.
QString ResultText(double v) { return formula::Number(rt::RoundHalfEven(v, 6)); }

Answer Integral(orveval::FormulaControl& control, const QString& f, const QString& maxBound,
                const QString& minBound) {
  return run(control,
             {QStringLiteral("Push(200)"), push(maxBound), push(minBound),
              QStringLiteral("Intg(") + f + QLatin1Char(')')},
             true, false);
}

Answer Average(orveval::FormulaControl& control, const QString& f, const QString& maxBound,
               const QString& minBound) {
  return run(control,
             {push(maxBound), push(minBound), QStringLiteral("Avg(") + f + QLatin1Char(')')}, false,
             false);
}

Answer Derivative(orveval::FormulaControl& control, const QString& f, const QString& point) {
  // The window shows the slope, and Graph Mode's tangent is drawn from it.
  control.setDerivativeNeed(orveval::DigitsNeed::shown());
  return run(
      control,
      {QStringLiteral("Push(2000)"), push(point), QStringLiteral("diff(") + f + QLatin1Char(')')},
      true, true);
}

Answer Value(orveval::FormulaControl& control, const QString& formula) {
  Answer a;
  try {
    write(control, formula);
    a.value = control.value();
  } catch (const orveval::ControlError& e) {
    a.code = e.code();
    a.outcome = Outcome::Failed;
    return a;
  }
  a.outcome = Outcome::Ok;
  // Unlike run, a non-finite value here is an Ok result, written by the number formatter without
  // rounding.
  a.text = std::isfinite(a.value) ? ResultText(a.value) : formula::Number(a.value);
  return a;
}

std::optional<QLineF> PreviewStroke(double x, double y) {
  // For x = 1 and y = 2 this gives px = 220 and py = 290, so the stroke runs from (220, 290) down
  // to (220, 351).
  const double px = 200 + 20 * x;
  const double py = 350 - 30 * y;
  // The limit is FLT_MAX because the coordinates are narrowed to float below, where a larger
  // finite double would become infinite.
  auto fits = [](double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; };
  if (!fits(px) || !fits(py)) return std::nullopt;
  const float fx = static_cast<float>(px), fy = static_cast<float>(py);
  return QLineF(fx, fy, fx, 351.0f);
}

QRect DrawStroke(QImage& picture, const QLineF& stroke, QRgb ink) {
  const int col = static_cast<int>(std::floor(stroke.x1() + 0.5));
  if (col < 0 || col >= picture.width()) return QRect();
  const double h = picture.height();
  // Rows beyond the picture are clamped, so a huge value costs no more than a tall one.
  const double from = std::clamp(std::floor(stroke.y1() + 0.5), -1.0, h);
  const double to = std::clamp(std::floor(stroke.y2() + 0.5), -1.0, h);
  const int start = static_cast<int>(from), end = static_cast<int>(to);
  // The end row is left out, so a stroke from 290 to 351 fills rows 290 through 350. The step
  // walks down or up, whichever way the second point lies.
  const int step = start <= end ? 1 : -1;
  QRect touched;
  for (int row = start; row != end; row += step) {
    // Rows -1 and h, which the clamp can produce, are skipped here.
    if (row < 0 || row >= picture.height()) continue;
    reinterpret_cast<QRgb*>(picture.scanLine(row))[col] = ink;
    touched |= QRect(col, row, 1, 1);
  }
  return touched;
}

QString SubstitutePoint(const QString& formula, const QString& point) {
  // The brackets keep a negative point whole: with point -3, x^2 becomes (-3)^2 and not -3^2.
  return formula::FormulaTemplate::ofText(formula, QStringLiteral("x"))
      .fill(QLatin1Char('(') + point + QLatin1Char(')'));
}

namespace {
// A number text as this window writes it: "." as the decimal sign, the whole
// text one finite number.
std::optional<double> numberText(const QString& s) {
  bool ok = false;
  const double v = s.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}
}  // namespace

std::optional<Tangent> BuildTangent(const QString& slope, const QString& point,
                                    const QString& value) {
  Tangent t;
  t.pointSlope = slope + QStringLiteral(" * ") + QStringLiteral("(x - (") + point +
                 QStringLiteral(" )) ") + QStringLiteral(" + (") + value + QLatin1Char(')');
  // An undefined slope or value keeps the point-slope text as the formula, and drawable stays
  // false.
  if (formula::IsUndefinedText(value) || formula::IsUndefinedText(slope)) {
    t.formula = t.pointSlope;
    return t;
  }
  const std::optional<double> k = numberText(slope);
  const std::optional<double> y0 = numberText(value);
  // A slope or value that is not a number returns a Tangent whose formula is empty.
  if (!k || !y0) return t;
  const double x0 = rt::ReadNumber(point);
  // With slope 2, point 1 and value 3, b is 1 and the "*x + " branch is taken; with value 0, b is
  // -2 and "*x - " is followed by 2.
  const double b = *y0 - *k * x0;
  if (!std::isfinite(b)) return std::nullopt;
  const double rb = rt::RoundHalfEven(b, 6);
  t.formula = formula::PlainNumber(rt::RoundHalfEven(*k, 6)) +
              (rb < 0 ? QStringLiteral("*x - ") + formula::PlainNumber(-rb)
                      : QStringLiteral("*x + ") + formula::PlainNumber(rb));
  t.drawable = true;
  return t;
}

}  // namespace integral
