#include "orveval/program.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <numeric>

namespace orveval {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;
constexpr double kE = 2.71828182845904523536;
// One-sided derivatives that differ by less than this agree to the digits
// the windows show (six decimals).
constexpr double kShownDigits = 5e-7;
// An extrapolated difference quotient is believed when its estimate of error
// is this small, relative to its size (or absolute below 1).
constexpr double kSettled = 1e-8;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

// Recursive descent over the prepared text, emitting postfix code. Recursion
// happens only at brackets, so its depth is bounded by kMaxNesting.
class Parser {
 public:
  Parser(std::string_view s, Program& p) : s_(s), p_(p) {}

  bool run() {
    p_.code.clear();
    p_.stackNeed = 0;
    p_.usesX = false;
    p_.impure = false;
    if (!expr(0)) return false;
    return i_ == s_.size() && p_.stackNeed <= kMaxStack;
  }

 private:
  char peek(std::size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }

  void emit(Op op, std::uint8_t aux = 0, double c = 0) {
    switch (op) {
      case Op::Const:
      case Op::Var:
        if (++sp_ > p_.stackNeed) p_.stackNeed = sp_;
        break;
      case Op::Add:
      case Op::Sub:
      case Op::Mul:
      case Op::Div:
      case Op::Pow: --sp_; break;
      default: break;
    }
    p_.code.push_back({op, aux, c});
  }

  // A minus in front of a number folds into it.
  void negate() {
    Node& last = p_.code.back();
    if (last.op == Op::Const) last.c = -last.c;
    else emit(Op::Neg);
  }

  bool expr(int depth) {
    if (!term(depth)) return false;
    while (peek() == '+' || peek() == '-') {
      const char op = s_[i_++];
      if (!term(depth)) return false;
      emit(op == '+' ? Op::Add : Op::Sub);
    }
    return true;
  }

  bool term(int depth) {
    if (!unary(depth)) return false;
    while (peek() == '*' || peek() == '/') {
      const char op = s_[i_++];
      if (!unary(depth)) return false;
      emit(op == '*' ? Op::Mul : Op::Div);
    }
    return true;
  }

  // Prefix signs, then a power: the sign applies to the whole power.
  bool signs() {
    bool neg = false;
    while (peek() == '-' || peek() == '+') neg ^= s_[i_++] == '-';
    return neg;
  }

  bool unary(int depth) {
    const bool neg = signs();
    if (!power(depth)) return false;
    if (neg) negate();
    return true;
  }

  bool power(int depth) {
    eBase_ = false;
    const std::size_t start = p_.code.size();
    if (!primary(depth)) return false;
    // e^(...) is the exponential function: the base is the constant e alone.
    // The flag may be left over from an e inside the primary, (e^2) or (-e):
    // the base's value tells.
    bool exponential = eBase_ && p_.code.size() == start + 1 && p_.code.back().op == Op::Const &&
                       p_.code.back().c == kE;
    while (peek() == '^') {
      ++i_;
      if (exponential) {
        p_.code.pop_back();
        --sp_;
      }
      const bool neg = signs();
      const std::size_t mark = p_.code.size();
      if (!primary(depth)) return false;
      if (neg) negate();
      if (exponential) {
        exponential = false;
        if (p_.code.size() == mark + 1 && p_.code.back().op == Op::Const)
          p_.code.back().c = std::exp(p_.code.back().c);
        else emit(Op::Call, static_cast<std::uint8_t>(Fn::Exp));
      } else if (p_.code.size() == mark + 1 && p_.code.back().op == Op::Const) {
        const double c = p_.code.back().c;
        p_.code.pop_back();
        --sp_;
        emit(Op::PowC, 0, c);
      } else if (!fraction(mark)) {
        emit(Op::Pow);
      }
    }
    return true;
  }

