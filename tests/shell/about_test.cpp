// The About box: modal, scrolling, closed by its timer or a click.
#include "shell/frmabout.h"
#include "shell/help.h"
#include "support/testsupport.h"

#include <QAction>
#include <QTest>
#include <QTimer>

#include <climits>

namespace {

class AboutTest : public WindowTest {
 protected:
  // Runs the popup item "About"; returns when the box is gone. A box still open
  // after ten seconds fails the test and is closed.
  void runAbout() {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      ADD_FAILURE() << "the About box did not close";
      Forms::unload<frmAbout>();
    });
    guard.start(10000);
    QAction* about = Forms::get<Help>().findChild<QAction*>(QStringLiteral("mnuabout"));
    ASSERT_NE(about, nullptr);
    about->trigger();
  }
};

TEST_F(AboutTest, ScrollsModallyAndClosesItselfAtTheFirstTick) {
  struct {
    bool open = false, modal = false, frameless = false, ticking = false;
    int top = INT_MIN, inner = 0;
  } seen;
  QTimer::singleShot(600, [&seen] {
    frmAbout* f = Forms::ifLoaded<frmAbout>();
    if (!f) return;
    seen.open = f->isVisible();
    seen.modal = f->isModal();
    seen.frameless = f->windowFlags().testFlag(Qt::FramelessWindowHint);
    seen.ticking = f->Timer1->isActive() && f->Timer1->interval() == 1000;
    seen.top = f->textRect().top();
    seen.inner = f->picScroll->contentsRect().height();
  });
  runAbout();
  EXPECT_TRUE(seen.open);
  EXPECT_TRUE(seen.modal);
  EXPECT_TRUE(seen.frameless);
  EXPECT_TRUE(seen.ticking);
  // The text started just below the picture area and has been rising.
  EXPECT_LT(seen.top, seen.inner);
  EXPECT_GT(seen.top, 0);
  EXPECT_FALSE(Forms::isLoaded<frmAbout>());
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(AboutTest, AClickOnTheTextOrTheBoxClosesItEarlier) {
  // Each run is a fresh box with its own timer.
  for (const char* target : {"picScroll", "frmAbout"}) {
    SCOPED_TRACE(target);
    bool timerStillRunning = false, closedByClick = false;
    QTimer::singleShot(200, [&timerStillRunning, &closedByClick, target] {
      frmAbout* f = Forms::ifLoaded<frmAbout>();
      if (!f) return;
      timerStillRunning = f->Timer1->isActive();
      QWidget* w = qstrcmp(target, "picScroll") == 0 ? f->picScroll : f;
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() - 5));
      closedByClick = !Forms::isLoaded<frmAbout>();
    });
    runAbout();
    EXPECT_TRUE(timerStillRunning);
    EXPECT_TRUE(closedByClick);
    EXPECT_FALSE(Forms::isLoaded<frmAbout>());
  }
}

TEST_F(AboutTest, CreditTextIsOurOwnTenLines) {
  const QStringList lines = frmAbout::creditText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines.first(), "Orvalis");
  EXPECT_TRUE(lines.contains("Built by the Orvalis team"));
  EXPECT_EQ(lines.last(), QString(22, QLatin1Char('.')));
}

// The box's one-pixel frame goes all round it, along the top and sides of
// the scrolling area too.
TEST_F(AboutTest, FrameGoesAllRound) {
  frmAbout& f = Forms::get<frmAbout>();
  const QImage shot = f.grab().toImage();
  const QColor frame =
      shot.pixelColor(0, shot.height() / 2 + 40);  // the left edge, below the text area
  EXPECT_EQ(shot.pixelColor(shot.width() - 1, shot.height() - 30), frame);
  for (const QPoint p : {QPoint(shot.width() / 2, 0), QPoint(0, 10), QPoint(shot.width() - 1, 10),
                         QPoint(shot.width() / 2, shot.height() - 1)})
    EXPECT_EQ(shot.pixelColor(p), frame) << p.x() << "," << p.y();
  Forms::unload<frmAbout>();
}

}  // namespace
