// A picture button: a key that shows a picture and no caption, sinks a little
// while pressed, and reports the mouse button that went down on it. It never
// takes the keyboard focus by a click, so the calculator keeps it; a window
// that wants its keys reachable by Tab sets Qt::TabFocus. Its picture can be
// swapped at run time (faces kept by hidden image controls).
#pragma once

#include <QAbstractButton>
#include <QPixmap>

class PictureButton : public QAbstractButton {
  Q_OBJECT

 public:
  PictureButton(const QString& name, QWidget* parent);

  QPixmap Picture() const { return picture_; }
  void setPicture(const QPixmap& p);

  QSize sizeHint() const override;

 signals:
  // Any mouse button down on the button: 1 left, 2 right, 4 middle.
  void mouseDown(int button);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QPixmap picture_;
};
