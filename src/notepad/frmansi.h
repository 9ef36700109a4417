// The Insert Symbol window: a table of the characters 1 to 255 of any screen
// font, their codes, and inserting them into the notepad.
#pragma once

#include "shell/forms.h"

class Image;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

class frmansi : public Form {
  Q_OBJECT

 public:
  frmansi();

  void Form_Load() override;

  // Fills the status panels for the table's current cell.
  void paneli();

  void Combo1_Click();
  void Grid1_EnterCell();
  void Grid1_LeaveCell(int row, int column);
  void Grid1_Click();
  void Grid1_DblClick();
  void Text1_Change();
  void lblcodes_Change();
  void Label3_Click();
  void Label4_Click();
  void Check1_Click();
  void Command2_Click();
  void Command3_Click();

  // The text of status panel 1, 2 or 3.
  QString panelText(int panel) const;

  QGroupBox* Frame1 = nullptr;
  QTableWidget* Grid1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QLineEdit* Text1 = nullptr;
  Image* Label3 = nullptr;
  QLabel* Label2 = nullptr;
  Image* Label4 = nullptr;
  QLabel* lblinfo = nullptr;
  QLabel* lblcodes = nullptr;
  QCheckBox* Check1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QStatusBar* SB1 = nullptr;

 private:
  void FillCharTable();
  void ShowCodes();
  // The character of the current cell; false for an empty cell.
  bool currentChar(QChar* c) const;
  void setPanel(int panel, const QString& text);
  // Adds a font name to the list at its sorted place.
  void addFontSorted(const QString& name);

  QLabel* panels_[3] = {};
};