  // An exponent written as a fraction of whole numbers, p/q or -(p/q), taken
  // in lowest terms: with q odd the power is the real root of a negative base
  // (-8)^(1/3) = -2, as the program's own evaluator has it; with q even it is
  // the plain power. False when the code from mark on is no such fraction.
  bool fraction(std::size_t mark) {
    const std::size_t n = p_.code.size() - mark;
    const Node* c = p_.code.data() + mark;
    if (n < 3 || n > 4 || c[0].op != Op::Const || c[1].op != Op::Const || c[2].op != Op::Div ||
        (n == 4 && c[3].op != Op::Neg))
      return false;
    double num = c[0].c, den = c[1].c;
    if (n == 4) num = -num;
    constexpr double kWhole = 1e15;  // exactly representable whole numbers
    if (num != std::trunc(num) || den != std::trunc(den) || den == 0 || std::fabs(num) > kWhole ||
        std::fabs(den) > kWhole)
      return false;
    if (den < 0) num = -num, den = -den;
    const double g = std::gcd(static_cast<long long>(std::fabs(num)), static_cast<long long>(den));
    if (g > 1) num /= g, den /= g;
    p_.code.resize(mark);
    --sp_;
    const bool oddDen = std::fmod(den, 2) != 0;
    if (den == 1 || !oddDen) {
      emit(Op::PowC, 0, num / den);
    } else {
      emit(Op::Root, std::fmod(num, 2) != 0 ? 1 : 0, num / den);
    }
    return true;
  }

  bool bracket(int depth) {
    if (peek() != '(' || depth >= kMaxNesting) return false;
    ++i_;
    if (!expr(depth + 1) || peek() != ')') return false;
    ++i_;
    return true;
  }

  bool number() {
    const std::size_t start = i_;
    bool digits = false;
    while (isDigit(peek())) ++i_, digits = true;
    if (peek() == '.') {
      ++i_;
      while (isDigit(peek())) ++i_, digits = true;
    }
    if (!digits) return false;
    bool negExponent = false;
    if (peek() == 'e') {
      std::size_t k = 1;
      if (peek(1) == '+' || peek(1) == '-') negExponent = peek(1) == '-', k = 2;
      if (isDigit(peek(k))) {
        i_ += k;
        while (isDigit(peek())) ++i_;
      }
    }
    double v = 0;
    const char* first = s_.data() + start;
    const char* last = s_.data() + i_;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range)
      v = negExponent ? 0 : std::numeric_limits<double>::infinity();
    else if (ec != std::errc() || ptr != last) return false;
    emit(Op::Const, 0, v);
    return true;
  }

  // A bracketed argument whose value the name does not use (pi(1), e(1)).
  bool ignoredArgument(int depth) {
    if (peek() != '(') return true;
    const std::size_t mark = p_.code.size();
    const int sp = sp_;
    const bool usesX = p_.usesX;
    if (!bracket(depth)) return false;
    p_.code.resize(mark);
    sp_ = sp;
    p_.usesX = usesX;
    return true;
  }

  bool primary(int depth) {
    const char c = peek();
    if (c == '(') return bracket(depth);
    if (isDigit(c) || c == '.') return number();
    if (!isLetter(c)) return false;
    const std::size_t start = i_;
    while (isLetter(peek()) || isDigit(peek())) ++i_;
    if (i_ - start == 1 && c == 'n' && peek() == '!') ++i_;
    NameEntry name;
    if (!lookupName(s_.substr(start, i_ - start), name)) return false;
    switch (name.kind) {
      case NameEntry::Variable:
        p_.usesX = true;
        emit(Op::Var);
        return true;
      case NameEntry::Pi:
      case NameEntry::E:
        if (!ignoredArgument(depth)) return false;
        emit(Op::Const, 0, name.kind == NameEntry::Pi ? kPi : kE);
        eBase_ = name.kind == NameEntry::E;
        return true;
      case NameEntry::Function:
      case NameEntry::Power:
      case NameEntry::Random:
      case NameEntry::Time: break;
    }
    if (!bracket(depth)) return false;
    switch (name.kind) {
      case NameEntry::Function: emit(Op::Call, name.id); break;
      case NameEntry::Power: emit(Op::Frac, name.id); break;
      case NameEntry::Random:
        p_.impure = true;
        emit(Op::Rnd);
        break;
      default:
        p_.impure = true;
        emit(Op::Time, name.id);
        break;
    }
    return true;
  }

