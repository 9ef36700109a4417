// The formula boxes with texts of any length: a long text is drawn a part at
// a time and answers keys and the mouse as a line edit does; a paste, a
// deleted selection or a run of typing is one step of the box's undo; the box
// shows the text around its caret after every paste, and assistive
// technology and input methods meet a plain editable text, never a hidden one.
#include "shell/textbox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <random>
#include <vector>

#include "platform/showntext.h"
#include "platform/textblocks.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

// Texts in failures: their size and their ends.
void PrintTo(const QString& s, std::ostream* os) {
  *os << s.size() << " characters \"" << s.right(120).toStdString() << "\"";
}

namespace {

constexpr int kLong = textblocks::MaxBlockLength;

// A text like a formula: names, digits, operators, brackets, blanks, now and
// then a character outside the basic plane.
QString formulaText(std::mt19937& rng, qsizetype n) {
  static const QString pieces[] = {"K",  "Sin", "+",   "-",  "*",  "/",  "(",
                                   ")",  "^",   "2",   "10", " ",  "  ", ".5",
                                   "x1", ",",   "Cos", "e",  "pi", "(",  "\U0001D465"};
  QString t;
  while (t.size() < n) t += pieces[rng() % std::size(pieces)];
  if (t.size() > n && t[n - 1].isHighSurrogate()) t[n - 1] = QLatin1Char('K');
  return t.left(n);
}

// A box as the windows make it, shown.
struct Box {
  QLineEdit edit;
  explicit Box(const QString& text = QString(), int width = 300) {
    WholeText(&edit);
    edit.setText(text);
    edit.resize(width, 22);
    edit.show();
  }
};

void key(QLineEdit* box, QKeySequence::StandardKey k) {
  const QKeyCombination c = QKeySequence(k)[0];
  QTest::keyClick(box, c.key(), c.keyboardModifiers());
}

TEST(FormulaBox, ALongTextIsKeptWholeAndDrawnInParts) {
  Box b;
  const QString text = QString(QStringLiteral("K+")).repeated(1 << 20);
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(&b.edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(b.edit.text(), text);
  EXPECT_TRUE(DrawsInParts(&b.edit));
  EXPECT_EQ(b.edit.cursorPosition(), text.size());
  // Drawn at its end, at its start and with a selection across its middle.
  EXPECT_FALSE(b.edit.grab().isNull());
  b.edit.setCursorPosition(0);
  EXPECT_FALSE(b.edit.grab().isNull());
  b.edit.setSelection(1000, 1 << 20);
  EXPECT_FALSE(b.edit.grab().isNull());
  // Down to a short text, the line edit shows it itself again.
  key(&b.edit, QKeySequence::SelectAll);
  QTest::keyClicks(&b.edit, "Sin");
  EXPECT_EQ(b.edit.text(), "Sin");
  EXPECT_FALSE(DrawsInParts(&b.edit));
  EXPECT_EQ(b.edit.maxLength(), std::numeric_limits<int>::max());
}

// One key of the keys a user edits a formula with.
struct Key {
  const char* name;
  std::function<void(QLineEdit*)> press;
  bool leftward;  // may move or delete towards the start
};

const std::vector<Key>& keys() {
  auto k = [](QKeySequence::StandardKey s) { return [s](QLineEdit* b) { key(b, s); }; };
  auto plain = [](Qt::Key code, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [code, m](QLineEdit* b) { QTest::keyClick(b, code, m); };
  };
  static const std::vector<Key> list = {
      {"Right", k(QKeySequence::MoveToNextChar), false},
      {"Left", k(QKeySequence::MoveToPreviousChar), true},
      {"Shift+Right", k(QKeySequence::SelectNextChar), false},
      {"Shift+Left", k(QKeySequence::SelectPreviousChar), true},
      {"Ctrl+Right", k(QKeySequence::MoveToNextWord), false},
      {"Ctrl+Left", k(QKeySequence::MoveToPreviousWord), true},
      {"Shift+Ctrl+Right", k(QKeySequence::SelectNextWord), false},
      {"Shift+Ctrl+Left", k(QKeySequence::SelectPreviousWord), true},
      {"Delete", k(QKeySequence::Delete), false},
      {"Ctrl+Delete", k(QKeySequence::DeleteEndOfWord), false},
      {"Backspace", plain(Qt::Key_Backspace), true},
      {"Ctrl+Backspace", plain(Qt::Key_Backspace, Qt::ControlModifier), true},
      {"K", [](QLineEdit* b) { QTest::keyClicks(b, "K"); }, false},
      {"+", [](QLineEdit* b) { QTest::keyClicks(b, "+"); }, false},
      {"Copy", k(QKeySequence::Copy), false},
      {"Cut", k(QKeySequence::Cut), false},
      {"Paste", k(QKeySequence::Paste), false},
  };
  return list;
}

// Keys in a box holding a long text act as in a line edit holding a short
// one: the box holds a long text before the same few hundred characters, and
// both answer every key alike, the clipboard included.
TEST(FormulaBox, KeysInALongTextActAsInALineEdit) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    const QString near = formulaText(rng, 300), body = formulaText(rng, 80);
    const QString far = formulaText(rng, kLong + 500);
    QLineEdit reference(near + body);
    reference.resize(300, 22);
    reference.show();
    Box b(far + near + body);
    ASSERT_TRUE(DrawsInParts(&b.edit));
    const qsizetype offset = far.size();
    const int start = int(near.size() + rng() % body.size());
    reference.setCursorPosition(start);
    b.edit.setCursorPosition(int(start + offset));
    std::string done;
    for (int step = 0; step < 80; ++step) {
      // Leftward keys stay well away from the start of the shared text.
      const qsizetype left =
          reference.hasSelectedText() ? reference.selectionStart() : reference.cursorPosition();
      const Key* k = nullptr;
      do { k = &keys()[rng() % keys().size()]; } while (k->leftward && left < 60);
      done += std::string(" ") + k->name;
      const QString clip = formulaText(rng, 1 + rng() % 12);
      QClipboard* clipboard = QGuiApplication::clipboard();
      clipboard->setText(clip);
      k->press(&reference);
      const QString referenceClip = clipboard->text();
      clipboard->setText(clip);
      k->press(&b.edit);
      SCOPED_TRACE("seed " + std::to_string(seed) + ", keys" + done);
      ASSERT_EQ(b.edit.text(), far + reference.text());
      ASSERT_EQ(b.edit.cursorPosition(), reference.cursorPosition() + offset);
      ASSERT_EQ(b.edit.selectedText(), reference.selectedText());
      if (reference.hasSelectedText()) {
        ASSERT_EQ(b.edit.selectionStart(), reference.selectionStart() + offset);
      }
      ASSERT_EQ(clipboard->text(), referenceClip);
    }
  }
}

