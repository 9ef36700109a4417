// The file service: whole writes that fail without harm and are told with
// their reason, files the user may not write kept, the service's dead
// temporaries removed, appends, and plain text read in the encodings the
// program meets.
#include "filesizelimit.h"
#include "filestest.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <random>
#include <set>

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
  expectToldNotWritten(inside, ENOTDIR);
  EXPECT_FALSE(files::Append(inside, "text"));
  expectToldNotWritten(inside, ENOTDIR);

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
    expectToldNotWritten(path, EFBIG);
    EXPECT_EQ(contents(path), "old content") << room;
  }
  {
    FileSizeLimit limit(64);
    written = files::Append(path, QByteArray(4096, 'n'));
  }
  EXPECT_FALSE(written);
  expectToldNotWritten(path, EFBIG);
  EXPECT_EQ(contents(path), "old content");
  EXPECT_EQ(names(), (QStringList{"blocker", "notes.txt"})) << "no temporary is left";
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

TEST_F(FilesTest, AWholeWriteKeepsPermissionsOwnerAndLinks) {
  const QString target = file("real.txt");
  put(target, "old");
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  // Someone else's file (only root may give a file away; others keep their own).
  const bool given = ::chown(QFile::encodeName(target).constData(), 65534, 65534) == 0;
  const struct stat old = statOf(target);
  const QString link = file("link.txt");
  ASSERT_TRUE(QFile::link(target, link));
  EXPECT_TRUE(files::WriteAll(link, "new"));
  EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link still points at the file";
  EXPECT_EQ(contents(target), "new");
  const struct stat now = statOf(target);
  EXPECT_NE(now.st_ino, old.st_ino) << "replaced";
  EXPECT_EQ(now.st_mode, old.st_mode);
  EXPECT_EQ(now.st_uid, old.st_uid) << given;
  EXPECT_EQ(now.st_gid, old.st_gid) << given;
  EXPECT_TRUE(files::Append(link, "er"));
  EXPECT_EQ(contents(target), "newer");
}

// A file the user may not write is neither replaced nor added to: the
// refusal is told with the system's reason, and the file keeps its content,
// its mode, its owner and its place, whichever name it is written by. (The
// tests run as root, whom the system lets write anything: the answer to "may
// the user write it" is the test's here; files_process_test asks the system
// as another user.)
TEST_F(FilesTest, AFileTheUserMayNotWriteIsKept) {
  const QString path = file("notes.txt");
  put(path, "keep");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  const QString link = file("link.txt");
  ASSERT_TRUE(QFile::link(path, link));
  QStringList asked;
  files::setWriteCheckForTesting([&](const QString& f) {
    asked << QFileInfo(f).fileName();
    return QFileInfo(f).fileName() == "notes.txt" ? EACCES : 0;
  });
  const struct stat before = statOf(path);
  const struct {
    const char* name;
    bool (*write)(const QString&, const QByteArray&);
    QString path;
  } writers[] = {
      {"replace", files::WriteAll, path},
      {"append", files::Append, path},
      {"replace by a link", files::WriteAll, link},
      {"append by a link", files::Append, link},
  };
  for (const auto& w : writers) {
    asked.clear();
    EXPECT_FALSE(w.write(w.path, "lost")) << w.name;
    EXPECT_EQ(asked, QStringList{"notes.txt"}) << w.name << ": the file itself is asked about";
    expectToldNotWritten(w.path, EACCES);
    const struct stat after = statOf(path);
    EXPECT_EQ(contents(path), "keep") << w.name;
    EXPECT_EQ(after.st_ino, before.st_ino) << w.name;
    EXPECT_EQ(after.st_mode, before.st_mode) << w.name;
    EXPECT_EQ(after.st_uid, before.st_uid) << w.name;
    EXPECT_EQ(names(), (QStringList{"link.txt", "notes.txt"})) << w.name << ": nothing left";
  }
  // The system's answer is asked only about files that are there.
  asked.clear();
  EXPECT_TRUE(files::WriteAll(file("new.txt"), "made"));
  EXPECT_TRUE(asked.isEmpty());
}

