// The styles a font family lacks, made as faces of that family. The font
// engine draws a missing bold or italic by emboldening or slanting the
// outlines of the face it has, but only for a face it finds bold or italic
// when asked: the font database lists a family's own faces only, so a style
// it lacks cannot be chosen by name (a font dialog does not offer it), and a
// family of bitmaps alone (MS Sans Serif) has no outlines to embolden or slant.
//
// For a face of outlines, the face itself is named for the missing style and
// marked so that the database takes it for that style while the engine,
// finding it neither bold nor italic, emboldens and slants its outlines.
//
// For a face of bitmaps, the style is made from its bitmaps the way bitmap
// fonts always were: bold draws every glyph twice, one pixel apart, and
// advances one pixel more; italic shifts each row of a glyph by its height
// above the baseline, at the slant the engine gives outlines.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace fontstyles {

// The slant of a made italic: pixels to the right per pixel above the baseline.
inline constexpr double kSlant = 0.2126;

// The weight class of an outline face named bold for the engine to embolden:
// the heaviest below the 700 from which the engine takes a face's outlines to
// be bold already. The font database lists the face among the bold ones (of
// weight 695); a font asked for in bold (700) gets it emboldened.
inline constexpr int kEmboldenedWeight = 699;

// The font file of outlines as a face of the style (bold, italic or both)
// that the engine makes from its outlines, named for that style ("Bold",
// "Italic", "Bold Italic"). Empty when the file cannot be read as a font or
// no style is asked for.
QByteArray forTheEngine(const QByteArray& font, bool bold, bool italic);

// The font file with its strikes made bold, italic or both, and named for
// that style. Empty when the file is not a font of one-bit bitmap strikes
// that can be read whole, or when no style is asked for.
QByteArray fromBitmaps(const QByteArray& font, bool bold, bool italic);

// The font file named as the family (kept when empty) in the style ("Regular",
// "Bold"...). Empty when the file cannot be read as a font or no style is given.
QByteArray namedAs(const QByteArray& font, const QString& family, const QString& style);

// The sizes of the font's bitmap strikes in pixels (their ems), in the file's
// order; none for a font without strikes or one that cannot be read.
QList<int> strikeSizes(const QByteArray& font);

// The font file with one of its strikes alone (counted from 0 in the file's
// order), declared as the size of `pixels` (1 to 255): the font database takes
// a face of strikes at its first size only, and this face is that strike at
// that size. Empty when the file has no such strike or cannot be read.
QByteArray strikeAlone(const QByteArray& font, int strike, int pixels);

}  // namespace fontstyles
