// The function history file's appends in the encoding the file has.
#include "graph/historylog.h"

#include "msgboxanswerer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A UTF-16 history cut off inside a character (an odd number of bytes): what
// a draw appends starts on a whole character, so both the old text and the
// new one read back; the old bytes stay as they were, and the window is told
// to read the file again, whose end now reads differently. A history of whole
// characters just grows.
TEST(HistoryLogTest, AnAppendToAUtf16HistoryStartsOnAWholeCharacter) {
  const QString added = QStringLiteral(u"\r\n Y = Café\r\n");
  const struct {
    const char* name;
    QByteArray start;
    files::Encoding encoding;
    QString startText;  // the old text as it reads after the append
    HistoryLog::Appended result;
  } cases[] = {
      {"le, cut",
       QByteArray("\xFF\xFE"
                  "a\0b\0c",
                  7),
       files::Encoding::Utf16LE, QStringLiteral("abc"), HistoryLog::Appended::Changed},
      {"be, cut", QByteArray("\xFE\xFF\0a\0b\0", 7), files::Encoding::Utf16BE,
       QStringLiteral("ab") + QChar(0), HistoryLog::Appended::Changed},
      {"le, mark only and a byte",
       QByteArray("\xFF\xFE"
                  "x",
                  3),
       files::Encoding::Utf16LE, QStringLiteral("x"), HistoryLog::Appended::Changed},
      {"le, whole",
       QByteArray("\xFF\xFE"
                  "a\0b\0",
                  6),
       files::Encoding::Utf16LE, QStringLiteral("ab"), HistoryLog::Appended::Grown},
  };
  const MsgBoxAnswerer boxes;
  for (const auto& c : cases) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GraphLog.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.start);
    f.close();
    HistoryLog log(path);
    log.read();
    EXPECT_EQ(log.append(added), c.result) << c.name;
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith(c.start)) << c.name << ": the old bytes are untouched";
    const QByteArray appended = files::Encode(added, c.encoding);
    EXPECT_TRUE(bytes.endsWith(appended)) << c.name;
    EXPECT_EQ((bytes.size() - appended.size()) % 2, 0) << c.name;
    files::Encoding found{};
    EXPECT_EQ(files::ReadPlainText(path, &found), c.startText + QStringLiteral(u"\n Y = Café\n"))
        << c.name;
    EXPECT_EQ(found, c.encoding) << c.name;
  }
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
