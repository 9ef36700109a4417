/*
 * Builds the skin of borderless windows and the helpers their controls use. Image labels report
 * mouse presses as numeric button codes and swap pictures taken from hidden face holders. Flat
 * face buttons and picture option buttons draw their own faces. SkinnedWindow paints a banded
 * gradient once into a backing image and copies it on each paint. It moves the window when its
 * bare body or a caption label is left-pressed, asking the window system first and otherwise
 * following the pointer itself. A right press on the body goes to its signal and then to one
 * handler shared by all skinned windows.
 */
#include "shell/skin.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QWindow>

#include <algorithm>

namespace {
// Codes 1 left, 2 right, 4 middle, 0 for any other button, as mouseDown and mouseUp report them.
int buttonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}
}  // namespace

// ---- Image -----------------------------------------------------------------

Image::Image(const QString& name, QWidget* parent) : QLabel(parent) {
  setObjectName(name);
  setFocusPolicy(Qt::NoFocus);
  // Mouse events stop here instead of passing on to the parent window.
  setAttribute(Qt::WA_NoMousePropagation);
  setScaledContents(false);
}

void Image::setPicture(const QPixmap& p) {
  // Kept apart from the label's pixmap so Picture() returns exactly what was set, as face holders
  // need.
  picture_ = p;
  setPixmap(p);
}

void Image::mousePressEvent(QMouseEvent* e) {
  pressedInside_ = true;
  emit mouseDown(buttonCode(e->button()));
  e->accept();
}

void Image::mouseReleaseEvent(QMouseEvent* e) {
  emit mouseUp(buttonCode(e->button()));
  const bool inside = rect().contains(e->position().toPoint());
  // clicked needs a left press that began here and a release inside; pressing and then releasing
  // outside emits mouseUp only.
  if (pressedInside_ && inside && e->button() == Qt::LeftButton) {
    pressedInside_ = false;
    emit clicked();
  }
  // Cleared for every button, so a later release never counts an old press.
  pressedInside_ = false;
  e->accept();
}

void Image::mouseMoveEvent(QMouseEvent* e) {
  emit mouseMoved();
  e->accept();
}

void attachFaces(Image* button, Image* normalFace, Image* pressedFace) {
  // The face picture is read at each press, so changing a holder's picture later changes what the
  // button shows.
  QObject::connect(button, &Image::mouseDown, button,
                   [button, pressedFace](int) { button->setPicture(pressedFace->Picture()); });
  QObject::connect(button, &Image::mouseUp, button,
                   [button, normalFace](int) { button->setPicture(normalFace->Picture()); });
  // Stored as a dynamic property so showNormalFace can find the holder from the button alone.
  button->setProperty("normalFace", QVariant::fromValue<QObject*>(normalFace));
}

void showNormalFace(Image* button) {
  // Without the property the cast gives null and the button is left as it is.
  if (auto* face = qobject_cast<Image*>(button->property("normalFace").value<QObject*>()))
    button->setPicture(face->Picture());
}

// ---- artwork ---------------------------------------------------------------

QPushButton* faceButton(QWidget* parent, const QString& name, const QString& tip, QRect place,
                        const QPixmap& normal, const QPixmap& pressed) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  b->setToolTip(tip);
  b->setGeometry(place);
  b->setFocusPolicy(Qt::NoFocus);
  b->setFlat(true);
  // No frame, padding or background, so only the icon shows.
  b->setStyleSheet(
      QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
  b->setIcon(QIcon(normal));
  // The icon is as large as the place, so the face fills the button.
  b->setIconSize(place.size());
  QObject::connect(b, &QPushButton::pressed, b, [b, pressed] { b->setIcon(QIcon(pressed)); });
  QObject::connect(b, &QPushButton::released, b, [b, normal] { b->setIcon(QIcon(normal)); });
  return b;
}

PictureOption::PictureOption(const QString& name, const QString& tip, const QPixmap& normal,
                             const QPixmap& pressed, QWidget* parent)
    : QRadioButton(parent), normal_(normal), pressed_(pressed) {
  setObjectName(name);
  setToolTip(tip);
  // Trimmed tip as the accessible name, since no caption is drawn.
  setAccessibleName(tip.trimmed());
}

