// A picture button: a push button that shows a picture in place of a
// caption (drawn a little sunken while pressed) and reports the mouse button
// that went down on it. A click does not take the keyboard focus; Tab does.
#pragma once

#include <QPixmap>
#include <QPushButton>

class PictureButton : public QPushButton {
  Q_OBJECT

 public:
  PictureButton(const QString& name, QWidget* parent);

  QPixmap Picture() const { return picture_; }
  void setPicture(const QPixmap& p);

 signals:
  // Any mouse button down on the button: 1 left, 2 right, 4 middle.
  void mouseDown(int button);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QPixmap picture_;
};
