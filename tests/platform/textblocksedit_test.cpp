// A long line reaching the program's rich and plain text boxes, by any way:
// it arrives whole, held as several blocks, copies whole, and the notepad
// saves it byte for byte.
#include "platform/textblocksedit.h"

#include "analysis/frmanaliza.h"
#include "graph/frmfunc.h"
#include "graph/frmtext.h"
#include "graph/modopensave.h"
#include "notepad/frmfind.h"
#include "notepad/mathpadtest.h"
#include "notepad/notepadextras.h"
#include "platform/application.h"
#include "platform/rtf.h"
#include "platform/textblocks.h"
#include "valuetable/frmtabela.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>

#include <functional>

namespace {

const QString kLine = QString(QStringLiteral("K+")).repeated(3 * textblocks::MaxBlockLength);
const QString kWords = QString(QStringLiteral("word ")).repeated(textblocks::MaxBlockLength);
// Two long paragraphs and a short one.
const QString kText = kLine + QStringLiteral("\nshort\n") + kWords;

QTextDocument& docOf(QWidget* box) {
  if (auto* rich = qobject_cast<QTextEdit*>(box)) return *rich->document();
  return *qobject_cast<QPlainTextEdit*>(box)->document();
}

void paste(QWidget* box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void drop(QWidget* box, const QString& text) {
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  QMimeData data;
  data.setText(text);
  QWidget* view = qobject_cast<QAbstractScrollArea*>(box)->viewport();
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &enter);
  QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &event);
}

class TextBlocksBoxTest : public MathPadTest {
 protected:
  // Every block of the box's document is short, the text reads back whole,
  // and a copy of all of it gives the clipboard the text as it came.
  void expectHeldWhole(QWidget* box, const QString& text, const std::string& how) {
    const QTextDocument& doc = docOf(box);
    EXPECT_TRUE(textblocks::plainText(doc) == text) << how;
    EXPECT_GT(doc.blockCount(), text.count(u'\n') + 1) << how;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
      ASSERT_LE(b.length() - 1, textblocks::MaxBlockLength) << how;
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text() == text) << how;
  }
};

QWidget* notepadBox() { return Forms::show<MathPad>().rt1; }
QWidget* labelBox() {
  frmFunc& g = Forms::show<frmFunc>();
  g.Command3_Click();
  return g.Labels->Text2;
}
QWidget* tableBox() { return Forms::show<frmTabela>().Text2; }
QWidget* analysisBox() { return Forms::show<frmAnaliza>().txtroot; }

TEST_F(TextBlocksBoxTest, ALongLineReachesEveryBoxWholeAndHeld) {
  const struct {
    const char* how;
    QWidget* (*box)();
    std::function<QString(QWidget*)> arrive;  // the text the box then holds
  } ways[] = {
      {"notepad paste", notepadBox, [](QWidget* b) { return paste(b, kText), kText; }},
      {"notepad drop", notepadBox, [](QWidget* b) { return drop(b, kText), kText; }},
      {"notepad hand-off", notepadBox,
       [](QWidget*) { return Forms::get<MathPad>().ReceiveText(kText), kText; }},
      {"Print Graph History", notepadBox,
       [this](QWidget*) {
         writeFile(App::path() + QStringLiteral("/GraphLog.txt"), kText.toUtf8());
         boxes_.queue(vbYes);  // open the history in the notepad
         Forms::get<frmFunc>().PrintLog2();
         return kText;
       }},
      {"Replace All", notepadBox,
       [](QWidget* b) {
         docOf(b).setPlainText(QStringLiteral("(@@)"));
         notepad_extras::find(Forms::get<MathPad>());
         frmFind& f = Forms::get<frmFind>();
         f.Text1->setText(QStringLiteral("@"));
         const QString with = kLine.left(32767);  // as long as the box takes
         f.Text2->setText(with);
         f.FindButton_Click();
         f.ReplaceAllButton_Click();
         return QStringLiteral("(") + with + with + QStringLiteral(")");
       }},
      {"label paste", labelBox, [](QWidget* b) { return paste(b, kText), kText; }},
      {"Insert Label", labelBox,
       [](QWidget*) {
         frmFunc& g = Forms::get<frmFunc>();
         g.Labels->cmdTextCancel_Click();
         g.txtY->setText(kLine);
         g.Command3_Click();
         return modopensave::LabelText(kLine, g.txtX->text());
       }},
      {"table paste", tableBox, [](QWidget* b) { return paste(b, kText), kText; }},
      {"analysis paste", analysisBox, [](QWidget* b) { return paste(b, kText), kText; }},
  };
  for (const auto& way : ways) {
    // An unchanged notepad: a hand-off asks nothing.
    if (pad().Tag() == QStringLiteral("change")) boxes_.queue(vbNo);
    pad().cmdNew_Click();
    QWidget* box = way.box();
    const QString text = way.arrive(box);
    ASSERT_GT(text.size(), 3 * textblocks::MaxBlockLength) << way.how;
    expectHeldWhole(box, text, way.how);
  }
}

