// The find window: finds and replaces text in the notepad's document. It
// stays above the other windows for as long as it exists.
#pragma once

#include "shell/forms.h"

class MathPad;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmFind : public Form {
  Q_OBJECT

 public:
  frmFind();

  void Form_Load() override;
  void Form_Unload(bool& Cancel) override;

  // Searches again from just after the last match (from the top after a
  // search that found nothing), as the Find Next button does.
  void FindNext();

  void FindButton_Click();
  void FindNextButton_Click();
  void ReplaceButton_Click();
  void ReplaceAllButton_Click();
  void Command5_Click();

  // Where the last search found the text (counted from 0), -1 after a search
  // that found nothing.
  qsizetype searchPosition() const { return position_; }

  QGroupBox* Frame1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Text2 = nullptr;
  QCheckBox* Check1 = nullptr;  // case sensitive
  QCheckBox* Check2 = nullptr;  // whole word only
  QPushButton* FindButton = nullptr;
  QPushButton* FindNextButton = nullptr;
  QPushButton* ReplaceButton = nullptr;
  QPushButton* ReplaceAllButton = nullptr;
  QPushButton* Command5 = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int options() const;
  // Searches Text1's text in the notepad's document from `start`; selects the
  // match and becomes its position, or -1.
  void search(qsizetype start);
  // Reports a search that found nothing; otherwise gives the notepad the focus.
  void afterSearch();
  void setReplaceEnabled(bool on);
  // The notepad's selection becomes Text2's text; the position after it.
  int replaceSelection(MathPad& pad);

  qsizetype position_ = 0;
};
