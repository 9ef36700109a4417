// The skin of the borderless windows: body drag, the body's right-button
// popup, image buttons with normal and pressed faces, hot spots, caption
// labels and the vertical gradient background.
#pragma once

#include "shell/forms.h"
#include "shell/keyfaces.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

#include <functional>

// An image control: shows a picture, never takes the focus, and reports its
// mouse events. Hidden images serve as faces (stored pictures) of image buttons.
class Image : public QLabel {
  Q_OBJECT

 public:
  Image(const QString& name, QWidget* parent);

  QPixmap Picture() const { return picture_; }
  void setPicture(const QPixmap& p);

 signals:
  void mouseDown(int button);  // 1 left, 2 right
  void mouseUp(int button);
  void mouseMoved();
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  QPixmap picture_;
  bool pressedInside_ = false;
};

// A control the user never sees (a mirror of a value, a lookup table, a
// switch): named, hidden and kept outside the client area. Other windows and
// tests find it by its name.
template <class W>
W* hiddenControl(W* control, const QString& name) {
  control->setObjectName(name);
  control->move(-2000, -2000);
  control->hide();
  return control;
}
// A face holder: a hidden image that stores one face of an image button.
Image* faceHolder(QWidget* parent, const QString& name, const QPixmap& face);

// Gives an image button its faces: mouse down shows the pressed face, mouse up
// the normal one. The faces are hidden images placed outside the client area.
void attachFaces(Image* button, Image* normalFace, Image* pressedFace);
// Puts the normal face back on a button.
void showNormalFace(Image* button);

// A flat button showing a face, and its pressed face while it is held down;
// it never takes the focus.
class QPushButton;
QPushButton* faceButton(QWidget* parent, const QString& name, const QString& tip, QRect place,
                        const QPixmap& normal, const QPixmap& pressed);
// A graphical option button: an option button that shows a picture in place
// of its circle and caption, the pressed face while it is chosen (or held
// down) and the normal face otherwise; a click anywhere on it chooses it.
class PictureOption : public QRadioButton {
  Q_OBJECT

 public:
  PictureOption(const QString& name, const QString& tip, const QPixmap& normal,
                const QPixmap& pressed, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  QPixmap normal_, pressed_;
};

// An edge strip of the skin (horizontal when width > height).
QPixmap drawEdgeStrip(QSize size);

// A control's colours as a window design gives them: the colour of its
// caption, and the colour filled behind it (also behind the text of a text box).
void SetForeColor(QWidget* control, const QColor& color);
void SetBackColor(QWidget* control, const QColor& color);

// A check box or option button at least as tall as the indicator the style
// draws, so the indicator is never cut; it grows about its middle.
class QAbstractButton;
void KeepIndicatorWhole(QAbstractButton* button);

// Adds items to a combo box that keeps its list sorted alphabetically, letter
// case ignored, whatever the order of adding.
class QComboBox;
void AddSortedItems(QComboBox* box, const QStringList& items);
// A Functions list gives only the names picked from its list: Enter in its
// text part does nothing, so typed text is never taken for a pick.
void PickOnlyFromList(QComboBox* box);

// Window-manager calls the skin needs.
namespace wm {
// Lets the window manager move the window, as if its caption had been grabbed;
// falls back to following the pointer ourselves.
void startCaptionDrag(QWidget* window, QPoint globalPos);
}  // namespace wm

// A borderless window with the skin.
class SkinnedWindow : public Form {
  Q_OBJECT

 public:
  explicit SkinnedWindow(const QString& name, QWidget* parent = nullptr);

  // Paints the 256 bands from RGB(50,0,0) to RGB(50,0,255) into the window's
  // persistent image; drawn once per load, after the other start-up work.
  void paintGradient();
  // The persistent image (null until painted).
  const QImage& persistentImage() const { return backing_; }

  // Makes a label the window's caption bar: a left press on it moves the window.
  void makeCaptionLabel(QWidget* label);

  // Who raises the mode popups of the body's right button (the shell's popup
  // holder installs itself here).
  using BodyPopupHandler = std::function<void(SkinnedWindow* window, QPoint globalPos)>;
  static void setBodyPopupHandler(BodyPopupHandler h);

 signals:
  // The right button on the body: the window's own mode popup (at a global position).
  void bodyPopupRequested(QPoint globalPos);
  // Mouse moved over the body.
  void bodyMouseMoved();

 protected:
  // Right button on the body; the default emits bodyPopupRequested and passes
  // the request to the installed handler.
  virtual void bodyPopup(QPoint globalPos);

  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QImage backing_;
  bool manualDrag_ = false;
  QPoint dragOffset_;
};
