// The notepad's window settings: one binary record in "<program folder>/Orvalis.INI".
//
// Layout (little-endian, no padding): Top, Left, Width, Height, WindowState
// (16-bit each), the font name's length n (16-bit), n bytes of the name in
// the system's 8-bit encoding, FontSize (16-bit). 14 + n bytes in all.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct MathPadSettings {
  std::int16_t Top = 0;
  std::int16_t Left = 0;
  std::int16_t Width = 0;
  std::int16_t Height = 0;
  std::int16_t WindowState = 0;  // 0 normal, 1 minimised, 2 maximised
  QString FontName;
  std::int16_t FontSize = 0;
};

namespace mathpad_settings {

// The settings file's path.
QString filePath();

QByteArray encode(const MathPadSettings& s);
// Reads a complete record; false (and *out untouched) when data is shorter
// than the record it announces.
bool decode(const QByteArray& data, MathPadSettings* out);

}  // namespace mathpad_settings
