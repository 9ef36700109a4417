#include "orveval/program.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <numeric>
#include <utility>

#include "orveval/evalloop.h"
#include "orveval/interval.h"
#include "orveval/precision.h"
#include "orveval/rounding.h"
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

  void emit(Op op, std::uint8_t aux = 0, double c = 0, double q = 1) {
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
    p_.code.push_back({op, aux, c, q});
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
      emit(Op::Root, std::fmod(num, 2) != 0 ? 1 : 0, num / den, den);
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

}  // namespace

namespace arith {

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

}  // namespace arith

// ---- arithmetic over Corrected ------------------------------------------------

// Beside the type, where the evaluation loop finds them.

// The library's functions are within 2 units in the last place.
constexpr double kLibraryRounding = Numbers<double>::value;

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
  switch (row(f).kind) {
    case FnKind::Step: {
      // A jump is never noise: the exact value is on the stair the exact
      // argument is on, however close it came to the edge.
      const double v = applyFn(f, a.v, nullptr);
      return {v, stepAt(f, a) - v, 0};
    }
    case FnKind::Bend: {
      // The magnitude.
      const double v = std::fabs(a.v);
      const double exact = a.v + a.c;
      const double c =
          std::fabs(a.c) < std::fabs(a.v) ? (a.v > 0 ? a.c : -a.c) : std::fabs(exact) - v;
      return {v, c, a.e};
    }
    case FnKind::Smooth: break;
  }
  // As the bounds of rounding have it: by how the table composes f.
  double slope = 0;
  const double v = applyFn(f, a.v, &slope);
  const Corrected carry = carried(a, slope);
  return {v, carry.c,
          carry.e + rounding::functionError(f, v) +
              rounding::carry(std::fabs(slope), rounding::innerError(f, a.v))};
}
inline Corrected frac(const FracPower& pw, const Corrected& a) {
  double slope = 0;
  const double v = applyFrac(pw, a.v, &slope);
  return through(a, v, slope);
}
inline Corrected root(double e, bool oddP, const Corrected& a, double q) {
  double slope = 0;
  const double v = realPower(e, true, oddP, a.v, &slope, q);
  return through(a, v, slope);
}

namespace {

using arith::Probe;
using arith::run;
using arith::Watch;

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
      case Op::Neg: unary([](double a) { return arith::neg(a); }); break;
      case Op::Add: binary([](double a, double b) { return arith::add(a, b); }); break;
      case Op::Sub: binary([](double a, double b) { return arith::sub(a, b); }); break;
      case Op::Mul: binary([](double a, double b) { return arith::mul(a, b); }); break;
      case Op::Div: binary([](double a, double b) { return arith::quot(a, b); }); break;
      case Op::Pow: binary([](double a, double b) { return arith::power(a, b); }); break;
      case Op::PowC: unary([c = n.c](double a) { return arith::powc(a, c); }); break;
      case Op::Call: applyFn(static_cast<Fn>(n.aux), row(sp), m); break;
      case Op::Frac: {
        const FracPower& pw = fracPower(n.aux);
        unary([&pw](double a) { return arith::frac(pw, a); });
        break;
      }
      case Op::Root: unary([&n](double a) { return arith::root(n.c, n.aux != 0, a, n.q); }); break;
      case Op::Rnd:
      case Op::Time: break;  // never here: such a program goes point by point
    }
  }
  std::copy(row(0), row(0) + m, y);
}

// ---- many points at once, with the bounds of their rounding -----------------------

// The bounds of the values v[0..m) of f, computed from the arguments arg
// with errors e (in place).
template <Fn F>
void boundsAfter(const double* arg, const double* v, double* e, int m) {
  for (int i = 0; i < m; ++i) {
    if constexpr (rounding::isStep(F)) {
      e[i] = rounding::stepError(F, arg[i], e[i]) + rounding::functionError(F, v[i]);
    } else {
      e[i] = rounding::libraryError(F, v[i], rounding::slopeBound(F, arg[i], v[i]), arg[i], e[i]);
    }
  }
}

template <std::size_t... I>
constexpr auto boundsTable(std::index_sequence<I...>) {
  return std::array<void (*)(const double*, const double*, double*, int), sizeof...(I)>{
      &boundsAfter<static_cast<Fn>(I)>...};
}
constexpr auto kBoundsAfter = boundsTable(std::make_index_sequence<kFunctions>());

