// The faces of the picture buttons and the caption buttons, drawn the same way
// in every window: keys in the keypad calculator's style (a rounded key in
// the colour of its family, with a word or an icon in white) and the strip of
// minimise, close and help buttons of the borderless windows.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

enum class FaceStyle { Normal, Pressed, Selected };

// The families of keys, each with its colour; a kind of key has the same
// colour in every window.
enum class KeyFamily {
  Digit,
  Operator,  // the key that does it: "=", Draw
  Clear,     // clears: "C", Clear Table, Clear Analyze
  Function,  // computes: sin, the integral, the roots
  Memory,
  MemoryInUse,
  Mode,
  ModeOn,
  Tool,  // copies, saves, prints, sets up
  Exit
};
QColor keyAccent(KeyFamily family);

// A key with its caption as large as the key allows.
QPixmap drawKeyFace(const QString& caption, FaceStyle style, QSize size, const QColor& accent);

// Icons for keys whose word would not fit.
enum class KeyIcon {
  Pencil,         // draw
  Magnifier,      // zoom
  Tangent,        // a tangent on a curve
  Grid,           // clear to the grid
  Label,          // a label tag
  Palette,        // colours
  Printer,        // print
  Disk,           // save
  Table,          // a table of values
  Notepad,        // a page of notes
  Analyze,        // a curve with its lowest point marked
  Roots,          // a curve crossing the x axis
  Extremes,       // a curve with its top and bottom marked
  YIntersection,  // a curve crossing the y axis
  Intersection,   // two curves crossing
  Graph,          // a curve over axes: Graph Mode
};
QPixmap drawIconKey(KeyIcon icon, FaceStyle style, QSize size, KeyFamily family);

// What a key shows, in its family's colour: a word, or an icon where no word
// would fit.
struct KeyLook {
  KeyLook(KeyFamily f, KeyIcon i) : family(f), icon(i) {}
  KeyLook(KeyFamily f, QString w) : family(f), word(std::move(w)) {}
  KeyFamily family;
  std::optional<KeyIcon> icon;
  QString word;
};
QPixmap drawKey(const KeyLook& look, FaceStyle style, QSize size);

// The caption buttons of a borderless window, side by side in a strip, each
// an equal share of its width; `pressed` is the index of the button shown
// pressed, or -1.
enum class CaptionButton { Minimise, Close, Help };
QPixmap drawCaptionButtons(QSize size, const std::vector<CaptionButton>& buttons, int pressed);
