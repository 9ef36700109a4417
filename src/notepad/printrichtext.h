// Printing a rich-text document in pages inside four margins.
#pragma once

class QPrinter;
class QTextDocument;

namespace notepad_print {

// Twips per inch.
constexpr double kTwipsPerInch = 1440;

// Prints the whole document on the printer, each page's text inside the
// margins (twips, measured from the paper's edges), and ends the print job.
// Returns the number of pages printed: 0 when the margins leave no room on
// the paper (after telling the user) or when the printer could not start.
int PrintRichText(const QTextDocument& document, QPrinter& printer, double left, double top,
                  double right, double bottom);

}  // namespace notepad_print
