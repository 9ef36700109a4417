// The mode popups of the hidden holder Help and the help launcher.
#include "shell/help.h"
#include "calculators/form1.h"
#include "calculators/frmcomplex.h"
#include "evaluator/frmtast.h"
#include "graph/frmfunc.h"
#include "notepad/mathpad.h"
#include "platform/desktop.h"
#include "shell/modhelp.h"
#include "support/testsupport.h"
#include "valuetable/frmtabela.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QUrl>

#include <functional>
#include <map>

namespace {

// Records what the desktop was asked to open instead of opening it.
class OpenRecorder : public QObject {
  Q_OBJECT

 public:
  // Registers this object as the handler for file URLs, so a request to open a local file calls
  // open() here instead of going to the desktop. The destructor removes the handler, so it does
  // not outlive the recorder.
  OpenRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~OpenRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QList<QUrl> opened;

 public slots:
  // Must be a slot, because QDesktopServices calls the handler by its method name. That is also
  // why the class has Q_OBJECT and the file includes its moc output.
  void open(const QUrl& url) { opened << url; }
};

class HelpTest : public WindowTest {
 protected:
  // Clears any body popup handler left behind, such as the one Help::install sets in the
  // right-button test, so later tests start without it.
  void TearDown() override {
    SkinnedWindow::setBodyPopupHandler(nullptr);
    WindowTest::TearDown();
  }

  // Looks up a popup item by its object name among Help's children; get loads the hidden Help
  // holder if needed. ASSERT_NE returns only from this helper, not from the calling test.
  static void trigger(const char* item) {
    QAction* a = Forms::get<Help>().findChild<QAction*>(QLatin1String(item));
    ASSERT_NE(a, nullptr) << item;
    a->trigger();
  }

  // The cases table names windows as strings, so this map turns a name into the matching typed
  // show call. at() throws for any name outside the four listed, so only these windows can be a
  // source or an "other".
  static void show(const QString& window) {
    static const std::map<QString, std::function<void()>> shows = {
        {QStringLiteral("Form1"), [] { Forms::show<Form1>(); }},
        {QStringLiteral("frmComplex"), [] { Forms::show<frmComplex>(); }},
        {QStringLiteral("frmTast"), [] { Forms::show<frmTast>(); }},
        {QStringLiteral("frmFunc"), [] { Forms::show<frmFunc>(); }},
    };
    shows.at(window)();
  }

  // "visible", "hidden" (loaded) or "unloaded", found by the window's name.
  static std::string state(const QString& window) {
    // Flushing first keeps windows that were unloaded but not yet deleted from being counted as
    // hidden.
    Forms::flushDeletes();
    // Windows are found by objectName, which each window sets to its class name.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == window) return w->isVisible() ? "visible" : "hidden";
    return "unloaded";
  }

