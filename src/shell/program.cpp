#include "shell/program.h"

#include "common/runtime.h"
#include "evaluator/evaluator.h"
#include "evaluator/frmtast.h"
#include "formula/engine.h"
#include "graph/frmfunc.h"
#include "platform/desktop.h"
#include "platform/fonts.h"
#include "shell/forms.h"
#include "shell/help.h"

#include <QLabel>
#include <QLineEdit>

namespace program {

namespace {

// What an evaluation touches: the Graph window's fraction fields and pen, the
// Evaluator window's fraction fields and result label, the program's message
// boxes. Every window it reads is loaded (hidden) when it is not loaded.
class WindowsEvaluatorHost : public EvaluatorHost {
 public:
  ExponentFraction graphFraction() override {
    frmFunc& g = Forms::get<frmFunc>();
    return ExponentFraction{g.txtY3->text(), g.txtY2->text(), g.txtImenilac->text(),
                            g.lblY3->text(), QString()};
  }
  ExponentFraction evaluatorFraction() override {
    frmTast& t = Forms::get<frmTast>();
    return ExponentFraction{t.txtY3->text(), t.txtY2->text(), t.txtImenilac->text(),
                            t.lblY3->text(), t.lblGot->text()};
  }
  void Boje2() override { Forms::get<frmFunc>().Boje2(); }
  void Boje3() override { Forms::get<frmFunc>().Boje3(); }
  void showResult(double value) override {
    frmTast& t = Forms::get<frmTast>();
    if (t.isVisible()) t.lbrezultat->setText(rt::NumText(value));
  }
};

}  // namespace

void install() {
  fonts::installWindowFonts();
  static WindowsEvaluatorHost host;
  Evaluator::setProgramHost(&host);
  formula::setEngineFactory([] { return orveval::makeControl(); });
  Help::install();
}

void installDialogs() { desktop::installDialogPresenters(); }

}  // namespace program
