/*
 * Runs work in slices from a zero-interval timer until the slice callback returns false, and then
 * calls done once. While work runs, the busy cursor shows and an event filter on the whole
 * application turns Esc into a call to stop. setRunning turns the cursor, the filter and the timer
 * on and off together and ignores repeated calls, so each one is undone exactly once, also from
 * the destructor.
 */
#include "platform/longwork.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

LongWork::LongWork(QObject* parent, std::function<bool()> slice, std::function<void()> stop,
                   std::function<void()> done)
    : QObject(parent),
      slice_(std::move(slice)),
      stop_(std::move(stop)),
      done_(std::move(done)),
      timer_(new QTimer(this)) {
  // With interval 0, the timer gives one slice each time the event loop has handled its pending
  // events.
  timer_->setInterval(0);
  connect(timer_, &QTimer::timeout, this, [this] { runSlice(); });
}

LongWork::~LongWork() { setRunning(false); }

void LongWork::setRunning(bool on) {
  if (on == running_) return;
  running_ = on;
  if (on) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::instance()->installEventFilter(this);
    timer_->start();
  } else {
    timer_->stop();
    QCoreApplication::instance()->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
  }
}

void LongWork::start() { setRunning(true); }

void LongWork::runSlice() {
  // After stop, the slice itself reports that no work is left; done still runs.
  if (!running_ || slice_()) return;
  setRunning(false);
  done_();
}

void LongWork::finishNow() {
  while (running_) runSlice();
}

void LongWork::abandon() {
  if (!running_) return;
  stop_();
  setRunning(false);
}

bool LongWork::eventFilter(QObject*, QEvent* e) {
  // Every key press of the program passes here while the work runs.
  if (running_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    stop_();
    // Esc is consumed, so no window acts on it as well.
    return true;
  }
  return false;
}
