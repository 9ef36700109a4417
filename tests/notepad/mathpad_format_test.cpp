// The notepad's format commands on a selection, the indicators that follow
// the selection, case commands, pictures and the Edit menu.
#include "mathpadtest.h"

#include "common/runtime.h"
#include "notepad/selformat.h"
#include "platform/desktop.h"
#include "platform/rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGlyphRun>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <utility>

namespace {

// Helpers over MathPadTest. select sets a selection in rt1 from anchor to position, at reads a
// character format, pickSize chooses a size from the size box and runs its click handler, and
// pressed reads whether a toolbar button is checked. The tests use button 8 for the font, 9–11 for
// alignment, 12 for colour, 13 for bold, 14 for italic and 15 for underline.
class MathPadFormat : public MathPadTest {
 protected:
  // A document "alpha beta gamma" with the given range selected.
  void select(int from, int to) {
    QTextCursor c = rt1()->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    rt1()->setTextCursor(c);
  }
  void write(const QString& text = QStringLiteral("alpha beta gamma")) { type(text); }
  QTextCharFormat at(int pos) {
    QTextCursor c(rt1()->document());
    c.setPosition(pos);
    return c.charFormat();  // the character before pos
  }
  void pickSize(const QString& s) {
    // findText returns -1 for a size that is not listed, and that index leaves the box with no
    // current item, so callers must pass a listed entry.
    pad().cmbSize->setCurrentIndex(pad().cmbSize->findText(s));
    pad().cmbSize_Click();
  }
  bool pressed(int position) { return pad().button(position)->isChecked(); }
};

TEST_F(MathPadFormat, BoldTogglesTheSelectionAndItsButton) {
  write();
  select(0, 5);
  pad().Toolbar1_ButtonClick(QStringLiteral("Bold"));
  EXPECT_EQ(at(3).fontWeight(), QFont::Bold);
  EXPECT_NE(at(8).fontWeight(), QFont::Bold);
  // Offsets 0..5 hold "alpha", so at(3) is inside the bolded word and at(8) is inside "beta".
  EXPECT_TRUE(pressed(13));
  pad().Toolbar1_ButtonClick(QStringLiteral("Bold"));
  EXPECT_NE(at(3).fontWeight(), QFont::Bold);
  EXPECT_FALSE(pressed(13));
  // A selection of bold and normal text has no state to turn round.
  pad().Toolbar1_ButtonClick(QStringLiteral("Bold"));
  select(0, 10);
  pad().Toolbar1_ButtonClick(QStringLiteral("Bold"));
  EXPECT_FALSE(pressed(13));
  EXPECT_EQ(at(3).fontWeight(), QFont::Bold);
  EXPECT_NE(at(8).fontWeight(), QFont::Bold);
}

TEST_F(MathPadFormat, ItalicAndUnderlineToggleLikeBold) {
  write();
  select(6, 10);
  for (auto [key, pos] : {std::pair{"Italic", 14}, std::pair{"Underline", 15}}) {
    pad().Toolbar1_ButtonClick(QString::fromLatin1(key));
    EXPECT_TRUE(pressed(pos)) << key;
  }
  EXPECT_TRUE(at(8).fontItalic());
  EXPECT_TRUE(at(8).fontUnderline());
  // Tag becomes "change" once the text is formatted; later tests check this tag before New to know
  // that a save prompt will come.
  EXPECT_EQ(pad().Tag(), QStringLiteral("change"));
}

TEST_F(MathPadFormat, AlignmentButtonsPressOneAtATime) {
  write();
  const struct {
    const char* key;
    int button;
    int alignment;
  } cases[] = {{"Left", 9, 0}, {"Center", 10, 2}, {"Right", 11, 1}, {"Left", 9, 0}};
  for (const auto& c : cases) {
    pad().Toolbar1_ButtonClick(QString::fromLatin1(c.key));
    for (int b = 9; b <= 11; ++b) EXPECT_EQ(pressed(b), b == c.button) << c.key << " button " << b;
    EXPECT_EQ(selfmt::alignment(rt1()->textCursor()), c.alignment) << c.key;
  }
}

TEST_F(MathPadFormat, SuperscriptAndSubscriptFollowTheSizeBox) {
  write();
  select(0, 5);
  // Each step below expects the size box to keep showing 10, even while the raised or lowered text
  // reports 7.
  pickSize(QStringLiteral("10"));
  struct Step {
    void (MathPad::*cmd)();
    int offset;
    double size;
    bool sup, sub;
  } steps[] = {{&MathPad::mnusuper_Click, 55, 7, true, false},
               {&MathPad::mnusuper_Click, 0, 10, false, false},
               {&MathPad::mnusuper_Click, 55, 7, true, false},
               {&MathPad::mnusub_Click, -43, 7, false, true},
               {&MathPad::mnusub_Click, 0, 10, false, false}};
  for (const Step& s : steps) {
    (pad().*s.cmd)();
    const QTextCursor c = rt1()->textCursor();
    EXPECT_EQ(selfmt::charOffsetTwips(c), s.offset);
    EXPECT_EQ(selfmt::fontSize(c), s.size);
    EXPECT_EQ(pad().mnusuper->isChecked(), s.sup);
    EXPECT_EQ(pad().mnusub->isChecked(), s.sub);
    EXPECT_EQ(pad().cmbSize->currentText(), QStringLiteral("10"));
  }

  // Raised text keeps its offset to the twip through a rich-text file.
  pickSize(QStringLiteral("7.5"));
  pad().mnusuper_Click();
  const int raised = *selfmt::charOffsetTwips(rt1()->textCursor());
  QTextDocument back;
  // The document is written to RTF and read into a fresh document, so the offset and size must
  // survive that round trip unchanged.
  ASSERT_TRUE(rtf::read(rtf::write(rt1()->document()), &back));
  QTextCursor c(&back);
  c.setPosition(0);
  c.setPosition(5, QTextCursor::KeepAnchor);
  EXPECT_EQ(selfmt::charOffsetTwips(c), raised);
  EXPECT_EQ(selfmt::fontSize(c), selfmt::fontSize(rt1()->textCursor()));
}

TEST_F(MathPadFormat, BoxesAndButtonsFollowTheSelection) {
  write();
  select(0, 5);
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Courier")});
  f.setFontPointSize(14);
  f.setFontWeight(QFont::Bold);
  // Courier 14 bold goes on "alpha" and its paragraph is centred; the later selection 1..3 inside
  // that word must show all four settings.
  rt1()->mergeCurrentCharFormat(f);
  QTextBlockFormat center;
  center.setAlignment(Qt::AlignHCenter);
  rt1()->textCursor().mergeBlockFormat(center);
  select(1, 3);
  EXPECT_EQ(pad().Combo1->currentText(), QStringLiteral("Courier"));
  EXPECT_EQ(pad().cmbSize->currentText(), QStringLiteral("14"));
  EXPECT_TRUE(pressed(13));
  EXPECT_TRUE(pressed(10));

  // A size that is no entry of the box (9.75): the box and the later indicators stay.
  rt1()->moveCursor(QTextCursor::End);
  // The text is now "alpha beta gamma\nsmall", so "small" spans 17..22 and 18..22 selects "mall".
  type(QStringLiteral("\nsmall"));
  select(18, 22);
  f = QTextCharFormat();
  f.setFontPointSize(9.75);
  rt1()->mergeCurrentCharFormat(f);
  pad().Toolbar1_ButtonClick(QStringLiteral("Right"));
  select(0, 1);
  EXPECT_TRUE(pressed(10));
  select(19, 21);
  // Inside the 9.75-point text, bold is released but the size box keeps 14, and the centre button
  // stays pressed although that paragraph is right-aligned.
  EXPECT_EQ(pad().cmbSize->currentText(), QStringLiteral("14"));
  EXPECT_FALSE(pressed(13));
  EXPECT_TRUE(pressed(10));  // the alignment step was not reached

  // Bold and normal text of one font: the boxes and the colour tip follow, the buttons stay.
  pad().Toolbar1_ButtonClick(QStringLiteral("Italic"));
  f = QTextCharFormat();
  f.setForeground(QColor(0, 128, 255));
  select(0, 10);
  rt1()->mergeCurrentCharFormat(f);
  f = QTextCharFormat();
  f.setFontFamilies({QStringLiteral("Courier")});
  f.setFontPointSize(12);
  rt1()->mergeCurrentCharFormat(f);
  // 2..8 covers bold "pha" and normal "be", which now share family, size and colour, so those
  // indicators can follow while bold has no single state.
  select(2, 8);
  EXPECT_EQ(pad().cmbSize->currentText(), QStringLiteral("12"));
  EXPECT_EQ(pad().button(12)->toolTip(), QStringLiteral(" Text Color: RGB(0, 128, 255)"));
  EXPECT_TRUE(pressed(14));  // left from the italic text
}

TEST_F(MathPadFormat, TextColourAppliesAndCancelChangesNothing) {
  write();
  select(0, 5);
  // answerColor sets the reply the fixture gives to the colour dialog; answerCancel below makes
  // the next dialog cancel.
  answerColor(QColor(255, 0, 0));
  pad().Toolbar1_ButtonClick(QStringLiteral("Color"));
  EXPECT_EQ(at(3).foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(pad().button(12)->toolTip(), QStringLiteral(" Text Color: RGB(255, 0, 0)"));
  // Text1 is also expected to show 255 after red is picked.
  EXPECT_EQ(pad().Text1->text(), QStringLiteral("255"));
  select(6, 10);
  answerCancel();
  pad().mnucolor_Click();
  // "beta" was never coloured, so black after the cancelled dialog shows that nothing was applied.
  EXPECT_EQ(selfmt::color(rt1()->textCursor()), QColor(Qt::black));
}

TEST_F(MathPadFormat, FontDialogAppliesEverythingOrNothing) {
  write();
  select(0, 5);
  QFont chosen(QStringLiteral("Courier"));
  chosen.setPointSize(18);
  chosen.setBold(true);
  chosen.setItalic(true);
  chosen.setStrikeOut(true);
  // The dialog's answer carries family, size, bold, italic, strike-out and colour; underline is
  // left off to check that an attribute not chosen stays off.
  answerFont(chosen, Qt::blue);
  pad().Fonte();
  const QTextCursor c = rt1()->textCursor();
  EXPECT_EQ(selfmt::fontName(c), QStringLiteral("Courier"));
  EXPECT_EQ(selfmt::fontSize(c), 18);
  EXPECT_EQ(selfmt::bold(c), true);
  EXPECT_EQ(selfmt::italic(c), true);
  EXPECT_EQ(selfmt::strikeOut(c), true);
  EXPECT_EQ(selfmt::underline(c), false);
  EXPECT_EQ(selfmt::color(c), QColor(Qt::blue));
  EXPECT_TRUE(pressed(13));
  EXPECT_TRUE(pressed(14));
  EXPECT_EQ(pad().cmbSize->currentText(), QStringLiteral("18"));

  select(6, 10);
  const QString before = rt1()->document()->toHtml();
  answerCancel();
  pad().cmdFont_Click();
  // Comparing the whole HTML catches any change at all, not just the attributes checked above.
  EXPECT_EQ(rt1()->document()->toHtml(), before);
}

TEST_F(MathPadFormat, CaseCommandsChangeLettersOnly) {
  write(QStringLiteral(u"Été x"));
  select(0, 3);
  // Only "Été" is bold; at(5) reads the unbolded "x", so each case command must keep the
  // formatting of each letter.
  pad().Toolbar1_ButtonClick(QStringLiteral("Bold"));
  select(0, 5);
  pad().mnuupper_Click();
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral(u"ÉTÉ X"));
  EXPECT_EQ(at(2).fontWeight(), QFont::Bold);
  EXPECT_NE(at(5).fontWeight(), QFont::Bold);
  pad().mnulower_Click();
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral(u"été x"));
  EXPECT_EQ(at(2).fontWeight(), QFont::Bold);
  // The selection is expected to still cover all five characters after the case change.
  EXPECT_EQ(rt1()->textCursor().selectedText(), QStringLiteral(u"été x"));
  // One undo step brings the letters back.
  rt1()->undo();
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral(u"ÉTÉ X"));
}

