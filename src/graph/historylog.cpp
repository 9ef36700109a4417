#include "graph/historylog.h"

QString HistoryLog::read() {
  encoding_ = files::Encoding::Utf8;
  std::optional<QString> text = files::ReadPlainText(path_, &encoding_);
  seen_ = files::StampOf(path_);
  return text.value_or(QString());
}

HistoryLog::Appended HistoryLog::append(const QString& text) {
  const files::Stamp before = files::StampOf(path_);
  bool changed = seen_ != before;
  if (changed) {
    // Someone else wrote the file: its encoding is found anew.
    encoding_ = files::PlainTextEncoding(files::ReadAll(path_).value_or(QByteArray()));
  }
  QByteArray bytes = files::Encode(text, encoding_);
  const bool utf16 = encoding_ == files::Encoding::Utf16LE || encoding_ == files::Encoding::Utf16BE;
  if (utf16 && before.size % 2 != 0) {
    // A file cut off inside a character: one zero byte completes it, so the
    // new text starts on a character of its own and the old bytes stay as
    // they are. The old text now reads differently at its end.
    bytes.prepend('\0');
    changed = true;
  }
  if (!files::Append(path_, bytes)) return Appended::Failed;
  seen_ = files::StampOf(path_);
  return changed ? Appended::Changed : Appended::Grown;
}
