// The rows that a line of the function history wraps into at a given width:
// a row ends at a word boundary (after blanks, or after an operator or a
// closing bracket of a formula), never inside a number, so "0.301169" and
// "1E-05" stay on one row. Only a word with no such boundary that is wider
// than the row is cut where the row is full, and still not inside a number
// unless the number alone is wider than the row.
//
//   CharWidths widths(font);
//   std::vector<qsizetype> starts = WrapRows(line, viewportWidth, widths);
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The widths of characters, in pixels, each looked up once. Control
// characters (a tab) are as wide as a blank; a surrogate pair is measured
// whole on its first half.
class CharWidths {
 public:
  explicit CharWidths(const QFont& font);
  // For tests: widths from a function.
  explicit CharWidths(std::function<int(QChar)> width) : measure_(std::move(width)) {}

  // The width of the character at i of the text.
  int at(QStringView text, qsizetype i) const {
    const QChar c = text[i];
    if (c.isSurrogate()) return surrogate(text, i);
    const int known = known_[c.unicode()];
    return known >= 0 ? known : learn(c);
  }
  // The width of a piece of text.
  int of(QStringView text) const;

 private:
  int learn(QChar c) const;
  int surrogate(QStringView text, qsizetype i) const;

  std::function<int(QChar)> measure_;
  std::optional<QFontMetrics> metrics_;
  mutable std::vector<std::int16_t> known_ = std::vector<std::int16_t>(0x10000, -1);
};

// Whether a new row may start at position i of the line (0 < i < size): not
// between two characters of one number, and after blanks or after one of
// "+-*/^=,;)" (not before a blank: blanks stay at the end of their row).
bool MayBreakBefore(QStringView line, qsizetype i);

// Where each row of the line starts (the first at 0), for rows of `width`
// pixels. Blanks at the end of a row hang beyond its width.
std::vector<qsizetype> WrapRows(QStringView line, int width, const CharWidths& widths);