TEST_F(MathPadFormat, FontButtonTipNamesTheSelectedFont) {
  write();
  select(0, 5);
  QEvent enter(QEvent::Enter);
  // The Enter event on the toolbar is expected to refresh the font button's tip from the
  // selection. Tahoma 10 is the same default that NewResetsTheInsertionFormatAndButtons expects.
  QCoreApplication::sendEvent(pad().Toolbar1, &enter);
  EXPECT_EQ(pad().button(8)->toolTip(), QStringLiteral(" Selected Font: Tahoma, 10"));
}

TEST_F(MathPadFormat, InsertImagePutsThePictureInAndLeavesTheClipboard) {
  const QString png = file(QStringLiteral("graph.png"));
  QImage img(8, 6, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(png));
  // The clipboard gets known text so the test can check that the insertion leaves it as it was.
  desktop::setClipboardText(QStringLiteral("user's text"));
  write(QStringLiteral("ab"));
  select(0, 1);
  answerFile(png);
  pad().cmdInsert_Click();
  EXPECT_EQ(seen_.back().title, QStringLiteral("Insert Image"));
  // The picture replaces the selected "a": one object replacement character followed by "b".
  EXPECT_EQ(rt1()->toPlainText(), QString(QChar::ObjectReplacementCharacter) + QLatin1Char('b'));
  const QTextImageFormat f = at(1).toImageFormat();
  ASSERT_TRUE(f.isValid());
  // The image format names a resource in the document, and the stored image must be the saved 8 by
  // 6 picture.
  EXPECT_EQ(rt1()
                ->document()
                ->resource(QTextDocument::ImageResource, QUrl(f.name()))
                .value<QImage>()
                .size(),
            QSize(8, 6));
  EXPECT_EQ(desktop::clipboardText(), QStringLiteral("user's text"));

  // Cancelled, or not a picture: nothing is inserted, the clipboard stays.
  writeFile(file(QStringLiteral("not.png")), "text");
  answerFile(file(QStringLiteral("not.png")));
  pad().cmdInsert_Click();
  answerCancel();
  pad().cmdInsert_Click();
  // Length 2 (picture and "b") shows that neither the non-picture file nor the cancelled dialog
  // inserted anything.
  EXPECT_EQ(rt1()->toPlainText().size(), 2);
  EXPECT_EQ(desktop::clipboardText(), QStringLiteral("user's text"));
}

