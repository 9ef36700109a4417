// The text boxes of the windows that take formulas, their bounds and the work
// texts made from them. A box never shortens what is typed, pasted or written
// into it (a line edit keeps only 32,767 characters unless told otherwise):
// the windows refuse a formula beyond their own limits, with their message.
//
// A box answers at once whatever the length of its text. A line edit lays its
// whole text out on every change, and records a paste or a deleted selection
// one character at a time (its undo then puts them back one at a time), so
// megabytes would hold the program for minutes. A box therefore
// - lays out and draws only the part of a long text around its caret (a text
//   is long beyond textblocks::MaxBlockLength characters);
// - pastes and drops as one replacement of its text, and so cuts and deletes
//   the selection of a long text; it keeps its own undo and redo of every
//   step;
// - shows a long tooltip shortened.
// Everything else (typing, the caret keys of a short text, the selection by
// the mouse in a short text) is the line edit's own. Whatever its length, the
// box is a box of plain text to input methods and to assistive technology,
// which reads the whole text a piece at a time (textbox_accessible.h).
#pragma once

#include <QLineEdit>

// Lifts the box's own length limit and lets it hold a text of any length (see
// above); returns the box.
QLineEdit* WholeText(QLineEdit* box);

// Replaces the box's selection, or inserts at its caret, as a paste does: one
// step of its undo. A box not made by WholeText inserts as a line edit does.
void ReplaceSelection(QLineEdit* box, const QString& text);

// Moves the caret one character to the right, in a text of any length (a
// line edit finds the next character in its layout, which a long text does
// not have).
void MoveCaretRight(QLineEdit* box);

// Empties the box at once (a line edit's clear() records each character it
// removes, one at a time).
void ClearText(QLineEdit* box);

// Whether the box lays out only a part of its text (a long text).
bool DrawsInParts(const QLineEdit* box);

// Where the character at offset is drawn in the box, in the box's
// coordinates: an empty rectangle when it is out of sight.
QRect CharacterRect(const QLineEdit* box, qsizetype offset);

// The position between characters nearest a point of the box.
qsizetype PositionAt(QLineEdit* box, QPoint at);
