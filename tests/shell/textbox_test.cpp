// The formula boxes with texts of any length: a long text is drawn a part at
// a time and answers keys and the mouse as a line edit does; a paste, a
// deleted selection or a run of typing is one step of the box's undo.
#include "shell/textbox.h"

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

#include "platform/textblocks.h"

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

// A tooltip that follows a long text shows its start only.
TEST(FormulaBox, ALongTooltipShowsItsStart) {
  Box b;
  b.edit.setToolTip(QString(kLong * 100, QLatin1Char('K')));
  QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), b.edit.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&b.edit, &tip);
  EXPECT_EQ(QToolTip::text(), QString(kLong, QLatin1Char('K')) + QChar(0x2026));
  QToolTip::hideText();
}

}  // namespace
