// The program's printer and its dialogs. The printer is kept for the whole
// run, so what the user sets up in one dialog holds for the next print. Tests
// answer the dialogs through a hook (for example by printing to a PDF file).
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace printer {

enum class Dialog {
  Print,  // the print dialog: printer, copies; the whole document is printed
  Setup,  // the printer set-up dialog: paper and orientation
};

// The program's printer (created on first use, freed when the application ends).
QPrinter& Printer();

// Shows a printer dialog on the program's printer; false when the user cancelled it.
bool ShowDialog(Dialog kind, QWidget* parent = nullptr);

// Prints on the program's printer: paint draws the pages and ends the job,
// returning whether it could. When the printer prints to a file, the pages
// are made in a private folder first and then written through the file
// service, as every file the program writes: whole or not at all, only where
// the user may write, a failure told. Returns whether all of it worked.
bool Print(const std::function<bool(QPrinter&)>& paint);

// Answers ShowDialog instead of the real dialogs; returns the previous hook.
using DialogHook = std::function<bool(QPrinter&, Dialog)>;
DialogHook setDialogHook(DialogHook hook);

}  // namespace printer
