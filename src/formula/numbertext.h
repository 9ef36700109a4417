// The texts of numbers that are put into formulas or read back from them, and
// the texts that stand for a value that is not a number.
//
//   Number(0.5)          // "0.5"      (the control's and the scans' form)
//   Number(1e-5)         // "1E-05"
//   Number(1.0 / 0.0)    // "1.#INF"
//   PlainNumber(1e-5)    // "0.00001"  (bound boxes: reads back unchanged)
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstddef>

namespace formula {

// General form, up to 15 significant digits, "." as the decimal sign,
// exponent form ("1E-05", "1.5E+15") when the decimal exponent is 15 or more
// or below -4; negative zero is "0". A value that is not finite gives its
// undefined text: "1.#INF", "-1.#INF", or "-1.#IND" (not a number).
// WriteNumber writes into buf (at least kNumberTextSize chars) and returns the
// length.
constexpr std::size_t kNumberTextSize = 32;
std::size_t WriteNumber(double v, char* buf);
QString Number(double v);

// Plain decimals, never exponent form (up to 15 significant digits), with the
// given decimal sign; a value that is not finite gives "0".
QString PlainNumber(double v, QChar sign = QLatin1Char('.'));

// A selected text read as a number of degrees (its leading number), in
// radians rounded to 5 decimals, and its text in plain decimals with the
// system decimal sign, to be put into a formula in place of the selection.
struct Radians {
  double value = 0;
  QString text;
};
Radians DegToRad(QStringView selected);
// The message that tells the conversion of the selected text, built at once
// whatever the selection's length.
QString ConversionMessage(const QString& selected, const Radians& r);

// Whether the whole text is one of the texts of an undefined value ("1.#INF",
// "-1.#INF", "1.#IND", "-1.#IND", "1.#QNAN"; letter case counts).
bool IsUndefinedText(QStringView text);

}  // namespace formula
