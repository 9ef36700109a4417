/*
 * Shows the About box as an application-modal window and holds the caller in a local event loop
 * until the box is unloaded or destroyed. The constructor builds picScroll and two timers.
 * picScroll's paint and mouse-release events come through eventFilter. Timer1 is set to one second
 * in Form_Load and closes the box. frameTimer_ moves the credit text up one pixel every 40 ms.
 * Form_Unload stops both timers and quits the waiting loop.
 */
#include "shell/frmabout.h"

#include "common/runtime.h"
#include "platform/application.h"

#include <QEventLoop>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {
// A new frame of the scrolling text every 40 ms: one pixel up each.
constexpr int kFrameMs = 40;
const QColor kTextColor = rt::ColorFromBgr(0x800000);
}  // namespace

frmAbout::frmAbout() : Form(QStringLiteral("frmAbout")) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(App::title());
  setFixedSize(rt::TwipsToPx(2580), rt::TwipsToPx(3750));

  picScroll = new QWidget(this);
  picScroll->setObjectName(QStringLiteral("picScroll"));
  // Inside the box's one-pixel frame (the area is a little wider than the box).
  picScroll->setGeometry(1, 1, std::min(rt::TwipsToPx(2655), width() - 2), rt::TwipsToPx(2415));
  // Routes picScroll's paint and mouse-release events to eventFilter, which draws the text and
  // closes the box.
  picScroll->installEventFilter(this);
  QPalette pal = picScroll->palette();
  pal.setColor(QPalette::WindowText, kTextColor);
  picScroll->setPalette(pal);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, &frmAbout::Timer1_Timer);

  frameTimer_ = new QTimer(this);
  // A precise timer keeps the 40 ms steps even, so the text scrolls at a steady speed.
  frameTimer_->setTimerType(Qt::PreciseTimer);
  frameTimer_->setInterval(kFrameMs);
  connect(frameTimer_, &QTimer::timeout, this, &frmAbout::scrollFrame);
}

QString frmAbout::creditText() {
  return QStringLiteral(
      "Orvalis\n"
      "\n"
      "Scientific calculator suite\n"
      "\n"
      "Built by the Orvalis team\n"
      "\n"
      "Keypad, complex numbers, evaluator,\n"
      "graphs and notes\n"
      "\n"
      "......................");
}

void frmAbout::ShowModal() {
  // The QPointer turns null if the box is destroyed during the calls below, so the later checks
  // never touch a deleted form.
  QPointer<frmAbout> box = &Forms::get<frmAbout>();
  QEventLoop loop;
  box->modalLoop_ = &loop;
  // However the box goes, the modal wait ends with it.
  connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
  box->setWindowModality(Qt::ApplicationModal);
  CentreOnScreen(box);
  box->show();
  box->raise();
  box->activateWindow();
  // The calls above may already have unloaded the box. quit() on a loop that is not yet running
  // does nothing, so exec() would then wait with nothing left to end it.
  if (box && Forms::ifLoaded<frmAbout>() == box.data()) loop.exec();
  // loop is local and ends with this function, so the box must not keep a pointer to it for a
  // later unload.
  if (box) box->modalLoop_ = nullptr;
}

void frmAbout::Form_Load() {
  Timer1->setInterval(1000);
  Timer1->start();
}

void frmAbout::Form_Unload(bool& Cancel) {
  (void)Cancel;
  StopScrolling = true;
  frameTimer_->stop();
  Timer1->stop();
  // Ends ShowModal's wait even when the box is unloaded without being destroyed.
  if (modalLoop_) modalLoop_->quit();
}

void frmAbout::showEvent(QShowEvent* e) {
  Form::showEvent(e);
  // scrolling_ keeps a second show, such as the one from Timer1_Timer, from measuring again and
  // restarting the text at the bottom.
  if (!scrolling_) ScrollText();
}

void frmAbout::ScrollText() {
  scrolling_ = true;
  const QRect inner = picScroll->contentsRect();
  // A zero-height rectangle of the inner width gives the height the word-wrapped text needs in
  // picScroll's font.
  const QRect need = picScroll->fontMetrics().boundingRect(
      QRect(0, 0, inner.width(), 0), Qt::AlignHCenter | Qt::TextWordWrap, creditText());
  textHeight_ = need.height();
  textRect_ = QRect(QPoint(0, inner.height()), QSize(inner.width(), textHeight_));
  // The first frame draws at once, the next ones on the frame timer.
  scrollFrame();
  frameTimer_->start();
}

void frmAbout::scrollFrame() {
  if (StopScrolling) {
    frameTimer_->stop();
    return;
  }
  textRect_.translate(0, -1);
  // Wraps only once the text's bottom has left the top. Example: inner height 161, text height
  // 120. The top starts at 161, and after 282 frames it is -121, below -120, so it jumps back to
  // 161.
  if (textRect_.top() < -textHeight_) textRect_.moveTop(picScroll->contentsRect().height());
  picScroll->update();
}

void frmAbout::Timer1_Timer() {
  // If the box is not on screen at a tick, the tick only shows it and the timer keeps running, so
  // the next tick closes it.
  if (!isVisible()) {
    show();
    return;
  }
  Timer1->stop();
  unloadSelf();
}

void frmAbout::Form_Click() { unloadSelf(); }
void frmAbout::picScroll_Click() { unloadSelf(); }

void frmAbout::paintBackground(QWidget* target) {
  QPainter p(target);
  // The gradient spans the form's height for either target. picScroll sits one pixel down, so its
  // background nearly lines up with the form's behind it.
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0.0, QColor(236, 242, 250));
  g.setColorAt(1.0, QColor(176, 196, 226));
  p.fillRect(target->rect(), g);
}

void frmAbout::paintEvent(QPaintEvent*) {
  paintBackground(this);
  QPainter p(this);
  p.setPen(kTextColor);
  // Shrunk by one pixel so the frame's right and bottom edges fall inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmAbout::mouseReleaseEvent(QMouseEvent*) { Form_Click(); }

bool frmAbout::eventFilter(QObject* watched, QEvent* e) {
  if (watched == picScroll) {
    if (e->type() == QEvent::Paint) {
      paintBackground(picScroll);
      QPainter p(picScroll);
      p.setPen(kTextColor);
      p.drawText(textRect_, Qt::AlignHCenter | Qt::TextWordWrap, creditText());
      // Returning true keeps picScroll's own painting from running over the text.
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      picScroll_Click();
      return true;
    }
  }
  return Form::eventFilter(watched, e);
}
