/*
 * Turns a pointer column into a short tangent segment of the curve, and a pointer position into
 * plot units, reading the zoom and origin from PlotScale and the curve through CurveSource.
 */
#include "graph/livetangent.h"

#include <cmath>

#include "common/runtime.h"

namespace {

// A segment further out than this lies far beyond the plot.
constexpr double kFarPixels = 1e6;

}  // namespace

std::optional<LiveTangent> LiveTangentAt(const PlotScale &scale, double pixelX,
                                         CurveSource &curve) {
  LiveTangent t;
  t.x = (pixelX - scale.originX) / scale.zoom;
  // The cut goes towards minus infinity: 1.2347 gives 1.234, and -0.0004 gives -0.001.
  const double x0 = std::floor(1000 * t.x) / 1000;
  int code = 0;
  t.y = curve.y(x0, code);
  if (code != 0) return std::nullopt;
  const double a = curve.y(x0 - 0.001, code);
  if (code != 0) return std::nullopt;
  const double b = curve.y(x0 + 0.001, code);
  if (code != 0) return std::nullopt;
  t.slope = (b - a) / 0.002;
  if (!std::isfinite(t.y) || !std::isfinite(t.slope)) return std::nullopt;

  const double angle = std::atan(t.slope);
  // The segment reaches four plot units each way along the slope's direction; px and py turn both
  // ends into pixels.
  const double dx = 4 * std::cos(angle), dy = 4 * std::sin(angle);
  const double ends[4] = {scale.px(t.x - dx), scale.py(t.y - dy), scale.px(t.x + dx),
                          scale.py(t.y + dy)};
  for (const double v : ends)
    if (!(std::fabs(v) < kFarPixels)) return std::nullopt;
  t.segment = QLineF(static_cast<float>(ends[0]), static_cast<float>(ends[1]),
                     static_cast<float>(ends[2]), static_cast<float>(ends[3]));
  return t;
}

QString PointerReadout(double zoom, const PlotScale &scale, double pixelX, double pixelY) {
  if (!(zoom > 0)) zoom = scale.zoom;  // a zoom text that is no factor
  const double x = (pixelX - scale.originX) / zoom;
  // Pixel rows grow downwards while plot y grows upwards, hence originY minus the row.
  const double y = (scale.originY - pixelY) / zoom;
  return QStringLiteral("   x = ") + rt::NumText(rt::RoundHalfEven(x, 3)) +
         QStringLiteral(", y = ") + rt::NumText(rt::RoundHalfEven(y, 3));
}
