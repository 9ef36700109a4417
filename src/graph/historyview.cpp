/*
 * Shows the whole text from one string, with starts_ indexing where each line begins and rows_
 * caching the row starts of each line that has been wrapped, laid out only when first asked for.
 * Places in the text are either offsets or Rows (a line and a row within it). top_ is the first
 * row in sight and maxTop_ the top that puts the last row at the bottom. relayout rebuilds the
 * widths and drops the cache whenever the font or width changes. Every change of caret or
 * selection goes through select, which repaints, emits the signals and tells assistive technology;
 * keys and mouse turn into offsets through rowAt and offsetInRow first.
 */
#include "graph/historyview.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <climits>

#include "graph/historyrows.h"
#include "platform/accessibletext.h"
#include "platform/desktop.h"

namespace {

constexpr int kMargin = 2;                  // pixels left and right of the text
// paintEvent drops the whole cache once it holds more than this many lines; a dropped line is
// simply wrapped again when next needed.
constexpr std::size_t kKeptLayouts = 4096;  // lines whose rows are kept between paints

// A row's text as drawn: control characters (a tab) as blanks, and without
// the blanks at its end, which draw nothing and may hang far beyond the row
// (a formula padded with a megabyte of blanks would be laid out whole).
QString shown(QStringView row) {
  // Any control character counts as a blank, as CharWidths measures it as one.
  const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c.unicode() < 0x20; };
  qsizetype n = row.size();
  while (n > 0 && blank(row[n - 1])) --n;
  QString s = row.first(n).toString();
  // Drawn as blanks so the drawn row is as wide as xOf and offsetInRow reckon it.
  for (QChar& c : s)
    if (c.unicode() < 0x20) c = QLatin1Char(' ');
  return s;
}

}  // namespace

HistoryView::HistoryView(QWidget* parent) : QAbstractScrollArea(parent) {
  installAccessible();
  // The caret is painted only while the box has focus.
  setFocusPolicy(Qt::ClickFocus);
  // The width never changes with the text: rows are laid out for one width.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setCursor(Qt::IBeamCursor);
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("historyMenu"));
  // Kept so that contextMenuEvent can enable it only when text is selected.
  copyAction_ = menu_->addAction(QStringLiteral("&Copy"), this, [this] { copy(); });
  copyAction_->setShortcut(QKeySequence::Copy);
  menu_->addSeparator();
  menu_->addAction(QStringLiteral("Select &All"), this, [this] { selectAll(); })
      ->setShortcut(QKeySequence::SelectAll);
  // While a selection is dragged beyond the box, the box scrolls towards the mouse.
  dragScroll_ = new QTimer(this);
  // Each tick scrolls one row, so about twenty rows a second while the mouse stays outside the
  // box.
  dragScroll_->setInterval(50);
  connect(dragScroll_, &QTimer::timeout, this, [this] { dragTo(dragPos_); });
  // The steps and pages of the bar move by rows, handled in scrollBarAction.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { scrollBarAction(action); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // The value is a line: a drag of the slider shows that line from its first row, or the end at
    // the last value. The check skips the value scrollBarAction itself sets, which would otherwise
    // lose the row within the line.
    if (value != top_.line) scrollToRow(value >= maxTop_.line ? maxTop_ : Row{value, 0});
  });
  // Makes widths_ and the sizes, which every layout needs.
  relayout();
}

HistoryView::~HistoryView() = default;

// ---- lines and rows ------------------------------------------------------------------------------

qsizetype HistoryView::lineLength(qsizetype line) const {
  // A line ends one before the next line's start, at its "\n"; the last line runs to the end of
  // the text. For "ab\ncd", starts_ is {0, 3} and both lines are 2 long.
  const auto next = static_cast<std::size_t>(line + 1);
  const qsizetype end = next < starts_.size() ? starts_[next] - 1 : text_.size();
  return end - lineStart(line);
}

