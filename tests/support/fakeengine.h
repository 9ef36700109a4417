// A recording stand-in for the evaluator control, for the windows and the
// logic that talk to it. Every text written is kept in `sent` and answered by
// one script: it gets the text and the number last pushed ("Push(2)") and
// returns the value, or throws orveval::ControlError. While "Intg(" or "Avg("
// runs, the preview handler gets `points`.
//
//   FakeEngine c;
//   c.script = FakeEngine::byNumber([](double x) { return x * x; });
//   c.answer("Intg(", 0.5).fail("Push(200)", 5);   // rules in front of the script
#pragma once

#include <QRegularExpression>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/runtime.h"
#include "formula/engine.h"
#include "orveval/formulacontrol.h"

class FakeEngine : public orveval::FormulaControl {
 public:
  using Script = std::function<double(const std::string& text, double pushed)>;

  Script script = [](const std::string&, double) { return 0.0; };
  std::vector<std::string> sent;
  std::vector<std::pair<double, double>> points;

  // Puts a rule in front of the script: texts that start with prefix answer
  // value, or fail with the code.
  FakeEngine& answer(std::string prefix, double value) {
    return rule(std::move(prefix), [value] { return value; });
  }
  FakeEngine& fail(std::string prefix, int code) {
    return rule(std::move(prefix),
                [code]() -> double { throw orveval::ControlError(code, "scripted failure"); });
  }

  // A script that answers f of the first number in the text (the x that a
  // formula was filled with; 0 when the text has none).
  static Script byNumber(std::function<double(double)> f) {
    return [f = std::move(f)](const std::string& text, double) { return f(firstNumber(text)); };
  }
  static double firstNumber(const std::string& text) {
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(E[-+][0-9]+)?"));
    const QRegularExpressionMatch m = number.match(QString::fromStdString(text));
    return m.hasMatch() ? m.captured().toDouble() : 0.0;
  }
  // The number after the first "(" of a text, by the leading-number rule.
  static double argument(const std::string& text) {
    const auto open = text.find('(');
    return rt::ReadNumber(
        QString::fromStdString(open == std::string::npos ? text : text.substr(open + 1)));
  }

  void setFormula(std::string_view text) override {
    sent.emplace_back(text);
    const std::string& t = sent.back();
    const double pushed = pushed_;
    if (t.starts_with("Push(")) pushed_ = argument(t);
    if (handler_ && (t.starts_with("Intg(") || t.starts_with("Avg(")))
      for (const auto& [x, y] : points) handler_(x, y);
    value_ = script(t, pushed);
  }
  double value() const override { return value_; }
  void setPreviewHandler(PreviewHandler handler) override { handler_ = std::move(handler); }

 private:
  template <class Answer>
  FakeEngine& rule(std::string prefix, Answer a) {
    script = [prefix = std::move(prefix), a, rest = std::move(script)](const std::string& t,
                                                                       double pushed) {
      return t.starts_with(prefix) ? a() : rest(t, pushed);
    };
    return *this;
  }

  PreviewHandler handler_;
  double pushed_ = 0;
  double value_ = 0;
};

// Makes the controls the windows and analyses take fakes while it lives, and
// puts back the factory it found. (*this)[i] is fake i of the last `group`
// made: the analyses make four at a time (Evaluator1 to Evaluator4), the
// windows one each.
class FakeEngines {
 public:
  explicit FakeEngines(std::size_t group = 1) : group_(group) {
    previous_ = formula::setEngineFactory([this] {
      auto c = std::make_unique<FakeEngine>();
      if (script) c->script = script;
      made_.push_back(c.get());
      return c;
    });
  }
  ~FakeEngines() { formula::setEngineFactory(std::move(previous_)); }
  FakeEngines(const FakeEngines&) = delete;
  FakeEngines& operator=(const FakeEngines&) = delete;

  FakeEngine& operator[](std::size_t i) { return *made_.at(made_.size() - group_ + i); }
  std::size_t made() const { return made_.size(); }
  // The script every fake made from now on starts with.
  FakeEngine::Script script;

 private:
  std::size_t group_;
  std::vector<FakeEngine*> made_;  // owned by the windows and analyses
  formula::EngineFactory previous_;
};
