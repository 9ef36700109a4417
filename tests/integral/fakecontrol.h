// A recording stand-in for the evaluator control: keeps every text written,
// answers with scripted values or failures (matched by the start of the text)
// and raises scripted preview points while an integral or an average runs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "orveval/formulacontrol.h"

class FakeControl : public orveval::FormulaControl {
 public:
  std::vector<std::string> sent;
  std::vector<std::pair<double, double>> points;

  // Texts starting with prefix answer value (the first matching rule counts).
  void answer(std::string prefix, double value) { answers_.emplace_back(std::move(prefix), value); }
  // Texts starting with prefix fail with the code.
  void fail(std::string prefix, int code) { failures_.emplace_back(std::move(prefix), code); }

  void setFormula(std::string_view text) override {
    sent.emplace_back(text);
    for (const auto& [prefix, code] : failures_)
      if (text.starts_with(prefix)) throw orveval::ControlError(code, "scripted failure");
    if (handler_ && (text.starts_with("Intg(") || text.starts_with("Avg(")))
      for (const auto& [x, y] : points) handler_(x, y);
    value_ = 0;
    for (const auto& [prefix, v] : answers_)
      if (text.starts_with(prefix)) {
        value_ = v;
        break;
      }
  }
  double value() const override { return value_; }
  void setPreviewHandler(PreviewHandler handler) override { handler_ = std::move(handler); }

 private:
  std::vector<std::pair<std::string, double>> answers_;
  std::vector<std::pair<std::string, int>> failures_;
  PreviewHandler handler_;
  double value_ = 0;
};
