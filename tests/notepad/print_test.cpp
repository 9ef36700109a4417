/*
 * Drives the notepad's printing and its page setup form, and checks what lands on paper. The
 * printer dialog hook sends every print job to a PDF in the test folder, on Letter or on paper_,
 * always portrait, and returns answer_ to accept or cancel the dialog. pdftotext and pdfimages
 * then read back each word's box and each picture's printed size, in points at 72 per inch. Those
 * numbers are compared with the margin boxes on the notepad. Message boxes are checked through
 * boxes_.
 */
#include "common/runtime.h"
#include "notepad/frmpagesetup.h"
#include "notepad/printmargine.h"
#include "notepadfixture.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "support/notwritten.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <tuple>

namespace {

// A word of a PDF page as pdftotext places it, in points from the paper's top left.
struct Word {
  // One-based page number: the count of page tags read before this word.
  int page;
  QString text;
  double xMin, yMin, xMax, yMax;
};
// Size of the last page read, the page count, and each word in the order pdftotext lists them.
struct PdfText {
  QSizeF pageSize;  // points
  int pages = 0;
  std::vector<Word> words;
};

PdfText readPdf(const QString& file) {
  PdfText out;
  QProcess p;
  // -bbox writes HTML with a box for each word; "-" sends it to standard output instead of a file.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not run";
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  // Two alternatives in one pattern: a page tag fills captures 1 and 2, a word tag fills captures
  // 3 to 7, so only one group is ever set.
  static const QRegularExpression tag(QString::fromLatin1(
      R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
      R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    // A set first capture marks a page tag, which starts the next page; any other match is a word
    // on the current page.
    if (!m.captured(1).isEmpty()) {
      ++out.pages;
      out.pageSize = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    } else {
      out.words.push_back({out.pages, m.captured(7), m.captured(3).toDouble(),
                           m.captured(4).toDouble(), m.captured(5).toDouble(),
                           m.captured(6).toDouble()});
    }
  }
  return out;
}

class PrintTest : public NotepadTest {
 protected:
  void SetUp() override {
    NotepadTest::SetUp();
    pdf_ = dir_.filePath(QStringLiteral("out.pdf"));
    // The previous hook is kept so TearDown can put it back for the tests that follow.
    prevHook_ = printer::setDialogHook([this](QPrinter& p, printer::Dialog kind) {
      dialogs_.push_back(kind);
      // Records how many message boxes were up when the dialog opened, so a test can tell whether
      // a message came before the dialog or after it.
      boxesAtDialog_ = boxes_.shown().size();
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(pdf_);
      p.setPageSize(QPageSize(paper_));
      p.setPageOrientation(QPageLayout::Portrait);
      // False acts as a cancelled dialog, which should stop the print.
      return answer_;
    });
  }
  void TearDown() override {
    printer::setDialogHook(prevHook_);
    NotepadTest::TearDown();
  }
  // Arguments are in the order the loop pairs them with PrintMargine::kBoxNames.
  void setMargins(const char* left, const char* right, const char* top, const char* bottom) {
    const char* values[] = {left, right, top, bottom};
    for (int i = 0; i < PrintMargine::kSides; ++i)
      control<QLineEdit>(&pad(), QString::fromLatin1(PrintMargine::kBoxNames[i]))
          ->setText(QString::fromLatin1(values[i]));
  }
  // A fixed 12-point font keeps lines per page predictable. Each line is four words, so 5 lines
  // give the 20 words expected below. n = 0 empties the document.
  void setLines(int n) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    rt1()->document()->setDefaultFont(font);
    QStringList lines;
    for (int i = 1; i <= n; ++i) lines << QStringLiteral("Line%1 of the notes").arg(i);
    rt1()->setPlainText(lines.join(u'\n'));
  }
  frmPageSetup& pageSetup() {
    notepad_extras::pageSetup(pad());
    return Forms::get<frmPageSetup>();
  }
  // Emitting activated copies a user's choice, for the parts of the form that listen to that
  // signal and not only to the index change.
  static void pick(QComboBox* list, const QString& text) {
    const int at = list->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    list->setCurrentIndex(at);
    emit list->activated(at);
  }

  QString pdf_;
  bool answer_ = true;
  QPageSize::PageSizeId paper_ = QPageSize::Letter;
  std::vector<printer::Dialog> dialogs_;
  size_t boxesAtDialog_ = 0;
  printer::DialogHook prevHook_;
};

TEST_F(PrintTest, MarginsStartAtOneInch) {
  // Every margin box starts at "1" inch and is not shown.
  for (const char* box : PrintMargine::kBoxNames) {
    QLineEdit* b = control<QLineEdit>(&pad(), QString::fromLatin1(box));
    EXPECT_EQ(b->text(), "1");
    EXPECT_TRUE(b->isHidden());
  }
}

// Inches reads a margin text with the decimal sign currently set: "1,50" is 1.5 only under a
// comma, and an empty text gives 0.
TEST_F(PrintTest, MarginTextsAreExactInches) {
  struct Case {
    QChar sign;
    const char* text;
    double inches;
  };
  const Case cases[] = {{u'.', "0.50", 0.5}, {u'.', "1.50", 1.5}, {u'.', "0.55", 0.55},
                        {u'.', "3.50", 3.5}, {u'.', "1", 1},      {u',', "1,50", 1.5},
                        {u',', "1", 1},      {u'.', "", 0}};
  for (const Case& c : cases) {
    rt::setDecimalSign(c.sign);
    EXPECT_DOUBLE_EQ(PrintMargine::Inches(QString::fromLatin1(c.text)), c.inches) << c.text;
  }
  rt::setDecimalSign(QChar());
  setMargins("0.50", "1.50", "2.00", "4.00");
  PrintMargine::ReadMargins();
  EXPECT_DOUBLE_EQ(PrintMargine::MarginLeft, 0.5);
  EXPECT_DOUBLE_EQ(PrintMargine::MarginRight, 1.5);
  EXPECT_DOUBLE_EQ(PrintMargine::MarginTop, 2);
  EXPECT_DOUBLE_EQ(PrintMargine::MarginBottom, 4);
}

TEST_F(PrintTest, PageSetupListsAndCaptions) {
  frmPageSetup& f = pageSetup();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowTitle(), "Print Setup");
  for (QComboBox* list : {f.cboLeftMargin, f.cboRightMargin, f.cboTopMargin, f.cboBottomMargin}) {
    // The first entry "1", then 0.00 to 4.00 in steps of 0.05, which is 81 entries, 82 in all.
    ASSERT_EQ(list->count(), 82);
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->itemText(0), "1");
    EXPECT_EQ(list->itemText(1), "0.00");
    EXPECT_EQ(list->itemText(2), "0.05");
    EXPECT_EQ(list->itemText(81), "4.00");
    EXPECT_EQ(list->currentText(), "1");
  }
  EXPECT_EQ(control<QLabel>(&f, "lblLeftMargin")->text(), "Left       (inch)");
  EXPECT_EQ(control<QLabel>(&f, "lblBottomMargin")->text(), "Bottom   (inch)");
}