// The mouse in a long text finds the characters a line edit finds in the
// same characters: at the start of the text and at its end (after End, the
// end is at the right edge).
TEST(FormulaBox, TheMouseFindsTheCharacterUnderIt) {
  std::mt19937 rng(7);
  const QString text = formulaText(rng, kLong + 3000);
  for (const bool atEnd : {false, true}) {
    const QString part = atEnd ? text.right(2000) : text.left(2000);
    const qsizetype offset = atEnd ? text.size() - part.size() : 0;
    QLineEdit reference(part);
    reference.resize(300, 22);
    reference.show();
    Box b(text);
    for (QLineEdit* e : {&reference, &b.edit}) {
      QTest::keyClick(e, atEnd ? Qt::Key_End : Qt::Key_Home);
      e->grab();  // scrolled as it is drawn
    }
    // Clicks, double clicks and drags, each far enough from the last that
    // no double click makes a third click of them.
    for (const char* what : {"click", "double click", "drag"}) {
      for (int x = 0; x < 300; x += 13) {
        SCOPED_TRACE(std::string(what) + " at x " + std::to_string(x) +
                     (atEnd ? " at the end" : " at the start"));
        const QPoint at(x, 11), to(x / 2 + 3, 11);
        for (QLineEdit* e : {&reference, &b.edit}) {
          if (what[0] == 'c') {
            QTest::mouseClick(e, Qt::LeftButton, {}, at);
          } else if (what[0] == 'd') {
            QTest::mouseDClick(e, Qt::LeftButton, {}, at);
          } else {
            QTest::mousePress(e, Qt::LeftButton, {}, at);
            QTest::mouseMove(e, to);
            QTest::mouseRelease(e, Qt::LeftButton, {}, to);
          }
        }
        ASSERT_EQ(b.edit.cursorPosition(), reference.cursorPosition() + offset);
        ASSERT_EQ(b.edit.selectedText(), reference.selectedText());
      }
    }
  }
}