void PictureOption::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Checked or held down shows the pressed face, stretched over the whole button.
  const QPixmap& face = isChecked() || isDown() ? pressed_ : normal_;
  p.drawPixmap(rect(), face);
}

// The whole rectangle counts as the button, not only its indicator and caption.
bool PictureOption::hitButton(const QPoint& pos) const { return rect().contains(pos); }

Image* faceHolder(QWidget* parent, const QString& name, const QPixmap& face) {
  // hiddenControl names it, hides it and moves it far outside the client area; the size then
  // matches the face.
  auto* holder = hiddenControl(new Image(name, parent), name);
  holder->setPicture(face);
  holder->resize(face.size());
  return holder;
}

QPixmap drawEdgeStrip(QSize size) {
  QPixmap pm(size);
  QPainter p(&pm);
  // A square counts as horizontal. The gradient runs across the strip's thickness: top to bottom
  // for a horizontal strip, left to right for a vertical one.
  const bool horizontal = size.width() >= size.height();
  QLinearGradient g(0, 0, horizontal ? 0 : size.width(), horizontal ? size.height() : 0);
  g.setColorAt(0, QColor(150, 120, 230));
  g.setColorAt(0.5, QColor(70, 30, 140));
  g.setColorAt(1, QColor(20, 0, 60));
  // The fill covers the whole pixmap, which starts with undefined contents.
  p.fillRect(pm.rect(), g);
  return pm;
}

void SetForeColor(QWidget* control, const QColor& color) {
  QPalette pal = control->palette();
  pal.setColor(QPalette::WindowText, color);
  control->setPalette(pal);
}

void SetBackColor(QWidget* control, const QColor& color) {
  // Without auto-fill the Window colour would not be painted behind the control; Base is the
  // colour behind a text box's text.
  control->setAutoFillBackground(true);
  QPalette pal = control->palette();
  pal.setColor(QPalette::Window, color);
  pal.setColor(QPalette::Base, color);
  control->setPalette(pal);
}

void KeepIndicatorWhole(QAbstractButton* button) {
  QStyleOptionButton opt;
  opt.initFrom(button);
  const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
  const QRect indicator = button->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, button);
  // E.g. a 20-pixel indicator on a 13-pixel button gives 7: the button moves up 3 and grows to 20.
  const int missing = indicator.height() - button->height();
  if (missing <= 0) return;
  const QRect r = button->geometry();
  button->setGeometry(r.x(), r.y() - missing / 2, r.width(), r.height() + missing);
}

void AddSortedItems(QComboBox* box, const QStringList& items) {
  for (const QString& item : items) {
    int at = 0;
    while (at < box->count() && box->itemText(at).compare(item, Qt::CaseInsensitive) <= 0) ++at;
    box->insertItem(at, item);
  }
}

namespace {
// Swallows Enter, pressed and released.
class EnterSwallower : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Returning true consumes both the press and the release of Return and keypad Enter.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
  }
};
}  // namespace

void PickOnlyFromList(QComboBox* box) {
  // Parented to the box, so it is deleted with it.
  auto* swallower = new EnterSwallower(box);
  box->installEventFilter(swallower);
  // An editable combo box's line edit receives the keys itself, so it needs the filter too.
  if (box->lineEdit()) box->lineEdit()->installEventFilter(swallower);
}

// ---- window manager ---------------------------------------------------------

void wm::startCaptionDrag(QWidget* window, QPoint globalPos) {
  (void)globalPos;
  if (QWidget* top = window->window()) {
    // Moves the top-level window holding the widget through the window system's interactive move.
    if (QWindow* h = top->windowHandle()) h->startSystemMove();
  }
}

// ---- SkinnedWindow -----------------------------------------------------------

SkinnedWindow::SkinnedWindow(const QString& name, QWidget* parent) : Form(name, parent) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // Tracking lets bodyMouseMoved fire with no button held.
  setMouseTracking(true);
  // Controls that name no font of their own use the windows' common one.
  setFont(fonts::controlFont());
}