TEST_F(PrintTest, PageSetupUsesTheSystemDecimalSign) {
  rt::setDecimalSign(u',');
  // The margin texts already use the comma; the form must find "2,50" in its comma list.
  setMargins("1", "2,50", "1", "1");
  frmPageSetup& f = pageSetup();
  EXPECT_EQ(f.cboLeftMargin->itemText(1), "0,00");
  EXPECT_EQ(f.cboLeftMargin->itemText(81), "4,00");
  EXPECT_EQ(f.cboRightMargin->currentText(), "2,50");
  pick(f.cboLeftMargin, "1,50");
  PrintMargine::ReadMargins();
  EXPECT_DOUBLE_EQ(PrintMargine::MarginLeft, 1.5);
  EXPECT_DOUBLE_EQ(PrintMargine::MarginRight, 2.5);
}

TEST_F(PrintTest, PageSetupPickCancelOkAndCloseBox) {
  frmPageSetup* f = &pageSetup();
  pick(f->cboLeftMargin, "2.00");
  // A pick is copied to the notepad's box at once, before OK.
  EXPECT_EQ(margin("txtlevo"), "2.00");  // at once
  QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
  // Cancel puts back the value held when the form opened and unloads the form.
  EXPECT_EQ(margin("txtlevo"), "1");
  EXPECT_FALSE(Forms::isLoaded<frmPageSetup>());

  f = &pageSetup();
  pick(f->cboLeftMargin, "2.00");
  f->close();  // the close box keeps what was picked
  EXPECT_EQ(margin("txtlevo"), "2.00");
  EXPECT_FALSE(Forms::isLoaded<frmPageSetup>());
  // Lets the closed form be deleted, so the next pageSetup call loads a fresh one.
  Forms::flushDeletes();

  f = &pageSetup();
  // A fresh form starts from the margins now in the boxes.
  EXPECT_EQ(f->cboLeftMargin->currentText(), "2.00");
  f->cboTopMargin->setCurrentIndex(f->cboTopMargin->findText("0.25"));
  f->cmdOK_Click();
  EXPECT_EQ(margin("txtGore"), "0.25");
  EXPECT_EQ(margin("txtlevo"), "2.00");
  Forms::flushDeletes();

  // Cancel goes back to the margins of the opening, not to "1".
  f = &pageSetup();
  pick(f->cboLeftMargin, "3.00");
  f->cmdCancel_Click();
  EXPECT_EQ(margin("txtlevo"), "2.00");
}

