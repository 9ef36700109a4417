#include "platform/textblocksedit.h"

#include "platform/busycursor.h"
#include "platform/textblocks.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

const QString kPlain = QStringLiteral("text/plain");
const QString kHtml = QStringLiteral("text/html");
const QString kQtRich = QStringLiteral("application/x-qrichtext");
const QString kExcerpt = QString::fromLatin1(textblocks::Excerpt::MimeType);

// A selection on its way to the clipboard, copied at once as an excerpt
// (textblocks::Excerpt), or as a fragment where it holds lists, tables or
// frames. The program's own boxes take it back as it is, so a paste within
// the program writes and reads no other format. The plain text and (from a
// rich text box) the HTML that other programs read are made when asked, each
// paragraph whole again, and so is the excerpt's serialized form, which
// another running copy of the program reads in place of the HTML.
class WholeParagraphs : public QMimeData {
 public:
  WholeParagraphs(const QTextCursor& selection, bool rich)
      : excerpt_(textblocks::Excerpt::of(selection)),
        fragment_(excerpt_ ? QTextDocumentFragment() : selection.selection()),
        length_(selection.selectionEnd() - selection.selectionStart()),
        rich_(rich) {}

  // The program's own rich copy, when the data is one.
  static const WholeParagraphs* ownRich(const QMimeData* data) {
    const auto* own = dynamic_cast<const WholeParagraphs*>(data);
    return own && own->rich_ ? own : nullptr;
  }
  const textblocks::Excerpt* excerpt() const { return excerpt_ ? &*excerpt_ : nullptr; }
  const QTextDocumentFragment& fragment() const { return fragment_; }
  qsizetype length() const { return length_; }

  QStringList formats() const override {
    if (!rich_) return {kPlain};
    if (excerpt_) return {kExcerpt, kHtml, kPlain};
    return {kHtml, kPlain};
  }
  bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType) const override {
    if (mime == kPlain) return excerpt_ ? excerpt_->plainText() : textblocks::plainText(document());
    if (mime == kExcerpt && rich_ && excerpt_) {
      const BusyCursor busy(length_ >= textblocks::BusyLength);
      return excerpt_->serialized();
    }
    if (mime == kHtml && rich_) {
      QTextDocument& doc = document();
      if (!joined_) textblocks::joinParagraphs(&doc);
      joined_ = true;
      return doc.toHtml();
    }
    return {};
  }

 private:
  // The copy as a document, made when first asked for.
  QTextDocument& document() const {
    if (!doc_) {
      const BusyCursor busy(length_ >= textblocks::BusyLength);
      doc_ = std::make_unique<QTextDocument>();
      doc_->setUndoRedoEnabled(false);
      QTextCursor c(doc_.get());
      if (excerpt_) excerpt_->insert(c);
      else c.insertFragment(fragment_);
    }
    return *doc_;
  }

  const std::optional<textblocks::Excerpt> excerpt_;
  const QTextDocumentFragment fragment_;
  const qsizetype length_;
  const bool rich_;
  mutable std::unique_ptr<QTextDocument> doc_;
  mutable bool joined_ = false;
};

// A rich text this long, arriving, is laid out in the background: Qt lays
// rich text out at some 0.2 microseconds a character, all of it before the
// caret when it shows the caret, so a text of megabytes would hold the window
// for seconds. Set whole, a document is laid out from its start a piece at a
// time between the window's events; the view goes to the caret once the
// layout has reached it.
constexpr qsizetype kLayOutLater = 1 << 19;

// How often the box looks whether the layout has reached the caret.
constexpr int kFollowInterval = 20;  // ms

bool isModifier(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R: return true;
    default: return false;
  }
}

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
TextBlocksBox<Box>::~TextBlocksBox() = default;

// What the box takes from data that arrives: the program's own rich text
// (copied here, or in another running copy of the program), or HTML, where
// the box takes rich text, else the plain text.
template <class Box>
typename TextBlocksBox<Box>::Arriving TextBlocksBox<Box>::arriving(const QMimeData* source) const {
  const bool rich = acceptsRichText<Box>(*this);
  if (const WholeParagraphs* own = rich ? WholeParagraphs::ownRich(source) : nullptr)
    return {{}, false, false, own->excerpt(), own->fragment(), own->length(), {}};
  if (rich && source->hasFormat(kExcerpt)) {
    std::optional<textblocks::Excerpt> read =
        textblocks::Excerpt::deserialized(source->data(kExcerpt));
    if (read) {
      const qsizetype length = read->size();
      return {{}, false, false, nullptr, {}, length, std::move(read)};
    }
  }
  const bool qtRich = rich && source->hasFormat(kQtRich);
  const bool html = rich && !qtRich && source->hasHtml();
  QString text = qtRich ? QString::fromUtf8(source->data(kQtRich))
                 : html ? source->html()
                        : source->text();
  const qsizetype length = text.size();
  return {std::move(text), qtRich, html, nullptr, {}, length, {}};
}