qsizetype HistoryView::lineOf(qsizetype offset) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return std::max<qsizetype>(0, static_cast<qsizetype>(it - starts_.begin()) - 1);
}

// Wraps a line the first time it is asked for; the returned reference stays valid until rows_
// drops that line.
const std::vector<qsizetype>& HistoryView::rowStarts(qsizetype line) const {
  auto it = rows_.find(line);
  if (it == rows_.end()) {
    const QStringView text = QStringView(text_).mid(lineStart(line), lineLength(line));
    it = rows_.emplace(line, WrapRows(text, rowWidth_, *widths_)).first;
  }
  return it->second;
}

HistoryView::Row HistoryView::rowOf(qsizetype offset) const {
  const qsizetype line = lineOf(offset);
  const std::vector<qsizetype>& rows = rowStarts(line);
  // A row's first start is 0, so the index is at least 1. An offset at a soft wrap falls into the
  // later row.
  const auto it = std::upper_bound(rows.begin(), rows.end(), offset - lineStart(line));
  return Row{line, static_cast<qsizetype>(it - rows.begin()) - 1};
}

qsizetype HistoryView::rowBegin(Row r) const {
  return lineStart(r.line) + rowStarts(r.line)[static_cast<std::size_t>(r.row)];
}

qsizetype HistoryView::rowEnd(Row r) const {
  const std::vector<qsizetype>& rows = rowStarts(r.line);
  const auto next = static_cast<std::size_t>(r.row + 1);
  // The next row's start, or for the last row the line's end, without the "\n".
  return lineStart(r.line) + (next < rows.size() ? rows[next] : lineLength(r.line));
}

HistoryView::Row HistoryView::lastRow() const {
  // lineCount is at least 1, as starts_ never holds fewer than one start.
  const qsizetype line = lineCount() - 1;
  return Row{line, static_cast<qsizetype>(rowStarts(line).size()) - 1};
}

HistoryView::Row HistoryView::caretRow() const {
  const Row r = rowOf(cursor_);
  // At a soft wrap the offset begins the next row, but a caret put there at a row's end shows
  // after the last character of the row before.
  return caretAtRowEnd_ && r.row > 0 && cursor_ == rowBegin(r) ? Row{r.line, r.row - 1} : r;
}

HistoryView::Row HistoryView::moved(Row r, qsizetype n) const {
  while (n > 0) {
    const auto count = static_cast<qsizetype>(rowStarts(r.line).size());
    if (r.row + n < count) return Row{r.line, r.row + n};
    if (r.line + 1 >= lineCount()) return Row{r.line, count - 1};
    n -= count - r.row;
    r = Row{r.line + 1, 0};
  }
  while (n < 0) {
    if (r.row >= -n) return Row{r.line, r.row + n};
    if (r.line == 0) return Row{0, 0};
    n += r.row + 1;
    r = Row{r.line - 1, static_cast<qsizetype>(rowStarts(r.line - 1).size()) - 1};
  }
  return r;
}

// Whole rows only, and at least one, so paging always moves.
int HistoryView::visibleRows() const { return std::max(1, viewport()->height() / lineHeight_); }

int HistoryView::rowsFromTop(Row r) const {
  if (r < top_) return -1;
  // One row beyond the box is allowed, as the bottom row may be partly shown.
  const int limit = visibleRows() + 1;
  int k = 0;
  for (Row x = top_; k <= limit;) {
    if (x.line == r.line) return r.row - x.row + k <= limit ? int(r.row - x.row) + k : -1;
    // The walk stops after that many rows, so its cost depends on the rows in sight, not on the
    // length of the text.
    k += int(static_cast<qsizetype>(rowStarts(x.line).size()) - x.row);
    x = Row{x.line + 1, 0};
  }
  return -1;
}

QStringList HistoryView::rowsOfLine(qsizetype line) const {
  QStringList out;
  const qsizetype rows = static_cast<qsizetype>(rowStarts(line).size());
  for (qsizetype r = 0; r < rows; ++r) {
    const qsizetype b = rowBegin(Row{line, r});
    out << text_.mid(b, rowEnd(Row{line, r}) - b);
  }
  return out;
}

