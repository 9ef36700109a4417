#include "formula/formulatemplate.h"

#include <algorithm>

#include "evaluator/evaluator.h"

namespace formula {

namespace {

// Where the letter stands in the text as a variable: every place of it
// (compared exactly) that is not part of a function name of the evaluator.
void variablePlaces(const QString& text, QChar letter, int variable,
                    std::vector<std::pair<qsizetype, int>>& places) {
  std::vector<bool> inName(static_cast<size_t>(text.size()), false);
  for (const QString& name : Evaluator::functionNames()) {
    if (!name.contains(letter, Qt::CaseInsensitive)) continue;
    for (qsizetype p = text.indexOf(name, 0, Qt::CaseInsensitive); p >= 0;
         p = text.indexOf(name, p + 1, Qt::CaseInsensitive))
      std::fill(inName.begin() + p, inName.begin() + p + name.size(), true);
  }
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == letter && !inName[static_cast<size_t>(i)]) places.emplace_back(i, variable);
}

}  // namespace

FormulaTemplate FormulaTemplate::ofText(const QString& formula, const QString& variable) {
  std::vector<std::pair<qsizetype, int>> places;
  if (!variable.isEmpty())
    for (qsizetype at = formula.indexOf(variable, 0, Qt::CaseSensitive); at >= 0;
         at = formula.indexOf(variable, at + variable.size(), Qt::CaseSensitive))
      places.emplace_back(at, 0);
  FormulaTemplate t;
  t.cut(formula, std::move(places), variable.size());
  return t;
}

FormulaTemplate FormulaTemplate::ofLetters(const QString& formula, QStringView letters) {
  std::vector<std::pair<qsizetype, int>> places;
  for (qsizetype i = 0; i < letters.size(); ++i)
    variablePlaces(formula, letters[i], static_cast<int>(i), places);
  std::sort(places.begin(), places.end());
  FormulaTemplate t;
  t.cut(formula, std::move(places), 1);
  return t;
}

void FormulaTemplate::cut(const QString& formula, std::vector<std::pair<qsizetype, int>> places,
                          qsizetype width) {
  qsizetype from = 0;
  for (const auto& [p, variable] : places) {
    pieces_.push_back(formula.mid(from, p - from));
    slots_.push_back(variable);
    from = p + width;
  }
  pieces_.push_back(formula.mid(from));
  for (const QString& piece : pieces_) utf8_.push_back(piece.toStdString());
  length_ = formula.size();
}

bool FormulaTemplate::uses(int variable) const {
  return std::find(slots_.begin(), slots_.end(), variable) != slots_.end();
}

QString FormulaTemplate::fill(QStringView first, QStringView second) const {
  QString out;
  if (pieces_.empty()) return out;
  out.reserve(length_ + qsizetype(slots_.size()) * std::max(first.size(), second.size()));
  out += pieces_[0];
  for (size_t i = 0; i < slots_.size(); ++i) {
    out += slots_[i] == 0 ? first : second;
    out += pieces_[i + 1];
  }
  return out;
}

void FormulaTemplate::fill(std::string& out, std::string_view first) const {
  out.clear();
  if (utf8_.empty()) return;
  out.append(utf8_[0]);
  for (size_t i = 0; i < slots_.size(); ++i) {
    out.append(first);
    out.append(utf8_[i + 1]);
  }
}

QString ReplaceArgument(const QString& text, const QString& value) {
  const QString with = QLatin1Char('(') + value + QLatin1Char(')');
  QString t = text;
  for (const QChar c : QStringView(u"KkXx"))
    t = FormulaTemplate::ofLetters(t, QStringView(&c, 1)).fill(with);
  return t;
}

}  // namespace formula