// A pasted line is one undo step, and the notepad saves it byte for byte as
// plain text and as one paragraph of rich text; a long paste shows the busy
// cursor while it arrives.
TEST_F(TextBlocksBoxTest, NotepadSavesAPastedLineByteForByte) {
  const QString line = QString(QStringLiteral("K+")).repeated(textblocks::BusyLength);
  type(QStringLiteral("before "));
  bool busy = false;
  const auto watch = QObject::connect(rt1(), &QTextEdit::textChanged, [&] {
    busy = busy || (QGuiApplication::overrideCursor() &&
                    QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
  });
  QGuiApplication::clipboard()->setText(line);
  QTest::keyClick(rt1(), Qt::Key_V, Qt::ControlModifier);
  QObject::disconnect(watch);
  EXPECT_TRUE(busy);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  const QString text = QStringLiteral("before ") + line;
  EXPECT_TRUE(textblocks::plainText(*rt1()->document()) == text);
  rt1()->undo();
  EXPECT_EQ(textblocks::plainText(*rt1()->document()), QStringLiteral("before "));
  rt1()->redo();

  const QString plain = file(QStringLiteral("line.txt")), rich = file(QStringLiteral("line.rtf"));
  answerFile(plain);
  ASSERT_TRUE(pad().cmdsave_Click());
  EXPECT_TRUE(contents(plain) == text.toUtf8());
  answerFile(rich);
  ASSERT_TRUE(pad().cmdsave_Click());
  QTextDocument back;
  ASSERT_TRUE(rtf::read(contents(rich), &back));
  EXPECT_EQ(back.blockCount(), 1);
  EXPECT_TRUE(back.toPlainText() == text);
}

// A paste or a drop of megabytes answers before the text is laid out: the
// layout goes on between the window's events, behind the busy cursor, and the
// view goes to the caret once it has reached it. A key typed meanwhile goes
// where the caret is.
TEST_F(TextBlocksBoxTest, AMegabytePasteOrDropIsLaidOutBetweenEvents) {
  const QString line = QString(QStringLiteral("K+")).repeated(1 << 19);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(notepadBox()->window()));
  const std::pair<const char*, std::function<void()>> arrivals[] = {
      {"paste",
       [&] {
         QGuiApplication::clipboard()->setText(line);
         QTest::keyClick(rt1(), Qt::Key_V, Qt::ControlModifier);
       }},
      {"drop", [&] { drop(rt1(), line); }},
  };
  for (const auto& [how, arrive] : arrivals) {
    for (const bool typeAtOnce : {false, true}) {
      if (pad().Tag() == QStringLiteral("change")) boxes_.queue(vbNo);
      pad().cmdNew_Click();
      rt1()->setFocus();
      arrive();
      const QTextBlock last = rt1()->document()->lastBlock();
      EXPECT_EQ(last.layout()->lineCount(), 0) << how << ": not laid out yet";
      ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << how;
      EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor) << how;
      if (typeAtOnce) QTest::keyClick(rt1(), Qt::Key_1);
      EXPECT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::overrideCursor(); }, 60000));
      EXPECT_TRUE(textblocks::plainText(*rt1()->document()) ==
                  line + (typeAtOnce ? QStringLiteral("1") : QString()))
          << how;
      EXPECT_TRUE(rt1()->viewport()->rect().contains(rt1()->cursorRect().center()))
          << how << ": the caret is in view";
    }
  }
}

