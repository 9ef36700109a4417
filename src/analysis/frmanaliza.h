// The Function Analyze window: the first root, critical point and
// intersection over a range, Function 1 at x = 0, the analysis text and its
// log "FuncAnal.txt", which the notepad opens.
#pragma once

#include "analysis/functionanalysis.h"
#include "shell/skin.h"

#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class LongWork;

class frmAnaliza : public SkinnedWindow {
  Q_OBJECT

 public:
  frmAnaliza();
  ~frmAnaliza() override;
  void Form_Load() override;
  void Form_Unload(bool& Cancel) override;

  // Image buttons.
  void Image1_Click();   // range bounds, then the root scan
  void Image2_Click();   // range bounds, then the critical-point scan
  void Image4_Click();   // Y-intersection
  void Image5_Click();   // intersection scan
  void Image10_Click();  // clear the analysis text
  void Image3_Click();   // save the analysis
  void Image6_Click();   // the Integral window

  // The hidden buttons' procedures.
  void cmdNula_Click();
  void Command3_Click();
  void cmdinters_Click();
  void cmdypresek_Click();
  void cmdprint_Click();
  void Command1_Click();

  void C1_Click();
  void Check1_Click();
  void Check2_Click();
  void txtformula_Click();
  void txtfunc2_Click();
  void txtformula_Change();
  void immini_Click();
  void Image7_Click();

  // The shared text replacement.
  static QString ReplaceAll(const QString& SourceString, const QString& ReplaceThis,
                            const QString& WithThis);

  // True while a scan walks its range.
  bool scanning() const;
  // Walks a running scan to its end at once (tests).
  void finishScanNow();

  // Controls.
  QFrame* Frame1 = nullptr;
  QLabel *Label16 = nullptr, *Label1 = nullptr, *Label15 = nullptr, *Label2 = nullptr,
         *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *lblroot = nullptr;
  Image *immini = nullptr, *Image7 = nullptr, *imc = nullptr;
  QCheckBox *Check1 = nullptr, *Check2 = nullptr;
  QLineEdit *txtformula = nullptr, *txtfunc2 = nullptr, *txtdole = nullptr, *txtgore = nullptr;
  QComboBox *Combo1 = nullptr, *C1 = nullptr;
  Image *Image1 = nullptr, *Image2 = nullptr, *Image4 = nullptr, *Image5 = nullptr,
        *Image10 = nullptr, *Image3 = nullptr, *Image6 = nullptr;
  QPlainTextEdit* txtroot = nullptr;
  QProgressBar* pb1 = nullptr;
  QTextEdit* rtfroot = nullptr;
  QPushButton *cmdNula = nullptr, *Command3 = nullptr, *cmdinters = nullptr, *cmdypresek = nullptr,
              *cmdprint = nullptr, *Command1 = nullptr;
  QLineEdit *txtX = nullptr, *txtnula = nullptr, *txtnulao = nullptr, *Text3 = nullptr,
            *Text3a = nullptr, *txtformula2 = nullptr, *txtfunc2a = nullptr, *Text1 = nullptr,
            *Text2 = nullptr, *Text9 = nullptr, *Text9a = nullptr, *txtrez = nullptr,
            *txtrez2 = nullptr, *nlevo = nullptr, *ndesno = nullptr, *txtlevo = nullptr,
            *txtdesno = nullptr, *Text15 = nullptr, *Text16 = nullptr;
  // The log's file name between building it and saving.
  QString cd1FileName;

  // Writes the log file whole; tells a failure and returns false.
  static bool WriteLogFile(const QString& path, const QString& text);

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The analysis texts go from the controls to the analyses and back.
  void pullFields();
  void pushFields();
  void startScan(analysis::FunctionAnalysis::Scan scan);
  bool scanSlice();
  void endScan();
  void setBusy(bool busy);

  std::unique_ptr<analysis::FunctionAnalysis> model_;
  LongWork* scan_ = nullptr;
};