TEST_F(PrintTest, PrinterButtonShowsTheSetupDialogSilently) {
  frmPageSetup& f = pageSetup();
  answer_ = false;
  // Command1 opens only the printer setup dialog. Cancelling it shows no message and leaves the
  // form open.
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0], printer::Dialog::Setup);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_TRUE(f.isVisible());
}

TEST_F(PrintTest, EmptyDocumentAsksThePrinterFirst) {
  notepad_extras::print(pad());
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0], printer::Dialog::Print);
  // The print dialog comes first, even for an empty document; the message follows.
  EXPECT_EQ(boxesAtDialog_, 0u);
  EXPECT_EQ(boxes_.last().prompt, "Nothing to print.");
  EXPECT_EQ(boxes_.last().style, vbInformation);
  EXPECT_EQ(boxes_.last().title, "Orvalis");
  EXPECT_FALSE(QFile::exists(pdf_));
}

TEST_F(PrintTest, CancelledDialogPrintsNothing) {
  setLines(3);
  answer_ = false;
  notepad_extras::print(pad());
  EXPECT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_FALSE(QFile::exists(pdf_));
}

// Printing to a file writes it as every file the program writes: the old
// file stays when the user may not write it, and the refusal is told.
// (The user's permission is the test's answer: the tests run as root.)
TEST_F(PrintTest, PrintingToAFileTheUserMayNotWriteKeepsIt) {
  setLines(3);
  notepad_extras::print(pad());
  ASSERT_EQ(readPdf(pdf_).pages, 1);
  EXPECT_EQ(QDir(dir_.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList{});
  {
    QFile old(pdf_);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old pages");
  }
  // Reports EACCES for the PDF alone, so the second print is refused at the write check.
  files::setWriteCheckForTesting([this](const QString& f) { return f == pdf_ ? EACCES : 0; });
  notepad_extras::print(pad());
  // Reset before the assertions, so an assertion that ends the test early does not leave the check
  // in place.
  files::setWriteCheckForTesting(nullptr);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt, NotWrittenMessage(pdf_, EACCES));
  QFile kept(pdf_);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "old pages");
  EXPECT_EQ(printer::Printer().outputFileName(), pdf_) << "the printer still prints to the file";
}

