#include "platform/showntext.h"

#include <QStringView>

namespace {

const QChar kEllipsis(0x2026);

// Of a text with too many lines: the last lines shown, and the first ones
// (one line "…" stands between them).
constexpr qsizetype kLastLines = 4;
constexpr qsizetype kFirstLines = kMostShownLines - kLastLines - 1;

void appendLine(QString& out, QStringView line) {
  if (line.size() <= kLongestShownLine) {
    out += line;
    return;
  }
  // Never half of a surrogate pair at either side of the ellipsis.
  qsizetype first = kLongestShownLine / 2, last = kLongestShownLine - first - 1;
  if (line[first - 1].isHighSurrogate()) --first;
  if (line[line.size() - last].isLowSurrogate()) --last;
  out += line.first(first);
  out += kEllipsis;
  out += line.last(last);
}

bool hasLongLine(QStringView text) {
  if (text.size() <= kLongestShownLine) return false;
  for (QStringView line : text.tokenize(QLatin1Char('\n')))
    if (line.size() > kLongestShownLine) return true;
  return false;
}

}  // namespace

QString ShownText(const QString& text) {
  const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
  if (lines <= kMostShownLines && !hasLongLine(text)) return text;
  const bool cut = lines > kMostShownLines;
  QString out;
  qsizetype index = 0;
  for (QStringView line : QStringView(text).tokenize(QLatin1Char('\n'))) {
    const bool shown = !cut || index < kFirstLines || index >= lines - kLastLines;
    if (shown || index == kFirstLines) {
      if (index > 0) out += QLatin1Char('\n');
      if (shown) appendLine(out, line);
      else out += kEllipsis;
    }
    ++index;
  }
  return out;
}