// The notepad's own copy of many lines, with marks on some, centred ones, an
// empty one, a picture and a long paragraph among them, pasted back: over the
// whole text, and into a new document twice in a row. The text arrives whole
// and in order, each line with its marks, the long paragraph still held; each
// paste undoes at once; other programs read the plain text exactly and the
// HTML with the marks, another running copy of the program the copy's own
// form, unless it arrives damaged. A copy holding a list arrives whole too.
TEST_F(TextBlocksBoxTest, NotepadCopiesManyLinesWithTheirMarks) {
  struct Line {
    QString text;
    QTextCharFormat format;
    bool centred;
  };
  std::vector<Line> lines;
  for (int i = 0; i < 300; ++i) {
    QTextCharFormat f;
    if (i % 3 == 0) f.setFontWeight(QFont::Bold);
    if (i % 5 == 0) f.setFontItalic(true);
    if (i % 7 == 0) f.setForeground(QColor(200, 10, i % 256));
    if (i % 11 == 0) f.setFontFamilies({QStringLiteral("Courier New")});
    if (i % 13 == 0) f.setFontPointSize(14 + i % 4);
    const QString text = i == 150   ? kWords
                         : i == 200 ? QString()
                                    : QStringLiteral("line %1 = Sin(%1)").arg(i);
    lines.push_back({text, f, i % 17 == 0});
  }
  QTextDocument* doc = rt1()->document();
  const QString picture = QStringLiteral("test-picture");
  doc->addResource(QTextDocument::ImageResource, QUrl(picture), QImage(8, 8, QImage::Format_RGB32));
  QTextCursor c(doc);
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) c.insertBlock(), text += u'\n';
    QTextBlockFormat b;
    if (lines[i].centred) b.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(b);
    textblocks::insertText(c, lines[i].text, lines[i].format);
    text += lines[i].text;
    if (i != 100) continue;
    QTextImageFormat image;
    image.setName(picture);
    c.insertImage(image);
    lines[i].text += QChar::ObjectReplacementCharacter;
    text += QChar::ObjectReplacementCharacter;
  }
  // The lines as they read back from the document from start on: each line's
  // marks from its first character, its alignment.
  const auto expectLines = [&](int start, const std::string& how) {
    QTextCursor at(doc);
    int position = start;
    for (const Line& line : lines) {
      const std::string where = how + ", line \"" + line.text.left(20).toStdString() + "\"";
      at.setPosition(textblocks::characterAt(*doc, position) + (line.text.isEmpty() ? 0 : 1));
      ASSERT_EQ(bool(at.blockFormat().alignment() & Qt::AlignHCenter), line.centred) << where;
      const QTextCharFormat f = at.charFormat();
      for (const int property :
           {QTextFormat::FontWeight, QTextFormat::FontItalic, QTextFormat::ForegroundBrush,
            QTextFormat::FontFamilies, QTextFormat::FontPointSize})
        ASSERT_TRUE(line.text.isEmpty() || f.property(property) == line.format.property(property))
            << where << ", property " << property;
      position += int(line.text.size()) + 1 + int(line.text.size()) / textblocks::MaxBlockLength;
    }
  };
  const auto held = [&] {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
      if (b.length() - 1 > textblocks::MaxBlockLength) return false;
    return true;
  };
  const auto pictures = [&] {
    int n = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        n += it.fragment().charFormat().toImageFormat().name() == picture;
    return n;
  };
  ASSERT_TRUE(textblocks::plainText(*doc) == text);
  expectLines(0, "as typed");

  QTest::keyClick(rt1(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(rt1(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(data->text() == text);
  for (const char* mark :
       {"font-weight:700", "font-style:italic", "Courier New", "14pt", "center", "test-picture"})
    EXPECT_TRUE(data->html().contains(QLatin1String(mark))) << mark;

  QTest::keyClick(rt1(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(textblocks::plainText(*doc) == text) << "pasted over itself";
  EXPECT_TRUE(held());
  EXPECT_EQ(pictures(), 1);
  expectLines(0, "pasted over itself");

  // Another running copy of the program reads the copy's own form in place
  // of the HTML; a form cut short or altered is passed over for the HTML.
  const QString excerptType = QString::fromLatin1(textblocks::Excerpt::MimeType);
  const QByteArray form = QGuiApplication::clipboard()->mimeData()->data(excerptType);
  ASSERT_FALSE(form.isEmpty());
  const auto pasteFrom = [&](const QByteArray& excerpt) {
    auto* other = new QMimeData;
    other->setData(excerptType, excerpt);
    other->setHtml(QStringLiteral("<b>fallback</b>"));
    other->setText(QStringLiteral("fallback"));
    QGuiApplication::clipboard()->setMimeData(other);
    QTest::keyClick(rt1(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(rt1(), Qt::Key_V, Qt::ControlModifier);
  };
  pasteFrom(form);
  EXPECT_TRUE(textblocks::plainText(*doc) == text) << "from another copy";
  EXPECT_TRUE(held());
  EXPECT_EQ(pictures(), 1);
  expectLines(0, "from another copy");
  const auto altered = [&](qsizetype at, quint32 value) {
    QByteArray bytes = form;
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
    return bytes;
  };
  const std::pair<const char*, QByteArray> bad[] = {
      {"empty", {}},
      {"cut after its tag", form.left(6)},
      {"cut in half", form.left(form.size() / 2)},
      {"cut by a byte", form.chopped(1)},
      {"with a byte more", form + 'x'},
      {"another version", altered(4, 2)},
      {"a run longer than the text", altered(form.size() - 12, 1000)},
      {"a run in a format it lacks", altered(form.size() - 8, 100000)},
  };
  for (const auto& [how, bytes] : bad) {
    pasteFrom(bytes);
    EXPECT_TRUE(textblocks::plainText(*doc) == QStringLiteral("fallback")) << how;
  }
  // The program's own copy again, for the pastes below.
  pasteFrom(form);
  QTest::keyClick(rt1(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(rt1(), Qt::Key_C, Qt::ControlModifier);

  boxes_.queue(vbNo);
  pad().cmdNew_Click();
  QTest::keyClick(rt1(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(rt1(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(textblocks::plainText(*doc) == text + text) << "pasted twice";
  EXPECT_TRUE(held());
  EXPECT_EQ(pictures(), 2);
  expectLines(0, "first paste");
  // The second copy's first line goes on the first copy's last line.
  lines.front() = {lines.back().text + lines.front().text, lines.back().format,
                   lines.back().centred};
  expectLines(
      int(text.size() - lines.back().text.size()) + text.size() / textblocks::MaxBlockLength,
      "second paste");
  rt1()->undo();
  EXPECT_TRUE(textblocks::plainText(*doc) == text) << "the second paste undone";

  // A list goes as it is.
  QTextCursor list(doc);
  list.movePosition(QTextCursor::End);
  list.insertList(QTextListFormat::ListDisc);
  list.insertText(QStringLiteral("item"));
  QTest::keyClick(rt1(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(rt1(), Qt::Key_C, Qt::ControlModifier);
  const QString listed = textblocks::plainText(*doc);
  QTest::keyClick(rt1(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(rt1(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(textblocks::plainText(*doc) == listed + listed) << "a list";
  EXPECT_NE(doc->lastBlock().textList(), nullptr);
}

// Select All in a long document opened and still being laid out, by its key,
// the Edit menu or the box's own menu, leaves the rest of the layout to the
// background (a modifier key pressed after it too); the selection holds all
// of the text and copies it whole.
TEST_F(TextBlocksBoxTest, SelectAllLeavesTheLayoutToTheBackground) {
  QString text;
  for (int i = 0; text.size() < (1 << 20); ++i) text += QStringLiteral("line %1\n").arg(i);
  text += QStringLiteral("end");
  const QString path = file(QStringLiteral("lines.txt"));
  writeFile(path, text.toUtf8());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(notepadBox()->window()));
  const auto laidOut = [&] { return rt1()->document()->lastBlock().layout()->lineCount() > 0; };
  QWidget* menu = nullptr;
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"key", [&] { QTest::keyClick(rt1(), Qt::Key_A, Qt::ControlModifier); }},
      {"Edit menu", [&] { pad().mnuselall_Click(); }},
      {"the box's menu",
       [&] {
         QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 rt1()->viewport()->mapToGlobal(QPoint(5, 5)));
         QApplication::sendEvent(rt1()->viewport(), &event);
         menu = QApplication::activePopupWidget();
         ASSERT_NE(menu, nullptr);
         menu->findChild<QAction*>(QStringLiteral("select-all"))->trigger();
       }},
  };
  for (const auto& [how, selectAll] : ways) {
    answerFile(path);
    pad().cmdOpen_Click();
    rt1()->setFocus();
    ASSERT_TRUE(textblocks::plainText(*rt1()->document()) == text) << how;
    selectAll();
    EXPECT_FALSE(laidOut()) << how;
    EXPECT_EQ(rt1()->textCursor().selectionStart(), 0) << how;
    EXPECT_EQ(rt1()->textCursor().selectionEnd(), text.size()) << how;
    // The menu closing gives the box the focus back, which lays the rest out.
    if (menu) menu->close();
    QTest::keyClick(rt1(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(menu || !laidOut()) << how;
    EXPECT_TRUE(QGuiApplication::clipboard()->text() == text) << how;
    EXPECT_TRUE(QTest::qWaitFor(laidOut, 60000)) << how;
  }
}

}  // namespace
