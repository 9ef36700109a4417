// Bold and italic for a font that has only bitmaps. The font engine makes a
// missing bold or italic by emboldening or slanting a face's outlines; a face
// that is a TrueType file of bitmap strikes alone (MS Sans Serif) has none,
// so its styles are made here from its bitmaps, the way bitmap fonts always
// were: bold draws every glyph twice, one pixel apart, and advances one pixel
// more; italic shifts each row of a glyph by its height above the baseline,
// at the slant the engine gives outlines. The result is a font file of the
// same family in the style asked for, to be registered beside the regular one.
#pragma once

#include <QByteArray>

namespace bitmapfont {

// The slant of a made italic: pixels to the right per pixel above the baseline.
inline constexpr double kSlant = 0.2126;

// The font file with its strikes made bold, italic or both, and named for
// that style ("Bold", "Italic", "Bold Italic"). Empty when the file is not a
// font of one-bit bitmap strikes that can be read whole, or when no style is
// asked for.
QByteArray styled(const QByteArray& font, bool bold, bool italic);

}  // namespace bitmapfont
