// The text boxes of the windows that take formulas, their bounds and the work
// texts made from them. A box never shortens what is typed, pasted or written
// into it (a line edit keeps only 32,767 characters unless told otherwise):
// the evaluator refuses a formula beyond its own limits, with its message.
#pragma once

#include <QLineEdit>

#include <limits>

// Lifts the box's own length limit; returns the box.
inline QLineEdit* WholeText(QLineEdit* box) {
  box->setMaxLength(std::numeric_limits<int>::max());
  return box;
}
