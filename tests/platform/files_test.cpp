// The file service: whole writes that fail without harm and are told, appends,
// and plain text read in the encodings the program meets.
#include "platform/files.h"
#include "platform/msgbox.h"

#include "filesizelimit.h"
#include "msgboxanswerer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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

TEST_F(FilesTest, AppendAddsInPlaceWithoutRewritingTheOldContent) {
  const QString path = file("history.txt");
  put(path, "old\r\n");
  const QFileInfo before(path);
  const auto inode = [](const QString& p) {
    struct stat st {};
    return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const ino_t first = inode(path);
  EXPECT_TRUE(files::Append(path, "new\r\n"));
  EXPECT_EQ(contents(path), "old\r\nnew\r\n");
  EXPECT_EQ(inode(path), first) << "the same file grew; it was not replaced";
  // A whole write replaces it.
  EXPECT_TRUE(files::WriteAll(path, "x"));
  EXPECT_NE(inode(path), first);
}

TEST_F(FilesTest, AWholeWriteKeepsPermissionsAndLinks) {
  const QString target = file("real.txt");
  put(target, "old");
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  const QString link = file("link.txt");
  ASSERT_TRUE(QFile::link(target, link));
  EXPECT_TRUE(files::WriteAll(link, "new"));
  EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link still points at the file";
  EXPECT_EQ(contents(target), "new");
  EXPECT_EQ(QFile::permissions(target) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_TRUE(files::Append(link, "er"));
  EXPECT_EQ(contents(target), "newer");
}

// A write stopped between making its temporary file and putting it in place
// leaves the temporary behind; the next write of that file removes it, and
// only what the service itself names so.
TEST_F(FilesTest, StaleTemporariesOfTheServiceAreRemoved) {
  const QString path = file("GraphLog.txt");
  const QStringList ours = {"GraphLog.txt.orvalis-aB3dE9.tmp", "GraphLog.txt.orvalis-ZZZZZZ.tmp"};
  const QStringList others = {"GraphLog.txt.backup",
                              "GraphLog.txt.orvalis-abc.tmp",
                              "GraphLog.txt.orvalis-abcdef.txt",
                              "Other.txt.orvalis-abcdef.tmp",
                              "GraphLog.txt.orvalis-ab+def.tmp",
                              "GraphLog.txt.aBcDeF"};
  auto plant = [&] {
    for (const QString& n : ours + others) put(file(n), QByteArray(4096, 't'));
  };
  auto left = [&] {
    QStringList names = QDir(dir_.path()).entryList(QDir::Files);
    names.removeOne("GraphLog.txt");
    names.sort();
    return names;
  };
  QStringList kept = others;
  kept.sort();
  plant();
  EXPECT_TRUE(files::WriteAll(path, "a"));
  EXPECT_EQ(left(), kept);
  plant();
  EXPECT_TRUE(files::Append(path, "b"));
  EXPECT_EQ(left(), kept);
  EXPECT_EQ(contents(path), "ab");
}

TEST_F(FilesTest, EveryWriteIsSyncedOnce) {
  QStringList seen;
  files::setWriteObserverForTesting([&](const QString& p) { seen << QFileInfo(p).fileName(); });
  files::WriteAll(file("a.txt"), "1");
  files::Append(file("b.txt"), "2");
  files::Append(file("b.txt"), "3");
  files::WriteAll(file("missing/c.txt"), "4");  // fails: nothing written
  boxes_.clear();
  files::setWriteObserverForTesting(nullptr);
  EXPECT_EQ(seen, (QStringList{"a.txt", "b.txt", "b.txt"}));
}

TEST_F(FilesTest, TextIsEncodedAsTheFileItJoins) {
  const QString added = QStringLiteral(u"\r\n Y = Café € K\r\n");
  const struct {
    const char* name;
    QByteArray start;
    files::Encoding encoding;
    QString startText;
  } cases[] = {
      {"utf-8", "caf\xC3\xA9", files::Encoding::Utf8, QStringLiteral(u"café")},
      {"utf-8 mark",
       "\xEF\xBB\xBF"
       "a",
       files::Encoding::Utf8Bom, QStringLiteral("a")},
      {"utf-16 le",
       QByteArray("\xFF\xFE"
                  "a\0",
                  4),
       files::Encoding::Utf16LE, QStringLiteral("a")},
      {"utf-16 be", QByteArray("\xFE\xFF\0a", 4), files::Encoding::Utf16BE, QStringLiteral("a")},
      {"windows-1252", "caf\xE9", files::Encoding::Windows1252, QStringLiteral(u"café")},
      {"ascii", "a", files::Encoding::Utf8, QStringLiteral("a")},
  };
  for (const auto& c : cases) {
    const QString path = file("history.txt");
    put(path, c.start);
    EXPECT_EQ(files::PlainTextEncoding(c.start), c.encoding) << c.name;
    ASSERT_TRUE(files::Append(path, files::Encode(added, c.encoding)));
    files::Encoding after{};
    EXPECT_EQ(files::ReadPlainText(path, &after),
              c.startText + QStringLiteral(u"\n Y = Café € K\n"))
        << c.name;
    EXPECT_EQ(after, c.encoding) << c.name;
  }
  EXPECT_EQ(files::Encode(QStringLiteral(u"a\u0081\u4E2D"), files::Encoding::Windows1252),
            QByteArray("a\x81?"));
}
