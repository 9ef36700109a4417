/*
 * Checks a formula's length against a window's limit and, when it is longer, shows the refusing
 * message and yields false; the evaluator's limit counts the characters without blanks.
 */
#include "formula/formulalength.h"

namespace formula {

QString TooLongMessage(qsizetype length, qsizetype limit) {
  return QStringLiteral(
             "Function is too long (%1 characters).\nThis window takes at most %2 characters.")
      .arg(length)
      .arg(limit);
}

namespace {

bool told(qint64 length, qsizetype limit) {
  MsgBox(TooLongMessage(length, limit), kTooLongStyle);
  return false;
}

}  // namespace

bool CheckLength(const QString& formula, qsizetype limit) {
  // told always returns false, so the result is false exactly when the message was shown.
  return formula.size() <= limit || told(formula.size(), limit);
}

bool CheckEvaluatorLength(const QString& formula) {
  return formula.size() <= kEvaluatorLength ||
         CheckEvaluatorLength(formula.size(), formula.count(QLatin1Char(' ')));
}

bool CheckEvaluatorLength(qint64 length, qint64 blanks) {
  return length - blanks <= kEvaluatorLength || told(length, kEvaluatorLength);
}

}  // namespace formula
