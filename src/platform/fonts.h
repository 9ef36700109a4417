// The windows' own fonts: the program's windows are laid out for Tahoma,
// MS Sans Serif, Times New Roman and Arial. Debian's fonts-wine package
// carries metric-compatible free versions of the first two, fonts-liberation
// those of the others (Liberation Serif and Liberation Sans); the program
// registers them at start when they are there, so that every caption fits its
// control as designed. Without them the family falls back to the desktop's
// sans serif or serif.
//
// Bold and italic show in the face of the text wherever text is drawn (a
// window's controls, the notepad's document, the plot's labels), and a font
// dialog offers them, because the registration gives each of these families
// a bold, an italic and a bold italic of its own that look so (see
// fontstyles.h): a bold face that is hardly heavier than its regular (the free
// Tahoma Bold) is not kept, and a style a face of outlines lacks is that face
// for the font engine to embolden or slant; a face of bitmaps alone (MS Sans
// Serif) gets its styles made from its bitmaps.
//
// Every size shows in a face of bitmaps of a few sizes (MS Sans Serif's cells
// of 13, 16 and 20 pixels): each bitmap size is registered apart as the size
// it was drawn for (8, 10 and 12 points at 96 dots per inch), and Tahoma, of
// similar metrics, renamed as the family draws every other size, so that the
// family keeps its name wherever it is shown or saved. The windows' controls
// (8.25 points) keep their bitmaps. Turned text needs outlines: where the
// family draws a bitmap, Tahoma draws the turned text.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace fonts {

// Where fonts-wine and fonts-liberation put their fonts.
inline const QString kWineFonts = QStringLiteral("/usr/share/wine/fonts");
inline const QString kLiberationFonts = QStringLiteral("/usr/share/fonts/truetype/liberation");

// Registers Tahoma and MS Sans Serif from the first folder with the styles
// and sizes they lack, and makes Times New Roman and Arial the Liberation
// Serif and Liberation Sans of the second, when the files are there; a second
// call registers nothing again. Returns the families that the program has
// from those folders.
QStringList installWindowFonts(const QString& folder = kWineFonts,
                               const QString& liberationFolder = kLiberationFonts);

// A font as a window design names it: the family at a size in points, laid
// out at 96 dots per inch like the rest of the design (8.25 pt is 11 pixels,
// 8 pt a little less).
QFont design(const QString& family, double points, bool bold = false);

// The font of the controls that name none: MS Sans Serif, 8.25 pt. For the
// windows whose controls have designed places only: this bitmap font reports
// an average character width of hundreds of pixels, which the size hints of
// laid-out windows would take in (an empty label would ask for 611 pixels).
QFont controlFont();

// How much darker a text is in the font's bold than in its regular, as
// rendered (1 when the bold looks no different); a bold reads as bold from
// kVisibleGain on.
inline constexpr double kVisibleGain = 1.25;
double boldGain(const QFont& font);

// The face in which a text turned by an angle is drawn: the font itself when
// it is drawn from outlines at its size (or the text is not turned), else
// Tahoma with the same character cell height, style and weight.
QFont turnable(const QFont& font, double degrees);

// A font of the same family and style whose character cell (ascent plus
// descent) is the nearest to `pixels` high that the family has about that size.
QFont withCellHeight(QFont font, int pixels);

}  // namespace fonts
