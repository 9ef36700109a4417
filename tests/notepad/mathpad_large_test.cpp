// The notepad under large and damaged documents: nothing freezes, nothing is
// lost without a word.
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "mathpadtest.h"
#include "notepad/mathpadsettings.h"
#include "platform/textblocks.h"

std::string diff(const QByteArray& a, const QByteArray& b) {
  qsizetype i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "sizes " + std::to_string(a.size()) + " " + std::to_string(b.size()) +
         " first difference at " + std::to_string(i) + ": " + a.mid(i, 20).toStdString() + " | " +
         b.mid(i, 20).toStdString();
}

// A damaged file opens as far as it can be read, and the user is told, so
// that saving over it is a choice made knowingly.
TEST_F(MathPadTest, DamagedRichTextOpensWithAWord) {
  const QString path = file(QStringLiteral("cut.rtf"));
  writeFile(path, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 readable {\\b bold");
  answerFile(path);
  pad().cmdOpen_Click();
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("readable bold"));
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_TRUE(boxes_.last().prompt.contains(path));
  EXPECT_TRUE(boxes_.last().prompt.contains(QStringLiteral("damaged or incomplete")));
  EXPECT_EQ(pad().windowTitle(), QStringLiteral("MathPad    ") + path);

  // Saving writes a sound file, read back without a word.
  type(QStringLiteral("!"));
  ASSERT_TRUE(pad().mnuSave_Click());
  EXPECT_EQ(boxes_.shown().size(), 1u);
  answerFile(path);
  pad().cmdOpen_Click();
  EXPECT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("!readable bold"));
}

// A line of megabytes without a break opens and takes keystrokes (it is
// held as several blocks, which Qt lays out one by one), and is saved as the
// one line it is, in plain and in rich text.
TEST_F(MathPadTest, LongLineOpensEditsAndSavesWhole) {
  const QString path = file(QStringLiteral("line.txt"));
  const QByteArray line(2'000'000, 'x');
  writeFile(path, line);
  pad().show();
  answerFile(path);
  pad().cmdOpen_Click();
  rt1()->document()->documentLayout()->documentSize();  // laid out whole
  ASSERT_EQ(rt1()->document()->characterCount() - 1 >= line.size(), true);
  QTextCursor c = rt1()->textCursor();
  c.setPosition(1'000'000);
  rt1()->setTextCursor(c);
  QTest::keyClick(rt1(), Qt::Key_A);
  rt1()->document()->documentLayout()->documentSize();
  ASSERT_TRUE(pad().mnuSave_Click());
  QByteArray expected = line;
  expected.insert(textblocks::textOffset(*rt1()->document(), 1'000'000), 'a');
  EXPECT_TRUE(contents(path) == expected) << diff(contents(path), expected);

  const QString rich = file(QStringLiteral("line.rtf"));
  answerFile(rich);
  ASSERT_TRUE(pad().cmdsave_Click());
  const QByteArray saved = contents(rich);
  EXPECT_EQ(saved.count("\\par\n"), 1);
  EXPECT_LT(saved.size(), expected.size() * 1.01);  // the text and a line break now and then
  EXPECT_TRUE(textblocks::plainText(*rt1()->document()).toLatin1() == expected)
      << diff(textblocks::plainText(*rt1()->document()).toLatin1(), expected);
}

