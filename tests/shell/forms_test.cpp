/*
 * Tests the Forms registry of default window instances and the SkinnedWindow look. Forms::get
 * builds a window once, runs its load step and hands back the same hidden object until it is
 * unloaded. Unloading goes through the window's Form_Unload step, which can cancel it. The
 * per-type Vars live apart from the widgets, so they survive unloading, and only resetAll clears
 * them. frmProbe counts its loads in its Vars and lets a static flag refuse unloading. The later
 * tests check the gradient background, the right-button popup on the bare body, and image buttons
 * that swap faces.
 */
#include "shell/forms.h"
#include "shell/skin.h"

#include "testsupport.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

// A window that counts its load steps and reaches back to itself while loading.
class frmProbe : public SkinnedWindow {
 public:
  // The per-type variable block that Forms::vars<frmProbe>() hands out. loads counts load steps,
  // and memory shows whether a value outlives unloading.
  struct Vars {
    int loads = 0;
    double memory = 0;
  };
  // With a 210×269 window, a button at 10..50 × 10..40 and a label at 60..120 × 10..30, the point
  // (150, 200) used by the right-click test falls on bare body and not on a control.
  frmProbe() : SkinnedWindow(QStringLiteral("frmProbe")) {
    resize(210, 269);
    auto* b = new QPushButton(QStringLiteral("key"), this);
    b->setObjectName(QStringLiteral("cmdKey"));
    b->setGeometry(10, 10, 40, 30);
    auto* l = new QLabel(QStringLiteral("label"), this);
    l->setObjectName(QStringLiteral("lblCaption"));
    l->setGeometry(60, 10, 60, 20);
  }
  // The count goes through Vars, so it keeps going across unloads: 1 after the first get, 2 after
  // get following unload. paintGradient fills the persistent image that the gradient test reads.
  void Form_Load() override {
    ++Forms::vars<frmProbe>().loads;
    // Reaching the own default instance during the load step gives this one.
    reentered = &Forms::get<frmProbe>() == this;
    paintGradient();
  }
  // With Cancel set, both Forms::unload and close() report failure and the window stays loaded.
  void Form_Unload(bool& Cancel) override { Cancel = refuseUnload; }
  bool reentered = false;
  // It is static, so the tests can set it without an instance and every frmProbe sees it. A test
  // that sets it must clear it again, or later unloads in the same run are refused.
  static inline bool refuseUnload = false;
};

// A plain window without variables of its own.
class frmOther : public Form {
 public:
  // Has no Vars. It only serves to show that loading frmProbe loads no other type.
  frmOther() : Form(QStringLiteral("frmOther")) {}
};

class FormsTest : public WindowTest {};

}  // namespace

TEST_F(FormsTest, DefaultInstanceLoadsOnceHiddenAndKeepsVarsAcrossUnload) {
  EXPECT_FALSE(Forms::isLoaded<frmProbe>());
  EXPECT_FALSE(Forms::isVisible<frmProbe>());
  EXPECT_FALSE(Forms::isLoaded<frmProbe>()) << "visibility must not load";

  // The first get builds the window, runs Form_Load and returns it hidden. The second get at the
  // EXPECT_EQ returns the same object without loading again.
  frmProbe& f = Forms::get<frmProbe>();
  EXPECT_TRUE(Forms::isLoaded<frmProbe>());
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(f.reentered);
  EXPECT_EQ(&Forms::get<frmProbe>(), &f);
  EXPECT_EQ(Forms::vars<frmProbe>().loads, 1);
  EXPECT_EQ(f.objectName(), "frmProbe");

  Forms::vars<frmProbe>().memory = 42;
  Forms::show<frmProbe>();
  EXPECT_TRUE(Forms::isVisible<frmProbe>());
  Forms::hide<frmProbe>();
  EXPECT_FALSE(Forms::isVisible<frmProbe>());
  EXPECT_TRUE(Forms::isLoaded<frmProbe>());

  // A QPointer turns null when its widget is deleted. flushDeletes runs any deferred deletion
  // before the check, so the check sees whether unloading destroyed the widgets.
  QPointer<frmProbe> old(&f);
  EXPECT_TRUE(Forms::unload<frmProbe>());
  EXPECT_FALSE(Forms::isLoaded<frmProbe>());
  Forms::flushDeletes();
  EXPECT_TRUE(old.isNull()) << "unloading destroys the widgets";
  EXPECT_EQ(Forms::vars<frmProbe>().memory, 42) << "variables outlive unloading";

  // get after unload builds a fresh window and runs Form_Load again, so loads becomes 2 while
  // memory still holds 42.
  Forms::get<frmProbe>();
  EXPECT_EQ(Forms::vars<frmProbe>().loads, 2) << "a new load runs the load step again";
  EXPECT_FALSE(Forms::isLoaded<frmOther>());
}

