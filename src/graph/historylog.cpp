#include "graph/historylog.h"

#include <QFileInfo>

HistoryLog::Seen HistoryLog::look() const {
  const QFileInfo info(path_);
  if (!info.isFile()) return Seen{0, QDateTime()};
  return Seen{info.size(), info.lastModified()};
}

QString HistoryLog::read() {
  encoding_ = files::Encoding::Utf8;
  std::optional<QString> text = files::ReadPlainText(path_, &encoding_);
  seen_ = look();
  return text.value_or(QString());
}

HistoryLog::Appended HistoryLog::append(const QString& text) {
  const Seen now = look();
  const bool changed = now.size != seen_.size || now.modified != seen_.modified;
  if (changed) {
    // Someone else wrote the file: its encoding is found anew.
    encoding_ = files::PlainTextEncoding(files::ReadAll(path_).value_or(QByteArray()));
  }
  if (!files::Append(path_, files::Encode(text, encoding_))) return Appended::Failed;
  seen_ = look();
  return changed ? Appended::Changed : Appended::Grown;
}
