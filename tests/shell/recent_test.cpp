// Registry settings and the recent lists of Graph Mode and the notepad.
#include "graph/frmfunc.h"
#include "graph/frmzoom.h"
#include "graph/graphrecent.h"
#include "platform/files.h"
#include "shell/modrecent.h"
#include "shell/modregisryall.h"
#include "support/testsupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>

namespace {

using modRecent::RecentItems;

// Graph Mode's six lists share this section. The notepad's file list uses kPad, so the same value
// names do not collide.
const QString kFunctions = QStringLiteral("Recent Functions");
const QString kPad = QStringLiteral("MathPad");

class RecentTest : public WindowTest {
 protected:
  // The value names stored in a section.
  QStringList valueNames(const QString& section) {
    // Reads the INI file directly, so it lists the names that were really written rather than
    // values that fall back to a default.
    QSettings s(settings::file(), QSettings::IniFormat);
    s.beginGroup(section);
    return s.childKeys();
  }
  static QString value(const QString& section, const QString& name) {
    // The "<missing>" default tells an absent value apart from one stored empty.
    return modRegisryAll::RegGetSetting(section, name, QStringLiteral("<missing>"));
  }

  static RecentItems graphList(const char* array) {
    // Only the function list "mnuRecent" has a separator, mnuSeparator2. The other lists are
    // looked up with an empty separator name.
    return modRecent::itemsOf(
        Forms::get<frmZoom>(), QLatin1String(array),
        qstrcmp(array, "mnuRecent") == 0 ? QStringLiteral("mnuSeparator2") : QString());
  }
  static QStringList entries(const RecentItems& list) {
    QStringList r;
    // entry() gives the stored text, which can differ from the menu text: an ampersand is doubled
    // in the menu.
    for (QAction* a : list.items) r << modRecent::entry(a);
    return r;
  }
  // Which of the five items are shown, as "+" and "-".
  static QString shown(const RecentItems& list) {
    QString r;
    // For example "+----" means only the first of the five items is shown.
    for (QAction* a : list.items) r += a->isVisible() ? QLatin1Char('+') : QLatin1Char('-');
    return r;
  }

