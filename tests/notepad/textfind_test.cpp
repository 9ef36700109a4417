/*
 * Checks textfind::Find on plain strings against a fixed table. It then checks FindInDocument
 * against Find on random texts that textblocks lays into documents in several blocks per line.
 * Positions are compared after textblocks::textOffset maps each document position to its offset in
 * the plain text.
 */
#include "notepad/textfind.h"

#include "platform/textblocks.h"

#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include <random>

#include <gtest/gtest.h>

namespace {

using textfind::rtfMatchCase;
using textfind::rtfWholeWord;

// Find returns the first match starting at or after start, or -1. A negative start behaves as 0.
// Whole-word mode rejects letters, digits and "_" next to the match. Case folding covers accented
// letters. An empty text or an empty search string finds nothing.
TEST(TextFindTest, Cases) {
  struct Case {
    const char16_t* text;
    const char16_t* what;
    qsizetype start;
    int options;
    qsizetype found;
  };
  const Case cases[] = {
      {u"abc abc", u"abc", 0, 0, 0},
      {u"abc abc", u"abc", 1, 0, 4},
      {u"abc abc", u"abc", 4, 0, 4},
      {u"abc abc", u"abc", 5, 0, -1},
      {u"abc abc", u"abc", 100, 0, -1},
      {u"abc abc", u"abc", -1, 0, 0},
      {u"concatenate", u"cat", 0, 0, 3},
      {u"concatenate", u"cat", 0, rtfWholeWord, -1},
      {u"concatenate cat", u"cat", 0, rtfWholeWord, 12},
      {u"catcat cat", u"cat", 0, rtfWholeWord, 7},
      {u"a_cat 2cat cat", u"cat", 0, rtfWholeWord, 11},
      {u"x-y", u"-y", 0, rtfWholeWord, 1},
      {u"Cat", u"cat", 0, 0, 0},
      {u"Cat", u"cat", 0, rtfMatchCase, -1},
      {u"Cat cat", u"cat", 0, rtfMatchCase | rtfWholeWord, 4},
      {u"\u00C9T\u00C9 \u00E9t\u00E9", u"\u00E9t\u00E9", 0, 0, 0},
      {u"\u00C9T\u00C9 \u00E9t\u00E9", u"\u00E9t\u00E9", 0, rtfMatchCase, 4},
      {u"one\ntwo", u"e\nt", 0, 0, 2},
      {u"", u"x", 0, 0, -1},
      {u"abc", u"", 0, 0, -1},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text), what = QString::fromUtf16(c.what);
    EXPECT_EQ(textfind::Find(text, what, c.start, c.options), c.found)
        << text.toStdString() << " / " << what.toStdString() << " from " << c.start << " options "
        << c.options;
  }
}

// A document is searched as its text reads: matches across the breaks of a
// long line held as several blocks are found, whole words are told by the
// characters beyond a break, and the positions are the document's.
TEST(TextFindTest, DocumentsAreSearchedAsTheirTextReads) {
  // A fixed seed makes each failing round and probe reproducible.
  std::mt19937 rng(11);
  const QString letters = QStringLiteral("aAb_ ");
  for (int round = 0; round < 20; ++round) {
    // Lines of words, or unbroken runs, longer than a block.
    QString text;
    // Two to three times MaxBlockLength, so every line of the text is split into several blocks.
    const int length = 2 * textblocks::MaxBlockLength + int(rng() % textblocks::MaxBlockLength);
    // Odd rounds draw from all five characters, spaces included. Even rounds draw only "aAb",
    // giving unbroken runs with no word ends.
    const qsizetype kinds = round % 2 ? letters.size() : 3;
    while (text.size() < length) text += rng() % 20000 == 0 ? QChar(u'\n') : letters[rng() % kinds];
    QTextDocument doc;
    textblocks::setPlainText(&doc, text);
    // More blocks than lines shows that the lines really were split.
    ASSERT_GT(doc.blockCount(), 1 + text.count(u'\n'));
    for (int probe = 0; probe < 40; ++probe) {
      // A piece of the text around a break, or a short word.
      const QTextBlock b = doc.findBlock(int(rng() % doc.characterCount()));
      const int at = textblocks::textOffset(doc, b.position());
      // Odd probes take a piece that starts up to four characters before a block break, so it
      // often crosses that break.
      const QString what = probe % 2 ? text.mid(std::max(0, at - int(rng() % 5)), 1 + rng() % 9)
                                     : text.mid(int(rng() % text.size()), 1 + rng() % 3);
      const int start = int(rng() % doc.characterCount());
      const int options =
          int(rng() % 2) * textfind::rtfWholeWord + int(rng() % 2) * textfind::rtfMatchCase;
      const qsizetype expected =
          textfind::Find(text, what, textblocks::textOffset(doc, start), options);
      const textfind::DocumentMatch m = textfind::FindInDocument(doc, what, start, options);
      const auto where = "round " + std::to_string(round) + " probe " + std::to_string(probe);
      // Compared as text offsets, so a document match counts only if it lands where the plain-text
      // search did.
      ASSERT_EQ(m.start < 0 ? -1 : textblocks::textOffset(doc, m.start), expected) << where;
      if (m.start < 0) continue;
      EXPECT_GE(m.start, start) << where;
      EXPECT_EQ(textblocks::textOffset(doc, m.end), expected + what.size()) << where;
    }
  }
}

}  // namespace