// A write stopped between making its temporary file and putting it in place
// (the program was killed) leaves the temporary behind. The next write into
// that folder, whatever its file, removes every such temporary whose writer
// is gone, and only names that the service itself gives: a file's name,
// ".orvalis-", six letters or digits, ".tmp". Names one character away from
// that, made at random from a seed, stay; so do a folder and a link that
// bear such a name.
TEST_F(FilesTest, DeadTemporariesOfTheServiceGoAtTheNextWriteIntoTheirFolder) {
  const QRegularExpression ours(QStringLiteral(R"(^.+\.orvalis-[A-Za-z0-9]{6}\.tmp$)"));
  std::mt19937 random(20240531);
  const auto pick = [&](const char* from) {
    const std::size_t n = std::strlen(from);
    return from[std::uniform_int_distribution<std::size_t>(0, n - 1)(random)];
  };
  static const char kAlnum[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static const char kAny[] = "aZ09.-_+ ~#tmpTMPorvalis";
  std::set<QString> planted;
  for (int i = 0; i < 400; ++i) {
    QString name;
    const int head = std::uniform_int_distribution<int>(1, 12)(random);
    for (int k = 0; k < head; ++k) name += QLatin1Char(pick("abcXYZ019._-"));
    name += QStringLiteral(".orvalis-");
    for (int k = 0; k < 6; ++k) name += QLatin1Char(pick(kAlnum));
    name += QStringLiteral(".tmp");
    // One character changed, added or taken away; a quarter stay as made.
    const qsizetype at = std::uniform_int_distribution<qsizetype>(0, name.size() - 1)(random);
    switch (i % 4) {
      case 0: name[at] = QLatin1Char(pick(kAny)); break;
      case 1: name.insert(at, QLatin1Char(pick(kAny))); break;
      case 2: name.remove(at, 1); break;
      default: break;
    }
    if (name != QStringLiteral("written.txt")) planted.insert(name);
  }
  QStringList expected{QStringLiteral("written.txt")};
  for (const QString& name : planted) {
    put(file(name), QByteArray(100, 't'));
    if (!ours.match(name).hasMatch()) expected << name;
  }
  ASSERT_GT(expected.size(), 150);
  ASSERT_LT(expected.size(), 300);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.orvalis-abcdef.tmp"));
  ASSERT_TRUE(QFile::link(file("written.txt"), file("link.orvalis-abcdef.tmp")));
  expected << "folder.orvalis-abcdef.tmp"
           << "link.orvalis-abcdef.tmp";
  expected.sort();

  EXPECT_TRUE(files::WriteAll(file("written.txt"), "a"));
  EXPECT_EQ(names(), expected);
  // An append into the folder cleans it the same way.
  put(file("GraphLog.txt.orvalis-aB3dE9.tmp"), QByteArray(8 << 20, 't'));
  EXPECT_TRUE(files::Append(file("written.txt"), "b"));
  EXPECT_EQ(names(), expected);
  EXPECT_EQ(contents(file("written.txt")), "ab");
}

// A temporary's name fits the longest name the folder takes (255 bytes
// here): where the file's name leaves no room for the temporary's 19 bytes,
// it bears as many whole characters of the name's start as fit, never part of
// one. So a name of 255 bytes saves, as do 80 CJK characters (244 bytes). A
// dead temporary of such a name goes at the next write; a name whose file's
// part ends inside a character is none of the service's and stays.
TEST_F(FilesTest, NamesAsLongAsTheFolderTakesAreWritten) {
  ASSERT_EQ(::pathconf(QFile::encodeName(dir_.path()).constData(), _PC_NAME_MAX), 255);
  const QString han(78, QChar(0x6587));  // 234 bytes
  const struct {
    QString name, part;  // the file's name, and the part its temporary bears
  } cases[] = {
      {QString(255, QLatin1Char('n')), QString(236, QLatin1Char('n'))},
      {han + QString(2, QChar(0x6587)) + QStringLiteral(".txt"), han},
      // é is two bytes: the 236th byte is the second of one
      {QString(235, QLatin1Char('m')) + QString(5, QChar(0xE9)), QString(235, QLatin1Char('m'))},
      {QString(236, QLatin1Char('w')), QString(236, QLatin1Char('w'))},
  };
  QString temporary;
  files::setStepHookForTesting([&](files::Step step, const QString& p) {
    if (step == files::Step::Synced) temporary = QFileInfo(p).fileName();
  });
  for (const auto& c : cases) {
    EXPECT_TRUE(files::WriteAll(file(c.name), "saved")) << c.name.size();
    EXPECT_EQ(contents(file(c.name)), "saved");
    const QRegularExpression ours(QRegularExpression::escape(c.part) +
                                  QStringLiteral(R"(\.orvalis-[A-Za-z0-9]{6}\.tmp)"));
    EXPECT_TRUE(ours.match(temporary).hasMatch()) << temporary.toStdString();
    EXPECT_LE(QFile::encodeName(temporary).size(), 255);
  }
  EXPECT_TRUE(boxes_.shown().empty());

  const QByteArray start = QFile::encodeName(file(han));
  const QByteArray dead = start + ".orvalis-aB3dE9.tmp";
  const QByteArray near = start + "\xE6\x96" + ".orvalis-aB3dE9.tmp";
  for (const QByteArray& name : {dead, near}) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ::close(fd);
  }
  EXPECT_TRUE(files::WriteAll(file(QStringLiteral("a.txt")), "a"));
  EXPECT_NE(::access(dead.constData(), F_OK), 0);
  EXPECT_EQ(::access(near.constData(), F_OK), 0);
}