  // The Evaluator window's controls the popup uses: the window's own once it
  // has them, else minimal stand-ins.
  template <class T>
  static T* evaluatorControl(const char* name) {
    frmTast& t = Forms::get<frmTast>();
    T* w = t.findChild<T*>(QLatin1String(name));
    if (!w) {
      w = new T(&t);
      w->setObjectName(QLatin1String(name));
    }
    return w;
  }
};

// Items of a popup as "name:caption", separators as "-".
std::vector<std::string> itemsOf(QMenu* m) {
  // Also checks that every action is visible and enabled, so a hidden or greyed item fails the
  // test even when its place in the list is right.
  std::vector<std::string> r;
  for (QAction* a : m->actions()) {
    EXPECT_TRUE(a->isVisible() && a->isEnabled());
    r.push_back(a->isSeparator() ? "-" : (a->objectName() + ':' + a->text()).toStdString());
  }
  return r;
}

TEST_F(HelpTest, PopupsHoldTheirItemsInOrder) {
  Help& h = Forms::get<Help>();
  EXPECT_FALSE(h.isVisible());
  // The object name is checked on its own, since itemsOf reports only the names of the actions.
  EXPECT_EQ(h.mnuhelp2->objectName(), "mnuhelp2");
  EXPECT_EQ(itemsOf(h.mnuhelp2),
            (std::vector<std::string>{"mnupad2:MathPad", "-", "mnicompl2:Complex Mode",
                                      "mnugraph2:Graph Mode", "mnueval2:Evaluator", "-",
                                      "mnuht2:Help", "-", "mnuabout:About", "-", "mnuexit:Exit"}));
  EXPECT_EQ(h.mnuhelpcomplex->objectName(), "mnuhelpcomplex");
  EXPECT_EQ(itemsOf(h.mnuhelpcomplex),
            (std::vector<std::string>{"mnupad3:MathPad", "-", "muadv3:Advanced Mode",
                                      "mnugraph3:Graph Mode", "mnueval1:Evaluator", "-",
                                      "mnuhelp:Help", "-", "mnuexit3:Exit"}));
  EXPECT_EQ(h.mnueval->objectName(), "mnueval");
  EXPECT_EQ(itemsOf(h.mnueval),
            (std::vector<std::string>{"mnupadev:MathPad", "-", "mniadev:Advanced Mode",
                                      "mnicomev:Complex Mode", "mnigraphev:Graph Mode",
                                      "mnutable:Value Table", "-", "mnicopyres:Copy Result",
                                      "mnicopyexpr:Copy Expression", "mnupasteev:Paste Expression",
                                      "-", "mnuhev:Help", "-", "mnuexev:Exit"}));
}

TEST_F(HelpTest, RightButtonOnTheBodyPopsUpTheWindowsMenu) {
  Help::install();
  SkinnedWindow body(QStringLiteral("Form1"));
  body.resize(120, 120);
  body.show();
  // Installing alone does not load Help; the first right-button press on a body does.
  EXPECT_FALSE(Forms::isLoaded<Help>());  // loaded by the first popup
  QTest::mousePress(&body, Qt::RightButton, {}, QPoint(60, 60));
  ASSERT_TRUE(Forms::isLoaded<Help>());
  // The Form1 menu is shown while its holder Help itself stays hidden.
  EXPECT_TRUE(Forms::get<Help>().mnuhelp2->isVisible());
  EXPECT_FALSE(Forms::get<Help>().isVisible());
  // Closed again so the next cases start with every menu hidden.
  Forms::get<Help>().mnuhelp2->hide();

  // Each mode window its own menu; other windows none.
  const struct {
    const char* window;
    // A pointer to the Help member that should be open, or nullptr when no menu is expected.
    QMenu* Help::*menu;
  } cases[] = {{"frmComplex", &Help::mnuhelpcomplex},
               {"frmTast", &Help::mnueval},
               {"frmTabela", nullptr},
               {"frmFunc", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    // A plain SkinnedWindow carrying only the mode window's name, so the menu chosen here depends
    // on the object name alone.
    SkinnedWindow w(QLatin1String(c.window));
    Help::popupFor(&w, QPoint(10, 10));
    Help& h = Forms::get<Help>();
    for (QMenu* m : {h.mnuhelp2, h.mnuhelpcomplex, h.mnueval}) {
      // A menu must be visible exactly when the case names one and it is that one. Every menu is
      // hidden afterwards for the next case.
      EXPECT_EQ(m->isVisible(), c.menu && m == h.*c.menu) << m->objectName().toStdString();
      m->hide();
    }
  }
}

// What each mode, notepad, table and Exit item does to the windows.
TEST_F(HelpTest, ItemsShowHideAndUnloadByTheWindowsRules) {
  const struct {
    const char* item;
    const char* source;  // shown first: the window whose popup it is
    const char* other;   // shown as well, or null
    const char* target;  // visible afterwards, or null
    const char* sourceAfter;
    // The expected rise of endCount() caused by the item.
    int ends;
  } cases[] = {
      // keypad calculator: hide Form1, show the target
      {"mnupad2", "Form1", nullptr, "MathPad", "visible", 0},
      {"mnicompl2", "Form1", nullptr, "frmComplex", "hidden", 0},
      {"mnugraph2", "Form1", nullptr, "frmFunc", "hidden", 0},
      {"mnueval2", "Form1", nullptr, "frmTast", "hidden", 0},
      {"mnuexit", "Form1", "frmFunc", "frmFunc", "hidden", 0},
      {"mnuexit", "Form1", "frmComplex", nullptr, "visible", 1},
      // complex calculator: hide frmComplex, show the target; Exit always ends
      {"mnupad3", "frmComplex", nullptr, "MathPad", "visible", 0},
      {"muadv3", "frmComplex", nullptr, "Form1", "hidden", 0},
      {"mnugraph3", "frmComplex", nullptr, "frmFunc", "hidden", 0},
      {"mnueval1", "frmComplex", nullptr, "frmTast", "hidden", 0},
      {"mnuexit3", "frmComplex", "frmFunc", nullptr, "visible", 1},
      // Evaluator window: show the target, then unload frmTast
      {"mnupadev", "frmTast", nullptr, "MathPad", "visible", 0},
      {"mniadev", "frmTast", nullptr, "Form1", "unloaded", 0},
      {"mnicomev", "frmTast", nullptr, "frmComplex", "unloaded", 0},
      {"mnigraphev", "frmTast", nullptr, "frmFunc", "unloaded", 0},
      {"mnutable", "frmTast", nullptr, "frmTabela", "visible", 0},
      {"mnuexev", "frmTast", "frmFunc", "frmFunc", "unloaded", 0},
      {"mnuexev", "frmTast", "Form1", nullptr, "visible", 1},
  };
  // Exit from Form1 depends on what else is open. With frmFunc shown, Form1 is hidden, frmFunc
  // stays visible and no end is counted. With frmComplex shown, endCount rises by 1 and Form1
  // stays visible.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " with " + c.source +
                 (c.other ? std::string(" + ") + c.other : ""));
    // Each case starts with no window loaded and no leftover variables.
    Forms::resetAll();
    // Ends are measured as a difference, so counts from earlier cases do not matter.
    const int endsBefore = endCount();
    show(QLatin1String(c.source));
    if (c.other) show(QLatin1String(c.other));
    trigger(c.item);
    if (c.target) { EXPECT_EQ(state(QLatin1String(c.target)), "visible"); }
    EXPECT_EQ(state(QLatin1String(c.source)), c.sourceAfter);
    EXPECT_EQ(endCount() - endsBefore, c.ends);
  }
  // None of the eighteen cases may show a message box.
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(HelpTest, HelpItemsWithoutAHelpFileDoNothing) {
  // The test depends on the help file being absent beside the test executable. The ASSERT stops
  // here if it is present, instead of letting the items open it.
  ASSERT_FALSE(QFileInfo::exists(modHelp::helpFile()));
  OpenRecorder desktop;
  for (const char* item : {"mnuht2", "mnuhelp", "mnuhev"}) trigger(item);
  EXPECT_TRUE(desktop.opened.isEmpty());
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_EQ(endCount(), 0);
}

TEST_F(HelpTest, HelpFileIsTheExecutablesOrvalisChm) {
  // The path is the application directory joined with a fixed file name, independent of the
  // working directory.
  EXPECT_EQ(modHelp::helpFile(), QCoreApplication::applicationDirPath() + "/Orvalis.chm");
}

TEST_F(HelpTest, ShowHtmlHelpOpensOnlyAnExistingPlainFile) {
  QDir d(dir_.path());
  // Each temporary QFile creates an empty file when opened for writing and closes it at the end of
  // the statement.
  QFile(d.filePath("Orvalis.chm")).open(QIODevice::WriteOnly);
  QFile(d.filePath(".hidden.chm")).open(QIODevice::WriteOnly);
  d.mkdir("folder.chm");
  OpenRecorder desktop;
  // A missing file, a hidden file and a directory with a matching suffix each return false, and
  // none of them reaches the desktop.
  EXPECT_FALSE(modHelp::ShowHtmlHelp(d.filePath("missing.chm"), nullptr, 0));
  EXPECT_FALSE(modHelp::ShowHtmlHelp(d.filePath(".hidden.chm"), nullptr, 0));
  EXPECT_FALSE(modHelp::ShowHtmlHelp(d.filePath("folder.chm"), nullptr, 0));
  EXPECT_TRUE(desktop.opened.isEmpty());
  // Only the plain, existing file is handed on, once, as a local-file URL.
  EXPECT_TRUE(modHelp::ShowHtmlHelp(d.filePath("Orvalis.chm"), nullptr, 0));
  ASSERT_EQ(desktop.opened.size(), 1);
  EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(d.filePath("Orvalis.chm")));
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(HelpTest, CopyItemsPutTheEvaluatorsTextsOnTheClipboard) {
  auto* result = evaluatorControl<QLabel>("lbrezultat");
  auto* text1 = evaluatorControl<QLineEdit>("Text1");
  text1->setText(QStringLiteral("2*3.1415"));
  result->setText(QStringLiteral("6.283"));
  trigger("mnicopyres");
  EXPECT_EQ(desktop::clipboardText(), "6.283");
  trigger("mnicopyexpr");
  EXPECT_EQ(desktop::clipboardText(), "2*3.1415");
  // An empty result leaves the empty text on the clipboard.
  result->clear();
  trigger("mnicopyres");
  EXPECT_EQ(desktop::clipboardText(), "");
  EXPECT_TRUE(Forms::isLoaded<frmTast>());
}

TEST_F(HelpTest, PasteExpressionReplacesTheSelectionOfText1) {
  auto* text1 = evaluatorControl<QLineEdit>("Text1");
  text1->setText(QStringLiteral("Sin(30)+1"));
  // Start 4 and length 2 select "30" in "Sin(30)+1", so pasting "45" gives "Sin(45)+1".
  text1->setSelection(4, 2);
  desktop::setClipboardText(QStringLiteral("45"));
  trigger("mnupasteev");
  EXPECT_EQ(text1->text(), "Sin(45)+1");
  // Without text on the clipboard the selection is removed.
  text1->setSelection(4, 2);
  desktop::clearClipboard();
  trigger("mnupasteev");
  EXPECT_EQ(text1->text(), "Sin()+1");
}

}  // namespace

#include "help_test.moc"
