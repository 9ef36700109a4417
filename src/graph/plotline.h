// A line over the plot: a thin widget inside the plot box that draws one
// straight line between two points given in the plot's pixels (the drawing
// area inside the box's border). Its geometry is the line's bounding box.
#pragma once

#include <QColor>
#include <QFrame>
#include <QLineF>

class PlotLine : public QFrame {
  Q_OBJECT

 public:
  // inset: where the drawing area starts inside the parent (its border).
  PlotLine(const QString &name, const QColor &color, QPoint inset, QWidget *parent);

  // The end points in the plot's pixels.
  void setLine(const QLineF &line);
  QLineF line() const { return line_; }
  double X1() const { return line_.x1(); }
  double Y1() const { return line_.y1(); }
  double X2() const { return line_.x2(); }
  double Y2() const { return line_.y2(); }
  QColor BorderColor() const { return color_; }

 protected:
  void paintEvent(QPaintEvent *e) override;

 private:
  QColor color_;
  QPoint inset_;
  QLineF line_;
};
