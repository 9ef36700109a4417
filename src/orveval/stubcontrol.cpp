// Temporary stand-in for the evaluator control until the real one is built:
// a control that runs nothing. Every text is refused as unreadable (code 5).
// Remove this file when the control's own makeControl() is linked.
#include "orveval/formulacontrol.h"

namespace orveval {

namespace {

class StubControl : public FormulaControl {
 public:
  void setFormula(std::string_view) override {
    throw ControlError(5, "the evaluator control is not built yet");
  }
  double value() const override { return 0; }
  void setPreviewHandler(PreviewHandler) override {}
};

}  // namespace

std::unique_ptr<FormulaControl> makeControl() { return std::make_unique<StubControl>(); }

}  // namespace orveval
