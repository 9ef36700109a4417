/*
 * Draws a captionless key from its pixmap, sunk by a pixel and shaded while pressed or greyed
 * while disabled, and turns each mouse press into a mouseDown signal carrying a button code.
 */
#include "calculators/picturebutton.h"

#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(const QString& name, QWidget* parent) : QAbstractButton(parent) {
  setObjectName(name);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
}

void PictureButton::setPicture(const QPixmap& p) {
  picture_ = p;
  update();
}

QSize PictureButton::sizeHint() const {
  // A button without a picture asks for 27 by 27 pixels.
  return picture_.isNull() ? QSize(27, 27) : picture_.deviceIndependentSize().toSize();
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const bool down = isDown();
  // A pressed key sinks by a pixel and darkens.
  const QRect r = down ? rect().translated(1, 1) : rect();
  if (!picture_.isNull()) p.drawPixmap(r, picture_);
  if (down || !isEnabled()) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The disabled shade is darker and more opaque than the pressed one.
    p.setBrush(down ? QColor(0, 0, 0, 70) : QColor(40, 40, 40, 110));
    p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 6, 6);
  }
  if (hasFocus()) {
    p.setPen(QPen(QColor(255, 255, 255, 170), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}

void PictureButton::mousePressEvent(QMouseEvent* e) {
  // The base handler runs first so the button is already down, and clicked follows on release as
  // usual; buttons other than left, right and middle send 0.
  QAbstractButton::mousePressEvent(e);
  const int code = e->button() == Qt::LeftButton     ? 1
                   : e->button() == Qt::RightButton  ? 2
                   : e->button() == Qt::MiddleButton ? 4
                                                     : 0;
  emit mouseDown(code);
}
