// Helpers for window tests: a temporary program folder and settings file,
// message boxes answered, End recorded, controls found by name.
#pragma once

#include "msgboxanswerer.h"
#include "shell/forms.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

// A fixture for window tests: fresh windows, a temporary program folder and
// settings file, message boxes answered, End recorded instead of quitting.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Finds a control of a window by its name; fails the test when missing.
  template <class T = QWidget>
  T* control(QWidget* window, const QString& name) {
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << "no control named " << name.toStdString();
    return w;
  }

  int endCount() const { return ends_; }

  QTemporaryDir dir_;
  MsgBoxAnswerer boxes_;
  int ends_ = 0;
};

// 20,001 variables joined by "+": 40,001 characters, more than a line edit
// keeps unless told otherwise.
QString LongSum(const QString& variable = QStringLiteral("K"));
// A formula of exactly n characters: the variable added up, after a minus
// when n is even ("-K+K+...+K").
QString LongFormula(qsizetype n, const QString& variable = QStringLiteral("K"));
// Pastes text over a box's text through the clipboard, as the user would.
void Paste(QLineEdit* box, const QString& text);

// How many columns of pixels inside a text box hold ink (darker than mid
// grey), as the screen shows the box now: as its window was last drawn,
// nothing drawn again for the asking (as grab() would). Its frame is left out.
int InkColumnsShown(QWidget* box);
