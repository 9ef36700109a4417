#include "calculators/form1.h"

#include "common/runtime.h"
#include "platform/application.h"
#include "platform/msgbox.h"

Form1::Form1() : SkinnedWindow(QStringLiteral("Form1")) {
  setWindowTitle(QStringLiteral("Orvalis"));
  setFixedSize(rt::TwipsToPx(3150), rt::TwipsToPx(4035));
}

void Form1::Form_Load() {
  if (App::PrevInstance()) {
    MsgBox(App::title() + QStringLiteral(" is already running!"), vbExclamation,
           QStringLiteral("Orvalis Warning"));
    App::End();
    return;
  }
  paintGradient();
}
