// Helpers for window and logic tests: answering message boxes, a temporary
// program folder and settings file, recording End, finding controls by name.
#pragma once

#include "platform/msgbox.h"
#include "shell/forms.h"

#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <gtest/gtest.h>

// Answers message boxes with queued answers (the default button when the
// queue is empty) and records what was shown.
class MsgBoxAnswerer {
 public:
  MsgBoxAnswerer();
  ~MsgBoxAnswerer();
  void queue(int answer) { answers_.push_back(answer); }
  void queueInput(const QString& text) { inputs_.push_back(text); }
  const std::vector<MsgBoxRequest>& shown() const { return shown_; }
  void clear() { shown_.clear(); }
  // The last box shown; fails the test when none was.
  const MsgBoxRequest& last() const;

 private:
  std::deque<int> answers_;
  std::deque<QString> inputs_;
  std::vector<MsgBoxRequest> shown_;
  msgbox::Presenter prev_;
  msgbox::InputPresenter prevInput_;
};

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
