// The keypad calculator ("Advanced Mode"), the window the program starts in:
// immediate-execution keypad, scientific keys, a one-value memory with its
// blinking indicator, copy, Exit and the mode image buttons.
#pragma once

#include "calculators/keypadengine.h"
#include "shell/skin.h"

#include <QColor>

#include <array>
#include <cstdint>
#include <optional>

class PictureButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class Form1 : public SkinnedWindow {
  Q_OBJECT

 public:
  // What outlives unloading the window: the engine and the memory value.
  struct Vars {
    keypad::KeypadEngine engine;
    double memory = 0;
    double InverseArgument = 0;
  };

  Form1();
  void Form_Load() override;
  void Form_Activate();

  // Public functions other windows may call.
  static bool IsOdd(std::int16_t n) { return keypad::KeypadEngine::IsOdd(n); }
  static double factorial(std::int16_t n);

  // Keys of the engine.
  void Number_Click(int Index);
  void Decimal_Click();
  void cmdPlusMinus_Click();
  void CancelEntry_Click();
  void cmdClearAll_Click();
  void cmdOver_Click();
  void pi_Click();
  void Operator_Click(int Index);
  void Readout_Change();
  void Readout_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift);

  // Scientific keys.
  void cmdsing_Click();
  void cmdSinr_Click();
  void cmdCosg_Click();
  void cmdcosr_Click();
  void cmdtang_Click();
  void cmdtanr_Click();
  void cmdcotg_Click();
  void cmdcotr_Click();
  void cmdasin_Click();
  void cmdacos_Click();
  void cmdatan_Click();
  void cmdacot_Click();
  void cmdlog_Click();
  void Command3_Click();
  void cmdfaktor_Click();
  void cmdconv_Click();
  void cmddeg_Click();
  void cmdinv_Click();

  // Memory, copy, Exit and the modes.
  void cmdMemory1_Click();
  void cmdMemory2_Click();
  void cmdMemory3_Click();
  void lblMemory1_Change();
  void Label2_MouseMove();
  void Timer1_Timer();
  void cmdcopy_Click();
  void cmdExit_Click();
  void imc_Click();
  void imev_Click();
  void img_Click();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  keypad::KeypadEngine& engine();
  // Shows the engine's entry in Readout (and through it in Label4).
  void showEntry();
  void focusReadout();
  // A function key's result replaces the entry; nothing keeps the readout.
  void applyFunction(const std::optional<QString>& result);
  void inverseKey(int f);
  bool degrees() const;
  void setMemoryText(const QString& text);
  void setLabel2Color(const QColor& c);
  // Puts the normal face back on the three mode image buttons.
  void resetFaces();

  QLineEdit* Readout = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lblMemory1 = nullptr;
  QTimer* Timer1 = nullptr;
  QCheckBox* Check1 = nullptr;
  QCheckBox* Check2 = nullptr;
  std::array<PictureButton*, 10> Number{};
  std::array<PictureButton*, 9> Operator{};
  std::array<QLabel*, 10> Label1{};
  std::array<QLabel*, 9> Label3{};
  PictureButton *Decimal = nullptr, *cmdPlusMinus = nullptr, *CancelEntry = nullptr,
                *cmdClearAll = nullptr, *cmdOver = nullptr, *pi = nullptr;
  PictureButton *cmdsing = nullptr, *cmdSinr = nullptr, *cmdCosg = nullptr, *cmdcosr = nullptr,
                *cmdtang = nullptr, *cmdtanr = nullptr, *cmdasin = nullptr, *cmdacos = nullptr,
                *cmdatan = nullptr;
  QPushButton *cmdcotg = nullptr, *cmdcotr = nullptr, *cmdacot = nullptr;
  PictureButton *cmdlog = nullptr, *Command3 = nullptr, *cmdfaktor = nullptr, *cmdconv = nullptr,
                *cmddeg = nullptr, *cmdinv = nullptr;
  PictureButton *cmdMemory1 = nullptr, *cmdMemory2 = nullptr, *cmdMemory3 = nullptr,
                *cmdcopy = nullptr, *cmdExit = nullptr;
  Image *imc = nullptr, *imev = nullptr, *img = nullptr;
  Image *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr,
        *Image5 = nullptr, *Image6 = nullptr;
  QColor label2Color_;
};
