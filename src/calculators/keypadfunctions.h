// The scientific keys of the keypad calculator: trigonometric functions in
// degrees or radians, their inverses, logarithms, factorial and the
// degrees/radians conversion.
//
// Each key takes the readout text and gives the new readout text, or nothing
// when the readout keeps its text (after a message, or a silent failure). The
// keys show their own messages (MsgBox) and leave the operator engine alone.
//
// The formulas work in full precision. At the quadrant angles the keys write
// fixed results instead (the sine of 180 degrees is "0", not a remainder of
// 1E-16); the readout is compared exactly with the 15-digit texts that the
// keypad itself shows for multiples of pi ("3.14159265358979", ...).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace keypad {

enum class Trig { Sin, Cos, Tan, Cot };

// sin, cos, tg, ctg of the readout in degrees or radians. The tangent answers
// its poles (90, -90, 270 degrees; half pi, minus half pi, three half pi)
// with "Invalid input.".
std::optional<QString> directTrig(Trig f, bool degrees, const QString& readout);

// The inverse keys (arcsin, arccos, arctg, arcctg), the result in degrees or
// radians. *argument receives the number the key computed from, when it got that far.
std::optional<QString> inverseTrig(Trig f, bool degrees, const QString& readout,
                                   double* argument = nullptr);

// Logarithm to the base 10 and natural logarithm; 0 or less answers
// "Invalid input.".
std::optional<QString> log10Key(const QString& readout);
std::optional<QString> lnKey(const QString& readout);

// n! of the readout rounded to a whole number, written with a blank before it
// (" 120"). Outside 0..170 it answers with a message and gives " 0"; beyond
// the 16-bit range it changes nothing.
std::optional<QString> factorialKey(const QString& readout);

// n! for 0 <= n <= 170; otherwise a message and 0.
double factorial(std::int16_t n);

// Converts the readout from degrees to radians (degrees true) or from
// radians to degrees.
std::optional<QString> convertKey(bool degrees, const QString& readout);

}  // namespace keypad
