/*
 * Complex arithmetic and elementary functions on (re, im) pairs, each returning success as a bool.
 * Basic results pass through deliver, which writes them only when both parts are finite and
 * otherwise shows an overflow box and returns false. The higher functions are chains of these
 * calls joined by early returns or &&, so the first failing step shows its own message and ends
 * the chain with the outputs left as they were.
 */
#include "calculators/complexmath.h"

#include "platform/msgbox.h"

#include <cmath>
#include <numbers>

namespace complexmsg {
QString overflowProbably() { return QStringLiteral("Owerflow. Probably invalid input."); }
QString overflowTwoLines() { return QStringLiteral("Owerflow.\nInvalid input."); }
QString zeroToNegativePower() {
  return QStringLiteral("You Cannot Raise <0,0> To A Negative Power");
}
QString zeroToComplexPower() { return QStringLiteral("You Cannot Raise <0,0> To A Complex Power"); }
QString powerErrorTitle() { return QStringLiteral("Power Error"); }
}  // namespace complexmsg

namespace {

bool finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// Writes a result pair when both parts are finite; otherwise reports the
// overflow with the given text and leaves the outputs alone.
bool deliver(double x, double y, double& re, double& im, const QString& overflowText) {
  // On failure the outputs are not written, so the caller keeps whatever values re and im held
  // before.
  if (!finite(x, y)) {
    MsgBox(overflowText, vbInformation);
    return false;
  }
  re = x;
  im = y;
  return true;
}

}  // namespace

bool ComplexAdd(double a, double b, double c, double d, double& re, double& im) {
  return deliver(a + c, b + d, re, im, complexmsg::overflowProbably());
}

bool ComplexSub(double a, double b, double c, double d, double& re, double& im) {
  return deliver(a - c, b - d, re, im, complexmsg::overflowProbably());
}

bool ComplexMul(double a, double b, double c, double d, double& re, double& im) {
  return deliver(a * c - b * d, a * d + b * c, re, im, complexmsg::overflowProbably());
}

bool ComplexDiv(double a, double b, double c, double d, double& re, double& im) {
  // Dividing by 0+0i sends NaN through deliver only to show the two-line text and return false.
  if (c == 0 && d == 0) return deliver(NAN, NAN, re, im, complexmsg::overflowTwoLines());
  double x, y;
  // The ratio of the smaller to the larger divisor part avoids forming c*c + d*d, which can
  // overflow. For (1+2i)/(3+4i): r = 0.75 and den = 6.25, so x = 2.75/6.25 = 0.44 and y = 0.5/6.25
  // = 0.08.
  if (std::fabs(c) >= std::fabs(d)) {
    const double r = d / c, den = c + d * r;
    x = (a + b * r) / den;
    y = (b - a * r) / den;
  } else {
    const double r = c / d, den = c * r + d;
    x = (a * r + b) / den;
    y = (b * r - a) / den;
  }
  return deliver(x, y, re, im, complexmsg::overflowTwoLines());
}

bool ComplexReciprocal(double a, double b, double& re, double& im) {
  return ComplexDiv(1, 0, a, b, re, im);
}

bool ComplexAbs(double a, double b, double& r) {
  double unusedIm = 0;
  // hypot gives the modulus without squaring, and the zero imaginary part is thrown away.
  return deliver(std::hypot(a, b), 0, r, unusedIm, complexmsg::overflowTwoLines());
}

bool ComplexExp(double a, double b, double& re, double& im) {
  const double ea = std::exp(a);
  return deliver(ea * std::cos(b), ea * std::sin(b), re, im, complexmsg::overflowTwoLines());
}

bool ComplexLog(double a, double b, double& re, double& im) {
  constexpr double pi = std::numbers::pi;
  // A zero argument returns 0+0i with success, and no message is shown.
  if (a == 0 && b == 0) {
    re = 0;
    im = 0;
    return true;
  }
  double lnModulus;
  const double m = std::hypot(a, b);
  if (std::isfinite(m)) lnModulus = std::log(m);
  else lnModulus = std::log(std::hypot(a / 2, b / 2)) + std::numbers::ln2;
  double arg;
  if (b == 0) arg = a >= 0 ? 0 : pi;
  else {
    // The angle is raised by 2π only when a >= 0: 1-i gives 7π/4, while -1-i keeps atan2's -3π/4.
    arg = std::atan2(b, a);
    if (b < 0 && !(a < 0)) arg += 2 * pi;  // fourth quadrant and the negative imaginary axis
  }
  re = lnModulus;
  im = arg;
  return true;
}

bool ComplexLogBase(double a, double b, double c, double d, double& re, double& im) {
  double l1re, l1im, l2re, l2im;
  // ComplexLog always returns true, so only the division can fail, for example with base 1, whose
  // log is 0+0i.
  if (!ComplexLog(a, b, l1re, l1im)) return false;
  if (!ComplexLog(c, d, l2re, l2im)) return false;
  return ComplexDiv(l1re, l1im, l2re, l2im, re, im);
}

