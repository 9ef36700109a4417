#include "platform/files.h"

#include "platform/msgbox.h"
#include "platform/rtfcodepage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace files {

namespace {

void tellNotWritten(const QString& path) {
  MsgBox(QStringLiteral("The file could not be written:") + QLatin1Char('\n') + path,
         vbExclamation);
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes) {
  QStringDecoder d(encoding, QStringConverter::Flag::Stateless);
  return d.decode(bytes);
}

// By the byte-order mark, else UTF-8 when valid, else code page 1252.
QString decodePlainText(QByteArrayView bytes) {
  QString text;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    text = decodeWith(QStringConverter::Utf8, bytes.sliced(3));
  } else if (bytes.startsWith("\xFF\xFE")) {
    text = decodeWith(QStringConverter::Utf16LE, bytes.sliced(2));
  } else if (bytes.startsWith("\xFE\xFF")) {
    text = decodeWith(QStringConverter::Utf16BE, bytes.sliced(2));
  } else {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    text = utf8.decode(bytes);
    if (utf8.hasError()) text = rtf::detail::decodeCp1252(bytes);
  }
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

std::optional<QByteArray> ReadAll(const QString& path) {
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray data = f.readAll();
  if (f.error() != QFileDevice::NoError) return std::nullopt;
  return data;
}

bool WriteAll(const QString& path, const QByteArray& data) {
  QSaveFile f(path);
  // The buffer is flushed and checked here: commit alone does not see a write
  // that stops midway (a full disk) and would put the short file in place.
  if (f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush() && f.commit())
    return true;
  tellNotWritten(path);
  return false;
}

bool Append(const QString& path, const QByteArray& data) {
  QByteArray all;
  if (QFileInfo::exists(path)) {
    const std::optional<QByteArray> old = ReadAll(path);
    if (!old) {
      tellNotWritten(path);
      return false;
    }
    all = *old;
  }
  return WriteAll(path, all + data);
}

std::optional<QString> ReadPlainText(const QString& path) {
  const std::optional<QByteArray> data = ReadAll(path);
  if (!data) return std::nullopt;
  return decodePlainText(*data);
}

}  // namespace files
