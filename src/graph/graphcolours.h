// Graph Mode's four colours as the settings keep them (section "Boje"), and
// the test for a drawn function on show.
#pragma once

#include <QString>

#include <cstdint>

namespace graphcolours {

struct Stored {
  const char* name;      // the settings value
  std::int64_t initial;  // the colour when nothing usable is stored
};
constexpr Stored kBackground{"Pozadina", 9747613};
constexpr Stored kGraph{"Grafik", 16711680};
constexpr Stored kGrid{"Grid", -2147483638LL};
constexpr Stored kAxes{"Ose", 0};

// A stored text as a colour number: a whole decimal number that is a plain
// colour (0..&HFFFFFF) or a system colour (top bit set, index 0..255); any
// other text gives fallback.
std::int64_t Parse(const QString& text, std::int64_t fallback);

// Reads one colour from the settings; writes one as its decimal text.
std::int64_t Read(const Stored& colour);
void Write(const Stored& colour, std::int64_t value);

// True when the window caption names a drawn function (the Draw command's
// caption), false for the start-up caption and the one Clear sets.
bool GraphOnShow(const QString& caption);

}  // namespace graphcolours
