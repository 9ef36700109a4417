// The message the file service shows when a write fails.
#pragma once

#include <QString>

#include <cerrno>
#include <cstring>

// "The file could not be written:", the file, and the system's words for the
// error that stopped it.
inline QString NotWrittenMessage(const QString& path, int error) {
  return QStringLiteral("The file could not be written:\n") + path + QLatin1Char('\n') +
         QString::fromLocal8Bit(std::strerror(error));
}