  std::string_view s_;
  Program& p_;
  std::size_t i_ = 0;
  int sp_ = 0;
  bool eBase_ = false;  // the primary just read is the constant e
};

// ---- the impure functions ----------------------------------------------------

double nextRandom(EvalContext& ctx) {
  // xorshift64*: the same sequence on every start, as the program's own.
  std::uint64_t x = ctx.rndState;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  ctx.rndState = x;
  return static_cast<double>((x * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
}

// A pseudo-random number in [0, 1): the next one for x > 0, the last one again
// for x = 0, one fixed by x alone for x < 0.
double randomValue(double x, EvalContext& ctx) {
  if (std::isnan(x)) return kNaN;
  if (x < 0) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    EvalContext fixed;
    fixed.rndState = bits | 1;
    nextRandom(fixed);
    return nextRandom(fixed);
  }
  if (x == 0 && ctx.haveRnd) return ctx.lastRnd;
  ctx.lastRnd = nextRandom(ctx);
  ctx.haveRnd = true;
  return ctx.lastRnd;
}

double timeValue(Clock part) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  switch (part) {
    case Clock::Timer: {
      const double frac =
          duration<double>(now.time_since_epoch()).count() - duration<double>(seconds(t)).count();
      return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + frac;
    }
    case Clock::Year: return tm.tm_year + 1900;
    case Clock::Month: return tm.tm_mon + 1;
    case Clock::Day: return tm.tm_mday;
    case Clock::Weekday: return tm.tm_wday + 1;  // Sunday = 1
    case Clock::Hour: return tm.tm_hour;
    case Clock::Minute: return tm.tm_min;
    case Clock::Second: return tm.tm_sec;
  }
  return kNaN;
}

// ---- arithmetic over double and Jet ---------------------------------------------

// A value with its derivative, for forward-mode differentiation. varies: the
// value depends on x, so a derivative of 0 is the derivative at this point
// only and 0 times an infinite factor is not known to be 0 (the chain rule
// at the cube root of x^3 at 0). Such a product is taken as 0 and marked
// undecided; the derivative is then found another way.
struct Jet {
  double v;
  double d;
  bool varies;
  bool undecided;
};

// The term d * f of a product or chain rule for a factor q with derivative
// q.d: 0 when q.d is, marking the product undecided where f is not finite
// and q depends on x. A constant factor contributes exactly nothing.
inline double term(const Jet& q, double f, bool& undecided) {
  if (q.d != 0) return q.d * f;
  if (q.varies && !std::isfinite(f)) undecided = true;
  return 0;
}

inline double lift(double c, double) { return c; }
inline Jet lift(double c, const Jet&) { return {c, 0, false, false}; }
inline double valueOf(double a) { return a; }
inline double valueOf(const Jet& a) { return a.v; }

inline Jet joined(const Jet& a, const Jet& b, double v, double d) {
  return {v, d, a.varies || b.varies, a.undecided || b.undecided};
}