QStringList HistoryView::rowsInSight() const {
  QStringList out;
  const Row last = lastRow();
  for (Row r = top_; out.size() < visibleRows(); r = moved(r, 1)) {
    out << text_.mid(rowBegin(r), rowEnd(r) - rowBegin(r));
    // moved stays on the last row, so without this stop it would be added again.
    if (r == last) break;
  }
  return out;
}

std::pair<qsizetype, qsizetype> HistoryView::rowAround(qsizetype offset) const {
  const Row r = rowOf(std::clamp<qsizetype>(offset, 0, text_.size()));
  return {rowBegin(r), rowEnd(r)};
}

int HistoryView::xOf(Row r, qsizetype offset) const {
  const qsizetype b = rowBegin(r);
  // Sums the widths from the row's start; an offset before it gives 0. This matches the drawing
  // only because kerning is off.
  return widths_->of(QStringView(text_).mid(b, std::max<qsizetype>(0, offset - b)));
}

qsizetype HistoryView::offsetInRow(Row r, int x, bool nearest) const {
  const qsizetype b = rowBegin(r), e = rowEnd(r);
  int left = 0;
  for (qsizetype i = b; i < e; ++i) {
    const int w = widths_->at(text_, i);
    // With nearest, x goes to the boundary before a character while left of its middle: for
    // characters 8 wide, x 3 gives the row start and x 4 the offset after the first character. An
    // offset inside a surrogate pair moves back to its start.
    if (x < left + (nearest ? w / 2 : w)) return text_[i].isLowSurrogate() ? i - 1 : i;
    left += w;
  }
  // Beyond the end of the row: after its last character; the character there,
  // in a row that goes on in the next, is its last.
  return nearest || lastOfLine(r) || e == b ? e : e - 1;
}

QRect HistoryView::characterRect(qsizetype offset) const {
  offset = std::clamp<qsizetype>(offset, 0, text_.size());
  const Row r = rowOf(offset);
  const int k = rowsFromTop(r);
  if (k < 0 || k > visibleRows()) return QRect();
  // At a row's end there is no character, so a rectangle 1 pixel wide marks the place.
  const int w = offset < rowEnd(r) ? widths_->at(text_, offset) : 1;
  return QRect(kMargin + xOf(r, offset), k * lineHeight_, w, lineHeight_);
}

std::pair<qsizetype, qsizetype> HistoryView::pieceAround(
    qsizetype offset, QTextBoundaryFinder::BoundaryType type) const {
  const qsizetype line = lineOf(offset), start = lineStart(line), length = lineLength(line);
  // The search runs over one line only, so a huge text is never handed to the finder whole.
  const auto [from, to] =
      accessibletext::pieceAround(QStringView(text_).mid(start, length), offset - start, type);
  return {start + from, start + to};
}

HistoryView::Row HistoryView::rowAt(QPoint pos) const {
  // Rounds down for points above the box: y -1 gives row -1, y -lineHeight_-1 gives -2; moved
  // keeps the result inside the text.
  const int k = pos.y() < 0 ? -1 - (-pos.y() - 1) / lineHeight_ : pos.y() / lineHeight_;
  return moved(top_, k);
}

qsizetype HistoryView::offsetAt(QPoint pos) const {
  return offsetInRow(rowAt(pos), pos.x() - kMargin, true);
}

// ---- the text ----------------------------------------------------------------------------------

void HistoryView::indexLines(qsizetype from) {
  // Keeps the starts up to line `from` and scans again from its start, so appending costs only the
  // text after that line.
  starts_.resize(static_cast<std::size_t>(from + 1));
  for (qsizetype pos = starts_.back(), nl; (nl = text_.indexOf(QLatin1Char('\n'), pos)) >= 0;) {
    pos = nl + 1;
    starts_.push_back(pos);
  }
}