// Letter is 612 points wide. A right margin of 1.5 inches ends text at 612 - 108 = 504 points. The
// left margin of 0.5 inch is 36 points and the top margin of 2 inches is 144 points.
TEST_F(PrintTest, TextStaysInsideExactMargins) {
  setLines(5);
  setMargins("0.50", "1.50", "2.00", "1");
  notepad_extras::print(pad());
  const PdfText out = readPdf(pdf_);
  ASSERT_EQ(out.pages, 1);
  ASSERT_EQ(out.words.size(), 5u * 4);
  EXPECT_NEAR(out.pageSize.width(), 612, 1);  // Letter, 8.5 x 11 inches
  double left = 1e9, top = 1e9;
  for (const Word& w : out.words) {
    left = std::min(left, w.xMin);
    top = std::min(top, w.yMin);
    EXPECT_LE(w.xMax, 612 - 1.5 * 72) << w.text.toStdString();
  }
  // The first line starts at the left and top margins (0.5 and 2 inches).
  EXPECT_NEAR(left, 0.5 * 72, 3);
  EXPECT_GE(top, 2 * 72 - 1);
  // A few points of slack below the top margin allow for the gap between the line's top and the
  // first glyph box.
  EXPECT_LE(top, 2 * 72 + 6);
}

TEST_F(PrintTest, LongDocumentPrintsPageByPage) {
  // With 1-inch margins the body is 792 - 144 = 648 points high, so 120 lines need three pages.
  setLines(120);  // about 46 lines of 12 points fit in 9 inches
  notepad_extras::print(pad());
  const PdfText out = readPdf(pdf_);
  ASSERT_EQ(out.pages, 3);
  int lines = 0, lastPage = 0;
  for (const Word& w : out.words) {
    // Every word, on every page, must lie inside the 72-point margins, within a point of slack.
    EXPECT_GE(w.xMin, 72 - 1) << w.text.toStdString();
    EXPECT_LE(w.xMax, 612 - 72 + 1) << w.text.toStdString();
    EXPECT_GE(w.yMin, 72 - 1) << w.text.toStdString() << " page " << w.page;
    EXPECT_LE(w.yMax, 792 - 72 + 1) << w.text.toStdString() << " page " << w.page;
    if (w.text.startsWith(QStringLiteral("Line"))) ++lines;
    if (w.text == "Line120") lastPage = w.page;
  }
  EXPECT_EQ(lines, 120);  // no line lost or printed twice at a page break
  EXPECT_EQ(lastPage, 3);
}

// A paragraph longer than the blocks the notepad holds it in prints as the
// one it is: its words in order, every line but its last filled.
TEST_F(PrintTest, LongParagraphPrintsWhole) {
  // Sets the 12-point font and empties the document before pasting.
  setLines(0);
  QStringList words;
  for (int i = 0; i < 3000; ++i) words << QStringLiteral("w%1").arg(i);
  QGuiApplication::clipboard()->setText(words.join(u' '));
  // Pasting through the editor lets the notepad split the long paragraph into blocks, as the next
  // assertion checks.
  rt1()->paste();
  ASSERT_GT(rt1()->document()->blockCount(), 2);  // held as several blocks
  notepad_extras::print(pad());
  PdfText out = readPdf(pdf_);
  // What the page body shows: text drawn beyond it is clipped away.
  std::erase_if(out.words, [](const Word& w) { return w.yMin < 72 - 1 || w.yMax > 792 - 72 + 1; });
  // Reading order: page, then line by rounded top, then left to right.
  std::sort(out.words.begin(), out.words.end(), [](const Word& a, const Word& b) {
    return std::tuple(a.page, std::lround(a.yMin), a.xMin) <
           std::tuple(b.page, std::lround(b.yMin), b.xMin);
  });
  QStringList printed;
  for (const Word& w : out.words) printed << w.text;
  EXPECT_TRUE(printed == words);
  // A word of the next line, after a blank, would not have fitted at the end
  // of each line.
  for (size_t i = 0; i + 1 < out.words.size(); ++i) {
    const Word &w = out.words[i], &next = out.words[i + 1];
    if (next.page != w.page || std::lround(next.yMin) != std::lround(w.yMin)) {
      // The word that starts the next line, plus a space of about 3 points, would pass the right
      // edge at 540 points. That shows each line was filled before wrapping.
      EXPECT_GT(w.xMax + 3 + (next.xMax - next.xMin), 612 - 72) << w.text.toStdString();
    }
  }
}

