// The state and rules of the labels printed onto Graph Mode's plot: the text
// offered from the formulas, the rotation angle, the rotated font's numbers,
// where the floating label box may stand and where its text lands.
#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>

namespace modopensave {

// Label-pending flag (-1 from Insert Label until Cancel or the insertion),
// the label's text colour (&H00BBGGRR) and the drag anchor in the box (twips).
struct LabelState {
  float TextSW = 0;
  std::int64_t LabelColour = 0;
  float LabelDragX = 0, LabelDragY = 0;
};
LabelState& state();

// The text offered for a label: "Y = " and the Y formula with every "K" made
// "X" when the X formula is exactly "K"; otherwise "Y = Y for X = X"; nothing
// without a Y formula.
QString LabelText(const QString& y, const QString& x);

// The angle a text sets (its leading number), and whether it is allowed.
double Angle(const QString& text);
bool AngleAllowed(double angle);

// The rotated font's escapement (tenths of a degree, clockwise on screen for
// a positive angle), weight and height in plot pixels for a size in points.
int Escapement(double angle);
int Weight(bool bold);
int FontHeight(double points);

// The plot's place in the window, in twips.
constexpr int kPlotLeft = 2460, kPlotTop = 960, kPlotSize = 6000;

// Where the box may stand, checked in order on its current place (twips).
QPoint Clamp(QPoint topLeft, int width, int height);
// The plot's print position for the box's top left corner (twips): plot pixels.
float PrintX(int boxLeft);
float PrintY(int boxTop);

}  // namespace modopensave
