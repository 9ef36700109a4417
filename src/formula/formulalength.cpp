#include "formula/formulalength.h"

namespace formula {

QString TooLongMessage(qsizetype length, qsizetype limit) {
  return QStringLiteral(
             "Function is too long (%1 characters).\nThis window takes at most %2 characters.")
      .arg(length)
      .arg(limit);
}

namespace {

bool told(const QString& formula, qsizetype limit) {
  MsgBox(TooLongMessage(formula.size(), limit), kTooLongStyle);
  return false;
}

}  // namespace

bool CheckLength(const QString& formula, qsizetype limit) {
  return formula.size() <= limit || told(formula, limit);
}

bool CheckEvaluatorLength(const QString& formula) {
  const auto counted = [&] { return formula.size() - formula.count(QLatin1Char(' ')); };
  return formula.size() <= kEvaluatorLength || counted() <= kEvaluatorLength ||
         told(formula, kEvaluatorLength);
}

}  // namespace formula
