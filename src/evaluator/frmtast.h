// The Evaluator window: an expression, a value for X or K, and the result in
// a display strip. Its hidden fields hold the window's exponent-fraction
// context, and its result label is where every successful evaluation with
// messages is shown while the window is visible.
#pragma once

#include "evaluator/evaluator.h"
#include "shell/skin.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class frmTast : public SkinnedWindow {
  Q_OBJECT

 public:
  frmTast();
  void Form_Load() override;
  void Form_Unload(bool& Cancel) override;

  // The 45 entries of the Functions list, in their order.
  static const QStringList& FunctionsList();

  // Commands (also reached from the mode popup and the Paste popup).
  void Command5_Click();  // Evaluate
  void Command6_Click();  // Replace argument
  void cmdrad_Click();    // Convert Deg to Rad
  void Command1_Click();  // Copy Result
  void Command3_Click();  // Clear All
  void Command2_Click();  // Exit
  void Command8_Click();  // Value Table
  void boxC1_Click();     // insert the chosen function name
  void mnupasteex_Click();
  void mnupastearg_Click();
  void DEL_Click();
  void rez_Click();
  void img_Click();
  void imc_Click();
  void imev_Click();

  Evaluator& evaluator() { return evaluator_; }

  // Visible controls.
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* lbrezultat = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QComboBox* boxC1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command8 = nullptr;
  QPushButton* cmdrad = nullptr;
  Image* img = nullptr;
  Image* imc = nullptr;
  Image* imev = nullptr;
  // Hidden: the exponent-fraction context, the keypad's fraction label, the
  // conversion backup, the faces and the two buttons off the client area.
  QLineEdit* txtY3 = nullptr;
  QLineEdit* txtY2 = nullptr;
  QLineEdit* txtImenilac = nullptr;
  QLabel* lblY3 = nullptr;
  QLabel* lblGot = nullptr;
  QLabel* lblImenilac = nullptr;
  QLabel* lblconv = nullptr;
  Image* im1g = nullptr;
  Image* im1gd = nullptr;
  Image* im1cg = nullptr;
  Image* im1cd = nullptr;
  Image* im1ag = nullptr;
  Image* im1ad = nullptr;
  QPushButton* DEL = nullptr;
  QPushButton* rez = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Command4_MouseDown(QPoint globalPos);
  // The Paste popup of the menu holder frmZoom (loaded on first use) with its
  // items connected to this window's procedures.
  QMenu* pasteMenu();
  void pasteInto(QLineEdit* box);

  Evaluator evaluator_;
};
