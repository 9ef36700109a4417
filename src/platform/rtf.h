// Rich text (RTF) files of the notepad: our own reader into a QTextDocument
// and writer from it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

class QTextCharFormat;
class QTextDocument;
class QTextDocumentFragment;

namespace rtf {

// True when the bytes start like an RTF document ("{\rtf").
bool looksLikeRtf(const QByteArray& data);

// Reads RTF into doc (cleared first). On failure returns false, leaves a
// message in *error (when given) and doc empty; never crashes or hangs on any
// input. Damaged input that can be read in part (a truncated file, unbalanced
// braces) gives what could be read; *error is then empty, as after any success.
bool read(const QByteArray& data, QTextDocument* doc, QString* error = nullptr);

// Writes the whole document as RTF.
QByteArray write(const QTextDocument* doc);

// Writes a fragment (for selections) as RTF. A fragment carries no image
// data of its own, so pictures whose data it cannot reach are left out.
QByteArray write(const QTextDocumentFragment& fragment);

// Raised and lowered text: the offset of the characters from the baseline in
// twips, positive upwards. It is kept exactly in this property of the
// character format; Qt's baseline offset (a percentage of the font size) is
// what draws it.
constexpr int CharOffsetProperty = QTextFormat::UserProperty + 0x0F01;

// The offset in twips: the property when set, otherwise read back from Qt's
// baseline offset and the font size; 0 for text on the baseline.
int charOffset(const QTextCharFormat& format);

// Sets the offset in twips and the baseline offset that draws it, taken
// against the format's font size (set the size first; 12 points when none).
// 0 puts the text back on the baseline.
void setCharOffset(QTextCharFormat& format, int twips);

}  // namespace rtf
