#include "orveval/program.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <numeric>

#include "orveval/interval.h"
#include "orveval/sides.h"

namespace orveval {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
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
// undecided, as is a power at the edge of its domain; the derivative is then
// found from the two sides of the point.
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
// A base of 0 that depends on x, raised to a power that is no whole number:
// the power has no values on one side of it (x^1.5 at 0), whatever the
// power rule gives there.
inline bool domainEdge(const Jet& a, double e) {
  return a.v == 0 && a.varies && e != std::trunc(e);
}
inline Jet power(const Jet& a, const Jet& b) {
  Jet r = joined(a, b, std::pow(a.v, b.v), 0);
  r.d = term(a, b.v * std::pow(a.v, b.v - 1), r.undecided) +
        term(b, r.v * std::log(a.v), r.undecided);
  if (a.v == 0) [[unlikely]]
    r.undecided |= domainEdge(a, b.v);
  return r;
}
inline double powc(double a, double c) { return std::pow(a, c); }
inline Jet powc(const Jet& a, double c) {
  Jet r{std::pow(a.v, c), 0, a.varies, a.undecided};
  if (c != 0) r.d = term(a, c * std::pow(a.v, c - 1), r.undecided);
  if (a.v == 0) [[unlikely]]
    r.undecided |= domainEdge(a, c);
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

// ---- arithmetic over Corrected ------------------------------------------------

// The library's functions are within 2 units in the last place.
constexpr double kLibraryRounding = 4 * kUnitRoundoff;

inline Corrected lift(double c, const Corrected&) { return {c, 0, 0}; }
inline double valueOf(const Corrected& a) { return a.v; }

inline Corrected neg(const Corrected& a) { return {-a.v, -a.c, a.e}; }
inline Corrected add(const Corrected& a, const Corrected& b) {
  const double s = a.v + b.v, bb = s - a.v;
  const double rounding = (a.v - (s - bb)) + (b.v - bb);
  return {s, a.c + b.c + rounding, a.e + b.e};
}
inline Corrected sub(const Corrected& a, const Corrected& b) { return add(a, neg(b)); }
inline Corrected mul(const Corrected& a, const Corrected& b) {
  const double p = a.v * b.v;
  return {p, a.v * b.c + b.v * a.c + std::fma(a.v, b.v, -p),
          std::fabs(a.v) * b.e + std::fabs(b.v) * a.e + std::fabs(a.c * b.c) + a.e * b.e};
}
inline Corrected quot(const Corrected& a, const Corrected& b) {
  const double q = a.v / b.v;
  const double room = std::fabs(b.v) - std::fabs(b.c) - b.e;
  if (!(room > 0)) return {q, 0, kInf};
  // a - q b is exact, and so is the quotient's rounding over b to first order.
  const double c = (std::fma(-q, b.v, a.v) + a.c - q * b.c) / b.v;
  return {q, c, (a.e + std::fabs(q) * b.e) / room + std::fabs(c * b.c) / room};
}
// An operand's correction and bound carried through a slope into {c, e}.
// Where there is no finite slope and a carries any correction, the value
// cannot be trusted.
inline Corrected carried(const Corrected& a, double slope) {
  if (a.c == 0 && a.e == 0) return {0, 0, 0};
  if (!std::isfinite(slope)) return {0, 0, kInf};
  return {0, slope * a.c, std::fabs(slope) * a.e};
}
// A value v of the library's with the corrections carried into it.
inline Corrected fromLibrary(double v, const Corrected& carry) {
  return {v, carry.c, carry.e + kLibraryRounding * std::fabs(v)};
}
inline Corrected through(const Corrected& a, double v, double slope) {
  return fromLibrary(v, carried(a, slope));
}
inline Corrected power(const Corrected& a, const Corrected& b) {
  const double v = std::pow(a.v, b.v);
  const Corrected base = carried(a, b.v * std::pow(a.v, b.v - 1));
  const Corrected exponent = carried(b, v * std::log(a.v));
  return fromLibrary(v, {0, base.c + exponent.c, base.e + exponent.e});
}
inline Corrected powc(const Corrected& a, double c) {
  return through(a, std::pow(a.v, c), c * std::pow(a.v, c - 1));
}
// A step function at the exact argument a.v + a.c: on the stair of a.v, or on
// the next one where a.v is at a stair and the correction points off it.
inline double stepAt(Fn f, const Corrected& a) {
  if (a.c == 0) return applyFn(f, a.v, nullptr);
  const double beside = std::nextafter(a.v, a.c > 0 ? kInf : -kInf);
  return applyFn(f, std::fabs(a.c) < std::fabs(beside - a.v) ? beside : a.v + a.c, nullptr);
}
inline Corrected call(Fn f, const Corrected& a) {
  switch (f) {
    case Fn::Fix:
    case Fn::Int:
    case Fn::Sgn:
    case Fn::Fact: {
      // A jump is never noise: the exact value is on the stair the exact
      // argument is on, however close it came to the edge.
      const double v = applyFn(f, a.v, nullptr);
      return {v, stepAt(f, a) - v, 0};
    }
    case Fn::Abs: {
      const double v = std::fabs(a.v);
      const double exact = a.v + a.c;
      const double c =
          std::fabs(a.c) < std::fabs(a.v) ? (a.v > 0 ? a.c : -a.c) : std::fabs(exact) - v;
      return {v, c, a.e};
    }
    default: {
      double slope = 0;
      const double v = applyFn(f, a.v, &slope);
      return through(a, v, slope);
    }
  }
}
inline Corrected frac(const FracPower& pw, const Corrected& a) {
  double slope = 0;
  const double v = applyFrac(pw, a.v, &slope);
  return through(a, v, slope);
}
inline Corrected root(double e, bool oddP, const Corrected& a) {
  double slope = 0;
  const double v = realPower(e, true, oddP, a.v, &slope);
  return through(a, v, slope);
}

// What an evaluation notes besides its value.
enum class Watch : std::uint8_t {
  Nothing,
  Failures,  // whether some step had no finite value
  All,       // that, and the divisions by zero
};

struct Probe {
  bool failed = false;   // a step gave no finite value: a division by zero, an overflow
  bool divZero = false;  // a step divided by zero (Watch::All)
};

// Notes an operand without a finite value. Only the steps that can turn it
// into a finite value (1/inf, atn(inf), e^-inf, inf^-1) look: a sum,
// difference, product or sign change keeps it infinite or NaN, so the final
// value shows it.
// The notes add up v - v: 0 for every finite v, NaN once one is not.
template <Watch W, class T>
inline void watch(const T& a, double& notes) {
  if constexpr (W != Watch::Nothing) notes += valueOf(a) - valueOf(a);
}

// One evaluation loop for all number types, noting what W asks in *probe.
template <class T, Watch W>
T run(const Program& p, T x, EvalContext& ctx, Probe* probe) {
  T st[kMaxStack];
  int sp = -1;
  double notes = 0;
  constexpr bool kAll = W == Watch::All;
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
        watch<W>(st[sp + 1], notes);
        if constexpr (kAll) probe->divZero |= valueOf(st[sp + 1]) == 0;
        st[sp] = quot(st[sp], st[sp + 1]);
        break;
      case Op::Pow:
        --sp;
        watch<W>(st[sp], notes);
        watch<W>(st[sp + 1], notes);
        if constexpr (kAll) probe->divZero |= valueOf(st[sp]) == 0 && valueOf(st[sp + 1]) < 0;
        st[sp] = power(st[sp], st[sp + 1]);
        break;
      case Op::PowC:
        watch<W>(st[sp], notes);
        if constexpr (kAll) probe->divZero |= valueOf(st[sp]) == 0 && n.c < 0;
        st[sp] = powc(st[sp], n.c);
        break;
      case Op::Call:
        watch<W>(st[sp], notes);
        if constexpr (kAll)
          probe->divZero |= fnDividesByZero(static_cast<Fn>(n.aux), valueOf(st[sp]));
        st[sp] = call(static_cast<Fn>(n.aux), st[sp]);
        break;
      case Op::Frac: {
        const FracPower& pw = fracPower(n.aux);
        watch<W>(st[sp], notes);
        if constexpr (kAll) probe->divZero |= valueOf(st[sp]) == 0 && pw.p < 0;
        st[sp] = frac(pw, st[sp]);
        break;
      }
      case Op::Root:
        watch<W>(st[sp], notes);
        if constexpr (kAll) probe->divZero |= valueOf(st[sp]) == 0 && n.c < 0;
        st[sp] = root(n.c, n.aux != 0, st[sp]);
        break;
      case Op::Rnd:
        watch<W>(st[sp], notes);
        st[sp] = lift(randomValue(valueOf(st[sp]), ctx), x);
        break;
      case Op::Time:
        watch<W>(st[sp], notes);
        st[sp] = lift(timeValue(static_cast<Clock>(n.aux)), x);
        break;
    }
  }
  watch<W>(st[0], notes);
  if constexpr (W != Watch::Nothing) probe->failed = notes != 0;
  return st[0];
}

