#include "platform/files.h"

#include "platform/msgbox.h"
#include "platform/rtfcodepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace files {

namespace {

std::function<void(const QString&)>& observer() {
  static std::function<void(const QString&)> o;
  return o;
}

void tellNotWritten(const QString& path) {
  MsgBox(QStringLiteral("The file could not be written:") + QLatin1Char('\n') + path,
         vbExclamation);
}

void written(const QString& path) {
  if (observer()) observer()(path);
}

// ---- the service's own temporary files -------------------------------------------------

const QString kTempMark = QStringLiteral(".orvalis-");
const QString kTempEnd = QStringLiteral(".tmp");
constexpr int kTempLetters = 6;

bool isAsciiLetterOrDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// Whether name is one of our temporaries of the file called fileName.
bool isTemporaryOf(const QString& name, const QString& fileName) {
  const qsizetype head = fileName.size() + kTempMark.size();
  if (name.size() != head + kTempLetters + kTempEnd.size()) return false;
  if (!name.startsWith(fileName) || !name.endsWith(kTempEnd)) return false;
  if (QStringView(name).sliced(fileName.size(), kTempMark.size()) != kTempMark) return false;
  for (qsizetype i = head; i < head + kTempLetters; ++i)
    if (!isAsciiLetterOrDigit(name[i])) return false;
  return true;
}

void removeStaleTemporaries(const QString& path) {
  const QFileInfo info(path);
  const QDir dir = info.absoluteDir();
  const QString fileName = info.fileName();
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names)
    if (isTemporaryOf(name, fileName)) QFile::remove(dir.filePath(name));
}

// The file a path names: a symbolic link is followed to its target.
QString resolved(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// ---- plain POSIX steps, each true when it worked ---------------------------------------

bool writeFully(int fd, const QByteArray& data) {
  const char* p = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

bool syncFile(int fd) {
  while (::fsync(fd) != 0)
    if (errno != EINTR) return false;
  return true;
}

// Creates a new temporary file beside target; -1 when none can be made.
int createTemporary(const QString& target, QByteArray* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    QString letters;
    for (int i = 0; i < kTempLetters; ++i) {
      static const char kAlphabet[] =
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
      letters += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(62)]);
    }
    *name = QFile::encodeName(target + kTempMark + letters + kTempEnd);
    const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// ---- plain text ---------------------------------------------------------------------------

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes) {
  QStringDecoder d(encoding, QStringConverter::Flag::Stateless);
  return d.decode(bytes);
}

// The encoding a byte-order mark names, if any.
std::optional<Encoding> markedEncoding(QByteArrayView bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return Encoding::Utf8Bom;
  if (bytes.startsWith("\xFF\xFE")) return Encoding::Utf16LE;
  if (bytes.startsWith("\xFE\xFF")) return Encoding::Utf16BE;
  return std::nullopt;
}

// Decodes in the encoding the bytes have, found on the way (one pass for UTF-8).
QString decodePlainText(QByteArrayView bytes, Encoding& encoding) {
  QString text;
  const std::optional<Encoding> marked = markedEncoding(bytes);
  encoding = marked.value_or(Encoding::Utf8);
  switch (encoding) {
    case Encoding::Utf8Bom: text = decodeWith(QStringConverter::Utf8, bytes.sliced(3)); break;
    case Encoding::Utf16LE: text = decodeWith(QStringConverter::Utf16LE, bytes.sliced(2)); break;
    case Encoding::Utf16BE: text = decodeWith(QStringConverter::Utf16BE, bytes.sliced(2)); break;
    case Encoding::Utf8:
    case Encoding::Windows1252: {
      QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
      text = utf8.decode(bytes);
      if (utf8.hasError()) {
        encoding = Encoding::Windows1252;
        text = rtf::detail::decodeCp1252(bytes);
      }
      break;
    }
  }
  // CR LF and a lone CR become LF, in one pass (a replace per line break
  // would move the rest of a long text each time).
  QChar* out = text.data();
  const QChar* in = out;
  const QChar* const end = out + text.size();
  while (in != end) {
    const QChar c = *in++;
    if (c == QLatin1Char('\r')) {
      *out++ = QLatin1Char('\n');
      if (in != end && *in == QLatin1Char('\n')) ++in;
    } else {
      *out++ = c;
    }
  }
  text.truncate(out - text.constData());
  return text;
}

QByteArray encodeCp1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
      out += char(u);
    } else if (const char b = rtf::detail::toCp1252(c)) {
      out += b;
    } else {
      // A byte 1252 leaves undefined reads back as itself.
      const char own = char(u);
      const bool itself =
          u < 0x100 && rtf::detail::decodeCp1252(QByteArrayView(&own, 1)) == QString(c);
      out += itself ? own : '?';
    }
  }
  return out;
}

}  // namespace

std::optional<QByteArray> ReadAll(const QString& path) {
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray data = f.readAll();
  if (f.error() != QFileDevice::NoError) return std::nullopt;
  return data;
}

Stamp StampOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return Stamp{};
  return Stamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

bool WriteAll(const QString& path, const QByteArray& data) {
  const QString target = resolved(path);
  removeStaleTemporaries(target);
  QByteArray temporary;
  const int fd = createTemporary(target, &temporary);
  bool ok = fd >= 0;
  if (ok) {
    // The file written keeps the permissions of the one it replaces.
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    // Checked before the new file takes the old one's place: a write that
    // stops midway (a full disk) never replaces anything.
    ok = writeFully(fd, data) && syncFile(fd);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.constData(), QFile::encodeName(target).constData()) == 0;
    if (!ok) ::unlink(temporary.constData());
  }
  if (!ok) {
    tellNotWritten(path);
    return false;
  }
  written(path);
  return true;
}

bool Append(const QString& path, const QByteArray& data) {
  const QString target = resolved(path);
  removeStaleTemporaries(target);
  const QByteArray name = QFile::encodeName(target);
  bool created = false;
  int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = fd >= 0;
  }
  struct stat before {};
  bool ok = fd >= 0 && ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
  if (ok) {
    ok = writeFully(fd, data) && syncFile(fd);
    // What a failed write added goes again: the file is what it was.
    if (!ok && ::ftruncate(fd, before.st_size) == 0) syncFile(fd);
  }
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  if (!ok) {
    if (created) ::unlink(name.constData());
    tellNotWritten(path);
    return false;
  }
  written(path);
  return true;
}

Encoding PlainTextEncoding(QByteArrayView bytes) {
  if (const std::optional<Encoding> marked = markedEncoding(bytes)) return *marked;
  return bytes.isValidUtf8() ? Encoding::Utf8 : Encoding::Windows1252;
}

std::optional<QString> ReadPlainText(const QString& path, Encoding* found) {
  const std::optional<QByteArray> data = ReadAll(path);
  if (!data) return std::nullopt;
  Encoding encoding;
  QString text = decodePlainText(*data, encoding);
  if (found) *found = encoding;
  return text;
}

QByteArray Encode(const QString& text, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom: return text.toUtf8();
    case Encoding::Utf16LE: {
      QStringEncoder e(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
      return e.encode(text);
    }
    case Encoding::Utf16BE: {
      QStringEncoder e(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
      return e.encode(text);
    }
    case Encoding::Windows1252: return encodeCp1252(text);
  }
  return text.toUtf8();
}

void setWriteObserverForTesting(std::function<void(const QString&)> o) {
  observer() = std::move(o);
}

}  // namespace files
