// The windows' own fonts as the screen shows them.
#include "calculators/form1.h"
#include "graph/frmunesit.h"
#include "platform/fonts.h"
#include "shell/forms.h"
#include "testsupport.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include <functional>

#include <gtest/gtest.h>

namespace {

class WindowFonts : public WindowTest {};

// The controls drawn in MS Sans Serif, regular and bold, and how they were
// drawn when the face had its 13-pixel bitmap alone (the pictures of data/).
const struct ControlCase {
  const char* picture;
  std::function<QWidget*()> control;
} kControls[] = {
    {"frmunesit", [] { return &Forms::show<frmunesit>(); }},
    {"Form1_Label2",
     [] {
       auto* l = Forms::show<Form1>().findChild<QLabel*>(QStringLiteral("Label2"));
       l->show();
       return l;
     }},
};

TEST_F(WindowFonts, ControlsInMsSansSerifLookAsTheyDid) {
  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(c.picture);
    QWidget* w = c.control();
    const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString path = QStringLiteral(":/windowfonts/%1.png").arg(QLatin1String(c.picture));
    const QImage before = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(shown, before);
  }
}

// The Font dialog offers MS Sans Serif's regular style as "Regular" and any
// size; its bitmaps stay the sizes they were drawn for (8, 10 and 12 points,
// cells of 13, 16 and 20 pixels) and outlines draw every other size.
TEST_F(WindowFonts, MsSansSerifHasARegularStyleAndEverySize) {
  const QString family = QStringLiteral("MS Sans Serif");
  EXPECT_EQ(QFontDatabase::styles(family),
            (QStringList{"Regular", "Bold", "Italic", "Bold Italic"}));
  const QList<int> listed = QFontDatabase::pointSizes(family, QStringLiteral("Regular"));
  for (int size : {8, 9, 10, 12, 24, 48}) EXPECT_TRUE(listed.contains(size)) << size;
  const struct {
    double points;
    int cell;  // of a strike; 0 for outlines
  } sizes[] = {{8, 13}, {8.25, 13}, {9, 0}, {10, 16}, {12, 20}, {14, 0}, {24, 0}, {48, 0}};
  for (const auto& c : sizes)
    for (bool bold : {false, true}) {
      QFont f = fonts::design(family, c.points, bold);
      const bool outlines = fonts::turnable(f, 30) == f;
      EXPECT_EQ(QFontInfo(f).family(), family);
      EXPECT_EQ(outlines, c.cell == 0) << c.points;
      if (c.cell) EXPECT_EQ(QFontMetrics(f).height(), c.cell) << c.points;
      // A cell asked for is the cell given, a strike's where it has one.
      EXPECT_EQ(QFontMetrics(fonts::withCellHeight(f, 20)).height(), 20) << c.points;
    }
}

}  // namespace
