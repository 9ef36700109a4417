/*
 * Implements the plot picture, its grid and axes, and the step-by-step draw. PlotRun keeps the pen
 * state between steps. Each step evaluates one K through CurveSource, turns the point into pixels
 * with PlotScale, and sends a move, a line and a progress text to a PlotSink. PlotImage is the
 * sink that rasterises lines into its QImage after clipping them in double precision.
 */
#include "graph/plotengine.h"

#include <cmath>
#include <utility>

#include "common/runtime.h"

bool PlotScale::inside(double py) const {
  // The comparison is done in floats: 395.99999999 rounds to 396.0f and so does not count as
  // inside.
  return std::isfinite(py) && py > 0 && static_cast<float>(py) < static_cast<float>(kHeight);
}

// ---- the picture --------------------------------------------------------------------------------

namespace {

// Cuts the segment to the rectangle [lo, hi] x [lo, hi] (Liang-Barsky), in
// double precision; false when nothing of it is left.
bool clip(QPointF& a, QPointF& b, double lo, double hi) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  double t0 = 0, t1 = 1;
  // p and q are the terms for the left, right, top and bottom edges; t0 and t1 bound the part of
  // the segment that is kept.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - lo, hi - a.x(), a.y() - lo, hi - a.y()};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to this edge is either wholly outside it or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // Entering through this edge raises the start and leaving lowers the end; once the start
    // passes the end, nothing is left.
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  // Both new ends are computed from the unclipped start, so moving a does not shift b.
  const QPointF from = a;
  if (t1 < 1) b = QPointF(from.x() + t1 * dx, from.y() + t1 * dy);
  if (t0 > 0) a = QPointF(from.x() + t0 * dx, from.y() + t0 * dy);
  return true;
}

