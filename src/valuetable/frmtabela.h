// The Value Table window: one formula tabulated over a range with a chosen
// step and number of decimals, every value from the evaluator control; the
// table can be handed to the notepad, copied or cleared. Graph Mode writes its
// Y formula into Text1 before it shows the window.
#pragma once

#include <functional>
#include <memory>

#include "evaluator/evaluator.h"
#include "orveval/formulacontrol.h"
#include "shell/skin.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class LongWork;
namespace valuetable {
class TableRun;
}

class frmTabela : public SkinnedWindow {
  Q_OBJECT

 public:
  frmTabela();
  ~frmTabela() override;
  void Form_Unload(bool& Cancel) override;

  // Commands.
  void Image7_Click();    // Calculate Table: checks the input, then Command1_Click
  void Command1_Click();  // reduces the range boxes, then CalculateTable
  void CalculateTable();
  void Image10_Click();  // Save Table: hands the table to the notepad
  void Image8_Click();   // Clear Table
  void Image9_Click();   // Copy to Clipboard
  void Image5_Click();   // minimise
  void Image6_Click();   // close (unload)

  // The table text as the box holds it (lines separated by line feeds).
  QString tableText() const;
  // True while a table is computed (in slices; Esc stops it).
  bool calculating() const;
  // Computes the rest of a running table at once (tests).
  void finishTableNow();

  orveval::FormulaControl& Evaluator1() { return *control_; }

  // Inputs and the table.
  QGroupBox* Frame1 = nullptr;
  QLineEdit* Text1 = nullptr;  // the formula
  QLabel* Label1 = nullptr;
  QLineEdit* txtdole = nullptr;  // Xmin
  QLabel* Label2 = nullptr;
  QLineEdit* txtgore = nullptr;  // Xmax
  QLabel* Label3 = nullptr;
  QComboBox* Combo1 = nullptr;  // step
  QLabel* Label4 = nullptr;
  QComboBox* txtDec = nullptr;  // decimals
  QTextEdit* Text2 = nullptr;   // the table
  // Hidden work boxes: the formula being worked on, the normalised formula,
  // and the normaliser's fields (second formula, find and replace texts).
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QLineEdit* Text3a = nullptr;
  QLineEdit* Text15 = nullptr;
  QLineEdit* Text16 = nullptr;
  QPushButton* Command1 = nullptr;  // hidden "Calculate"
  // Chrome: command buttons, caption strip with its hot spots, title, faces.
  Image* Image7 = nullptr;
  Image* Image10 = nullptr;
  Image* Image8 = nullptr;
  Image* Image9 = nullptr;
  Image* Image1 = nullptr;
  Image* Image5 = nullptr;
  Image* Image6 = nullptr;
  QLabel* Label16 = nullptr;
  Image* Image2 = nullptr;
  Image* Image3 = nullptr;
  Image* Image4 = nullptr;
  Image* Image11 = nullptr;
  Image* Image12 = nullptr;
  Image* Image13 = nullptr;
  Image* Image14 = nullptr;
  Image* Image15 = nullptr;
  Image* Image16 = nullptr;
  Image* Image17 = nullptr;
  Image* Image18 = nullptr;

 private:
  void setTableText(const QString& text);
  // Shows the table made and tells how it ended.
  void showTable();

  std::unique_ptr<orveval::FormulaControl> control_;
  std::unique_ptr<valuetable::TableRun> run_;
  LongWork* work_ = nullptr;
  Evaluator evaluator_;  // reduces the range boxes
};
