// A recording stand-in for the evaluator control: it keeps every text sent
// and answers with scripted values or errors.
#pragma once

#include "analysis/functionanalysis.h"
#include "common/runtime.h"
#include "orveval/formulacontrol.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FakeControl : public orveval::FormulaControl {
 public:
  // The answer to a text: gets the text and the number last pushed; may throw
  // orveval::ControlError. Without one every text answers 0.
  using Answer = std::function<double(const std::string& text, double pushed)>;

  void setFormula(std::string_view text) override {
    sent.emplace_back(text);
    const std::string& t = sent.back();
    if (t.rfind("Push(", 0) == 0) {
      pushed_ = arg(t);
      value_ = 0;
      return;
    }
    value_ = answer ? answer(t, pushed_) : 0;
  }
  double value() const override { return value_; }
  void setPreviewHandler(PreviewHandler) override {}

  // The number after the first "(" of a text.
  static double arg(const std::string& text) {
    const auto open = text.find('(');
    return rt::ReadNumber(
        QString::fromStdString(open == std::string::npos ? text : text.substr(open + 1)));
  }

  std::vector<std::string> sent;
  Answer answer;

 private:
  double pushed_ = 0;
  double value_ = 0;
};

// Makes the analyses' controls fakes while it lives; made[0] to made[3] are
// Evaluator1 to Evaluator4 of the last analysis created.
class FakeControls {
 public:
  FakeControls() {
    analysis::FunctionAnalysis::setControlFactory([this] {
      auto c = std::make_unique<FakeControl>();
      if (made_.size() == 4) made_.clear();
      made_.push_back(c.get());
      return c;
    });
  }
  ~FakeControls() { analysis::FunctionAnalysis::setControlFactory(nullptr); }
  FakeControl& operator[](int i) { return *made_.at(static_cast<size_t>(i)); }

 private:
  std::vector<FakeControl*> made_;
};
