// The formula normaliser: rewrites a formula from the program's notation
// ("SinK", "K^(2/3)", "Pi(1)", "e(1)") into the notation of the evaluator
// control ("sin((x))", "nil((x))", "pi", "e"). It is a fixed, ordered list of
// find/replace rows, each applied once with ReplaceAll over the whole text;
// nothing parses the formula, every text is accepted.
//
//   NormalizeFormula("SinK*Sin(2*K)")   // "sin((x))*Sin(2*(x))"
//   NormalizeFormula("K^(2/3)")         // "nil((x))"
//   NormalizeFormula("SinK", NormalizeVariant::Integral)   // "sin(x)"
//
// Rules beyond a plain row-by-row replacement:
// - "Fix" (any letter case) is a function name, not a variable: the rows never
//   touch it, and it comes out as "FIX" (no lower-case x, so a caller that puts
//   a number in place of every "x" leaves it whole).
// - A power row (rows of "x^2" ... "x^(-6/5)") acts only where no digit and no
//   "." follows its exponent: "x^22" and "x^2.5" stay plain powers.
// - x^(7/5) has a name of its own, "sep", apart from x^(6/5), "ssp".
//
// What the control receives, by variant:
// - ValueTable and Analysis: the whole list; every variable reads "(x)", so a
//   number put in place of each "x" stands in brackets.
// - Integral: the list without its two last rows, so the variable stays a bare
//   "x"; a bare argument of Int, Sgn, Rnd and Fix is bracketed ("Sgnx" gives
//   "Sgn(x)") so that the name never runs into the variable.
//
// Function names the output can contain (every one is read with its argument
// in brackets straight after it; the control reads names in any letter case):
// - written by the rows: nil cub log ln bin sqr sin cos atn zarn cbr qvr pbr qvd
//   pnt tan cot abs arcsin arccos arcsec arccosec arccot sec cosec hsin hcos
//   htan hsec hcosec hcot harcsin harccos harctan harcsec harccosec harccot
//   (some come out capitalised: "Arcsin(", "HCosec(", "HArccot(" ...);
// - the named fractional powers of x (name: power): cbm -1/3, nil 2/3, tsp 3/5,
//   pss 5/7, csp 4/5, sss 6/7, dsp 2/5, ssp 6/5, oss 8/7, pst 5/3, sep 7/5,
//   jmd -1/2, tmc -3/4, pms -5/6, smo -7/8, dmt -2/3, cmp -4/5, sms -6/7,
//   cms -4/7, dmp -2/5, tmp -3/5, tms -3/7, pns -5/7, pmd -5/9, smd -7/9,
//   pmt -5/3, smp -7/5, pmc -5/4, dmo -9/8, tmd -3/2, cmt -4/3, oms -8/7,
//   snp -6/5 ("dms" has a row whose find text an earlier row always takes, so
//   it never appears);
// - FIX, and in the Integral variant Int, int, Sgn, sgn, Rnd, rnd;
// - the constants "pi" and "e", and "e^" for the exponential function;
// - any name the user wrote with its own bracket passes as written, so every
//   name of the program's own function table may arrive in the user's
//   spelling ("Sin(", "Sqrt(", "Cotan(", "HArccotan(", "Sgn(", "Int(", "Rnd(",
//   "Log(", ...); only a name holding the letter K, k or X (other than Fix,
//   and Exp or exp, which become "e^") is broken by the variable rows: "EXP("
//   comes out as "E(x)P(".
#pragma once

#include <QString>
#include <span>

namespace formula {

enum class NormalizeVariant {
  ValueTable,  // the whole list; the variable in brackets
  Analysis,    // the same list as the value table, for both of its formulas
  Integral,    // the variable stays bare, for the command texts of integrals
};

// One row of the list: find text, replace text, and whether the row is a power
// row (it acts only where no digit or "." follows the find text).
struct NormalizeRow {
  const char16_t* find;
  const char16_t* replace;
  bool power;
};

// The rows in the order they are applied (the variable rows first, the two
// bracketing rows last).
std::span<const NormalizeRow> NormalizeRows();

// The formula rewritten into the control's notation. An empty formula stays
// empty; a second run adds one more pair of brackets around each "(x)".
QString NormalizeFormula(const QString& formula,
                         NormalizeVariant variant = NormalizeVariant::ValueTable);

}  // namespace formula