TEST_F(PrintTest, MarginsWithNoRoomGiveAMessage) {
  setLines(3);
  // A5 is about 5.8 inches wide, and margins of 4 + 4 = 8 inches leave no width for text.
  paper_ = QPageSize::A5;  // 5.8 inches wide
  setMargins("4.00", "4.00", "1", "1");
  notepad_extras::print(pad());
  EXPECT_EQ(boxes_.last().prompt, "The margins leave no room on the page.");
  EXPECT_EQ(boxes_.last().style, vbExclamation);
  EXPECT_FALSE(QFile::exists(pdf_));
}

// The pictures of a PDF: page and printed size in points, from pdfimages.
struct PdfImage {
  int page;
  QSizeF size;
};
std::vector<PdfImage> readPdfImages(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
  EXPECT_TRUE(p.waitForFinished(30000)) << "pdfimages did not run";
  std::vector<PdfImage> out;
  const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
  // The first two lines of pdfimages -list are its header. Lines with fewer than 14 fields, such
  // as the trailing empty line, are skipped.
  for (const QString& line : lines.mid(2)) {
    const QStringList f = line.simplified().split(u' ');
    if (f.size() < 14) continue;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    out.push_back({f[0].toInt(), QSizeF(f[3].toDouble() / f[12].toDouble() * 72,
                                        f[4].toDouble() / f[13].toDouble() * 72)});
  }
  return out;
}

// A picture bigger than the page body is printed smaller, whole and in
// proportion, inside the margins; no page is left blank.
TEST_F(PrintTest, PicturesBiggerThanThePageAreScaledToFit) {
  // A wide picture that must fit on one page, and a tall one that ends up spread with its text
  // over three pages.
  const struct {
    QSize size;
    int pages;
  } cases[] = {{QSize(4000, 3000), 1}, {QSize(600, 5000), 3}};
  for (const auto& c : cases) {
    setLines(0);
    QImage picture(c.size, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QTextDocument* doc = rt1()->document();
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:big")), picture);
    QTextCursor cursor(doc);
    cursor.insertText(QStringLiteral("Before"));
    cursor.insertBlock();
    QTextImageFormat f;
    f.setName(QStringLiteral("mem:big"));
    cursor.insertImage(f);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("After"));
    notepad_extras::print(pad());
    const PdfText out = readPdf(pdf_);
    const auto pictures = readPdfImages(pdf_);
    EXPECT_EQ(out.pages, c.pages) << c.size.width();
    ASSERT_EQ(pictures.size(), 1u);
    const QSizeF printed = pictures[0].size;
    // The body is 612 - 144 = 468 by 792 - 144 = 648 points; half a point is allowed for rounding.
    EXPECT_LE(printed.width(), 612 - 2 * 72 + 0.5);
    EXPECT_LE(printed.height(), 792 - 2 * 72 + 0.5);
    // The width-to-height ratio must match the source pixels within 0.01, so the picture is not
    // stretched.
    EXPECT_NEAR(printed.width() / printed.height(), double(c.size.width()) / c.size.height(), 0.01);
    // Each page must show a word or the picture.
    for (int page = 1; page <= out.pages; ++page) {
      const bool words = std::any_of(out.words.begin(), out.words.end(),
                                     [&](const Word& w) { return w.page == page; });
      EXPECT_TRUE(words || pictures[0].page == page) << "page " << page << " is blank";
    }
  }
}

}  // namespace