// ---- many points at once -------------------------------------------------------

// The value stack of an evaluation over many points holds a row of lanes
// values for each of its levels: room for this many values in all, and at
// most this many lanes.
constexpr int kManyRoom = 2048;
constexpr int kMostLanes = 64;

// The operations of p, each over the m points x[0..m) before the next, the
// rows of the stack lanes apart in st; the values into y. Each point meets the
// same operations in the same order as in run, so each value is the same bit
// for bit. Only for a program that reads neither the clock nor the random
// generator, whose values do not depend on the order of the points.
void runMany(const Program& p, const double* x, double* y, int m, int lanes, double* st) {
  int sp = -1;
  auto row = [&](int level) { return st + static_cast<std::ptrdiff_t>(level) * lanes; };
  // The top row, and the one beneath it that takes the result of a binary
  // operation.
  auto binary = [&](auto op) {
    --sp;
    double* __restrict r = row(sp);
    const double* __restrict s = row(sp + 1);
    for (int i = 0; i < m; ++i) r[i] = op(r[i], s[i]);
  };
  auto unary = [&](auto op) {
    double* __restrict r = row(sp);
    for (int i = 0; i < m; ++i) r[i] = op(r[i]);
  };
  for (const Node& n : p.code) {
    switch (n.op) {
      case Op::Const: {
        double* __restrict r = row(++sp);
        for (int i = 0; i < m; ++i) r[i] = n.c;
        break;
      }
      case Op::Var: std::copy(x, x + m, row(++sp)); break;
      case Op::Neg: unary([](double a) { return neg(a); }); break;
      case Op::Add: binary([](double a, double b) { return add(a, b); }); break;
      case Op::Sub: binary([](double a, double b) { return sub(a, b); }); break;
      case Op::Mul: binary([](double a, double b) { return mul(a, b); }); break;
      case Op::Div: binary([](double a, double b) { return quot(a, b); }); break;
      case Op::Pow: binary([](double a, double b) { return power(a, b); }); break;
      case Op::PowC: unary([c = n.c](double a) { return powc(a, c); }); break;
      case Op::Call: applyFn(static_cast<Fn>(n.aux), row(sp), m); break;
      case Op::Frac: {
        const FracPower& pw = fracPower(n.aux);
        unary([&pw](double a) { return frac(pw, a); });
        break;
      }
      case Op::Root: unary([&n](double a) { return root(n.c, n.aux != 0, a); }); break;
      case Op::Rnd:
      case Op::Time: break;  // never here: such a program goes point by point
    }
  }
  std::copy(row(0), row(0) + m, y);
}

}  // namespace

