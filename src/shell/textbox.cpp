#include "shell/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/busycursor.h"
#include "platform/showntext.h"
#include "platform/textblocks.h"
#include "shell/textbox_accessible.h"

namespace {

// A text longer than this is never laid out whole (the notepad cuts its long
// lines at the same length).
constexpr qsizetype kLongText = textblocks::MaxBlockLength;
// The part of a long text laid out at once: more than the widest box shows.
constexpr qsizetype kPart = 1024;
// A line edit's room between its frame and its text, in pixels.
constexpr int kHorizontalMargin = 2;

// Where the caret keys stop, as a line edit has them: characters, and words
// that end at a blank or at a separator.
bool isSeparator(QChar c) {
  static const QStringView separators = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
  return separators.contains(c);
}

qsizetype nextCharacter(QStringView t, qsizetype at) {
  if (at >= t.size()) return t.size();
  ++at;
  while (at < t.size() && (t[at].isLowSurrogate() || t[at].isMark())) ++at;
  return at;
}

qsizetype previousCharacter(QStringView t, qsizetype at) {
  if (at <= 0) return 0;
  --at;
  while (at > 0 && (t[at].isLowSurrogate() || t[at].isMark())) --at;
  return at;
}

qsizetype nextWord(QStringView t, qsizetype at) {
  const qsizetype n = t.size();
  if (at < n && isSeparator(t[at])) {
    while (++at < n && isSeparator(t[at])) {}
  } else {
    while (at < n && !t[at].isSpace() && !isSeparator(t[at])) ++at;
  }
  while (at < n && t[at].isSpace()) ++at;
  return at;
}

qsizetype previousWord(QStringView t, qsizetype at) {
  while (at > 0 && t[at - 1].isSpace()) --at;
  if (at > 0 && isSeparator(t[at - 1])) {
    while (--at > 0 && isSeparator(t[at - 1])) {}
  } else {
    while (at > 0 && !t[at - 1].isSpace() && !isSeparator(t[at - 1])) --at;
  }
  return at;
}

// Whether the caret keys end a selection at its edge (as on Linux desktops)
// or step from the caret (as on Windows): asked once of a line edit.
bool arrowsStopAtSelectionEdge() {
  static const bool edge = [] {
    QLineEdit probe(QStringLiteral("ab"));
    probe.setSelection(0, 1);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(&probe, &right);
    return probe.cursorPosition() == 1;
  }();
  return edge;
}

// The box's helper: chooses how the box shows its text before the line edit
// lays a changed text out (as its validator, which accepts every text), draws
// and edits a long text (as its event filter) and keeps the box's undo.
class WholeTextKeeper : public QValidator {
 public:
  explicit WholeTextKeeper(QLineEdit* box);

  State validate(QString& text, int& pos) const override;
  void replaceSelection(const QString& text);
  bool drawsInParts() const { return inParts_; }
  QRect characterRect(qsizetype at) const;
  qsizetype positionAt(QPoint at) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // One step of the undo: the text removed at a position and the text put there.
  struct Step {
    qsizetype at = 0;
    QString removed, inserted;
    bool typed = false;  // made by the line edit itself (typing, Backspace)
  };
  void changed(const QString& text);
  void push(Step s);
  void replay(bool undo);
  // Sets the text for an edit the box records itself.
  void setOwnText(const QString& text);
  void paste(QClipboard::Mode mode);
  void copy(QClipboard::Mode mode = QClipboard::Clipboard) const;
  void moveTo(qsizetype at, bool select);
  void removeTo(qsizetype at, bool forward);

  bool key(QKeyEvent* e);
  bool longTextKey(QKeyEvent* e);
  bool mouse(QMouseEvent* e);
  void contextMenu(const QPoint& globalPos);
  bool drop(QDropEvent* e);

  // The part of a long text laid out from a position.
  struct Part {
    qsizetype from = 0, length = 0;
    std::unique_ptr<QTextLayout> layout;
    QTextLine line() const { return layout->lineAt(0); }
  };
  Part layOut(qsizetype from, qsizetype length) const;
  QStyleOptionFrame panel() const;
  QRect lineRect(const QStyleOptionFrame& panel) const;
  // The part of the text drawn, and where its start is drawn in the box.
  Part drawn(qreal* left) const;
  void showCaret(qreal width);
  void showAtRight(qsizetype at, qreal width);
  void keepOriginNear(const Part& p);
  qsizetype positionAt(int x) const;
  void paint();

