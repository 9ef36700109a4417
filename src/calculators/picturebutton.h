// A picture button: a key that shows a picture and no caption. It never
// takes the keyboard focus, so that the keypad keeps it. Its picture can be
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

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QPixmap picture_;
};
