// The notepad under large and damaged documents: nothing freezes, nothing is
// lost without a word.
#include "mathpadtest.h"

#include <QTextDocument>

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
