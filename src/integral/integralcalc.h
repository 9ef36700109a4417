// The calculations of the Integral/Derivative window as plain functions: the
// texts each one writes to the evaluator control, in their order, the result
// texts, the preview strokes and the tangent line that Graph Mode asks for.
#pragma once

#include <QImage>
#include <QLineF>
#include <QRect>
#include <QString>
#include <optional>

#include "orveval/formulacontrol.h"

namespace integral {

// The window's formula rewriting: the normaliser's list as it serves this
// window (the variable stays a bare "x").
QString Rewrite(const QString& formula);

// A number as the window writes it into a result box: rounded to 6 decimals
// (a tie goes to the even digit), general format, "." as the decimal sign.
QString ResultText(double v);

// How a calculation ended.
enum class Outcome {
  Ok,         // text holds the result
  Undefined,  // the range or the point is undefined (overflow, division by zero,
              // no finite value)
  Failed,     // any other failure of the control
};

struct Answer {
  Outcome outcome = Outcome::Failed;
  double value = 0;
  QString text;  // the result text when Ok
  int code = 0;  // the control's error code when it failed
};

// The definite integral of f (already rewritten) from the bound typed beside
// "min" to the bound typed beside "max". The bounds go to the control as typed:
// "Push(200)", "Push(" maxBound ")", "Push(" minBound ")", "Intg(" f ")", then,
// after a result, "PopAll()". A division by zero is a failure, not an undefined range.
Answer Integral(orveval::FormulaControl& control, const QString& f, const QString& maxBound,
                const QString& minBound);
// The average value of f over the same range: "Push(" maxBound ")",
// "Push(" minBound ")", "Avg(" f ")"; nothing follows.
Answer Average(orveval::FormulaControl& control, const QString& f, const QString& maxBound,
               const QString& minBound);
// The first derivative of f at the point: "Push(2000)", "Push(" point ")",
// "diff(" f ")", then, after a result, "PopAll()". A division by zero or an
// overflow makes the point undefined. The control is told the derivative is
// wanted to the digits the window shows (the slope of Graph Mode's tangent
// too).
Answer Derivative(orveval::FormulaControl& control, const QString& f, const QString& point);
// The value of a formula with numbers in place of x, written as it stands. A
// value that is not finite is a result with its undefined text.
Answer Value(orveval::FormulaControl& control, const QString& formula);

// The preview stroke of one point (x, y) of the function being integrated, in
// the window's pixels: from the curve to the x axis at y = 351 pixels, 20
// pixels to a unit of x and 30 to a unit of y, origin at (200, 351). Nothing
// when a coordinate leaves the single-precision range.
std::optional<QLineF> PreviewStroke(double x, double y);
// Draws a stroke into the preview picture in one pixel column, from its first
// point towards its second, the second left out; what lies outside the picture
// is not drawn. Returns the pixels touched (empty when none).
QRect DrawStroke(QImage& picture, const QLineF& stroke, QRgb ink);

// Every "x" of a formula replaced by the point in brackets.
QString SubstitutePoint(const QString& formula, const QString& point);

// The tangent line from the slope, point and value texts of the window's boxes.
struct Tangent {
  QString pointSlope;     // slope " * " "(x - (" point " )) " " + (" value ")"
  QString formula;        // k "*x + " b, or k "*x - " |b|; empty when nothing can be drawn
  bool drawable = false;  // slope and value are finite numbers
};
// Nothing when the intercept cannot be computed (overflow). An undefined slope
// or value keeps the point-slope text as the formula but is not drawable; a
// slope or value that is no number (a failure text, an empty box) gives no formula.
std::optional<Tangent> BuildTangent(const QString& slope, const QString& point,
                                    const QString& value);

}  // namespace integral