void HistoryView::setPlainText(const QString& text) {
  // The old text is kept for the Replaced notice.
  const QString before = text_;
  text_ = text;
  rows_.clear();
  indexLines(0);
  top_ = Row{};
  // maxTop_ must be worked out for the new text before scrolling to it.
  updateScrollBar();
  scrollToRow(maxTop_);
  select(text_.size(), text_.size());
  viewport()->update();
  notifyAccessible(Change::Replaced, 0, before);
}

void HistoryView::appendText(const QString& text) {
  // Decided before the text grows, as maxTop_ moves with it.
  const bool atEnd = top_ >= maxTop_;
  // The last line may go on in the text added: it is laid out again.
  const qsizetype last = lineCount() - 1, at = text_.size();
  text_ += text;
  // Only the last line can change when text is added; the other lines keep their rows.
  rows_.erase(last);
  indexLines(last);
  updateScrollBar();
  if (atEnd) scrollToRow(maxTop_);
  viewport()->update();
  notifyAccessible(Change::Inserted, at, text);
}

QString HistoryView::selectedText() const {
  return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

void HistoryView::copy() const {
  if (hasSelectedText()) desktop::setClipboardText(selectedText());
}

void HistoryView::select(qsizetype anchor, qsizetype cursor, bool atRowEnd) {
  anchor = std::clamp<qsizetype>(anchor, 0, text_.size());
  cursor = std::clamp<qsizetype>(cursor, 0, text_.size());
  // A move from one empty selection to another is only a caret move: anchor and caret both 5
  // moving to both 7 changes no selection.
  const bool selectionMoved = std::minmax(anchor, cursor) != std::minmax(anchor_, cursor_) &&
                              (anchor != cursor || anchor_ != cursor_);
  const bool caretMoved = cursor != cursor_;
  anchor_ = anchor;
  cursor_ = cursor;
  caretAtRowEnd_ = atRowEnd;
  viewport()->update();
  if (selectionMoved) {
    emit selectionChanged();
    notifyAccessible(Change::Selection, cursor_);
  }
  if (caretMoved) {
    emit cursorPositionChanged();
    notifyAccessible(Change::Caret, cursor_);
  }
}

// ---- scrolling ---------------------------------------------------------------------------------

void HistoryView::relayout() {
  // Taken before the widths and rows are replaced, so the same text stays at the top after the
  // rows wrap anew; widths_ is null only on the first call.
  const qsizetype topOffset = widths_ ? rowBegin(top_) : 0;
  const bool atEnd = top_ >= maxTop_;
  QFont f = font();
  f.setKerning(false);  // a row's text is drawn as wide as its characters add up to
  widths_ = std::make_unique<CharWidths>(f);
  // At least 1, as visibleRows and rowAt divide by it.
  lineHeight_ = std::max(1, QFontMetrics(f).lineSpacing());
  rowWidth_ = std::max(1, viewport()->width() - 2 * kMargin);
  rows_.clear();
  updateScrollBar();
  scrollToRow(atEnd ? maxTop_ : rowOf(topOffset));
  viewport()->update();
}

void HistoryView::updateScrollBar() {
  // The last row minus one box of rows: with 10 rows in sight, the top is 9 rows above the last
  // row.
  maxTop_ = moved(lastRow(), 1 - visibleRows());
  QScrollBar* bar = verticalScrollBar();
  // Setting the value here must not reach the valueChanged handler, which would move top_ to the
  // first row of its line.
  const QSignalBlocker quiet(bar);
  // The bar counts lines and takes an int, so very long texts are capped.
  bar->setRange(0, static_cast<int>(std::min<qsizetype>(maxTop_.line, INT_MAX)));
  bar->setPageStep(visibleRows());
  bar->setSingleStep(1);
  top_ = std::min(top_, maxTop_);
  bar->setValue(static_cast<int>(std::min<qsizetype>(top_.line, INT_MAX)));
}

void HistoryView::scrollToRow(Row top) {
  // Blocked for the same reason as in updateScrollBar.
  top_ = std::min(top, maxTop_);
  const QSignalBlocker quiet(verticalScrollBar());
  verticalScrollBar()->setValue(static_cast<int>(std::min<qsizetype>(top_.line, INT_MAX)));
  viewport()->update();
}

void HistoryView::scrollBarAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: scrollToRow(moved(top_, 1)); break;
    case QAbstractSlider::SliderSingleStepSub: scrollToRow(moved(top_, -1)); break;
    case QAbstractSlider::SliderPageStepAdd: scrollToRow(moved(top_, visibleRows())); break;
    case QAbstractSlider::SliderPageStepSub: scrollToRow(moved(top_, -visibleRows())); break;
    case QAbstractSlider::SliderToMinimum: scrollToRow(Row{}); break;
    case QAbstractSlider::SliderToMaximum: scrollToRow(maxTop_); break;
    default: return;  // a drag of the slider: its value is the top line
  }
  // Sets where the slider ends after the action: its line is top_'s, so valueChanged then matches
  // top_.line and changes nothing.
  verticalScrollBar()->setSliderPosition(static_cast<int>(top_.line));
}

