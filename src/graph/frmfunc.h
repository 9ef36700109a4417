// Graph Mode: the plotting window. A borderless window with a menu bar of
// labels, the plot pDraw (a persistent picture of 396 x 396 pixels inside a
// sunken border), the buttons beside it and the function entry: the Y and X
// formula fields, the Functions list and the keypad. Hidden fields hold the
// keypad's state and the exponent-fraction context that the evaluator reads.
//
// A draw runs in short timer slices, so the window stays live; while a draw
// exists (DrawBusy) the commands that would change its ground do nothing.
#pragma once

#include <QColor>
#include <QPointer>
#include <functional>
#include <memory>

#include "evaluator/evaluator.h"
#include "graph/examples/examplecurves.h"
#include "graph/functionentry.h"
#include "graph/historylog.h"
#include "graph/plotengine.h"
#include "graph/plotline.h"
#include "shell/skin.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class EvaluatorCurve;
class HistoryView;
class CommonDialog;
class PlotLabels;

// The plot box: shows the persistent picture inside its border.
class PlotBox : public QWidget {
  Q_OBJECT

 public:
  PlotBox(const QString& name, QWidget* parent);
  PlotImage picture;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class frmFunc : public SkinnedWindow {
  Q_OBJECT

 public:
  frmFunc();
  ~frmFunc() override;
  void Form_Load() override;
  void Form_Unload(bool& Cancel) override;

  // ---- the plot ----
  void cmdDraw_Click();
  void cepaj() { cmdDraw_Click(); }
  // The Y formula at K and the X formula at K and Y, from the last draw's copies.
  double F(double K);
  double F2(double K, double Y);
  int evaluationError() const { return PlotEvaluator.error(); }
  void DrawLines();
  void cmdDrawCage_Click();
  void Redraw() { cmdDrawCage_Click(); }
  void cmdClear_Click();
  void Clearwith();
  void Zum();
  void Zumiraj();
  // The zoom presets and fine zoom of the Graph menus.
  void mnuzoomin_Click();
  void mnuzoomout_Click();
  void mnudef_Click();
  void mnufinzoom_Click();
  // Appends the drawn formulas to the function history.
  void funcSave();
  // Reads the whole history file into the history box.
  void showHistory();

  bool DrawBusy() const { return run_ != nullptr; }
  bool GraphDrawn() const { return graphDrawn_; }
  double ZoomFactor() const { return scale_.zoom; }
  // The persistent picture of the plot.
  const QImage& picture() const;
  // Runs the current draw to its end at once (tests, print and save copies).
  void finishDraw();
  // Stops a running draw; nothing of it is recorded.
  void stopDraw();

  // ---- function entry ----
  void cmdSymbol_Click(int Index);
  void cmdStepen_Click();
  void C1_Click();
  void cmdbrisi_Click();
  void optAlign_Click(int Index);
  void cmdEval_Click();
  void cmdrad_Click();
  // Selects the Y entry of the keypad.
  void digniga();
  // Contracts the powers of K in txtYs.
  void Zamenisve();
  static QString ReplaceAll(const QString& SourceString, const QString& ReplaceThis,
                            const QString& WithThis);
  const FunctionEntry& entry() const { return entry_; }

  // ---- frame ----
  void imclose_Click();
  void immini_Click();
  void imhelp_Click();
  void Label1_Click();
  void Label4_Click();
  void Label5_Click();
  // The Examples menu: an item's command, by the item's name with or without
  // "_Click" (hides the live tangent, empties the fraction fields, runs the
  // zoom preset and the example's procedure), and a procedure by name (its own
  // zoom where it has one, the field writes, the Draw command). While a draw
  // runs, neither does anything; false for an unknown name.
  bool runExampleItem(const QString& name);
  bool runExampleProcedure(const QString& name);
  void Label6_Click();
  void Command2_Click();
  void Command1_Click();
  void Analiza();

  // ---- tangent line and live tangent ----
  void cmdtangenta_Click();
  // Draws the tangent at the point of the point dialog.
  void unesix();
  // The mouse over the plot: Button 1 left, 2 right, 4 middle; X, Y in the plot's pixels.
  void pDraw_MouseDown(int Button, int Shift, float X, float Y);
  void pDraw_MouseMove(int Button, int Shift, float X, float Y);
  void pDraw_MouseUp(int Button, int Shift, float X, float Y);

  // Pen colour hooks: the colour the plot draws the curve in becomes the axes
  // colour (Boje2) or the graph colour of the swatch lblBoja (Boje3).
  void Boje2();
  void Boje3();
  QColor penColor() const { return penColor_; }

  // ---- menu commands (frmfunc_menus.cpp) ----
  // Restores recent function Index (1..5) into the fields and draws it.
  void mnuRecent_Click(int Index);
  void mnuclhistory_Click();
  void mnucomp_Click();
  void mnytable_Click();
  void mnuback_Click();
  void mnuglavno_Click();
  void mnuhelpt_Click();
  void mnuonline_Click();

  // ---- colours, printing, saving, history (frmfunc_colours.cpp) ----
  // The colour dialog for 0 grid, 1 axes, 2 graph, 3 background.
  void Boje(int target);
  // The default colours.
  void Glavno();
  // The tangent's pen and back to the graph's.
  void Boje4();
  void Boje5();
  void Stampaj();
  void PodesiPrnt();
  void Sav1();
  static bool FileExists(const QString& fileName);
  void PrintLog2();
  // The Change Colors popup at a point, then the four colours stored.
  void Command4_MouseDown(QPoint globalPos);
  void Command5_MouseDown(QPoint globalPos);
  void Command6_Click() { Sav1(); }
  // The four colours into the settings.
  void SaveColours();
  // What print and save put out: the plot with its frame lines and the
  // lines shown inside it.
  QImage plotCopy();
  CommonDialog* CD1 = nullptr;
  QColor plotBackColor() const { return backColor_; }

  // ---- labels on the plot (frmtext.cpp) ----
  void Command3_Click();
  void inslab() { Command3_Click(); }
  void daLabele();
  void neLabel();
  PlotLabels* Labels = nullptr;

  // Captions of the fraction flag and the keypad's fraction label. Set them
  // through these: like the fraction text boxes, every change runs the entry's
  // change steps and is copied into the Evaluator window's fields.
  void setLblY3(const QString& caption);
  void setLblImenilac(const QString& caption);

  // Formula boxes.
  QLineEdit* txtY = nullptr;
  QLineEdit* txtX = nullptr;
  QLineEdit* txtYs = nullptr;
  // Exponent-fraction context and the keypad's state labels.
  QLineEdit* txtY3 = nullptr;
  QLineEdit* txtY2 = nullptr;
  QLineEdit* txtImenilac = nullptr;
  QLabel* lblY3 = nullptr;
  QLabel* lblImenilac = nullptr;
  QLabel* lblxy = nullptr;
  QLabel* lblstepen = nullptr;
  QLabel* lblZagrada = nullptr;
  QLabel* lblconv = nullptr;
  QLabel* lblzm = nullptr;
  // Colour holders: graph, grid, axes, tangent.
  QLabel* lblBoja = nullptr;
  QLabel* lblgrid = nullptr;
  QLabel* lblosa = nullptr;
  QLabel* lblBoja2 = nullptr;
  QColor axesColor{0, 0, 0};

  PlotBox* pDraw = nullptr;
  QLabel* lblcap = nullptr;
  QLabel* lblPerCent = nullptr;
  QLabel* LblChart = nullptr;
  QComboBox* C1 = nullptr;
  QLineEdit* Text1 = nullptr;
  // The function history under its label "Drawn Functions".
  QLabel* lblhistory = nullptr;
  HistoryView* rtb = nullptr;
  PlotLine* Line1 = nullptr;  // the live tangent
  PlotLine* Line2 = nullptr;  // the pointer's vertical line
  QPushButton* cmdtangenta = nullptr;
  QPushButton* cmdDraw = nullptr;
  QPushButton* cmdZoom = nullptr;
  QPushButton* cmdClear = nullptr;
  QPushButton* cmdDrawCage = nullptr;
  QRadioButton* optAlign[2] = {};

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void bodyPopup(QPoint globalPos) override;

 private:
  void buildFrame();
  void buildPlot();
  void buildEntry();
  void buildHidden();
  void buildTangent();
  void connectMenus();
  void connectExampleMenus();
  examples::Write exampleWriter();
  // Connects the commands of the menu holder and builds the output buttons.
  void connectCommands();
  void buildOutputButtons();
  void readColours();
  void setColourHolder(QWidget* holder, std::int64_t value);
  void installEndGuard();
  void Form_Activate();
  QLineEdit* targetField() const;
  void focusTarget();
  void syncSelection();
  void keypadWrite(const std::function<void()>& write);
  void showField(FunctionEntry::Field f, const QString& text);
  void HideFrameLines();
  void clearPicture();
  void setZoomText(const QString& text);
  void lblzm_Change();
  void setZoomMarks(const char* preset);
  void drawSlice();
  void endDraw(bool normal);
  void popupAt(const char* menuName, int leftTwips, int topTwips);
  QLabel* hiddenLabel(const char* name, const QString& text);
  QLineEdit* hiddenText(const char* name, const QString& text);

  Evaluator PlotEvaluator;
  FunctionEntry entry_;
  PlotScale scale_;
  QColor gridColor_, penColor_;
  QColor backColor_;
  // The colour numbers of background, graph, grid and axes as last set.
  std::int64_t backNo_ = 9747613, penNo_ = 16711680, gridNo_ = -2147483638LL, axesNo_ = 0;
  bool graphDrawn_ = false;
  QString yFormula_, xFormula_;
  DrawFields drawn_;
  HistoryLog history_;
  std::unique_ptr<EvaluatorCurve> curve_;
  std::unique_ptr<PlotRun> run_;
  QTimer* drawTimer_ = nullptr;
  QString pendingCaption_;
  // The live tangent's last point, value and slope.
  double TangentX = 0, TangentY = 0, TangentSlope = 0;
  bool parametricTold_ = false;  // the parametric message of this right-button press
  QFrame* frameLines_[4] = {};
  QLabel* Label1 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  Image* imcapt = nullptr;
  Image* imform = nullptr;
};
