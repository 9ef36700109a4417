// The function history box of Graph Mode: a read-only view of a plain text
// that may be many megabytes long. The text is kept as it is with the start
// of each line, lines wrap at the box's width by characters of a fixed-pitch
// font, and only the rows in sight are drawn: opening a long history, adding
// a draw's lines and showing a line of a million characters each take the
// same short time.
#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <vector>

class HistoryView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit HistoryView(QWidget* parent = nullptr);

  // The whole text ("\n" between lines); the view shows its end.
  void setPlainText(const QString& text);
  // Adds text at the end; a view that showed the end goes on showing it.
  void appendText(const QString& text);
  void clear() { setPlainText(QString()); }
  QString toPlainText() const { return text_; }

  // How many rows the text takes at the present width, and the characters a
  // row holds.
  qsizetype rowCount() const { return rowsBefore_.back(); }
  int columns() const { return columns_; }
  // The text of row r (0 is the first row of the text).
  QString rowText(qsizetype r) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // The starts of the lines from line `from` on, found anew.
  void indexLines(qsizetype from);
  // The rows before each line from line `from` on, counted anew.
  void countRows(qsizetype from);
  void relayout();
  void updateScrollBar(bool toEnd);
  qsizetype lineLength(qsizetype line) const;
  qsizetype lineOfRow(qsizetype row) const;

  QString text_;
  std::vector<qsizetype> starts_{0};         // where each line begins in text_
  std::vector<qsizetype> rowsBefore_{0, 1};  // rows before each line; the last: all rows
  int columns_ = 1;
  int lineHeight_ = 1;
};
