// The settings file: its INI text as Qt's settings class reads and writes it,
// written through the file service once per batch, and kept whole when a
// write fails.
#include "platform/settings.h"
#include "platform/files.h"
#include "platform/inifile.h"

#include "filesizelimit.h"
#include "msgboxanswerer.h"
#include "notwritten.h"

#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Reads the whole file as raw bytes; a missing or unreadable file gives an empty array, so the
// size and equality checks below also catch a file that was never written.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keys and texts that take every rule of the INI form.
const std::vector<std::pair<QString, QString>>& trickyValues() {
  // Built on the first call and kept for the run, so every test sees the same keys in the same
  // order.
  static const std::vector<std::pair<QString, QString>> values = [] {
    std::vector<std::pair<QString, QString>> v;
    const QString texts[] = {"255",
                             "",
                             " two  blanks ",
                             "a&b;c=d\"e",
                             "Sin(K)^(1/3)",
                             QStringLiteral(u"ćšž ∫ π"),
                             "a,b",
                             "@at",
                             "@@x",
                             "@Rect(1 2 3 4)",
                             "back\\slash",
                             "tab\there",
                             "nl\nx\r\ny",
                             QString(QChar(0)) + "1",
                             "\x01"
                             "7",
                             "#hash",
                             "[br]",
                             "trail ",
                             "\t lead",
                             "%20",
                             "\x7f"
                             "a",
                             QStringLiteral(u"\u00A0nbsp"),
                             "a\\",
                             "\"quoted\"",
                             "1,5",
                             QStringLiteral(u"\U0001F600 face"),
                             QString(70000, QLatin1Char('K'))};
    // Each text gets its own key v0, v1, … under "Recent Functions", numbered in the order of the
    // array.
    int i = 0;
    for (const QString& t : texts)
      v.emplace_back(QStringLiteral("Recent Functions/v%1").arg(i++), t);
    // Keys outside that one section: a key with no section, an explicit General section, and keys
    // holding spaces, accents, percent signs, brackets, semicolons and extra slashes, which Qt has
    // to escape in section and key names.
    v.emplace_back("Boje/Grid", "-2147483638");
    v.emplace_back("root", "r");
    v.emplace_back("General/x", "1");
    v.emplace_back(QStringLiteral(u"Sec/key with space é;=ć"), "2");
    v.emplace_back("Sec/a%b", "3");
    v.emplace_back("Odd [sec]=;/sub/deeper", "4");
    v.emplace_back("MathPad/Recent1", "/home/u/My Docs/a,b.rtf");
    return v;
  }();
  return values;
}

class SettingsTest : public ::testing::Test {
 protected:
  // Each test gets a fresh empty directory, and the settings code is pointed at a file inside it
  // before the body runs.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath("Orvalis.ini");
    settings::setFileForTesting(path_);
  }
  // Both test hooks are cleared so the next test starts without them; the observer set in
  // ABatchWritesTheFileOnce captures a local of that test by reference.
  void TearDown() override {
    files::setWriteObserverForTesting(nullptr);
    settings::setFileForTesting(QString());
  }

  QTemporaryDir dir_;
  QString path_;
  // Records the message boxes shown during a test; AFailedWriteKeepsTheFile checks through it that
  // the failure is reported once.
  MsgBoxAnswerer boxes_;
};

// Qt writes the values first; then parsing Qt's bytes must give every text back, building the same
// keys from an empty document must give the same bytes, and Qt must read the document's text back
// unchanged.
TEST_F(SettingsTest, TheIniTextIsTheOneQtWrites) {
  {
    // The inner scope ends this QSettings object, which writes the values to disk before the bytes
    // are read.
    QSettings qt(path_, QSettings::IniFormat);
    for (const auto& [key, text] : trickyValues()) qt.setValue(key, text);
  }
  const QByteArray byQt = contents(path_);
  ASSERT_FALSE(byQt.isEmpty());

  // Read: every text comes back from Qt's file.
  const ini::Document read = ini::Document::parse(byQt);
  for (const auto& [key, text] : trickyValues())
    EXPECT_EQ(read.value(key), std::optional<QString>(text)) << key.toStdString();

  // Written from nothing: the same bytes.
  ini::Document made;
  for (const auto& [key, text] : trickyValues()) made.setValue(key, text);
  // Byte equality means the document quotes, escapes and lays out sections exactly as Qt does.
  EXPECT_EQ(made.text(), byQt);
  // And Qt reads ours back.
  QFile::remove(path_);
  // The file is removed first so the QSettings below reads only what the document wrote.
  QFile out(path_);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(made.text());
  out.close();
  QSettings qt(path_, QSettings::IniFormat);
  for (const auto& [key, text] : trickyValues())
    EXPECT_EQ(qt.value(key), QVariant(text)) << key.toStdString();
}

