// Character codes for the Insert Symbol window: the hexadecimal and binary
// texts of a code (module moddechex), the characters 1 to 255 of the ANSI code
// page, where each code stands in the character table, and the texts of the code lines.
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

namespace moddechex {

// Upper-case hexadecimal, at least two digits: 0 -> "00", 10 -> "0A", 255 -> "FF".
// A negative value gives its 16-bit pattern (-1 -> "FFFF").
QString Dec2Hex(std::int16_t value);
// Binary digits, most significant first, padded with "0" to at least eight:
// 0 -> "00000000", 65 -> "01000001". A negative value gives its 16-bit pattern.
QString Dec2Bin(std::int16_t value);

}  // namespace moddechex

namespace charcodes {

// The character of ANSI code 1..255 (Windows-1252; its five unassigned codes
// stand for the control characters of the same number).
QChar AnsiChar(int code);
// The ANSI code of a character; a character outside the code page gives its Unicode value.
int AnsiCode(QChar c);

// The character table: 22 columns (0..21) and 13 rows (0..12). Codes 1 to 22
// fill row 0; from code 23 on, rows 1 to 12 hold 21 codes each in columns 1 to 21.
constexpr int kTableColumns = 22;
constexpr int kTableRows = 13;
struct Cell {
  int row;
  int column;
};
Cell CellOfCode(int code);
// The code standing in a cell, or 0 for an empty cell.
int CodeAtCell(int row, int column);

// "ALT + 0065  (Num Key only)".
QString AltKeyText(int code);
// "Dec: 65 Hex: 41 Bin: 01000001".
QString CodeLine(int code);
// "ASCII Code: 065   Alphanumeric Representation: A".
QString InfoLine(int code, QChar c);

}  // namespace charcodes
