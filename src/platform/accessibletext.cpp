/*
 * Finds the span of a character, word or sentence around an offset, and lets Interface turn the
 * spans a subclass's piece() gives into the before, at and after answers that assistive technology
 * asks for. The before and after answers step one piece away from the piece that holds the offset.
 * answer() writes the span out and returns its text, or -1 and empty text when no piece lies
 * there.
 */
#include "platform/accessibletext.h"

#include <algorithm>

namespace accessibletext {

std::pair<qsizetype, qsizetype> pieceAround(QStringView text, qsizetype offset,
                                            QTextBoundaryFinder::BoundaryType type) {
  QTextBoundaryFinder finder(type, text);
  finder.setPosition(offset);
  // An offset already on a boundary starts its own piece; otherwise step back. In "ab cd" at
  // offset 4 for words, 4 is not a boundary, so from is 3 and to is 5.
  const qsizetype from = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
  // toPreviousBoundary moved the finder, so it is set back before looking forward.
  finder.setPosition(offset);
  const qsizetype to = finder.toNextBoundary();
  // Both moves return -1 when there is no boundary, which becomes the text's start or end.
  return {std::max<qsizetype>(0, from), to < 0 ? text.size() : to};
}

std::pair<int, int> characterAt(QStringView text, int offset) {
  const int n = int(text.size());
  if (offset >= n) return {n, n};
  // A high surrogate in the last position has no partner and counts as one unit.
  const bool pair = text[offset].isHighSurrogate() && offset + 1 < n;
  return {offset, offset + (pair ? 2 : 1)};
}

QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType type) {
  return type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                           : QTextBoundaryFinder::Sentence;
}

QString slice(const QString& text, int start, int end) {
  const int n = int(text.size());
  start = std::clamp(start, 0, n);
  // The end is kept at or after start, so a reversed range gives empty text.
  end = std::clamp(end, start, n);
  return text.mid(start, end - start);
}

QString Interface::answer(int s, int e, int* start, int* end) const {
  *start = s;
  *end = e;
  return s < 0 ? QString() : text(s, e);
}

QString Interface::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                int* end) const {
  const auto [s, e] = piece(offset, type);
  return answer(s, e, start, end);
}

QString Interface::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                    int* end) const {
  const int at = piece(offset, type).first;
  // A piece that starts at 0 has nothing before it.
  if (at <= 0) return answer(-1, -1, start, end);
  // at - 1 is the last character of the piece before.
  const auto [s, e] = piece(at - 1, type);
  return answer(s, e, start, end);
}

QString Interface::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                   int* end) const {
  const int after = piece(offset, type).second;
  // A piece that ends at the text's end has nothing after it.
  if (after >= characterCount()) return answer(-1, -1, start, end);
  const auto [s, e] = piece(after, type);
  return answer(s, e, start, end);
}

QString Interface::attributes(int offset, int* start, int* end) const {
  // The end offset itself, characterCount, still counts as inside.
  const bool inside = offset >= 0 && offset <= characterCount();
  *start = inside ? 0 : -1;
  *end = inside ? characterCount() : -1;
  return QString();
}

}  // namespace accessibletext
