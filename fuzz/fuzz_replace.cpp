// Any source, search and insert texts: both replacing functions return, and
// the result is exactly as long as the replacements explain.
//
// Input: source, search and insert, separated by the byte 0x01.
#include "common/runtime.h"
#include "evaluator/evaluator.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

// Non-overlapping occurrences, counted from the left.
qsizetype occurrences(const QString& text, const QString& what) {
  qsizetype n = 0;
  for (qsizetype at = text.indexOf(what); at >= 0; at = text.indexOf(what, at + what.size())) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QList<QByteArray> parts =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
          .split('\x01');
  const QString source = QString::fromUtf8(parts.value(0));
  const QString search = QString::fromUtf8(parts.value(1));
  const QString insert = QString::fromUtf8(parts.value(2));

  const QString all = rt::ReplaceAll(source, search, insert);
  if (search.isEmpty()) {
    if (all != source) std::abort();
  } else {
    const qsizetype n = occurrences(source, search);
    if (all.size() != source.size() + n * (insert.size() - search.size())) std::abort();
    if (n == 0 && all != source) std::abort();
  }

  try {
    const QString text = Evaluator::ReplaceText(source, search, insert);
    // Whatever came back holds no occurrence left to replace, unless nothing
    // was to be replaced or the insert brings the searched text back.
    if (!search.isEmpty() && search != insert && !insert.contains(search) && text.contains(search))
      std::abort();
    if (!search.isEmpty() && insert.contains(search) && search != insert && text != all)
      std::abort();
    // Each replacement changes the length by the same amount.
    const qsizetype step = insert.size() - search.size();
    const qsizetype grown = text.size() - source.size();
    if (step == 0 ? grown != 0 : grown % step != 0) std::abort();
  } catch (const rt::RuntimeError& e) {
    if (e.code() != rt::errOverflow) std::abort();
  }
  return 0;
}
