#include "orveval/program.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

namespace orveval {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;
constexpr double kE = 2.71828182845904523536;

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
    if (!primary(depth)) return false;
    while (peek() == '^') {
      ++i_;
      const bool neg = signs();
      const std::size_t mark = p_.code.size();
      if (!primary(depth)) return false;
      if (neg) negate();
      if (p_.code.size() == mark + 1 && p_.code.back().op == Op::Const) {
        const double c = p_.code.back().c;
        p_.code.pop_back();
        --sp_;
        emit(Op::PowC, 0, c);
      } else {
        emit(Op::Pow);
      }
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

// ---- arithmetic over double and Dual -------------------------------------------

// A derivative term d * v that is 0 when d is, whatever v is: a constant
// factor contributes nothing even where the other factor is infinite.
inline double term(double d, double v) { return d == 0 ? 0 : d * v; }

inline double lift(double c, double) { return c; }
inline Dual lift(double c, Dual) { return {c, 0}; }
inline double valueOf(double a) { return a; }
inline double valueOf(const Dual& a) { return a.v; }

inline double neg(double a) { return -a; }
inline Dual neg(const Dual& a) { return {-a.v, -a.d}; }
inline double add(double a, double b) { return a + b; }
inline Dual add(const Dual& a, const Dual& b) { return {a.v + b.v, a.d + b.d}; }
inline double sub(double a, double b) { return a - b; }
inline Dual sub(const Dual& a, const Dual& b) { return {a.v - b.v, a.d - b.d}; }
inline double mul(double a, double b) { return a * b; }
inline Dual mul(const Dual& a, const Dual& b) {
  return {a.v * b.v, term(a.d, b.v) + term(b.d, a.v)};
}
inline double quot(double a, double b) { return a / b; }
inline Dual quot(const Dual& a, const Dual& b) {
  const double q = a.v / b.v;
  if (a.d == 0 && b.d == 0) return {q, 0};
  return {q, (a.d - term(b.d, q)) / b.v};
}
inline double power(double a, double b) { return std::pow(a, b); }
inline Dual power(const Dual& a, const Dual& b) {
  const double v = std::pow(a.v, b.v);
  double d = 0;
  if (a.d != 0) d += b.v * std::pow(a.v, b.v - 1) * a.d;
  if (b.d != 0) d += v * std::log(a.v) * b.d;
  return {v, d};
}
inline double powc(double a, double c) { return std::pow(a, c); }
inline Dual powc(const Dual& a, double c) {
  const double v = std::pow(a.v, c);
  if (a.d == 0 || c == 0) return {v, 0};
  return {v, c * std::pow(a.v, c - 1) * a.d};
}
inline double call(Fn f, double a) { return applyFn(f, a, nullptr); }
inline Dual call(Fn f, const Dual& a) {
  double slope = 0;
  const double v = applyFn(f, a.v, a.d == 0 ? nullptr : &slope);
  return {v, term(a.d, slope)};
}
inline double frac(const FracPower& pw, double a) { return applyFrac(pw, a, nullptr); }
inline Dual frac(const FracPower& pw, const Dual& a) {
  double slope = 0;
  const double v = applyFrac(pw, a.v, a.d == 0 ? nullptr : &slope);
  return {v, term(a.d, slope)};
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
      case Op::Rnd: st[sp] = lift(randomValue(valueOf(st[sp]), ctx), x); break;
      case Op::Time: st[sp] = lift(timeValue(static_cast<Clock>(n.aux)), x); break;
    }
  }
  return st[0];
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
  Dual r = run<Dual, false>(p, Dual{x, 1}, ctx, nullptr);
  if (!std::isfinite(r.v)) r.d = kNaN;
  return r;
}

bool dividesByZero(const Program& p, double x, EvalContext& ctx) {
  bool divZero = false;
  run<double, true>(p, x, ctx, &divZero);
  return divZero;
}

}  // namespace orveval