inline double neg(double a) { return -a; }
inline Jet neg(const Jet& a) { return {-a.v, -a.d, a.varies, a.undecided}; }
inline double add(double a, double b) { return a + b; }
inline Jet add(const Jet& a, const Jet& b) { return joined(a, b, a.v + b.v, a.d + b.d); }
inline double sub(double a, double b) { return a - b; }
inline Jet sub(const Jet& a, const Jet& b) { return joined(a, b, a.v - b.v, a.d - b.d); }
inline double mul(double a, double b) { return a * b; }
inline Jet mul(const Jet& a, const Jet& b) {
  Jet r = joined(a, b, a.v * b.v, 0);
  r.d = term(a, b.v, r.undecided) + term(b, a.v, r.undecided);
  return r;
}
inline double quot(double a, double b) { return a / b; }
inline Jet quot(const Jet& a, const Jet& b) {
  Jet r = joined(a, b, a.v / b.v, 0);
  if (a.d == 0 && b.d == 0) return r;
  r.d = (a.d - term(b, r.v, r.undecided)) / b.v;
  return r;
}
inline double power(double a, double b) { return std::pow(a, b); }
inline Jet power(const Jet& a, const Jet& b) {
  Jet r = joined(a, b, std::pow(a.v, b.v), 0);
  r.d = term(a, b.v * std::pow(a.v, b.v - 1), r.undecided) +
        term(b, r.v * std::log(a.v), r.undecided);
  return r;
}
inline double powc(double a, double c) { return std::pow(a, c); }
inline Jet powc(const Jet& a, double c) {
  Jet r{std::pow(a.v, c), 0, a.varies, a.undecided};
  if (c != 0) r.d = term(a, c * std::pow(a.v, c - 1), r.undecided);
  return r;
}
// A function of a, its slope asked for only where it counts.
template <class F>
inline Jet chain(const Jet& a, F&& apply) {
  Jet r{0, 0, a.varies, a.undecided};
  double slope = 0;
  r.v = apply(a.varies ? &slope : nullptr);
  r.d = term(a, slope, r.undecided);
  return r;
}
inline double call(Fn f, double a) { return applyFn(f, a, nullptr); }
inline Jet call(Fn f, const Jet& a) {
  return chain(a, [&](double* slope) { return applyFn(f, a.v, slope); });
}
inline double frac(const FracPower& pw, double a) { return applyFrac(pw, a, nullptr); }
inline Jet frac(const FracPower& pw, const Jet& a) {
  return chain(a, [&](double* slope) { return applyFrac(pw, a.v, slope); });
}
inline double root(double e, bool oddP, double a) { return realPower(e, true, oddP, a, nullptr); }
inline Jet root(double e, bool oddP, const Jet& a) {
  return chain(a, [&](double* slope) { return realPower(e, true, oddP, a.v, slope); });
}

// One evaluation loop for both number types. With Diag the loop also notes
// every division by zero in *divZero (plain values only).
template <class T, bool Diag>
T run(const Program& p, T x, EvalContext& ctx, bool* divZero) {
  T st[kMaxStack];
  int sp = -1;
  for (const Node& n : p.code) {
    switch (n.op) {
      case Op::Const: st[++sp] = lift(n.c, x); break;
      case Op::Var: st[++sp] = x; break;
      case Op::Neg: st[sp] = neg(st[sp]); break;
      case Op::Add: --sp, st[sp] = add(st[sp], st[sp + 1]); break;
      case Op::Sub: --sp, st[sp] = sub(st[sp], st[sp + 1]); break;
      case Op::Mul: --sp, st[sp] = mul(st[sp], st[sp + 1]); break;
      case Op::Div:
        --sp;
        if constexpr (Diag) *divZero |= valueOf(st[sp + 1]) == 0;
        st[sp] = quot(st[sp], st[sp + 1]);
        break;
      case Op::Pow:
        --sp;
        if constexpr (Diag) *divZero |= valueOf(st[sp]) == 0 && valueOf(st[sp + 1]) < 0;
        st[sp] = power(st[sp], st[sp + 1]);
        break;
      case Op::PowC:
        if constexpr (Diag) *divZero |= valueOf(st[sp]) == 0 && n.c < 0;
        st[sp] = powc(st[sp], n.c);
        break;
      case Op::Call:
        if constexpr (Diag) *divZero |= fnDividesByZero(static_cast<Fn>(n.aux), valueOf(st[sp]));
        st[sp] = call(static_cast<Fn>(n.aux), st[sp]);
        break;
      case Op::Frac: {
        const FracPower& pw = fracPower(n.aux);
        if constexpr (Diag) *divZero |= valueOf(st[sp]) == 0 && pw.p < 0;
        st[sp] = frac(pw, st[sp]);
        break;
      }
      case Op::Root:
        if constexpr (Diag) *divZero |= valueOf(st[sp]) == 0 && n.c < 0;
        st[sp] = root(n.c, n.aux != 0, st[sp]);
        break;
      case Op::Rnd: st[sp] = lift(randomValue(valueOf(st[sp]), ctx), x); break;
      case Op::Time: st[sp] = lift(timeValue(static_cast<Clock>(n.aux)), x); break;
    }
  }
  return st[0];
}

