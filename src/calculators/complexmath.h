// Complex arithmetic of the complex-number calculator.
//
// A complex number is a pair of doubles (a, b) = a + ib; in the two-operand
// procedures the first operand is (a, b) and the second (c, d). Every
// procedure takes its inputs first and writes its result through the output
// references last. All intermediates are locals.
//
// A procedure returns true when it wrote its outputs. On a failure it reports
// once in a message box (overflow: a step whose result is infinite or not a
// number, or a division by zero), leaves its outputs as they were and returns
// false; a composite procedure ends at the first failing step.
#pragma once

#include <QString>

namespace complexmsg {
// "Owerflow. Probably invalid input." (sums, differences and products).
QString overflowProbably();
// "Owerflow." and "Invalid input." on two lines (quotients, exponentials, moduli).
QString overflowTwoLines();
// Zero raised to a power that has no value.
QString zeroToNegativePower();
QString zeroToComplexPower();
QString powerErrorTitle();
}  // namespace complexmsg

bool ComplexAdd(double a, double b, double c, double d, double& re, double& im);
bool ComplexSub(double a, double b, double c, double d, double& re, double& im);
bool ComplexMul(double a, double b, double c, double d, double& re, double& im);
// Division scaled so that neither the divisor's square nor the product can
// overflow or underflow on the way to a representable quotient.
bool ComplexDiv(double a, double b, double c, double d, double& re, double& im);
bool ComplexReciprocal(double a, double b, double& re, double& im);
// The modulus, hypot(a, b).
bool ComplexAbs(double a, double b, double& r);
bool ComplexExp(double a, double b, double& re, double& im);
// Natural logarithm: ln|z| and an imaginary part in [0, 2pi) on the axes and
// in the first, second and fourth quadrants, between -pi and -pi/2 in the
// third. The callers guard 0 + i0, for which it writes 0 + i0.
bool ComplexLog(double a, double b, double& re, double& im);
// ln z / ln w.
bool ComplexLogBase(double a, double b, double c, double d, double& re, double& im);
// z^w = e^(w ln z); 0^w is 0 for a positive real w, 1 for w = 0 and
// undefined (reported, "Power Error") for any other w.
bool ComplexPower(double a, double b, double c, double d, double& re, double& im);
bool ComplexCos(double a, double b, double& re, double& im);
bool ComplexSin(double a, double b, double& re, double& im);
bool ComplexTan(double a, double b, double& re, double& im);
bool ComplexSinh(double a, double b, double& re, double& im);
bool ComplexCosh(double a, double b, double& re, double& im);
bool ComplexTanh(double a, double b, double& re, double& im);
// The principal argument atan2(b, a) in radians (0 for 0 + i0, which the
// calculator guards), and in degrees; both write 0 as the imaginary output.
bool ComplexArgRad(double a, double b, double& re, double& im);
bool ComplexArgDeg(double a, double b, double& re, double& im);