  QLineEdit* box_;
  mutable bool inParts_ = false;  // the box holds a long text and draws it itself
  std::vector<Step> undo_, redo_;
  QString last_;                       // the text before the change being told
  bool edited_ = false, own_ = false;  // own_: the box is setting the text itself
  qsizetype origin_ = 0;               // where the part of a long text shown is laid out from,
  qreal scroll_ = 0;                   // and its pixels left of the box
  QElapsedTimer tripleClick_;          // since a double click in a long text
  QPoint tripleClickAt_;
};

WholeTextKeeper::WholeTextKeeper(QLineEdit* box) : QValidator(box), box_(box), last_(box->text()) {
  box->setMaxLength(std::numeric_limits<int>::max());
  box->setValidator(this);
  QString t = box->text();
  int pos = 0;
  validate(t, pos);
  box->installEventFilter(this);
  connect(box, &QLineEdit::textEdited, this, [this] { edited_ = true; });
  connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { changed(t); });
  const auto repaint = [this] {
    if (drawsInParts()) box_->update();
  };
  connect(box, &QLineEdit::cursorPositionChanged, this, repaint);
  connect(box, &QLineEdit::selectionChanged, this, repaint);
  InstallAccessibleText(box);
}

QValidator::State WholeTextKeeper::validate(QString& text, int&) const {
  // The line edit asks before it lays a changed text out: a long text it
  // lays out as nothing at all (its echo mode for hidden texts), and the box
  // draws the part of it around the caret instead. The box stays a box of
  // plain text for input methods (the echo mode would tell them that its
  // text is hidden and sensitive) and for assistive technology, which reads
  // it through the box's own interface.
  inParts_ = text.size() > kLongText;
  const auto mode = inParts_ ? QLineEdit::NoEcho : QLineEdit::Normal;
  if (box_->echoMode() != mode) {
    const Qt::InputMethodHints hints = box_->inputMethodHints();
    box_->setEchoMode(mode);
    box_->setInputMethodHints(hints);
  }
  return Acceptable;
}

// ---- undo -------------------------------------------------------------------

void WholeTextKeeper::changed(const QString& text) {
  const QString before = std::exchange(last_, text);
  const bool edited = std::exchange(edited_, false);
  if (drawsInParts()) box_->update();
  if (own_) return;  // the step is the box's own, recorded where it is made
  if (!edited) {
    // Text written by the program: as in a line edit, no undo goes back past it.
    undo_.clear();
    redo_.clear();
    return;
  }
  // An edit of the line edit's own (a character typed or deleted, a text
  // inserted by the program): the changed part ends at the caret it left, or
  // lies at it.
  const QStringView old(before), now(text);
  const qsizetype caret = box_->cursorPosition();
  const qsizetype shorter = std::min(old.size(), now.size());
  const qsizetype tail = std::min<qsizetype>(
      std::mismatch(old.rbegin(), old.rbegin() + shorter, now.rbegin()).first - old.rbegin(),
      std::max<qsizetype>(0, now.size() - caret));
  const qsizetype head =
      std::mismatch(old.begin(), old.begin() + (shorter - tail), now.begin()).first - old.begin();
  push(Step{head, old.sliced(head, old.size() - head - tail).toString(),
            now.sliced(head, now.size() - head - tail).toString(), true});
}

void WholeTextKeeper::push(Step s) {
  redo_.clear();
  // Characters typed one after another, or deleted one after another, are
  // taken back together.
  if (!undo_.empty() && s.typed && undo_.back().typed) {
    Step& b = undo_.back();
    if (s.removed.isEmpty() && s.at == b.at + b.inserted.size()) {
      b.inserted += s.inserted;
      return;
    }
    if (s.inserted.isEmpty() && b.inserted.isEmpty() && s.at + s.removed.size() == b.at) {
      b.removed.prepend(s.removed);
      b.at = s.at;
      return;
    }
    if (s.inserted.isEmpty() && b.inserted.isEmpty() && s.at == b.at) {
      b.removed += s.removed;
      return;
    }
  }
  undo_.push_back(std::move(s));
}

