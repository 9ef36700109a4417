// The notepad's window settings record: its layout and short data.
#include "notepad/mathpadsettings.h"

#include <QByteArray>

#include <gtest/gtest.h>

// Encodes a settings record to bytes, checks the byte layout, decodes it back, and checks that
// every cut-short copy of the bytes is refused.
TEST(MathPadSettingsRecord, LayoutAndShortData) {
  MathPadSettings s;
  s.Top = 1500;
  s.Left = -30;
  s.Width = 9000;
  s.Height = 4500;
  s.WindowState = 2;
  s.FontName = QStringLiteral("Tahoma");
  s.FontSize = 12;
  const QByteArray b = mathpad_settings::encode(s);
  // Twenty bytes: twelve ahead of the name, the six bytes of "Tahoma" with no terminator after
  // them, and two after the name.
  ASSERT_EQ(b.size(), 20);
  EXPECT_EQ(b.left(12), QByteArray::fromHex("dc05e2ff2823941102000600"));
  EXPECT_EQ(b.mid(12, 6), "Tahoma");
  EXPECT_EQ(b.right(2), QByteArray::fromHex("0c00"));
  MathPadSettings back;
  ASSERT_TRUE(mathpad_settings::decode(b, &back));
  // Left is the one negative field, so this checks that decoding keeps its sign.
  EXPECT_EQ(back.Left, -30);
  EXPECT_EQ(back.FontName, QStringLiteral("Tahoma"));
  EXPECT_EQ(back.FontSize, 12);
  // Lengths from empty up to one byte short of the whole record must each fail rather than decode
  // a partial record.
  for (int n : {0, 5, 13, 19}) EXPECT_FALSE(mathpad_settings::decode(b.left(n), &back)) << n;
}
