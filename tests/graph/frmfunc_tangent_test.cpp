// Graph Mode's tangents: the Draw Tangent command and its point dialog, the
// tangent line built by the Integral window's service and drawn in the
// tangent colour, its failure paths, and the live tangent over the plot.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/runtime.h"
#include "graph/evaluatorcurve.h"
#include "graph/frmfunc.h"
#include "graph/frmunesit.h"
#include "graph/livetangent.h"
#include "integral/frmintegral.h"
#include "testsupport.h"

namespace {

class GraphTangent : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    rt::setDecimalSign(QLatin1Char('.'));
  }
  void TearDown() override {
    rt::setDecimalSign(QChar());
    WindowTest::TearDown();
  }
  frmFunc &g() { return Forms::get<frmFunc>(); }
  frmunesit &dialog() { return Forms::get<frmunesit>(); }
  void draw(const char *y, const char *x = "K") {
    g().txtX->setText(QString::fromLatin1(x));
    g().txtY->setText(QString::fromLatin1(y));
    g().cmdDraw_Click();
    g().finishDraw();
  }
  // Draw Tangent, then the point typed into the dialog and OK; the tangent
  // line's draw is run to its end.
  void tangentAt(const QString &point) {
    QTest::mouseClick(g().cmdtangenta, Qt::LeftButton);
    ASSERT_TRUE(dialog().isVisible());
    dialog().Text1->setText(point);
    QTest::mouseClick(dialog().Command1, Qt::LeftButton);
    g().finishDraw();
  }
  QColor tangentColor() { return g().lblBoja2->palette().color(QPalette::Window); }
  int pixels(const QColor &c) {
    const QImage &img = g().picture();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == c;
    return n;
  }
};

TEST_F(GraphTangent, CommandChecksTheFunctionFirst) {
  frmFunc &w = g();
  EXPECT_EQ(w.cmdtangenta->toolTip(), " Draw Tangent (Key T) ");
  w.txtY->setText(QString());
  QTest::mouseClick(w.cmdtangenta, Qt::LeftButton);
  EXPECT_EQ(boxes_.last().prompt, "Draw function first.");
  EXPECT_EQ(boxes_.last().icon(), vbInformation);
  EXPECT_EQ(boxes_.last().title, "Orvalis");
  EXPECT_FALSE(Forms::isLoaded<frmunesit>());

  w.txtY->setText(QStringLiteral("SinK"));
  w.txtX->setText(QStringLiteral("CosK"));
  QTest::mouseClick(w.cmdtangenta, Qt::LeftButton);
  EXPECT_EQ(boxes_.last().prompt, "This option is available only for \nY = f (K), where X = K .");
  EXPECT_EQ(boxes_.last().title, "Tangent");
  EXPECT_FALSE(Forms::isLoaded<frmunesit>());

  // A lower-case k is a y = f(K) curve too; the T key runs the command.
  w.txtX->setText(QStringLiteral("k"));
  boxes_.clear();
  QTest::keyClick(w.txtY, Qt::Key_T);
  EXPECT_TRUE(boxes_.shown().empty());
  frmunesit &d = dialog();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.windowTitle(), "Use right mouse click or enter value for X");
  EXPECT_EQ(d.Label1->text(), "Tangent to the function\nY = SinK\nthrough the point:");
  EXPECT_EQ(d.Text1->text(), "0");
  EXPECT_EQ(d.Command1->text(), "OK");
  EXPECT_EQ(d.Command2->text(), "Cancel");
  EXPECT_EQ(w.txtY->text(), "SinK") << "nothing drawn yet";
}

TEST_F(GraphTangent, TangentLineIsDrawnInTheTangentColour) {
  frmFunc &w = g();
  draw("K^2");
  const QColor graph = w.lblBoja->palette().color(QPalette::Window);
  const int curve = pixels(graph);
  ASSERT_GT(curve, 0);
  EXPECT_EQ(pixels(tangentColor()), 0);

  tangentAt(QStringLiteral("1"));
  EXPECT_EQ(w.txtY->text(), "2*K - 1");
  EXPECT_EQ(w.windowTitle(), "Graph Mode  Y = 2*K - 1 for X = K");
  EXPECT_EQ(dialog().Text1->text(), "1");
  EXPECT_FALSE(dialog().isVisible());
  // The line y = 2x - 1 over the parabola: it touches it at (1, 1), pixel (218, 178).
  EXPECT_GT(pixels(tangentColor()), 100);
  EXPECT_EQ(w.picture().pixelColor(218, 178), tangentColor());
  EXPECT_EQ(w.picture().pixelColor(208, 198), tangentColor()) << "(0.5, 0)";
  EXPECT_GT(pixels(graph), curve / 2) << "the parabola stays";
  // The service worked on the hidden Integral window.
  frmIntegral &service = Forms::get<frmIntegral>();
  EXPECT_FALSE(service.isVisible());
  EXPECT_EQ(service.Text8->text(), "1");
  EXPECT_EQ(service.Text11->text(), "2");
  EXPECT_EQ(service.Text9->text(), "1");

  // The next draw is in the graph colour again.
  const int tangent = pixels(tangentColor());
  draw("K");
  EXPECT_LE(pixels(tangentColor()), tangent);
  EXPECT_EQ(w.picture().pixelColor(98, 298), graph) << "y = x at x = -5";
}

