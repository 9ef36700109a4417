// Labels on Graph Mode's plot: the label frame frmText, where the text, its
// angle, font, colour and transparency are set; the floating box picMCRBox
// that the user drags over the plot; and the rotated print into the plot.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QWidget>

class frmFunc;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;

// The floating label box: its mouse events go to the labels.
class LabelBox : public QWidget {
  Q_OBJECT

 public:
  LabelBox(QWidget* parent, class PlotLabels* labels);
  QString text;
  QFont font;
  QColor fore = Qt::black;
  QColor back;
  // Its place in the window and its size, in twips.
  QPoint at;
  QSize extent;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  PlotLabels* labels_;
};

class PlotLabels : public QObject {
  Q_OBJECT

 public:
  explicit PlotLabels(frmFunc* window);

  void Command3_Click();
  void cmdLabel_Click();
  void cmdTextCancel_Click();
  void cmdFont_Click();
  void cmdBoja_Click();
  void Check1_Click();
  void txtAngle_Change();
  void VsbPtrnNo_Change();
  // Button: 1 left, 2 right (in MouseMove the buttons held, added up); X and
  // Y in twips in the box.
  void picMCRBox_MouseDown(int Button, float X, float Y);
  void picMCRBox_MouseMove(int Button, float X, float Y);
  void daLabele();
  void neLabel();
  void RotateText(double angle, const QString& text);

  QGroupBox* frmText = nullptr;
  QTextEdit* Text2 = nullptr;
  QLineEdit* txtAngle = nullptr;
  QSpinBox* VsbPtrnNo = nullptr;
  QCheckBox* Check1 = nullptr;
  LabelBox* picMCRBox = nullptr;
  // The plot's text settings: font, colour, transparency.
  QFont plotFont;
  QColor plotFore = Qt::black;
  bool plotTransparent = true;

 private:
  void ShowLabelPreview();
  // The label box's text, its long lines whole.
  QString labelText() const;
  frmFunc* w_;
  bool fontShown_ = false;  // the Font dialog was shown: it opens on the last choice
};
