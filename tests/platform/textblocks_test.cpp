// Long paragraphs held as several blocks whatever way they reach a document,
// and read back whole.
#include "platform/textblocks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <functional>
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
  textblocks::hold(&doc);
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
  textblocks::hold(&doc);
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

void expectHeld(const QTextDocument& doc, const QString& text, const std::string& how) {
  EXPECT_TRUE(textblocks::plainText(doc) == text) << how;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    ASSERT_LE(b.length() - 1, textblocks::MaxBlockLength) << how;
}

// A long line arrives whole and held by every way into a document, into the
// middle of a long line held already, and one undo takes it back (two for a
// text put in by a bare cursor, outside an edit block: the cuts made after it
// are a step of their own).
TEST(TextBlocks, EveryWayInIsHeldAndUndoneAtOnce) {
  const QString before = QString(QStringLiteral("a b ")).repeated(3000);
  const QString line = QString(QStringLiteral("K+")).repeated(2 * textblocks::MaxBlockLength);
  const QString words = QString(QStringLiteral("word ")).repeated(textblocks::MaxBlockLength);
  const struct {
    const char* how;
    QString text;
    std::function<void(QTextCursor&, const QString&)> insert;
    int undoSteps;
  } ways[] = {
      {"cursor insert", line, [](QTextCursor& c, const QString& t) { c.insertText(t); }, 2},
      {"held insert", line, [](QTextCursor& c, const QString& t) { textblocks::insertText(c, t); },
       1},
      {"held insert of words", words,
       [](QTextCursor& c, const QString& t) { textblocks::insertText(c, t); }, 1},
      {"fragment", line + QStringLiteral("\nnext\n") + line,
       [](QTextCursor& c, const QString& t) {
         textblocks::insertFragment(c, QTextDocumentFragment::fromPlainText(t));
       },
       1},
      {"html fragment", line,
       [](QTextCursor& c, const QString& t) {
         c.insertFragment(QTextDocumentFragment::fromHtml(QStringLiteral("<p>") + t));
       },
       1},
  };
  for (const auto& way : ways) {
    QTextDocument doc;
    doc.documentLayout();
    textblocks::hold(&doc);
    textblocks::setPlainText(&doc, before);
    QTextCursor c(&doc);
    c.setPosition(doc.characterCount() - 2000);  // inside a block that continues the line
    ASSERT_TRUE(textblocks::continues(c.block()));
    const int offset = textblocks::textOffset(doc, c.position());
    way.insert(c, way.text);
    const QString expected = before.left(offset) + way.text + before.mid(offset);
    expectHeld(doc, expected, way.how);
    // The line continues after the text: a paragraph mark typed there starts a new one.
    c.insertBlock();
    EXPECT_EQ(textblocks::plainText(doc).count(u'\n'), way.text.count(u'\n') + 1) << way.how;
    doc.undo();
    for (int step = 0; step < way.undoSteps; ++step) doc.undo();
    EXPECT_TRUE(textblocks::plainText(doc) == before) << way.how;
  }
}

// Deleting across the breaks of a long line joins its blocks and stays held;
// no text before the deletion moves.
TEST(TextBlocks, DeletionsStayHeld) {
  QTextDocument doc;
  doc.documentLayout();
  textblocks::hold(&doc);
  QString line = QString(QStringLiteral("K+")).repeated(4 * textblocks::MaxBlockLength);
  textblocks::setPlainText(&doc, line);
  std::mt19937 rng(7);
  for (int i = 0; i < 40; ++i) {
    QTextCursor c(&doc);
    const int at = int(rng() % (doc.characterCount() - 3000));
    const int before = doc.findBlock(at).position();
    c.setPosition(at);
    c.setPosition(at + int(rng() % 3000), QTextCursor::KeepAnchor);
    const int from = textblocks::textOffset(doc, c.selectionStart());
    line.remove(from, textblocks::textOffset(doc, c.selectionEnd()) - from);
    c.removeSelectedText();
    expectHeld(doc, line, "deletion " + std::to_string(i));
    EXPECT_EQ(doc.findBlock(at).position(), before);
  }
}

}  // namespace