template <class Box>
bool TextBlocksBox<Box>::eventFilter(QObject* watched, QEvent* e) {
  if (watched == control_ && e->type() == QEvent::Timer && follow_ && follow_->isActive())
    return true;
  return Box::eventFilter(watched, e);
}

// Whether the block of the caret is laid out (a layout in the background has
// reached it), or will not be (a box never shown has no page to lay out on).
template <class Box>
bool TextBlocksBox<Box>::caretLaidOut() const {
  if (this->document()->pageSize().isNull()) return true;
  const QTextLayout* layout = this->textCursor().block().layout();
  return !layout || layout->lineCount() > 0;
}

// Whether the layout in the background has yet to reach the caret.
template <class Box>
bool TextBlocksBox<Box>::layingOutToCaret() const {
  return follow_ && follow_->isActive() && !caretLaidOut();
}

// Shows the caret once the layout in the background has reached it, behind
// the busy cursor until then.
template <class Box>
void TextBlocksBox<Box>::followCaret(bool shown) {
  if (!follow_) {
    for (QObject* child : this->children())
      if (child->inherits("QWidgetTextControl")) control_ = child;
    if (control_) control_->installEventFilter(this);
    follow_ = new QTimer(this);
    follow_->setInterval(kFollowInterval);
    QObject::connect(follow_, &QTimer::timeout, this, [this] {
      if (!caretLaidOut()) return;
      follow_->stop();
      if (busy_) this->ensureCursorVisible();
      busy_.reset();
    });
  }
  if (shown && !busy_) busy_ = std::make_unique<BusyCursor>();
  follow_->start();
}

// Qt's Select All places the caret at the end of the document, finding where
// it is drawn there, which lays out everything before it; inside an edit
// block it leaves that for later.
template <class Box>
void TextBlocksBox<Box>::selectAll() {
  QTextDocument* doc = this->document();
  // What the window shows of the selection (its formats) is read meanwhile.
  const BusyCursor busy(doc->characterCount() >= textblocks::BusyLength);
  const bool later = std::is_same_v<Box, QTextEdit> && !doc->pageSize().isNull();
  QTextCursor edit(doc);
  if (later) edit.beginEditBlock();
  Box::selectAll();
  if (!later) return;
  edit.endEditBlock();
  if (!caretLaidOut()) followCaret(false);
}

// Where the caret is drawn is not asked of a layout that has not reached it
// (the answer would lay out everything before it at once).
template <class Box>
QVariant TextBlocksBox<Box>::inputMethodQuery(Qt::InputMethodQuery query) const {
  constexpr int kPlaces =
      Qt::ImCursorRectangle | Qt::ImAnchorRectangle | Qt::ImInputItemClipRectangle;
  if ((query & kPlaces) && layingOutToCaret()) return QRectF();
  return Box::inputMethodQuery(query);
}

// The paste key pastes as the box's Paste command does, without the box's
// own showing of the caret after a key, which would wait for the layout; the
// Select All key selects as selectAll does.
template <class Box>
void TextBlocksBox<Box>::keyPressEvent(QKeyEvent* e) {
  if (e == QKeySequence::Paste && !this->isReadOnly()) {
    this->paste();
    e->accept();
    return;
  }
  // A modifier pressed alone does nothing in the box, which would still find
  // where its selection is drawn, laying out everything before its end.
  if (isModifier(e->key())) {
    e->ignore();
    return;
  }
  if (e == QKeySequence::Undo || e == QKeySequence::Redo) {
    // Undoing a long paste or deletion lays out all it brings back.
    const BusyCursor busy;
    Box::keyPressEvent(e);
    return;
  }
  if (e == QKeySequence::SelectAll &&
      (this->textInteractionFlags() & Qt::TextSelectableByKeyboard)) {
    selectAll();
    // The selection is offered to other programs, as the box's own key does.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
      clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
    e->accept();
    return;
  }
  Box::keyPressEvent(e);
}

