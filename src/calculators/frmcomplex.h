// The complex-number calculator ("Complex Mode"): two operands A + iB and
// C + iD typed on the window's own keypad into four operand boxes, operation
// buttons, a result line, one memory, replace and swap.
#pragma once

#include "calculators/complexmemory.h"
#include "calculators/complexops.h"
#include "calculators/keypadengine.h"
#include "shell/skin.h"

#include <array>

class PictureButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class frmmenu;

class frmComplex : public SkinnedWindow {
  Q_OBJECT

 public:
  frmComplex();
  void Form_Load() override;

  // Operations and result display.
  void UpdateDisplay();
  void PutTextInChart();
  void PutTextInChartWithoutComplex2();
  void ClearBlueLine();
  void ResetChartAndBlueLine();
  void argrad();
  void argdeg();
  void logaritmi1();
  void logaritmi2();
  // Memory recall into A + iB or C + iD; the result into A + iB or C + iD.
  void MemorijaA();
  void MemorijaC();
  void Replace1();
  void Replace2();
  // Exchanges A + iB and C + iD (the swap item of the replace menu).
  void Swap();

  // The last result.
  double ResultReal = 0;
  double ResultImaginary = 0;

  // Result line, memory indicator, echoes and operand boxes.
  QLabel* LabelRezultat = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Label1c = nullptr;
  QLineEdit* Label2c = nullptr;
  QLineEdit* txtCa = nullptr;
  QLineEdit* txtCb = nullptr;
  QLineEdit* txtCc = nullptr;
  QLineEdit* txtCd = nullptr;

  // Keys.
  PictureButton *cmdMemory1 = nullptr, *cmdMemory2 = nullptr, *cmdMemory3 = nullptr;
  PictureButton *cmda = nullptr, *cmdb = nullptr, *cmdc = nullptr, *cmdd = nullptr;
  std::array<PictureButton*, 10> Number{};
  PictureButton *Decimal = nullptr, *cmdPlusMinus = nullptr, *CancelEntry = nullptr;
  PictureButton *cmdconv = nullptr, *cmdcopy = nullptr, *cmdClearAll = nullptr;
  PictureButton *cmdzbir = nullptr, *cmdrazlika = nullptr, *cmdmnozenje = nullptr,
                *cmddeljenje = nullptr;
  PictureButton *cmdOver = nullptr, *cmdSin = nullptr, *cmdCos = nullptr, *cmdtang = nullptr;
  PictureButton *pi = nullptr, *cmdSinh = nullptr, *cmdCosh = nullptr, *cmdTanh = nullptr;
  PictureButton *cmdExit = nullptr, *cmdExp = nullptr, *cmde = nullptr, *cmdlog = nullptr,
                *Command1 = nullptr;
  PictureButton* cmdLn = nullptr;
  Image *img = nullptr, *Image11 = nullptr, *imev = nullptr;

  // Hidden state.
  QLabel* Readout = nullptr;
  QCheckBox *checka = nullptr, *checkb = nullptr, *checkc = nullptr, *checkd = nullptr;
  QLabel* lblMemory1 = nullptr;
  QLineEdit* txtmemoryReal = nullptr;
  QLineEdit* txtmemoryImaginar = nullptr;
  QTimer* Timer1 = nullptr;
  QComboBox* ComboFunction = nullptr;
  QPushButton* CommandCalculate = nullptr;
  QLineEdit* TextResultReal = nullptr;
  QLineEdit* TextResultImaginary = nullptr;
  Image *Image3 = nullptr, *Image4 = nullptr;

  // The keypad entry, mirrored by Readout.
  keypad::KeypadEntry entry;
  // The memory: its rules, and MemoryText, the line as stored (text()); the
  // hidden lblMemory1, txtmemoryReal and txtmemoryImaginar mirror it.
  ComplexMemory memory;

  // Event handlers.
  void cmda_Click();
  void cmdb_Click();
  void cmdc_Click();
  void cmdd_Click();
  void Number_Click(int Index);
  void Decimal_Click();
  void cmdPlusMinus_Click();
  void CancelEntry_Click();
  void cmdClearAll_Click();
  void cmdcopy_Click();
  void cmdMemory1_Click();
  void cmdMemory3_Click();
  void cmdMemory2_MouseDown(int Button);
  void cmdconv_MouseDown(int Button);
  void cmdlog_MouseDown(int Button);
  void Command1_MouseDown(int Button);
  void Timer1_Timer();
  void cmdzbir_Click();
  void cmdrazlika_Click();
  void cmdmnozenje_Click();
  void cmddeljenje_Click();
  void cmdExp_Click();
  void cmde_Click();
  void cmdOver_Click();
  void cmdSin_Click();
  void cmdCos_Click();
  void cmdtang_Click();
  void cmdSinh_Click();
  void cmdCosh_Click();
  void cmdTanh_Click();
  void pi_Click();
  void cmdLn_Click();
  void CommandCalculate_Click();
  void cmdExit_Click();
  void Image11_Click();
  void imev_Click();
  void img_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  enum class FocusTo { Selected, SelectedAOrB, Nowhere };

  void selectOperand(int index);
  // The first operand box whose selection mark is set, or nullptr.
  QLineEdit* selectedBox() const;
  // Gives the selected operand box the keyboard focus when it can take it.
  void focusSelected(FocusTo scope = FocusTo::Selected);
  void setReadout(const QString& text);
  void Readout_Change();
  void echoComplex1();
  void echoComplex2();
  void setMemoryText(const QString& text);
  // The memory's mirrors and faces after a change of the memory.
  void showMemory();
  void lblMemory1_Change();
  void runCommand(ComplexCommand cmd, FocusTo focus);
  void replaceInto(QLineEdit* realBox, QLineEdit* imaginaryBox);
  void recallInto(QLineEdit* echo, QLineEdit* realBox, QLineEdit* imaginaryBox);
  void rebuildResultLine();
  void writeResultBoxes();
  bool operandKey(int key, Qt::KeyboardModifiers modifiers);
  ComplexOperands operands() const;
  // The menu holder (loaded on first use) with its items connected to this
  // window's procedures; called before each popup.
  frmmenu& menuHolder();

  std::array<QCheckBox*, 4> marks_{};
  std::array<QLineEdit*, 4> boxes_{};
  std::array<PictureButton*, 4> selectors_{};
  std::array<Image*, 4> normalFaces_{};
  std::array<Image*, 4> selectedFaces_{};
  bool blinkYellow_ = false;
};