bool compile(std::string_view text, Program& out) {
  Parser parser(text, out);
  if (parser.run()) return true;
  out.code.clear();
  return false;
}

double evaluate(const Program& p, double x, EvalContext& ctx) {
  return run<double, Watch::Nothing>(p, x, ctx, nullptr);
}

void evaluate(const Program& p, const double* x, double* y, int n, EvalContext& ctx) {
  if (p.impure) {
    for (int i = 0; i < n; ++i) y[i] = evaluate(p, x[i], ctx);
    return;
  }
  double st[kManyRoom];
  const int lanes = std::min(kMostLanes, kManyRoom / std::max(1, p.stackNeed));
  for (int i = 0; i < n; i += lanes) runMany(p, x + i, y + i, std::min(lanes, n - i), lanes, st);
}

Corrected evaluateCorrected(const Program& p, double x, EvalContext& ctx, bool& failed) {
  Probe probe;
  const Corrected r = run<Corrected, Watch::Failures>(p, Corrected{x, 0, 0}, ctx, &probe);
  failed = probe.failed;
  return r;
}

Dual differentiate(const Program& p, double x, EvalContext& ctx) {
  Probe probe;
  const Jet j = run<Jet, Watch::Failures>(p, Jet{x, 1, true, false}, ctx, &probe);
  Dual r{j.v, j.d};
  if (probe.failed) {
    // No value at x, or one that came through a division by zero or an
    // overflow on the way (1/(1/x) at 0): no derivative either.
    r.d = kNaN;
  } else if (j.undecided || !std::isfinite(r.d)) {
    r.d = fromBothSides(p, x, ctx);
  }
  return r;
}

bounds::Interval boundsOver(const Program& p, double lo, double hi) {
  if (p.impure || p.code.empty() || !(std::isfinite(lo) && std::isfinite(hi) && lo <= hi))
    return {kNaN, kNaN};
  EvalContext ctx;
  return run<bounds::Interval, Watch::Nothing>(p, bounds::Interval{lo, hi}, ctx, nullptr);
}

bool dividesByZero(const Program& p, double x, EvalContext& ctx) {
  Probe probe;
  run<double, Watch::All>(p, x, ctx, &probe);
  return probe.divZero;
}

}  // namespace orveval
