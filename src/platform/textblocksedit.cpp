#include "platform/textblocksedit.h"

#include "platform/busycursor.h"
#include "platform/textblocks.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>
#include <type_traits>

namespace {

const QString kPlain = QStringLiteral("text/plain");
const QString kHtml = QStringLiteral("text/html");
const QString kQtRich = QStringLiteral("application/x-qrichtext");

// A selection on its way to the clipboard: its paragraphs joined again, as
// plain text and (from a rich text box) as HTML, each made when asked for.
class WholeParagraphs : public QMimeData {
 public:
  WholeParagraphs(const QTextDocumentFragment& selection, bool rich)
      : doc_(std::make_unique<QTextDocument>()), rich_(rich) {
    doc_->setUndoRedoEnabled(false);
    QTextCursor(doc_.get()).insertFragment(selection);
    textblocks::joinParagraphs(doc_.get());
  }

  QStringList formats() const override {
    return rich_ ? QStringList{kPlain, kHtml} : QStringList{kPlain};
  }
  bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType) const override {
    if (mime == kPlain) return doc_->toPlainText();
    if (mime == kHtml && rich_) return doc_->toHtml();
    return {};
  }

 private:
  std::unique_ptr<QTextDocument> doc_;
  bool rich_;
};

template <class Box>
bool acceptsRichText(const Box& box) {
  if constexpr (std::is_same_v<Box, QTextEdit>) return box.acceptRichText();
  else return false;
}

}  // namespace

template <class Box>
TextBlocksBox<Box>::TextBlocksBox(QWidget* parent) : Box(parent) {
  textblocks::hold(this->document());
  // The scroll bar stays: a long text arriving does not narrow the box once
  // it is laid out, which would lay it out all over again.
  this->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

template <class Box>
QMimeData* TextBlocksBox<Box>::createMimeDataFromSelection() const {
  const QTextCursor c = this->textCursor();
  return new WholeParagraphs(c.selection(), acceptsRichText<Box>(*this));
}

// As the box's own paste, except that the text is held before the document
// is laid out, and a long one arrives behind the busy cursor.
template <class Box>
void TextBlocksBox<Box>::insertFromMimeData(const QMimeData* source) {
  if (!source || this->isReadOnly()) return;
  const bool rich = acceptsRichText<Box>(*this);
  const bool qtRich = rich && source->hasFormat(kQtRich);
  const bool html = rich && !qtRich && source->hasHtml();
  QString text = qtRich ? QString::fromUtf8(source->data(kQtRich))
                 : html ? source->html()
                        : source->text();
  const BusyCursor busy(text.size() >= textblocks::BusyLength);
  if (!text.isNull()) {
    const QTextDocumentFragment fragment =
        qtRich ? QTextDocumentFragment::fromHtml(
                     QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />") + text,
                     this->document())
        : html ? QTextDocumentFragment::fromHtml(text, this->document())
               : QTextDocumentFragment::fromPlainText(text);
    text.clear();
    QTextCursor c = this->textCursor();
    textblocks::insertFragment(c, fragment);
    this->setTextCursor(c);
  }
  this->ensureCursorVisible();
}

template class TextBlocksBox<QTextEdit>;
template class TextBlocksBox<QPlainTextEdit>;
