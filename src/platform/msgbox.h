// Message boxes and the input box, told by text, icon, buttons, default
// button and title. The logic layer calls these; the program installs a
// presenter that shows real dialogs, tests install one that answers.
#pragma once

#include <QString>

#include <functional>
#include <vector>

// Button sets, icons and default buttons, combined with | as in the classic API.
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbCritical = 16,  // stop icon
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};

// Answers.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

struct MsgBoxRequest {
  QString prompt;
  int style = vbOKOnly;
  QString title;  // never empty: the application's title when none was given

  int buttons() const { return style & 7; }
  int icon() const { return style & 0x70; }
  // 1-based index of the default button.
  int defaultButton() const {
    return (style & vbDefaultButton3) ? 3 : (style & vbDefaultButton2) ? 2 : 1;
  }
  // The answer that the default button gives.
  int defaultAnswer() const;
};

struct InputBoxRequest {
  QString prompt;
  QString title;
  QString defaultText;
};

// Shows a message box and returns the answer. With no presenter installed it
// answers with the default button.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// Shows an input box; returns the text typed, or an empty text on Cancel.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

namespace msgbox {

using Presenter = std::function<int(const MsgBoxRequest&)>;
using InputPresenter = std::function<QString(const InputBoxRequest&)>;

// Installs the presenter (the program's dialogs, or a test's answerer).
// Returns the previous one.
Presenter setPresenter(Presenter p);
InputPresenter setInputPresenter(InputPresenter p);

// Every box shown since the last clear, in order (for tests and diagnostics).
const std::vector<MsgBoxRequest>& shown();
void clearShown();

}  // namespace msgbox