  // Graph Mode's Draw command with its six fields.
  static void draw(const QString& y, const QString& x = QStringLiteral("K"),
                   const QString& y2 = QString(), const QString& y3 = QStringLiteral("1"),
                   const QString& im = QStringLiteral("1"),
                   const QString& ok = QStringLiteral("OK")) {
    // Fills the six fields and then runs both steps of a draw, so all six lists have been pushed
    // by the time this returns.
    frmFunc& g = Forms::get<frmFunc>();
    g.txtY->setText(y);
    g.txtX->setText(x);
    g.txtY2->setText(y2);
    g.txtY3->setText(y3);
    g.txtImenilac->setText(im);
    g.setLblY3(ok);
    g.cmdDraw_Click();
    g.finishDraw();
  }
  // Graph Mode's load step.
  static void loadGraphLists() { Forms::get<frmFunc>(); }
  // Load and Show of each list once more.
  static void loadAndShowAgain() {
    // Load then Show for each of the six lists, the same work the window's load step does, so
    // running it twice can be compared.
    modRecent::LoadRecentFunctions();
    modRecent::ShowRecentFunctions();
    modRecent::LoadRecentX();
    modRecent::ShowRecentX();
    modRecent::LoadRecentY2();
    modRecent::ShowRecentY2();
    modRecent::LoadRecentY3();
    modRecent::ShowRecentY3();
    modRecent::LoadRecentIm();
    modRecent::ShowRecentIm();
    modRecent::LoadRecentOK();
    modRecent::ShowRecentOK();
  }
};

// ---- settings ---------------------------------------------------------------

TEST_F(RecentTest, SettingsRoundTripPerSection) {
  EXPECT_EQ(modRegisryAll::RegGetSetting("Boje", "Grid", "12632256"), "12632256");
  // The texts cover empty text, leading and doubled blanks, characters special to INI files, and
  // non-ASCII; each must read back unchanged.
  const QString texts[] = {"255", "", " two  blanks ", "a&b;c=d\"e", "Sin(K)^(1/3)", "ćšž ∫ π"};
  for (const QString& t : texts) {
    modRegisryAll::RegSaveSetting("Boje", "Grafik", t);
    EXPECT_EQ(modRegisryAll::RegGetSetting("Boje", "Grafik", "<default>"), t);
  }
  // Sections keep their own values under the same name.
  modRegisryAll::RegSaveSetting(kPad, "Recent1", "/home/a.rtf");
  modRegisryAll::RegSaveSetting(kFunctions, "Recent1", "SinK");
  EXPECT_EQ(value(kPad, "Recent1"), "/home/a.rtf");
  EXPECT_EQ(value(kFunctions, "Recent1"), "SinK");
  // The notepad's save went to its own section, so the function section holds only Recent1.
  EXPECT_EQ(valueNames(kFunctions), QStringList{"Recent1"});
}

TEST_F(RecentTest, AValueThatIsNotTextReadsAsTheDefault) {
  {
    QSettings s(settings::file(), QSettings::IniFormat);
    s.setValue("Boje/Ose", QStringList{"1", "2"});
    s.setValue("Boje/Grid", QByteArray("\x01\x02", 2));
  }
  // A list and a byte array are not plain text, so both read as the given default.
  EXPECT_EQ(modRegisryAll::RegGetSetting("Boje", "Ose", "0"), "0");
  EXPECT_EQ(modRegisryAll::RegGetSetting("Boje", "Grid", "0"), "0");
}

// ---- Graph Mode's lists -----------------------------------------------------

TEST_F(RecentTest, GraphMenusHoldTheListsHiddenAndEmpty) {
  frmZoom& z = Forms::get<frmZoom>();
  QMenu* file = z.menu("mnufile");
  ASSERT_NE(file, nullptr);
  // The File menu ends with the separator and the five function items, six actions in all.
  const QList<QAction*> tail = file->actions().mid(file->actions().size() - 6);
  ASSERT_EQ(tail.size(), 6);
  EXPECT_EQ(tail[0]->objectName(), "mnuSeparator2");
  EXPECT_TRUE(tail[0]->isSeparator());
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(tail[i]->objectName(), QStringLiteral("mnuRecent_%1").arg(i));

  QMenu* skoro = z.menu("mnuskoro");
  ASSERT_NE(skoro, nullptr);
  EXPECT_EQ(skoro->title(), "Recent");
  QStringList names;
  for (QAction* a : skoro->actions()) names << a->objectName();
  QStringList expected;
  // The Recent submenu holds five lists of five items each: 25 names in this order.
  for (const char* list : {"mnuRecentX", "mnuRecentY2", "mnuRecentY3", "mnuRecentIm", "mnuOK"})
    for (int i = 1; i <= 5; ++i)
      expected << QStringLiteral("%1_%2").arg(QLatin1String(list)).arg(i);
  EXPECT_EQ(names, expected);
  // All 31 actions, 6 + 25, start hidden and without text.
  for (QAction* a : tail + skoro->actions()) {
    EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    EXPECT_TRUE(a->text().isEmpty());
  }
}

TEST_F(RecentTest, FirstDrawWritesAllThirtyValues) {
  // With no settings yet, loading writes nothing, the separator stays hidden and no item is shown.
  loadGraphLists();
  EXPECT_TRUE(valueNames(kFunctions).isEmpty());
  EXPECT_FALSE(graphList("mnuRecent").separator->isVisible());
  EXPECT_EQ(shown(graphList("mnuRecent")), "-----");

  // A single draw writes all 30 names, 6 lists × 5 slots, including empty slots such as Recent2
  // and the empty Y2 field in RecentY21.
  draw("SinK", "K", "", "3", "5", "OK");
  QStringList expected;
  for (const char* prefix : {"Recent", "RecentX", "RecentY2", "RecentY3", "RecentIm", "OK"})
    for (int i = 1; i <= 5; ++i) expected << QLatin1String(prefix) + QString::number(i);
  QStringList names = valueNames(kFunctions);
  names.sort();
  expected.sort();
  EXPECT_EQ(names, expected);
  EXPECT_EQ(value(kFunctions, "Recent1"), "SinK");
  EXPECT_EQ(value(kFunctions, "RecentX1"), "K");
  EXPECT_EQ(value(kFunctions, "RecentY21"), "");
  EXPECT_EQ(value(kFunctions, "RecentY31"), "3");
  EXPECT_EQ(value(kFunctions, "RecentIm1"), "5");
  EXPECT_EQ(value(kFunctions, "OK1"), "OK");
  EXPECT_EQ(value(kFunctions, "Recent2"), "");
  EXPECT_TRUE(valueNames(kPad).isEmpty());

  // After the draw, the first item and the separator are shown.
  EXPECT_TRUE(graphList("mnuRecent").separator->isVisible());
  EXPECT_EQ(shown(graphList("mnuRecent")), "+----");
  EXPECT_EQ(graphList("mnuRecent").items[0]->text(), "SinK");
}

TEST_F(RecentTest, DrawsPushAllSixListsRepeatsIncluded) {
  // A repeated function is pushed again rather than merged: Recent holds SinK twice, while X holds
  // K+2, then K+1.
  draw("SinK", "K+1");
  draw("SinK", "K+2");
  EXPECT_EQ(entries(graphList("mnuRecent")), (QStringList{"SinK", "SinK", "", "", ""}));
  EXPECT_EQ(entries(graphList("mnuRecentX")), (QStringList{"K+2", "K+1", "", "", ""}));

  // After six draws the oldest has left every list and the settings.
  for (int n = 1; n <= 6; ++n) draw(QStringLiteral("K*%1").arg(n), QStringLiteral("K-%1").arg(n));
  EXPECT_EQ(entries(graphList("mnuRecent")), (QStringList{"K*6", "K*5", "K*4", "K*3", "K*2"}));
  EXPECT_EQ(entries(graphList("mnuRecentX")), (QStringList{"K-6", "K-5", "K-4", "K-3", "K-2"}));
  EXPECT_EQ(shown(graphList("mnuRecent")), "+++++");
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(value(kFunctions, QStringLiteral("Recent%1").arg(i)),
              entries(graphList("mnuRecent"))[i - 1]);
    EXPECT_EQ(value(kFunctions, QStringLiteral("RecentX%1").arg(i)),
              entries(graphList("mnuRecentX"))[i - 1]);
  }

