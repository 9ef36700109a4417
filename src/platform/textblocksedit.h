// The program's rich and plain text boxes (the notepad's document, the label
// box, the table and the analysis texts): their documents hold long
// paragraphs as several blocks (textblocks) whatever way a text arrives, a
// paste and a drop included, and what they give the clipboard (a copy, a cut,
// a drag) holds each paragraph whole, exactly as it came.
#pragma once

#include "platform/textblocks.h"

#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <memory>
#include <optional>

class QTimer;
class BusyCursor;

template <class Box>
class TextBlocksBox : public Box {
 public:
  explicit TextBlocksBox(QWidget* parent = nullptr);
  ~TextBlocksBox() override;

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  // Selects the whole text, as the box's own Select All, without laying the
  // document out to its end to find where the caret is drawn: the caret shows
  // once the layout in the background reaches it.
  void selectAll();

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // A text arriving by a paste or a drop, as the box takes it.
  struct Arriving {
    QString text;
    bool qtRich, html;  // Qt's rich text; HTML
    // The program's own rich copy, as it was copied: an excerpt, else a
    // fragment.
    const textblocks::Excerpt* excerpt;
    QTextDocumentFragment own;
    qsizetype length;
    // The excerpt read from another running copy of the program.
    std::optional<textblocks::Excerpt> read;
  };
  Arriving arriving(const QMimeData* source) const;
  void insert(Arriving arrived);
  bool caretLaidOut() const;
  bool layingOutToCaret() const;
  // With shown, the view goes to the caret then, behind the busy cursor.
  void followCaret(bool shown = true);

  // While a long text that arrived is laid out in the background: the
  // timer that looks whether the layout has reached the caret, and the busy
  // cursor shown until it has.
  QTimer* follow_ = nullptr;
  std::unique_ptr<BusyCursor> busy_;
  // The box's text control, whose caret blinks by asking where the caret is
  // drawn; its blinking waits while the layout has not reached the caret.
  QObject* control_ = nullptr;
};

using TextBlocksEdit = TextBlocksBox<QTextEdit>;
using PlainTextBlocksEdit = TextBlocksBox<QPlainTextEdit>;

extern template class TextBlocksBox<QTextEdit>;
extern template class TextBlocksBox<QPlainTextEdit>;