// Undo takes back the steps one at a time, long pastes among them, and Redo
// makes them again; a run of typing is one step.
TEST(FormulaBox, UndoAndRedoWalkTheStepsBackAndForth) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::mt19937 rng(seed);
    Box b(formulaText(rng, 40));
    std::vector<QString> states{b.edit.text()};
    std::string done;
    for (int step = 0; step < 14; ++step) {
      const qsizetype n = b.edit.text().size();
      // Every step starts away from where the last one left the caret, so
      // that no two of them run together.
      const qsizetype last = b.edit.cursorPosition();
      auto somewhere = [&] {
        qsizetype at = 0;
        do at = qsizetype(rng() % (n + 1));
        while (at == last);
        return at;
      };
      const qsizetype at = somewhere();
      switch (rng() % 4) {
        case 0: {  // a paste, short or long, over a selection or at the caret
          const QString clip = formulaText(rng, rng() % 2 ? 1 + rng() % 30 : kLong + rng() % 3000);
          const qsizetype end = rng() % 2 ? at : std::min(n, at + qsizetype(rng() % 50));
          if (end == last) continue;
          b.edit.setSelection(int(at), int(end - at));
          QGuiApplication::clipboard()->setText(clip);
          key(&b.edit, QKeySequence::Paste);
          done += " paste";
          break;
        }
        case 1:  // a run of typing
          b.edit.setCursorPosition(int(at));
          QTest::keyClicks(&b.edit,
                           formulaText(rng, 1 + rng() % 5)
                               .replace(QStringLiteral("\U0001D465"), QStringLiteral("x")));
          done += " typing";
          break;
        case 2:  // a run of Backspace
          if (at < 5) continue;
          b.edit.setCursorPosition(int(at));
          for (int i = 1 + int(rng() % 4); i > 0; --i) QTest::keyClick(&b.edit, Qt::Key_Backspace);
          done += " backspace";
          break;
        default: {  // a selection deleted
          const qsizetype end = std::min(n, at + 1 + qsizetype(rng() % (rng() % 2 ? 20 : 12000)));
          if (end == last) continue;
          b.edit.setSelection(int(at), int(end - at));
          key(&b.edit, QKeySequence::Delete);
          done += " delete";
        }
      }
      if (b.edit.text() != states.back()) states.push_back(b.edit.text());
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + ", steps" + done);
    for (size_t k = states.size() - 1; k-- > 0;) {
      key(&b.edit, QKeySequence::Undo);
      ASSERT_EQ(b.edit.text(), states[k]) << "undo to step " << k;
    }
    key(&b.edit, QKeySequence::Undo);
    EXPECT_EQ(b.edit.text(), states.front()) << "nothing more to undo";
    for (size_t k = 1; k < states.size(); ++k) {
      key(&b.edit, QKeySequence::Redo);
      ASSERT_EQ(b.edit.text(), states[k]) << "redo to step " << k;
    }
    // A new step after an undo drops what could have been redone.
    key(&b.edit, QKeySequence::Undo);
    QTest::keyClicks(&b.edit, "K");
    const QString now = b.edit.text();
    key(&b.edit, QKeySequence::Redo);
    EXPECT_EQ(b.edit.text(), now);
  }
}

TEST(FormulaBox, TextWrittenByTheProgramIsNoStepOfTheUndo) {
  Box b(QStringLiteral("Sin"));
  QGuiApplication::clipboard()->setText(QString(kLong * 2, QLatin1Char('K')));
  key(&b.edit, QKeySequence::Paste);
  b.edit.setText(QStringLiteral("Cos"));
  key(&b.edit, QKeySequence::Undo);
  EXPECT_EQ(b.edit.text(), "Cos");
  // A locked box takes no paste and no undo.
  b.edit.setReadOnly(true);
  key(&b.edit, QKeySequence::Paste);
  EXPECT_EQ(b.edit.text(), "Cos");
}

