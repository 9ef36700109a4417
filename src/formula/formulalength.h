// The longest formula each window takes, and the message that refuses a
// longer one. A window measures the formula first, before it rewrites,
// stores or shows it, so that a formula of any length is answered at once and
// a refused one is recorded nowhere.
//
//   if (!formula::CheckLength(Text1->text(), formula::kValueTableLength)) return;
#pragma once

#include <QString>

#include "evaluator/evaluator.h"
#include "platform/msgbox.h"

namespace formula {

// The Evaluator window and Graph Mode: the evaluator's own limit, counted as
// the evaluator counts (without blanks).
constexpr qsizetype kEvaluatorLength = Evaluator::kMaxLength;
// The windows of the evaluator control take at least 65,536 characters, and
// more where they still answer within about a second: a table of 100 rows
// takes about half a second at 131,072 characters, an integral as long at
// 524,288. A scan of a thousand steps takes about two seconds already at
// 65,536 (its busy cursor shows, Esc stops it).
constexpr qsizetype kValueTableLength = 131072;
constexpr qsizetype kIntegralLength = 524288;
constexpr qsizetype kAnalysisLength = 65536;

// The message that refuses a formula of the given length in a window that
// takes at most limit characters, and its message box style.
QString TooLongMessage(qsizetype length, qsizetype limit);
constexpr int kTooLongStyle = vbOKOnly | vbExclamation;

// Whether the formula is within the limit; when it is not, its message is
// shown and false returned.
bool CheckLength(const QString& formula, qsizetype limit);
// The same with the evaluator's limit, blanks not counted.
bool CheckEvaluatorLength(const QString& formula);
// The same for a text of the given length measured without building it, of
// which the given number of blanks are not counted.
bool CheckEvaluatorLength(qint64 length, qint64 blanks);

}  // namespace formula
