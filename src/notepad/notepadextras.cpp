#include "notepad/notepadextras.h"

#include "notepad/mathpad.h"

namespace notepad_extras {

void onLoad(MathPad&) {}
void print(MathPad&) {}
void pageSetup(MathPad&) {}
void find(MathPad&) {}
void insertSymbol(MathPad&) {}

}  // namespace notepad_extras
