// The value table's work without its window: the range boxes reduced to
// numbers, and the table of one formula over a range computed through the
// evaluator control.
//
//   TableInput in{"SinK", "0", "1", "0.5", "3"};
//   TableResult r = CalculateTable(in, control);
//   // r.text: "Function: Y = SinK\r\nRange: Xmin = 0  Xmax = 1\r\n"
//   //         "\r\n[ 0; 0 ]\r\n[ 0.5; 0.479 ]\r\n[ 1; 0.841 ]"
#pragma once

#include <QString>

#include "orveval/formulacontrol.h"

class Evaluator;

namespace valuetable {

// A table holds at most this many rows.
constexpr int kMaxRows = 100000;

// Reduces a range box to a number: its constants rewritten, then evaluated
// with messages on (an error or "Undefined." is shown; the value reached is
// kept), and the value returned in plain decimals with "." (never exponent
// form, so that the next reduction reads the box back unchanged).
QString ReduceBound(Evaluator& evaluator, const QString& bound);

// The texts of the five input boxes.
struct TableInput {
  QString function;  // as typed
  QString xmin;
  QString xmax;
  QString step;
  QString decimals;
};

enum class TableEnd {
  Done,         // every row made
  Stopped,      // a run-time failure ended it without a message (a step or decimals
                // text that is not a number, a negative number of decimals, an
                // overflow of x)
  StepRefused,  // the step does not move x toward Xmax: nothing computed (or, when x
                // stops moving on the way, the rows so far stay)
  TooManyRows,  // more than kMaxRows rows: nothing computed
  Unreadable,   // the control could not read the formula: the rows so far stay
};

struct TableResult {
  TableEnd end = TableEnd::Done;
  // The table text (lines joined by CR LF); empty when nothing was computed.
  QString text;
  // The formula in the control's notation, and the text last worked on (the
  // formula with a number for x when a row failed, else the same).
  QString normalized;
  QString work;
  int rows = 0;
};

// The table of one formula, every y from the control: header lines, then one
// row "[ x; y ]" per x from Xmin by the step while x has not passed Xmax, y
// rounded half to even; a row where the formula is undefined reads
// "[ x; Undefined ]".
TableResult CalculateTable(const TableInput& input, orveval::FormulaControl& control);

// The message shown for an end that is told (empty for the silent ends).
QString EndMessage(TableEnd end);

}  // namespace valuetable
