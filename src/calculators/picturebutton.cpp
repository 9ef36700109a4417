#include "calculators/picturebutton.h"

#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(const QString& name, QWidget* parent) : QPushButton(parent) {
  setObjectName(name);
  setFocusPolicy(Qt::TabFocus);
}

void PictureButton::setPicture(const QPixmap& p) {
  picture_ = p;
  update();
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool down = isDown();
  if (!picture_.isNull()) p.drawPixmap(rect().translated(down ? 1 : 0, down ? 1 : 0), picture_);
  if (down) p.fillRect(rect(), QColor(0, 0, 0, 60));
  if (!isEnabled()) p.fillRect(rect(), QColor(40, 40, 40, 110));
  if (hasFocus()) {
    p.setPen(QPen(QColor(255, 255, 255, 170), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}

void PictureButton::mousePressEvent(QMouseEvent* e) {
  QPushButton::mousePressEvent(e);
  const int code = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2
                   : e->button() == Qt::MiddleButton ? 4 : 0;
  emit mouseDown(code);
}