// The Paste items of the windows replace the selection as one step.
TEST(FormulaBox, ReplaceSelectionIsOneStep) {
  Box b(QStringLiteral("Sin(K)"));
  b.edit.setSelection(4, 1);
  const QString long_ = QString(QStringLiteral("2*K+")).repeated(kLong);
  ReplaceSelection(&b.edit, long_);
  EXPECT_EQ(b.edit.text(), "Sin(" + long_ + ")");
  EXPECT_EQ(b.edit.cursorPosition(), 4 + long_.size());
  key(&b.edit, QKeySequence::Undo);
  EXPECT_EQ(b.edit.text(), "Sin(K)");
  EXPECT_EQ(b.edit.selectedText(), "K") << "what the paste replaced, selected again";
}

// The box's menu copies and cuts within a long text, and undoes its steps.
TEST(FormulaBox, TheMenuEditsALongText) {
  Box b(QStringLiteral("Sin"));
  const QString long_ = QString(kLong * 2, QLatin1Char('K'));
  QGuiApplication::clipboard()->setText(long_);
  key(&b.edit, QKeySequence::Paste);
  b.edit.setSelection(0, 3);
  auto item = [&](const char* start) -> QAction* {
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5),
                           b.edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&b.edit, &open);
    QMenu* menu = b.edit.findChild<QMenu*>();
    EXPECT_NE(menu, nullptr);
    QAction* found = nullptr;
    for (QAction* a : menu ? menu->actions() : QList<QAction*>())
      if (a->text().startsWith(QLatin1String(start))) found = a;
    EXPECT_NE(found, nullptr) << start;
    return found;
  };
  QAction* copy = item("&Copy");
  ASSERT_TRUE(copy && copy->isEnabled());
  copy->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Sin");
  delete b.edit.findChild<QMenu*>();
  item("Cu&t")->trigger();
  EXPECT_EQ(b.edit.text(), long_);
  delete b.edit.findChild<QMenu*>();
  QAction* undo = item("&Undo");
  ASSERT_TRUE(undo && undo->isEnabled());
  undo->trigger();
  EXPECT_EQ(b.edit.text(), "Sin" + long_);
  delete b.edit.findChild<QMenu*>();
  item("&Undo")->trigger();
  EXPECT_EQ(b.edit.text(), "Sin");
  delete b.edit.findChild<QMenu*>();
  EXPECT_FALSE(item("&Undo")->isEnabled());
  delete b.edit.findChild<QMenu*>();
}

// A tooltip that follows a long text shows it shortened, as every label does.
TEST(FormulaBox, ALongTooltipShowsShortened) {
  Box b;
  const QString text(kLong * 100, QLatin1Char('K'));
  b.edit.setToolTip(text);
  QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), b.edit.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&b.edit, &tip);
  EXPECT_EQ(QToolTip::text(), ShownText(text));
  EXPECT_LT(QToolTip::text().size(), 2 * kLongestShownLine);
  QToolTip::hideText();
}

// Assistive technology reads a box of any length as a plain editable text,
// as it reads a line edit: all of its characters, by ranges; its role and
// states those of a line edit (no password field); and input methods are
// told the box's own hints, never that its text is hidden.
TEST(FormulaBox, IsAPlainEditableTextOfAllItsCharacters) {
  QLineEdit reference(QStringLiteral("Sin(K)"));
  reference.resize(300, 22);
  reference.show();
  QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(&reference);
  for (const qsizetype n :
       {qsizetype(40), qsizetype(kLong), qsizetype(10001), qsizetype(kLong) * 256}) {
    for (const bool locked : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + " characters" + (locked ? ", locked" : ""));
      Box b;
      b.edit.setInputMethodHints(Qt::ImhPreferNumbers);
      const QString text = LongFormula(n);
      b.edit.setText(text);
      b.edit.setReadOnly(locked);
      reference.setReadOnly(locked);
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&b.edit);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(a->textInterface(), nullptr);
      EXPECT_EQ(a->role(), QAccessible::EditableText);
      EXPECT_FALSE(a->state().passwordEdit);
      const QAccessible::State mine = a->state(), its = plain->state();
      EXPECT_TRUE(mine == its) << "the states of a line edit: " << std::hex
                               << *reinterpret_cast<const quint64*>(&mine) << " "
                               << *reinterpret_cast<const quint64*>(&its);
      EXPECT_EQ(a->textInterface()->characterCount(), n);
      EXPECT_EQ(a->text(QAccessible::Value), text);
      EXPECT_EQ(a->textInterface()->text(0, int(n)), text);
      EXPECT_EQ(a->textInterface()->text(int(n) - 3, int(n) + 5), text.right(3));
      EXPECT_EQ(a->textInterface()->text(int(n / 2), int(n / 2) + 4), text.mid(n / 2, 4));
      EXPECT_EQ(a->editableTextInterface() != nullptr, plain->editableTextInterface() != nullptr);
      EXPECT_EQ(b.edit.inputMethodQuery(Qt::ImHints).toInt(), int(Qt::ImhPreferNumbers));
      EXPECT_EQ(b.edit.inputMethodQuery(Qt::ImEnabled), reference.inputMethodQuery(Qt::ImEnabled));
      EXPECT_EQ(b.edit.inputMethodQuery(Qt::ImSurroundingText).toString(), text);
    }
  }
}

