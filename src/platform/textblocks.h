// Long paragraphs of a QTextDocument held as several blocks.
//
// Qt lays a block out whole on every change in it, at a cost that grows
// faster than its length: a paragraph of a few megabytes (one line of a log,
// a whole book without paragraph marks) would freeze the window on opening
// and on every keystroke. Such a paragraph is held as blocks of at most
// MaxBlockLength characters; every block after the first carries
// ContinuationProperty in its block format and stands for no paragraph mark.
// The files written from the document (rich or plain text) hold the paragraph whole.
#pragma once

#include <QString>
#include <QTextFormat>

class QTextBlock;
class QTextDocument;

namespace textblocks {

constexpr int ContinuationProperty = QTextFormat::UserProperty + 0x0F02;
constexpr int MaxBlockLength = 8192;

// True when the block continues the paragraph of the block before it.
bool continues(const QTextBlock& block);

// Splits every block longer than MaxBlockLength, preferably after a space,
// into continuation blocks with the same paragraph format. Not undoable.
void splitLongBlocks(QTextDocument* doc);

// The document's text as toPlainText() gives it, without the breaks between
// the blocks of one paragraph.
QString plainText(const QTextDocument& doc);

// From now on, a paragraph mark typed or pasted into a long paragraph held as
// several blocks starts a paragraph of its own: the block it makes does not
// continue the one before, as the block it was cut from may.
void keepParagraphs(QTextDocument* doc);

// Replaces the document's text by a plain text, its long lines held as
// several blocks from the start, so that no line is ever laid out whole; as
// QTextDocument::setPlainText, not undoable. The boxes that show a text the
// program writes (a table, an analysis) fill and read their documents so.
void setPlainText(QTextDocument* doc, const QString& text);

// Qt lays a document out in coordinates that overflow (and its layout then
// never ends) at 2^31 / 64 pixels; a document is shown only while its
// estimated height stays well below that.
constexpr double MaxLayoutHeight = 24'000'000;

// The height in pixels the document would take laid out at the given width:
// every block's lines at its largest font, its pictures, and the wrapping
// of its text estimated from the fonts' average character width.
double estimatedHeight(const QTextDocument& doc, double width);

}  // namespace textblocks