  // Choosing the third entry draws it again, and the draw pushes it once more.
  frmFunc& g = Forms::get<frmFunc>();
  // The third entry is K*4 with its X K-4 from the same slot. Drawing it pushes it on top: K*4,
  // K*6, K*5, K*4, K*3, and K*2 drops off.
  g.mnuRecent_Click(3);
  g.finishDraw();
  EXPECT_EQ(g.windowTitle(), "Graph Mode  Y = K*4 for X = K-4");
  EXPECT_EQ(entries(graphList("mnuRecent")), (QStringList{"K*4", "K*6", "K*5", "K*4", "K*3"}));
  EXPECT_EQ(entries(graphList("mnuRecentX")), (QStringList{"K-4", "K-6", "K-5", "K-4", "K-3"}));
}

// A draw stores its six lists in one write and one sync of the settings file,
// so the lists on disk always belong together.
TEST_F(RecentTest, ADrawWritesTheSettingsOnce) {
  loadGraphLists();
  QStringList written;
  // The observer records every file written. Two draws must write the settings file exactly twice.
  files::setWriteObserverForTesting([&](const QString& p) { written << p; });
  draw("SinK", "K", "", "3", "5", "OK");
  draw("CosK", "K*2", "7", "1", "3", "");
  files::setWriteObserverForTesting(nullptr);
  EXPECT_EQ(written.count(settings::file()), 2);
  QSettings s(settings::file(), QSettings::IniFormat);
  s.beginGroup(kFunctions);
  // After two draws, slot 1 of each prefix holds the second draw and slot 2 the first, including
  // the empty OK value.
  const QStringList second = {"CosK", "K*2", "7", "1", "3", ""};
  const QStringList first = {"SinK", "K", "", "3", "5", "OK"};
  const char* prefixes[] = {"Recent", "RecentX", "RecentY2", "RecentY3", "RecentIm", "OK"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.value(QLatin1String(prefixes[i]) + "1").toString(), second[i]) << prefixes[i];
    EXPECT_EQ(s.value(QLatin1String(prefixes[i]) + "2").toString(), first[i]) << prefixes[i];
  }
}