TEST_F(MathPadFormat, EditMenuEnablesWhatCanBeDone) {
  // With an empty clipboard and an empty document, Undo, Cut, Copy, Paste and Clear must all be
  // off, while Select All stays on.
  desktop::clearClipboard();
  pad().UpdateTB();
  for (QAction* a : {pad().mnuEditUndo, pad().mnuEditCut, pad().mnuEditCopy, pad().mnuEditPaste,
                     pad().mnuEditClear})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_TRUE(pad().mnuselall->isEnabled());
  write();
  select(0, 5);
  // Copying the selection fills the clipboard, so Paste turns on along with the commands that need
  // a selection or an edit to undo.
  pad().Copy();
  pad().UpdateTB();
  for (QAction* a : {pad().mnuEditUndo, pad().mnuEditCut, pad().mnuEditCopy, pad().mnuEditPaste,
                     pad().mnuEditClear})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_EQ(pad().mnuEditUndo->text(), QStringLiteral("&Undo"));
  pad().Clear();
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral(" beta gamma"));
  pad().Undo();
  EXPECT_EQ(rt1()->toPlainText(), QStringLiteral("alpha beta gamma"));
}

TEST_F(MathPadFormat, SelectAllAndSelectLine) {
  // Select All on an empty document leaves no selection.
  pad().mnuselall_Click();
  EXPECT_FALSE(rt1()->textCursor().hasSelection());
  write(QStringLiteral("one\ntwo three\nfour"));
  // The caret at 6 is inside the second line ("two three" starts at 4); the line command must
  // select that line without its newline.
  select(6, 6);
  pad().mnuline_Click();
  EXPECT_EQ(rt1()->textCursor().selectedText(), QStringLiteral("two three"));
  pad().mnuselall_Click();
  EXPECT_EQ(rt1()->textCursor().selectionEnd(), rt1()->toPlainText().size());
}

