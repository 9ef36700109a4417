// Checks shared by the keypad tests.
#pragma once

#include "support/msgboxanswerer.h"

#include <gtest/gtest.h>

// Exactly the one message box the keypad shows for a failure (OK button, the
// application's title), or none when prompt is nullptr.
inline void expectOneMessage(const MsgBoxAnswerer& boxes, const char* prompt, int icon) {
  if (!prompt) {
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].prompt.toStdString();
    return;
  }
  ASSERT_EQ(boxes.shown().size(), 1u);
  const MsgBoxRequest& r = boxes.shown()[0];
  EXPECT_EQ(r.prompt.toStdString(), prompt);
  EXPECT_EQ(r.icon(), icon);
  EXPECT_EQ(r.buttons(), vbOKOnly);
  EXPECT_EQ(r.title.toStdString(), "Orvalis");
}
