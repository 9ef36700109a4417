// The program's folder chosen as the program chooses it at start, among a
// folder the test gives for the executable's and a per-user data folder of
// the test's own; the folder the test used before comes back when it ends.
#pragma once

#include "platform/application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class ChosenProgramFolder {
 public:
  explicit ChosenProgramFolder(const QString& exeDir)
      : before_(App::path()), dataHome_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
    App::setPathForTesting(QString());
    App::setExeDirForTesting(exeDir);
  }
  ~ChosenProgramFolder() {
    App::setExeDirForTesting(QString());
    App::setPathForTesting(before_);
    if (dataHome_.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", dataHome_);
  }
  ChosenProgramFolder(const ChosenProgramFolder&) = delete;
  ChosenProgramFolder& operator=(const ChosenProgramFolder&) = delete;

  // The per-user data folder the program takes when the executable's
  // folder cannot be written.
  QString perUser() const { return home_.filePath(QStringLiteral("Orvalis/Orvalis")); }
  // Whether nothing at all was put in the per-user data place.
  bool perUserUntouched() const { return QDir(home_.path()).isEmpty(); }

 private:
  QString before_;
  QTemporaryDir home_;
  QByteArray dataHome_;
};
