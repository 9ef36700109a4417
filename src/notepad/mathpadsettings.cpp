/*
 * Stores the notepad window's geometry, state and font as one binary record next to the program.
 * encode writes the fixed fields, a length-prefixed name and the size, and decode reads them back
 * only after checking the announced length.
 */
#include "notepad/mathpadsettings.h"

#include "platform/application.h"
#include "platform/rtf.h"

#include <QtEndian>

namespace mathpad_settings {

QString filePath() {
  return App::path() + QLatin1Char('/') + App::title() + QStringLiteral(".INI");
}

namespace {
void put16(QByteArray& b, std::int16_t v) {
  char c[2];
  qToLittleEndian<std::int16_t>(v, c);
  b.append(c, 2);
}
std::int16_t get16(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<std::int16_t>(b.constData() + at);
}
}  // namespace

QByteArray encode(const MathPadSettings& s) {
  QByteArray name = s.FontName.toLocal8Bit();
  // Caps the name so its length still fits a positive 16-bit field.
  if (name.size() > 32767) name.truncate(32767);
  QByteArray b;
  for (std::int16_t v : {s.Top, s.Left, s.Width, s.Height, s.WindowState}) put16(b, v);
  put16(b, static_cast<std::int16_t>(name.size()));
  b.append(name);
  put16(b, s.FontSize);
  return b;
}

bool decode(const QByteArray& data, MathPadSettings* out) {
  // 14 bytes is the record with an empty name: five fields and the length (12 bytes), plus
  // FontSize.
  if (data.size() < 14) return false;
  const int n = get16(data, 10);
  // A length field above 32767 reads back as negative and is rejected. With n 5, the name occupies
  // bytes 12 to 16 and FontSize bytes 17 and 18, so at least 19 bytes are needed. Any trailing
  // bytes are ignored.
  if (n < 0 || data.size() < 14 + n) return false;
  MathPadSettings s;
  s.Top = get16(data, 0);
  s.Left = get16(data, 2);
  s.Width = get16(data, 4);
  s.Height = get16(data, 6);
  s.WindowState = get16(data, 8);
  // A damaged file can hold anything: the name is cleaned as a document's font names are.
  s.FontName = rtf::cleanFontName(QString::fromLocal8Bit(data.mid(12, n)));
  s.FontSize = get16(data, 12 + n);
  *out = s;
  return true;
}

}  // namespace mathpad_settings
