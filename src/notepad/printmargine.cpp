/*
 * Holds the print margins as texts in hidden QLineEdits, direct children of the notepad, named by
 * kBoxNames. makeBoxes creates or reuses them and resets each to "1". ReadMargins parses them into
 * the four shared values that print uses.
 */
#include "notepad/printmargine.h"

#include "common/runtime.h"
#include "notepad/mathpad.h"

#include <QLineEdit>

namespace PrintMargine {

// One inch each until ReadMargins first finds the boxes.
double MarginLeft = 1;
double MarginRight = 1;
double MarginTop = 1;
double MarginBottom = 1;

std::array<QLineEdit*, kSides> makeBoxes(QWidget* window) {
  std::array<QLineEdit*, kSides> boxes{};
  for (int i = 0; i < kSides; ++i) {
    QLineEdit* b = box(window, static_cast<Side>(i));
    // Reuses a box that already exists, so a second call creates no duplicate, though it still
    // resets the text.
    if (!b) {
      b = new QLineEdit(window);
      b->setObjectName(QString::fromLatin1(kBoxNames[i]));
      b->hide();
    }
    b->setText(QStringLiteral("1"));
    boxes[i] = b;
  }
  return boxes;
}

QLineEdit* box(const QWidget* window, Side side) {
  // Looks only among direct children, so a like-named box deeper in the window is not found.
  return window ? window->findChild<QLineEdit*>(QString::fromLatin1(kBoxNames[side]),
                                                Qt::FindDirectChildrenOnly)
                : nullptr;
}

double Inches(const QString& text) {
  QString s = text;
  const QChar sign = rt::decimalSign();
  // Makes the decimal sign a point before parsing, so "1,50" becomes "1.50".
  if (sign != u'.') s.replace(sign, u'.');
  return rt::ReadNumber(s);
}

void ReadMargins() {
  MathPad* pad = Forms::ifLoaded<MathPad>();
  if (!pad) return;
  double* values[kSides] = {&MarginLeft, &MarginRight, &MarginTop, &MarginBottom};
  for (int i = 0; i < kSides; ++i)
    if (QLineEdit* b = box(pad, static_cast<Side>(i))) *values[i] = Inches(b->text());
}

}  // namespace PrintMargine
