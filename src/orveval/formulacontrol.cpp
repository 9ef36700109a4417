// The control: texts in, values out. A text is prepared (blanks dropped,
// letters lower-cased, "," read as the decimal sign) and is then either a
// command or a plain formula.
//
// Commands and the stack (at most kStackSize operands; a push onto a full
// stack drops the oldest):
//   Push(v)   v, a formula without x (a number, "pi/2"), goes onto the stack;
//             a value that is not finite is error 6.
//   PopAll()  empties the stack.
//   Intg(f)   the integral of f from the top operand to the one beneath it
//             ("Push(max)", "Push(min)", "Intg(f)" integrates from min to
//             max). Both are consumed; an operand beneath them is consumed
//             too, as the number of preview points (the program sends 200).
//   Avg(f)    the same integral over the two top operands, divided by the
//             range's length; both are consumed; a range of length 0 is 6.
//   diff(f)   f'(x0) for the top operand x0, exact (automatic
//             differentiation) where the rules hold; elsewhere a number only
//             where both sides of x0 meet (see differentiate): none where f
//             has no value at x0 or computing it divides by zero or
//             overflows, where a side has no values, where f jumps, or where
//             the slopes of the sides differ. An operand beneath x0 is
//             consumed too and asks for a defined answer (the program sends
//             "Push(2000)" first): an undefined derivative is then error 11
//             when computing f divides by zero at x0 and error 6 otherwise.
//             Without it the derivative comes back non-finite, so that a scan
//             goes on. The derivative is right to the need the caller set
//             (setDerivativeNeed): a scan that asks only whether it rounds
//             to 0 at three decimals gets a double's answer wherever its
//             rounding bound settles that.
// Too few operands is error 5 and leaves the stack as it is; a command that
// fails otherwise has still consumed its operands.
//
// An integral (or average) samples f at preview points spread over the range
// and raises the preview handler with each finite one before it integrates;
// these points are the integration's first look at the function.
// A function without a value on a stretch of the range, a divergent integral
// or one that does not meet its target is error 6; a single point without a
// value inside the range is a singular point, integrated around. Values
// whose digits rounding leaves in doubt, or takes away (exp(x)-1 rounds to 0
// beside 0), are computed again with more precision (formulaintegrand.h): a
// stretch without value that shrinks so is the neighbourhood of a singular
// point, one that stays is no value.
//
// An integral first looks over the whole range, down to each end's own
// precision and closely wherever the formula, evaluated over intervals of x,
// is not proven defined, and splits it where the function jumps, peaks or
// has no value, and wherever the formula's int, fix, sgn or abs steps or
// bends; it then refines while the budget of work lasts (pointBudget: about
// 50 ms whatever the formula's length), so no integral runs long, and gives
// a result only where its panels reproduce every value seen. A text written
// from inside the preview handler is refused (5).
//
// A plain formula may not contain x; where it is undefined it gives a
// non-finite value and no error. After a failed text the answer is NaN.
#include "orveval/formulacontrol.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "orveval/formulaintegrand.h"
#include "orveval/interval.h"
#include "orveval/program.h"
#include "orveval/quadrature.h"

namespace orveval {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What the caller ran before (a window's handling of a long text, its
// drawing) may leave the upper halves of the processor's 256-bit vector
// registers in use. The control's arithmetic, in 128-bit instructions of the
// older encoding, then pays for a change of state at nearly every
// instruction on many processors: an integral of a long formula in the
// Integral window took twenty times as long as the same integral alone. The
// control clears them before its work, and again when the preview handler
// hands the work back.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
[[gnu::target("avx")]] void zeroUpperHalves() { __builtin_ia32_vzeroupper(); }
void clearVectorState() {
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) zeroUpperHalves();
}
#else
void clearVectorState() {}
#endif

// Far beyond any formula a person types: the texts the windows build from a
// typed formula (a number put in for each x) may be several times its length.
constexpr std::size_t kMaxText = std::size_t{1} << 24;
constexpr std::size_t kStackSize = 64;
constexpr int kDefaultPreview = 200;
constexpr int kMaxPreview = 2000;

// Compiled formulas by their prepared text: a small direct-mapped table, so a
// text that comes again is not parsed again and the memory stays bounded. A
// longer text has one slot of its own, the last one: a scan of derivatives
// sends the same long formula at every x.
class FormulaCache {
 public:
  // The compiled program of text, or null when the text is not a formula.
  const Program* get(std::string_view text) {
    Slot& s =
        text.size() > kMaxKey ? long_ : slots_[std::hash<std::string_view>()(text) % slots_.size()];
    if (!s.used || s.key != text) {
      s.key.assign(text);
      s.used = true;
      s.ok = compile(text, s.program);
    }
    return s.ok ? &s.program : nullptr;
  }

 private:
  static constexpr std::size_t kMaxKey = 512;
  struct Slot {
    std::string key;
    Program program;
    bool used = false;
    bool ok = false;
  };
  std::array<Slot, 64> slots_;
  Slot long_;
};

// A number written out (an optional minus, digits with or without a point,
// an exponent), as the windows push a point or a bound: read at once into v,
// the value the formula of it gives. False for anything else, and for a
// number beyond the range of a double, which the formula reads as it does.
bool plainNumber(std::string_view t, double& v) {
  std::size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i > from;
  };
  bool mantissa = digits();
  if (i < t.size() && t[i] == '.') ++i, mantissa |= digits();
  if (!mantissa) return false;
  if (i < t.size() && t[i] == 'e') {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return false;
  }
  if (i != t.size()) return false;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && end == t.data() + t.size();
}

