#include "graph/historylog.h"

QString HistoryLog::read() {
  encoding_ = files::Encoding::Utf8;
  std::optional<QString> text = files::ReadPlainText(path_, &encoding_);
  seen_ = files::StampOf(path_);
  return text.value_or(QString());
}

HistoryLog::Appended HistoryLog::append(const QString& text) {
  const bool changed = seen_ != files::StampOf(path_);
  if (changed) {
    // Someone else wrote the file: its encoding is found anew.
    encoding_ = files::PlainTextEncoding(files::ReadAll(path_).value_or(QByteArray()));
  }
  if (!files::Append(path_, files::Encode(text, encoding_))) return Appended::Failed;
  seen_ = files::StampOf(path_);
  return changed ? Appended::Changed : Appended::Grown;
}