// The derivative from one side (side +1 or -1) of a point where f is fx:
// difference quotients over steps halved again and again, extrapolated to a
// step of 0 (Richardson's scheme, the quotient's error being a series in the
// step). NaN when the extrapolations do not settle: no finite derivative on
// that side (a vertical tangent, a jump).
double oneSided(const Program& p, double x, double fx, int side, EvalContext& ctx) {
  constexpr int kSteps = 16;
  double table[kSteps][kSteps];
  double best = kNaN, bestError = std::numeric_limits<double>::infinity();
  double h = std::ldexp(std::max(std::fabs(x), 1.0), -7) * side;
  for (int k = 0; k < kSteps; ++k, h *= 0.5) {
    const double step = (x + h) - x;  // the step as it is represented
    table[k][0] = (evaluate(p, x + h, ctx) - fx) / step;
    for (int j = 1; j <= k; ++j) {
      table[k][j] = table[k][j - 1] + (table[k][j - 1] - table[k - 1][j - 1]) / ((1 << j) - 1);
      const double error = std::max(std::fabs(table[k][j] - table[k][j - 1]),
                                    std::fabs(table[k][j] - table[k - 1][j - 1]));
      if (error < bestError) bestError = error, best = table[k][j];
    }
    // Rounding takes over once the extrapolations move apart again.
    if (k >= 2 && std::fabs(table[k][k] - table[k - 1][k - 1]) > 2 * bestError) break;
  }
  if (!std::isfinite(best) || !(bestError <= kSettled * std::max(1.0, std::fabs(best))))
    return kNaN;
  return best;
}

}  // namespace

bool compile(std::string_view text, Program& out) {
  Parser parser(text, out);
  if (parser.run()) return true;
  out.code.clear();
  return false;
}

double evaluate(const Program& p, double x, EvalContext& ctx) {
  return run<double, false>(p, x, ctx, nullptr);
}

Dual differentiate(const Program& p, double x, EvalContext& ctx) {
  const Jet j = run<Jet, false>(p, Jet{x, 1, true, false}, ctx, nullptr);
  Dual r{j.v, j.d};
  if (!std::isfinite(r.v)) {
    r.d = kNaN;
  } else if (j.undecided || !std::isfinite(r.d)) {
    // The rules gave 0 times infinity, or no value where f has one: the two
    // one-sided derivatives decide. Equal to the digits shown, they are the
    // derivative; otherwise there is none.
    const double right = oneSided(p, x, r.v, +1, ctx), left = oneSided(p, x, r.v, -1, ctx);
    const double scale = std::max(std::fabs(right), std::fabs(left));
    r.d = std::fabs(right - left) <= std::max(kShownDigits, 1e-9 * scale) ? 0.5 * (right + left)
                                                                          : kNaN;
  }
  return r;
}

bool dividesByZero(const Program& p, double x, EvalContext& ctx) {
  bool divZero = false;
  run<double, true>(p, x, ctx, &divZero);
  return divZero;
}

}  // namespace orveval
