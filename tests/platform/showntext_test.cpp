// What a widget shows of a long text: short texts unchanged, a long line as its
// start, "…" and its end, a text of many lines as its first and last lines.
#include "platform/showntext.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The single character that marks where a text was cut.
const QString kEllipsis(QChar(0x2026));

QString line(qsizetype n, char c = 'a') { return QString(n, QLatin1Char(c)); }

QString lines(int n) {
  QStringList l;
  for (int i = 1; i <= n; ++i) l << QStringLiteral("line %1").arg(i);
  return l.join(QLatin1Char('\n'));
}

TEST(ShownText, ShortTextsAreShownAsTheyAre) {
  // The cases sit on the limits: a line of exactly kLongestShownLine characters and exactly
  // kMostShownLines lines, plus empty lines and CRLF endings.
  const QString texts[] = {
      QString(),
      QStringLiteral("Conversion done: \n30 Deg  = 0.5236 Rad\n\nReplace argument?"),
      line(kLongestShownLine),
      line(kLongestShownLine) + QLatin1Char('\n') + line(kLongestShownLine),
      lines(kMostShownLines),
      QStringLiteral("a\r\nb\n\n"),
  };
  for (const QString& t : texts) EXPECT_EQ(ShownText(t), t) << t.size();
}

TEST(ShownText, ALongLineShowsItsStartAndItsEnd) {
  const QString head = QStringLiteral("Conversion done: \n");
  // Four characters, three times the limit, then five more: far over, so only this line is
  // shortened and the lines around it stay whole.
  const QString formula =
      QStringLiteral("Sin(") + line(3 * kLongestShownLine, 'K') + QStringLiteral(")+end");
  const QString shown = ShownText(head + formula + QStringLiteral("\nReplace argument?"));
  const QStringList parts = shown.split(QLatin1Char('\n'));
  ASSERT_EQ(parts.size(), 3);
  EXPECT_EQ(parts[0], QStringLiteral("Conversion done: "));
  EXPECT_EQ(parts[1].size(), kLongestShownLine);
  EXPECT_TRUE(parts[1].startsWith(QStringLiteral("Sin(KKK")));
  EXPECT_TRUE(parts[1].endsWith(QStringLiteral("KKK)+end")));
  // One ellipsis means the line is cut once, between its start and its end.
  EXPECT_EQ(parts[1].count(kEllipsis), 1);
  EXPECT_EQ(parts[2], QStringLiteral("Replace argument?"));
  // One character over the limit is already shortened.
  EXPECT_EQ(ShownText(line(kLongestShownLine + 1)).size(), kLongestShownLine);
}

TEST(ShownText, NeverCutsASurrogatePair) {
  const QString pair = QString::fromUtf8("\xF0\x9D\x91\x93");  // one character, two halves
  // With no pad or one pad character, the two-unit characters fall on both parities, so some cut
  // position would land between the halves of a pair.
  for (qsizetype pad = 0; pad < 2; ++pad) {
    QString text = line(pad);
    while (text.size() < 4 * kLongestShownLine) text += pair;
    const QString shown = ShownText(text);
    const qsizetype at = shown.indexOf(kEllipsis);
    ASSERT_GT(at, 0);
    EXPECT_FALSE(shown[at - 1].isHighSurrogate()) << pad;
    EXPECT_FALSE(shown[at + 1].isLowSurrogate()) << pad;
    EXPECT_LE(shown.size(), kLongestShownLine);
  }
}

TEST(ShownText, ManyLinesShowTheFirstAndTheLastOnes) {
  const QString shown = ShownText(lines(1000));
  const QStringList parts = shown.split(QLatin1Char('\n'));
  ASSERT_EQ(parts.size(), kMostShownLines);
  EXPECT_EQ(parts.first(), QStringLiteral("line 1"));
  // The last four lines follow one ellipsis line, so the cut is the fifth part from the end.
  EXPECT_EQ(parts[parts.size() - 6], QStringLiteral("line 20"));
  EXPECT_EQ(parts[parts.size() - 5], kEllipsis);
  EXPECT_EQ(parts[parts.size() - 4], QStringLiteral("line 997"));
  EXPECT_EQ(parts.last(), QStringLiteral("line 1000"));
  // One line over the limit is already cut down to kMostShownLines lines.
  EXPECT_EQ(ShownText(lines(kMostShownLines + 1)).split(QLatin1Char('\n')).size(), kMostShownLines);
}

TEST(ShownText, MegabytesShowAsAFewShortLines) {
  // 16 << 20 is 16,777,216 characters on one line, cut to a single line of kLongestShownLine.
  const QString unbroken = line(16 << 20, 'K');
  EXPECT_EQ(ShownText(unbroken).size(), kLongestShownLine);
  QString longLines;
  for (int i = 0; i < 256; ++i) longLines += line(1 << 16) + QLatin1Char('\n');
  // 256 lines of 65,536 characters stay within kMostShownLines lines, each at most the limit plus
  // its newline.
  EXPECT_LE(ShownText(longLines).size(), kMostShownLines * (kLongestShownLine + 1));
}

}  // namespace
