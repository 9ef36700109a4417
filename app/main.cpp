#include "calculators/form1.h"
#include "platform/application.h"
#include "shell/forms.h"
#include "shell/program.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
  Q_INIT_RESOURCE(orvalis);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvalis"));
  QApplication::setOrganizationName(QStringLiteral("Orvalis"));
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvalis.svg")));
  // The program's folder is chosen now, for the whole run.
  App::path();
  program::installDialogs();
  program::install();

  // The keypad calculator is the first window; its load step checks for a
  // running instance and ends the program when there is one.
  bool ended = false;
  App::setEndHandler([&ended] {
    ended = true;
    QCoreApplication::exit(0);
  });
  Forms::get<Form1>();
  if (ended) return 0;
  Forms::show<Form1>();
  return QApplication::exec();
}
