/*
 * Tests of the Find window, run against the notepad's text box rt1. Each test fills the document
 * and the two text boxes through setUp, then clicks Find, Find Next, Replace or Replace All. It
 * checks the selection, the document text, the message boxes recorded in boxes_, and whether the
 * two replace buttons are enabled. The window keeps a search position between clicks, readable
 * through searchPosition(): the start of the last match, 0 on a fresh window and -1 after a search
 * that failed. The order of clicks therefore decides where each search starts.
 */
#include "notepad/frmfind.h"

#include "notepadfixture.h"
#include "platform/textblocks.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace {

class FindTest : public NotepadTest {
 protected:
  // Forms holds a single frmFind, so calling this again after Escape returns the same object (see
  // CancelHidesAndKeepsStateClosingStartsAfresh).
  frmFind& find() {
    notepad_extras::find(pad());
    return Forms::get<frmFind>();
  }
  // Document text, search text and replacement; the find window shown.
  frmFind& setUp(const QString& doc, const QString& what, const QString& with = QString()) {
    // Only the document and the two text boxes are set here. Check1 and Check2 keep whatever an
    // earlier call left in the same loaded window, so a loop that calls setUp must set both
    // options each time.
    rt1()->setPlainText(doc);
    frmFind& f = find();
    f.Text1->setText(what);
    f.Text2->setText(with);
    return f;
  }
  // The selection, counted in the document's text.
  std::pair<int, int> selection() {
    const QTextCursor c = rt1()->textCursor();
    const QTextDocument& doc = *rt1()->document();
    // textOffset turns cursor positions into offsets in the document's text, so expected pairs can
    // be counted straight from the literal strings.
    return {textblocks::textOffset(doc, c.selectionStart()),
            textblocks::textOffset(doc, c.selectionEnd())};
  }
  int notFoundBoxes() {
    int n = 0;
    // Only "String not found." prompts count, so other boxes such as "Done replacing." never
    // change the result; each bool comparison adds 0 or 1.
    for (const MsgBoxRequest& r : boxes_.shown()) n += r.prompt == "String not found.";
    return n;
  }
  bool replaceEnabled(frmFind& f) {
    // Replace and Replace All must switch together, so every test that calls this helper also
    // checks that pairing.
    EXPECT_EQ(f.ReplaceButton->isEnabled(), f.ReplaceAllButton->isEnabled());
    return f.ReplaceButton->isEnabled();
  }
};

TEST_F(FindTest, OpensOnTopWithReplaceDisabled) {
  frmFind& f = find();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowTitle(), "Find");
  EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(replaceEnabled(f));
  EXPECT_EQ(f.searchPosition(), 0);
}

TEST_F(FindTest, FindNextWalksThenWrapsToTheTop) {
  frmFind& f = setUp("abc abc", "abc");
  QTest::mouseClick(f.FindButton, Qt::LeftButton);
  EXPECT_EQ(selection(), std::make_pair(0, 3));
  EXPECT_TRUE(replaceEnabled(f));

  f.FindNextButton_Click();
  EXPECT_EQ(selection(), std::make_pair(4, 7));
  EXPECT_EQ(notFoundBoxes(), 0);

  // "abc abc" has no match after offset 4, so this third search fails: one box, position -1 and
  // both replace buttons off.
  f.FindNextButton_Click();
  EXPECT_EQ(notFoundBoxes(), 1);
  EXPECT_EQ(boxes_.last().style, vbOKOnly);
  EXPECT_EQ(boxes_.last().title, "Orvalis");
  EXPECT_EQ(f.searchPosition(), -1);
  EXPECT_FALSE(replaceEnabled(f));

  f.FindNext();  // from the top again; Find Next never enables Replace
  EXPECT_EQ(selection(), std::make_pair(0, 3));
  EXPECT_FALSE(replaceEnabled(f));
}

