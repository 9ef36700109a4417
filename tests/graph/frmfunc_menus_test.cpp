// Graph Mode's menus and outputs: the menu tree as designed, the commands with
// their questions, the zoom marks, recent functions, the colours (dialogs,
// defaults, stored), printing to a PDF file, saving a bitmap and the history.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "analysis/frmanaliza.h"
#include "calculators/form1.h"
#include "calculators/frmcomplex.h"
#include "common/runtime.h"
#include "graph/frmfunc.h"
#include "graph/frmtext.h"
#include "graph/frmzoom.h"
#include "graph/historyview.h"
#include "graph/modopensave.h"
#include "notepad/mathpad.h"
#include "platform/commondialog.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "shell/modrecent.h"
#include "testsupport.h"
#include "valuetable/frmtabela.h"

namespace {

// The menus belong to frmZoom, so item looks actions up there and reports a missing one by its
// name.
class GraphMenus : public WindowTest {
 protected:
  frmFunc& g() { return Forms::get<frmFunc>(); }
  frmZoom& z() { return Forms::get<frmZoom>(); }
  QAction* item(const char* name) {
    QAction* a = z().item(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // A full draw of y: the Draw button starts it and finishDraw ends it, so the curve, the recent
  // lists and the history log are in place before the test goes on.
  void draw(const QString& y) {
    g().txtY->setText(y);
    g().cmdDraw_Click();
    g().finishDraw();
  }
  // The colour and file dialogs answer with these; a null colour cancels.
  void answerDialogs(QColor colour, QString file = QString()) {
    // Stands in for the real dialogs for the rest of the test: every title is logged in dialogs_,
    // a Save dialog answers with the given file name and counts as cancelled when that name is
    // empty, and any other kind is refused.
    CommonDialog::setPresenter([this, colour, file](CommonDialog& d, CommonDialog::Kind kind) {
      dialogs_.push_back(d.DialogTitle);
      if (kind == CommonDialog::Kind::Color) {
        if (!colour.isValid()) return false;
        d.Color = colour;
        return true;
      }
      if (kind == CommonDialog::Kind::Save) {
        d.FileName = file;
        return !file.isEmpty();
      }
      return false;
    });
  }
  // The colour labels show their colour as the palette's Window role, which is how the tests read
  // them.
  QColor back(QWidget* w) { return w->palette().color(QPalette::Window); }
  // Titles of the dialogs shown, in order; the tests read the last one.
  std::vector<QString> dialogs_;
};

// One menu's items: name (the submenu's for a submenu, "-" for a separator),
// caption, checkable, checked.
struct Row {
  const char* name;
  const char* caption;
  bool checkable, checked;
};

// Flattens a menu for comparison with the tables below; the strings the rows point to stay in the
// static keep vector, which lasts for the whole run and grows with each call, so the pointers
// remain readable after return.
std::vector<Row> rowsOf(const QMenu* m) {
  static std::vector<QByteArray> keep;
  std::vector<Row> rows;
  for (QAction* a : m->actions()) {
    // Recent items and mnuSeparator2 are left out so the tree does not depend on earlier draws;
    // their start state is checked separately below.
    if (a->objectName().startsWith(QLatin1String("mnuRecent")) ||
        a->objectName() == QLatin1String("mnuSeparator2"))
      continue;
    if (a->isSeparator()) {
      rows.push_back({"-", "-", false, false});
      continue;
    }
    // A submenu row carries the submenu's object name, e.g. ChCol under mnuEdit, which is then
    // also checked as its own tree.
    keep.push_back((a->menu() ? a->menu()->objectName() : a->objectName()).toLatin1());
    const char* name = keep.back().constData();
    keep.push_back(a->text().toLatin1());
    rows.push_back({name, keep.back().constData(), a->isCheckable(), a->isChecked()});
  }
  return rows;
}

// Each tree is found by object name on frmZoom and compared row by row on name, caption and both
// check flags; at start, Default is the only checked item, in both Zoom trees.
TEST_F(GraphMenus, MenuTreeAsDesigned) {
  g();
  const struct {
    const char* menu;
    const char* title;
    std::vector<Row> rows;
  } trees[] = {
      {"mnufile",
       "File",
       {{"mnupad", "MathPad", false, false},
        {"-", "-", false, false},
        {"mnuadv", "Advanced Mode", false, false},
        {"mnucomp", "Complex Mode", false, false},
        {"mnueval23", "Evaluator", false, false},
        {"mnytable", "Value Table", false, false},
        {"-", "-", false, false},
        {"mnusavbmp", "Save Graph As", false, false},
        {"-", "-", false, false},
        {"mnustampaj", "Print", false, false},
        {"mnuprset", "Print Setup...", false, false},
        {"-", "-", false, false},
        {"mnufanal", "Function Analyze", false, false},
        {"-", "-", false, false},
        {"mnuexit", "Exit", false, false}}},
      {"mnuadv",
       "Advanced Mode",
       {{"mniopwith", "Open With", false, false}, {"mnuopenonly", "Open Only", false, false}}},
      {"mnustampaj",
       "Print",
       {{"mnuprint", "Print Graph", false, false},
        {"mnuprnthistory", "Print Graph History", false, false}}},
      {"mnuEdit",
       "Edit",
       {{"ChCol", "Change Colors", false, false},
        {"-", "-", false, false},
        {"mnucwg", "Clear without Grid", false, false},
        {"mnuredgrid", "Redraw Grid", false, false},
        {"mnuclhistory", "Clear History", false, false},
        {"-", "-", false, false},
        {"mnuzoom1", "Zoom", false, false},
        {"-", "-", false, false},
        {"mnuinsl", "Insert Label", false, false}}},
      {"ChCol",
       "Change Colors",
       {{"mnuback", "Background...", false, false},
        {"colour1", "Grid...", false, false},
        {"colour2", "Axes...", false, false},
        {"colour3", "Graph...", false, false},
        {"-", "-", false, false},
        {"mnuglavno", "Default", false, false}}},
      {"mnuzoom1",
       "Zoom",
       {{"mnuzoomin", "Zoom In", true, false},
        {"mnuzoomout", "Zoom Out", true, false},
        {"mnudef", "Default", true, true},
        {"-", "-", false, false},
        {"mnufinzoom", "Fine Zooming", true, false}}},
      {"mnuHelp",
       "Help",
       {{"mnuhelpt", "Contents...", false, false},
        {"-", "-", false, false},
        {"mnuonline", "Online", false, false}}},
      {"mnuzoom",
       "Zoom",
       {{"mnuzin2", "Zoom In", true, false},
        {"mnuzout2", "Zoom Out", true, false},
        {"mnudef2", "Default", true, true},
        {"-", "-", false, false},
        {"mnifinezoom2", "Fine Zooming", true, false}}},
      {"mnulabel",
       "Label",
       {{"mnudalabel", "Insert Label", false, false},
        {"mnunelabel", "Delete Label", false, false}}},
  };
  for (const auto& t : trees) {
    const QMenu* m = z().menu(QString::fromLatin1(t.menu));
    ASSERT_NE(m, nullptr) << t.menu;
    EXPECT_EQ(m->title(), t.title);
    const std::vector<Row> rows = rowsOf(m);
    // A count mismatch stops the test, since the row loop below would otherwise index past the
    // shorter list.
    ASSERT_EQ(rows.size(), t.rows.size()) << t.menu;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_STREQ(rows[i].name, t.rows[i].name) << t.menu << " " << i;
      EXPECT_STREQ(rows[i].caption, t.rows[i].caption) << t.menu << " " << i;
      EXPECT_EQ(rows[i].checkable, t.rows[i].checkable) << t.rows[i].name;
      EXPECT_EQ(rows[i].checked, t.rows[i].checked) << t.rows[i].name;
    }
  }
  // The examples' five submenus, and the recent items: hidden at start.
  QStringList examples;
  for (QAction* a : z().menu("mnuExamples")->actions()) examples << a->text();
  EXPECT_EQ(examples,
            QStringList({"FAQ - Common Functions", "FAQ - Predefined Functions",
                         "FAQ - Use of Power  ^", "Complex Functions 1", "Complex Functions 2"}));
  EXPECT_FALSE(item("mnuSeparator2")->isVisible());
  EXPECT_FALSE(item("mnuRecent_1")->isVisible());
  // findChildren covers hidden actions too, so no action anywhere under frmZoom may have a
  // shortcut.
  for (QAction* a : z().findChildren<QAction*>())
    EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
}

// A click on a label of the menu bar pops its menu up at the label's left.
TEST_F(GraphMenus, MenuBarLabelsPopUpTheirMenus) {
  frmFunc& w = g();
  // Shown, so the labels have screen positions to map and to click.
  w.show();
  const struct {
    const char *label, *menu;
  } bar[] = {{"Label1", "mnufile"},
             {"Label4", "mnuEdit"},
             {"Label5", "mnuExamples"},
             {"Label6", "mnuHelp"}};
  for (const auto& b : bar) {
    auto* label = control<QLabel>(&w, QString::fromLatin1(b.label));
    QMenu* m = z().menu(b.menu);
    ASSERT_TRUE(label && m) << b.menu;
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(m->isVisible()) << b.menu;
    // Only x is compared: the popup opens at the label's left edge, mapped to screen coordinates.
    EXPECT_EQ(m->pos().x(), w.mapToGlobal(label->pos()).x()) << b.menu;
    m->hide();
  }
}

TEST_F(GraphMenus, ZoomPresetsKeepBothTreesInStep) {
  g();
  // A preset from either tree also sets its twin in the other tree; Zoom Out gives a factor of 10.
  item("mnuzout2")->trigger();
  for (const char* on : {"mnuzoomout", "mnuzout2"}) EXPECT_TRUE(item(on)->isChecked()) << on;
  for (const char* off :
       {"mnuzoomin", "mnuzin2", "mnudef", "mnudef2", "mnufinzoom", "mnifinezoom2"})
    EXPECT_FALSE(item(off)->isChecked()) << off;
  EXPECT_DOUBLE_EQ(g().ZoomFactor(), 10);
  // Fine zooming from the Edit menu marks both items even when refused.
  boxes_.queueInput(QString());
  // An empty answer to the fine-zoom input box refuses it.
  item("mnufinzoom")->trigger();
  EXPECT_TRUE(item("mnufinzoom")->isChecked());
  EXPECT_TRUE(item("mnifinezoom2")->isChecked());
  // Default from the Edit tree checks its twin as well and clears the fine-zoom marks before the
  // popup's own try.
  item("mnudef")->trigger();
  EXPECT_TRUE(item("mnudef2")->isChecked());
  // From the popup it marks nothing by itself.
  boxes_.queueInput(QString());
  // The popup's Fine Zooming, refused the same way, leaves both marks off, unlike the Edit menu's.
  item("mnifinezoom2")->trigger();
  EXPECT_FALSE(item("mnifinezoom2")->isChecked());
  EXPECT_FALSE(item("mnufinzoom")->isChecked());
}

// A recent entry brings back the fields stored with its draw, not those typed since: txtX, txtY3
// and txtImenilac were changed after the first draw, yet entry 2 restores K, 1 and 1.
TEST_F(GraphMenus, RecentItemRestoresAllSixFieldsAndDraws) {
  frmFunc& w = g();
  draw(QStringLiteral("K^(2/3)"));
  w.txtY3->setText(QStringLiteral("K^(2/3"));
  w.txtImenilac->setText(QStringLiteral("K^(2"));
  w.txtX->setText(QStringLiteral("2*K"));
  draw(QStringLiteral("SinK"));
  // Entry 2 is the first draw.
  EXPECT_EQ(modRecent::entry(item("mnuRecent_2")), "K^(2/3)");
  EXPECT_TRUE(item("mnuRecent_2")->isVisible());
  item("mnuRecent_2")->trigger();
  EXPECT_EQ(w.txtY->text(), "K^(2/3)");
  EXPECT_EQ(w.txtX->text(), "K");
  EXPECT_EQ(w.txtY3->text(), "1");
  EXPECT_EQ(w.txtImenilac->text(), "1");
  EXPECT_EQ(w.lblY3->text(), "OK");
  // Triggering the entry starts a new draw, which keeps running until finishDraw.
  EXPECT_TRUE(w.DrawBusy());
  // While it draws, another recent item does nothing.
  item("mnuRecent_1")->trigger();
  EXPECT_EQ(w.txtY->text(), "K^(2/3)");
  w.finishDraw();
  EXPECT_EQ(w.windowTitle(), "Graph Mode  Y = K^(2/3) for X = K");
}

// The background command asks first only when a graph is shown: before any draw the new red fills
// the plot at once; after a draw the question comes and Cancel keeps the red.
TEST_F(GraphMenus, ColourQuestionOnlyWhileAGraphIsShown) {
  frmFunc& w = g();
  answerDialogs(QColor(255, 0, 0));
  item("mnuback")->trigger();
  EXPECT_TRUE(boxes_.shown().empty()) << "nothing drawn: no question";
  EXPECT_EQ(w.picture().pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(dialogs_.back(), "Choose Color");

  draw(QStringLiteral("K"));
  // The queued answer is used by the next message box, here the question mnuback raises.
  boxes_.queue(vbCancel);
  answerDialogs(QColor(0, 255, 0));
  item("mnuback")->trigger();
  const MsgBoxRequest& q = boxes_.last();
  EXPECT_EQ(q.prompt, "Your current graph(s) will be erased.\nContinue?");
  EXPECT_EQ(q.title, "Changing Colors");
  EXPECT_EQ(q.style, vbOKCancel);
  EXPECT_EQ(w.picture().pixelColor(5, 5), QColor(255, 0, 0)) << "cancelled: unchanged";
  // Clear without Grid leaves the caption: still asked; Default, answered OK.
  item("mnucwg")->trigger();
  boxes_.clear();
  // After mnucwg the caption still shows a graph, so Default raises exactly one question and, once
  // answered, restores the background to (157, 188, 148).
  item("mnuglavno")->trigger();
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(w.picture().pixelColor(5, 5), QColor(157, 188, 148));
  // After Clear nothing asks until the next draw; Grid, Axes and Graph never ask.
  w.cmdClear_Click();
  boxes_.clear();
  item("mnuback")->trigger();
  draw(QStringLiteral("K"));
  for (const char* name : {"colour1", "colour2", "colour3"}) item(name)->trigger();
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_EQ(back(w.lblgrid), QColor(0, 255, 0));
  EXPECT_EQ(back(w.lblosa), QColor(0, 255, 0));
  EXPECT_EQ(back(w.lblBoja), QColor(0, 255, 0));
  // A grid colour draws over the curve, which stays.
  EXPECT_EQ(w.picture().pixelColor(100, 296), QColor(0, 0, 255));
}

// The graph colour chosen before a draw is the one that draw uses; once the running draw is
// finished, Default sets the graph colour back to (0, 0, 255).
TEST_F(GraphMenus, DefaultColoursAndBusyDraws) {
  frmFunc& w = g();
  answerDialogs(QColor(255, 0, 0));
  item("colour3")->trigger();
  EXPECT_EQ(back(w.lblBoja), QColor(255, 0, 0));
  draw(QStringLiteral("K"));
  EXPECT_EQ(w.picture().pixelColor(100, 296), QColor(255, 0, 0)) << "drawn in the new colour";
  // While a draw runs the colour commands and Default do nothing.
  w.txtY->setText(QStringLiteral("K/2"));
  w.cmdDraw_Click();
  boxes_.queue(vbOK);
  item("mnuglavno")->trigger();
  item("colour3")->trigger();
  w.finishDraw();
  EXPECT_EQ(back(w.lblBoja), QColor(255, 0, 0));
  boxes_.queue(vbOK);
  item("mnuglavno")->trigger();
  EXPECT_EQ(back(w.lblBoja), QColor(0, 0, 255));
  EXPECT_NE(w.picture().pixelColor(100, 296), QColor(255, 0, 0)) << "the plot is erased";
  EXPECT_EQ(w.picture().pixelColor(198, 10), QColor(0, 0, 0)) << "axes drawn again";
}

// Colour choices from the menu change only the window; the four colours are written to settings
// when the popup that Command4_MouseDown opens is closed.
TEST_F(GraphMenus, ColoursStoredByTheButtonAndReadBack) {
  frmFunc& w = g();
  answerDialogs(QColor(0x12, 0x34, 0x56));
  item("colour3")->trigger();
  EXPECT_EQ(settings::RegGetSetting("Boje", "Grafik", "none"), "none")
      << "the menu alone stores nothing";
  // The popup dismissed without a choice still stores the four colours.
  QTimer::singleShot(0, [this] { z().menu("ChCol")->close(); });
  // The zero-delay timer closes the menu from inside the popup's wait, so this call returns
  // without any choice being made.
  w.Command4_MouseDown(w.mapToGlobal(QPoint(120, 300)));
  // The stored number has blue in the highest byte and red in the lowest: QColor(0x12, 0x34, 0x56)
  // is written as 0x563412.
  EXPECT_EQ(settings::RegGetSetting("Boje", "Grafik"), QString::number(0x563412));
  EXPECT_EQ(settings::RegGetSetting("Boje", "Pozadina"), "9747613");
  EXPECT_EQ(settings::RegGetSetting("Boje", "Grid"), "-2147483638");
  EXPECT_EQ(settings::RegGetSetting("Boje", "Ose"), "0");
  // A new start reads them; values that are not colours give the defaults.
  settings::RegSaveSetting("Boje", "Pozadina", "255");
  // Ose gets a value that is not a number at all, and Grid one that is not a colour.
  settings::RegSaveSetting("Boje", "Ose", "red");
  settings::RegSaveSetting("Boje", "Grid", "16777216");
  // After every form is dropped, the window that g() returns next reads the stored colours anew.
  Forms::resetAll();
  frmFunc& again = g();
  EXPECT_EQ(back(again.lblBoja), QColor(0x12, 0x34, 0x56));
  // "255" read back as the background gives pure red, matching the byte order above.
  EXPECT_EQ(again.picture().pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(back(again.lblosa), QColor(0, 0, 0));
  EXPECT_EQ(back(again.lblgrid), ColorValue(0x8000000A));
  QTimer::singleShot(0, [this] { z().menu("ChCol")->close(); });
  // Storing again writes Ose's fallback "0" over "red" and keeps the background's 255.
  again.Command4_MouseDown(QPoint(10, 10));
  EXPECT_EQ(settings::RegGetSetting("Boje", "Ose"), "0");
  EXPECT_EQ(settings::RegGetSetting("Boje", "Pozadina"), "255");
}

TEST_F(GraphMenus, SavedBitmapIsThePlot) {
  frmFunc& w = g();
  draw(QStringLiteral("K"));
  // The .wmf name is kept as typed, but the content is a bitmap, which is why the image is loaded
  // as BMP.
  const QString file = dir_.filePath("plot.wmf");
  answerDialogs(QColor(), file);
  item("mnusavbmp")->trigger();
  EXPECT_EQ(dialogs_.back(), "Save Graph As");
  QImage saved;
  ASSERT_TRUE(saved.load(file, "BMP")) << "a bitmap whatever the extension";
  EXPECT_EQ(saved.size(), QSize(396, 396));
  EXPECT_EQ(saved.pixelColor(100, 296), QColor(0, 0, 255));
  EXPECT_EQ(saved.pixelColor(0, 200), w.picture().pixelColor(0, 200)) << "no frame lines";
  // Replacing asks; No leaves the file as it was.
  w.cmdClear_Click();
  // The presenter still answers with the same name, so Command6_Click finds the file already there
  // and asks before replacing it.
  boxes_.queue(vbNo);
  w.Command6_Click();
  EXPECT_EQ(boxes_.last().prompt, file + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(boxes_.last().title, "Save As");
  ASSERT_TRUE(saved.load(file, "BMP"));
  EXPECT_EQ(saved.pixelColor(100, 296), QColor(0, 0, 255));
}

TEST_F(GraphMenus, ANameWithoutExtensionIsSavedAsBitmapFile) {
  draw(QStringLiteral("K"));
  answerDialogs(QColor(), dir_.filePath("plot"));
  item("mnusavbmp")->trigger();
  QImage saved;
  EXPECT_TRUE(saved.load(dir_.filePath("plot.bmp"), "BMP"));
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("plot")));
  // The default extension goes only where the name has none.
  const struct {
    const char *typed, *saved;
  } cases[] = {{"graph", "graph.bmp"},
               {"graph.png", "graph.png"},
               {"graph.", "graph."},
               {"my.plots/graph", "my.plots/graph.bmp"}};
  // withDefaultExt adds the extension only when the last path part has no dot: "graph." keeps its
  // trailing dot, and the dot in the folder my.plots does not count.
  for (const auto& c : cases)
    EXPECT_EQ(CommonDialog::withDefaultExt(c.typed, "bmp"), c.saved) << c.typed;
  EXPECT_EQ(CommonDialog::withDefaultExt("notes", "*.bmp"), "notes") << "a pattern is no extension";
  EXPECT_EQ(CommonDialog::withDefaultExt("notes", ""), "notes");
}

// The real dialogs, closed as soon as they are up: the title each one shows.
TEST_F(GraphMenus, DialogsCarryTheirOwnTitles) {
  frmFunc& w = g();
  // With a null presenter the real dialogs open.
  CommonDialog::setPresenter(nullptr);
  const struct {
    const char* title;
    std::function<void()> open;
  } cases[] = {
      {"Choose Color", [&w] { w.Boje(0); }},
      {"Select font", [&w] { w.Labels->cmdFont_Click(); }},
      {"Select Font Color", [&w] { w.Labels->cmdBoja_Click(); }},
  };
  for (const auto& c : cases) {
    QString shown;
    // The zero-delay timer fires once the modal dialog's loop is running, records that dialog's
    // title and closes it; if no modal widget is up, shown stays empty and the check fails.
    QTimer::singleShot(0, [&shown] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      shown = dialog->windowTitle();
      dialog->close();
    });
    c.open();
    EXPECT_EQ(shown, c.title);
  }
}

TEST_F(GraphMenus, PrintedPlotOnOnePdfPage) {
  frmFunc& w = g();
  draw(QStringLiteral("K"));
  const QString pdf = dir_.filePath("graph.pdf");
  // The hook takes the print dialog's place: it checks the dialog kind, sends the output to a PDF
  // file in the test folder and accepts.
  printer::setDialogHook([pdf](QPrinter& p, printer::Dialog kind) {
    EXPECT_EQ(kind, printer::Dialog::Print);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    return true;
  });
  item("mnuprint")->trigger();
  // None of the four lines may be hidden once printing is over.
  for (const char* name : {"Line3", "Line4", "Line5", "Line6"})
    EXPECT_TRUE(control<QWidget>(&w, name)->isVisible() || !control<QWidget>(&w, name)->isHidden())
        << name;
  // The page count and the rendered page come from the external pdfinfo and pdftoppm tools, each
  // given up to 30 seconds.
  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(30000));
  EXPECT_TRUE(info.readAllStandardOutput().contains("Pages:           1"));
  QProcess render;
  const QString png = dir_.filePath("page");
  // Rendered at 96 dpi as one PNG for the single page, with .png added to the given name.
  render.start("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, png});
  ASSERT_TRUE(render.waitForFinished(30000));
  QImage page;
  ASSERT_TRUE(page.load(png + ".png"));
  // The plot's background as a block of about 396 pixels, with the frame line
  // at its edge.
  int left = page.width(), right = -1, top = page.height(), bottom = -1;
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
           std::abs(a.blue() - b.blue()) < 8;
  };
  // Bounding box of every pixel within 8 per channel of the default background; its start values
  // are inverted, so a page without that colour fails the size checks.
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (near(page.pixelColor(x, y), QColor(157, 188, 148))) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_NEAR(right - left, 393, 4);
  EXPECT_NEAR(bottom - top, 393, 4);
  EXPECT_GE(left, 66);
  EXPECT_TRUE(near(page.pixelColor(left - 1, (top + bottom) / 2), Qt::black)) << "frame line";
  // The plot itself is left as it was: a zoom change gives a plain plot.
  EXPECT_NE(w.picture().pixelColor(0, 200), QColor(0, 0, 0));
}

// Each draw appends one block of CRLF, the Y line, the X line and the underscore line (46 bytes
// here), and the same formula drawn twice gives two blocks.
TEST_F(GraphMenus, HistoryClearedAndHandedToTheNotepad) {
  frmFunc& w = g();
  draw(QStringLiteral("K/2+SinK"));
  draw(QStringLiteral("K/2+SinK"));
  QFile log(dir_.filePath("GraphLog.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(log.readAll(),
            "\r\n Y = K/2+SinK\r\n X = K\r\n __________________\r\n"
            "\r\n Y = K/2+SinK\r\n X = K\r\n __________________\r\n");
  log.close();
  // Handed to the notepad, untitled.
  boxes_.queue(vbYes);
  // The queued Yes answers this question, and MathPad then shows the log without a file name of
  // its own.
  item("mnuprnthistory")->trigger();
  EXPECT_EQ(boxes_.shown().front().prompt,
            "Current Function History will be opened with MathPad.\n"
            "There you can edit it, save or print.");
  EXPECT_EQ(boxes_.shown().front().style, vbYesNo | vbInformation | vbDefaultButton2);
  MathPad& pad = Forms::get<MathPad>();
  EXPECT_TRUE(pad.isVisible());
  EXPECT_TRUE(pad.rt1->toPlainText().contains(" Y = K/2+SinK\n X = K"));
  EXPECT_TRUE(pad.currentFile().isEmpty());
  // Clear History: No (the default) keeps it, Yes leaves an empty file.
  boxes_.clear();
  // No answer is queued here, so the box's default, No, applies, and the file keeps its 92 bytes,
  // the two 46-byte blocks.
  item("mnuclhistory")->trigger();
  EXPECT_EQ(boxes_.last().prompt, "Clear Function History?");
  EXPECT_EQ(boxes_.last().style, vbYesNo | vbExclamation | vbDefaultButton2);
  EXPECT_EQ(QFileInfo(log).size(), 92);
  // The log is deleted first to show that Yes writes a new empty file; the window's rtb text is
  // emptied as well.
  QFile::remove(log.fileName());
  boxes_.queue(vbYes);
  item("mnuclhistory")->trigger();
  EXPECT_TRUE(QFileInfo::exists(log.fileName()));
  EXPECT_EQ(QFileInfo(log).size(), 0);
  EXPECT_TRUE(w.rtb->toPlainText().isEmpty());
  // No history file: the notepad opens an empty document.
  QFile::remove(log.fileName());
  pad.rt1->setPlainText("x");
  // The two answers are used in order: Yes opens the history in MathPad, and No declines MathPad's
  // save question about its changed "x" text.
  boxes_.queue(vbYes);
  boxes_.queue(vbNo);  // the notepad's save question
  w.PrintLog2();
  EXPECT_TRUE(pad.rt1->toPlainText().isEmpty());
}

TEST_F(GraphMenus, WindowCommands) {
  // Shown first, so the later checks that it stays visible or is hidden are meaningful.
  frmFunc& w = Forms::show<frmFunc>();
  w.txtY->setText(QStringLiteral("SinK"));
  item("mnytable")->trigger();
  EXPECT_EQ(Forms::get<frmTabela>().Text1->text(), "SinK");
  EXPECT_TRUE(Forms::get<frmTabela>().isVisible());
  item("mnufanal")->trigger();
  EXPECT_TRUE(Forms::get<frmAnaliza>().isVisible());
  // Unloading the analysis window lets the Command1 click prove that it opens the window too.
  Forms::unload<frmAnaliza>();
  QTest::mouseClick(control<QPushButton>(&w, "Command1"), Qt::LeftButton);
  EXPECT_TRUE(Forms::get<frmAnaliza>().isVisible());
  item("mniopwith")->trigger();
  EXPECT_TRUE(Forms::get<Form1>().isVisible());
  EXPECT_TRUE(w.isVisible());
  // Complex Mode asks first: Cancel keeps Graph Mode, while OK hides it and shows the complex
  // window.
  boxes_.queue(vbCancel);
  item("mnucomp")->trigger();
  EXPECT_EQ(boxes_.last().prompt, "This will close Graph Mode. Continue?");
  EXPECT_EQ(boxes_.last().style, vbOKCancel | vbQuestion);
  EXPECT_EQ(boxes_.last().title, "Orvalis");
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(Forms::isVisible<frmComplex>());
  boxes_.queue(vbOK);
  item("mnucomp")->trigger();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(Forms::get<frmComplex>().isVisible());
  item("mnuexit")->trigger();
  EXPECT_EQ(endCount(), 1);
}

// A label is typed in frmText, held as a separate box and stamped into the plot only by
// mnudalabel; the plain picture taken at the default zoom is what a zoom change must bring back.
TEST_F(GraphMenus, LabelInsertedIntoThePlotUntilTheZoomChanges) {
  frmFunc& w = g();
  PlotLabels& l = *w.Labels;
  // Zoom In and then Default redraw at the default zoom, the same round trip the end of the test
  // makes.
  item("mnuzoomin")->trigger();
  item("mnudef")->trigger();
  const QImage plain = w.picture();
  w.txtY->setText(QStringLiteral("Sin(K)+K"));
  item("mnuinsl")->trigger();
  // Insert Label proposes the Y formula with K written as X, and TextSW is -1 while the label is
  // being edited.
  EXPECT_EQ(l.Text2->toPlainText(), "Y = Sin(X)+X");
  EXPECT_FALSE(l.frmText->isHidden());
  EXPECT_EQ(modopensave::state().TextSW, -1);
  l.Text2->clear();
  l.cmdLabel_Click();
  EXPECT_EQ(boxes_.last().prompt, "Enter Graph Label text.");
  // An angle outside -180 to 180 raises the prompt and puts the field back to 0.
  l.txtAngle->setText(QStringLiteral("-200"));
  EXPECT_EQ(boxes_.last().prompt, "Set value for rotating angle in range (-180 to 180) Deg.");
  EXPECT_EQ(l.txtAngle->text(), "0");
  // Opaque, so the block of background hides the grid under the text.
  l.Check1->setChecked(false);
  l.Text2->setPlainText(QStringLiteral("WWWW"));
  l.cmdLabel_Click();
  EXPECT_TRUE(l.frmText->isHidden());
  EXPECT_FALSE(l.picMCRBox->isHidden());
  EXPECT_EQ(l.picMCRBox->at, QPoint(2560, 1060));
  boxes_.clear();
  // While the label box is still pending, Command3_Click only prompts.
  w.Command3_Click();
  EXPECT_EQ(boxes_.last().prompt,
            "Click with the right mouse on current label and\ninsert it or delete before you "
            "proceed.");
  const QImage before = w.picture();
  item("mnudalabel")->trigger();
  EXPECT_TRUE(l.picMCRBox->isHidden());
  EXPECT_EQ(modopensave::state().TextSW, 0);
  // Counts pixels in the top-left 60 by 30 area that differ from before; more than 20 means the
  // text was stamped, while (4, 4), above the print position, stays as it was.
  int changed = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) changed += w.picture().pixel(x, y) != before.pixel(x, y);
  EXPECT_GT(changed, 20) << "the text is in the plot";
  EXPECT_EQ(w.picture().pixelColor(4, 4), before.pixelColor(4, 4)) << "above the print position";
  EXPECT_TRUE(l.plotTransparent) << "the plot's transparency comes back";
  // A zoom change erases the label.
  item("mnuzoomin")->trigger();
  item("mnudef")->trigger();
  // After the same zoom round trip, every pixel of that area must match the plain picture again.
  int left = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) left += w.picture().pixel(x, y) != plain.pixel(x, y);
  EXPECT_EQ(left, 0);
}

}  // namespace
