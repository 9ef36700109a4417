#include "formula/formulatemplate.h"

#include <algorithm>
#include <array>
#include <limits>

#include "evaluator/evaluator.h"

namespace formula {

namespace {

// Calls at(i) for every place i of the letter in the text (compared exactly)
// where it stands as a variable, not as part of a function name of the
// evaluator.
template <typename At>
void forVariablePlaces(const QString& text, QChar letter, At at) {
  std::vector<bool> inName(static_cast<size_t>(text.size()), false);
  for (const QString& name : Evaluator::functionNames()) {
    if (!name.contains(letter, Qt::CaseInsensitive)) continue;
    for (qsizetype p = text.indexOf(name, 0, Qt::CaseInsensitive); p >= 0;
         p = text.indexOf(name, p + 1, Qt::CaseInsensitive))
      std::fill(inName.begin() + p, inName.begin() + p + name.size(), true);
  }
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == letter && !inName[static_cast<size_t>(i)]) at(i);
}

void variablePlaces(const QString& text, QChar letter, int variable,
                    std::vector<std::pair<qsizetype, int>>& places) {
  forVariablePlaces(text, letter, [&](qsizetype i) { places.emplace_back(i, variable); });
}

// The letters of the Evaluator window's argument, in the order they are replaced.
constexpr std::array<char16_t, 4> kArgumentLetters = {u'K', u'k', u'X', u'x'};

// How many places each argument letter has in the text as a variable.
std::array<qint64, 4> argumentPlaces(const QString& text) {
  std::array<qint64, 4> n{};
  for (size_t l = 0; l < n.size(); ++l)
    forVariablePlaces(text, QChar(kArgumentLetters[l]), [&](qsizetype) { ++n[l]; });
  return n;
}

// Sums and products of counts that stop at the largest number rather than wrap.
qint64 addSaturated(qint64 a, qint64 b) {
  qint64 r = 0;
  return __builtin_add_overflow(a, b, &r) ? std::numeric_limits<qint64>::max() : r;
}
qint64 multiplySaturated(qint64 a, qint64 b) {
  qint64 r = 0;
  return __builtin_mul_overflow(a, b, &r) ? std::numeric_limits<qint64>::max() : r;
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
  for (const char16_t& c : kArgumentLetters)
    t = FormulaTemplate::ofLetters(t, QStringView(&c, 1)).fill(with);
  return t;
}

qint64 ArgumentLength(const QString& text, const QString& value) {
  // Every replacement puts "(value)" in the letter's place, as a piece of its
  // own: no function name runs across its brackets, so the places the text
  // keeps stay what they were, and each copy of the value brings the places
  // the value has alone. The counts of the places are enough.
  const std::array<qint64, 4> inValue = argumentPlaces(value);
  std::array<qint64, 4> places = argumentPlaces(text);
  const qint64 growth = value.size() + 1;  // "(value)" for one letter
  qint64 length = text.size();
  for (size_t l = 0; l < places.size(); ++l) {
    const qint64 replaced = places[l];
    length = addSaturated(length, multiplySaturated(replaced, growth));
    places[l] = 0;
    for (size_t c = 0; c < places.size(); ++c)
      places[c] = addSaturated(places[c], multiplySaturated(replaced, inValue[c]));
  }
  return length;
}

}  // namespace formula
