#include "formula/constants.h"

#include <QStringView>

#include "common/runtime.h"

namespace formula {

namespace {

const QString kPi = QStringLiteral("3.14159265358979");

// A character that makes a name or number go on.
bool continuesWord(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char(',') ||
         c == QLatin1Char('_');
}

// Every occurrence of word that stands alone: no letter, digit or decimal
// sign on either side, and no "(" after it.
QString replaceStandalone(const QString& text, const QString& word, const QString& with) {
  return rt::ReplaceAllExcept(text, word, with, [&text](qsizetype at, qsizetype after) {
    if (at > 0 && continuesWord(text[at - 1])) return true;
    return after < text.size() && (continuesWord(text[after]) || text[after] == QLatin1Char('('));
  });
}

// Every occurrence of what that is not followed by "(".
QString replaceNotCalled(const QString& text, const QString& what, const QString& with) {
  return rt::ReplaceAllExcept(text, what, with, [&text](qsizetype, qsizetype after) {
    return after < text.size() && text[after] == QLatin1Char('(');
  });
}

}  // namespace

QString RewriteBoundConstants(const QString& bound) {
  QString t = replaceStandalone(bound, QStringLiteral("pi"), kPi);
  t = replaceStandalone(t, QStringLiteral("Pi"), kPi);
  return replaceStandalone(t, QStringLiteral("e"), QStringLiteral("e(1)"));
}

QString RewriteConstants(const QString& text) {
  const QString e = QStringLiteral("(2.71828182845905)");
  QString t = replaceNotCalled(text, QStringLiteral("pi"), kPi);
  t = replaceNotCalled(t, QStringLiteral("Pi"), kPi);
  t = rt::ReplaceAll(t, QStringLiteral("(e)"), e);
  return rt::ReplaceAll(t, QStringLiteral("(E)"), e);
}

}  // namespace formula
