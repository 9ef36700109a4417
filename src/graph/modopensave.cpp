/*
 * Small rules for Graph Mode's plot labels, plus one LabelState shared by all callers through
 * state().
 */
#include "graph/modopensave.h"

#include "common/runtime.h"

namespace modopensave {

LabelState& state() {
  // The state is built on first use and shared by every caller.
  static LabelState s;
  return s;
}

QString LabelText(const QString& y, const QString& x) {
  if (y.isEmpty()) return QString();
  if (x == QLatin1String("K"))
    return QStringLiteral("Y = ") + rt::ReplaceAll(y, QStringLiteral("K"), QStringLiteral("X"));
  return QStringLiteral("Y = ") + y + QStringLiteral(" for X = ") + x;
}

double Angle(const QString& text) { return rt::ReadNumber(text); }

bool AngleAllowed(double angle) { return angle >= -180 && angle <= 180; }

// A 45-degree angle gives -450.
int Escapement(double angle) { return int(rt::RoundHalfEven(-10 * angle)); }

int Weight(bool bold) { return bold ? 600 : 200; }

// A size of 10 points gives 16 pixels.
int FontHeight(double points) { return int(rt::RoundHalfEven(points * 8 / 5)); }

QPoint Clamp(QPoint p, int width, int height) {
  if (p.x() < kPlotLeft) p.setX(2500);
  if (p.x() > kPlotLeft + kPlotSize - width) p.setX(kPlotLeft + kPlotSize - width);
  if (p.y() < kPlotTop) p.setY(kPlotTop);
  if (p.y() > 6700 - height) p.setY(6700);
  return p;
}

// 6000 twips of plot map to 397 pixels: a box at 5460 twips prints at x 198.5.
float PrintX(int boxLeft) { return float(boxLeft - kPlotLeft) * 397 / 6000; }
float PrintY(int boxTop) { return float(boxTop - kPlotTop) * 397 / 6000; }

}  // namespace modopensave
