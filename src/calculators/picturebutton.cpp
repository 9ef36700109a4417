#include "calculators/picturebutton.h"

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
  return picture_.isNull() ? QSize(27, 27) : picture_.deviceIndependentSize().toSize();
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const bool down = isDown();
  // A pressed key sinks by a pixel and darkens; a disabled one keeps its face.
  const QRect r = down ? rect().translated(1, 1) : rect();
  if (!picture_.isNull()) p.drawPixmap(r, picture_);
  if (down) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 6, 6);
  }
}