// runMany with the bound of each value's rounding beside it: rows of values
// in st, rows of their bounds in se; the bounds into e.
void runManyBounded(const Program& p, const double* x, double* y, double* e, int m, int lanes,
                    double* st, double* se) {
  int sp = -1;
  auto at = [&](double* base, int level) {
    return base + static_cast<std::ptrdiff_t>(level) * lanes;
  };
  using R = Rounded<double>;
  auto binary = [&](auto op) {
    --sp;
    double* __restrict rv = at(st, sp);
    double* __restrict re = at(se, sp);
    const double* __restrict sv = at(st, sp + 1);
    const double* __restrict sa = at(se, sp + 1);
    for (int i = 0; i < m; ++i) {
      const R r = op(R{rv[i], re[i]}, R{sv[i], sa[i]});
      rv[i] = r.v, re[i] = r.e;
    }
  };
  auto unary = [&](auto op) {
    double* __restrict rv = at(st, sp);
    double* __restrict re = at(se, sp);
    for (int i = 0; i < m; ++i) {
      const R r = op(R{rv[i], re[i]});
      rv[i] = r.v, re[i] = r.e;
    }
  };
  for (const Node& n : p.code) {
    switch (n.op) {
      case Op::Const:
        ++sp;
        std::fill(at(st, sp), at(st, sp) + m, n.c);
        std::fill(at(se, sp), at(se, sp) + m, 0.0);
        break;
      case Op::Var:
        ++sp;
        std::copy(x, x + m, at(st, sp));
        std::fill(at(se, sp), at(se, sp) + m, 0.0);
        break;
      case Op::Neg: unary([](const R& a) { return neg(a); }); break;
      case Op::Add: binary([](const R& a, const R& b) { return add(a, b); }); break;
      case Op::Sub: binary([](const R& a, const R& b) { return sub(a, b); }); break;
      case Op::Mul: binary([](const R& a, const R& b) { return mul(a, b); }); break;
      case Op::Div: binary([](const R& a, const R& b) { return quot(a, b); }); break;
      case Op::Pow: binary([](const R& a, const R& b) { return power(a, b); }); break;
      case Op::PowC: unary([c = n.c](const R& a) { return powc(a, c); }); break;
      case Op::Call: {
        // The values as evaluate gives them, all at once, then their bounds.
        double arg[kMostLanes];
        std::copy(at(st, sp), at(st, sp) + m, arg);
        applyFn(static_cast<Fn>(n.aux), at(st, sp), m);
        kBoundsAfter[n.aux](arg, at(st, sp), at(se, sp), m);
        break;
      }
      case Op::Frac: {
        const FracPower& pw = fracPower(n.aux);
        unary([&pw](const R& a) { return frac(pw, a); });
        break;
      }
      case Op::Root: unary([&n](const R& a) { return root(n.c, n.aux != 0, a, n.q); }); break;
      case Op::Rnd:
      case Op::Time: break;  // never here: such a program goes point by point
    }
  }
  std::copy(at(st, 0), at(st, 0) + m, y);
  std::copy(at(se, 0), at(se, 0) + m, e);
}

}  // namespace

int operands(Op op) {
  switch (op) {
    case Op::Const:
    case Op::Var: return 0;
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div:
    case Op::Pow: return 2;
    default: return 1;
  }
}

Program part(const Program& p, std::size_t from, std::size_t to) {
  Program out;
  out.code.assign(p.code.begin() + static_cast<std::ptrdiff_t>(from),
                  p.code.begin() + static_cast<std::ptrdiff_t>(to));
  int depth = 0;
  for (const Node& n : out.code) {
    depth += 1 - operands(n.op);
    out.stackNeed = std::max(out.stackNeed, depth);
    out.usesX |= n.op == Op::Var;
    out.impure |= n.op == Op::Rnd || n.op == Op::Time;
  }
  return out;
}

namespace {

// The operation n on constant operands (a, and b for two), as the evaluation
// computes it.
double constantResult(const Node& n, double a, double b) {
  switch (n.op) {
    case Op::Neg: return arith::neg(a);
    case Op::Add: return arith::add(a, b);
    case Op::Sub: return arith::sub(a, b);
    case Op::Mul: return arith::mul(a, b);
    case Op::Div: return arith::quot(a, b);
    case Op::Pow: return arith::power(a, b);
    case Op::PowC: return arith::powc(a, n.c);
    case Op::Call: return arith::call(static_cast<Fn>(n.aux), a);
    case Op::Frac: return arith::frac(fracPower(n.aux), a);
    case Op::Root: return arith::root(n.c, n.aux != 0, a, n.q);
    default: return kNaN;
  }
}

// Every part of the formula that does not depend on x, computed once: the
// same value the evaluation would compute at every point, so that it counts
// as a number as written, exact, where rounding is bounded (the rounding of
// pi/4 moves the formula's singular point of 1/(x-pi/4) off pi/4, the same at
// every x; it is no error of the values beside it). A part on whose way some
// value is not finite stays, so that evaluating the formula notes it, and so
// do the clock and the random generator.
void foldConstants(Program& p) {
  std::vector<Node> out;
  out.reserve(p.code.size());
  // For each entry of the stack, whether it is a constant, one node of out.
  std::vector<bool> constant;
  int depth = 0;
  p.stackNeed = 0;
  for (const Node& n : p.code) {
    const int k = operands(n.op);
    const int top = static_cast<int>(constant.size());
    bool folds = n.op != Op::Rnd && n.op != Op::Time && k > 0;
    for (int i = top - k; i < top && folds; ++i) folds = constant[i];
    const double value = folds ? constantResult(n, out[out.size() - k].c, out.back().c) : kNaN;
    constant.resize(top - k);
    depth -= k;
    if (folds && std::isfinite(value)) {
      out.resize(out.size() - k);
      out.push_back({Op::Const, 0, value});
    } else {
      out.push_back(n);
    }
    constant.push_back(out.back().op == Op::Const);
    p.stackNeed = std::max(p.stackNeed, ++depth);
  }
  p.code.swap(out);
}

}  // namespace