// Lists, byte arrays, rects and numbers stored by Qt: reads give the default or the number's text,
// and saving another key leaves every one as Qt wrote it.
TEST_F(SettingsTest, ValuesThatAreNotTextsStayAsTheyWere) {
  {
    QSettings qt(path_, QSettings::IniFormat);
    qt.setValue("Boje/Ose", QStringList{"1", "2"});
    qt.setValue("Boje/Grid", QByteArray("\x01\x02", 2));
    qt.setValue("Other/Rect", QRect(1, 2, 3, 4));
    qt.setValue("Other/Number", 42);
  }
  // A list or byte array is not a plain text, so the read falls back to the default "0".
  EXPECT_EQ(settings::RegGetSetting("Boje", "Ose", "0"), "0");
  EXPECT_EQ(settings::RegGetSetting("Boje", "Grid", "0"), "0");
  EXPECT_EQ(settings::RegGetSetting("Other", "Number", "0"), "42");

  // This save rewrites the file, which is what could lose the values that are not texts.
  settings::RegSaveSetting("Boje", "Pozadina", "255");
  QSettings qt(path_, QSettings::IniFormat);
  EXPECT_EQ(qt.value("Boje/Ose"), QVariant(QStringList{"1", "2"}));
  EXPECT_EQ(qt.value("Boje/Grid"), QVariant(QByteArray("\x01\x02", 2)));
  EXPECT_EQ(qt.value("Other/Rect"), QVariant(QRect(1, 2, 3, 4)));
  EXPECT_EQ(qt.value("Boje/Pozadina"), QVariant("255"));
}

TEST_F(SettingsTest, ABatchWritesTheFileOnce) {
  int writes = 0;
  // The observer sees every path the file service writes; adding the bool counts only writes to
  // the settings file.
  files::setWriteObserverForTesting([&](const QString& p) { writes += p == path_; });
  {
    const settings::Batch command;
    for (int i = 1; i <= 30; ++i) {
      const settings::Batch inner;  // a batch inside a batch writes nothing of its own
      settings::RegSaveSetting("Recent Functions", QStringLiteral("Recent%1").arg(i),
                               QStringLiteral("f%1").arg(i));
    }
    EXPECT_EQ(writes, 0);
    // A value saved in an unfinished batch is already visible to reads.
    EXPECT_EQ(settings::RegGetSetting("Recent Functions", "Recent7"), "f7") << "read back at once";
  }
  // The single write happens when the outer Batch is destroyed at the closing brace.
  EXPECT_EQ(writes, 1);
  QSettings qt(path_, QSettings::IniFormat);
  EXPECT_EQ(qt.value("Recent Functions/Recent30"), QVariant("f30"));
  // Outside a batch every value is one write.
  settings::RegSaveSetting("Boje", "Grid", "0");
  EXPECT_EQ(writes, 2);
}

// Another writer changes the file between our save and our read; the read sees the change and the
// next save keeps it.
TEST_F(SettingsTest, AFileChangedByOthersIsReadAgain) {
  settings::RegSaveSetting("Boje", "Grid", "1");
  {
    QSettings qt(path_, QSettings::IniFormat);
    qt.setValue("Boje/Ose", "2");
  }
  EXPECT_EQ(settings::RegGetSetting("Boje", "Ose"), "2");
  // This save must merge into the file as it is now, not as it was after the first save, or
  // Boje/Ose would be lost.
  settings::RegSaveSetting("Boje", "Grafik", "3");
  QSettings qt(path_, QSettings::IniFormat);
  EXPECT_EQ(qt.value("Boje/Ose"), QVariant("2")) << "what others wrote is kept";
  EXPECT_EQ(qt.value("Boje/Grid"), QVariant("1"));
}

// A disk with almost no room left: the settings file keeps what it held, the
// failure is told, and the run goes on with the new values.
TEST_F(SettingsTest, AFailedWriteKeepsTheFile) {
  {
    // One batch writes five 200-character values and Grafik together, giving a file over the 1000
    // bytes checked below.
    const settings::Batch command;
    for (int i = 1; i <= 5; ++i)
      settings::RegSaveSetting("Recent Functions", QStringLiteral("Recent%1").arg(i),
                               QString(200, QLatin1Char('K')));
    settings::RegSaveSetting("Boje", "Grafik", "255");
  }
  const QByteArray before = contents(path_);
  ASSERT_GT(before.size(), 1000);
  {
    // While limit lives the rewrite fails, with EFBIG as the expected message below shows.
    FileSizeLimit limit(512);
    settings::RegSaveSetting("Boje", "Grafik", "65280");
  }
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt, NotWrittenMessage(path_, EFBIG));
  // The file holds exactly its earlier bytes, so the failed write left no partial file behind.
  EXPECT_EQ(contents(path_), before);
  // The new value stays in memory for the rest of the run.
  EXPECT_EQ(settings::RegGetSetting("Boje", "Grafik"), "65280");
}

}  // namespace
