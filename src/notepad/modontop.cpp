#include "notepad/modontop.h"

#include <QWidget>
#include <QWindow>

namespace modOntop {

namespace {
void setTopmost(QWidget& w, bool on) {
  const Qt::WindowFlags flags =
      on ? w.windowFlags() | Qt::WindowStaysOnTopHint : w.windowFlags() & ~Qt::WindowStaysOnTopHint;
  if (flags == w.windowFlags()) return;
  QWindow* handle = w.windowHandle();
  if (handle && w.isVisible()) {
    // Change the shown window in place: no hiding, no move.
    w.overrideWindowFlags(flags);
    handle->setFlags(flags);
  } else {
    w.setWindowFlags(flags);
  }
}
}  // namespace

void SetOnTop(QWidget& window) { setTopmost(window, true); }
void SetNotOnTop(QWidget& window) { setTopmost(window, false); }

}  // namespace modOntop
