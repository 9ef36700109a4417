// A formula box as assistive technology reads it: an editable one-line text
// with its caret and selection, the places of its characters on the screen,
// its text by characters, words, sentences and as one line, and edits that go
// in as the box's own (one step of its undo, at once). A box draws a long text
// itself and hides it from the line edit (textbox.h); this interface offers
// all of it, a piece at a time, instead of the line edit's, which would
// present such a box as a password field with no text.
#pragma once

class QLineEdit;

// Makes the interface the box's own, in place of any the box had.
void InstallAccessibleText(QLineEdit* box);