void WholeTextKeeper::replay(bool undo) {
  std::vector<Step>& from = undo ? undo_ : redo_;
  if (from.empty()) return;
  Step s = std::move(from.back());
  from.pop_back();
  QString t = box_->text();
  const QString& out = undo ? s.inserted : s.removed;
  const QString& in = undo ? s.removed : s.inserted;
  t.replace(s.at, out.size(), in);
  setOwnText(t);
  // An undone replacement shows what it had replaced selected.
  if (undo && !in.isEmpty()) box_->setSelection(int(s.at), int(in.size()));
  else box_->setCursorPosition(int(s.at + in.size()));
  (undo ? redo_ : undo_).push_back(std::move(s));
}

void WholeTextKeeper::setOwnText(const QString& text) {
  own_ = true;
  box_->setText(text);
  own_ = false;
}

// ---- edits ------------------------------------------------------------------

void WholeTextKeeper::replaceSelection(const QString& text) {
  const qsizetype start = box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
  const qsizetype length = box_->hasSelectedText() ? box_->selectionLength() : 0;
  QString t = box_->text();
  // A long text takes a moment to copy and to hand to the window.
  std::optional<BusyCursor> busy;
  if (t.size() - length + text.size() > kLongText) busy.emplace();
  Step step{start, t.sliced(start, length), text, false};
  if (step.removed != step.inserted) {
    t.replace(start, length, text);
    setOwnText(t);
    push(std::move(step));
  }
  box_->setCursorPosition(int(start + text.size()));
}

void WholeTextKeeper::paste(QClipboard::Mode mode) {
  const QString clip = QGuiApplication::clipboard()->text(mode);
  if (!clip.isEmpty() || box_->hasSelectedText()) replaceSelection(clip);
}

void WholeTextKeeper::copy(QClipboard::Mode mode) const {
  if (box_->hasSelectedText()) QGuiApplication::clipboard()->setText(box_->selectedText(), mode);
}

// Moves the caret, or the end of the selection that is not its anchor.
void WholeTextKeeper::moveTo(qsizetype at, bool select) {
  if (!select) {
    box_->setCursorPosition(int(at));
    return;
  }
  const qsizetype caret = box_->cursorPosition();
  qsizetype anchor = caret;
  if (box_->hasSelectedText())
    anchor = caret == box_->selectionStart() ? box_->selectionEnd() : box_->selectionStart();
  box_->setSelection(int(anchor), int(at - anchor));
}

// Moves the caret to a position, extending the selection, and deletes the
// selection; forward, the character after the caret when no selection is
// left. So the line edit deletes (nothing when the box is locked).
void WholeTextKeeper::removeTo(qsizetype at, bool forward) {
  if (box_->isReadOnly()) return;
  moveTo(at, true);
  if (!box_->hasSelectedText() && forward) {
    const qsizetype caret = box_->cursorPosition();
    moveTo(nextCharacter(box_->text(), caret), true);
  }
  if (box_->hasSelectedText()) replaceSelection(QString());
}

// ---- keys -------------------------------------------------------------------

bool WholeTextKeeper::key(QKeyEvent* e) {
  const bool editable = !box_->isReadOnly();
  if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
    if (editable) replay(e->matches(QKeySequence::Undo));
    return true;
  }
  if (e->matches(QKeySequence::Paste)) {
    // Shift+Ctrl+Insert pastes the mouse selection, as in the line edit.
    const bool selection = e->key() == Qt::Key_Insert &&
                           e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    if (editable) paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    return true;
  }
  return drawsInParts() && longTextKey(e);
}