bool compile(std::string_view text, Program& out) {
  Parser parser(text, out);
  if (parser.run()) {
    foldConstants(out);
    return true;
  }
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

namespace {

// Where no precision settles the digits relative to the derivative's size
// (a slope of 0 reached through cancellation, as that of x^2-2*x at 1), one
// known to this absolutely is right to every decimal the windows show, and
// six places beyond.
constexpr double kSettledAbsolute = 1e-12;
// The precisions a derivative is computed in again, in turn, where a
// double's leaves it in doubt: enough for the cancellation beside a
// removable singular point from 1e-15 of it on, and well beyond.
constexpr Wider kDerivativeLadder[] = {Wider::Bits256, Wider::Bits1024};
// A formula of more operations than this is not computed again: in 1024
// bits it would take longer than a person waits for a derivative (a tenth
// of a second at this length).
constexpr std::size_t kWidestFormula = 4096;

// The derivative where the double precision computation failed (failed) or
// left it in doubt for the need: computed again with more precision until it
// settles. A precision whose rules leave the derivative open, or give no
// finite one, passes it on to the next: rounding may have made it so (x^2
// rounds to 0 beside 0). A step without a finite value in every precision
// (a division by zero, an overflow the value keeps) leaves no derivative;
// where every precision leaves it open, both sides of x decide, unless a
// double had no value there; neither does a derivative no precision settles.
double withMorePrecision(const Program& p, double x, bool failed, DigitsNeed need,
                         EvalContext& ctx) {
  if (p.code.size() > kWidestFormula) return kNaN;
  double best = kNaN, bestError = kInf;
  bool open = false;
  for (const Wider w : kDerivativeLadder) {
    const WideDerivative r = differentiateWider(p, x, w);
    if (r.failed) return kNaN;
    if (r.undecided || !std::isfinite(r.d)) {
      open = true;
      continue;
    }
    if (need.settles(r.d, r.ed)) return r.d;
    if (r.ed < bestError) best = r.d, bestError = r.ed;
  }
  if (bestError <= kSettledAbsolute) return best;
  // A kink, a step or a domain's edge at x: decided from both sides.
  return open && !failed ? fromBothSides(p, x, ctx) : kNaN;
}

}  // namespace

Dual differentiate(const Program& p, double x, EvalContext& ctx, DigitsNeed need) {
  Probe probe;
  const RoundedJet<double> j =
      run<RoundedJet<double>, Watch::Failures>(p, {x, 1, 0, 0, true, false}, ctx, &probe);
  Dual r{j.v, j.d};
  const bool decided = !j.undecided && std::isfinite(j.d);
  if (!probe.failed && decided && need.settles(j.d, j.ed)) return r;
  // A formula that reads the clock or the random generator is never computed
  // again, nor are its sides compared. Otherwise no value at x, or one that
  // came through a division by zero or an overflow on the way (1/(1/x) at
  // 0), has no derivative either, unless only rounding made it so (x^2
  // beside 0 rounds to 0); a slope the rules leave open may be so through
  // rounding too (sqr(x^2) at 1e-200).
  r.d = p.impure ? kNaN : withMorePrecision(p, x, probe.failed, need, ctx);
  return r;
}

SlopeBound slopeWithin(const Program& p, double x, double within, EvalContext& ctx) {
  const RoundedJet<double> j =
      run<RoundedJet<double>, Watch::Nothing>(p, {x, 1, within, 0, true, false}, ctx, nullptr);
  return {j.undecided ? kNaN : j.d, j.ed};
}

ValueBound evaluateBounded(const Program& p, double x, EvalContext& ctx) {
  const Rounded<double> r = run<Rounded<double>, Watch::Nothing>(p, {x, 0}, ctx, nullptr);
  return {r.v, r.e};
}

void evaluateBounded(const Program& p, const double* x, double* y, double* e, int n,
                     EvalContext& ctx) {
  if (p.impure) {
    for (int i = 0; i < n; ++i) {
      const ValueBound r = evaluateBounded(p, x[i], ctx);
      y[i] = r.v, e[i] = r.e;
    }
    return;
  }
  double st[kManyRoom], se[kManyRoom];
  const int lanes = std::min(kMostLanes, kManyRoom / std::max(1, p.stackNeed));
  for (int i = 0; i < n; i += lanes)
    runManyBounded(p, x + i, y + i, e + i, std::min(lanes, n - i), lanes, st, se);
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
