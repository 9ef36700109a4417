/*
 * Implements the base window and the registry's reset list. A form centres itself on its first
 * non-spontaneous showing, and a close from the window manager runs its unload hook, so a
 * cancelled unload keeps the window open. Each window type registers one reset on first touch, and
 * resetAll runs them all before destroying pending widgets.
 */
#include "shell/forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

namespace {
// A function-local static, so the list exists before any registration, whatever the order of
// static initialisation.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

Form::Form(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(name);
  setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form() = default;

// A form made outside Forms::get has no unloader and counts as unloaded.
bool Form::unloadSelf() { return unloader_ ? unloader_() : true; }

void Form::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!opensCentred_ || e->spontaneous()) return;
  opensCentred_ = false;  // later showings keep the place the user gave it
  CentreOnScreen(this);
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

void Form::closeEvent(QCloseEvent* e) {
  // Closing by the window manager unloads the window, as its own Exit would.
  if (unloader_ && !unloader_()) {
    e->ignore();
    return;
  }
  e->accept();
}

void FormsDetail::registerReset(std::function<void()> reset) {
  resets().push_back(std::move(reset));
}

namespace Forms {

void resetAll() {
  for (auto& r : resets()) r();
  // The resets only hide and deleteLater their windows; flushing the deferred deletions destroys
  // them now rather than on the next event-loop pass.
  flushDeletes();
}

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace Forms