// The keys of a long text that the line edit would answer from its layout,
// or by removing a selection one character at a time.
bool WholeTextKeeper::longTextKey(QKeyEvent* e) {
  const QString t = box_->text();
  const qsizetype caret = box_->cursorPosition();
  const bool editable = !box_->isReadOnly();
  const bool selected = box_->hasSelectedText();
  if (e->matches(QKeySequence::Copy)) {
    copy();
  } else if (e->matches(QKeySequence::Cut) || e->matches(QKeySequence::DeleteEndOfLine) ||
             e->matches(QKeySequence::DeleteCompleteLine)) {
    if (!editable) return true;
    if (e->matches(QKeySequence::DeleteEndOfLine)) box_->setSelection(int(caret), int(t.size()));
    if (e->matches(QKeySequence::DeleteCompleteLine)) box_->selectAll();
    copy();
    if (box_->hasSelectedText()) replaceSelection(QString());
  } else if (e->matches(QKeySequence::MoveToNextChar) && selected && arrowsStopAtSelectionEdge()) {
    moveTo(box_->selectionEnd(), false);
  } else if (e->matches(QKeySequence::MoveToPreviousChar) && selected &&
             arrowsStopAtSelectionEdge()) {
    moveTo(box_->selectionStart(), false);
  } else if (e->matches(QKeySequence::MoveToNextChar) || e->matches(QKeySequence::SelectNextChar)) {
    moveTo(nextCharacter(t, caret), e->matches(QKeySequence::SelectNextChar));
  } else if (e->matches(QKeySequence::MoveToPreviousChar) ||
             e->matches(QKeySequence::SelectPreviousChar)) {
    moveTo(previousCharacter(t, caret), e->matches(QKeySequence::SelectPreviousChar));
  } else if (e->matches(QKeySequence::MoveToNextWord) || e->matches(QKeySequence::SelectNextWord)) {
    moveTo(nextWord(t, caret), e->matches(QKeySequence::SelectNextWord));
  } else if (e->matches(QKeySequence::MoveToPreviousWord) ||
             e->matches(QKeySequence::SelectPreviousWord)) {
    moveTo(previousWord(t, caret), e->matches(QKeySequence::SelectPreviousWord));
  } else if (e->matches(QKeySequence::Delete)) {
    removeTo(caret, true);
  } else if (e->matches(QKeySequence::DeleteEndOfWord)) {
    removeTo(nextWord(t, caret), true);
  } else if (e->matches(QKeySequence::DeleteStartOfWord) ||
             (e->key() == Qt::Key_Backspace && (e->modifiers() & Qt::ControlModifier))) {
    removeTo(previousWord(t, caret), false);
  } else if (selected && editable &&
             (e->key() == Qt::Key_Backspace ||
              (!e->text().isEmpty() && e->text().front().isPrint() &&
               !(e->modifiers() & Qt::ControlModifier)))) {
    // Typing over a selection, or Backspace on it.
    replaceSelection(e->key() == Qt::Key_Backspace ? QString() : e->text());
  } else {
    return false;  // the line edit's own: typing, Backspace, Home, End, Select All
  }
  return true;
}

// ---- mouse, menu and drops --------------------------------------------------

bool WholeTextKeeper::mouse(QMouseEvent* e) {
  const bool left = e->button() == Qt::LeftButton;
  const QPoint at = e->position().toPoint();
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      if (!drawsInParts() || e->button() == Qt::RightButton) return false;
      if (left && tripleClick_.isValid() &&
          tripleClick_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
          (at - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        // A third click selects everything.
        box_->selectAll();
        return true;
      }
      moveTo(positionAt(at.x()), left && (e->modifiers() & Qt::ShiftModifier));
      return true;
    case QEvent::MouseMove:
      // Dragging moves the end of the selection that the caret is at.
      if (!drawsInParts() || !(e->buttons() & Qt::LeftButton)) return false;
      moveTo(positionAt(at.x()), true);
      return true;
    case QEvent::MouseButtonDblClick: {
      if (!drawsInParts() || !left) return false;
      const QString t = box_->text();
      const qsizetype under = positionAt(at.x());
      const qsizetype start = previousWord(t, std::min(under + 1, t.size()));
      qsizetype end = nextWord(t, start);
      while (end > under && end > start && t[end - 1].isSpace()) --end;
      box_->setSelection(int(start), int(end - start));
      tripleClick_.start();
      tripleClickAt_ = at;
      return true;
    }
    case QEvent::MouseButtonRelease: {
      QClipboard* clipboard = QGuiApplication::clipboard();
      if (e->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        // The mouse selection goes in where the press put the caret.
        if (!box_->isReadOnly()) {
          box_->deselect();
          paste(QClipboard::Selection);
        }
        return true;
      }
      if (!drawsInParts()) return false;
      if (left && clipboard->supportsSelection()) copy(QClipboard::Selection);
      return true;
    }
    default: return false;
  }
}

