// The busy cursor over a command that may take a while (on a large
// document): shown for the helper's lifetime, over every window of the
// program. Message boxes shown meanwhile still show the arrow.
#pragma once

#include <QCursor>
#include <QGuiApplication>

class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};
