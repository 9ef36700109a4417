// The live tangent of Graph Mode: while the right button is held over the
// plot, a short segment of the tangent at the pointer's x follows the pointer;
// every move over the plot shows the pointer's coordinates in plot units.
//
//   EvaluatorCurve curve(evaluator, "SinK", "K");
//   std::optional<LiveTangent> t = LiveTangentAt(scale, 218, curve);
//   // t->x == 1, t->slope == (sin 1.001 - sin 0.999) / 0.002
//   PointerReadout(20, scale, 198, 198);   // "   x = 0, y = 0"
#pragma once

#include <QLineF>
#include <QString>
#include <optional>

#include "graph/plotengine.h"

struct LiveTangent {
  double x = 0;      // the pointer's x in plot units
  double y = 0;      // the function's value at x cut to three decimals
  double slope = 0;  // over that point minus and plus 0.001
  // The segment in plot pixels: 8 units long, centred on (x, y), in the
  // direction of the slope; its ends as single-precision numbers.
  QLineF segment;
};

// The tangent at the pointer's pixel column. The point is x cut to three
// decimals (towards minus infinity), the slope is taken between that point
// minus and plus 0.001. Nothing when any of the three values cannot be
// evaluated, or when the segment has no place in pixels.
std::optional<LiveTangent> LiveTangentAt(const PlotScale &scale, double pixelX, CurveSource &curve);

// The pointer's coordinates in plot units, each rounded to three decimals
// (halves to even): "   x = 1.5, y = -0.25". zoom: the zoom as its label shows it.
QString PointerReadout(double zoom, const PlotScale &scale, double pixelX, double pixelY);
