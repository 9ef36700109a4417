/*
 * Converts ANSI codes to characters and back through the RTF reader's Windows-1252 tables, maps
 * codes to cells of the Insert Symbol character table and back, and formats a code as decimal,
 * hexadecimal, binary and Alt-key texts.
 */
#include "notepad/charcodes.h"

#include "platform/rtfcodepage.h"

namespace moddechex {

QString Dec2Hex(std::int16_t value) {
  QString s = QString::number(static_cast<std::uint16_t>(value), 16).toUpper();
  if (s.size() < 2) s.prepend(u'0');
  return s;
}

QString Dec2Bin(std::int16_t value) {
  std::uint16_t n = static_cast<std::uint16_t>(value);
  QString s;
  do {
    // Digits are prepended, so the lowest bit ends up rightmost: 5 gives "101", then padding gives
    // "00000101".
    s.prepend(QChar(u'0' + n % 2));
    n /= 2;
  } while (n != 0);
  while (s.size() < 8) s.prepend(u'0');
  return s;
}

}  // namespace moddechex

namespace charcodes {

// The code page's table is the one the RTF reader decodes with.
QChar AnsiChar(int code) {
  // Only the low byte counts, so 321 (0x141) decodes as code 65, "A".
  const char byte = static_cast<char>(code & 0xFF);
  return rtf::detail::decodeCp1252(QByteArrayView(&byte, 1)).at(0);
}

int AnsiCode(QChar c) {
  const char byte = rtf::detail::toCp1252(c);
  // A zero byte from toCp1252 means the character has no place in the code page, so its Unicode
  // value is returned instead.
  return byte ? static_cast<unsigned char>(byte) : c.unicode();
}

Cell CellOfCode(int code) {
  if (code <= kTableColumns) return {0, code - 1};
  const int k = code - (kTableColumns + 1);
  // After row 0, codes run 21 to a row from column 1: code 23 gives row 1, column 1; 44 gives row
  // 2, column 1; 255 gives row 12, column 2.
  return {k / (kTableColumns - 1) + 1, k % (kTableColumns - 1) + 1};
}

int CodeAtCell(int row, int column) {
  if (row < 0 || row >= kTableRows || column < 0 || column >= kTableColumns) return 0;
  if (row == 0) return column + 1;
  if (column == 0) return 0;
  // The inverse of CellOfCode: row 12, column 2 gives 11 * 21 + 2 + 22 = 255, and row 12, column 3
  // gives 256, so that cell is empty.
  const int code = (row - 1) * (kTableColumns - 1) + column + kTableColumns;
  return code <= 255 ? code : 0;
}

QString AltKeyText(int code) {
  // Pads the code to four digits, so 65 gives "ALT + 0065" and 128 gives "ALT + 0128".
  const QString prefix = code < 10    ? QStringLiteral("ALT + 000")
                         : code < 100 ? QStringLiteral("ALT + 00")
                                      : QStringLiteral("ALT + 0");
  return prefix + QString::number(code) + QStringLiteral("  (Num Key only)");
}

QString CodeLine(int code) {
  const auto v = static_cast<std::int16_t>(code);
  return QStringLiteral("Dec: ") + QString::number(code) + QStringLiteral(" Hex: ") +
         moddechex::Dec2Hex(v) + QStringLiteral(" Bin: ") + moddechex::Dec2Bin(v);
}

QString InfoLine(int code, QChar c) {
  return QStringLiteral("ASCII Code: 0") + QString::number(code) +
         QStringLiteral("   Alphanumeric Representation: ") + c;
}

}  // namespace charcodes
