// The one evaluation loop of a compiled formula, a template over the number
// type it computes with: a double, a value with its derivative, a value with
// the bound of its rounding, an interval of values, or any of these in more
// precision than a double holds (precision.h). Each type brings its own
// arithmetic, found beside the type; a plain double's is here.
#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "orveval/functions.h"
#include "orveval/program.h"

namespace orveval::arith {

// ---- a plain double ------------------------------------------------------------

inline double lift(double c, double) { return c; }
inline double valueOf(double a) { return a; }
inline bool isZero(double a) { return a == 0; }
inline double neg(double a) { return -a; }
inline double add(double a, double b) { return a + b; }
inline double sub(double a, double b) { return a - b; }
inline double mul(double a, double b) { return a * b; }
inline double quot(double a, double b) { return a / b; }
inline double power(double a, double b) { return std::pow(a, b); }
inline double powc(double a, double c) { return std::pow(a, c); }
inline double call(Fn f, double a) { return applyFn(f, a, nullptr); }
inline double frac(const FracPower& pw, double a) { return applyFrac(pw, a, nullptr); }
inline double root(double e, bool oddP, double a, double q) {
  return realPower(e, true, oddP, a, nullptr, q);
}

// ---- the impure functions --------------------------------------------------------

// A pseudo-random number in [0, 1): the next one for x > 0, the last one again
// for x = 0, one fixed by x alone for x < 0.
double randomValue(double x, EvalContext& ctx);
// The date or time part asked for; the argument is not used.
double timeValue(Clock part);

// ---- the loop ----------------------------------------------------------------------

// What an evaluation notes besides its value.
enum class Watch : std::uint8_t {
  Nothing,
  Failures,  // whether some step had no finite value
  All,       // that, and the divisions by zero
  // For a number wider than a double: whether some step had no finite value
  // in its own precision, and apart from that whether some step went beyond
  // the largest double only.
  Range,
};

struct Probe {
  bool failed = false;   // a step gave no finite value: a division by zero, an overflow
  bool divZero = false;  // a step divided by zero (Watch::All)
  bool beyond = false;   // a step went beyond the largest double (Watch::Range)
};

// Notes an operand without a finite value. Only the steps that can turn it
// into a finite value (1/inf, atn(inf), e^-inf, inf^-1) look: a sum,
// difference, product or sign change keeps it infinite or NaN, so the final
// value shows it. A value in more precision than a double counts as a double
// would hold it: one beyond the largest double is an overflow.
// The notes add up v - v: 0 for every finite v, NaN once one is not. With
// Watch::Range a value counts as its own type holds it, and the notes of
// its double go apart (beyond).
template <Watch W, class T>
inline void watch(const T& a, double& notes, double& beyond) {
  if constexpr (W == Watch::Range) {
    notes += static_cast<double>(a.v - a.v);
    beyond += valueOf(a) - valueOf(a);
  } else if constexpr (W != Watch::Nothing) {
    notes += valueOf(a) - valueOf(a);
  }
}

// One evaluation loop for all number types, noting what W asks in *probe.
template <class T, Watch W>
T run(const Program& p, T x, EvalContext& ctx, Probe* probe) {
  // The numbers of more precision are costly to make: as many as the formula
  // needs, not the most any formula may.
  constexpr bool kPlain = std::is_trivially_default_constructible_v<T>;
  std::conditional_t<kPlain, T[kMaxStack], std::vector<T>> st;
  if constexpr (!kPlain) st.resize(std::max(p.stackNeed, 1));
  int sp = -1;
  double notes = 0, beyond = 0;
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
        watch<W>(st[sp + 1], notes, beyond);
        if constexpr (kAll) probe->divZero |= isZero(st[sp + 1]);
        st[sp] = quot(st[sp], st[sp + 1]);
        break;
      case Op::Pow:
        --sp;
        watch<W>(st[sp], notes, beyond);
        watch<W>(st[sp + 1], notes, beyond);
        if constexpr (kAll) probe->divZero |= isZero(st[sp]) && valueOf(st[sp + 1]) < 0;
        st[sp] = power(st[sp], st[sp + 1]);
        break;
      case Op::PowC:
        watch<W>(st[sp], notes, beyond);
        if constexpr (kAll) probe->divZero |= isZero(st[sp]) && n.c < 0;
        st[sp] = powc(st[sp], n.c);
        break;
      case Op::Call:
        watch<W>(st[sp], notes, beyond);
        if constexpr (kAll)
          probe->divZero |= fnDividesByZero(static_cast<Fn>(n.aux), valueOf(st[sp]));
        st[sp] = call(static_cast<Fn>(n.aux), st[sp]);
        break;
      case Op::Frac: {
        const FracPower& pw = fracPower(n.aux);
        watch<W>(st[sp], notes, beyond);
        if constexpr (kAll) probe->divZero |= isZero(st[sp]) && pw.p < 0;
        st[sp] = frac(pw, st[sp]);
        break;
      }
      case Op::Root:
        watch<W>(st[sp], notes, beyond);
        if constexpr (kAll) probe->divZero |= isZero(st[sp]) && n.c < 0;
        st[sp] = root(n.c, n.aux != 0, st[sp], n.q);
        break;
      case Op::Rnd:
        watch<W>(st[sp], notes, beyond);
        st[sp] = lift(randomValue(valueOf(st[sp]), ctx), x);
        break;
      case Op::Time:
        watch<W>(st[sp], notes, beyond);
        st[sp] = lift(timeValue(static_cast<Clock>(n.aux)), x);
        break;
    }
  }
  watch<W>(st[0], notes, beyond);
  if constexpr (W != Watch::Nothing) probe->failed = notes != 0;
  if constexpr (W == Watch::Range) probe->beyond = beyond != 0;
  return st[0];
}

}  // namespace orveval::arith