TEST_F(MathPadFormat, NewResetsTheInsertionFormatAndButtons) {
  write();
  select(0, 5);
  pad().Toolbar1_ButtonClick(QStringLiteral("Bold"));
  pad().Toolbar1_ButtonClick(QStringLiteral("Center"));
  // Bold and centring changed the document, so New asks about saving and the queued vbNo answers
  // it.
  boxes_.queue(vbNo);
  pad().cmdNew_Click();
  for (int b = 9; b <= 15; ++b) EXPECT_FALSE(pressed(b)) << b;
  type(QStringLiteral("x"));
  select(0, 1);
  const QTextCursor c = rt1()->textCursor();
  EXPECT_EQ(selfmt::fontName(c), QStringLiteral("Tahoma"));
  EXPECT_EQ(selfmt::fontSize(c), 10);
  EXPECT_EQ(selfmt::bold(c), false);
  EXPECT_EQ(selfmt::alignment(c), 0);
}

TEST_F(MathPadFormat, ControlsCarryTheirNames) {
  MathPad& p = pad();
  for (const char* name : {"rt1", "Toolbar1", "Combo1", "cmbSize", "Text1", "Text2", "Text3",
                           "imubaci", "lblchar", "lblchar2", "CommonDialog1", "cmdNew", "cmdOpen",
                           "cmdsave", "cmdprint", "cmdInsert", "cmdFont", "imgToolBar"})
    EXPECT_NE(p.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  for (const char* name :
       {"mnunew",      "mnuopen",       "mnuSave",      "mnuSaveas",   "mnuprint",    "mnuprintset",
        "mnuexit",     "mnuSeparator2", "mnuRecent_1",  "mnuRecent_5", "mnuEditUndo", "mnuEditCut",
        "mnuEditCopy", "mnuEditPaste",  "mnuEditClear", "mnuselall",   "mnuline",     "mnuins",
        "mnusymbol",   "mnufind",       "mnunext",      "mnuselfont",  "mnucolor",    "mnuupper",
        "mnulower",    "mnusuper",      "mnusub",       "mnucontents"})
    EXPECT_NE(p.findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
  // The size box is expected to hold 23 entries, and Ctrl+U is the superscript shortcut.
  EXPECT_EQ(p.cmbSize->count(), 23);
  EXPECT_EQ(p.button(12)->toolTip(), QStringLiteral("Text Color: Black"));
  EXPECT_EQ(p.mnusuper->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
}

// How a line of the document shows in the box: the darkness of its pixels,
// how far right its upper half stands of its lower half (the slant, in
// pixels), and the families of the faces it is drawn in.
struct LineLook {
  // ink is the summed darkness (255 minus grey) from the line's top to its baseline. slant is the
  // ink-weighted mean x of the upper half minus that of the lower half, so right-leaning letters
  // give a positive value.
  double ink = 0, slant = 0;
  QSet<QString> families;
  int width = 0, height = 0;  // the ink's extent over the whole line, in pixels
};

LineLook look(QTextEdit* box, int lineNumber) {
  // Only the first visual line of the block is measured, from a grab of the viewport, so the line
  // must be visible in the box.
  const QImage shot = box->viewport()->grab().toImage();
  const QTextBlock block = box->document()->findBlockByNumber(lineNumber);
  const QRectF place = box->document()->documentLayout()->blockBoundingRect(block);
  const QTextLine line = block.layout()->lineAt(0);
  const int top = int(place.top() + line.y()),
            baseline = int(place.top() + line.y() + line.ascent());
  const int middle = (top + baseline) / 2;
  LineLook out;
  // Index 1 collects rows above the midpoint between the top and the baseline; index 0 collects
  // the rows below it.
  double mass[2] = {0, 0}, moment[2] = {0, 0};
  for (int y = top; y < baseline; ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const double dark = 255 - qGray(shot.pixel(x, y));
      out.ink += dark;
      mass[y < middle] += dark;
      moment[y < middle] += dark * x;
    }
  // The slant stays 0 unless both halves have ink. For example, an upper centroid at x=10.8 and a
  // lower one at 10.0 give 0.8.
  if (mass[0] > 0 && mass[1] > 0) out.slant = moment[1] / mass[1] - moment[0] / mass[0];
  QRect extent;
  // The extent counts pixels darker than mid-grey over the full line height, clipped to the image,
  // and joins them into one bounding rectangle.
  for (int y = top; y < std::min(shot.height(), top + int(std::ceil(line.height()))); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (qGray(shot.pixel(x, y)) < 128) extent |= QRect(x, y, 1, 1);
  out.width = extent.width();
  out.height = extent.height();
  // Families come from the raw fonts actually used for the glyphs, so a fallback face would show
  // up as a second family.
  for (const QGlyphRun& run : line.glyphRuns()) out.families << run.rawFont().familyName();
  return out;
}

// Bold and italic show in the face of the text, in the window's faces, set
// with the buttons or read from a file: the same family as the regular
// text, bold clearly darker, italic clearly slanted.
TEST_F(MathPadFormat, BoldAndItalicShowInTheFaceOfTheText) {
  const QString sample = QStringLiteral("lIH08 lIH08 lIH08");
  const auto fromButtons = [&](const QString& family) {
    pad().Combo1->setEditText(family);
    pad().Combo1_Click();
    write(QStringList(4, sample).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    const char* styles[][2] = {{"Bold", nullptr}, {"Italic", nullptr}, {"Bold", "Italic"}};
    for (int line = 1; line <= 3; ++line) {
      const QTextBlock b = rt1()->document()->findBlockByNumber(line);
      // The length minus one leaves out the block separator, so only the line's text is formatted.
      select(b.position(), b.position() + b.length() - 1);
      for (const char* key : styles[line - 1])
        if (key) pad().Toolbar1_ButtonClick(QString::fromLatin1(key));
    }
  };
  const auto fromFile = [&](const QString& family) {
    const QString path = file(QStringLiteral("styles.rtf"));
    // The RTF's font table names the family, \fs20 sets 10 points in half-points, and the four
    // paragraphs are regular, bold, italic and bold italic.
    writeFile(path, QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil %1;}}\\f0\\fs20 "
                                   "%2\\par\\b %2\\b0\\par\\i %2\\i0\\par\\b\\i %2\\par}")
                        .arg(family, sample)
                        .toLatin1());
    answerFile(path);
    pad().cmdOpen_Click();
  };
  // The Font dialog as the user answers it: the style picked from its list, OK.
  const auto fromDialog = [&](const QString& family) {
    write(QStringList(4, sample).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // A null presenter makes the real Font dialog appear; the fixture's presenter is kept and put
    // back after the loop.
    const CommonDialog::Presenter answers = CommonDialog::setPresenter(nullptr);
    const char* styles[] = {nullptr, "Bold", "Italic", "Bold Italic"};
    for (int line = 0; line <= 3; ++line) {
      const QTextBlock b = rt1()->document()->findBlockByNumber(line);
      select(b.position(), b.position() + b.length() - 1);
      const QString style =
          styles[line] ? QString::fromLatin1(styles[line]) : QFontDatabase::styles(family).value(0);
      pad().CommonDialog1->Font = QFontDatabase::font(family, style, 10);
      // The zero-delay timer runs inside the modal dialog's event loop and presses OK, accepting
      // the font preset in CommonDialog1.
      QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
          if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            buttons->button(QDialogButtonBox::Ok)->click();
      });
      pad().cmdFont_Click();
    }
    CommonDialog::setPresenter(answers);
  };
  for (const QString& family : {QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif")})
    for (const auto& [source, make] :
         {std::pair<const char*, std::function<void(const QString&)>>("buttons", fromButtons),
          {"file", fromFile},
          {"dialog", fromDialog}}) {
      SCOPED_TRACE(family.toStdString() + " from the " + source);
      // A document left changed by the previous round makes New ask about saving, so vbNo is
      // queued only then.
      if (pad().Tag() == QStringLiteral("change")) boxes_.queue(vbNo);
      pad().cmdNew_Click();
      make(family);
      // Nothing selected, the caret on the empty last line.
      select(rt1()->toPlainText().size(), rt1()->toPlainText().size());
      const LineLook regular = look(rt1(), 0), bold = look(rt1(), 1), italic = look(rt1(), 2),
                     both = look(rt1(), 3);
      for (const LineLook& l : {regular, bold, italic, both}) EXPECT_EQ(l.families, QSet{family});
      // Bold must carry at least 25% more ink than the same text regular, and italic must lean at
      // least 0.6 pixels further right.
      EXPECT_GE(bold.ink / regular.ink, 1.25);
      EXPECT_GE(both.ink / italic.ink, 1.25);
      EXPECT_GE(italic.slant - regular.slant, 0.6);
      EXPECT_GE(both.slant - bold.slant, 0.6);
    }
}

// Every size picked shows in a face of bitmaps of a few sizes as in any other:
// MS Sans Serif at 8, 12, 24 and 48 points, from the size box, the Font
// dialog and a file, keeps its name and draws each larger size larger, its
// bold and italic showing at each.
TEST_F(MathPadFormat, EverySizeShowsInMsSansSerif) {
  const QString family = QStringLiteral("MS Sans Serif"), sample = QStringLiteral("lIH08");
  const double sizes[] = {8, 12, 24, 48};
  // Three lines of the sample at the size: regular, bold, italic.
  const auto fromBoxes = [&](double size) {
    pad().Combo1->setEditText(family);
    pad().Combo1_Click();
    // pickSize needs the size as the box lists it, so each size must be one of the box's entries.
    pickSize(rt::NumText(size));
    write(QStringList(3, sample).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    for (const auto& [line, key] : {std::pair(1, "Bold"), {2, "Italic"}}) {
      const QTextBlock b = rt1()->document()->findBlockByNumber(line);
      select(b.position(), b.position() + b.length() - 1);
      pad().Toolbar1_ButtonClick(QString::fromLatin1(key));
    }
  };
  // The dialog as the user answers it: the font picked in it, OK.
  const auto fromDialog = [&](double size) {
    write(QStringList(3, sample).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    const CommonDialog::Presenter answers = CommonDialog::setPresenter(nullptr);
    const char* styles[] = {"Regular", "Bold", "Italic"};
    for (int line = 0; line < 3; ++line) {
      const QTextBlock b = rt1()->document()->findBlockByNumber(line);
      select(b.position(), b.position() + b.length() - 1);
      const QFont picked =
          QFontDatabase::font(family, QString::fromLatin1(styles[line]), int(size));
      QTimer::singleShot(0, [picked] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
          // Besides pressing OK, the timer sets the font in the dialog itself, so the size comes
          // back from the dialog rather than from a preset.
          if (auto* fonts = dialog->findChild<QFontDialog*>()) fonts->setCurrentFont(picked);
          if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            buttons->button(QDialogButtonBox::Ok)->click();
        }
      });
      pad().cmdFont_Click();
      EXPECT_EQ(pad().CommonDialog1->Font.pointSizeF(), size) << "the size picked comes back";
    }
    CommonDialog::setPresenter(answers);
  };
  const auto fromFile = [&](double size) {
    const QString path = file(QStringLiteral("sizes.rtf"));
    // RTF gives sizes in half-points, so \fs%2 is twice the size: 48 points is written as \fs96.
    writeFile(path, QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil %1;}}\\f0\\fs%2 "
                                   "%3\\par\\b %3\\b0\\par\\i %3\\i0\\par}")
                        .arg(family)
                        .arg(int(size * 2))
                        .arg(sample)
                        .toLatin1());
    answerFile(path);
    pad().cmdOpen_Click();
  };
  for (const auto& [source, make] :
       {std::pair<const char*, std::function<void(double)>>("size box", fromBoxes),
        {"dialog", fromDialog},
        {"file", fromFile}}) {
    // smaller starts with a zero extent so the first size passes; after that, each larger size
    // must draw strictly wider and taller than the one before, within the same source.
    LineLook smaller;
    for (double size : sizes) {
      SCOPED_TRACE(std::string(source) + " at " + std::to_string(int(size)) + " points");
      if (pad().Tag() == QStringLiteral("change")) boxes_.queue(vbNo);
      pad().cmdNew_Click();
      make(size);
      select(0, int(sample.size()));
      EXPECT_EQ(selfmt::fontName(rt1()->textCursor()), family);
      EXPECT_EQ(selfmt::fontSize(rt1()->textCursor()), size);
      select(rt1()->toPlainText().size(), rt1()->toPlainText().size());
      const LineLook regular = look(rt1(), 0), bold = look(rt1(), 1), italic = look(rt1(), 2);
      for (const LineLook& l : {regular, bold, italic}) EXPECT_EQ(l.families, QSet{family});
      EXPECT_GT(regular.width, smaller.width);
      EXPECT_GT(regular.height, smaller.height);
      EXPECT_GE(bold.ink / regular.ink, 1.25);
      EXPECT_GE(italic.slant - regular.slant, 0.6);
      smaller = regular;
    }
  }
}

}  // namespace
