// The windows' own fonts: the program's windows are laid out for Tahoma,
// MS Sans Serif and Times New Roman. Debian's fonts-wine package carries
// metric-compatible free versions of the first two, fonts-liberation one of
// the third (Liberation Serif); the program registers them at start when they
// are there, so that every caption fits its control as designed. Without them
// the family falls back to the desktop's sans serif or serif.
//
// Bold is made visible where the face cannot show it: a face whose own bold
// is hardly heavier than its regular (the free Tahoma Bold) is emboldened
// from its regular outlines, and a bitmap face without bold (MS Sans Serif)
// is drawn twice, one pixel apart. Turned text needs outlines: a bitmap face
// is replaced for it by Tahoma, of similar metrics.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace fonts {

// Where fonts-wine and fonts-liberation put their fonts.
inline const QString kWineFonts = QStringLiteral("/usr/share/wine/fonts");
inline const QString kLiberationFonts = QStringLiteral("/usr/share/fonts/truetype/liberation");

// Registers Tahoma (regular and bold) and MS Sans Serif from the first folder,
// and Liberation Serif from the second under the name Times New Roman, when
// the files are there; a second call registers nothing again. Returns the
// families that the program has from those folders.
QStringList installWindowFonts(const QString& folder = kWineFonts,
                               const QString& serifFolder = kLiberationFonts);

// A font as a window design names it: the family at a size in points, laid
// out at 96 dots per inch like the rest of the design (8.25 pt is 11 pixels,
// 8 pt a little less); a bold that the face shows hardly heavier than its
// regular is emboldened from the regular outlines.
QFont design(const QString& family, double points, bool bold = false);

// The font of the controls that name none: MS Sans Serif, 8.25 pt. For the
// windows whose controls have designed places only: this bitmap font reports
// an average character width of hundreds of pixels, which the size hints of
// laid-out windows would take in (an empty label would ask for 611 pixels).
QFont controlFont();

// How much darker a text is in the font's bold than in its regular, as
// rendered (1 when the bold looks no different).
double boldGain(const QFont& font);

// A bold font that shows visibly bold where its face allows it: a weak bold
// of an outline face becomes the regular face emboldened. Other fonts are
// returned as they are.
QFont visiblyBold(QFont font);

// Makes a control's bold text visibly bold: its font through visiblyBold,
// and, where the face has no outlines to embolden, its text drawn twice one
// pixel apart. A control whose font is not bold is left as it is.
void SynthesiseBold(QWidget* control);

// The face in which a text turned by an angle is drawn: the font itself when
// its face has outlines (or the text is not turned), else Tahoma with the
// same character cell height, style and weight.
QFont turnable(const QFont& font, double degrees);

// A font of the same family and style whose character cell (ascent plus
// descent) is about `pixels` high.
QFont withCellHeight(QFont font, int pixels);

}  // namespace fonts