// The box's own menu, its Select All as selectAll, its Undo and Redo behind
// the busy cursor as their keys.
template <class Box>
void TextBlocksBox<Box>::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = this->createStandardContextMenu(e->pos());
  if (!menu) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto retarget = [&](const char* name, const std::function<void()>& command) {
    if (QAction* action = menu->findChild<QAction*>(QLatin1String(name))) {
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      QObject::connect(action, &QAction::triggered, this, command);
    }
  };
  retarget("select-all", [this] { selectAll(); });
  retarget("edit-undo", [this] {
    const BusyCursor busy;
    this->undo();
  });
  retarget("edit-redo", [this] {
    const BusyCursor busy;
    this->redo();
  });
  menu->popup(e->globalPos());
  e->accept();
}

// The box gaining or losing the focus finds where its selection is drawn,
// laying out all before it at once: behind the busy cursor while the layout
// in the background has yet to reach it.
template <class Box>
void TextBlocksBox<Box>::focusInEvent(QFocusEvent* e) {
  const BusyCursor busy(layingOutToCaret());
  Box::focusInEvent(e);
}

template <class Box>
void TextBlocksBox<Box>::focusOutEvent(QFocusEvent* e) {
  const BusyCursor busy(layingOutToCaret());
  Box::focusOutEvent(e);
}

// A text of megabytes dropped from elsewhere arrives as a pasted one does, at
// the place it is dropped: the box's own drop shows the caret at once after
// it, which would lay out everything before the caret first.
template <class Box>
void TextBlocksBox<Box>::dropEvent(QDropEvent* e) {
  const QMimeData* data = e->mimeData();
  if (!std::is_same_v<Box, QTextEdit> || !data || e->source() == this || this->isReadOnly())
    return Box::dropEvent(e);
  Arriving text = arriving(data);
  if (text.length < kLayOutLater) return Box::dropEvent(e);
  // The box's drop would also take its place marker away.
  QDragLeaveEvent leave;
  Box::dragLeaveEvent(&leave);
  this->setTextCursor(this->cursorForPosition(e->position().toPoint()));
  insert(std::move(text));
  e->acceptProposedAction();
}

template <class Box>
QMimeData* TextBlocksBox<Box>::createMimeDataFromSelection() const {
  const QTextCursor c = this->textCursor();
  const BusyCursor busy(c.selectionEnd() - c.selectionStart() >= textblocks::BusyLength);
  return new WholeParagraphs(c, acceptsRichText<Box>(*this));
}

template <class Box>
void TextBlocksBox<Box>::insertFromMimeData(const QMimeData* source) {
  if (!source || this->isReadOnly()) return;
  insert(arriving(source));
}

// As the box's own paste, except that the text is held before the document
// is laid out, and a long one arrives behind the busy cursor.
template <class Box>
void TextBlocksBox<Box>::insert(Arriving arrived) {
  auto& [text, qtRich, html, ownExcerpt, own, length, read] = arrived;
  const textblocks::Excerpt* excerpt = read ? &*read : ownExcerpt;
  const BusyCursor busy(length >= textblocks::BusyLength);
  if (!text.isNull() || excerpt || !own.isEmpty()) {
    const QTextDocumentFragment fragment =
        excerpt || !own.isEmpty() ? own
        : qtRich                  ? QTextDocumentFragment::fromHtml(
                                        QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />") + text,
                                        this->document())
        : html ? QTextDocumentFragment::fromHtml(text, this->document())
               : QTextDocumentFragment::fromPlainText(text);
    QTextDocument* doc = this->document();
    const QSizeF page = doc->pageSize();
    const bool later = std::is_same_v<Box, QTextEdit> && length >= kLayOutLater && !page.isNull();
    text.clear();
    // A document without a page is not laid out; given its page back, it is
    // laid out whole, from its start, in the background.
    if (later) doc->setPageSize(QSizeF(0, 0));
    QTextCursor c = this->textCursor();
    if (excerpt) excerpt->insert(c);
    else if (own.isEmpty()) textblocks::insertFragment(c, fragment);
    else textblocks::insertHeldFragment(c, fragment);
    this->setTextCursor(c);
    if (later) {
      doc->setPageSize(page);
      followCaret();
      return;
    }
  }
  this->ensureCursorVisible();
}

template class TextBlocksBox<QTextEdit>;
template class TextBlocksBox<QPlainTextEdit>;
