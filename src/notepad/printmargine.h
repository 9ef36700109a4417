// The notepad's print margins: four hidden boxes of the notepad hold them as
// texts in inches for as long as the notepad is loaded ("1" each when it
// loads); ReadMargins takes them into the module's values before each print.
#pragma once

#include <QString>

#include <array>

class MathPad;
class QLineEdit;
class QWidget;

namespace PrintMargine {

enum Side { Left, Right, Top, Bottom };
constexpr int kSides = 4;

// Names of the margin boxes, in the order of Side.
constexpr std::array<const char*, kSides> kBoxNames = {"txtlevo", "txtDesno", "txtGore", "txtDole"};

// Creates the hidden margin boxes on a window (once) with the text "1" each;
// returns them in the order of Side.
std::array<QLineEdit*, kSides> makeBoxes(QWidget* window);
// The margin box of a window, or nullptr.
QLineEdit* box(const QWidget* window, Side side);

// The margins in inches, as read by the last ReadMargins.
extern double MarginLeft;
extern double MarginRight;
extern double MarginTop;
extern double MarginBottom;

// A margin text in inches: the number at its start, with the system decimal
// sign the page-setup lists write (so "1,50" on a comma system is 1.5);
// a text with no number gives 0.
double Inches(const QString& text);

// Reads the notepad's four margin boxes into the margin values; leaves them
// as they were when the notepad is not loaded.
void ReadMargins();

}  // namespace PrintMargine