TEST_F(FormsTest, UnloadStepCanCancelAndCloseGoesThroughIt) {
  frmProbe& f = Forms::show<frmProbe>();
  frmProbe::refuseUnload = true;
  EXPECT_FALSE(Forms::unload<frmProbe>());
  // close() passes through the same unload step, so it also returns false while refuseUnload is
  // set.
  EXPECT_FALSE(f.close());
  EXPECT_TRUE(Forms::isLoaded<frmProbe>());
  // The flag is cleared before the close that should succeed, and also so that later tests are not
  // refused.
  frmProbe::refuseUnload = false;
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(Forms::isLoaded<frmProbe>());
}

// resetAll drops the loaded window and the Vars together, so memory goes from 7 back to its
// default 0.
TEST_F(FormsTest, ResetForgetsWindowsAndVars) {
  Forms::get<frmProbe>();
  Forms::vars<frmProbe>().memory = 7;
  Forms::resetAll();
  EXPECT_FALSE(Forms::isLoaded<frmProbe>());
  EXPECT_EQ(Forms::vars<frmProbe>().memory, 0);
}

// The gradient keeps red at 50 and raises blue from 0 on the top row to 255 on the bottom row. At
// row h/2 blue is therefore about half way, 128, within 2 for rounding.
TEST_F(FormsTest, GradientBandsRunFromDarkRedToBlue) {
  frmProbe& f = Forms::get<frmProbe>();
  const QImage& img = f.persistentImage();
  ASSERT_FALSE(img.isNull());
  const int h = img.height();
  EXPECT_EQ(img.pixelColor(5, 0), QColor(50, 0, 0));
  EXPECT_EQ(img.pixelColor(img.width() - 1, h - 1), QColor(50, 0, 255));
  const QColor mid = img.pixelColor(100, h / 2);
  EXPECT_EQ(mid.red(), 50);
  EXPECT_NEAR(mid.blue(), 128, 2);
  EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(FormsTest, RightButtonOnBodyRaisesPopupButNotOnControls) {
  frmProbe& f = Forms::show<frmProbe>();
  std::vector<QString> raisedFor;
  // The handler is static and receives the window the popup was raised for. This one records that
  // window's name instead of opening a menu.
  SkinnedWindow::setBodyPopupHandler(
      [&](SkinnedWindow* w, QPoint) { raisedFor.push_back(w->objectName()); });
  QTest::mouseClick(&f, Qt::RightButton, {}, QPoint(150, 200));
  ASSERT_EQ(raisedFor.size(), 1u);
  EXPECT_EQ(raisedFor[0], "frmProbe");
  // On a label or a button: nothing.
  QTest::mouseClick(f.findChild<QLabel*>("lblCaption"), Qt::RightButton);
  QTest::mouseClick(f.findChild<QPushButton*>("cmdKey"), Qt::RightButton);
  EXPECT_EQ(raisedFor.size(), 1u);
  // The lambda captures the local vector by reference, so the handler is removed before the vector
  // goes out of scope.
  SkinnedWindow::setBodyPopupHandler(nullptr);
}

TEST_F(FormsTest, ImageButtonSwapsFacesAndNeverTakesFocus) {
  frmProbe& f = Forms::show<frmProbe>();
  // Two hidden images hold the normal and pressed faces. attachFaces lets the visible button show
  // the pressed one while the mouse is down and the normal one afterwards.
  auto* normal = new Image(QStringLiteral("im1c"), &f);
  auto* pressed = new Image(QStringLiteral("im1cd"), &f);
  normal->setPicture(drawKeyFace("a", FaceStyle::Normal, QSize(28, 11), QColor(90, 60, 200)));
  pressed->setPicture(drawKeyFace("a", FaceStyle::Pressed, QSize(28, 11), QColor(90, 60, 200)));
  normal->hide();
  pressed->hide();
  auto* button = new Image(QStringLiteral("imc"), &f);
  button->setGeometry(10, 100, 28, 11);
  button->setPicture(normal->Picture());
  button->show();
  attachFaces(button, normal, pressed);
  int clicks = 0;
  QObject::connect(button, &Image::clicked, [&] { ++clicks; });

  auto* key = f.findChild<QPushButton*>("cmdKey");
  // Focus is first put on cmdKey. The button's NoFocus policy is then checked after a full click.
  key->setFocus();
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
  // Comparing cacheKey checks that the button shows the very picture of the pressed face, not just
  // one that looks alike.
  EXPECT_EQ(button->Picture().cacheKey(), pressed->Picture().cacheKey());
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(button->Picture().cacheKey(), normal->Picture().cacheKey());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);

  // Pressed, then released elsewhere: the normal face returns with the mouse-up,
  // and no click.
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
  // (200, 200) lies outside the 28×11 button, so the release restores the face but emits no click;
  // clicks stays 1.
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(button->Picture().cacheKey(), normal->Picture().cacheKey());
  EXPECT_EQ(clicks, 1);

  // showNormalFace resets a button left pressed.
  button->setPicture(pressed->Picture());
  // showNormalFace puts the normal face back even though no mouse event came.
  showNormalFace(button);
  EXPECT_EQ(button->Picture().cacheKey(), normal->Picture().cacheKey());
}