TEST_F(FindTest, FindThatFailsReportsAndDisablesReplace) {
  frmFind& f = setUp("abc", "abc");
  f.FindButton_Click();
  ASSERT_TRUE(replaceEnabled(f));
  f.Text1->setText("xyz");
  f.FindButton_Click();
  EXPECT_EQ(notFoundBoxes(), 1);
  EXPECT_FALSE(replaceEnabled(f));
}

TEST_F(FindTest, CaseAndWholeWordOptions) {
  struct Case {
    bool matchCase, wholeWord;
    int found;
  };
  // In "concatenate Cat cat": any "cat" is at 3 inside the first word; whole word without case
  // gives "Cat" at 12; whole word with case gives "cat" at 16; case alone gives 3 again.
  const Case cases[] = {{false, false, 3}, {false, true, 12}, {true, true, 16}, {true, false, 3}};
  for (const Case& c : cases) {
    frmFind& f = setUp("concatenate Cat cat", "cat");
    f.Check1->setChecked(c.matchCase);
    f.Check2->setChecked(c.wholeWord);
    f.FindButton_Click();
    EXPECT_EQ(selection().first, c.found) << c.matchCase << c.wholeWord;
  }
  // Whole word with only an embedded "cat" finds nothing and reports it.
  frmFind& f = setUp("concatenate", "cat");
  f.Check2->setChecked(true);
  f.FindButton_Click();
  EXPECT_EQ(notFoundBoxes(), 1);
}

TEST_F(FindTest, ReplaceAllGrowingReplacement) {
  // The doubled text would contain a new "x" after each replacement; "xx xx" shows that each
  // original match is replaced exactly once.
  frmFind& f = setUp("x x", "x", "xx");
  f.FindButton_Click();
  f.ReplaceAllButton_Click();
  EXPECT_EQ(rt1()->toPlainText(), "xx xx");
  EXPECT_EQ(boxes_.last().prompt, "Done replacing.");
  EXPECT_EQ(boxes_.last().style, vbOKOnly);
  EXPECT_FALSE(replaceEnabled(f));
}

TEST_F(FindTest, ReplaceAllWorksForwardFromTheLastMatch) {
  // Find Next has moved past the first "a": that one stays; an empty
  // replacement deletes the found one and every later one.
  frmFind& f = setUp("a b a b a", "a");
  f.FindButton_Click();
  f.FindNextButton_Click();
  // Find selects 0..1 and Find Next selects 4..5. Replace All then deletes the "a" at 4 and the
  // one at 8, leaving "a b  b ".
  f.ReplaceAllButton_Click();
  EXPECT_EQ(rt1()->toPlainText(), "a b  b ");
  // One undo step takes the whole replacement back.
  rt1()->undo();
  EXPECT_EQ(rt1()->toPlainText(), "a b a b a");
}

TEST_F(FindTest, ReplaceAllOverManyParagraphsAndLongDocuments) {
  QString doc;
  // 3000 lines of 15 characters, then 40000 letters, put the last match at offset 85001. Whole
  // word leaves the "cat" inside each "concat" untouched.
  for (int i = 0; i < 3000; ++i) doc += QStringLiteral("cat dog concat\n");
  doc += QString(40000, u'z') + QStringLiteral(" cat");
  frmFind& f = setUp(doc, "cat", "cow");
  f.Check2->setChecked(true);
  f.FindButton_Click();
  f.ReplaceAllButton_Click();
  const QString out = rt1()->toPlainText();
  EXPECT_EQ(out.count(QStringLiteral("cow dog concat\n")), 3000);
  EXPECT_TRUE(out.endsWith(QStringLiteral("z cow")));
  EXPECT_EQ(out.count(QStringLiteral("cat")), 3000);  // inside "concat" only
}

TEST_F(FindTest, MatchBeyond32767IsFound) {
  frmFind& f = setUp(QString(40000, u'a') + QStringLiteral(" needle needle"), "needle");
  f.FindButton_Click();
  f.FindNextButton_Click();
  // 40000 letters and a space put the first "needle" at 40001..40007; the second starts at 40008.
  EXPECT_EQ(selection(), std::make_pair(40008, 40014));
  EXPECT_EQ(notFoundBoxes(), 0);
}