void WholeTextKeeper::contextMenu(const QPoint& globalPos) {
  // The line edit's menu, with the box's own undo and its edits of long texts.
  const bool editable = !box_->isReadOnly();
  const bool selected = box_->hasSelectedText();
  auto* menu = new QMenu(box_);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto add = [&](const char* text, QKeySequence::StandardKey key, bool enabled, auto&& run) {
    QString caption = QLineEdit::tr(text);
    if (key != QKeySequence::UnknownKey)
      caption += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    QAction* a = menu->addAction(caption);
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, run);
  };
  if (editable) {
    add("&Undo", QKeySequence::Undo, !undo_.empty(), [this] { replay(true); });
    add("&Redo", QKeySequence::Redo, !redo_.empty(), [this] { replay(false); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, selected, [this] {
      copy();
      replaceSelection(QString());
    });
  }
  add("&Copy", QKeySequence::Copy, selected, [this] { copy(); });
  if (editable) {
    add("&Paste", QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { paste(QClipboard::Clipboard); });
    add("Delete", QKeySequence::UnknownKey, selected, [this] { replaceSelection(QString()); });
  }
  menu->addSeparator();
  const bool all = box_->selectionLength() == box_->text().size();
  add("Select All", QKeySequence::SelectAll, !box_->text().isEmpty() && !all,
      [this] { box_->selectAll(); });
  menu->popup(globalPos);
}

bool WholeTextKeeper::drop(QDropEvent* e) {
  // A drag within a short text moves its selection as the line edit does;
  // any other drop goes in as one replacement.
  if (e->source() == box_ && !drawsInParts()) return false;
  const QString text = e->mimeData()->text();
  if (text.isNull() || box_->isReadOnly()) {
    e->ignore();
    return true;
  }
  const QPoint at = e->position().toPoint();
  box_->setCursorPosition(int(positionAt(at)));
  e->acceptProposedAction();
  replaceSelection(text);
  return true;
}

// ---- a long text drawn in parts ---------------------------------------------

WholeTextKeeper::Part WholeTextKeeper::layOut(qsizetype from, qsizetype length) const {
  const QString& t = box_->text();
  from = std::clamp<qsizetype>(from, 0, t.size());
  // Never half a character: the part takes both halves of a pair at its ends.
  if (from > 0 && from < t.size() && t[from].isLowSurrogate()) --from, ++length;
  length = std::min(length, t.size() - from);
  if (length > 0 && from + length < t.size() && t[from + length - 1].isHighSurrogate()) ++length;
  QString shown = t.sliced(from, length);
  // As the line edit shows them: control characters as blanks.
  for (QChar& c : shown)
    if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
      c = QLatin1Char(' ');
  Part p{from, length, std::make_unique<QTextLayout>(shown, box_->font())};
  QTextOption option = p.layout->textOption();
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  p.layout->setTextOption(option);
  p.layout->beginLayout();
  p.layout->createLine();
  p.layout->endLayout();
  return p;
}

QStyleOptionFrame WholeTextKeeper::panel() const {
  // As the line edit describes itself to its style.
  QStyleOptionFrame o;
  o.initFrom(box_);
  o.rect = box_->contentsRect();
  o.lineWidth =
      box_->hasFrame() ? box_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, box_) : 0;
  o.midLineWidth = 0;
  o.state |= QStyle::State_Sunken;
  if (box_->isReadOnly()) o.state |= QStyle::State_ReadOnly;
  o.features = QStyleOptionFrame::None;
  return o;
}

QRect WholeTextKeeper::lineRect(const QStyleOptionFrame& o) const {
  const QRect r = box_->style()
                      ->subElementRect(QStyle::SE_LineEditContents, &o, box_)
                      .marginsRemoved(box_->textMargins());
  const int h = box_->fontMetrics().height();
  return QRect(r.x() + kHorizontalMargin, r.y() + (r.height() - h + 1) / 2,
               r.width() - 2 * kHorizontalMargin, h);
}

