#include "notepad/charcodes.h"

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
    s.prepend(QChar(u'0' + n % 2));
    n /= 2;
  } while (n != 0);
  while (s.size() < 8) s.prepend(u'0');
  return s;
}

}  // namespace moddechex

namespace charcodes {

namespace {
// Windows-1252 codes 0x80 to 0x9F; the unassigned ones keep their own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

QChar AnsiChar(int code) {
  if (code >= 0x80 && code <= 0x9F) return QChar(kHigh[code - 0x80]);
  return QChar(static_cast<char16_t>(code & 0xFF));
}

int AnsiCode(QChar c) {
  const char16_t u = c.unicode();
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return 0x80 + i;
  return u;
}

Cell CellOfCode(int code) {
  if (code <= kTableColumns) return {0, code - 1};
  const int k = code - (kTableColumns + 1);
  return {k / (kTableColumns - 1) + 1, k % (kTableColumns - 1) + 1};
}

int CodeAtCell(int row, int column) {
  if (row < 0 || row >= kTableRows || column < 0 || column >= kTableColumns) return 0;
  if (row == 0) return column + 1;
  if (column == 0) return 0;
  const int code = (row - 1) * (kTableColumns - 1) + column + kTableColumns;
  return code <= 255 ? code : 0;
}

QString AltKeyText(int code) {
  const QString prefix = code < 10 ? QStringLiteral("ALT + 000") : code < 100 ? QStringLiteral("ALT + 00")
                                                                              : QStringLiteral("ALT + 0");
  return prefix + QString::number(code) + QStringLiteral("  (Num Key only)");
}

QString CodeLine(int code) {
  const auto v = static_cast<std::int16_t>(code);
  return QStringLiteral("Dec: ") + QString::number(code) + QStringLiteral(" Hex: ") + moddechex::Dec2Hex(v) +
         QStringLiteral(" Bin: ") + moddechex::Dec2Bin(v);
}

QString InfoLine(int code, QChar c) {
  return QStringLiteral("ASCII Code: 0") + QString::number(code) + QStringLiteral("   Alphanumeric Representation: ") + c;
}

}  // namespace charcodes
