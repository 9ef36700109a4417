// The windows' own fonts: the program's windows are laid out for Tahoma and
// MS Sans Serif. Debian's fonts-wine package carries metric-compatible free
// versions of both; the program registers them at start when they are there,
// so that every caption fits its control as designed. Without them the
// family falls back to the desktop's sans serif.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace fonts {

// Where fonts-wine puts its fonts.
inline const QString kWineFonts = QStringLiteral("/usr/share/wine/fonts");

// Registers Tahoma (regular and bold) and MS Sans Serif from the folder when
// the files are there; a second call registers nothing again. Returns the
// families that the program has from that folder.
QStringList installWindowFonts(const QString& folder = kWineFonts);

// A font as a window design names it: the family at a size in points, laid
// out at 96 dots per inch like the rest of the design (8.25 pt is 11 pixels,
// 8 pt a little less).
QFont design(const QString& family, double points, bool bold = false);

// The font of the controls that name none: MS Sans Serif, 8.25 pt. For the
// windows whose controls have designed places only: this bitmap font reports
// an average character width of hundreds of pixels, which the size hints of
// laid-out windows would take in (an empty label would ask for 611 pixels).
QFont controlFont();

}  // namespace fonts