TEST_F(RecentTest, LoadShowsFilledItemsUpToTheFirstEmptyOne) {
  {
    // The four saves are grouped in one settings::Batch that ends with the block.
    const settings::Batch batch;
    modRegisryAll::RegSaveSetting(kFunctions, "Recent1", "SinK");
    modRegisryAll::RegSaveSetting(kFunctions, "Recent2", "");
    modRegisryAll::RegSaveSetting(kFunctions, "Recent3", "CosK");
    modRegisryAll::RegSaveSetting(kFunctions, "OK1", "OK");
  }
  for (int run = 0; run < 2; ++run) {
    // The window's load step, then Load and Show once more: safe to run again.
    if (run == 0) loadGraphLists();
    else loadAndShowAgain();
    EXPECT_EQ(entries(graphList("mnuRecent")), (QStringList{"SinK", "", "CosK", "", ""}));
    // Recent2 is empty, so showing stops there. Only the first item is shown although Recent3
    // holds CosK.
    EXPECT_EQ(shown(graphList("mnuRecent")), "+----");
    EXPECT_TRUE(graphList("mnuRecent").separator->isVisible());
    EXPECT_EQ(entries(graphList("mnuOK")), (QStringList{"OK", "", "", "", ""}));
  }
  // Still the four names that were saved, so neither load nor show wrote anything.
  EXPECT_EQ(valueNames(kFunctions).size(), 4);  // loading writes nothing
}

TEST_F(RecentTest, ListsComeBackWhenTheWindowLoadsAgain) {
  draw("SinK");
  draw("K^2");
  // resetAll forgets the window and variables but keeps the settings file, so loading again
  // restores the lists from disk.
  Forms::resetAll();
  loadGraphLists();
  EXPECT_EQ(entries(graphList("mnuRecent")), (QStringList{"K^2", "SinK", "", "", ""}));
  EXPECT_EQ(shown(graphList("mnuRecent")), "++---");
}

TEST_F(RecentTest, AnAmpersandIsShownAsItselfAndStoredUnchanged) {
  modRecent::AddRecentFunction("a&b");
  const RecentItems list = graphList("mnuRecent");
  EXPECT_EQ(modRecent::entry(list.items[0]), "a&b");
  // The menu text doubles the ampersand so it is not taken as a shortcut mark; the entry and the
  // stored value keep one.
  EXPECT_EQ(list.items[0]->text(), "a&&b");
  EXPECT_EQ(value(kFunctions, "Recent1"), "a&b");
}

// ---- the notepad's file list ---------------------------------------------------

class RecentFilesTest : public RecentTest {
 protected:
  void SetUp() override {
    RecentTest::SetUp();
    // An unrelated item comes first, so the recent items are added after the menu's own items.
    menu_.addAction("Close &MathPad");
    // The five file items and the separator are created in menu_, and handles to them are kept in
    // files_.
    files_ = modRecent::addRecentItems(&menu_, "mnuRecent", "mnuSeparator2");
  }
  void open(const QString& path) { modRecent::AddRecentFile(files_, path); }
  QStringList stored() {
    QStringList r;
    for (int i = 1; i <= 5; ++i) r << value(kPad, QStringLiteral("Recent%1").arg(i));
    return r;
  }

  QMenu menu_;
  RecentItems files_;
};

TEST_F(RecentFilesTest, NewPathsGoFirstInTheMathPadSection) {
  modRecent::LoadRecentFiles(files_);
  modRecent::ShowRecentFiles(files_);
  EXPECT_FALSE(files_.separator->isVisible());
  open("/d/a.txt");
  open("/d/b.rtf");
  EXPECT_EQ(entries(files_), (QStringList{"/d/b.rtf", "/d/a.txt", "", "", ""}));
  EXPECT_EQ(shown(files_), "++---");
  EXPECT_TRUE(files_.separator->isVisible());
  EXPECT_EQ(stored(), (QStringList{"/d/b.rtf", "/d/a.txt", "", "", ""}));
  // Notepad files never touch the function section.
  EXPECT_TRUE(valueNames(kFunctions).isEmpty());
  // Paths differing only in case are two entries.
  open("/d/A.txt");
  // Paths are compared case-sensitively, so "/d/A.txt" is a new entry.
  EXPECT_EQ(entries(files_), (QStringList{"/d/A.txt", "/d/b.rtf", "/d/a.txt", "", ""}));
}