// Scrolls as a line edit does when it is drawn: the caret to the left edge
// when it went left of what is shown, to the right edge when it went right,
// and the end of the text to the right edge when there is room after it. The
// view is whole after the first drawing that follows a change: a later one
// may redraw only the caret's place (as the caret blinks), and a view still
// moving then would show a sliver of the text and no caret. The scroll is
// kept as a character (the origin) and the pixels of the part laid out from
// it that lie left of the box.
void WholeTextKeeper::showCaret(qreal width) {
  const qsizetype size = box_->text().size();
  const qsizetype caret = box_->cursorPosition();
  origin_ = std::min(origin_, size);
  if (caret < origin_) {
    origin_ = caret;
    scroll_ = 0;
  } else if (caret - origin_ > kPart) {
    return showAtRight(caret, width);
  }
  const Part p = layOut(origin_, kPart);
  const int x = qRound(p.line().cursorToX(int(caret - p.from)));
  if (x - scroll_ >= width) return showAtRight(caret, width);
  if (x - scroll_ < 0) scroll_ = x;
  if (p.from + p.length == size && qRound(p.line().naturalTextWidth()) + 1 - scroll_ < width)
    return showAtRight(size, width);
  keepOriginNear(p);
}

// Scrolls so that a position is at the right edge.
void WholeTextKeeper::showAtRight(qsizetype at, qreal width) {
  const qsizetype from = std::max<qsizetype>(0, at - kPart);
  const Part p = layOut(from, at - from);
  origin_ = p.from;
  scroll_ = std::max<qreal>(0, qRound(p.line().cursorToX(int(at - p.from))) - width + 1);
  keepOriginNear(p);
}

// Moves the origin to the character at the left edge, so that the part laid
// out from it covers the box.
void WholeTextKeeper::keepOriginNear(const Part& p) {
  const int at = p.line().xToCursor(scroll_, QTextLine::CursorOnCharacter);
  const qreal x = p.line().cursorToX(at);
  if (at <= 0 || x > scroll_) return;
  origin_ = p.from + at;
  scroll_ -= x;
}

qsizetype WholeTextKeeper::positionAt(int x) const {
  // Laid out from a little before the origin, for a pointer left of the box.
  const QRect r = lineRect(panel());
  const Part p = layOut(origin_ - 64, kPart + 64);
  const qreal left = p.line().cursorToX(int(origin_ - p.from)) + scroll_;
  return p.from + p.line().xToCursor(x - r.left() + left, QTextLine::CursorBetweenCharacters);
}

qsizetype WholeTextKeeper::positionAt(QPoint at) const {
  return drawsInParts() ? positionAt(at.x()) : box_->cursorPositionAt(at);
}

WholeTextKeeper::Part WholeTextKeeper::drawn(qreal* left) const {
  if (drawsInParts()) {
    *left = lineRect(panel()).left() - scroll_;
    return layOut(origin_, kPart);
  }
  // A short text as the line edit draws it: its caret is in the middle of
  // the caret's rectangle it gives input methods.
  Part p = layOut(0, box_->text().size());
  const QRectF caret = box_->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
  *left = caret.center().x() - p.line().cursorToX(box_->cursorPosition());
  return p;
}

QRect WholeTextKeeper::characterRect(qsizetype at) const {
  const QString& t = box_->text();
  if (at < 0 || at >= t.size()) return QRect();
  qreal left = 0;
  const Part p = drawn(&left);
  if (at < p.from || at >= p.from + p.length) return QRect();
  const qsizetype next = std::min(nextCharacter(t, at), p.from + p.length);
  const QRect line = lineRect(panel());
  const QRect r = QRectF(QPointF(left + p.line().cursorToX(int(at - p.from)), line.top()),
                         QPointF(left + p.line().cursorToX(int(next - p.from)), line.bottom() + 1))
                      .toAlignedRect();
  return r.intersects(line) ? r : QRect();
}

