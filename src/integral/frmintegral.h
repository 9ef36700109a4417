// The Integral/Derivative window: the definite integral and the average value
// of a function over a range, the first derivative at a point, an integral
// preview drawn while the evaluator control integrates, and the tangent-line
// service that Graph Mode runs on the same (often hidden) window.
#pragma once

#include <QImage>
#include <functional>
#include <memory>

#include "orveval/formulacontrol.h"
#include "shell/skin.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmIntegral : public SkinnedWindow {
  Q_OBJECT

 public:
  frmIntegral();
  ~frmIntegral() override;
  void Form_Load() override;
  void Form_Unload(bool& Cancel) override;

  // The evaluator control of the loaded window (from formula::newEngine).
  orveval::FormulaControl& Evaluator1() { return *evaluator1_; }

  // The 43 names of the Functions list, in the order the load step adds them.
  static const QStringList& FunctionNames();

  // Calculations (the Click procedures of the buttons kept out of sight).
  void cmdIntegral_Click();  // integral of Text4 over the range into Text10
  void cmdsrednja_Click();   // average value of Text4 over the range into Text10
  void Command3_Click();     // derivative of Text7 at Text8 into Text11
  void Command1_Click();     // value of Text3 into Text9
  void Evaluator1_PreviewPoint(double x, double y);

  // Tangent-line service for Graph Mode.
  void ktox();   // every "K" of Text13 becomes "x"
  void zam();    // rewrites Text13 once
  void tanga();  // builds the tangent at Text14 into Text19 and Text12
  void xtok();   // Text12 in K, into Graph Mode's Y formula
  void Command4_Click();
  void cmdtangenta_Click();
  void cmdreplall_Click();
  void Command2_Click();
  // The window's formula rewriting: Text13 in place.
  void NormalizeFormula();

  // Input procedures.
  void C1_Click();
  void Check1_Click();
  void Check2_Click();
  void Text4_Click();
  void Text7_Click();
  void imint_Click() { cmdIntegral_Click(); }
  void imdiff_Click() { Command3_Click(); }
  void ims_Click() { cmdsrednja_Click(); }
  void immini_Click();
  void Image7_Click();
  void Form_MouseMove();

  // The preview: strokes drawn since the last integral or average.
  const QImage& previewPicture() const { return preview_; }

  // Visible controls.
  QFrame* Frame1 = nullptr;
  Image* Image1 = nullptr;
  QLabel* Label10 = nullptr;
  Image* immini = nullptr;
  Image* Image7 = nullptr;
  Image* imc = nullptr;
  QLabel* Label3 = nullptr;
  QCheckBox* Check1 = nullptr;
  QLineEdit* Text4 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* txtmax = nullptr;  // captioned "min"
  QLabel* Label2 = nullptr;
  QLineEdit* txtmin = nullptr;  // captioned "max"
  QLabel* lblintg = nullptr;
  QLabel* lblavg = nullptr;
  QLineEdit* Text10 = nullptr;
  QLabel* Label8 = nullptr;
  QCheckBox* Check2 = nullptr;
  QLineEdit* Text7 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Text8 = nullptr;
  QLabel* Label11 = nullptr;
  QLineEdit* Text11 = nullptr;
  QComboBox* C1 = nullptr;
  Image* imcopy = nullptr;
  Image* imint = nullptr;
  Image* imdiff = nullptr;
  Image* ims = nullptr;
  QFrame* Shape1 = nullptr;
  QLabel* Label5 = nullptr;
  QFrame* Line1 = nullptr;
  QFrame* Line2 = nullptr;

  // Out of the user's sight.
  QPushButton* cmdIntegral = nullptr;
  QPushButton* cmdsrednja = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* cmdtangenta = nullptr;
  QPushButton* cmdreplall = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command4 = nullptr;
  QLineEdit* Text13 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text9 = nullptr;
  QLineEdit* Text12 = nullptr;
  QLineEdit* Text14 = nullptr;
  QLineEdit* Text19 = nullptr;
  QLineEdit* txtX = nullptr;
  QLineEdit* txtk = nullptr;
  QLineEdit* Text15 = nullptr;
  QLineEdit* Text16 = nullptr;
  Image* imintg = nullptr;
  Image* imintd = nullptr;
  Image* imdiffg = nullptr;
  Image* imdiffd = nullptr;
  Image* imsg = nullptr;
  Image* imsd = nullptr;
  Image* imcm = nullptr;
  Image* imcmin = nullptr;
  Image* imclose = nullptr;

 public slots:
  // Items of the Copy popup kept by Graph Mode's menu holder.
  void mhucopy1_Click();
  void mnucopy2_Click();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The integral (average false) or the average of Text4 over the range into Text10.
  void rangeCommand(bool average);
  void imcopy_MouseDown(int button, QPoint globalPos);
  void connectCopyMenu();
  void clearPreview();
  void setBusy(bool busy);
  void markLabels(const QColor& integralColor, const QColor& averageColor);
  void copyResult(QLineEdit* box);

  std::unique_ptr<orveval::FormulaControl> evaluator1_;
  QImage preview_;
  bool busy_ = false;
  // Selections of the two function boxes, kept while the Functions list has the focus.
  struct Selection {
    int start = -1;
    int length = 0;
  };
  Selection sel4_, sel7_;
};
