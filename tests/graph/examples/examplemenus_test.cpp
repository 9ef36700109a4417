// The Examples menu of Graph Mode: its items, one command of each kind run
// from the menu, own zooms, every example drawn to its end, and examples
// chosen while a draw runs.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "graph/examples/examplecurves.h"
#include "graph/frmfunc.h"
#include "graph/frmzoom.h"
#include "shell/modrecent.h"
#include "testsupport.h"

namespace {

// Every helper reaches the Graph Mode form and frmZoom through Forms::get, so all calls in one
// test work on the same two windows.
class ExampleMenus : public WindowTest {
 protected:
  frmFunc& g() { return Forms::get<frmFunc>(); }
  // All menus live on frmZoom, so actions are looked up there by object name; a missing name is
  // reported with the name itself and null comes back.
  QAction* item(const char* name) {
    QAction* a = Forms::get<frmZoom>().item(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // The four fraction fields in a fixed order (txtY2, txtY3, txtImenilac, lblY3), so one list
  // comparison checks a whole example, e.g. {"", "1", "1", "OK"} after mnukplus.
  QStringList fractions() {
    return {g().txtY2->text(), g().txtY3->text(), g().txtImenilac->text(), g().lblY3->text()};
  }
  // Chooses an example from its menu and lets the draw run to its end.
  void choose(const char* menuItem) {
    // Triggering only starts the draw, as the busy test below shows; finishDraw runs it out so the
    // fields, caption, recent lists and log are final before any check.
    item(menuItem)->trigger();
    g().finishDraw();
  }
  // Index 0 is the newest entry of the named recent list, so the list must already hold at least
  // one item.
  QString recent(const char* list) {
    const auto items = modRecent::itemsOf(Forms::get<frmZoom>(), QString::fromLatin1(list));
    return modRecent::entry(items.items[0]);
  }
  int historyEntries() {
    // Each finished draw closes its log block with a line of underscores, so counting that run
    // counts draws; with no log file yet the count is 0.
    QFile log(dir_.filePath("GraphLog.txt"));
    if (!log.open(QIODevice::ReadOnly)) return 0;
    return int(log.readAll().count("__________________"));
  }
};

// Action i of mnuExamples must match submenu i, and action k inside it must match the k-th table
// row with that submenu index, so the menu keeps the table's order.
TEST_F(ExampleMenus, FiveSubmenusHoldTheItemsInTableOrder) {
  g();
  frmZoom& z = Forms::get<frmZoom>();
  QMenu* examples = z.menu("mnuExamples");
  ASSERT_NE(examples, nullptr);
  const auto actions = examples->actions();
  ASSERT_EQ(actions.size(), 5);
  int total = 0;
  for (int i = 0; i < 5; ++i) {
    const examples::Submenu sub = examples::Submenus()[i];
    QMenu* m = actions[i]->menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->objectName(), sub.name);
    EXPECT_EQ(m->title(), sub.caption);
    std::vector<const examples::Example*> rows;
    for (const examples::Example& e : examples::Table())
      if (e.submenu == i) rows.push_back(&e);
    const auto items = m->actions();
    ASSERT_EQ(items.size(), qsizetype(rows.size())) << sub.name;
    for (size_t k = 0; k < rows.size(); ++k) {
      QAction* a = items[qsizetype(k)];
      EXPECT_EQ(a->objectName(), rows[k]->item);
      EXPECT_EQ(a->text(), rows[k]->caption);
      EXPECT_FALSE(a->isSeparator());
      EXPECT_TRUE(a->isEnabled() && a->isVisible());
      EXPECT_FALSE(a->isChecked());
      EXPECT_TRUE(a->shortcut().isEmpty());
      ++total;
    }
  }
  EXPECT_EQ(total, 111);
  EXPECT_EQ(item("mnuE")->text(), "e (1) * k - k ^ 3");
  EXPECT_EQ(item("mnuosam")->text(), "Eight");
  // The runners take a handler name ending in _Click and a procedure name; unknown names give
  // false, known ones such as mnuosam_Click and Osam give true below.
  EXPECT_FALSE(g().runExampleItem("mnunone_Click"));
  EXPECT_FALSE(g().runExampleProcedure("nothing"));
}

TEST_F(ExampleMenus, StandardRowFromTheMenu) {
  frmFunc& w = g();
  // Shown first, so finding it hidden afterwards proves the example hid it.
  w.Line1->show();
  // Zoom In is set first, so the example's own zoom of 20 shows up as a change back to both
  // Default marks.
  item("mnuzoomin")->trigger();
  choose("mnukplus");
  EXPECT_TRUE(w.Line1->isHidden());
  EXPECT_EQ(w.txtY->text(), "K + 2/K");
  EXPECT_EQ(w.txtX->text(), "K");
  EXPECT_EQ(fractions(), QStringList({"", "1", "1", "OK"}));
  EXPECT_EQ(w.lblzm->text(), "20");
  EXPECT_DOUBLE_EQ(w.ZoomFactor(), 20);
  EXPECT_TRUE(item("mnudef")->isChecked());
  EXPECT_TRUE(item("mnudef2")->isChecked());
  EXPECT_FALSE(item("mnuzoomin")->isChecked());
  EXPECT_EQ(w.windowTitle(), "Graph Mode  Y = K + 2/K for X = K");
  EXPECT_EQ(recent("mnuRecent"), "K + 2/K");
  EXPECT_EQ(recent("mnuRecentX"), "K");
  EXPECT_EQ(recent("mnuRecentY3"), "1");
  EXPECT_EQ(recent("mnuOK"), "OK");
  EXPECT_EQ(historyEntries(), 1);
  EXPECT_TRUE(boxes_.shown().empty());
  // The curve is drawn: y = 3 at K = 1 (pixel 198 + 20, 198 - 60).
  EXPECT_EQ(w.picture().pixelColor(218, 138), w.lblBoja->palette().color(QPalette::Window));

  // The same example again: the same fields and one more entry of each.
  choose("mnukplus");
  // Choosing it again adds a second log block and moves the first recent entry to index 1.
  EXPECT_EQ(historyEntries(), 2);
  const auto r = modRecent::itemsOf(Forms::get<frmZoom>(), "mnuRecent");
  EXPECT_EQ(modRecent::entry(r.items[1]), "K + 2/K");
}

TEST_F(ExampleMenus, EachKindOfRowThroughTheWindow) {
  frmFunc& w = g();
  // Each row gives the item, the four fraction fields it leaves and the zoom label after its draw;
  // the rows run in order on one window.
  const struct {
    const char* item;
    QStringList fields;
    const char* zoom;
  } cases[] = {
      {"mnucomm1", {"", "", "", ""}, "40"},  // cleared
      {"mnudva", {"(K-2)*(K-4)/K^2", "(K-2)*(K-4)/K^2", "(K-2)*(K-4)/K^2", "OK"}, "20"},
      {"mnucomm2", {"LnK-K/(1-K^2", "LnK-K/(1-K^2", "LnK-K/(1-K^2", "OK"}, "40"},
      {"mnuinsted", {"-1/(K+2)+K^(-1/3", "-1/(K+2)+K^(-1/3", "-1/(K+2)+K^(-1", "OK"}, "40"},
      {"mnuosam", {"", "", "", ""}, "20"},  // untouched
      {"mnusinpola", {"", "1", "1", "OK"}, "10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    choose(c.item);
    EXPECT_EQ(fractions(), c.fields);
    EXPECT_EQ(w.lblzm->text(), c.zoom);
  }
  // The last row, mnusinpola, leaves this Y formula.
  EXPECT_EQ(w.txtY->text(), "2*Cos(K/2)*3*Cos(K/3)");
  // Parametric: both formulas drawn; the caption and recent lists hold X.
  choose("mnukrug");
  EXPECT_EQ(w.txtY->text(), "3*cosK+3");
  EXPECT_EQ(w.txtX->text(), "3*sinK+3");
  EXPECT_EQ(w.windowTitle(), "Graph Mode  Y = 3*cosK+3 for X = 3*sinK+3");
  EXPECT_EQ(recent("mnuRecentX"), "3*sinK+3");
  // The circle's rightmost point (6, 3): pixel 198 + 120, 198 - 60.
  EXPECT_EQ(w.picture().pixelColor(318, 138), w.lblBoja->palette().color(QPalette::Window));
  EXPECT_TRUE(boxes_.shown().empty());
}

// A zoom of the example's own (59, 70, 55) marks Fine Zooming in the popup tree only, while the
// Edit tree keeps mnuatn1's Zoom In mark until a standard example puts Default back in both.
TEST_F(ExampleMenus, OwnZoomMarksFineZoomingUntilTheNextPreset) {
  frmFunc& w = g();
  choose("mnuatn1");  // Zoom In
  ASSERT_TRUE(item("mnuzoomin")->isChecked());
  const struct {
    const char* item;
    const char* zoom;
  } own[] = {{"mnucomm8", "59"}, {"mnuln3", "70"}, {"nucomm12", "55"}};
  for (const auto& o : own) {
    SCOPED_TRACE(o.item);
    choose(o.item);
    EXPECT_EQ(w.lblzm->text(), o.zoom);
    EXPECT_DOUBLE_EQ(w.ZoomFactor(), QString(o.zoom).toDouble());
    EXPECT_TRUE(item("mnifinezoom2")->isChecked());
    EXPECT_FALSE(item("mnuzin2")->isChecked());
    EXPECT_TRUE(item("mnuzoomin")->isChecked()) << "the Edit menu keeps the last preset";
    EXPECT_FALSE(item("mnufinzoom")->isChecked());
  }
  // The grid at 55 pixels per unit: a grid line at x = 1.
  const QImage& img = w.picture();
  // At 55 pixels per unit with the origin at pixel 198, x = 1 falls on column 253, which must
  // differ from column 248.
  EXPECT_NE(img.pixelColor(198 + 55, 5), img.pixelColor(198 + 50, 5));
  EXPECT_EQ(w.txtY->text(), "K^(1-K)");
  EXPECT_EQ(fractions(), QStringList({"K^(1-K", "K^(1-K", "K^(1-K", "OK"}));

  choose("mnukplus");
  EXPECT_TRUE(item("mnudef")->isChecked());
  EXPECT_TRUE(item("mnudef2")->isChecked());
  EXPECT_FALSE(item("mnifinezoom2")->isChecked());
  EXPECT_FALSE(item("mnuzoomin")->isChecked());
}

// Every table row is chosen in turn on one window; clearing boxes_ after each row keeps a box from
// one row from failing the rows after it.
TEST_F(ExampleMenus, EveryExampleDrawsToItsEnd) {
  frmFunc& w = g();
  int n = 0;
  for (const examples::Example& e : examples::Table()) {
    SCOPED_TRACE(e.item);
    choose(e.item);
    ++n;
    EXPECT_FALSE(w.DrawBusy());
    EXPECT_TRUE(boxes_.shown().empty());
    boxes_.clear();
    EXPECT_EQ(w.txtY->text(), e.y);
    EXPECT_EQ(w.txtX->text(), e.x);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Graph Mode  Y = %1 for X = %2").arg(e.y, e.x));
    EXPECT_EQ(recent("mnuRecent"), e.y);
    EXPECT_EQ(recent("mnuRecentIm"), w.txtImenilac->text());
    // Rows without fraction data give an empty result and skip this check.
    if (const auto f = examples::FractionsOf(e)) {
      EXPECT_EQ(fractions(), QStringList({f->txtY2, f->txtY3, f->txtImenilac, f->lblY3}));
    }
  }
  EXPECT_EQ(historyEntries(), n);
}

TEST_F(ExampleMenus, NothingHappensWhileADrawRuns) {
  frmFunc& w = g();
  item("mnukplus")->trigger();
  // Without finishDraw the draw keeps running, and every call that follows in this test is made in
  // that state.
  ASSERT_TRUE(w.DrawBusy());
  w.Line1->show();
  item("mnucomm8")->trigger();
  item("mnuastro")->trigger();
  // True here only means the name was found; the fields checked next show that nothing ran.
  EXPECT_TRUE(g().runExampleItem("mnuosam_Click"));
  EXPECT_TRUE(g().runExampleProcedure("Osam"));
  EXPECT_EQ(w.txtY->text(), "K + 2/K");
  EXPECT_EQ(w.txtX->text(), "K");
  EXPECT_EQ(fractions(), QStringList({"", "1", "1", "OK"}));
  EXPECT_EQ(w.lblzm->text(), "20");
  EXPECT_FALSE(w.Line1->isHidden());
  // Finishing completes only the first example: its caption and a single log block.
  w.finishDraw();
  EXPECT_EQ(w.windowTitle(), "Graph Mode  Y = K + 2/K for X = K");
  EXPECT_EQ(historyEntries(), 1);
  // Afterwards the procedure runs by its name.
  EXPECT_TRUE(g().runExampleProcedure("Osam"));
  // A procedure run by name also needs finishDraw before its fields and log are final.
  w.finishDraw();
  EXPECT_EQ(w.txtX->text(), "zarnK");
  EXPECT_EQ(historyEntries(), 2);
}

}  // namespace
