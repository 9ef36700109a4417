/*
 * Sends message boxes and input boxes through presenters that can be replaced and are held in
 * globals, and records every message box request in order. Without a presenter, MsgBox answers
 * with the default button and InputBox returns the default text.
 */
#include "platform/msgbox.h"

#include "platform/application.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
msgbox::Presenter g_presenter;
msgbox::InputPresenter g_inputPresenter;
std::vector<MsgBoxRequest> g_shown;
}  // namespace

int MsgBoxRequest::defaultAnswer() const {
  const int d = defaultButton();
  switch (buttons()) {
    // For example, vbYesNoCancel | vbDefaultButton2 gives vbNo.
    case vbOKCancel: return d == 2 ? vbCancel : vbOK;
    case vbYesNoCancel: return d == 3 ? vbCancel : d == 2 ? vbNo : vbYes;
    case vbYesNo: return d == 2 ? vbNo : vbYes;
    default: return vbOK;
  }
}

int MsgBox(const QString& prompt, int style, const QString& title) {
  MsgBoxRequest r{prompt, style, title.isEmpty() ? App::title() : title};
  g_shown.push_back(r);
  // The request is recorded before it is answered, whether or not a presenter is installed.
  if (!g_presenter) return r.defaultAnswer();
  // A box asked in the middle of a long command is answered with the arrow.
  const bool busy = QGuiApplication::overrideCursor() != nullptr;
  // The arrow is pushed over the wait cursor and popped afterwards, so the busy cursor comes back
  // for the rest of the command.
  if (busy) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
  const int answer = g_presenter(r);
  if (busy) QGuiApplication::restoreOverrideCursor();
  return answer;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  InputBoxRequest r{prompt, title.isEmpty() ? App::title() : title, defaultText};
  if (g_inputPresenter) return g_inputPresenter(r);
  return defaultText;
}

namespace msgbox {

Presenter setPresenter(Presenter p) {
  // The swap leaves the previous presenter in p, which is then returned.
  std::swap(p, g_presenter);
  return p;
}

InputPresenter setInputPresenter(InputPresenter p) {
  std::swap(p, g_inputPresenter);
  return p;
}

const std::vector<MsgBoxRequest>& shown() { return g_shown; }
void clearShown() { g_shown.clear(); }

}  // namespace msgbox
