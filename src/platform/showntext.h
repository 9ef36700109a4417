// What a message box, a label, a caption or a tooltip shows of a text that
// came from the user (a formula, a selection, a value, a file's name or
// entry). Such a widget lays each line out whole, at a cost that grows with
// the line's length: a line of a megabyte holds the program for seconds, and
// a window's caption of 16 MB is more than the display server takes in one
// request. No screen shows such a line usefully anyway, so a long line is
// shown as its start, an ellipsis and its end, and a text of many lines as
// its first and last lines. Only the display is shortened: every text the
// program keeps, copies, records or saves stays whole.
#pragma once

#include <QString>

// A line longer than this is shown shortened.
constexpr qsizetype kLongestShownLine = 1000;
// Of a text with more lines than this, the lines in the middle are left out.
constexpr qsizetype kMostShownLines = 25;

// The text as a widget shows it: unchanged when no line is longer than
// kLongestShownLine and there are at most kMostShownLines lines; otherwise
// each longer line as its first and last characters around "…" (never
// between the two halves of a surrogate pair), and the lines beyond the
// first and last ones that fit as one line "…".
QString ShownText(const QString& text);
