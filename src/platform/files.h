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
// beside it, is synced, and then takes the file's place, and the folder is
// synced after. A file the user may not write is not replaced. A failure
// shows the program's message naming the file and the system's reason, and
// returns false; the old file stays as it was. A symbolic link keeps pointing
// at the file it names, which is replaced; an existing file keeps its
// permissions (and its owner and group, as far as the user may give them).
bool WriteAll(const QString& path, const QByteArray& data);

// Adds data at the end of the file (created when missing) and syncs it. The
// old content is never rewritten, so the cost does not grow with the file; a
// write that fails midway is cut back to the old length, and a failure
// (a file the user may not write among them) is told as for WriteAll.
bool Append(const QString& path, const QByteArray& data);

// The message a failed write shows: the file, and the system's reason.
void TellNotWritten(const QString& path, const QString& reason);

// A writer holds a lock on its temporary file from its creation until it
// takes the file's place. Both writers first remove, from the folder they
// write into, what a write stopped in the middle left behind: the temporary
// files that only this service makes (a file's name, ".orvalis-", six letters
// or digits, ".tmp") and that no live writer holds. Where that would be
// longer than the longest name the folder takes, the temporary bears as many
// whole characters of the file's name as fit, so every file that can be
// named can be written.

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

// Tests: answers in place of the system whether the user may write an
// existing file (0, or the error number that refuses it, such as EACCES);
// nullptr asks the system again.
void setWriteCheckForTesting(std::function<int(const QString& file)> check);

// The steps of a write that tests may watch.
enum class Step {
  Synced,        // the data is on disk in the file written, which is still open:
                 // WriteAll's temporary before it takes the file's place, or the
                 // file Append added to; path: that file
  FolderSynced,  // the folder was synced after a file took another's place or was
                 // made; path: the folder
};
// Tests: called at each step of every write; nullptr ends it.
void setStepHookForTesting(std::function<void(Step step, const QString& path)> hook);

// Tests: called with the path of every file ReadAll or ReadPlainText reads;
// nullptr ends it.
void setReadObserverForTesting(std::function<void(const QString& path)> observer);

}  // namespace files
