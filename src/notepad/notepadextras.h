// The notepad's commands that its dialogs carry out: printing, page setup,
// the find window and the Insert Symbol window. The notepad's menus, toolbar
// and hidden command buttons call these.
#pragma once

class MathPad;

namespace notepad_extras {

// Runs during the notepad's load step, after its own controls exist (adds the
// hidden margin boxes and anything else these commands keep on the notepad).
void onLoad(MathPad& pad);
// File > Print, the toolbar's Print button and the hidden cmdprint.
void print(MathPad& pad);
// File > Page Setup...
void pageSetup(MathPad& pad);
// The find window (the Find and Replace items of the Tools menu).
void find(MathPad& pad);
// The Insert Symbol window.
void insertSymbol(MathPad& pad);

}  // namespace notepad_extras
