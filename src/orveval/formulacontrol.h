// The face of the outside evaluator control as the calculus windows and the
// value table use it: write a text (a formula with numbers in place of x, or a
// command such as "Push(2)", "Intg(sin(x))", "diff(x^2)", "PopAll()"), read the
// value it gave, and receive the points of an integral as it is computed.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "orveval/digits.h"

namespace orveval {

// A text the control could not run. The code is the run-time error the callers
// tell apart: 6 overflow or undefined range, 11 division by zero, 5 anything else.
class ControlError : public std::runtime_error {
 public:
  ControlError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class FormulaControl {
 public:
  virtual ~FormulaControl() = default;
  // Runs the text at once; throws ControlError when it cannot be run.
  virtual void setFormula(std::string_view text) = 0;
  // The answer of the last text that ran; the same on every read. A formula
  // undefined at its point gives a non-finite value, not an error.
  virtual double value() const = 0;
  // Called with each point (x, y) of the function while "Intg(" or "Avg(" runs.
  using PreviewHandler = std::function<void(double x, double y)>;
  virtual void setPreviewHandler(PreviewHandler handler) = 0;
  // What the caller reads of the derivatives "diff(" gives from now on (by
  // default the digits the windows show): the answer is right to that
  // need, and more precision is spent only where it depends on it. A
  // control that always gives the digits shown serves every need.
  virtual void setDerivativeNeed(DigitsNeed) {}
};

// A new instance of the program's own control, with an empty stack.
std::unique_ptr<FormulaControl> makeControl();

}  // namespace orveval
