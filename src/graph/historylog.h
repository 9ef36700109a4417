// Graph Mode's function history file: read whole when the window loads and
// after the history is cleared, then grown by the lines of each draw. An
// append writes only the new lines, in the encoding the file already has, so
// a long history costs a draw no more than an empty one.
//
//   HistoryLog log(App::path() + "/GraphLog.txt");
//   box->setPlainText(log.read());
//   if (log.append(lines) == HistoryLog::Appended::Grown) box->appendText(lines);
#pragma once

#include <QString>

#include <optional>

#include "platform/files.h"

class HistoryLog {
 public:
  explicit HistoryLog(QString path = QString()) : path_(std::move(path)) {}
  const QString& path() const { return path_; }

  // The whole file as text, lines ended by "\n" ("" when it is missing or
  // cannot be read). Its encoding is kept for the appends that follow.
  QString read();

  enum class Appended {
    Grown,    // the file is what read() and the appends since gave, plus the text
    Changed,  // the text was appended, but the file had been changed by others
              // meanwhile, or its end completed (below): read it again for the
              // whole of it
    Failed,   // nothing was added (the failure was told)
  };
  // Appends text (lines ended by CR LF) in the file's encoding; a new file is
  // UTF-8. A UTF-16 file of an odd length gets a zero byte first, so that the
  // text starts on a whole character and the old bytes stay untouched.
  Appended append(const QString& text);

 private:
  QString path_;
  files::Encoding encoding_ = files::Encoding::Utf8;
  // What the file looked like after the last read or append (nothing yet).
  std::optional<files::Stamp> seen_;
};
