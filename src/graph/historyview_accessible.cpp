// The history box as assistive technology reads it: a read-only, multi-line
// text with its caret and selection, the places of its characters on the
// screen, and its text by characters, words, sentences, rows and lines. The
// text may be many megabytes long: every piece asked for is found within its
// line, never by going through the whole text.
#include <QAccessibleWidget>

#include <algorithm>

#include "graph/historyview.h"
#include "platform/accessibletext.h"

// Answers for a HistoryView as Qt's text interface. The object itself reports a read-only,
// multi-line, selectable text with one selection and a caret, the screen rectangles of characters
// and the offset under a screen point, and it reads and changes the view directly without keeping
// anything of its own. piece resolves boundary requests by asking the view for the row, line or
// word around an offset. installAccessible registers the factory that builds these objects once,
// and notifyAccessible turns the view's changes into Qt events while assistive technology is
// active.
class HistoryAccessible : public QAccessibleWidget, public accessibletext::Interface {
 public:
  explicit HistoryAccessible(HistoryView* view)
      : QAccessibleWidget(view, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The text interface is this same object, reached through its QAccessibleTextInterface base;
    // every other interface type is left to the widget default.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return view()->toPlainText();
    return QAccessibleWidget::text(t);
  }

  // ---- the caret and the selection ----

  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // Only selection 0 exists; any other index, or no selected text, reports the empty range 0..0.
    if (index != 0 || !view()->hasSelectedText()) return;
    *start = int(view()->selectionStart());
    *end = int(view()->selectionEnd());
  }
  int selectionCount() const override { return view()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { view()->setSelection(start, end); }
  void removeSelection(int index) override {
    if (index == 0) view()->setCursorPosition(view()->cursorPosition());
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) view()->setSelection(start, end);
  }
  int cursorPosition() const override { return int(view()->cursorPosition()); }
  void setCursorPosition(int position) override { view()->setCursorPosition(position); }

  // ---- the text ----

  QString text(int start, int end) const override {
    return accessibletext::slice(view()->toPlainText(), start, end);
  }
  int characterCount() const override { return int(view()->toPlainText().size()); }

  // ---- places on the screen ----

  QRect characterRect(int offset) const override {
    const QRect r = view()->characterRect(offset);
    if (r.isEmpty()) return QRect();
    // The view's rectangle is in viewport coordinates; only its corner is mapped to the screen,
    // and its size stays.
    return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint at = view()->viewport()->mapFromGlobal(point);
    // A point outside the viewport's visible area has no character and is reported as -1.
    if (!view()->viewport()->rect().contains(at)) return -1;
    return int(view()->offsetAt(at));
  }
  void scrollToSubstring(int start, int end) override {
    // The end is made visible first and the start last, so the start's request is the one applied
    // last.
    view()->ensureVisible(end);
    view()->ensureVisible(start);
  }

 private:
  HistoryView* view() const { return static_cast<HistoryView*>(widget()); }

  std::pair<int, int> piece(int offset, QAccessible::TextBoundaryType type) const override {
    const HistoryView& v = *view();
    const QString& all = v.toPlainText();
    const int n = int(all.size());
    if (type == QAccessible::NoBoundary) return {0, n};
    // Out-of-range offsets are pulled into 0..n; n itself stays allowed, so the end of the text
    // can be asked about.
    offset = std::clamp(offset, 0, n);
    if (type == QAccessible::CharBoundary) return accessibletext::characterAt(all, offset);
    // At the very end, after a final newline, the piece is the empty last line: with "ab\n",
    // offset 3 (or any larger offset) gives {3, 3}.
    if (offset == n && n > 0 && all[n - 1] == QLatin1Char('\n')) return {n, n};
    // Otherwise the end counts as the last character: in "ab\ncd", offset 5 becomes 4 and the
    // piece is taken around 'd'.
    if (offset == n && n > 0) --offset;
    // A row or a line takes its line's end with it.
    auto withEnd = [&](qsizetype e) {
      // In "ab\ncd" an end of 2 lands on the newline and becomes 3; an end at n stays n.
      return int(e < n && all[e] == QLatin1Char('\n') ? e + 1 : e);
    };
    if (type == QAccessible::LineBoundary) {
      const auto [b, e] = v.rowAround(offset);
      return {int(b), withEnd(e)};
    }
    const qsizetype line = v.lineOf(offset), start = v.lineStart(line), length = v.lineLength(line);
    // An offset on the line's end rather than inside its text gets the whole line, as a paragraph
    // does, with no word lookup.
    if (type == QAccessible::ParagraphBoundary || offset - start >= length)
      return {int(start), withEnd(start + length)};
    const auto [from, to] = v.pieceAround(offset, accessibletext::finderType(type));
    return {int(from), int(to)};
  }
};

void HistoryView::installAccessible() {
  // The static is initialised once, so the factory is installed at most once however often this
  // runs.
  static const bool installed = [] {
    QAccessible::installFactory([](const QString& key, QObject* object) -> QAccessibleInterface* {
      // Only HistoryView widgets get this interface; for any other key the factory answers null,
      // so other factories still decide.
      if (key == QLatin1String("HistoryView") && object && object->isWidgetType())
        return new HistoryAccessible(static_cast<HistoryView*>(object));
      return nullptr;
    });
    return true;
  }();
  (void)installed;
}

void HistoryView::notifyAccessible(Change change, qsizetype position, const QString& text) {
  if (!QAccessible::isActive()) return;
  switch (change) {
    case Change::Caret: {
      QAccessibleTextCursorEvent event(this, int(position));
      QAccessible::updateAccessibility(&event);
      break;
    }
    case Change::Selection: {
      QAccessibleTextSelectionEvent event(this, int(selectionStart()), int(selectionEnd()));
      event.setCursorPosition(int(cursor_));
      QAccessible::updateAccessibility(&event);
      break;
    }
    case Change::Inserted: {
      QAccessibleTextInsertEvent event(this, int(position), text);
      QAccessible::updateAccessibility(&event);
      break;
    }
    case Change::Replaced: {
      // The whole text counts as replaced from offset 0; in Qt's argument order the parameter goes
      // in as the old text and text_ as the new one.
      QAccessibleTextUpdateEvent event(this, 0, text, text_);
      QAccessible::updateAccessibility(&event);
      break;
    }
  }
}
