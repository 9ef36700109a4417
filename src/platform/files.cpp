#include "platform/files.h"

#include "platform/msgbox.h"
#include "platform/rtfcodepage.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace files {

namespace {

struct Hooks {
  std::function<void(const QString&)> written, read;
  std::function<void(Step, const QString&)> step;
  std::function<int(const QString&)> writeCheck;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

// The system's words for an error number.
QString reasonOf(int error) {
  char buffer[256];
  return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

void tellNotWritten(const QString& path, int error) { TellNotWritten(path, reasonOf(error)); }

void written(const QString& path) {
  if (hooks().written) hooks().written(path);
}

void reached(Step step, const QByteArray& path) {
  if (hooks().step) hooks().step(step, QFile::decodeName(path));
}

// 0 when the user may write the existing file, else the error that refuses it.
int writeRefusal(const QByteArray& file) {
  if (hooks().writeCheck) return hooks().writeCheck(QFile::decodeName(file));
  return ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The file a path names: a symbolic link is followed to its target.
QString resolved(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

QByteArray folderOf(const QString& file) {
  return QFile::encodeName(QFileInfo(file).absolutePath());
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// ---- the service's own temporary files -------------------------------------------------

constexpr std::string_view kTempMark = ".orvalis-";
constexpr std::string_view kTempEnd = ".tmp";
constexpr std::size_t kTempLetters = 6;
// What a temporary's name adds to the file's part.
constexpr std::size_t kTempTail = kTempMark.size() + kTempLetters + kTempEnd.size();

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether a name in a folder is one this service gives its temporaries: a
// file's name (whole characters of its start, where the whole name would be
// too long), the mark, six letters or digits, the end.
bool isServiceTemporary(std::string_view name) {
  if (name.size() <= kTempTail) return false;
  const std::string_view t = name.substr(name.size() - kTempTail);
  if (!t.starts_with(kTempMark) || !t.ends_with(kTempEnd)) return false;
  for (const char c : t.substr(kTempMark.size(), kTempLetters))
    if (!isAsciiLetterOrDigit(c)) return false;
  const std::string_view file = name.substr(0, name.size() - kTempTail);
  return QByteArrayView(file.data(), qsizetype(file.size())).isValidUtf8();
}

// The longest name the folder takes, in bytes.
std::size_t longestName(const QByteArray& folder) {
  const long n = ::pathconf(folder.constData(), _PC_NAME_MAX);
  return n > 0 ? static_cast<std::size_t>(n) : 255;
}

// The part of a file's name (UTF-8) that its temporaries bear: the whole name
// where the temporary's name fits the folder's longest, else as many whole
// characters of its start as fit (one at least).
QByteArray temporaryPart(const QByteArray& name, std::size_t longest) {
  const std::size_t room = longest > kTempTail ? longest - kTempTail : 0;
  if (name.size() <= qsizetype(room)) return name;
  const auto continues = [&](qsizetype i) { return (uchar(name[i]) & 0xC0) == 0x80; };
  qsizetype cut = qsizetype(room);
  while (cut > 0 && continues(cut)) --cut;
  if (cut == 0)  // not even the first character fits: it alone
    for (cut = 1; cut < name.size() && continues(cut); ++cut) {}
  return name.left(cut);
}

enum class Lock { Taken, Held, Unsupported };

// Takes the lock a writer holds on its temporary, without waiting: Held when
// someone else holds it, Unsupported where the file system has no locks.
Lock tryLock(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? Lock::Held : Lock::Unsupported;
  }
  return Lock::Taken;
}

// Removes the temporaries in the folder whose writers are gone: a writer
// holds the lock on its temporary until it takes its file's place, so a
// temporary whose lock can be taken was left by a write that was stopped.
// What cannot be opened, is not a plain file, or was put in the name's place
// meanwhile stays.
void removeDeadTemporaries(const QByteArray& folder) {
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return;
  const int dfd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (!isServiceTemporary(name)) continue;
    const int fd = ::openat(dfd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && tryLock(fd) == Lock::Taken &&
        ::fstatat(dfd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named))
      ::unlinkat(dfd, name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// ---- plain POSIX steps, each true when it worked (errno tells why not) -------------------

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

// Makes a new name or a removed one last: the folder's entry is synced. A
// folder that cannot be synced changes nothing: the file's data is on disk.
void syncFolder(const QByteArray& folder) {
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (syncFile(fd)) reached(Step::FolderSynced, folder);
  ::close(fd);
}

// Creates a new temporary file beside target and locks it; -1 (errno telling
// why) when none can be made.
int createTemporary(const QString& target, QByteArray* name) {
  const QByteArray folder = folderOf(target);
  const QByteArray start =
      folder + '/' +
      temporaryPart(QFile::encodeName(QFileInfo(target).fileName()), longestName(folder)) +
      kTempMark.data();
  for (int attempt = 0; attempt < 100; ++attempt) {
    QByteArray letters;
    for (std::size_t i = 0; i < kTempLetters; ++i) {
      static const char kAlphabet[] =
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
      letters += kAlphabet[QRandomGenerator::global()->bounded(62)];
    }
    *name = start + letters + kTempEnd.data();
    const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Between its creation and the lock, another writer's cleanup may have
    // taken the new file for a dead one and removed it: then another name.
    struct stat held {};
    struct stat named {};
    if (tryLock(fd) != Lock::Held && ::fstat(fd, &held) == 0 &&
        ::lstat(name->constData(), &named) == 0 && sameFile(held, named))
      return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// The new file takes the old one's permissions, and its owner and group as
// far as the user may give them (the group alone when not the owner).
void keepModeAndOwner(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  ::fchmod(fd, old.st_mode & 07777);
}

// Puts data in target's place through a locked temporary; 0 or the error.
int replaceFile(const QString& target, const QByteArray& data) {
  const QByteArray file = QFile::encodeName(target);
  struct stat old {};
  const bool exists = ::stat(file.constData(), &old) == 0;
  if (exists) {
    if (const int refusal = writeRefusal(file)) return refusal;
  }
  QByteArray temporary;
  const int fd = createTemporary(target, &temporary);
  if (fd < 0) return errno;
  if (exists) keepModeAndOwner(fd, old);
  // Checked before the new file takes the old one's place: a write that stops
  // midway (a full disk) never replaces anything.
  bool ok = writeFully(fd, data) && syncFile(fd);
  if (ok) reached(Step::Synced, temporary);
  ok = ok && ::rename(temporary.constData(), file.constData()) == 0;
  const int error = ok ? 0 : errno;
  if (ok) syncFolder(folderOf(target));
  else ::unlink(temporary.constData());
  // The lock goes with the descriptor, once the temporary's name is gone. The
  // data was synced: a close that fails now loses nothing.
  ::close(fd);
  return error;
}

// Adds data at target's end; 0 or the error.
int appendToFile(const QString& target, const QByteArray& data) {
  const QByteArray file = QFile::encodeName(target);
  int fd = -1;
  bool created = false;
  struct stat st {};
  if (::stat(file.constData(), &st) == 0) {
    if (const int refusal = writeRefusal(file)) return refusal;
    fd = ::open(file.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  } else if (errno == ENOENT) {
    fd = ::open(file.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = fd >= 0;
  }
  if (fd < 0) return errno;
  struct stat before {};
  int error = 0;
  if (::fstat(fd, &before) != 0) error = errno;
  else if (!S_ISREG(before.st_mode)) error = EINVAL;
  else if (!writeFully(fd, data) || !syncFile(fd)) {
    error = errno;
    // What a failed write added goes again: the file is what it was.
    if (::ftruncate(fd, before.st_size) == 0) syncFile(fd);
  } else {
    reached(Step::Synced, file);
  }
  // The data was synced: a close that fails now loses nothing.
  ::close(fd);
  if (created) {
    if (error != 0) ::unlink(file.constData());
    syncFolder(folderOf(target));
  }
  return error;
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

void TellNotWritten(const QString& path, const QString& reason) {
  MsgBox(QStringLiteral("The file could not be written:") + QLatin1Char('\n') + path +
             QLatin1Char('\n') + reason,
         vbExclamation);
}

std::optional<QByteArray> ReadAll(const QString& path) {
  if (hooks().read) hooks().read(path);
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
  removeDeadTemporaries(folderOf(target));
  if (const int error = replaceFile(target, data)) {
    tellNotWritten(path, error);
    return false;
  }
  written(path);
  return true;
}

bool Append(const QString& path, const QByteArray& data) {
  const QString target = resolved(path);
  removeDeadTemporaries(folderOf(target));
  if (const int error = appendToFile(target, data)) {
    tellNotWritten(path, error);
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
  hooks().written = std::move(o);
}

void setWriteCheckForTesting(std::function<int(const QString&)> check) {
  hooks().writeCheck = std::move(check);
}

void setStepHookForTesting(std::function<void(Step, const QString&)> hook) {
  hooks().step = std::move(hook);
}

void setReadObserverForTesting(std::function<void(const QString&)> o) {
  hooks().read = std::move(o);
}

}  // namespace files
