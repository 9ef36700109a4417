/*
 * Paints key faces and caption-button strips into pixmaps at the application's device pixel ratio.
 * keyBack draws the rounded, gradient-filled background in a family's accent colour. drawKeyFace
 * adds a bold caption sized to fit. drawIconKey insets a box and has IconPainter draw one icon in
 * coordinates that run from 0 to 1 across that box. drawKey chooses between the two from a
 * KeyLook, and drawCaptionButtons splits a strip into equal buttons.
 */
#include "shell/keyfaces.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A key without caption: rounded, in a gradient of its colour, with a shine
// on its upper half unless it is pressed.
QPixmap keyBack(FaceStyle style, QSize size, const QColor& accent) {
  // Without an application object the ratio is 1. The pixmap is sized in device pixels, while
  // painting stays in logical units. Example: a 40×30 key at ratio 2 gets an 80×60 pixmap and is
  // still drawn as 40×30.
  const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
  QPixmap pm(size * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A one-pixel inset keeps the 1.2-wide outline from being cut off at the pixmap's edge.
  const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
  QPainterPath path;
  path.addRoundedRect(r, 6, 6);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  // lighter(160) raises the colour's value by 60% and darker(140) divides it by 1.4: light at the
  // top, dark at the bottom.
  QColor top = accent.lighter(160), bottom = accent.darker(140);
  // A pressed key gets the same two colours upside down, so it looks sunk.
  if (style == FaceStyle::Pressed) std::swap(top, bottom);
  // Selected replaces both colours, keeping the plain accent at the bottom and a paler top.
  if (style == FaceStyle::Selected) {
    top = accent.lighter(190);
    bottom = accent;
  }
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillPath(path, g);
  // A pressed key gets a dark outline, and any other style a light one.
  p.setPen(QPen(style == FaceStyle::Pressed ? accent.darker(220) : accent.lighter(200), 1.2));
  p.drawPath(path);
  // A soft shine on the upper half of a raised key.
  if (style != FaceStyle::Pressed) {
    QPainterPath shine;
    // The rectangle loses 2 px at the sides and top and half its height at the bottom. Example: a
    // 30 px tall key has r from y 1 to 29, so the shine runs from y 3 to 15.
    shine.addRoundedRect(r.adjusted(2, 2, -2, -r.height() / 2), 5, 5);
    p.fillPath(shine, QColor(255, 255, 255, 45));
  }
  return pm;
}

}  // namespace

QPixmap drawKeyFace(const QString& caption, FaceStyle style, QSize size, const QColor& accent) {
  QPixmap pm = keyBack(style, size, accent);
  // An empty caption leaves only the background.
  if (caption.isEmpty()) return pm;
  QPainter p(&pm);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font = p.font();
  font.setBold(true);
  // Short captions (digits, signs) a little larger; any caption shrinks to fit.
  int pixels = std::max(7, static_cast<int>(size.height() * (caption.size() <= 2 ? 0.5 : 0.42)));
  font.setPixelSize(pixels);
  // Shrinks one pixel at a time until the caption fits 5 px inside the key's width. A caption
  // still too wide at 6 px is drawn at 6 px.
  while (pixels > 6 && QFontMetrics(font).horizontalAdvance(caption) > size.width() - 5)
    font.setPixelSize(--pixels);
  p.setFont(font);
  p.setPen(style == FaceStyle::Pressed    ? QColor(225, 225, 255)
           : style == FaceStyle::Selected ? QColor(255, 255, 190)
                                          : QColor(255, 255, 255));
  // Together with keyBack's swapped gradient, the one-pixel shift makes a pressed caption look
  // pushed in.
  const QPointF shift = style == FaceStyle::Pressed ? QPointF(1, 1) : QPointF(0, 0);
  p.drawText(QRectF(QPointF(0, 0), QSizeF(size)).translated(shift), Qt::AlignCenter, caption);
  return pm;
}