// Characters, words and the line around an offset, and the pieces before and
// after it, are found near the offset, in a text of any length.
TEST(FormulaBox, AssistiveTechnologyReadsThePiecesAroundAnOffset) {
  const QString head = QStringLiteral("Sin(x1) + 2.5*Cos(K) ");
  for (const QString& far : {QString(), LongFormula(kLong * 256)}) {
    Box b(far + head + QStringLiteral("\U0001D465"));
    const int at = int(far.size()), n = int(b.edit.text().size());
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&b.edit)->textInterface();
    struct Piece {
      int offset;
      QAccessible::TextBoundaryType type;
      enum { At, Before, After } where;
      QString text;
      int start;
    };
    const Piece pieces[] = {
        {at + 1, QAccessible::CharBoundary, Piece::At, "i", at + 1},
        {at + 21, QAccessible::CharBoundary, Piece::At, "\U0001D465", at + 21},
        {n, QAccessible::CharBoundary, Piece::At, "", n},
        {at + 5, QAccessible::WordBoundary, Piece::At, "x1", at + 4},
        {at + 15, QAccessible::WordBoundary, Piece::At, "Cos", at + 14},
        {at + 15, QAccessible::WordBoundary, Piece::Before, "*", at + 13},
        {at + 15, QAccessible::WordBoundary, Piece::After, "(", at + 17},
        {at + 11, QAccessible::CharBoundary, Piece::Before, "2", at + 10},
        {at + 11, QAccessible::CharBoundary, Piece::After, "5", at + 12},
        {n, QAccessible::CharBoundary, Piece::After, "", -1},
    };
    for (const Piece& p : pieces) {
      SCOPED_TRACE("offset " + std::to_string(p.offset - at) + " after " + std::to_string(at));
      int start = 0, end = 0;
      const QString got = p.where == Piece::At ? t->textAtOffset(p.offset, p.type, &start, &end)
                          : p.where == Piece::Before
                              ? t->textBeforeOffset(p.offset, p.type, &start, &end)
                              : t->textAfterOffset(p.offset, p.type, &start, &end);
      EXPECT_EQ(got, p.text);
      EXPECT_EQ(start, p.start);
    }
    // The box is one line.
    int start = 0, end = 0;
    EXPECT_EQ(t->textAtOffset(at + 3, QAccessible::LineBoundary, &start, &end).size(), n);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, n);
  }
}