void SkinnedWindow::paintGradient() {
  const QSize sz = size();
  // For an empty window nothing is painted and the previous image stays.
  if (sz.isEmpty()) return;
  const qreal dpr = devicePixelRatioF();
  // Sized in device pixels, so the bands stay sharp on scaled screens.
  backing_ = QImage(sz * dpr, QImage::Format_RGB32);
  backing_.setDevicePixelRatio(dpr);
  QPainter p(&backing_);
  // The client height is 512 units; each band is 2 units high.
  const qreal unit = sz.height() / 512.0;
  qreal y = 0;
  for (int i = 0; i <= 255; ++i) {
    const qreal top = y * unit, bottom = (y + 2) * unit;
    // The extra half pixel overlaps the next band, so rounding leaves no gap.
    p.fillRect(QRectF(0, top, sz.width(), bottom - top + 0.5), QColor(50, 0, i));
    y += 2;
  }
  // Shows the new image at once.
  update();
}

// The label's presses, moves and releases reach eventFilter below.
void SkinnedWindow::makeCaptionLabel(QWidget* label) { label->installEventFilter(this); }

namespace {
SkinnedWindow::BodyPopupHandler& bodyPopupHandler() {
  // One handler for every SkinnedWindow, empty until the popup holder sets it.
  static SkinnedWindow::BodyPopupHandler h;
  return h;
}
}  // namespace

void SkinnedWindow::setBodyPopupHandler(BodyPopupHandler h) { bodyPopupHandler() = std::move(h); }

void SkinnedWindow::bodyPopup(QPoint globalPos) {
  emit bodyPopupRequested(globalPos);
  // The signal goes out first; the shared handler runs only when one is set.
  if (bodyPopupHandler()) bodyPopupHandler()(this, globalPos);
}

void SkinnedWindow::paintEvent(QPaintEvent* e) {
  // Before paintGradient has run, the Form paints as usual.
  if (backing_.isNull()) {
    Form::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.drawImage(QPoint(0, 0), backing_);
}

void SkinnedWindow::mousePressEvent(QMouseEvent* e) {
  // Only the body itself: presses that reach here through a control are ignored.
  if (childAt(e->position().toPoint())) return;
  const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
  if ((e->buttons() & both) == both) return;  // both buttons at once: nothing
  if (e->button() == Qt::LeftButton) {
    QWindow* h = windowHandle();
    // When the system move is not available, the window follows the pointer. E.g. pointer
    // (500,300) and frame corner (400,250) give offset (100,50); a move to (600,320) places the
    // window at (500,270).
    if (!(h && h->startSystemMove())) {
      manualDrag_ = true;
      dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
  } else if (e->button() == Qt::RightButton) {
    bodyPopup(e->globalPosition().toPoint());
  }
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent* e) {
  if (manualDrag_ && (e->buttons() & Qt::LeftButton)) {
    move(e->globalPosition().toPoint() - dragOffset_);
    return;
  }
  // Reported only over the bare body, not over its controls.
  if (!childAt(e->position().toPoint())) emit bodyMouseMoved();
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent* e) {
  // Any left release ends a manual drag.
  if (e->button() == Qt::LeftButton) manualDrag_ = false;
}

bool SkinnedWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::LeftButton) {
      QWindow* h = windowHandle();
      if (!(h && h->startSystemMove())) {
        manualDrag_ = true;
        dragOffset_ = me->globalPosition().toPoint() - frameGeometry().topLeft();
        // The grab keeps moves and the release coming to this label after the pointer leaves it.
        if (auto* w = qobject_cast<QWidget*>(watched)) w->grabMouse();
      }
      return true;
    }
    // Every press on a caption label is consumed, so the label itself never sees one.
    return true;  // caption labels do nothing on the right button
  }
  if (manualDrag_ && e->type() == QEvent::MouseMove) {
    auto* me = static_cast<QMouseEvent*>(e);
    move(me->globalPosition().toPoint() - dragOffset_);
    return true;
  }
  if (manualDrag_ && e->type() == QEvent::MouseButtonRelease) {
    manualDrag_ = false;
    // Ends the manual drag and gives up the grab taken at the press.
    if (auto* w = qobject_cast<QWidget*>(watched)) w->releaseMouse();
    return true;
  }
  return Form::eventFilter(watched, e);
}
