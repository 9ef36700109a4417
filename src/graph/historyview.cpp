#include "graph/historyview.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace {
constexpr int kMargin = 2;  // pixels left of the text
}  // namespace

HistoryView::HistoryView(QWidget* parent) : QAbstractScrollArea(parent) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPointSize(8);
  setFont(f);
  setFocusPolicy(Qt::ClickFocus);
  // The width never changes with the text: rows are counted for one width.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  relayout();
}

qsizetype HistoryView::lineLength(qsizetype line) const {
  const auto next = static_cast<std::size_t>(line + 1);
  const qsizetype end = next < starts_.size() ? starts_[next] - 1 : text_.size();
  return end - starts_[static_cast<std::size_t>(line)];
}

void HistoryView::indexLines(qsizetype from) {
  starts_.resize(static_cast<std::size_t>(from + 1));
  for (qsizetype pos = starts_.back(), nl; (nl = text_.indexOf(QLatin1Char('\n'), pos)) >= 0;) {
    pos = nl + 1;
    starts_.push_back(pos);
  }
}

void HistoryView::countRows(qsizetype from) {
  rowsBefore_.resize(static_cast<std::size_t>(from + 1));
  const auto lines = static_cast<qsizetype>(starts_.size());
  for (qsizetype i = from; i < lines; ++i) {
    const qsizetype rows = std::max<qsizetype>(1, (lineLength(i) + columns_ - 1) / columns_);
    rowsBefore_.push_back(rowsBefore_.back() + rows);
  }
}

qsizetype HistoryView::lineOfRow(qsizetype row) const {
  const auto it = std::upper_bound(rowsBefore_.begin(), rowsBefore_.end(), row);
  const auto line = static_cast<qsizetype>(it - rowsBefore_.begin()) - 1;
  return std::clamp<qsizetype>(line, 0, static_cast<qsizetype>(starts_.size()) - 1);
}

QString HistoryView::rowText(qsizetype r) const {
  const qsizetype line = lineOfRow(r);
  const qsizetype skip = (r - rowsBefore_[static_cast<std::size_t>(line)]) * columns_;
  const qsizetype length = std::min<qsizetype>(columns_, lineLength(line) - skip);
  if (length <= 0) return QString();
  return text_.mid(starts_[static_cast<std::size_t>(line)] + skip, length);
}

void HistoryView::updateScrollBar(bool toEnd) {
  QScrollBar* bar = verticalScrollBar();
  const int visible = std::max(1, viewport()->height() / lineHeight_);
  const qsizetype last = std::max<qsizetype>(0, rowCount() - visible);
  bar->setRange(0, static_cast<int>(std::min<qsizetype>(last, INT_MAX)));
  bar->setPageStep(visible);
  bar->setSingleStep(1);
  if (toEnd) bar->setValue(bar->maximum());
}

void HistoryView::relayout() {
  const bool atEnd = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
  const qsizetype topLine = lineOfRow(verticalScrollBar()->value());
  const QFontMetrics fm(font());
  const int cellWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
  lineHeight_ = std::max(1, fm.lineSpacing());
  columns_ = std::max(1, (viewport()->width() - 2 * kMargin) / cellWidth);
  countRows(0);
  updateScrollBar(atEnd);
  if (!atEnd) {
    const qsizetype top = rowsBefore_[static_cast<std::size_t>(topLine)];
    verticalScrollBar()->setValue(static_cast<int>(std::min<qsizetype>(top, INT_MAX)));
  }
  viewport()->update();
}

void HistoryView::setPlainText(const QString& text) {
  text_ = text;
  indexLines(0);
  countRows(0);
  updateScrollBar(true);
  viewport()->update();
}

void HistoryView::appendText(const QString& text) {
  const bool atEnd = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
  // The last line may go on in the text added: it is counted again.
  const auto last = static_cast<qsizetype>(starts_.size()) - 1;
  text_ += text;
  indexLines(last);
  countRows(last);
  updateScrollBar(atEnd);
  viewport()->update();
}

void HistoryView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.setPen(palette().color(QPalette::Text));
  const QFontMetrics fm(font());
  const int height = viewport()->height();
  for (qsizetype row = verticalScrollBar()->value(), y = 0; row < rowCount() && y < height;
       ++row, y += lineHeight_) {
    QString piece = rowText(row);
    piece.replace(QLatin1Char('\t'), QLatin1Char(' '));
    p.drawText(kMargin, static_cast<int>(y) + fm.ascent(), piece);
  }
}

void HistoryView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  relayout();
}

void HistoryView::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  if (e->type() == QEvent::FontChange) relayout();
}