void WholeTextKeeper::paint() {
  QPainter painter(box_);
  const QStyleOptionFrame o = panel();
  QStyle* style = box_->style();
  style->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &painter, box_);
  const QRect line = lineRect(o);
  painter.setClipRect(style->subElementRect(QStyle::SE_LineEditContents, &o, box_)
                          .marginsRemoved(box_->textMargins()));
  showCaret(line.width());
  qreal left = 0;
  const Part p = drawn(&left);
  const QPointF topLeft(left, line.top() - (p.line().ascent() - box_->fontMetrics().ascent()));
  const QPalette& pal = box_->palette();
  painter.setPen(pal.text().color());
  QList<QTextLayout::FormatRange> selections;
  if (box_->hasSelectedText()) {
    const qsizetype start = std::clamp<qsizetype>(box_->selectionStart() - p.from, 0, p.length);
    const qsizetype end = std::clamp<qsizetype>(box_->selectionEnd() - p.from, 0, p.length);
    if (end > start) {
      QTextLayout::FormatRange r;
      r.start = int(start);
      r.length = int(end - start);
      r.format.setBackground(pal.brush(QPalette::Highlight));
      r.format.setForeground(pal.brush(QPalette::HighlightedText));
      selections << r;
    }
  }
  p.layout->draw(&painter, topLeft, selections, line);
  const qsizetype caret = box_->cursorPosition() - p.from;
  if (box_->hasFocus() && !box_->isReadOnly() && !box_->hasSelectedText() && caret >= 0 &&
      caret <= p.length)
    p.layout->drawCursor(&painter, topLeft, int(caret),
                         style->pixelMetric(QStyle::PM_TextCursorWidth, &o, box_));
}

// ---- events -----------------------------------------------------------------

bool WholeTextKeeper::eventFilter(QObject* watched, QEvent* e) {
  if (watched != box_) return false;
  switch (e->type()) {
    case QEvent::KeyPress: return key(static_cast<QKeyEvent*>(e));
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: return mouse(static_cast<QMouseEvent*>(e));
    case QEvent::ContextMenu:
      if (box_->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
      contextMenu(static_cast<QContextMenuEvent*>(e)->globalPos());
      return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      if (!drawsInParts()) return false;
      auto* d = static_cast<QDragMoveEvent*>(e);
      if (box_->isReadOnly() || !d->mimeData()->hasText()) return false;
      d->acceptProposedAction();
      box_->setCursorPosition(int(positionAt(d->position().toPoint().x())));
      return true;
    }
    case QEvent::Drop: return drop(static_cast<QDropEvent*>(e));
    case QEvent::InputMethod: {
      // A composed text typed over a long selection replaces it at once.
      auto* im = static_cast<QInputMethodEvent*>(e);
      if (!drawsInParts() || !box_->hasSelectedText() || im->commitString().isEmpty() ||
          !im->preeditString().isEmpty() || box_->isReadOnly())
        return false;
      replaceSelection(im->commitString());
      return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      if (drawsInParts()) box_->update();
      return false;
    case QEvent::Paint:
      if (!drawsInParts()) return false;
      paint();
      return true;
    case QEvent::ToolTip: {
      // A tooltip is laid out whole too: a long one shows shortened.
      const QString tip = box_->toolTip();
      const QString shown = ShownText(tip);
      if (shown == tip) return false;
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), shown, box_);
      return true;
    }
    default: return false;
  }
}

WholeTextKeeper* keeperOf(const QLineEdit* box) {
  return box ? dynamic_cast<WholeTextKeeper*>(const_cast<QValidator*>(box->validator())) : nullptr;
}

}  // namespace

QLineEdit* WholeText(QLineEdit* box) {
  if (!keeperOf(box)) new WholeTextKeeper(box);
  return box;
}

void ReplaceSelection(QLineEdit* box, const QString& text) {
  if (WholeTextKeeper* k = keeperOf(box)) k->replaceSelection(text);
  else box->insert(text);
}

void MoveCaretRight(QLineEdit* box) {
  box->setCursorPosition(int(nextCharacter(box->text(), box->cursorPosition())));
}

void ClearText(QLineEdit* box) { box->setText(QString()); }

bool DrawsInParts(const QLineEdit* box) {
  const WholeTextKeeper* k = keeperOf(box);
  return k && k->drawsInParts();
}

QRect CharacterRect(const QLineEdit* box, qsizetype offset) {
  const WholeTextKeeper* k = keeperOf(box);
  return k ? k->characterRect(offset) : QRect();
}

qsizetype PositionAt(QLineEdit* box, QPoint at) {
  const WholeTextKeeper* k = keeperOf(box);
  return k ? k->positionAt(at) : box->cursorPositionAt(at);
}
