// A scripted evaluator control for tests: it reads the first number of each
// text as x, answers with a function of x, and records every text written.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>

#include "orveval/formulacontrol.h"

class FakeControl : public orveval::FormulaControl {
 public:
  // The answer for x; it may throw orveval::ControlError.
  using Script = std::function<double(double x)>;

  explicit FakeControl(Script script = [](double x) { return x; }) : script_(std::move(script)) {}

  void setFormula(std::string_view text) override {
    const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    sent.append(t);
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(E[-+][0-9]+)?"));
    const QRegularExpressionMatch m = number.match(t);
    value_ = script_(m.hasMatch() ? m.captured().toDouble() : 0.0);
  }
  double value() const override { return value_; }
  void setPreviewHandler(PreviewHandler) override {}

  QStringList sent;

 private:
  Script script_;
  double value_ = 0;
};
