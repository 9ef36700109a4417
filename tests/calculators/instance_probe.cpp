// Starts the keypad calculator as the program does and reports on standard
// output what its load step did: every message box (prompt|title|style) and
// whether the program ended there ("ended") or went on ("running").
#include "calculators/form1.h"
#include "platform/application.h"
#include "platform/msgbox.h"
#include "shell/forms.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvalis"));
  QApplication::setOrganizationName(QStringLiteral("Orvalis"));
  msgbox::setPresenter([](const MsgBoxRequest& r) {
    std::printf("%s|%s|%d\n", qPrintable(r.prompt), qPrintable(r.title), r.style);
    return r.defaultAnswer();
  });
  bool ended = false;
  App::setEndHandler([&ended] { ended = true; });
  Forms::get<Form1>();
  std::printf("%s\n", ended ? "ended" : "running");
  std::fflush(stdout);
  return 0;
}
