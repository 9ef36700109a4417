// The function history box of Graph Mode: a read-only text box over a plain
// text that may be many megabytes long. Lines wrap at word boundaries in the
// window's own face, never inside a number; the text can be selected with
// the mouse and the keys, copied (Ctrl+C, the context menu), and read by
// assistive technology through its text interface. Only the lines in sight
// are laid out: the scroll bar counts lines, and scrolling goes by rows, so
// opening a long history, adding a draw's lines and showing a line of a
// million characters each take the same short time.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CharWidths;
class QAction;
class QMenu;
class QTimer;

class HistoryView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit HistoryView(QWidget* parent = nullptr);
  ~HistoryView() override;

  // The whole text ("\n" between lines); the box shows its end.
  void setPlainText(const QString& text);
  // Adds text at the end; a box that showed the end goes on showing it.
  void appendText(const QString& text);
  void clear() { setPlainText(QString()); }
  const QString& toPlainText() const { return text_; }

  // The caret and the selection, as offsets into the text; the selection
  // runs from the anchor to the caret.
  qsizetype cursorPosition() const { return cursor_; }
  void setCursorPosition(qsizetype position) { select(position, position); }
  void setSelection(qsizetype anchor, qsizetype cursor) { select(anchor, cursor); }
  qsizetype selectionStart() const { return std::min(anchor_, cursor_); }
  qsizetype selectionEnd() const { return std::max(anchor_, cursor_); }
  bool hasSelectedText() const { return anchor_ != cursor_; }
  QString selectedText() const;
  void selectAll() { select(0, text_.size()); }
  // Puts the selected text on the clipboard (nothing when none is selected).
  void copy() const;

  // The lines of the text, and the rows a line wraps into at the present width.
  qsizetype lineCount() const { return static_cast<qsizetype>(starts_.size()); }
  QStringList rowsOfLine(qsizetype line) const;
  // The rows in sight, from the top.
  QStringList rowsInSight() const;

  // Where a character is drawn in the viewport (an empty rectangle when it
  // is out of sight), and the offset of the character boundary nearest a
  // point of the viewport.
  QRect characterRect(qsizetype offset) const;
  qsizetype offsetAt(QPoint viewportPos) const;
  // Scrolls, when needed, until the character at the offset is in sight.
  void ensureVisible(qsizetype offset);
  // The start and end of the row holding the offset.
  std::pair<qsizetype, qsizetype> rowAround(qsizetype offset) const;

 signals:
  void selectionChanged();
  void cursorPositionChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  // A row of the text: its line and its place among the line's rows.
  struct Row {
    qsizetype line = 0, row = 0;
    bool operator==(const Row&) const = default;
    auto operator<=>(const Row&) const = default;
  };

  qsizetype lineStart(qsizetype line) const { return starts_[static_cast<std::size_t>(line)]; }
  qsizetype lineLength(qsizetype line) const;
  qsizetype lineOf(qsizetype offset) const;
  // The piece between two boundaries of a kind (words, sentences) that holds
  // the character at offset, found within its line; the offset lies before
  // the end of its line.
  std::pair<qsizetype, qsizetype> pieceAround(qsizetype offset,
                                              QTextBoundaryFinder::BoundaryType type) const;
  // Where each row of a line starts, relative to the line, at the present width.
  const std::vector<qsizetype>& rowStarts(qsizetype line) const;
  Row rowOf(qsizetype offset) const;
  // The offsets where a row starts and ends (its text, without the line's end).
  qsizetype rowBegin(Row r) const;
  qsizetype rowEnd(Row r) const;
  Row lastRow() const;
  bool lastOfLine(Row r) const {
    return r.row + 1 == static_cast<qsizetype>(rowStarts(r.line).size());
  }
  // The row the caret stands in: at a soft wrap, the end of the row before
  // the one its offset begins, when it was put there.
  Row caretRow() const;
  // The row at a point of the viewport.
  Row rowAt(QPoint viewportPos) const;
  // The row n rows below (above, for negative n) r, kept inside the text.
  Row moved(Row r, qsizetype n) const;
  int visibleRows() const;
  // Rows from the top of the box to r, or -1 when r is above the top or more
  // than a box lower.
  int rowsFromTop(Row r) const;

  void indexLines(qsizetype from);
  void relayout();
  void scrollToRow(Row top);
  void updateScrollBar();
  void scrollBarAction(int action);
  int xOf(Row r, qsizetype offset) const;
  // The offset in a row at x: the nearest character boundary, or with
  // `nearest` false the character under x.
  qsizetype offsetInRow(Row r, int x, bool nearest) const;
  // Moves the caret (with `extend`, the anchor stays) and keeps it in sight;
  // with `atRowEnd`, a caret at a soft wrap stands at the end of the row before.
  void moveCursor(qsizetype position, bool extend, bool atRowEnd = false);
  void select(qsizetype anchor, qsizetype cursor, bool atRowEnd = false);
  // Whether an offset of a row is the end of a row that wraps, where a caret
  // put in that row stays at its end.
  bool endsRow(Row r, qsizetype offset) const;
  void ensureRowVisible(Row r);
  qsizetype wordBoundary(qsizetype offset, bool forward) const;
  void dragTo(QPoint viewportPos);
  // Tells assistive technology what changed: the caret, the selection, a
  // text inserted at a position, or the whole text (replacing `text`).
  enum class Change { Caret, Selection, Inserted, Replaced };
  void notifyAccessible(Change change, qsizetype position, const QString& text = QString());
  static void installAccessible();

  QString text_;
  std::vector<qsizetype> starts_{0};  // where each line begins in text_
  std::unique_ptr<CharWidths> widths_;
  int rowWidth_ = 1;  // pixels of a row
  int lineHeight_ = 1;
  mutable std::unordered_map<qsizetype, std::vector<qsizetype>> rows_;  // laid-out lines
  Row top_;                                                             // the first row in sight
  Row maxTop_;  // the top that shows the end
  qsizetype anchor_ = 0, cursor_ = 0;
  bool caretAtRowEnd_ = false;  // the caret at a soft wrap ends the row before
  int wantedX_ = -1;            // where Up and Down keep the caret
  bool dragging_ = false;
  QPoint dragPos_;
  QTimer* dragScroll_ = nullptr;
  int wheel_ = 0;  // eighths of a degree the wheel turned short of a step
  QMenu* menu_ = nullptr;
  QAction* copyAction_ = nullptr;

  friend class HistoryAccessible;
};
