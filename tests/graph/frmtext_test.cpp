// Labels turned on Graph Mode's plot: the letters turn with the line of text,
// in the window's default face (a bitmap face, turned in an outline face) as
// in a face the Font dialog gives, in the picture that is shown, printed and
// saved.
#include "graph/frmtext.h"
#include "graph/frmfunc.h"
#include "graph/modopensave.h"
#include "platform/commondialog.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <random>

#include "testsupport.h"

namespace {

// The direction of the pixels that differ between two pictures: the principal
// axis of their positions, in degrees clockwise on the screen from the x axis.
double inkAxis(const QImage& before, const QImage& after, int* pixels) {
  double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      if (after.pixel(x, y) == before.pixel(x, y)) continue;
      n += 1;
      sx += x;
      sy += y;
      sxx += double(x) * x;
      syy += double(y) * y;
      sxy += double(x) * y;
    }
  *pixels = int(n);
  if (n == 0) return 0;
  const double mx = sx / n, my = sy / n;
  const double cxx = sxx / n - mx * mx, cyy = syy / n - my * my, cxy = sxy / n - mx * my;
  return 0.5 * std::atan2(2 * cxy, cxx - cyy) * 180 / M_PI;
}

// How far two directions of lines lie apart, in degrees (0 to 90).
double apart(double a, double b) { return std::fabs(std::remainder(a - b, 180.0)); }

class TurnedLabels : public WindowTest {
 protected:
  // Puts a label into the middle of the plot, turned by the angle; returns
  // the direction of its ink in the plot as it is printed and saved.
  double insert(const QString& text, double angle, int* pixels) {
    frmFunc& w = Forms::get<frmFunc>();
    PlotLabels& l = *w.Labels;
    w.cmdClear_Click();
    const QImage before = w.plotCopy();
    w.Command3_Click();
    l.Text2->setPlainText(text);
    l.txtAngle->setText(QString::number(angle));
    l.cmdLabel_Click();
    // The middle of the plot, so that a text turned any way stays inside.
    l.picMCRBox->at = QPoint(modopensave::kPlotLeft + 2400, modopensave::kPlotTop + 2400);
    l.daLabele();
    return inkAxis(before, w.plotCopy(), pixels);
  }
};

TEST_F(TurnedLabels, LettersTurnWithTheirLine) {
  frmFunc& w = Forms::show<frmFunc>();
  const QFont windowFace = w.Labels->plotFont;
  // The window's face is drawn from its bitmaps at its size: it cannot turn
  // its own letters, an outline face turns them.
  ASSERT_EQ(QFontInfo(windowFace).family(), "MS Sans Serif");
  ASSERT_EQ(QFontInfo(fonts::turnable(windowFace, 30)).family(), "Tahoma");
  QFont arial(QStringLiteral("Arial"), 12);
  arial.setBold(true);
  std::mt19937 random(20240611);
  std::vector<double> angles = {30, 90, -45, 180};
  for (int i = 0; i < 8; ++i) angles.push_back(std::uniform_int_distribution<>(-180, 180)(random));
  for (const QFont& face : {windowFace, arial}) {
    w.Labels->plotFont = face;
    for (const double angle : angles) {
      const std::string where = face.family().toStdString() + " at " + std::to_string(angle);
      int pixels = 0;
      // A line of underscores lies along the angle ...
      const double line = insert(QString(12, QLatin1Char('_')), angle, &pixels);
      ASSERT_GT(pixels, 30) << where;
      EXPECT_LT(apart(line, angle), 3.0) << where << ": the line lies at " << line;
      // ... and an upright bar across it: the letter itself turns.
      const double bar = insert(QStringLiteral("|"), angle, &pixels);
      ASSERT_GT(pixels, 5) << where;
      EXPECT_LT(apart(bar, angle + 90), 12.0) << where << ": the bar stands at " << bar;
    }
  }
}

// The label Font dialog opens on the labels' face, Arial, shown as the face
// of its metrics that it resolves to; later it opens on the last choice.
TEST_F(TurnedLabels, FontDialogOpensOnArial) {
  frmFunc& w = Forms::show<frmFunc>();
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(), "Liberation Sans");
  CommonDialog::setPresenter(nullptr);
  const auto shownFace = [&w] {
    QString shown;
    QTimer::singleShot(0, [&shown] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      if (auto* fonts = dialog->findChild<QFontDialog*>()) shown = fonts->currentFont().family();
      dialog->close();
    });
    w.Labels->cmdFont_Click();
    return shown;
  };
  EXPECT_EQ(shownFace(), "Liberation Sans");
  EXPECT_EQ(w.CD1->Font.family(), "Arial");
  w.CD1->Font.setFamily(QStringLiteral("Tahoma"));
  EXPECT_EQ(shownFace(), "Tahoma");
}

}  // namespace