// Every write is synced: the file's data before it takes the old one's place,
// then the folder, once the new name is in it.
TEST_F(FilesTest, EveryWriteSyncsTheDataThenTheFolder) {
  QStringList seen, written;
  files::setWriteObserverForTesting([&](const QString& p) { written << QFileInfo(p).fileName(); });
  files::setStepHookForTesting([&](files::Step step, const QString& p) {
    if (step == files::Step::Synced) {
      seen << "synced " + QFileInfo(p).fileName().replace(QRegularExpression("-\\w{6}\\."), "-*.");
    } else {
      seen << "folder synced" + QString(p == dir_.path() ? "" : " (another)") + ", a.txt holds " +
                  contents(file("a.txt"));
    }
  });
  put(file("a.txt"), "0");
  EXPECT_TRUE(files::WriteAll(file("a.txt"), "1"));
  EXPECT_EQ(seen, (QStringList{"synced a.txt.orvalis-*.tmp", "folder synced, a.txt holds 1"}));
  seen.clear();
  EXPECT_TRUE(files::Append(file("b.txt"), "2"));
  EXPECT_EQ(seen, (QStringList{"synced b.txt", "folder synced, a.txt holds 1"})) << "a new name";
  seen.clear();
  EXPECT_TRUE(files::Append(file("b.txt"), "3"));
  EXPECT_EQ(seen, QStringList{"synced b.txt"}) << "no new name: the folder is as it was";
  EXPECT_FALSE(files::WriteAll(file("missing/c.txt"), "4"));
  boxes_.clear();
  EXPECT_EQ(written, (QStringList{"a.txt", "b.txt", "b.txt"})) << "once per write, not on failure";
}

namespace {
// Closes this process's descriptor of a file, so that the writer's own close
// of it fails afterwards.
void closeDescriptorOf(const QString& path) {
  const QDir fds(QStringLiteral("/proc/self/fd"));
  for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
    if (QFile::symLinkTarget(fds.filePath(fd)) == path) ::close(fd.toInt());
}
}  // namespace

// Once the data is synced, a close that fails loses nothing: the write is not
// told as failed.
TEST_F(FilesTest, ACloseThatFailsAfterTheSyncLosesNothing) {
  files::setStepHookForTesting([](files::Step step, const QString& p) {
    if (step == files::Step::Synced) closeDescriptorOf(p);
  });
  put(file("a.txt"), "old");
  EXPECT_TRUE(files::WriteAll(file("a.txt"), "new"));
  EXPECT_TRUE(files::Append(file("a.txt"), "er"));
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_EQ(contents(file("a.txt")), "newer");
  EXPECT_EQ(names(), QStringList{"a.txt"});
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
