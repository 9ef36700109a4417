// The search of the notepad's find window: the first match of a text at or
// after a start position, with the options whole word (2) and match case (4).
#pragma once

#include <QStringView>

class QTextDocument;

namespace textfind {

enum Options : int {
  rtfWholeWord = 2,
  rtfMatchCase = 4,
};

// Position (counted from 0) of the first match of `what` in `text` that starts
// at or after `start`, or -1 when there is none. An empty `what` finds
// nothing; a start before 0 counts as 0. Whole word: the characters next to
// the match are not letters, digits or underscores. Without match case,
// letters compare without regard to case.
qsizetype Find(QStringView text, QStringView what, qsizetype start, int options);

// A match in a document: the positions of its first character and of the
// one after its last, -1 for none.
struct DocumentMatch {
  int start = -1, end = -1;
};

// The first match of `what` in the document that starts at or after the
// position `start`, as Find. The document is searched as its text reads: the
// blocks of a long paragraph (textblocks) as the one line they hold, so that a
// match may span their breaks, and each paragraph ending in "\n". It is read
// block by block, never copied whole.
DocumentMatch FindInDocument(const QTextDocument& doc, QStringView what, int start, int options);

}  // namespace textfind
