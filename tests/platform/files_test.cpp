// The file service: whole writes that fail without harm and are told, appends,
// and plain text read in the encodings the program meets.
#include "platform/files.h"
#include "platform/msgbox.h"

#include "msgboxanswerer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

namespace {

class FilesTest : public ::testing::Test {
 protected:
  QString file(const QString& name) const { return dir_.filePath(name); }
  static void put(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  static QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  void expectToldNotWritten(const QString& path) {
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt, "The file could not be written:\n" + path);
    EXPECT_EQ(boxes_.last().icon(), vbExclamation);
    boxes_.clear();
  }

  QTemporaryDir dir_;
  MsgBoxAnswerer boxes_;
};

// Lowers the largest file this process may write, so that a write fails
// midway even for a user the file permissions do not stop.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lower = old_;
    lower.rlim_cur = bytes;
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace

TEST_F(FilesTest, WriteAllReplacesTheFileWhole) {
  const QString path = file("notes.txt");
  put(path, "old and longer");
  EXPECT_TRUE(files::WriteAll(path, "new"));
  EXPECT_EQ(contents(path), "new");
  EXPECT_TRUE(files::WriteAll(path, QByteArray()));
  EXPECT_EQ(contents(path), "");
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(FilesTest, AFailedWriteIsToldAndKeepsTheOldFile) {
  // A folder that is a file: nothing can be created in it.
  put(file("blocker"), "x");
  const QString inside = file("blocker/notes.txt");
  EXPECT_FALSE(files::WriteAll(inside, "text"));
  expectToldNotWritten(inside);
  EXPECT_FALSE(files::Append(inside, "text"));
  expectToldNotWritten(inside);

  // A write that fails midway (a full disk) leaves the old content, early or
  // late in a long file.
  const QString path = file("notes.txt");
  put(path, "old content");
  bool written = true;
  for (rlim_t room : {rlim_t(64), rlim_t(100000)}) {
    {
      FileSizeLimit limit(room);
      written = files::WriteAll(path, QByteArray(1 << 20, 'n'));
    }
    EXPECT_FALSE(written) << room;
    expectToldNotWritten(path);
    EXPECT_EQ(contents(path), "old content") << room;
  }
  {
    FileSizeLimit limit(64);
    written = files::Append(path, QByteArray(4096, 'n'));
  }
  EXPECT_FALSE(written);
  expectToldNotWritten(path);
  EXPECT_EQ(contents(path), "old content");
}

TEST_F(FilesTest, AppendAddsToTheOldContentOrStartsTheFile) {
  const QString path = file("log.txt");
  EXPECT_TRUE(files::Append(path, "one\r\n"));
  EXPECT_TRUE(files::Append(path, "two\r\n"));
  EXPECT_EQ(contents(path), "one\r\ntwo\r\n");
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(FilesTest, PlainTextByMarkThenUtf8ThenWindows1252) {
  const struct {
    const char* name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"windows-1252", QByteArray("\x93hi\x94 \x80 caf\xe9"),
       QStringLiteral(u"\u201chi\u201d \u20ac café")},
      {"1252 undefined bytes keep their value", QByteArray("a\x81\x9d"),
       QStringLiteral(u"a\u0081\u009d")},
      {"utf-8 without a mark",
       QByteArray("x\xC2\xB2 \xE2\x88\x9A"
                  "2"),
       QStringLiteral(u"x² √2")},
      {"utf-8 mark", QByteArray("\xEF\xBB\xBF\xE2\x82\xAC"), QStringLiteral(u"€")},
      {"utf-16 le mark", QByteArray("\xFF\xFE\xAC\x20h\0i\0", 8), QStringLiteral(u"€hi")},
      {"utf-16 be mark", QByteArray("\xFE\xFF\x20\xAC\0h\0i", 8), QStringLiteral(u"€hi")},
      {"line endings", QByteArray("a\r\nb\rc\nd"), QStringLiteral("a\nb\nc\nd")},
      {"utf-16 line endings", QByteArray("\xFF\xFEx\0\r\0\n\0y\0", 10), QStringLiteral("x\ny")},
      {"empty", QByteArray(), QString()},
  };
  for (const auto& c : cases) {
    const QString path = file("text.txt");
    put(path, c.bytes);
    const std::optional<QString> text = files::ReadPlainText(path);
    ASSERT_TRUE(text.has_value()) << c.name;
    EXPECT_EQ(*text, c.text) << c.name;
  }
  EXPECT_FALSE(files::ReadPlainText(file("missing.txt")).has_value());
  EXPECT_FALSE(files::ReadPlainText(dir_.path()).has_value()) << "a folder is no text";
  EXPECT_TRUE(boxes_.shown().empty()) << "reading tells nothing";
}
