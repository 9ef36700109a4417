// Texts the program writes into its text boxes (a table, an analysis), held
// with their long lines as several blocks and read back whole.
#include "platform/textblocks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <random>

#include <gtest/gtest.h>

namespace {

// Lines of every length around the block length, with blanks or without,
// some with characters outside the basic plane.
QString randomText(std::mt19937& rng) {
  QString text;
  for (int lines = 1 + int(rng() % 6); lines > 0; --lines) {
    const int length = int(rng() % (3 * textblocks::MaxBlockLength));
    const bool blanks = rng() % 2, wide = rng() % 4 == 0;
    QString line;
    while (line.size() < length) {
      if (wide) line += QStringLiteral("\U0001D465");
      line += blanks && rng() % 7 == 0 ? QStringLiteral(" ") : QStringLiteral("K+");
    }
    text += line + (lines > 1 ? QStringLiteral("\n") : QString());
  }
  return text;
}

TEST(TextBlocks, APlainTextIsHeldInShortBlocksAndReadBackWhole) {
  QTextDocument doc;
  doc.documentLayout();  // as in a box, where the blocks' changes are watched
  textblocks::keepParagraphs(&doc);
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 rng(seed);
    const QString text = randomText(rng);
    textblocks::setPlainText(&doc, text);
    ASSERT_EQ(textblocks::plainText(doc), text) << "seed " << seed;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      ASSERT_LE(b.length() - 1, textblocks::MaxBlockLength) << "seed " << seed;
      ASSERT_FALSE(b.text().startsWith(QChar(0xDC65))) << "seed " << seed;
    }
    EXPECT_FALSE(doc.isUndoAvailable());
  }
}

// A line break typed into a long line held as several blocks starts a line
// of its own; the rest of the long line stays one line.
TEST(TextBlocks, ALineBreakTypedIntoALongLineIsALineOfItsOwn) {
  QTextDocument doc;
  doc.documentLayout();  // as in a box: a document tells its changes once laid out
  textblocks::keepParagraphs(&doc);
  const QString line = QString(QStringLiteral("K+")).repeated(3 * textblocks::MaxBlockLength);
  textblocks::setPlainText(&doc, line);
  ASSERT_GT(doc.blockCount(), 3);
  // In the middle of the third block, which continues the line: the breaks
  // between the two blocks before are no characters of the line.
  const QTextBlock third = doc.begin().next().next();
  ASSERT_TRUE(textblocks::continues(third));
  QTextCursor c(third);
  c.setPosition(third.position() + third.length() / 2);
  const int offset = c.position() - 2;
  c.insertBlock();
  const QString expected = line.left(offset) + QLatin1Char('\n') + line.mid(offset);
  const QString got = textblocks::plainText(doc);
  qsizetype same = 0;
  while (same < got.size() && same < expected.size() && got[same] == expected[same]) ++same;
  EXPECT_TRUE(got == expected) << "sizes " << got.size() << " and " << expected.size()
                               << ", first difference at " << same << " (break at " << offset
                               << ")";
}

}  // namespace
