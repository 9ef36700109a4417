// The busy cursor over a command that may take a while (on a large
// document): shown for the helper's lifetime, over every window of the
// program. Message boxes shown meanwhile still show the arrow.
#pragma once

#include <QCursor>
#include <QGuiApplication>

class BusyCursor {
 public:
  // Shown only when asked (a command that is long only for a long text).
  explicit BusyCursor(bool show = true) : shown_(show && qGuiApp) {
    if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~BusyCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool shown_;
};
