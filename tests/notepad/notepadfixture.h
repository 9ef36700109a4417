// A window test with the notepad loaded and its margin boxes in place.
#pragma once

#include "notepad/mathpad.h"
#include "notepad/notepadextras.h"
#include "support/testsupport.h"

#include <QLineEdit>
#include <QTextEdit>

class NotepadTest : public WindowTest {
 protected:
  MathPad& pad() {
    MathPad& p = Forms::get<MathPad>();
    if (!p.findChild<QLineEdit*>(QStringLiteral("txtlevo"))) notepad_extras::onLoad(p);
    return p;
  }
  QTextEdit* rt1() { return pad().rt1; }
  QString margin(const char* box) {
    return control<QLineEdit>(&pad(), QString::fromLatin1(box))->text();
  }
};