void HistoryView::ensureVisible(qsizetype offset) {
  ensureRowVisible(rowOf(std::clamp<qsizetype>(offset, 0, text_.size())));
}

void HistoryView::ensureRowVisible(Row r) {
  if (r < top_) {
    scrollToRow(r);
    return;
  }
  const int k = rowsFromTop(r);
  // A row below the box, or too far down to count, comes in as the bottom row.
  if (k < 0 || k >= visibleRows()) scrollToRow(moved(r, 1 - visibleRows()));
}

// ---- painting ----------------------------------------------------------------------------------

void HistoryView::paintEvent(QPaintEvent*) {
  // Cleared before any row reference is taken in this paint, so none dangles.
  if (rows_.size() > kKeptLayouts) rows_.clear();
  QPainter p(viewport());
  QFont f = font();
  // As in relayout, so the text is drawn as wide as CharWidths measures it.
  f.setKerning(false);
  p.setFont(f);
  const int ascent = QFontMetrics(f).ascent();
  const QColor ink = palette().color(QPalette::Text);
  const QColor marked = palette().color(QPalette::Highlight);
  const QColor markedInk = palette().color(QPalette::HighlightedText);
  const qsizetype from = selectionStart(), to = selectionEnd();
  const Row last = lastRow(), caret = caretRow();
  int top = 0;
  // Rows are drawn until the box is full; the last may be cut off at the bottom.
  for (Row r = top_; top < viewport()->height(); r = moved(r, 1), top += lineHeight_) {
    const qsizetype b = rowBegin(r), e = rowEnd(r);
    p.setPen(ink);
    p.drawText(kMargin, top + ascent, shown(QStringView(text_).mid(b, e - b)));
    // The selection: its part of the row, and the line's end when it is selected.
    const bool endOfLine = e == lineStart(r.line) + lineLength(r.line) && e < text_.size();
    // A selected "\n" after the row is drawn as a blank's width of selection.
    const qsizetype s = std::max(from, b), t = std::min(to, e + (endOfLine ? 1 : 0));
    if (s < t) {
      const int x0 = kMargin + xOf(r, s);
      const int x1 = kMargin + xOf(r, std::min(t, e)) + (t > e ? widths_->at(u" ", 0) : 0);
      p.fillRect(QRect(x0, top, x1 - x0, lineHeight_), marked);
      p.setPen(markedInk);
      // The selected characters are drawn again in their own ink over the selection.
      p.drawText(x0, top + ascent, shown(QStringView(text_).mid(s, std::min(t, e) - s)));
    }
    if (hasFocus() && r == caret) {
      const int x = kMargin + xOf(r, cursor_);
      p.fillRect(QRect(x, top, 1, lineHeight_), ink);
    }
    if (r == last) break;
  }
}

void HistoryView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // The row width changes, so every line must wrap again.
  relayout();
}

