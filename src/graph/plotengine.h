// Graph Mode's plotting engine: the plot's scale, the grid and axes, and one
// draw as an object that walks the parameter K one pixel column at a time.
//
//   PlotScale scale;                       // zoom 20, origin 198/198, 396 x
//   396 PlotImage image;                       // the persistent picture
//   image.fill(background);
//   DrawLines(image, scale, grid, axes);
//   PlotRun run(scale, curve, pen);        // curve: the formulas (CurveSource)
//   while (run.step(image) == PlotRun::Step::More) {}
//
// Plot pixels grow to the right and downwards; a point (X, Y) lies at
// OriginX + Zoom * X, OriginY - Zoom * Y. Everything is computed in double
// precision; a line is clipped before its ends become pixels, so huge values
// cost nothing and cannot overflow.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The plot's scale: zoom (pixels per unit), origin and the drawing area.
struct PlotScale {
  static constexpr int kWidth = 396;
  static constexpr int kHeight = 396;

  double zoom = 20;
  float originX = kWidth / 2.0f;
  float originY = kHeight / 2.0f;

  // The K range of a draw: one K per pixel column, from the left edge to the right.
  double firstK() const { return -originX / zoom; }
  double lastK() const { return (kWidth - originX) / zoom; }
  double stepK() const { return 1 / zoom; }
  // Pixel of a point of the plane.
  double px(double x) const { return originX + zoom * x; }
  double py(double y) const { return originY + zoom * -y; }
  // A point is inside when its row lies strictly between the top row and the
  // bottom edge; nothing is tested on the column (the area clips it).
  bool inside(double py) const;
};

// The formulas of a draw: the Y formula at K and the X formula at K and Y.
// code: 0 for a value; 16 when the point cannot be evaluated (it is skipped);
// any other code stops the draw.
class CurveSource {
 public:
  virtual ~CurveSource() = default;
  virtual double y(double k, int& code) = 0;
  virtual double x(double k, double y, int& code) = 0;
};

// Where a draw goes: the persistent picture, or a recorder in tests.
class PlotSink {
 public:
  virtual ~PlotSink() = default;
  // A straight line between two points, both ends included.
  virtual void line(QPointF from, QPointF to, const QColor& pen) = 0;
  // The pen moves to a point without drawing.
  virtual void moveTo(QPointF to) { (void)to; }
  // The progress text of a draw.
  virtual void progress(const QString& caption) { (void)caption; }
};

// The picture of the plot: 396 x 396 pixels, lines without antialiasing, their
// ends rounded to the nearest pixel.
class PlotImage : public PlotSink {
 public:
  PlotImage();
  const QImage& image() const { return image_; }
  // For what is painted into the picture besides lines (labels).
  QImage& canvas() { return image_; }
  void fill(const QColor& background);
  void line(QPointF from, QPointF to, const QColor& pen) override;

 private:
  QImage image_;
};

// The grid lines every Zoom pixels from the origin, then the y axis and the x
// axis, over what the sink holds.
void DrawLines(PlotSink& sink, const PlotScale& scale, const QColor& grid, const QColor& axes);

// One draw.
class PlotRun {
 public:
  enum class Step { More, Done, Stopped };
  // Why a draw stopped: the Y formula or the X formula failed with a code
  // other than 16 (the caller shows its message), or a run-time failure.
  enum class Stop { None, YFormula, XFormula, Failure };

  // The scale and pen are copied now; the curve must outlive the run.
  PlotRun(const PlotScale& scale, CurveSource& curve, const QColor& basePen);

  // Handles one K: evaluates, draws or moves the pen, and writes the progress
  // text after a point drawn with the pen down.
  Step step(PlotSink& sink);
  Step runToEnd(PlotSink& sink);

  // The pen the rest of the curve is drawn in (the evaluator's colour hooks).
  void setPen(const QColor& pen) { pen_ = pen; }
  QColor pen() const { return pen_; }
  Stop stopReason() const { return stop_; }
  bool finished() const { return finished_; }
  const PlotScale& scale() const { return scale_; }

  // The progress text before the first point drawn, and after one at K.
  static QString startCaption();
  QString progressCaption(double k) const;

 private:
  Step handle(double k, PlotSink& sink);

  PlotScale scale_;
  CurveSource& curve_;
  QColor pen_;
  double k_, lastK_, stepK_;
  bool penUp_ = true;
  bool firstPoint_ = true;
  std::optional<QPointF> current_;  // the pen's place; none after a point with no place
  bool finished_ = false;
  Stop stop_ = Stop::None;
  double lastPercent_ = 0;
  QString caption_;
};

// K or Y cut to 4 decimals, rounded towards minus infinity.
double CutTo4(double v);

// The fields a draw records when it starts; its caption, history and recent
// lists use these, whatever happens to the fields while it runs.
struct DrawFields {
  QString txtY, txtX, txtY2, txtY3, txtImenilac, lblY3;
};
// The window caption after a draw.
QString DrawCaption(const DrawFields& f);

// Zoom.
namespace zoom {
// The zoom text of the presets: "40" when Zoom In is checked, else "10" when
// Zoom Out is, else "20".
QString PresetText(bool zoomInChecked, bool zoomOutChecked);
// The factor an answer of the fine-zoom dialog gives: its leading number
// when it lies in 5..100, none otherwise.
std::optional<double> FineFactor(const QString& answer);
// The item of the zoom popup that the zoom text checks.
QString PopupItem(const QString& zoomText);
}  // namespace zoom

// A colour number (&H00BBGGRR, or a system colour with the top bit set) as a colour.
QColor ColorValue(std::int64_t value);
