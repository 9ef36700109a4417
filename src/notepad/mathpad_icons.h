// The notepad toolbar's pictures, drawn in code (16 x 16).
#pragma once

#include <QIcon>
#include <QString>

namespace mathpad_icons {

// The picture of a toolbar button by its picture key ("New", "Open", "Save",
// "Print", "prev2", "fontcolor", "Align Left", "Center", "Align Right",
// "code", "Bold", "Italic", "Underline", "find", "ansi"); a null icon for
// any other key.
QIcon icon(const QString& key);

}  // namespace mathpad_icons