int roundPx(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

PlotImage::PlotImage() : image_(PlotScale::kWidth, PlotScale::kHeight, QImage::Format_RGB32) {
  image_.fill(Qt::white);
}

void PlotImage::fill(const QColor& background) { image_.fill(background); }

void PlotImage::line(QPointF from, QPointF to, const QColor& pen) {
  if (!std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(to.x()) ||
      !std::isfinite(to.y()))
    return;
  // A margin of a pixel round the picture keeps the visible part of a clipped
  // line on its true course.
  if (!clip(from, to, -1.0, PlotScale::kWidth + 1.0)) return;
  // After clipping every end lies within -1..397, so the rounded ints cannot overflow.
  int x0 = roundPx(from.x()), y0 = roundPx(from.y());
  const int x1 = roundPx(to.x()), y1 = roundPx(to.y());
  const QRgb rgb = pen.rgb();
  const int w = image_.width(), h = image_.height();
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    // The one-pixel clip margin can leave an end just outside the picture; such pixels are
    // skipped.
    if (x0 >= 0 && x0 < w && y0 >= 0 && y0 < h)
      reinterpret_cast<QRgb*>(image_.scanLine(y0))[x0] = rgb;
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void DrawLines(PlotSink& sink, const PlotScale& s, const QColor& grid, const QColor& axes) {
  const double w = PlotScale::kWidth, h = PlotScale::kHeight, z = s.zoom;
  // Grid lines step out from the origin in both directions, so the origin's own line comes from
  // both loops.
  for (double x = s.originX; x <= w; x += z) sink.line({x, 0}, {x, h}, grid);
  for (double x = s.originX; x >= 0; x -= z) sink.line({x, 0}, {x, h}, grid);
  for (double y = s.originY; y <= h; y += z) sink.line({0, y}, {w, y}, grid);
  for (double y = s.originY; y >= 0; y -= z) sink.line({0, y}, {w, y}, grid);
  sink.line({double(s.originX), 0}, {double(s.originX), h}, axes);
  sink.line({0, double(s.originY)}, {w, double(s.originY)}, axes);
}

// ---- one draw -----------------------------------------------------------------------------------

double CutTo4(double v) { return std::floor(v * 10000) / 10000; }

PlotRun::PlotRun(const PlotScale& scale, CurveSource& curve, const QColor& basePen)
    : scale_(scale),
      curve_(curve),
      pen_(basePen),
      k_(scale.firstK()),
      lastK_(scale.lastK()),
      stepK_(scale.stepK()) {}

QString PlotRun::startCaption() { return QStringLiteral("Done...    0 %"); }

QString PlotRun::progressCaption(double k) const {
  const double first = scale_.firstK();
  // With zoom 20 and origin 198, K runs from -9.9 to 9.9; K 0 gives floor(100*9.9/19.8) = 50.
  const double p = std::floor(100 * (k - first) / (lastK_ - first));
  const QString n = rt::NumText(p);
  // Only a non-negative percent gets the extra space before its digits.
  return QStringLiteral("Drawing...   ") + (p < 0 ? n : QLatin1Char(' ') + n) + QLatin1Char('%');
}

PlotRun::Step PlotRun::step(PlotSink& sink) {
  if (finished_) return stop_ == Stop::None ? Step::Done : Step::Stopped;
  if (!(k_ <= lastK_)) {
    finished_ = true;
    return Step::Done;
  }
  Step r;
  try {
    r = handle(k_, sink);
  } catch (...) {  // a run-time failure of the formulas ends the draw silently
    stop_ = Stop::Failure;
    r = Step::Stopped;
  }
  if (r == Step::Stopped) {
    finished_ = true;
    return r;
  }
  // K advances only after a handled point that did not stop the run.
  k_ += stepK_;
  if (!(k_ <= lastK_)) {
    finished_ = true;
    return Step::Done;
  }
  return Step::More;
}

PlotRun::Step PlotRun::runToEnd(PlotSink& sink) {
  Step r;
  while ((r = step(sink)) == Step::More) {}
  return r;
}

PlotRun::Step PlotRun::handle(double k, PlotSink& sink) {
  // K is cut before evaluating: 0.12349 gives 0.1234.
  const double kc = CutTo4(k);
  int code = 0;
  const double y = curve_.y(kc, code);
  auto skip = [this] {
    // The pen lifts over an undefined point: the next defined point only moves it.
    penUp_ = true;
    firstPoint_ = true;
    return Step::More;
  };
  // Code 16 skips the point; any other non-zero code stops the draw and records which formula
  // failed.
  if (code == 16) return skip();
  if (code != 0) {
    stop_ = Stop::YFormula;
    return Step::Stopped;
  }
  const double x = curve_.x(kc, CutTo4(y), code);
  if (code == 16) return skip();
  if (code != 0) {
    stop_ = Stop::XFormula;
    return Step::Stopped;
  }
  const QPointF p(scale_.px(x), scale_.py(y));
  const bool placed = std::isfinite(p.x()) && std::isfinite(p.y());
  const bool inside = placed && scale_.inside(p.y());

  if (penUp_) {
    // With the pen up, an inside point only moves the pen when it is a first point, follows a
    // skipped point, or follows a point without a finite place; otherwise the line from the last
    // placed point comes in from the border.
    if (inside && (firstPoint_ || !current_)) {
      sink.moveTo(p);
      penUp_ = false;
    } else if (inside) {
      sink.line(*current_, p, pen_);  // the curve comes back in at the border
      penUp_ = false;
    } else if (placed) {
      sink.moveTo(p);
    }
    firstPoint_ = false;
    current_ = placed ? std::optional<QPointF>(p) : std::nullopt;
    return Step::More;
  }
  if (placed) {
    sink.line(*current_, p, pen_);
    current_ = p;
    // A point beyond the top or bottom is still joined to the curve, and then the pen lifts.
    if (!inside) penUp_ = true;
  } else {
    current_.reset();
    penUp_ = true;
  }
  // The text changes once per percent; the sink hears every point.
  const double first = scale_.firstK();
  const double percent = std::floor(100 * (k - first) / (lastK_ - first));
  // caption_ is empty before the first drawn point, so that point always builds its text.
  if (percent != lastPercent_ || caption_.isEmpty()) {
    lastPercent_ = percent;
    caption_ = progressCaption(k);
  }
  sink.progress(caption_);
  return Step::More;
}

QString DrawCaption(const DrawFields& f) {
  return QStringLiteral("Graph Mode  Y = ") + f.txtY + QStringLiteral(" for X = ") + f.txtX;
}

// ---- zoom ---------------------------------------------------------------------------------------

namespace zoom {

QString PresetText(bool zoomInChecked, bool zoomOutChecked) {
  if (zoomInChecked) return QStringLiteral("40");
  if (zoomOutChecked) return QStringLiteral("10");
  return QStringLiteral("20");
}

std::optional<double> FineFactor(const QString& answer) {
  const double v = rt::ReadNumber(answer);
  if (v < 5 || v > 100) return std::nullopt;
  return v;
}

QString PopupItem(const QString& zoomText) {
  if (zoomText == QLatin1String("20")) return QStringLiteral("mnudef2");
  if (zoomText == QLatin1String("10")) return QStringLiteral("mnuzout2");
  if (zoomText == QLatin1String("40")) return QStringLiteral("mnuzin2");
  // Any zoom text other than the three presets checks the fine-zoom item.
  return QStringLiteral("mnifinezoom2");
}

}  // namespace zoom

QColor ColorValue(std::int64_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  // Without the top bit, the low 24 bits are &H00BBGGRR.
  if (!(u & 0x80000000u)) return rt::ColorFromBgr(u & 0xFFFFFF);
  // System colours, as a classic light desktop shows them.
  switch (u & 0xFF) {
    case 5: return QColor(255, 255, 255);   // window
    case 8: return QColor(0, 0, 0);         // window text
    case 10: return QColor(180, 180, 180);  // active border
    case 15: return QColor(212, 208, 200);  // button face
    default: return QColor(128, 128, 128);
  }
}
