// The search of the notepad's find window: the first match of a text at or
// after a start position, with the options whole word (2) and match case (4).
#pragma once

#include <QStringView>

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

}  // namespace textfind