// Where assistive technology is told a character is drawn, the box finds
// that character under the pointer: in a short text and in the part of a
// long one in sight, at its start and at its end. A character out of sight
// has no place.
TEST(FormulaBox, CharactersAreWhereTheyAreDrawn) {
  for (const qsizetype n : {qsizetype(2000), qsizetype(kLong) * 4}) {
    for (const bool atEnd : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (atEnd ? " characters, at the end" : " characters"));
      Box b(LongFormula(n));
      QTest::keyClick(&b.edit, atEnd ? Qt::Key_End : Qt::Key_Home);
      b.edit.grab();  // scrolled as it is drawn
      QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&b.edit)->textInterface();
      int inSight = 0;
      const qsizetype caret = b.edit.cursorPosition();
      for (qsizetype k = std::max<qsizetype>(0, caret - 80); k < std::min(n, caret + 80); ++k) {
        const QRect r = CharacterRect(&b.edit, k);
        if (r.isEmpty()) continue;
        ++inSight;
        ASSERT_TRUE(b.edit.contentsRect().intersects(r)) << k;
        const QPoint under(r.left() + r.width() / 4, r.center().y());
        ASSERT_EQ(PositionAt(&b.edit, under), k) << k;
        ASSERT_EQ(t->characterRect(int(k)), QRect(b.edit.mapToGlobal(r.topLeft()), r.size()));
        ASSERT_EQ(t->offsetAtPoint(b.edit.mapToGlobal(under)), k) << k;
      }
      EXPECT_GT(inSight, 20);
      EXPECT_TRUE(CharacterRect(&b.edit, atEnd ? 0 : n - 1).isEmpty()) << "out of sight";
      EXPECT_EQ(t->offsetAtPoint(b.edit.mapToGlobal(QPoint(-5, 5))), -1);
    }
  }
}

// Assistive technology edits as the user does: each edit at once, one step
// of the box's undo; a locked box takes none.
TEST(FormulaBox, EditsByAssistiveTechnologyAreStepsOfTheUndo) {
  const QString text = LongFormula(kLong * 64);
  Box b(text);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&b.edit);
  QAccessibleEditableTextInterface* e = a->editableTextInterface();
  ASSERT_NE(e, nullptr);
  e->replaceText(0, 3, QStringLiteral("Sin(K)"));
  EXPECT_EQ(b.edit.text(), "Sin(K)" + text.mid(3));
  e->deleteText(6, int(b.edit.text().size()));
  EXPECT_EQ(b.edit.text(), "Sin(K)");
  e->insertText(6, text);
  EXPECT_EQ(b.edit.text(), "Sin(K)" + text);
  a->setText(QAccessible::Value, QStringLiteral("Cos(K)"));
  EXPECT_EQ(b.edit.text(), "Cos(K)");
  for (const QString& back :
       {"Sin(K)" + text, QStringLiteral("Sin(K)"), "Sin(K)" + text.mid(3), text}) {
    key(&b.edit, QKeySequence::Undo);
    EXPECT_EQ(b.edit.text(), back);
  }
  b.edit.setReadOnly(true);
  e->insertText(0, QStringLiteral("K"));
  a->setText(QAccessible::Value, QString());
  EXPECT_EQ(b.edit.text(), text);
}

// After every paste the box shows the text around its caret, with the caret:
// a long text over a short one, a short one over a long one, a long one into
// an emptied box that held a longer one. The screen is read as it was left
// by the paste's drawing.
TEST(FormulaBox, ThePasteShowsTheTextAroundTheCaret) {
  Box b;
  b.edit.activateWindow();
  b.edit.setFocus();
  for (const qsizetype n : {qsizetype(kLong) * 128, qsizetype(kLong) * 512, qsizetype(0),
                            qsizetype(kLong) * 128, qsizetype(kLong) + 1, qsizetype(200)}) {
    SCOPED_TRACE(std::to_string(n) + " characters");
    if (n == 0) {
      ClearText(&b.edit);
      continue;
    }
    QGuiApplication::clipboard()->setText(LongFormula(n));
    key(&b.edit, QKeySequence::SelectAll);
    key(&b.edit, QKeySequence::Paste);
    QApplication::processEvents();
    EXPECT_GT(InkColumnsShown(&b.edit), b.edit.width() / 2);
    EXPECT_EQ(b.edit.cursorPosition(), n);
    EXPECT_FALSE(CharacterRect(&b.edit, n - 1).isEmpty()) << "the caret is in sight";
  }
}

// A box that has the focus goes away with its window: the focus it loses on
// the way asks nothing of the line edit the box no longer is.
TEST(FormulaBox, GoesAwayWithTheFocus) {
  for (const qsizetype n : {qsizetype(40), qsizetype(kLong) * 2}) {
    auto* box = WholeText(new QLineEdit(LongFormula(n)));
    box->show();
    box->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(box));
    box->setFocus();
    EXPECT_TRUE(box->hasFocus());
    delete box;
  }
}

}  // namespace
