// A formula with the places of its variables cut out once, so that the text
// of a number can be put in at every place without searching the formula
// again (the draws, tables and scans do it for every point).
//
//   auto t = FormulaTemplate::ofText("sin((x))*(x)", "x");
//   t.fill(u"0.5");                       // "sin((0.5))*(0.5)"
//   auto g = FormulaTemplate::ofLetters("EXP(K)+K*Y", u"KY");
//   g.fill(u"(2)", u"(3)");               // "EXP((2))+(2)*(3)"
#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>
#include <vector>

namespace formula {

class FormulaTemplate {
 public:
  FormulaTemplate() = default;

  // The evaluator control's notation: every occurrence of the variable text
  // (compared exactly) is a place. The same as ReplaceAll(formula, variable, v).
  static FormulaTemplate ofText(const QString& formula, const QString& variable);
  // The program's evaluator notation: every letter of `letters` (compared
  // exactly) that stands as a variable, not as part of a function name of the
  // evaluator, so EXP, FIX, WEEKDAY, YEAR and DAY stay whole.
  static FormulaTemplate ofLetters(const QString& formula, QStringView letters);

  // Whether the variable (its index in the letters, 0 for ofText) has a place.
  bool uses(int variable) const;
  // The formula with first at the places of variable 0 and second at those of
  // variable 1.
  QString fill(QStringView first, QStringView second = {}) const;
  // The same as UTF-8, written into out (cleared first) for the control.
  void fill(std::string& out, std::string_view first) const;

 private:
  void cut(const QString& formula, std::vector<std::pair<qsizetype, int>> places, qsizetype width);

  std::vector<QString> pieces_;    // one more than slots_
  std::vector<std::string> utf8_;  // the same pieces as UTF-8
  std::vector<int> slots_;         // the variable of each place
  qsizetype length_ = 0;
};

// The Evaluator window's argument: "(value)" in place of every K, k, X and x,
// letter by letter in this order, except where the letter belongs to a
// function name (EXP, FIX, WEEKDAY in any case).
QString ReplaceArgument(const QString& text, const QString& value);
// The length ReplaceArgument(text, value) has, found without building it
// (a value's own letters are replaced again by the later letters, so the
// length multiplies); the largest qint64 when it is longer still.
qint64 ArgumentLength(const QString& text, const QString& value);

}  // namespace formula
