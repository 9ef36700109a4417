// A formula of the control compiled once into a flat list of operations in
// postfix order, and its evaluation at a point, as a plain value or as a
// value with its exact derivative (forward-mode automatic differentiation).
//
// The text it reads has been prepared: blanks removed, letters in lower case,
// "," turned into ".". Grammar: sums and products from left to right, a prefix
// sign binds looser than "^" (-2^2 is -4), "^" is left-associative and its
// exponent may carry its own sign (2^-3); e^(...) is the exponential function,
// and an exponent p/q of whole numbers with q odd in lowest terms takes the
// real root of a negative base ((-8)^(1/3) is -2). Numbers in decimal or exponent form
// ("1.5e-07", ".5"), the variable x, the constants pi and e (also written
// pi(1) and e(1)), and one-argument calls of the function table. There are no
// implicit products ("2x" and "2(3)" are refused).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "orveval/digits.h"
#include "orveval/functions.h"

namespace orveval {

enum class Op : std::uint8_t {
  Const,  // push c
  Var,    // push x
  Neg,
  Add,
  Sub,
  Mul,
  Div,
  Pow,   // a ^ b
  PowC,  // a ^ c, the exponent a constant
  Call,  // the function aux
  Frac,  // the fractional power aux
  Root,  // a ^ c, c = p/q in lowest terms with q odd rounded: aux 1 when p is odd, q in q
  Rnd,   // a pseudo-random number, by the argument's sign
  Time,  // the date or time part aux; the argument is dropped
};

struct Node {
  Op op;
  std::uint8_t aux;
  double c;
  double q = 1;  // Root: the denominator of the exponent c rounds
};

struct Program {
  std::vector<Node> code;
  int stackNeed = 0;  // the deepest the value stack gets
  bool usesX = false;
  bool impure = false;  // reads the clock or the random generator
};

// Brackets (and calls) nested deeper than this are refused: 64 levels, and two
// more for the brackets the windows put around each x they fill in ("SinK"
// reaches the control as "sin((0.5))"), so a formula typed within 64 levels
// is never refused for what the program added.
constexpr int kMaxNesting = 64 + 2;
// The value stack of an evaluation never needs more than this.
constexpr int kMaxStack = 256;

// How many operands an operation takes from the stack.
int operands(Op op);

// The operations of p from from up to (not including) to, which leave one
// value, as a formula of their own: its stack need and its use of x worked
// out from them.
Program part(const Program& p, std::size_t from, std::size_t to);

// Compiles a prepared text into out (whose storage is reused). False when the
// text is not a formula of the control.
bool compile(std::string_view text, Program& out);

// Per-instance state the impure functions use.
struct EvalContext {
  std::uint64_t rndState = 0x9E3779B97F4A7C15ull;
  double lastRnd = 0;
  bool haveRnd = false;
};

struct Dual {
  double v;  // value
  double d;  // derivative with respect to x
};

// The value at x; NaN or an infinity where the formula is undefined.
double evaluate(const Program& p, double x, EvalContext& ctx);
// The values at the n points x[0..n) into y[0..n), each bit for bit the value
// evaluate gives at its point: the operations run once over all the points,
// each on every point in turn, so that a long list of points costs little
// more than its arithmetic. A formula that reads the clock or the random
// generator goes point by point, in order, as evaluate would.
void evaluate(const Program& p, const double* x, double* y, int n, EvalContext& ctx);
// The value and the derivative at x, exact where the rules of differentiation
// hold, to what the caller needs of it (by default the digits the windows
// show): where rounding leaves that in doubt (x/(exp(x)-1) at 1e-9, where
// exp(x)-1 keeps 8 digits) the derivative is computed again with more
// precision (precision.h), and where no precision settles it, it is not
// finite. Where a double's slope is infinite or undefined only through
// rounding (sqr(1-cos(x)) at 1e-9, where 1-cos(x) rounds to 0), more
// precision is tried as well. Where the rules leave it open in every
// precision (0 times infinity, a kink, a step, the edge of a domain) the
// derivative is the slope both sides of x meet in, resolved down to the
// doubles beside x. It is not finite where x has no value or computing it
// divides by zero on the way (1/(1/x) at 0) in every precision, or
// overflows on the way to a value a double does not hold to its full
// precision (1/e^800; a step beyond the largest double on the way to one it
// holds is forgiven: sqr(x^2+1) at 1e200), where a side of x has no
// values, where f jumps at x, and where the slopes of the two sides differ.
// With a need for less than the digits shown, the derivative is right to
// that need only.
Dual differentiate(const Program& p, double x, EvalContext& ctx, DigitsNeed need = {});
// The slope at x, d, and how far the slope anywhere within `within` of x
// can stand from it, its rounding included, e (a jet whose x is known to
// within that): carrying f's value from x to a point that near along d
// leaves at most e times the distance. d is NaN where the rules of
// differentiation leave it open at x.
struct SlopeBound {
  double d, e;
};
SlopeBound slopeWithin(const Program& p, double x, double within, EvalContext& ctx);
// The value at x with the bound of its rounding error: v as evaluate gives
// it, |v - exact| <= e, exact being what exact arithmetic gives at the same
// x. Where cancellation leaves few digits (exp(x)-1 beside 0) the bound
// shows it; it is infinite where no digit is left.
struct ValueBound {
  double v, e;
};
ValueBound evaluateBounded(const Program& p, double x, EvalContext& ctx);
// The same at the n points x[0..n), the values into y (bit for bit those of
// evaluate), their bounds into e.
void evaluateBounded(const Program& p, const double* x, double* y, double* e, int n,
                     EvalContext& ctx);
// True when evaluating at x divides by zero somewhere: a quotient by 0, a
// zero base with a negative exponent, or a function at its pole.
bool dividesByZero(const Program& p, double x, EvalContext& ctx);

}  // namespace orveval
