// The analyses of the Function Analyze window without the window: the range
// bounds, the root, critical-point and intersection scans, the Y-intersection
// and the formula rewriting, working on the window's named texts.
//
// A scan is started (checks, header line, rewriting), then walked in slices
// (the window runs them on a timer; tests run them to the end), then finished
// (report, message box). Numbers come from four evaluator controls made by a
// replaceable factory; the range bounds go through the program's Evaluator.
#pragma once

#include "analysis/scanengine.h"
#include "evaluator/evaluator.h"
#include "orveval/formulacontrol.h"

#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace analysis {

// The window's texts that the analyses read and write, by their control names.
struct Fields {
  // Inputs.
  QString txtformula, txtfunc2, txtdole, txtgore, Combo1;
  // The analysis text and the result label.
  QString txtroot, lblroot;
  // Work fields.
  QString txtX = QStringLiteral("x"), txtnula, txtnulao = QStringLiteral("0");
  QString Text3, Text3a, txtformula2, txtfunc2a, Text1, Text2, Text9, Text9a;
  QString txtrez, txtrez2, nlevo, ndesno, txtlevo, txtdesno;
  // The progress bar.
  bool pb1Visible = false;
  int pb1Value = 0;
};

// Texts the analyses show.
namespace texts {
inline const QString kNotFound =
    QStringLiteral("NOT FOUND (Decrease both range and step and try again.)");
inline const QString kRangeNotDefined = QStringLiteral("Range is not defined.");
inline const QString kStepRefused = QStringLiteral("Step does not advance x.");
}  // namespace texts

class FunctionAnalysis {
 public:
  enum class Scan { Roots, Critical, Intersection };

  // Creates the four controls Evaluator1 to Evaluator4 (formula::newEngine).
  FunctionAnalysis();
  ~FunctionAnalysis();

  Fields f;
  // Called before every message box of an analysis, so that the window shows
  // the texts written so far.
  std::function<void()> beforeMessage;

  // The range bounds: for Xmax and then Xmin, a standalone "pi" or "Pi"
  // becomes pi and a standalone "e" becomes e(1); the text is evaluated (with
  // the Evaluator's messages) and the bound box gets its value in plain decimals.
  // A bound that fails to evaluate stops the command: false, and both boxes
  // keep what was typed.
  bool ReduceBounds();

  // Starts a scan: its checks, the header line, the rewriting. True when a
  // walk now runs; false when the command has ended already.
  bool start(Scan scan);
  bool running() const { return engine_ != nullptr; }
  // Walks for about the given time; the state reached (Running while more
  // steps remain). Progress is in f.pb1Visible / f.pb1Value.
  ScanEngine::State walk(std::chrono::nanoseconds budget);
  // Ends the walk before its next step (the user pressed Esc).
  void stop();
  // Reports the walk's end: the hit's report and message, the not-found line,
  // the refused step's message, the line of a stopped walk; nothing after a
  // failure.
  void finish();
  // start, walk to the end, finish (tests and short ranges).
  void runScan(Scan scan);

  // The Y-intersection: Function 1 at x = 0.
  void cmdypresek_Click();

  // The work copies of both functions, then their rewriting.
  void Command1_Click();
  void NormalizeFormula();

  // The four controls (0 to 3 for Evaluator1 to Evaluator4).
  orveval::FormulaControl* control(int i) const {
    return controls_[static_cast<std::size_t>(i)].get();
  }

 private:
  void message(const QString& prompt, int style, const QString& title = QString());
  // Refuses, with its message, a function longer than the window takes.
  bool tooLong(const QString& formula);
  void appendLine(const QString& line);
  void finishRoots();
  void finishCritical(double x);  // x: the walk's x at the hit
  void finishIntersection();
  std::optional<QString> reduceBound(const QString& text);

  std::array<std::unique_ptr<orveval::FormulaControl>, 4> controls_;
  Evaluator* bounds();
  std::unique_ptr<Evaluator> bounds_;  // created on first use
  Scan scan_ = Scan::Roots;
  std::unique_ptr<StepTest> test_;
  std::unique_ptr<ScanEngine> engine_;
};

}  // namespace analysis
