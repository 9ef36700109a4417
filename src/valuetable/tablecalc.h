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

#include "formula/formulatemplate.h"
#include "orveval/formulacontrol.h"

#include <chrono>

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
  StepRefused,  // the step does not move x toward Xmax, or x stops moving before it
                // passes Xmax: nothing computed
  TooManyRows,  // more than kMaxRows rows: nothing computed
  Unreadable,   // the control could not read the formula: the rows so far stay
  Cancelled,    // stopped by the user (Esc): the rows so far stay, and a last line
                // says that the table was stopped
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

// The rows a table from xmin by step makes, counted as its loop counts them
// (x grows by repeated addition while it has not passed xmax): at most
// kMaxRows + 1, which means too many; -1 when x stops moving before it
// passes xmax.
int CountRows(double xmin, double xmax, double step);

// The table of one formula, every y from the control: header lines, then one
// row "[ x; y ]" per x from Xmin by the step while x has not passed Xmax, y
// rounded half to even; a row where the formula is undefined reads
// "[ x; Undefined ]". The rows are made a slice at a time, so that a window
// stays live and can stop a long table.
class TableRun {
 public:
  // Checks the input and writes the header; a table refused or ended already
  // is not running.
  TableRun(const TableInput& input, orveval::FormulaControl& control);

  // Makes rows for about the given time; true while rows remain.
  bool run(std::chrono::nanoseconds budget);
  // Ends the table before its next row.
  void stop() { stopRequested_ = true; }
  bool running() const { return running_; }
  const TableResult& result() const { return r_; }

 private:
  // Makes the row for x_; false when the table ended.
  bool nextRow();
  void end(TableEnd e);

  orveval::FormulaControl& control_;
  TableResult r_;
  formula::FormulaTemplate places_;
  double x_ = 0, xmax_ = 0, step_ = 0;
  int decimals_ = 0;
  bool running_ = false;
  bool stopRequested_ = false;
};

// The whole table at once.
TableResult CalculateTable(const TableInput& input, orveval::FormulaControl& control);

// The message shown for an end that is told (empty for the silent ends).
QString EndMessage(TableEnd end);

}  // namespace valuetable