void HistoryView::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  // The character widths and line height change with the font.
  if (e->type() == QEvent::FontChange) relayout();
}

void HistoryView::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // Repaints so the caret shows, as it is drawn only with focus.
  viewport()->update();
}

void HistoryView::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  // Repaints so the caret goes away.
  viewport()->update();
}

// ---- keys and mouse ----------------------------------------------------------------------------

qsizetype HistoryView::wordBoundary(qsizetype offset, bool forward) const {
  const qsizetype line = lineOf(offset), start = lineStart(line), length = lineLength(line);
  const qsizetype at = offset - start;
  // Forwards across the end of a line: to the next line's start; backwards
  // from a line's start: to the last word of the line before, if it has one.
  if (forward && at >= length) return std::min<qsizetype>(offset + 1, text_.size());
  if (!forward && at <= 0) {
    // From the text's start or into an empty line, one step back is enough.
    if (offset == 0 || lineLength(line - 1) == 0) return std::max<qsizetype>(0, offset - 1);
    return wordBoundary(offset - 1, false);
  }
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, QStringView(text_).mid(start, length));
  words.setPosition(at);
  qsizetype b = at;
  do {
    b = forward ? words.toNextBoundary() : words.toPreviousBoundary();
  } while (b > 0 && b < length && !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem));
  return start + std::clamp<qsizetype>(b, 0, length);
}

void HistoryView::moveCursor(qsizetype position, bool extend, bool atRowEnd) {
  // Without extend, the anchor moves with the caret and the selection is dropped.
  select(extend ? anchor_ : position, position, atRowEnd);
  ensureRowVisible(caretRow());
}

bool HistoryView::endsRow(Row r, qsizetype offset) const {
  // The end of the last row of a line is no soft wrap, so the caret there needs no moving back.
  return offset == rowEnd(r) && !lastOfLine(r);
}

void HistoryView::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Copy)) {
    copy();
    return;
  }
  if (e->matches(QKeySequence::SelectAll)) {
    selectAll();
    return;
  }
  // The table maps the platform's standard keys, so its own bindings work; a select binding also
  // extends the selection.
  enum Step { Char, Word, RowUp, Page, RowEdge, Text };
  const struct {
    QKeySequence::StandardKey move, select;
    Step step;
    int way;
  } keys[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Char, 1},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Char, -1},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Word, 1},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Word, -1},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, RowUp, 1},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, RowUp, -1},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Page, 1},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Page, -1},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, RowEdge, 1},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, RowEdge, -1},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Text, 1},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Text, -1},
  };
  for (const auto& k : keys) {
    const bool extend = e->matches(k.select);
    if (!extend && !e->matches(k.move)) continue;
    const Row r = caretRow();
    const bool vertical = k.step == RowUp || k.step == Page;
    // Up and Down keep the column they started from across repeated presses; any other move
    // forgets it.
    if (!vertical) wantedX_ = -1;
    qsizetype to = cursor_;
    switch (k.step) {
      case Char:
        if (!extend && hasSelectedText()) to = k.way > 0 ? selectionEnd() : selectionStart();
        else to = cursor_ + k.way;
        // Steps over the second half of a surrogate pair, so the caret never splits one.
        if (to > 0 && to < text_.size() && text_[to].isLowSurrogate()) to += k.way;
        break;
      case Word: to = wordBoundary(cursor_, k.way > 0); break;
      case RowUp:
      case Page: {
        if (wantedX_ < 0) wantedX_ = xOf(r, cursor_);
        const qsizetype rows = k.step == Page ? visibleRows() : 1;
        const Row target = moved(r, k.way * rows);
        // A page also scrolls the box by a page, so the caret keeps its place in sight.
        if (k.step == Page) scrollToRow(moved(top_, k.way * rows));
        // On the first or last row, Up or Down goes to the start or end of the text.
        if (target == r) {  // no row beyond: to the end
          to = k.way > 0 ? text_.size() : 0;
          break;
        }
        to = offsetInRow(target, wantedX_, true);
        // A caret that lands at a soft wrap stays in the target row.
        return moveCursor(to, extend, endsRow(target, to));
      }
      case RowEdge:
        // End in a wrapped row stays at that row's end instead of jumping to the next row's start.
        if (k.way > 0) return moveCursor(rowEnd(r), extend, endsRow(r, rowEnd(r)));
        to = rowBegin(r);
        break;
      case Text: to = k.way > 0 ? text_.size() : 0; break;
    }
    moveCursor(to, extend);
    return;
  }
  QAbstractScrollArea::keyPressEvent(e);
}

