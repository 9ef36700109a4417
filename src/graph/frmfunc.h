// Graph Mode. Until the plotter itself is built this window carries what the
// other windows use of it: the formula boxes, the exponent-fraction fields
// and the pen-colour hooks.
#pragma once

#include "shell/skin.h"

#include <QColor>

class QLineEdit;
class QLabel;

class frmFunc : public SkinnedWindow {
  Q_OBJECT

 public:
  frmFunc();
  void Form_Load() override;

  // Pen colour hooks: the colour the plot draws the curve in becomes the axes
  // colour (Boje2) or the graph colour of the swatch lblBoja (Boje3).
  void Boje2();
  void Boje3();
  QColor penColor() const { return penColor_; }

  // Selects the Y entry of the function-entry keypad.
  void digniga();

  // Captions of the fraction flag and the keypad's fraction label. Set them
  // through these: like the fraction text boxes, every change is copied into
  // the Evaluator window's fields of the same names.
  void setLblY3(const QString& caption);
  void setLblImenilac(const QString& caption);

  // Formula boxes.
  QLineEdit* txtY = nullptr;
  QLineEdit* txtX = nullptr;
  // Exponent-fraction context: numerator, numerator for a negative exponent,
  // denominator and the "OK" flag, and the keypad's fraction label.
  QLineEdit* txtY3 = nullptr;
  QLineEdit* txtY2 = nullptr;
  QLineEdit* txtImenilac = nullptr;
  QLabel* lblY3 = nullptr;
  QLabel* lblImenilac = nullptr;
  // Graph colour swatch and the keypad's entry label ("Y" or "X").
  QLabel* lblBoja = nullptr;
  QLabel* lblxy = nullptr;
  QColor axesColor{0, 0, 0};

 private:
  QColor penColor_;
};
