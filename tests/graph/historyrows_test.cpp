// How the history box wraps a line into rows: at word boundaries of text and
// formulas, never inside a number, each row within the width.
#include "graph/historyrows.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace {

QStringList rowsOf(const QString& line, int width, const CharWidths& widths) {
  const std::vector<qsizetype> starts = WrapRows(line, width, widths);
  QStringList rows;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : line.size();
    rows << line.mid(starts[i], end - starts[i]);
  }
  return rows;
}

TEST(HistoryRows, KnownLines) {
  const CharWidths six([](QChar) { return 6; });  // rows of 10 characters
  const struct {
    const char* line;
    QStringList rows;
  } cases[] = {
      {"", {""}},
      {"   ", {"   "}},
      {" Y = SinK", {" Y = SinK"}},
      {" Y = K*0.301169+1", {" Y = K*", "0.301169+1"}},
      {"Sin(K)*1E-05*K", {"Sin(K)*", "1E-05*K"}},
      {"ab 0.5555555555555", {"ab ", "0.55555555", "55555"}},  // a number wider than the row
      {"1234567890123", {"1234567890", "123"}},
      {"abcdefghijklmno", {"abcdefghij", "klmno"}},  // a word without boundaries
      {"K+K+K+K+K+K+K", {"K+K+K+K+K+", "K+K"}},
      {"Abc Defghij Klm", {"Abc ", "Defghij ", "Klm"}},  // blanks hang at the row's end
  };
  for (const auto& c : cases)
    EXPECT_EQ(rowsOf(QString::fromLatin1(c.line), 60, six), c.rows) << c.line;
}

bool isMantissa(QChar c) { return c.isDigit() || c == QLatin1Char('.'); }

// Lines of formulas and words made at random: numbers in every form the
// program writes, names, operators, brackets and blanks. Two numbers never
// touch (they would read as one).
QString randomLine(std::mt19937& random) {
  const char* pieces[] = {
      "K",   "SinK", "Cbr",      "Pi(1)", "(",       ")",   "+",    "-",  "*",
      "/",   "^",    " ",        "  ",    " Y = ",   "X",   "Zarn", "0",  "12",
      "0.5", ".75",  "0.301169", "1E-05", "2.5e+12", "3E7", "100",  "4.", "Exp(K)"};
  std::uniform_int_distribution<int> pick(0, std::size(pieces) - 1), count(0, 40);
  QString line;
  for (int n = count(random); n > 0; --n) {
    const QString piece = QString::fromLatin1(pieces[pick(random)]);
    if (!line.isEmpty() && isMantissa(line.back()) &&
        (isMantissa(piece[0]) || piece[0].toUpper() == QLatin1Char('E')))
      line += QLatin1Char('*');
    line += piece;
  }
  return line;
}

bool isBlank(QChar c) { return c == QLatin1Char(' '); }

TEST(HistoryRows, EveryRowFitsAndNoRowCutsANumber) {
  std::mt19937 random(7);
  const CharWidths widths([](QChar c) { return 3 + c.unicode() % 5; });
  const QRegularExpression number(QStringLiteral(R"((\d+\.?\d*|\.\d+)([Ee][-+]?\d+)?)"));
  for (int round = 0; round < 3000; ++round) {
    const QString line = randomLine(random);
    const int width = std::uniform_int_distribution<int>(20, 150)(random);
    const QStringList rows = rowsOf(line, width, widths);
    const std::string where = line.toStdString() + " in " + std::to_string(width);
    ASSERT_EQ(rows.join(QString()), line) << where;
    qsizetype at = 0;
    for (int r = 0; r < rows.size(); ++r) {
      const QString& row = rows[r];
      ASSERT_TRUE(!row.isEmpty() || rows.size() == 1) << where;
      // Blanks at the end of a row may hang beyond the width.
      qsizetype inked = row.size();
      while (inked > 0 && isBlank(row[inked - 1])) --inked;
      EXPECT_LE(widths.of(QStringView(row).left(inked)), width) << where << ": row " << r;
      at += row.size();
      if (r + 1 == rows.size()) break;
      // Never inside a number, unless the number alone is wider than a row ...
      std::vector<bool> inNumber(std::size_t(line.size()) + 1, false);
      for (auto m = number.globalMatch(line); m.hasNext();) {
        const QRegularExpressionMatch n = m.next();
        for (qsizetype i = n.capturedStart() + 1; i < n.capturedEnd(); ++i) inNumber[i] = true;
        if (at > n.capturedStart() && at < n.capturedEnd()) {
          EXPECT_GT(widths.of(n.capturedView()), width)
              << where << ": \"" << n.captured().toStdString() << "\" cut";
        }
      }
      // ... and after a blank or an operator, unless this row has no such
      // boundary outside its numbers.
      const QString boundaries = QStringLiteral("+-*/^=,;)");
      auto boundaryAt = [&](qsizetype i) {
        return !inNumber[std::size_t(i)] && !isBlank(line[i]) &&
               (isBlank(line[i - 1]) || boundaries.contains(line[i - 1]));
      };
      bool anyBoundary = false;
      for (qsizetype i = at - row.size() + 1; i < at; ++i) anyBoundary |= boundaryAt(i);
      EXPECT_TRUE(boundaryAt(at) || !anyBoundary)
          << where << ": row " << r << " \"" << row.toStdString() << "\"";
    }
  }
}

}  // namespace
