// The windows' own fonts as the screen shows them.
#include "calculators/form1.h"
#include "graph/frmunesit.h"
#include "shell/forms.h"
#include "testsupport.h"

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

}  // namespace