TEST_F(RecentFilesTest, AListedPathMovesToTheTopWritingOnlyWhatMoved) {
  // Opening e, d, c, b, a in that order leaves a on top.
  for (const char* p : {"e", "d", "c", "b", "a"}) open(QLatin1String(p));
  ASSERT_EQ(entries(files_), (QStringList{"a", "b", "c", "d", "e"}));
  // Values that must not be written again carry a mark.
  modRegisryAll::RegSaveSetting(kPad, "Recent4", "untouched4");
  modRegisryAll::RegSaveSetting(kPad, "Recent5", "untouched5");
  open("c");
  EXPECT_EQ(entries(files_), (QStringList{"c", "a", "b", "d", "e"}));
  EXPECT_EQ(stored(), (QStringList{"c", "a", "b", "untouched4", "untouched5"}));
  EXPECT_EQ(shown(files_), "+++++");

  // The first entry opened again: nothing is written.
  modRegisryAll::RegSaveSetting(kPad, "Recent1", "untouched1");
  open("c");
  EXPECT_EQ(entries(files_), (QStringList{"c", "a", "b", "d", "e"}));
  EXPECT_EQ(value(kPad, "Recent1"), "untouched1");

  // The last entry moves up; nothing is lost.
  open("e");
  EXPECT_EQ(entries(files_), (QStringList{"e", "c", "a", "b", "d"}));
}

TEST_F(RecentFilesTest, LoadBringsBackTheStoredFiles) {
  for (const char* p : {"/x/1", "/x/2", "/x/3"}) open(QLatin1String(p));
  QMenu other;
  // A second menu with fresh items shows what is restored from the stored values alone.
  const RecentItems again = modRecent::addRecentItems(&other, "mnuRecent", "mnuSeparator2");
  modRecent::LoadRecentFiles(again);
  modRecent::ShowRecentFiles(again);
  EXPECT_EQ(entries(again), (QStringList{"/x/3", "/x/2", "/x/1", "", ""}));
  EXPECT_EQ(shown(again), "+++--");
  EXPECT_TRUE(again.separator->isVisible());
  // A window's own items are found by their names.
  const RecentItems found = modRecent::itemsOf(other, "mnuRecent", "mnuSeparator2");
  EXPECT_EQ(found.items, again.items);
  EXPECT_EQ(found.separator, again.separator);
}

}  // namespace

namespace {
// A long path is shortened in the middle for the menu, keeping the file's
// name; the entry, the stored value and the tooltip keep it whole.
TEST_F(RecentFilesTest, LongPathsAreShortenedForDisplayOnly) {
  // The path runs far beyond 70 characters because of the 300-character folder name.
  const QString path = QStringLiteral("/home/user/") + QString(300, QLatin1Char('d')) +
                       QStringLiteral("/R&D notes/integrals of the week.rtf");
  open(path);
  QAction* item = files_.items[0];
  EXPECT_EQ(modRecent::entry(item), path);
  EXPECT_EQ(stored().first(), path);
  EXPECT_EQ(item->toolTip(), path);
  EXPECT_TRUE(menu_.toolTipsVisible());
  const QString shown = item->text();
  // The menu text is at most 70 characters long. It keeps the start and the file name, doubles the
  // ampersand, and marks the cut with "...".
  EXPECT_LE(shown.size(), 70);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/user/ddd")));
  EXPECT_TRUE(shown.endsWith(QStringLiteral("R&&D notes/integrals of the week.rtf")));
  EXPECT_TRUE(shown.contains(QStringLiteral("...")));
  // A short path is shown whole, without shortening.
  open(QStringLiteral("/short.rtf"));
  EXPECT_EQ(files_.items[0]->text(), QStringLiteral("/short.rtf"));
}
}  // namespace
