// Reading and writing the program's files. Every file the program writes goes
// through here, so a failed write is told the same way everywhere.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace files {

// Replaces the file whole or not at all: a failure shows the program's message
// naming the file and returns false; the old file stays as it was.
bool WriteAll(const QString& path, const QByteArray& data);

// Appends: the old content (none when the file does not exist) plus data,
// written as WriteAll does. An old file that cannot be read is a failure.
bool Append(const QString& path, const QByteArray& data);

// The bytes of a file; nothing when it is not a readable file (no message).
std::optional<QByteArray> ReadAll(const QString& path);

// A plain-text file, decoded by its byte-order mark (UTF-8, UTF-16 LE or BE),
// else as UTF-8 when it is valid UTF-8, else as Windows-1252; every line ends
// in "\n". Nothing when the file cannot be read (no message).
std::optional<QString> ReadPlainText(const QString& path);

}  // namespace files
