// The tangent-point dialog of Graph Mode: asks for the point at which Draw
// Tangent draws the tangent line. Its OK writes the point out as a number and
// hands it to the Graph window.
#pragma once

#include <memory>

#include "evaluator/evaluator.h"
#include "shell/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmunesit : public Form {
  Q_OBJECT

 public:
  frmunesit();
  ~frmunesit() override;
  void Form_Load() override;

  // Resets the prompt (with Graph Mode's Y formula) and the point to "0".
  void osvezi();
  void Command1_Click();  // OK
  void Command2_Click();  // Cancel
  void Text1_KeyUp(int &KeyCode, int Shift);

  QLabel *Label1 = nullptr;
  QLineEdit *Text1 = nullptr;
  QPushButton *Command1 = nullptr;
  QPushButton *Command2 = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  std::unique_ptr<Evaluator> evaluator_;  // created on first use
};

// The description of a run-time failure, as the tangent commands show it.
QString FailureDescription(const std::exception &e);