QColor keyAccent(KeyFamily family) {
  switch (family) {
    case KeyFamily::Digit: return QColor(52, 70, 128);
    case KeyFamily::Operator: return QColor(196, 112, 24);
    case KeyFamily::Clear: return QColor(176, 36, 48);
    case KeyFamily::Function: return QColor(24, 120, 128);
    case KeyFamily::Memory: return QColor(48, 116, 60);
    case KeyFamily::MemoryInUse: return QColor(208, 168, 24);
    case KeyFamily::Mode: return QColor(104, 64, 156);
    case KeyFamily::ModeOn: return QColor(214, 58, 128);
    case KeyFamily::Tool: return QColor(84, 92, 112);
    case KeyFamily::Exit: return QColor(120, 24, 32);
  }
  // Reached only for a value outside the listed families, for example one made by a cast.
  return QColor(80, 80, 80);
}

// ---- icons -------------------------------------------------------------------

namespace {

// Draws an icon into the unit square of its box: at(x, y) is a point of the
// box given in fractions of its width and height.
class IconPainter {
 public:
  IconPainter(QPainter& p, const QRectF& box, const QColor& ink, const QColor& face)
      : p_(p), box_(box), ink_(ink), face_(face) {
    // Line width scales with the box, at least 1.2. Example: a 20 px box gives 20 / 9 ≈ 2.2.
    stroke_ = std::max(1.2, box.width() / 9.0);
  }
  QPointF at(double x, double y) const {
    return QPointF(box_.left() + x * box_.width(), box_.top() + y * box_.height());
  }
  QRectF rect(double x, double y, double w, double h) const {
    // Both corners go through at(), so w and h are fractions of the box, not pixels.
    return QRectF(at(x, y), at(x + w, y + h));
  }
  // Lines and outlines in the ink; a thinner pen with `thin`.
  void pen(bool thin = false) {
    p_.setPen(
        QPen(ink_, thin ? stroke_ * 0.6 : stroke_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.setBrush(Qt::NoBrush);
  }
  void line(double x1, double y1, double x2, double y2, bool thin = false) {
    pen(thin);
    p_.drawLine(at(x1, y1), at(x2, y2));
  }
  // The path through points of the unit square, closed when `closed`.
  QPainterPath path(std::initializer_list<QPointF> unitPoints, bool closed = true) const {
    QPainterPath out;
    for (const QPointF& u : unitPoints) {
      // The first point starts the path and the rest join it with straight lines; an empty list
      // gives an empty path.
      if (out.elementCount() == 0) out.moveTo(at(u.x(), u.y()));
      else out.lineTo(at(u.x(), u.y()));
    }
    if (closed) out.closeSubpath();
    return out;
  }
  void polyline(std::initializer_list<QPointF> unitPoints, bool thin = false) {
    pen(thin);
    p_.drawPath(path(unitPoints, false));
  }
  // A curve through a function of the unit square: y(x) for x from x0 to x1.
  template <class F>
  void curve(F y, double x0 = 0.0, double x1 = 1.0, bool thin = false) {
    pen(thin);
    QPainterPath path;
    // 25 samples make 24 straight segments, each (x1 − x0)/24 wide, with y taken in the same unit
    // square.
    for (int i = 0; i <= 24; ++i) {
      const double x = x0 + (x1 - x0) * i / 24.0;
      if (i == 0) path.moveTo(at(x, y(x)));
      else path.lineTo(at(x, y(x)));
    }
    p_.drawPath(path);
  }
  // The axes of a small graph: x at height yAxis, y at xAxis.
  void axes(double xAxis, double yAxis) {
    // Both axes use the thin pen and span the whole box.
    line(0.0, yAxis, 1.0, yAxis, true);
    line(xAxis, 0.0, xAxis, 1.0, true);
  }
  // A marked point: a dot in the face's colour ringed with ink.
  void dot(double x, double y) {
    // The radius is one eighth of the box's width, at least 1.8 px. The fill is a lightened face
    // colour, so the dot stands out from the white lines.
    const double r = std::max(1.8, box_.width() / 8.0);
    p_.setPen(QPen(ink_, stroke_ * 0.8));
    p_.setBrush(face_.lighter(130));
    p_.drawEllipse(at(x, y), r, r);
  }
  void fill(const QPainterPath& unitPath, const QColor& c) {
    // Fills without an outline, so shapes keep their exact unit-square edges.
    p_.setPen(Qt::NoPen);
    p_.setBrush(c);
    p_.drawPath(unitPath);
  }
  QPainter& painter() { return p_; }
  const QColor& ink() const { return ink_; }
  double stroke() const { return stroke_; }

 private:
  QPainter& p_;
  QRectF box_;
  QColor ink_, face_;
  double stroke_;
};

void drawIcon(IconPainter& d, KeyIcon icon) {
  QPainter& p = d.painter();
  switch (icon) {
    case KeyIcon::Pencil: {
      // A pencil lying from the lower left (its tip) to the upper right.
      d.fill(d.path({{0.05, 0.95}, {0.12, 0.66}, {0.70, 0.08}, {0.92, 0.30}, {0.34, 0.88}}),
             d.ink());
      d.line(0.60, 0.18, 0.82, 0.40, true);  // the ferrule
      // A dark triangle over the body's lower-left end forms the tip.
      d.fill(d.path({{0.05, 0.95}, {0.10, 0.75}, {0.25, 0.90}}), QColor(60, 60, 60));
      break;
    }
    case KeyIcon::Magnifier:
      d.pen();
      // The lens fills the upper-left 0.6 square, and the handle runs from its edge to the lower
      // right.
      p.drawEllipse(d.rect(0.05, 0.05, 0.6, 0.6));
      d.line(0.58, 0.58, 0.92, 0.92);
      d.line(0.22, 0.35, 0.48, 0.35, true);  // plus
      d.line(0.35, 0.22, 0.35, 0.48, true);
      break;
    case KeyIcon::Tangent:
      // A hill, and its tangent at x = 0.35.
      d.curve([](double x) { return 0.25 + 2.4 * (x - 0.55) * (x - 0.55); }, 0.0, 1.0, true);
      // At x = 0.35 the hill is at 0.25 + 2.4 × 0.04 = 0.346 with slope 4.8 × (−0.2) = −0.96. That
      // line through the point gives y 0.682 at x = 0 and 0.01 at x = 0.7, the ends drawn here.
      d.line(0.0, 0.682, 0.7, 0.01);
      d.dot(0.35, 0.346);
      break;
    case KeyIcon::Grid:
      d.pen(true);
      p.drawRect(d.rect(0.05, 0.05, 0.9, 0.9));
      // Two inner lines each way divide the square into a 3×3 grid.
      for (double t : {0.35, 0.65}) {
        d.line(t, 0.05, t, 0.95, true);
        d.line(0.05, t, 0.95, t, true);
      }
      break;
    case KeyIcon::Label: {
      // A tag with its hole, the letter A on it.
      d.pen();
      p.drawPath(d.path({{0.02, 0.5}, {0.28, 0.18}, {0.98, 0.18}, {0.98, 0.82}, {0.28, 0.82}}));
      p.setBrush(d.ink());
      // The hole's radius is half the line width, filled with the ink.
      p.drawEllipse(d.at(0.24, 0.5), d.stroke() * 0.5, d.stroke() * 0.5);
      // The letter A: two thin strokes meeting at the top, with its crossbar on the next line.
      d.polyline({{0.42, 0.70}, {0.62, 0.30}, {0.82, 0.70}}, true);
      d.line(0.50, 0.56, 0.74, 0.56, true);
      break;
    }
    case KeyIcon::Palette: {
      QPainterPath board;
      board.addEllipse(d.rect(0.02, 0.1, 0.96, 0.8));
      d.fill(board, d.ink());
      const struct {
        double x, y;
        QColor c;
      } paints[] = {{0.30, 0.35, QColor(220, 40, 40)},
                    {0.55, 0.28, QColor(250, 200, 40)},
                    {0.76, 0.45, QColor(40, 160, 60)},
                    {0.55, 0.68, QColor(40, 90, 220)}};
      for (const auto& s : paints) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.c);
        // Each paint spot is a tenth of the box's width in radius, at least 1.6 px.
        const double r = std::max(1.6, d.rect(0, 0, 0.1, 0.1).width());
        p.drawEllipse(d.at(s.x, s.y), r, r);
      }
      // The thumb hole.
      p.setBrush(QColor(0, 0, 0, 90));
      // A translucent black spot darkens the board without hiding its colour.
      p.drawEllipse(d.at(0.27, 0.64), d.stroke() * 0.7, d.stroke() * 0.7);
      break;
    }
    case KeyIcon::Printer: {
      d.pen(true);
      p.drawRect(d.rect(0.25, 0.02, 0.5, 0.3));  // the paper going in
      QPainterPath box;
      box.addRoundedRect(d.rect(0.02, 0.3, 0.96, 0.42), 1.5, 1.5);
      d.fill(box, d.ink());
      QPainterPath sheet;
      sheet.addRect(d.rect(0.22, 0.58, 0.56, 0.4));  // the page coming out
      // The white page is filled over the printer body, so it shows as coming out below it.
      d.fill(sheet, QColor(255, 255, 255));
      p.setPen(QPen(QColor(90, 90, 90), 1));
      for (double y : {0.72, 0.85}) p.drawLine(d.at(0.3, y), d.at(0.7, y));
      break;
    }
    case KeyIcon::Disk: {
      // The top-right corner is cut off, the rest of the square filled with ink.
      d.fill(d.path({{0.05, 0.05}, {0.78, 0.05}, {0.95, 0.22}, {0.95, 0.95}, {0.05, 0.95}}),
             d.ink());
      QPainterPath shutter, labelArea;
      shutter.addRect(d.rect(0.25, 0.05, 0.45, 0.3));
      labelArea.addRect(d.rect(0.2, 0.55, 0.6, 0.4));
      // Translucent black darkens the ink for the shutter and, more lightly, the label area.
      d.fill(shutter, QColor(0, 0, 0, 110));
      d.fill(labelArea, QColor(0, 0, 0, 70));
      break;
    }
    case KeyIcon::Table:
      d.pen(true);
      p.drawRect(d.rect(0.05, 0.05, 0.9, 0.9));
      d.line(0.05, 0.28, 0.95, 0.28);  // the heading
      d.line(0.42, 0.05, 0.42, 0.95, true);
      for (double y : {0.50, 0.72}) d.line(0.05, y, 0.95, y, true);
      break;
    case KeyIcon::Notepad: {
      d.fill(d.path({{0.12, 0.02}, {0.66, 0.02}, {0.88, 0.24}, {0.88, 0.98}, {0.12, 0.98}}),
             d.ink());
      // Grey lines at least 1 px wide mark the page's text.
      p.setPen(QPen(QColor(90, 90, 90), std::max(1.0, d.stroke() * 0.6)));
      for (double y : {0.38, 0.56, 0.74}) p.drawLine(d.at(0.24, y), d.at(0.76, y));
      break;
    }
    case KeyIcon::Analyze:
      // A valley with its lowest point marked.
      d.axes(0.1, 0.92);
      // y grows downwards, so the curve's largest y, 0.7 at x = 0.55, is its lowest point on
      // screen, where the dot sits.
      d.curve([](double x) { return 0.7 - 2.4 * (x - 0.55) * (x - 0.55); }, 0.1, 1.0);
      d.dot(0.55, 0.7);
      break;
    case KeyIcon::Roots:
      d.axes(0.1, 0.5);
      // At x = 0.5 the sine term is zero, so the curve crosses the x axis drawn at height 0.5,
      // where the dot marks the root.
      d.curve([](double x) { return 0.5 - 0.4 * std::sin((x - 0.5) * 5.0); });
      d.dot(0.5, 0.5);
      break;
    case KeyIcon::Extremes:
      // The top is at 2πx − 0.3 = π/2, x ≈ 0.30, y = 0.5 − 0.38 = 0.12. The bottom is at 3π/2, x ≈
      // 0.80, y = 0.88. The two dots mark these points.
      d.curve([](double x) { return 0.5 - 0.38 * std::sin(x * 6.283185307 - 0.3); });
      d.dot(0.30, 0.12);
      d.dot(0.80, 0.88);
      break;
    case KeyIcon::YIntersection:
      d.axes(0.45, 0.8);
      // At the y axis, x = 0.45, the line gives 0.85 − 0.36 = 0.49, the dot's height.
      d.curve([](double x) { return 0.85 - 0.8 * x; });
      d.dot(0.45, 0.49);
      break;
    case KeyIcon::Graph:
      d.axes(0.5, 0.5);
      // The wave is drawn in yellow rather than the ink: 25 points over one full sine period
      // around the middle.
      p.setPen(QPen(QColor(255, 236, 120), d.stroke(), Qt::SolidLine, Qt::RoundCap));
      p.drawPolyline([&d] {
        QPolygonF wave;
        for (int i = 0; i <= 24; ++i)
          wave << d.at(i / 24.0, 0.5 - 0.45 * std::sin(i / 24.0 * 6.283185307));
        return wave;
      }());
      break;
    case KeyIcon::Intersection:
      d.curve([](double x) { return 0.9 - 0.8 * x * x; });
      d.curve([](double x) { return 0.15 + 0.65 * x; });
      // 0.9 − 0.8x² = 0.15 + 0.65x gives x ≈ 0.644 and y ≈ 0.57, where the dot marks the crossing.
      d.dot(0.64, 0.57);
      break;
  }
}

}  // namespace

