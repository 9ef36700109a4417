#include "shell/forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>

namespace {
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

bool Form::unloadSelf() { return unloader_ ? unloader_() : true; }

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
  flushDeletes();
}

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace Forms