TEST_F(FindTest, ReplaceReplacesTheSelectionThenFindsTheNext) {
  frmFind& f = setUp("one two one two", "one", "1");
  f.FindButton_Click();
  f.ReplaceButton_Click();
  EXPECT_EQ(rt1()->toPlainText(), "1 two one two");
  // After "one" at 0 becomes "1", the text is "1 two one two" and the next "one" lies at 6..9.
  EXPECT_EQ(selection(), std::make_pair(6, 9));
  // The user selects other text: Replace takes that selection.
  QTextCursor c = rt1()->textCursor();
  c.setPosition(2);
  c.setPosition(5, QTextCursor::KeepAnchor);
  rt1()->setTextCursor(c);
  // Offsets 2..5 hold "two", so "1" replaces it and the text becomes "1 1 one two".
  f.ReplaceButton_Click();
  EXPECT_EQ(rt1()->toPlainText(), "1 1 one two");
  EXPECT_EQ(notFoundBoxes(), 1);  // no "one" after position 7
  EXPECT_FALSE(replaceEnabled(f));
}

TEST_F(FindTest, EmptySearchTextDoesNothing) {
  frmFind& f = setUp("abc", "abc", "x");
  f.FindButton_Click();
  f.Text1->clear();
  f.FindButton_Click();
  f.FindNextButton_Click();
  f.ReplaceButton_Click();
  f.ReplaceAllButton_Click();
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_EQ(rt1()->toPlainText(), "abc");
  // Position stays 0, the start of the match the first Find selected.
  EXPECT_EQ(f.searchPosition(), 0);
  EXPECT_TRUE(replaceEnabled(f));
}

TEST_F(FindTest, CancelHidesAndKeepsStateClosingStartsAfresh) {
  frmFind& f = setUp("abc abc", "abc", "x");
  f.Check1->setChecked(true);
  f.FindButton_Click();
  f.FindNextButton_Click();
  // Escape only hides the window; it stays loaded with its text, options and position.
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  ASSERT_TRUE(Forms::isLoaded<frmFind>());
  frmFind& again = find();
  EXPECT_EQ(&again, &f);
  EXPECT_EQ(again.Text1->text(), "abc");
  EXPECT_TRUE(again.Check1->isChecked());
  EXPECT_EQ(again.searchPosition(), 4);
  EXPECT_TRUE(replaceEnabled(again));

  // Closing the frame unloads the form once deletes are flushed, so the next find() builds a new,
  // empty window.
  again.close();  // the frame's close box
  Forms::flushDeletes();
  EXPECT_FALSE(Forms::isLoaded<frmFind>());
  frmFind& fresh = find();
  EXPECT_TRUE(fresh.Text1->text().isEmpty());
  EXPECT_EQ(fresh.searchPosition(), 0);
  EXPECT_FALSE(replaceEnabled(fresh));
}

TEST_F(FindTest, EnterRunsFind) {
  frmFind& f = setUp("abc", "b");
  // Return in the search box runs Find, which selects the "b" at 1..2.
  QTest::keyClick(f.Text1, Qt::Key_Return);
  EXPECT_EQ(selection(), std::make_pair(1, 2));
}

TEST_F(FindTest, CopesWithTheNotepadClosed) {
  frmFind& f = setUp("abc", "abc", "x");
  f.FindButton_Click();
  // The document was changed by setUp, so unloading the notepad first asks about saving; the
  // queued vbNo answers it.
  boxes_.queue(vbNo);  // the notepad asks about its modified document first
  Forms::unload<MathPad>();
  Forms::flushDeletes();
  // Clearing here means only boxes shown after the notepad is gone are counted.
  boxes_.clear();
  f.ReplaceButton_Click();
  f.ReplaceAllButton_Click();
  EXPECT_TRUE(boxes_.shown().empty());
  f.FindButton_Click();
  EXPECT_EQ(notFoundBoxes(), 1);
  EXPECT_FALSE(Forms::isLoaded<MathPad>());
}

}  // namespace
