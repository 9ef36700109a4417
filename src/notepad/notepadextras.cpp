/*
 * Thin entry points from the notepad's commands into its dialogs and printing. print reads the
 * margin boxes, asks for a printer, refuses an empty document, and passes the margins, converted
 * from inches to twips, to PrintRichText; the job succeeds when at least one page is printed.
 */
#include "notepad/notepadextras.h"

#include "notepad/frmansi.h"
#include "notepad/frmfind.h"
#include "notepad/frmpagesetup.h"
#include "notepad/mathpad.h"
#include "notepad/printmargine.h"
#include "notepad/printrichtext.h"
#include "platform/busycursor.h"
#include "platform/msgbox.h"
#include "platform/printer.h"

#include <QTextEdit>

namespace notepad_extras {

void onLoad(MathPad& pad) { PrintMargine::makeBoxes(&pad); }

void print(MathPad& pad) {
  using namespace PrintMargine;
  // The margins are read before the dialog opens, so the job uses the box texts as they stood at
  // that point.
  ReadMargins();
  if (!printer::ShowDialog(printer::Dialog::Print, &pad)) return;
  // The emptiness check comes after the dialog, so the dialog still appears for an empty document.
  if (pad.rt1->toPlainText().isEmpty()) {
    MsgBox(QStringLiteral("Nothing to print."), vbInformation);
    return;
  }
  constexpr double k = notepad_print::kTwipsPerInch;
  // The busy cursor lasts until print returns, which covers the whole job.
  const BusyCursor busy;
  printer::Print([&](QPrinter& p) {
    return notepad_print::PrintRichText(*pad.rt1->document(), p, MarginLeft * k, MarginTop * k,
                                        MarginRight * k, MarginBottom * k) > 0;
  });
}

void pageSetup(MathPad&) { Forms::show<frmPageSetup>(); }

void find(MathPad&) { Forms::show<frmFind>(); }

void insertSymbol(MathPad&) { Forms::show<frmansi>(); }

}  // namespace notepad_extras