TEST_F(GraphTangent, PointDialogAnswers) {
  frmFunc &w = g();
  const struct {
    const char *function, *point, *shown, *line;
  } cases[] = {
      {"K^2", "-1", "-1", "-2*K - 1"},  // a negative point
      {"K^2", "0", "0", "0*K + 0"},
      {"K^2", "3/2", "1.5", "3*K - 2.25"},
      {"SinK", "pi/2", "1.5707963267949", "0*K + 1"},
      {"SinK", "Pi(1)", "3.14159265358979", "-1*K + 3.141593"},
      {"K^2", "e", "2.71828182845905", "5.436564*K - 7.389057"},
      {"K^2", "e(1)", "2.71828182845905", "5.436564*K - 7.389057"},
      {"2*K", "exp(0)", "1", "2*K + 0"},
  };
  for (const auto &c : cases) {
    draw(c.function);
    boxes_.clear();
    tangentAt(QString::fromLatin1(c.point));
    EXPECT_TRUE(boxes_.shown().empty()) << c.point;
    EXPECT_EQ(dialog().Text1->text(), c.shown) << c.point;
    EXPECT_EQ(w.txtY->text(), c.line) << c.function << " at " << c.point;
  }
}

TEST_F(GraphTangent, NothingIsDrawnWhereThePointOrTheValueFails) {
  frmFunc &w = g();
  // The evaluator rejects the point: its message, then nothing.
  for (const char *point : {"1+", "Sqr(-1)", "x"}) {
    draw("K^2");
    boxes_.clear();
    tangentAt(QString::fromLatin1(point));
    EXPECT_FALSE(boxes_.shown().empty()) << point;
    EXPECT_EQ(w.txtY->text(), "K^2") << point;
    EXPECT_FALSE(w.DrawBusy()) << point;
    EXPECT_EQ(pixels(tangentColor()), 0) << point;
  }
  // A good tangent first, so that nothing of it is left for the next.
  draw("SqrK");
  tangentAt(QStringLiteral("4"));
  EXPECT_EQ(w.txtY->text(), "0.25*K + 1");
  ASSERT_GT(pixels(tangentColor()), 0);
  // The function has no value (or no finite slope) at the point: nothing drawn.
  for (const char *point : {"-1", "0"}) {
    w.cmdClear_Click();
    draw("SqrK");
    tangentAt(QString::fromLatin1(point));
    EXPECT_EQ(w.txtY->text(), "SqrK") << point;
    EXPECT_FALSE(w.DrawBusy()) << point;
    EXPECT_EQ(pixels(tangentColor()), 0) << point;
  }
}

TEST_F(GraphTangent, CancelAndEnter) {
  frmFunc &w = g();
  draw("K^2");
  QTest::mouseClick(w.cmdtangenta, Qt::LeftButton);
  dialog().Text1->setText(QStringLiteral("2"));
  QTest::mouseClick(dialog().Command2, Qt::LeftButton);
  EXPECT_FALSE(dialog().isVisible());
  EXPECT_EQ(dialog().Text1->text(), "0");
  EXPECT_EQ(w.txtY->text(), "K^2");
  EXPECT_FALSE(w.DrawBusy());

  QTest::mouseClick(w.cmdtangenta, Qt::LeftButton);
  dialog().Text1->setText(QStringLiteral("2"));
  QTest::keyClick(dialog().Text1, Qt::Key_Return);
  w.finishDraw();
  EXPECT_EQ(w.txtY->text(), "4*K - 4");
}

