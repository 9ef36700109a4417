// The file service with a second writer in a process of its own: a live
// writer's temporary is never removed, a killed writer's goes at the next
// write into its folder; and the system's own answer to a user who may not
// write a file.
#include "filestest.h"

#include <QProcess>

#include <unistd.h>
#include <cerrno>

namespace {

class FilesProcessTest : public FilesTest {
 protected:
  // Starts the second writer; "hold" stops it with its temporary written,
  // whose name it gives.
  void start(QProcess& writer, const QStringList& arguments) {
    writer.start(QStringLiteral(ORVALIS_TEST_WRITER), arguments);
    ASSERT_TRUE(writer.waitForStarted(30000)) << writer.errorString().toStdString();
  }
  static QString heldTemporary(QProcess& writer) {
    while (!writer.canReadLine())
      if (!writer.waitForReadyRead(30000)) return QString();
    return QFile::decodeName(writer.readLine().trimmed());
  }
};

// Two instances share the settings folder. While one holds its temporary
// between writing and renaming it, the other writes the same file and
// another one there: the held temporary stays, and the first write then
// ends as it should. A writer killed while it holds its temporary leaves it
// behind; the next write into the folder, of another file, removes it.
TEST_F(FilesProcessTest, ALiveWritersTemporaryStaysADeadOnesGoes) {
  const QString ini = file("Orvalis.ini");
  put(ini, "old");
  QProcess first;
  start(first, {"hold", ini, "first"});
  const QString held = heldTemporary(first);
  ASSERT_TRUE(held.startsWith(ini + ".orvalis-")) << held.toStdString();
  EXPECT_EQ(contents(held), "first");

  EXPECT_TRUE(files::WriteAll(ini, "second"));
  EXPECT_TRUE(files::Append(file("GraphLog.txt"), "line"));
  EXPECT_TRUE(files::WriteAll(file("Orvalis.ini.orvalis-abcdef.tmp.txt"), "x"));
  EXPECT_EQ(contents(held), "first") << "the live writer's temporary is kept";
  EXPECT_EQ(contents(ini), "second");

  first.write("\n");
  ASSERT_TRUE(first.waitForFinished(30000));
  EXPECT_EQ(first.exitCode(), 0) << first.readAll().toStdString();
  EXPECT_EQ(contents(ini), "first") << "the held write ended as it should";
  EXPECT_FALSE(QFile::exists(held));

  QProcess killed;
  start(killed, {"hold", ini, "lost"});
  const QString left = heldTemporary(killed);
  ASSERT_FALSE(left.isEmpty());
  killed.kill();
  ASSERT_TRUE(killed.waitForFinished(30000));
  EXPECT_EQ(contents(left), "lost") << "a killed write leaves its temporary";
  EXPECT_EQ(contents(ini), "first");
  EXPECT_TRUE(files::Append(file("GraphLog.txt"), "line"));
  EXPECT_FALSE(QFile::exists(left)) << "gone at the next write into the folder";
  EXPECT_EQ(names(),
            (QStringList{"GraphLog.txt", "Orvalis.ini", "Orvalis.ini.orvalis-abcdef.tmp.txt"}));
  EXPECT_TRUE(boxes_.shown().empty());
}

// A user saves over a read-only file of theirs in a folder they may write:
// the system refuses the user, and so does the service, which keeps the file
// and tells why. Here the second writer becomes the user nobody; where that
// is not possible (the tests do not run as root) this process is the user.
TEST_F(FilesProcessTest, AUserMayNotReplaceTheirReadOnlyFile) {
  const QString path = file("notes.txt");
  put(path, "keep");
  const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
  QFile::setPermissions(path, readOnly);
  if (::geteuid() != 0) {
    EXPECT_FALSE(files::WriteAll(path, "lost"));
    expectToldNotWritten(path, EACCES);
    EXPECT_FALSE(files::Append(path, "lost"));
    expectToldNotWritten(path, EACCES);
    EXPECT_EQ(contents(path), "keep");
    EXPECT_EQ(names(), QStringList{"notes.txt"});
    return;
  }
  // The folder is theirs to write, the file is theirs and read-only.
  ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::WriteOther | QFile::ExeOther));
  ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
  const struct stat before = statOf(path);
  for (const char* mode : {"write", "append"}) {
    QProcess user;
    start(user, {mode, path, "lost", "nobody"});
    ASSERT_TRUE(user.waitForFinished(30000));
    if (user.exitCode() == 77) GTEST_SKIP() << "cannot become the user nobody here";
    EXPECT_EQ(user.exitCode(), 1) << mode;
    EXPECT_EQ(QString::fromLocal8Bit(user.readAllStandardOutput()).trimmed(),
              NotWrittenMessage(path, EACCES))
        << mode;
    const struct stat after = statOf(path);
    EXPECT_EQ(contents(path), "keep") << mode;
    EXPECT_EQ(after.st_ino, before.st_ino) << mode;
    EXPECT_EQ(after.st_mode, before.st_mode) << mode;
    EXPECT_EQ(after.st_uid, before.st_uid) << mode;
    EXPECT_EQ(names(), QStringList{"notes.txt"}) << mode;
  }
  // A file of theirs that they may write is replaced as always.
  const QString other = file("other.txt");
  put(other, "old");
  ASSERT_EQ(::chown(QFile::encodeName(other).constData(), 65534, 65534), 0);
  QProcess user;
  start(user, {"write", other, "new", "nobody"});
  ASSERT_TRUE(user.waitForFinished(30000));
  EXPECT_EQ(user.exitCode(), 0);
  EXPECT_EQ(contents(other), "new");
}

}  // namespace
