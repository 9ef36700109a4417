/*
 * Runs the Function Analyze window's analyses on the texts in Fields. A scan goes through start,
 * walk and finish. start checks the range and the functions, appends a header line to txtroot,
 * rewrites the work copies and builds a StepTest with a ScanEngine over it. walk runs the engine
 * in time slices and mirrors its progress, and finish takes both objects back, fills the work
 * fields from the last step and reports by the engine's final state. A set engine_ is what
 * running() reports, and scan_ tells finish which StepTest type test_ holds; cmdypresek_Click
 * evaluates Function 1 once, outside any scan.
 */
#include "analysis/functionanalysis.h"

#include "common/runtime.h"
#include "formula/constants.h"
#include "formula/engine.h"
#include "formula/formulalength.h"
#include "formula/normalizeformula.h"
#include "platform/longwork.h"
#include "platform/msgbox.h"

#include <QLocale>

#include <cmath>

namespace analysis {

namespace {

// Every report line is appended with this separator in front, so txtroot grows one line per call
// and the header gets a blank line above it.
const QString kNl = QStringLiteral("\n");

}  // namespace

// ---- FunctionAnalysis ---------------------------------------------------------------

FunctionAnalysis::FunctionAnalysis() {
  // The array keeps ownership; control(i) hands out raw pointers, and every use goes through
  // UseControl, which throws on a null pointer.
  for (auto& c : controls_) c = formula::newEngine();
}

FunctionAnalysis::~FunctionAnalysis() = default;

Evaluator* FunctionAnalysis::bounds() {
  // The bounds evaluator is built on the first ReduceBounds and then reused by later calls.
  if (!bounds_) bounds_ = std::make_unique<Evaluator>();
  return bounds_.get();
}

void FunctionAnalysis::message(const QString& prompt, int style, const QString& title) {
  if (beforeMessage) beforeMessage();
  MsgBox(prompt, style, title);
}

// A formula of exactly kAnalysisLength characters still passes; a true result means the message
// was shown and the caller must end the command.
bool FunctionAnalysis::tooLong(const QString& formula) {
  if (formula.size() <= formula::kAnalysisLength) return false;
  message(formula::TooLongMessage(formula.size(), formula::kAnalysisLength),
          formula::kTooLongStyle);
  return true;
}

void FunctionAnalysis::appendLine(const QString& line) { f.txtroot += kNl + line; }

std::optional<QString> FunctionAnalysis::reduceBound(const QString& text) {
  Evaluator& ev = *bounds();
  const double v = ev.Evaluate(formula::RewriteBoundConstants(text), false);
  // A bound counts as failed on an evaluator error code, an undefined result, or an infinite or
  // NaN value.
  if (ev.error() != 0 || ev.undefined() || !std::isfinite(v)) return std::nullopt;
  // Plain decimals, so that the next reduction reads the box back unchanged.
  return formula::PlainNumber(v);
}

// Xmax is reduced first, and a failing Xmax skips Xmin. Neither box is written until both succeed,
// so a bad Xmin leaves the already reduced Xmax text unwritten as well.
bool FunctionAnalysis::ReduceBounds() {
  const auto gore = reduceBound(f.txtgore);
  if (!gore) return false;
  const auto dole = reduceBound(f.txtdole);
  if (!dole) return false;
  f.txtgore = *gore;
  f.txtdole = *dole;
  return true;
}

void FunctionAnalysis::Command1_Click() {
  // Only the work copies are touched; txtformula and txtfunc2 stay as typed for the header, the
  // messages and the reports.
  f.Text3 = f.txtformula;
  f.Text3a = f.txtfunc2;
}

void FunctionAnalysis::NormalizeFormula() {
  f.Text3 = formula::NormalizeFormula(f.Text3, formula::NormalizeVariant::Analysis);
  f.Text3a = formula::NormalizeFormula(f.Text3a, formula::NormalizeVariant::Analysis);
  // The rewritten Function 1 is fanned out: txtformula2 restores Text3 after a scan without a hit,
  // and Text1 and Text2 become the left and right neighbour templates in finishCritical; txtfunc2a
  // does the same for Function 2.
  f.txtformula2 = f.Text3;
  f.Text1 = f.Text3;
  f.Text2 = f.Text3;
  f.txtfunc2a = f.Text3a;
}

bool FunctionAnalysis::start(Scan scan) {
  if (running()) return false;
  // The checks: range first, then the functions.
  if (f.txtgore.isEmpty() || f.txtdole.isEmpty()) {
    message(texts::kRangeNotDefined, vbOKOnly | vbInformation);
    return false;
  }
  // An intersection needs both functions; roots and critical points need only Function 1.
  if (scan == Scan::Intersection ? f.txtformula.isEmpty() || f.txtfunc2.isEmpty()
                                 : f.txtformula.isEmpty()) {
    message(scan == Scan::Roots      ? QStringLiteral("Enter Function 1 first.")
            : scan == Scan::Critical ? QStringLiteral("Enter Function 1  first.")
                                     : QStringLiteral("Enter Function 1 and Function 2 first."),
            vbOKOnly | vbInformation);
    return false;
  }
  // Function 2's length is checked only for an intersection, because the || short-circuits for the
  // other scans.
  if (tooLong(f.txtformula) || (scan == Scan::Intersection && tooLong(f.txtfunc2))) return false;
  // The bounds as their leading numbers; the step stays text until the walk.
  const double xmax = rt::ReadNumber(f.txtgore);
  const double xmin = rt::ReadNumber(f.txtdole);
  const QString stepText = f.Combo1;
  f.lblroot.clear();
  // The header line.
  QString title;
  switch (scan) {
    case Scan::Roots: title = QStringLiteral("Root(s) for y = ") + f.txtformula; break;
    case Scan::Critical: title = QStringLiteral("Critical point for y = ") + f.txtformula; break;
    case Scan::Intersection:
      title = QStringLiteral("Intersection for functions y1 = ") + f.txtformula +
              QStringLiteral(" and ") + QStringLiteral(" y2 = ") + f.txtfunc2;
      break;
  }
  // The header and the rewriting happen before the step is read, so an unreadable or zero step
  // leaves the header in txtroot with no result line under it.
  f.txtroot += kNl + kNl + title + QStringLiteral(" in range x = [") + f.txtdole +
               QLatin1Char(';') + f.txtgore + QLatin1Char(']') + QStringLiteral(" with Step = ") +
               stepText;
  // The work copies, rewritten.
  Command1_Click();
  NormalizeFormula();
  // The step, read with "." as the decimal sign; a text that is not a
  // number ends the scan without a word.
  bool ok = false;
  const double step = QLocale::c().toDouble(stepText.trimmed(), &ok);
  if (!ok || !std::isfinite(step)) return false;
  // A negative step is accepted, and the engine then walks while x >= Xmax. A step too small to
  // change x (x + step == x) is not caught here but ends the walk later as Refused.
  if (step == 0) {
    message(texts::kStepRefused, vbOKOnly | vbExclamation);
    return false;
  }
  // finish static_casts test_ by scan_, so these two must always be set together.
  scan_ = scan;
  switch (scan) {
    case Scan::Roots:
      test_ =
          std::make_unique<RootStep>(control(0), formula::FormulaTemplate::ofText(f.Text3, f.txtX));
      break;
    case Scan::Critical: test_ = std::make_unique<CriticalStep>(control(0), f.Text3); break;
    case Scan::Intersection:
      test_ = std::make_unique<IntersectionStep>(
          control(0), control(1), formula::FormulaTemplate::ofText(f.Text3, f.txtX),
          formula::FormulaTemplate::ofText(f.Text3a, f.txtX));
      break;
  }
  // The engine keeps a reference to *test_, so test_ has to outlive engine_; finish moves both out
  // together.
  engine_ = std::make_unique<ScanEngine>(xmin, xmax, step, *test_);
  return true;
}

ScanEngine::State FunctionAnalysis::walk(std::chrono::nanoseconds budget) {
  // With no scan started, this reports Stopped, so a timer loop ends at once.
  if (!engine_) return ScanEngine::State::Stopped;
  const ScanEngine::State s = engine_->run(budget);
  if (engine_->anyStep()) {
    f.pb1Value = engine_->progress();
    // The bar is shown only while the last step's progress is below 100, and it is updated only
    // after at least one step has run.
    f.pb1Visible = f.pb1Value != 100;
  }
  return s;
}

void FunctionAnalysis::stop() {
  if (engine_) engine_->stop();
}

void FunctionAnalysis::runScan(Scan scan) {
  if (!start(scan)) return;
  // Walks in one-second slices until the state leaves Running, which blocks the caller for the
  // whole scan.
  while (walk(std::chrono::seconds(1)) == ScanEngine::State::Running) {}
  finish();
}

void FunctionAnalysis::finish() {
  if (!engine_) return;
  // Moving engine_ out first makes running() false at once, and the engine and test are freed on
  // every return path below.
  const std::unique_ptr<ScanEngine> engine = std::move(engine_);
  const std::unique_ptr<StepTest> test = std::move(test_);
  const ScanEngine::State state = engine->state();
  const bool hit = state == ScanEngine::State::Hit;
  // The work fields as the last step left them.
  if (engine->anyStep()) f.txtnula = engine->xText();
  switch (scan_) {
    case Scan::Roots:
      // After a hit, Text3 is the formula with that x filled in; otherwise it goes back to the
      // rewritten formula kept in txtformula2.
      f.Text3 = hit ? static_cast<RootStep*>(test.get())->formula().fill(f.txtnula) : f.txtformula2;
      break;
    case Scan::Critical:
      if (engine->anyStep())
        f.Text9 = formula::Number(static_cast<CriticalStep*>(test.get())->last);
      break;
    case Scan::Intersection: {
      auto* t = static_cast<IntersectionStep*>(test.get());
      if (engine->anyStep()) {
        f.Text9 = formula::Number(t->last1);
        f.Text9a = formula::Number(t->last2);
      }
      f.Text3 = hit ? t->formula1().fill(f.txtnula) : f.txtformula2;
      f.Text3a = hit ? t->formula2().fill(f.txtnula) : f.txtfunc2a;
      break;
    }
  }
  switch (state) {
    case ScanEngine::State::Hit:
      // Any exception from the report functions is swallowed here, so a failing evaluation can
      // leave a partial report and no message box.
      try {
        if (scan_ == Scan::Roots) finishRoots();
        else if (scan_ == Scan::Critical) finishCritical(engine->x());
        else finishIntersection();
      } catch (...) {
        // A value that could not be computed ends the report without a word.
      }
      return;
    case ScanEngine::State::NotFound:
      // start clears lblroot, so after a fresh scan the not-found line is normally appended.
      if (f.lblroot.isEmpty()) appendLine(texts::kNotFound);
      // Only the intersection hides the bar here; for roots and critical points it keeps the
      // visibility the last walk set.
      if (scan_ == Scan::Intersection) f.pb1Visible = false;
      return;
    case ScanEngine::State::Refused:
      f.pb1Visible = false;
      message(texts::kStepRefused, vbOKOnly | vbExclamation);
      return;
    case ScanEngine::State::Stopped:
      appendLine(kStoppedLine);
      f.pb1Visible = false;
      return;
    // A failed walk or one still running writes nothing at all.
    case ScanEngine::State::Failed:
    case ScanEngine::State::Running: return;
  }
}

void FunctionAnalysis::finishRoots() {
  // The hit's x is rounded to 3 decimals, halves to even; for example, 2.71828 becomes 2.718.
  const QString xr = formula::Number(rt::RoundHalfEven(rt::ReadNumber(f.txtnula), 3));
  f.lblroot = xr;
  appendLine(QStringLiteral("x = ") + xr);
  message(QStringLiteral("Function y = ") + f.txtformula + kNl +
              QStringLiteral("has root in x = ") + xr + QLatin1Char('.'),
          vbOKOnly);
  f.pb1Visible = false;
}

void FunctionAnalysis::finishCritical(double x) {
  // The point is kept to 6 decimals, which is finer than the 3 used for roots.
  const QString P = formula::Number(rt::RoundHalfEven(rt::ReadNumber(f.txtnula), 6));
  f.lblroot = P;
  // Function 1 at the point and 0.1 to either side, on three controls.
  f.Text3 = formula::FormulaTemplate::ofText(f.Text3, f.txtX).fill(f.txtnula);
  UseControl(control(0)).setFormula(f.Text3.toStdString());
  const double y = UseControl(control(0)).value();
  f.txtrez = formula::Number(rt::RoundHalfEven(y, 6));
  f.txtrez2 = formula::Number(y);
  // The neighbours come from the walk's double x, not from the rounded text; for example, x = 1.5
  // gives 1.4 and 1.6.
  f.nlevo = formula::Number(x - 0.1);
  f.Text1 = formula::FormulaTemplate::ofText(f.Text1, f.txtX).fill(f.nlevo);
  UseControl(control(1)).setFormula(f.Text1.toStdString());
  const double l = UseControl(control(1)).value();
  f.txtlevo = formula::Number(l);
  f.ndesno = formula::Number(x + 0.1);
  f.Text2 = formula::FormulaTemplate::ofText(f.Text2, f.txtX).fill(f.ndesno);
  UseControl(control(2)).setFormula(f.Text2.toStdString());
  const double r = UseControl(control(2)).value();
  f.txtdesno = formula::Number(r);
  // Plain comparisons of y with its neighbours, as the texts read back.
  QString label = QStringLiteral("Critical point: y = ");
  // y is classed only when all three values are finite. The comparison uses the numbers read back
  // from their texts, so the texts' precision decides the outcome. For y = x^2 at x = 0, both
  // neighbours are 0.01, which is greater than 0, so the line reads Ymin.
  if (std::isfinite(y) && std::isfinite(l) && std::isfinite(r)) {
    const double R = rt::ReadNumber(f.txtdesno), L = rt::ReadNumber(f.txtlevo),
                 Y = rt::ReadNumber(f.txtrez2);
    if (R > Y && L > Y) label = QStringLiteral(" Ymin = ");
    else if (R < Y && L < Y) label = QStringLiteral(" Ymax = ");
  }
  appendLine(label + f.txtrez + QStringLiteral(" for x = ") + P);
  message(QStringLiteral("Function y = ") + f.txtformula + QStringLiteral(" has critical point") +
              kNl + QStringLiteral("in x = ") + P + QLatin1Char('.'),
          vbOKOnly, QStringLiteral("Critical Point"));
  f.pb1Visible = false;
}

void FunctionAnalysis::finishIntersection() {
  // Y is Function 1's last value, and both coordinates are rounded to 2 decimals, the same
  // precision as the intersection test.
  const QString Y = formula::Number(rt::RoundHalfEven(rt::ReadNumber(f.Text9), 2));
  const QString X = formula::Number(rt::RoundHalfEven(rt::ReadNumber(f.txtnula), 2));
  f.lblroot = Y;
  // Unlike the other reports, the message box comes before the report line, so beforeMessage does
  // not yet see the found line.
  message(QStringLiteral("Functions y1 = ") + f.txtformula + QStringLiteral(" and ") +
              QStringLiteral("y2 = ") + f.txtfunc2 + QStringLiteral(" have intersection") + kNl +
              QStringLiteral("in [x ; y] = [") + X + QStringLiteral(" ; ") + Y + QLatin1Char(']'),
          vbOKOnly, QStringLiteral("Intersection"));
  f.pb1Visible = false;
  appendLine(QStringLiteral("found in [x ; y] = [") + X + QStringLiteral(" ; ") + Y +
             QLatin1Char(']'));
}

// Works without a range or a scan: Function 1 is evaluated once on the fourth control, at
// txtnulao, which is "0" unless changed.
void FunctionAnalysis::cmdypresek_Click() {
  if (f.txtformula.isEmpty()) {
    message(QStringLiteral("Enter Function 1  first."), vbOKOnly | vbInformation);
    return;
  }
  if (tooLong(f.txtformula)) return;
  f.lblroot.clear();
  // The header is written before the evaluation, so both failure paths leave the header followed
  // by a not-found line.
  f.txtroot += kNl + kNl + QStringLiteral("Y-Intersection for y = ") + f.txtformula;
  const QString notDefined = QStringLiteral("Function is not defined for x = 0.");
  try {
    Command1_Click();
    NormalizeFormula();
    f.Text3 = formula::FormulaTemplate::ofText(f.Text3, f.txtX).fill(f.txtnulao);
    UseControl(control(3)).setFormula(f.Text3.toStdString());
    f.Text9 = formula::Number(UseControl(control(3)).value());
  } catch (...) {
    message(notDefined, vbOKOnly | vbExclamation);
    appendLine(QStringLiteral("NOTFOUND"));
    return;
  }
  // A value that evaluated without throwing but reads back as undefined takes its own path, with a
  // different not-found text.
  if (formula::IsUndefinedText(f.Text9)) {
    message(notDefined, vbOKOnly | vbExclamation);
    appendLine(QStringLiteral("NOT FOUND"));
    return;
  }
  // The result is rounded to 6 decimals, halves to even.
  const QString y = formula::Number(rt::RoundHalfEven(rt::ReadNumber(f.Text9), 6));
  f.lblroot = y;
  appendLine(QStringLiteral("y = ") + y);
}

}  // namespace analysis