QPixmap drawIconKey(KeyIcon icon, FaceStyle style, QSize size, KeyFamily family) {
  const QColor accent = keyAccent(family);
  QPixmap pm = keyBack(style, size, accent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset is 22% of the width on every side, at least 4 px. Example: a 40×40 key gets 8.8 px,
  // leaving a 22.4 px box.
  const double inset = std::max(4.0, size.width() * 0.22);
  QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset);
  if (style == FaceStyle::Pressed) box.translate(1, 1);
  // A pressed key draws its icon in a pale blue ink instead of white, with the family's accent as
  // the face colour for dots.
  IconPainter d(p, box, style == FaceStyle::Pressed ? QColor(225, 225, 255) : Qt::white, accent);
  drawIcon(d, icon);
  return pm;
}

QPixmap drawKey(const KeyLook& look, FaceStyle style, QSize size) {
  // When an icon is set, the word is ignored.
  return look.icon ? drawIconKey(*look.icon, style, size, look.family)
                   : drawKeyFace(look.word, style, size, keyAccent(look.family));
}

// ---- caption buttons ------------------------------------------------------------

QPixmap drawCaptionButtons(QSize size, const std::vector<CaptionButton>& buttons, int pressed) {
  const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
  QPixmap pm(size * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  // An empty list gives a fully transparent pixmap with nothing drawn.
  if (buttons.empty()) return pm;
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Example: a 60 px strip with three buttons gives each 20 px, so button 1's rectangle starts at
  // 20.5 and is 18.5 wide.
  const double share = double(size.width()) / double(buttons.size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    // −1, or any index beyond the list, leaves every button raised.
    const bool down = int(i) == pressed;
    // Each button keeps one pixel of its share free, on its right.
    const QRectF r(i * share + 0.5, 0.5, share - 1.5, size.height() - 1.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, down ? QColor(40, 10, 90) : QColor(160, 130, 235));
    g.setColorAt(1, down ? QColor(20, 0, 60) : QColor(80, 40, 160));
    p.setPen(QPen(down ? QColor(120, 100, 180) : QColor(235, 225, 255), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 2, 2);
    // The symbol in a square in the middle, a pixel lower and righter when pressed.
    const double side = std::min(r.width(), r.height()) - 5;
    QRectF s(0, 0, side, side);
    s.moveCenter(r.center() + (down ? QPointF(0.7, 0.7) : QPointF(0, 0)));
    const QColor ink = down ? QColor(200, 190, 255) : Qt::white;
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    switch (buttons[i]) {
      case CaptionButton::Minimise:
        // Lifted by half the pen width, so the 1.5-wide line stays inside the square.
        p.drawLine(QPointF(s.left(), s.bottom() - 0.75), QPointF(s.right(), s.bottom() - 0.75));
        break;
      case CaptionButton::Close:
        p.drawLine(s.topLeft(), s.bottomRight());
        p.drawLine(s.topRight(), s.bottomLeft());
        break;
      case CaptionButton::Help: {
        // A question mark: a hook and a dot.
        QPainterPath hook;
        // The hook starts at the left, arches over the top to the right, then bends back to the
        // centre and down.
        hook.moveTo(s.left() + 0.1 * side, s.top() + 0.3 * side);
        hook.cubicTo(s.left() + 0.1 * side, s.top() - 0.1 * side, s.right(), s.top(),
                     s.right() - 0.1 * side, s.top() + 0.35 * side);
        hook.quadTo(s.right() - 0.2 * side, s.top() + 0.5 * side, s.center().x(),
                    s.top() + 0.62 * side);
        hook.lineTo(s.center().x(), s.top() + 0.72 * side);
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // The dot sits just above the square's bottom, below the hook's end at 0.72 of the side.
        p.drawEllipse(QPointF(s.center().x(), s.bottom() - 0.1 * side), 0.9, 0.9);
        break;
      }
    }
  }
  return pm;
}
