#include "shell/textbox_accessible.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include <algorithm>

#include "platform/accessibletext.h"
#include "shell/textbox.h"

namespace {

// How far on either side of an offset a word or a sentence is looked for: a
// word of a formula is a name or a number, and a longer piece (a sentence of
// a formula without full stops) is offered a part at a time.
constexpr int kReach = 1024;

class FormulaBoxAccessible : public QAccessibleWidget,
                             public accessibletext::Interface,
                             public QAccessibleEditableTextInterface {
 public:
  explicit FormulaBoxAccessible(QLineEdit* box)
      : QAccessibleWidget(box, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(QString)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;  // a kind of box, locked or not, as a line edit tells it
    s.readOnly = box()->isReadOnly();
    s.selectableText = true;
    return s;
  }

  QString text(QAccessible::Text t) const override {
    QString s = t == QAccessible::Value ? box()->text() : QString();
    if (s.isEmpty()) s = QAccessibleWidget::text(t);
    if (s.isEmpty() && t == QAccessible::Description) s = box()->placeholderText();
    return s;
  }

  // A value set replaces the whole text, as a paste over it does.
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
    replaceText(0, characterCount(), text);
  }

  // ---- the caret and the selection ----

  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !box()->hasSelectedText()) return;
    *start = box()->selectionStart();
    *end = box()->selectionEnd();
  }
  int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) box()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) box()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return box()->cursorPosition(); }
  void setCursorPosition(int position) override { box()->setCursorPosition(position); }

  // ---- the text ----

  QString text(int start, int end) const override {
    return accessibletext::slice(box()->text(), start, end);
  }
  int characterCount() const override { return int(box()->text().size()); }

  // ---- places on the screen ----

  QRect characterRect(int offset) const override {
    const QRect r = CharacterRect(box(), offset);
    return r.isEmpty() ? QRect() : QRect(box()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint at = box()->mapFromGlobal(point);
    return box()->rect().contains(at) ? int(PositionAt(box(), at)) : -1;
  }
  // The box shows its caret: the end of the piece, then its start.
  void scrollToSubstring(int start, int end) override {
    box()->setCursorPosition(end);
    box()->setCursorPosition(start);
  }

  // ---- edits, each one step of the box's undo; none in a locked box ----

  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (box()->isReadOnly()) return;
    const int n = characterCount();
    start = std::clamp(start, 0, n);
    end = std::clamp(end, start, n);
    box()->setSelection(start, end - start);
    ReplaceSelection(box(), text);
  }

 private:
  QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }

  std::pair<int, int> piece(int offset, QAccessible::TextBoundaryType type) const override {
    const QString& all = box()->text();
    const int n = int(all.size());
    // One line: a line or a paragraph is the whole text.
    if (type == QAccessible::NoBoundary || type == QAccessible::LineBoundary ||
        type == QAccessible::ParagraphBoundary)
      return {0, n};
    offset = std::clamp(offset, 0, n);
    if (type == QAccessible::CharBoundary) return accessibletext::characterAt(all, offset);
    if (n == 0) return {0, 0};
    if (offset == n) --offset;
    const int from = std::max(0, offset - kReach), to = std::min(n, offset + kReach);
    const auto [s, e] = accessibletext::pieceAround(
        QStringView(all).sliced(from, to - from), offset - from, accessibletext::finderType(type));
    return {int(from + s), int(from + e)};
  }
};

}  // namespace

void InstallAccessibleText(QLineEdit* box) {
  // Qt gives a line edit its own interface from its class, when it is first
  // asked for one; this one takes its place for good.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(box);
  if (dynamic_cast<FormulaBoxAccessible*>(made)) return;
  if (made) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  QAccessible::registerAccessibleInterface(new FormulaBoxAccessible(box));
}