TEST_F(GraphTangent, LiveTangentFollowsTheRightButton) {
  frmFunc &w = g();
  ASSERT_NE(w.findChild<QWidget *>(QStringLiteral("Line1")), nullptr);
  ASSERT_NE(w.findChild<QWidget *>(QStringLiteral("Line2")), nullptr);
  EXPECT_TRUE(w.Line1->isHidden());
  EXPECT_EQ(w.Line1->BorderColor(), QColor(128, 0, 0));
  EXPECT_EQ(w.Line2->BorderColor(), QColor(255, 0, 0));
  EXPECT_EQ(w.pDraw->contextMenuPolicy(), Qt::PreventContextMenu);
  w.show();
  draw("SinK");

  // The right button over the plot (pixel 218 of the drawing area, inside a
  // border of 2): a move with the same arguments.
  QTest::mousePress(w.pDraw, Qt::RightButton, {}, QPoint(220, 180));
  ASSERT_FALSE(w.Line1->isHidden());
  Evaluator ev;
  EvaluatorCurve curve(ev, QStringLiteral("SinK"), QStringLiteral("K"));
  const QLineF expected = LiveTangentAt(PlotScale{}, 218, curve)->segment;
  EXPECT_NEAR(w.Line1->X1(), expected.x1(), 1e-4);
  EXPECT_NEAR(w.Line1->Y1(), expected.y1(), 1e-4);
  EXPECT_NEAR(w.Line1->X2(), expected.x2(), 1e-4);
  EXPECT_NEAR(w.Line1->Y2(), expected.y2(), 1e-4);
  EXPECT_TRUE(w.Line1->geometry().contains(QPointF(expected.center() + QPointF(2, 2)).toPoint()));
  EXPECT_FALSE(w.Line2->isHidden());
  EXPECT_EQ(w.Line2->line(), QLineF(218, 0, 218, 396));
  EXPECT_EQ(w.LblChart->text(), "   x = 1, y = 1");
  QTest::mouseRelease(w.pDraw, Qt::RightButton, {}, QPoint(220, 180));
  EXPECT_TRUE(w.Line1->isHidden());
  EXPECT_TRUE(w.Line2->isHidden());
  EXPECT_EQ(w.LblChart->text(), "   x = 1, y = 1") << "the readout stays";

  // A move without buttons only updates the readout; at the origin it reads 0.
  w.pDraw_MouseMove(0, 0, 198, 198);
  EXPECT_EQ(w.LblChart->text(), "   x = 0, y = 0");
  EXPECT_TRUE(w.Line1->isHidden());
  // The left button draws no tangent.
  w.pDraw_MouseDown(1, 0, 218, 178);
  EXPECT_TRUE(w.Line1->isHidden());
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(GraphTangent, LiveTangentWhereTheFunctionFails) {
  frmFunc &w = g();
  draw("SqrK");
  w.pDraw_MouseDown(2, 0, 218, 178);
  EXPECT_FALSE(w.Line1->isHidden());
  w.pDraw_MouseMove(2, 0, 188, 150);
  EXPECT_TRUE(w.Line1->isHidden()) << "no tangent where the root has no value";
  EXPECT_FALSE(w.Line2->isHidden());
  EXPECT_EQ(w.Line2->line(), QLineF(188, 0, 188, 396));
  EXPECT_EQ(w.LblChart->text(), "   x = -0.5, y = 2.4");
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(GraphTangent, ParametricCurveTellsOncePerPress) {
  frmFunc &w = g();
  draw("SinK", "CosK");
  w.LblChart->setText(QString());
  w.pDraw_MouseDown(2, 0, 218, 178);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.last().prompt,
            "This option is available only for \ny = f(k) ,  where   x = k .\n"
            "Set x = k and draw function first.");
  EXPECT_EQ(boxes_.last().icon(), vbInformation);
  EXPECT_EQ(w.LblChart->text(), "") << "no readout after the message";
  w.pDraw_MouseMove(2, 0, 219, 178);
  w.pDraw_MouseMove(2, 0, 220, 178);
  EXPECT_EQ(boxes_.shown().size(), 1u);
  EXPECT_TRUE(w.Line1->isHidden());
  w.pDraw_MouseUp(2, 0, 220, 178);
  w.pDraw_MouseDown(2, 0, 220, 178);
  EXPECT_EQ(boxes_.shown().size(), 2u) << "a new press tells again";
  // Without the right button the readout goes on.
  w.pDraw_MouseMove(0, 0, 218, 178);
  EXPECT_EQ(w.LblChart->text(), "   x = 1, y = 1");
}

TEST_F(GraphTangent, NothingMovesWhileADrawRuns) {
  frmFunc &w = g();
  draw("SinK");
  w.LblChart->setText(QString());
  w.txtY->setText(QStringLiteral("K"));
  w.cmdDraw_Click();
  ASSERT_TRUE(w.DrawBusy());
  w.pDraw_MouseDown(2, 0, 218, 178);
  EXPECT_TRUE(w.Line1->isHidden());
  EXPECT_EQ(w.LblChart->text(), "");
  w.finishDraw();
}

}  // namespace
