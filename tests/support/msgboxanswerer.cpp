/*
 * Installs presenters that answer message and input boxes from queues in order, using the
 * request's default once a queue runs dry, and records every message box; the destructor puts back
 * the presenters it replaced.
 */
#include "msgboxanswerer.h"

#include <gtest/gtest.h>

MsgBoxAnswerer::MsgBoxAnswerer() {
  prev_ = msgbox::setPresenter([this](const MsgBoxRequest& r) {
    shown_.push_back(r);
    if (answers_.empty()) return r.defaultAnswer();
    const int a = answers_.front();
    answers_.pop_front();
    return a;
  });
  prevInput_ = msgbox::setInputPresenter([this](const InputBoxRequest& r) {
    if (inputs_.empty()) return r.defaultText;
    QString s = inputs_.front();
    inputs_.pop_front();
    return s;
  });
}

MsgBoxAnswerer::~MsgBoxAnswerer() {
  msgbox::setPresenter(prev_);
  msgbox::setInputPresenter(prevInput_);
}

const MsgBoxRequest& MsgBoxAnswerer::last() const {
  // Returned only when nothing was shown, after the expectation has already failed, so callers
  // still get a valid reference.
  static const MsgBoxRequest none{QStringLiteral("<no message box>"), 0, QString()};
  EXPECT_FALSE(shown_.empty()) << "no message box was shown";
  return shown_.empty() ? none : shown_.back();
}
