// Answers the program's message and input boxes in tests and records them.
#pragma once

#include "platform/msgbox.h"

#include <QString>

#include <deque>
#include <vector>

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