void HistoryView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
  const QPoint pos = e->position().toPoint();
  const Row r = rowAt(pos);
  const qsizetype at = offsetInRow(r, pos.x() - kMargin, true);
  wantedX_ = -1;
  // With Shift held, the anchor stays and the click extends the selection.
  select(e->modifiers() & Qt::ShiftModifier ? anchor_ : at, at, endsRow(r, at));
  dragging_ = true;
}

void HistoryView::dragTo(QPoint pos) {
  // Beyond the top or the bottom the box scrolls a row at a time.
  if (pos.y() < 0) scrollToRow(moved(top_, -1));
  else if (pos.y() >= viewport()->height()) scrollToRow(moved(top_, 1));
  // Keeps the point inside the rows fully in sight, so the selection ends at the edge row while
  // the box scrolls.
  pos.setY(std::clamp(pos.y(), 0, std::max(0, visibleRows() * lineHeight_ - 1)));
  const Row r = rowAt(pos);
  const qsizetype at = offsetInRow(r, pos.x() - kMargin, true);
  select(anchor_, at, endsRow(r, at));
}

void HistoryView::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return QAbstractScrollArea::mouseMoveEvent(e);
  dragPos_ = e->position().toPoint();
  dragTo(dragPos_);
  const bool outside = dragPos_.y() < 0 || dragPos_.y() >= viewport()->height();
  // The timer goes on scrolling while the mouse stays still outside the box.
  if (outside && !dragScroll_->isActive()) dragScroll_->start();
  if (!outside) dragScroll_->stop();
}

void HistoryView::mouseReleaseEvent(QMouseEvent* e) {
  dragging_ = false;
  dragScroll_->stop();
  QAbstractScrollArea::mouseReleaseEvent(e);
}

void HistoryView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || text_.isEmpty()) return;
  // The word under the mouse.
  const QPoint pos = e->position().toPoint();
  const int k = std::max(0, pos.y() / lineHeight_);
  // With nearest false, the offset is the character under the mouse, not the boundary nearest it.
  const qsizetype at = offsetInRow(moved(top_, k), pos.x() - kMargin, false);
  const qsizetype line = lineOf(at);
  // A click past a line's end selects nothing, and pieceAround needs an offset before the line's
  // end.
  if (at - lineStart(line) >= lineLength(line)) return;  // beyond the end of its line
  const auto [from, to] = pieceAround(at, QTextBoundaryFinder::Word);
  select(from, to, endsRow(rowOf(at), to));
}

void HistoryView::contextMenuEvent(QContextMenuEvent* e) {
  // Enabled only when text is selected.
  copyAction_->setEnabled(hasSelectedText());
  menu_->popup(e->globalPos());
}

void HistoryView::wheelEvent(QWheelEvent* e) {
  wheel_ += e->angleDelta().y();
  // Turns are kept in eighths of a degree; a whole step is taken once they add up to it, and the
  // rest is kept, so two half steps make one.
  const int steps = wheel_ / QWheelEvent::DefaultDeltasPerStep;
  wheel_ -= steps * QWheelEvent::DefaultDeltasPerStep;
  // A turn away from the user gives a positive delta and scrolls up, by the system's lines per
  // step counted as rows.
  if (steps != 0) scrollToRow(moved(top_, -qsizetype(steps) * QApplication::wheelScrollLines()));
  e->accept();
}
