// Reading and writing the program's files. Every file the program writes goes
// through here, so a failed write is told the same way everywhere and never
// costs what the file held before.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace files {

// Replaces the file whole or not at all: the data goes into a temporary file
// beside it, is synced, and then takes the file's place. A failure shows the
// program's message naming the file and returns false; the old file stays as
// it was. A symbolic link keeps pointing at the file it names, which is
// replaced; an existing file keeps its permissions.
bool WriteAll(const QString& path, const QByteArray& data);

// Adds data at the end of the file (created when missing) and syncs it. The
// old content is never rewritten, so the cost does not grow with the file; a
// write that fails midway is cut back to the old length, and the failure is
// told as for WriteAll.
bool Append(const QString& path, const QByteArray& data);

// Both writers first remove what a write of the same file left behind when
// the program was stopped in the middle of it: temporary files that only
// this service makes (the file's name, ".orvalis-", six letters or digits,
// ".tmp").

// The bytes of a file; nothing when it is not a readable file (no message).
std::optional<QByteArray> ReadAll(const QString& path);

// What a file looks like on disk: which file it is, its size and the time it
// was last changed. A write by anyone gives another stamp; a missing file has
// the empty one.
struct Stamp {
  bool exists = false;
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = 0;
  qint64 seconds = 0;
  qint64 nanoseconds = 0;
  bool operator==(const Stamp&) const = default;
};
Stamp StampOf(const QString& path);

// The encodings a plain-text file is read in.
enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

// The encoding of a plain-text file's bytes: by its byte-order mark (UTF-8,
// UTF-16 LE or BE), else UTF-8 when they are valid UTF-8, else Windows-1252.
Encoding PlainTextEncoding(QByteArrayView bytes);

// A plain-text file decoded in its encoding (above); every line ends in
// "\n". Nothing when the file cannot be read (no message). The encoding found
// goes to *found when given.
std::optional<QString> ReadPlainText(const QString& path, Encoding* found = nullptr);

// Text as bytes of an encoding, without a byte-order mark: what is appended
// to a file in that encoding. A character Windows-1252 has no byte for
// becomes "?".
QByteArray Encode(const QString& text, Encoding encoding);

// Tests: called with the path of every file written and synced (once per
// WriteAll or Append that succeeded); nullptr ends it.
void setWriteObserverForTesting(std::function<void(const QString& path)> observer);

}  // namespace files
