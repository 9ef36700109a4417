/*
 * Draws one line in a child widget sized to the line's box, so the plot shows through everywhere
 * else.
 */
#include "graph/plotline.h"

#include <QPainter>

PlotLine::PlotLine(const QString &name, const QColor &color, QPoint inset, QWidget *parent)
    : QFrame(parent), color_(color), inset_(inset) {
  setObjectName(name);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFrameShape(QFrame::NoFrame);
}

void PlotLine::setLine(const QLineF &line) {
  line_ = line;
  const QRectF box = QRectF(line.p1(), line.p2()).normalized();
  // One pixel round the ends, so that the pen's last pixel is inside.
  setGeometry(box.toAlignedRect().translated(inset_).adjusted(-1, -1, 1, 1));
  update();
}

void PlotLine::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setPen(QPen(color_, 1));
  // Widget origin in plot pixels: with inset (1, 1) and a line from (10, 10) to (20, 15), the
  // origin is (9, 9), so the line is drawn from (1, 1) to (11, 6).
  const QPointF origin = QPointF(geometry().topLeft()) - QPointF(inset_);
  p.drawLine(line_.translated(-origin));
}
