// The evaluator control with any texts: each line of the input is one text
// written to one control, in order. Every write either runs or fails with one
// of the codes 5, 6 and 11; the answer reads the same twice; preview points
// are finite and the number of them per text is bounded. An integral may
// work for a while (its budget is about 50 ms), so an input runs a few of
// them at most and skips the rest.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "orveval/formulacontrol.h"

namespace {

constexpr int kMaxIntegrals = 4;

bool sameOutcome(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether the text is an integral or an average command, as the control reads
// names: blanks dropped, any letter case.
bool integrates(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r') continue;
    if (c == '(') break;
    name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return name == "intg" || name == "avg";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto control = orveval::makeControl();
  long points = 0;
  control->setPreviewHandler([&](double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) std::abort();
    ++points;
  });
  int writes = 0, integrals = 0;
  while (!input.empty() && writes++ < 64) {
    const std::size_t end = input.find('\n');
    const std::string_view text = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (integrates(text) && ++integrals > kMaxIntegrals) continue;
    points = 0;
    try {
      control->setFormula(text);
    } catch (const orveval::ControlError& err) {
      if (err.code() != 5 && err.code() != 6 && err.code() != 11) std::abort();
    }
    if (points > 2000) std::abort();
    const double v = control->value();
    if (!sameOutcome(v, control->value())) std::abort();
  }
  return 0;
}