bool ComplexPower(double a, double b, double c, double d, double& re, double& im) {
  // A zero base is settled here because its log is set to 0: a positive real exponent gives 0,
  // exponent 0 gives 1, and any other exponent shows a message and fails.
  if (a == 0 && b == 0) {
    if (d == 0 && c > 0) {
      re = 0;
      im = 0;
      return true;
    }
    if (d == 0 && c == 0) {
      re = 1;
      im = 0;
      return true;
    }
    MsgBox(d == 0 ? complexmsg::zeroToNegativePower() : complexmsg::zeroToComplexPower(),
           vbExclamation, complexmsg::powerErrorTitle());
    return false;
  }
  // z^w is computed as exp(w · log z), so it uses the angle convention of ComplexLog.
  double lre, lim, pre, pim;
  if (!ComplexLog(a, b, lre, lim)) return false;
  if (!ComplexMul(c, d, lre, lim, pre, pim)) return false;
  return ComplexExp(pre, pim, re, im);
}

namespace {
// e^(iz) and e^(-iz), the two exponentials of the cosine and the sine.
bool expPlusMinusIz(double a, double b, double& w1re, double& w1im, double& w2re, double& w2im) {
  double ure, uim, vre, vim;
  // iz is computed as z times 0+1i, and -iz as z times 0-1i.
  if (!ComplexMul(a, b, 0, 1, ure, uim)) return false;
  if (!ComplexExp(ure, uim, w1re, w1im)) return false;
  if (!ComplexMul(a, b, 0, -1, vre, vim)) return false;
  return ComplexExp(vre, vim, w2re, w2im);
}

// e^z and e^(-z), the two exponentials of the hyperbolic functions.
bool expPlusMinusZ(double a, double b, double& w1re, double& w1im, double& w2re, double& w2im) {
  if (!ComplexExp(a, b, w1re, w1im)) return false;
  return ComplexExp(-a, -b, w2re, w2im);
}
}  // namespace

namespace {
// (w1 + w2) / 2 and (w1 - w2) / 2.
bool halfSum(double w1re, double w1im, double w2re, double w2im, double& re, double& im) {
  double sre, sim;
  // Division by the real 2 goes through ComplexDiv, so it can fail only by overflow.
  return ComplexAdd(w1re, w1im, w2re, w2im, sre, sim) && ComplexDiv(sre, sim, 2, 0, re, im);
}
bool halfDifference(double w1re, double w1im, double w2re, double w2im, double& re, double& im) {
  double dre, dim;
  return ComplexSub(w1re, w1im, w2re, w2im, dre, dim) && ComplexDiv(dre, dim, 2, 0, re, im);
}
}  // namespace

bool ComplexCos(double a, double b, double& re, double& im) {
  double w1re, w1im, w2re, w2im;
  // cos z = (e^(iz) + e^(-iz)) / 2.
  return expPlusMinusIz(a, b, w1re, w1im, w2re, w2im) && halfSum(w1re, w1im, w2re, w2im, re, im);
}

bool ComplexSin(double a, double b, double& re, double& im) {
  double w1re, w1im, w2re, w2im;
  // (w1 - w2) / (2i): real part (w1.im - w2.im) / 2, imaginary part (w2.re - w1.re) / 2.
  return expPlusMinusIz(a, b, w1re, w1im, w2re, w2im) && halfSum(w1im, w2re, -w2im, -w1re, re, im);
}

bool ComplexTan(double a, double b, double& re, double& im) {
  double sre, sim, cre, cim;
  // The sine, the cosine and their quotient must each succeed, so a zero cosine fails in the
  // division with the two-line text.
  return ComplexSin(a, b, sre, sim) && ComplexCos(a, b, cre, cim) &&
         ComplexDiv(sre, sim, cre, cim, re, im);
}

bool ComplexSinh(double a, double b, double& re, double& im) {
  double w1re, w1im, w2re, w2im;
  // sinh z = (e^z - e^(-z)) / 2.
  return expPlusMinusZ(a, b, w1re, w1im, w2re, w2im) &&
         halfDifference(w1re, w1im, w2re, w2im, re, im);
}

bool ComplexCosh(double a, double b, double& re, double& im) {
  double w1re, w1im, w2re, w2im;
  return expPlusMinusZ(a, b, w1re, w1im, w2re, w2im) && halfSum(w1re, w1im, w2re, w2im, re, im);
}

bool ComplexTanh(double a, double b, double& re, double& im) {
  double w1re, w1im, w2re, w2im, dre, dim, sre, sim;
  // tanh is the ratio of the difference and the sum of e^z and e^(-z), taken directly rather than
  // through sinh and cosh.
  return expPlusMinusZ(a, b, w1re, w1im, w2re, w2im) &&
         ComplexSub(w1re, w1im, w2re, w2im, dre, dim) &&
         ComplexAdd(w1re, w1im, w2re, w2im, sre, sim) && ComplexDiv(dre, dim, sre, sim, re, im);
}

bool ComplexArgRad(double a, double b, double& re, double& im) {
  // The angle from atan2, in (-π, π], goes in re, and im is set to 0.
  return deliver(std::atan2(b, a), 0, re, im, complexmsg::overflowProbably());
}

bool ComplexArgDeg(double a, double b, double& re, double& im) {
  // For 0+1i, atan2 gives π/2, which becomes 90 degrees.
  return deliver(std::atan2(b, a) * (180 / 3.14159265358979), 0, re, im,
                 complexmsg::overflowTwoLines());
}