class Control final : public FormulaControl {
 public:
  void setFormula(std::string_view text) override {
    if (busy_) throw ControlError(5, "The control is busy with another text.");
    busy_ = true;
    clearVectorState();
    try {
      value_ = run(text);
    } catch (...) {
      busy_ = false;
      value_ = kNaN;
      throw;
    }
    busy_ = false;
  }

  double value() const override { return value_; }

  void setPreviewHandler(PreviewHandler handler) override { preview_ = std::move(handler); }

  void setDerivativeNeed(DigitsNeed need) override { need_ = need; }

 private:
  double run(std::string_view text) {
    if (text.size() > kMaxText) throw ControlError(5, "The text is too long.");
    prepare(text);
    const std::string_view t = text_;
    if (t == "popall()") {
      stack_.clear();
      return 0;
    }
    std::string_view inner;
    if (command(t, "push", inner)) return push(inner);
    if (command(t, "intg", inner)) return integral(inner, false);
    if (command(t, "avg", inner)) return integral(inner, true);
    if (command(t, "diff", inner)) return derivative(inner);
    const Program& p = formula(t);
    if (p.usesX) throw ControlError(5, "The formula has no value for x.");
    return evaluate(p, 0, ctx_);
  }

  void prepare(std::string_view text) {
    text_.clear();
    for (char c : text) {
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c == ',') c = '.';
      text_.push_back(c);
    }
  }

  static bool command(std::string_view t, std::string_view name, std::string_view& inner) {
    if (t.size() < name.size() + 2 || t.substr(0, name.size()) != name || t[name.size()] != '(' ||
        t.back() != ')')
      return false;
    inner = t.substr(name.size() + 1, t.size() - name.size() - 2);
    return true;
  }

  const Program& formula(std::string_view text) {
    const Program* p = cache_.get(text);
    if (!p) throw ControlError(5, "The formula cannot be read.");
    return *p;
  }

  double pop() {
    const double v = stack_.back();
    stack_.pop_back();
    return v;
  }

  void need(std::size_t n) const {
    if (stack_.size() < n) throw ControlError(5, "Too few values on the stack.");
  }

  double push(std::string_view inner) {
    double v;
    if (!plainNumber(inner, v)) {
      const Program& p = formula(inner);
      if (p.usesX) throw ControlError(5, "A pushed value cannot contain x.");
      v = evaluate(p, 0, ctx_);
    }
    if (!std::isfinite(v)) throw ControlError(6, "The pushed value is not defined.");
    if (stack_.size() == kStackSize) stack_.erase(stack_.begin());
    stack_.push_back(v);
    return v;
  }

  double integral(std::string_view inner, bool average) {
    need(2);
    const double from = pop(), to = pop();
    int points = kDefaultPreview;
    if (!average && !stack_.empty()) {
      const double n = pop();
      points = std::isnan(n)
                   ? 0
                   : static_cast<int>(std::clamp(std::nearbyint(n), 0.0, double(kMaxPreview)));
    }
    const Program& p = formula(inner);
    if (average && from == to) throw ControlError(6, "The range has no length.");
    const int budget = pointBudget(pointWork(p));
    FormulaIntegrand f(p, ctx_, from, to, budget);
    // The preview's points are the integral's first look at the function.
    previewX_.resize(points);
    previewY_.resize(points);
    for (int i = 0; i < points; ++i) previewX_[i] = from + (to - from) * ((i + 0.5) / points);
    f.preview(previewX_.data(), previewY_.data(), points);
    if (preview_) {
      for (int i = 0; i < points; ++i)
        if (std::isfinite(previewY_[i])) preview_(previewX_[i], previewY_[i]);
      clearVectorState();
    }
    // Ascending, whichever way the range runs.
    if (from > to) {
      std::reverse(previewX_.begin(), previewX_.end());
      std::reverse(previewY_.begin(), previewY_.end());
    }
    // Where the formula is not proven defined, the first look samples it
    // closely, with up to half the budget (a formula that reads the clock or
    // the random generator proves nothing).
    auto proven = [&](double lo, double hi) { return definedOver(p, lo, hi); };
    const DefinedProof defined(proven);
    // Where a point has no value, more precision tells rounding from a gap.
    auto settles = [&](double x) { return f.settlesFiner(x); };
    const RoundingCheck finer(settles);
    const QuadratureResult r =
        integrate(Integrand(f), from, to, budget,
                  Samples{previewX_.data(), previewY_.data(), points, p.impure ? nullptr : &defined,
                          budget / 2, &finer, &f.steps()});
    if (r.status != QuadratureResult::Converged)
      throw ControlError(6, "The integral is not defined.");
    double v = r.value;
    if (average) v /= to - from;
    if (!std::isfinite(v)) throw ControlError(6, "The integral is not defined.");
    return v;
  }

  double derivative(std::string_view inner) {
    need(1);
    const double x0 = pop();
    const bool strict = !stack_.empty();
    if (strict) pop();
    const Program& p = formula(inner);
    const Dual r = differentiate(p, x0, ctx_, need_);
    if (strict && !std::isfinite(r.d)) {
      if (dividesByZero(p, x0, ctx_)) throw ControlError(11, "Division by zero at the point.");
      throw ControlError(6, "The derivative is not defined at the point.");
    }
    return r.d;
  }

  std::vector<double> stack_;
  double value_ = 0;
  bool busy_ = false;
  PreviewHandler preview_;
  DigitsNeed need_;
  std::vector<double> previewX_, previewY_;
  EvalContext ctx_;
  FormulaCache cache_;
  std::string text_;
};

}  // namespace

std::unique_ptr<FormulaControl> makeControl() { return std::make_unique<Control>(); }

}  // namespace orveval
