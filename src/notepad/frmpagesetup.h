// The page-setup window: the four print margins of the notepad in inches and
// the printer set-up dialog.
#pragma once

#include "notepad/printmargine.h"
#include "shell/forms.h"

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmPageSetup : public Form {
  Q_OBJECT

 public:
  frmPageSetup();

  void Form_Load() override;

  // A pick in a list goes straight into the notepad's margin box.
  void cboLeftMargin_Click();
  void cboRightMargin_Click();
  void cboTopMargin_Click();
  void cboBottomMargin_Click();
  // OK keeps the lists' margins, Cancel the ones of the opening; both unload.
  void cmdOK_Click();
  void cmdCancel_Click();
  // "Printer...": the printer set-up dialog.
  void Command1_Click();

  QGroupBox* Frame1 = nullptr;
  QComboBox* cboLeftMargin = nullptr;
  QComboBox* cboRightMargin = nullptr;
  QComboBox* cboTopMargin = nullptr;
  QComboBox* cboBottomMargin = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* Command1 = nullptr;
  // The notepad's margins as they were when the window opened (for Cancel).
  QLineEdit* txtlevo = nullptr;
  QLineEdit* txtDesno = nullptr;
  QLineEdit* txtGore = nullptr;
  QLineEdit* txtDole = nullptr;

 private:
  QComboBox* list(PrintMargine::Side side) const { return lists_[side]; }
  void listPicked(PrintMargine::Side side);
  // Sets the notepad's margin boxes (when the notepad is loaded) to text(side).
  static void setPadMargins(const std::function<QString(int)>& text);

  std::array<QComboBox*, PrintMargine::kSides> lists_{};
  std::array<QLineEdit*, PrintMargine::kSides> saved_{};
};