// A paragraph mark typed into a long paragraph splits it there, and only there.
TEST_F(MathPadTest, ParagraphMarkInALongParagraphIsKept) {
  const QString path = file(QStringLiteral("words.txt"));
  QByteArray words;
  while (words.size() < 50'000) words += "word ";
  writeFile(path, words);
  answerFile(path);
  pad().cmdOpen_Click();
  ASSERT_GT(rt1()->document()->blockCount(), 1);  // held as several blocks
  QByteArray expected = words;
  for (int at : {30'000, 10'000}) {
    QTextCursor c = rt1()->textCursor();
    c.setPosition(at);
    expected.insert(textblocks::textOffset(*rt1()->document(), at), '\n');
    rt1()->setTextCursor(c);
    QTest::keyClick(rt1(), Qt::Key_Return);
  }
  ASSERT_TRUE(pad().mnuSave_Click());
  EXPECT_TRUE(contents(path) == expected) << diff(contents(path), expected);
  rt1()->undo();
  EXPECT_TRUE(textblocks::plainText(*rt1()->document()).toLatin1() == expected)
      << "the reload is not undone";
}

// A document taller than Qt's layout can measure is refused with a message
// instead of freezing the window; the document on screen stays.
TEST_F(MathPadTest, DocumentTooTallToLayOutIsRefused) {
  type(QStringLiteral("mine"));
  const QString path = file(QStringLiteral("tall.rtf"));
  QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs1000 ";  // 500 points a line
  for (int i = 0; i < 50'000; ++i) rtf += "\\par";
  writeFile(path, rtf + "}");
  boxes_.queue(vbNo);
  answerFile(path);
  pad().cmdOpen_Click();
  ASSERT_EQ(boxes_.shown().size(), 2u);
  EXPECT_TRUE(boxes_.last().prompt.contains(QStringLiteral("too long")));
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("mine"));
  EXPECT_EQ(pad().windowTitle(), QStringLiteral("MathPad    "));
}

// Commands that may take a while on a large document show the busy cursor
// while they change the document, and take it away afterwards.
TEST_F(MathPadTest, LongCommandsShowTheBusyCursor) {
  const QString path = file(QStringLiteral("doc.rtf"));
  type(QStringLiteral("some words"));
  answerFile(path);
  ASSERT_TRUE(pad().cmdsave_Click());
  const struct {
    const char* name;
    std::function<void(MathPad&)> run;
  } commands[] = {
      {"open",
       [&](MathPad& p) {
         answerFile(path);
         p.cmdOpen_Click();
       }},
      {"save", [](MathPad& p) { p.mnuSave_Click(); }},
      {"upper case", [](MathPad& p) { p.mnuupper_Click(); }},
      {"lower case", [](MathPad& p) { p.mnulower_Click(); }},
      {"bold", [](MathPad& p) { p.Toolbar1_ButtonClick(QStringLiteral("Bold")); }},
      {"size", [](MathPad& p) { p.cmbSize_Click(); }},
  };
  for (const auto& c : commands) {
    pad().mnuselall_Click();
    pad().cmbSize->setCurrentIndex(3);
    bool busy = false;
    const auto watch = QObject::connect(rt1(), &QTextEdit::textChanged, [&] {
      busy = busy || (QGuiApplication::overrideCursor() &&
                      QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    c.run(pad());
    QObject::disconnect(watch);
    EXPECT_TRUE(busy) << c.name;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
  }
}

// ---- Window settings from a damaged or foreign settings file ----

// A place stored on a screen that is not there brings the window back onto
// an available screen, and closing writes that place.
TEST_F(MathPadTest, RestoredWindowStaysOnAScreen) {
  const QString ini = mathpad_settings::filePath();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (const QPoint twips : {QPoint(-30000, -30000), QPoint(32000, 32000), QPoint(-30000, 600)}) {
    MathPadSettings s;
    s.Left = std::int16_t(twips.x());
    s.Top = std::int16_t(twips.y());
    s.Width = 9000;
    s.Height = 6000;
    s.FontName = QStringLiteral("Tahoma");
    s.FontSize = 10;
    writeFile(ini, mathpad_settings::encode(s));
    Forms::resetAll();
    const QRect g = pad().geometry();
    EXPECT_TRUE(area.contains(g.topLeft())) << twips.x() << " " << g.x() << "," << g.y();
    Forms::unload<MathPad>();
    Forms::flushDeletes();
    ASSERT_TRUE(mathpad_settings::decode(contents(ini), &s));
    EXPECT_TRUE(area.contains(QPoint(s.Left / 15, s.Top / 15))) << twips.x();
  }
  // A place on the screen stays as it was.
  MathPadSettings s;
  s.Left = 40 * 15;
  s.Top = 60 * 15;
  s.Width = 9000;
  s.Height = 6000;
  writeFile(ini, mathpad_settings::encode(s));
  Forms::resetAll();
  EXPECT_EQ(pad().pos(), QPoint(40, 60));
}

// A fresh notepad's boxes show the font and size that typing will use.
TEST_F(MathPadTest, FreshNotepadShowsTheTypingFont) {
  QFile::remove(mathpad_settings::filePath());
  MathPad& p = pad();
  const QFont typing =
      QTextCursor(rt1()->document()).charFormat().font().resolve(rt1()->document()->defaultFont());
  EXPECT_EQ(p.Combo1->currentText(), typing.family());
  EXPECT_EQ(p.cmbSize->currentText(), QStringLiteral("10"));
}

// A font name from a damaged settings file is cleaned as a document's font
// names are: no zero bytes or control characters reach the box.
TEST(MathPadSettingsRecord, DamagedFontNameIsCleaned) {
  QByteArray name("Ta\0ho\x01ma\t ", 10);
  QByteArray data("\0\0\0\0\0\0\0\0\0\0", 10);
  data.append(char(name.size())).append('\0').append(name).append("\x0a\0", 2);
  MathPadSettings s;
  ASSERT_TRUE(mathpad_settings::decode(data, &s));
  EXPECT_EQ(s.FontName, QStringLiteral("Tahoma"));
  EXPECT_EQ(s.FontSize, 10);
}
