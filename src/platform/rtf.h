// Rich text (RTF) files of the notepad: our own reader into a QTextDocument
// and writer from it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

class QImage;
class QTextCharFormat;
class QTextDocumentFragment;

namespace rtf {

// True when the bytes start like an RTF document ("{\rtf").
bool looksLikeRtf(const QByteArray& data);

// Reads RTF into doc (cleared first). On failure returns false, leaves a
// message in *error (when given) and doc empty; never crashes or hangs on any
// input. Damaged input that can be read in part (a truncated file, unbalanced
// braces) gives what could be read; *error is then empty, as after any success,
// and *warning (when given) says what the user should know before saving over
// the file: that it is damaged or incomplete, or that pictures could not be
// shown and would be left out. *warning is empty for a sound document.
bool read(const QByteArray& data, QTextDocument* doc, QString* error = nullptr,
          QString* warning = nullptr);

// A picture read from a file keeps its file data (PNG or JPEG) as a resource
// of the document under this name (derived from the picture's own), so that
// saving writes it back as it was instead of encoding the shown image again.
QUrl originalPictureName(const QString& pictureName);

// PNG and JPEG data, the picture types RTF files carry.
bool isPng(const QByteArray& data);
bool isJpeg(const QByteArray& data);

// Pixels of all the pictures of a document together (a gigabyte of memory):
// room for the largest pictures that cameras take.
constexpr qint64 MaxPicturePixels = 256'000'000;

// Decodes picture data of at most maxPixels pixels; memory for such a picture
// is granted whatever the image reader's own limit. A null image otherwise.
QImage decodePicture(const QByteArray& data, qint64 maxPixels);

// A font name as the document can hold it: without control characters,
// marks of the document's structure (as U+FFFD), tabs, line breaks, no-break
// spaces and hyphens, or spaces at its ends.
QString cleanFontName(const QString& name);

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
