/*
 * Converts Graph Mode's stored colours between settings text and numbers. Any text outside the two
 * accepted ranges falls back to a default.
 */
#include "graph/graphcolours.h"

#include "platform/settings.h"

namespace graphcolours {

std::int64_t Parse(const QString& text, std::int64_t fallback) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  if (!ok) return fallback;
  const bool plain = v >= 0 && v <= 0xFFFFFF;
  // System colours span -2147483648 to -2147483393, the 256 values above the lowest 32-bit number.
  // kGrid's -2147483638 lies inside this range.
  const bool system = v >= -2147483648LL && v <= -2147483648LL + 0xFF;
  return plain || system ? v : fallback;
}

std::int64_t Read(const Stored& colour) {
  const QString text = settings::RegGetSetting(
      QStringLiteral("Boje"), QString::fromLatin1(colour.name), QString::number(colour.initial));
  return Parse(text, colour.initial);
}

void Write(const Stored& colour, std::int64_t value) {
  settings::RegSaveSetting(QStringLiteral("Boje"), QString::fromLatin1(colour.name),
                           QString::number(value));
}

bool GraphOnShow(const QString& caption) {
  return caption.startsWith(QLatin1String("Graph Mode  Y = "));
}

}  // namespace graphcolours
