// The program's rich and plain text boxes (the notepad's document, the label
// box, the table and the analysis texts): their documents hold long
// paragraphs as several blocks (textblocks) whatever way a text arrives, a
// paste and a drop included, and what they give the clipboard (a copy, a cut,
// a drag) holds each paragraph whole, exactly as it came.
#pragma once

#include <QPlainTextEdit>
#include <QTextEdit>

template <class Box>
class TextBlocksBox : public Box {
 public:
  explicit TextBlocksBox(QWidget* parent = nullptr);

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;
};

using TextBlocksEdit = TextBlocksBox<QTextEdit>;
using PlainTextBlocksEdit = TextBlocksBox<QPlainTextEdit>;

extern template class TextBlocksBox<QTextEdit>;
extern template class TextBlocksBox<QPlainTextEdit>;
