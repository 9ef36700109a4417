/*
 * Checks the character-code helpers that the symbol window relies on: hexadecimal and binary texts
 * of 16-bit values, the code, info and Alt-key lines for a code, the two-way mapping between codes
 * 1 to 255 and cells of the character table, and the mapping between codes and characters in the
 * ANSI code page.
 */
#include "notepad/charcodes.h"

#include <gtest/gtest.h>

namespace {

// Hex is padded to at least 2 digits and binary to at least 8, but longer values are not cut, so
// 256 gives "100". -1 taken as int16 shows all 16 bits.
TEST(ModdechexTest, HexAndBinaryTexts) {
  struct Case {
    int value;
    const char* hex;
    const char* bin;
  };
  const Case cases[] = {
      {0, "00", "00000000"},     {5, "05", "00000101"},
      {10, "0A", "00001010"},    {65, "41", "01000001"},
      {233, "E9", "11101001"},   {255, "FF", "11111111"},
      {256, "100", "100000000"}, {-1, "FFFF", "1111111111111111"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(moddechex::Dec2Hex(std::int16_t(c.value)), QString::fromLatin1(c.hex)) << c.value;
    EXPECT_EQ(moddechex::Dec2Bin(std::int16_t(c.value)), QString::fromLatin1(c.bin)) << c.value;
  }
}

// The info line pads the code to three digits (065), while the Alt-key text pads it to four (0005,
// 0233).
TEST(CharCodesTest, CodeLines) {
  EXPECT_EQ(charcodes::CodeLine(65), "Dec: 65 Hex: 41 Bin: 01000001");
  EXPECT_EQ(charcodes::InfoLine(65, u'A'), "ASCII Code: 065   Alphanumeric Representation: A");
  EXPECT_EQ(charcodes::AltKeyText(5), "ALT + 0005  (Num Key only)");
  EXPECT_EQ(charcodes::AltKeyText(65), "ALT + 0065  (Num Key only)");
  EXPECT_EQ(charcodes::AltKeyText(233), "ALT + 0233  (Num Key only)");
}

// Row 0 holds codes 1 to 22 in columns 0 to 21, and each later row holds 21 codes starting at
// column 1. So 23 is (1,1), 44 is (2,1), and 254 = 44+21*10 falls at (12,1).
TEST(CharCodesTest, TableCells) {
  struct Case {
    int code, row, column;
  };
  const Case cases[] = {{1, 0, 0},  {22, 0, 21},  {23, 1, 1},  {43, 1, 21},
                        {44, 2, 1}, {254, 12, 1}, {255, 12, 2}};
  for (const Case& c : cases) {
    const charcodes::Cell cell = charcodes::CellOfCode(c.code);
    EXPECT_EQ(cell.row, c.row) << c.code;
    EXPECT_EQ(cell.column, c.column) << c.code;
  }
  // Every code has its own cell and reads back from it.
  for (int code = 1; code <= 255; ++code) {
    const charcodes::Cell cell = charcodes::CellOfCode(code);
    EXPECT_EQ(charcodes::CodeAtCell(cell.row, cell.column), code);
  }
  // Column 0 below row 0 and the rest of row 12 stay empty.
  EXPECT_EQ(charcodes::CodeAtCell(1, 0), 0);
  EXPECT_EQ(charcodes::CodeAtCell(12, 0), 0);
  EXPECT_EQ(charcodes::CodeAtCell(12, 3), 0);
  EXPECT_EQ(charcodes::CodeAtCell(12, 21), 0);
}

TEST(CharCodesTest, AnsiCodePage) {
  const struct {
    int code;
    char16_t ch;
  } cases[] = {{65, u'A'},       {128, u'\u20AC'}, {129, u'\u0081'}, {150, u'\u2013'},
               {159, u'\u0178'}, {160, u'\u00A0'}, {233, u'\u00E9'}, {255, u'\u00FF'}};
  // Each pair is checked both ways: the code gives the character and the character gives the code
  // back. 129 maps to U+0081.
  for (const auto& c : cases) {
    EXPECT_EQ(charcodes::AnsiChar(c.code), QChar(c.ch)) << c.code;
    EXPECT_EQ(charcodes::AnsiCode(QChar(c.ch)), c.code) << c.code;
  }
  // Outside the code page: the character's own value.
  EXPECT_EQ(charcodes::AnsiCode(QChar(u'\u03C0')), 0x03C0);
}

}  // namespace
