// The notepad's documents at the sizes users open: a 5 MB formatted RTF file
// and a one-line 1 MB text. Open is reading and laying the document out at a
// window's width, as the notepad shows it; save is writing it. Qt's own HTML
// import and export of the same document is the reference for the formatted
// file; a one-line document laid out as one block (as Qt holds it unless the
// notepad cuts it) is the reference for the line, at a size it still manages.
// The counter "saved/source" is the size of the saved file against the file
// it was read from.
#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include "platform/rtf.h"
#include "platform/textblocks.h"

namespace {

constexpr double kWindowWidth = 600;

// RTF as word processors write it: fonts, sizes, raised text, bold colour,
// italics, Unicode and code-page characters, tabs; about 5 MB.
const QByteArray& formattedFile() {
  static const QByteArray data = [] {
    QByteArray out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fswiss Tahoma;}}\n"
        "{\\colortbl;\\red200\\green0\\blue0;}\n";
    for (int i = 0; out.size() < 5'000'000; ++i) {
      out += "\\pard\\f" + QByteArray::number(i % 2) + "\\fs20 Line " + QByteArray::number(i) +
             ": the integral of x{\\up6\\fs14 2} from 0 to {\\b\\cf1 \\u960? is \\u8747? = 8/3} "
             "{\\i (Gr\\'fc\\'dfe)}\\tab with a tab\\par\n";
    }
    return out + "}";
  }();
  return data;
}

const QString& oneLine(int size) {
  static QString text;
  if (text.size() != size) {
    text.clear();
    for (int i = 0; text.size() < size; ++i) text += QStringLiteral("x%1=").arg(i);
    text.truncate(size);
  }
  return text;
}

void layOut(QTextDocument& doc) {
  doc.setTextWidth(kWindowWidth);
  benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
}

void openRtf(QTextDocument& doc) {
  rtf::read(formattedFile(), &doc);
  textblocks::splitLongBlocks(&doc);
  layOut(doc);
}

void BM_OpenFormatted5MB(benchmark::State& state) {
  for (auto _ : state) {
    QTextDocument doc;
    openRtf(doc);
  }
  state.SetBytesProcessed(state.iterations() * formattedFile().size());
}

void BM_SaveFormatted5MB(benchmark::State& state) {
  QTextDocument doc;
  openRtf(doc);
  QByteArray saved;
  for (auto _ : state) benchmark::DoNotOptimize(saved = rtf::write(&doc));
  state.counters["saved/source"] = double(saved.size()) / formattedFile().size();
}

void BM_HtmlOpenFormatted5MB(benchmark::State& state) {
  QTextDocument source;
  rtf::read(formattedFile(), &source);
  const QString html = source.toHtml();
  for (auto _ : state) {
    QTextDocument doc;
    doc.setHtml(html);
    layOut(doc);
  }
}

void BM_HtmlSaveFormatted5MB(benchmark::State& state) {
  QTextDocument doc;
  openRtf(doc);
  for (auto _ : state) benchmark::DoNotOptimize(doc.toHtml());
}

void openLine(QTextDocument& doc, int size, bool cut) {
  doc.setPlainText(oneLine(size));
  if (cut) textblocks::splitLongBlocks(&doc);
  layOut(doc);
}

void BM_OpenOneLine(benchmark::State& state) {
  for (auto _ : state) {
    QTextDocument doc;
    openLine(doc, int(state.range(0)), true);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_OpenOneLineAsOneBlock(benchmark::State& state) {
  for (auto _ : state) {
    QTextDocument doc;
    openLine(doc, int(state.range(0)), false);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// A character typed in the middle of the line, and the layout that follows.
void BM_KeystrokeInOneLine(benchmark::State& state) {
  QTextDocument doc;
  openLine(doc, int(state.range(0)), state.range(1) != 0);
  QTextCursor c(&doc);
  c.setPosition(doc.characterCount() / 2);
  for (auto _ : state) {
    c.insertText(QStringLiteral("a"));
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  }
}

void BM_SaveOneLine(benchmark::State& state) {
  QTextDocument doc;
  openLine(doc, int(state.range(0)), true);
  QByteArray text, rich;
  for (auto _ : state) {
    benchmark::DoNotOptimize(text = textblocks::plainText(doc).toUtf8());
    benchmark::DoNotOptimize(rich = rtf::write(&doc));
  }
  state.counters["saved/source"] = double(text.size()) / state.range(0);
  state.counters["rtf/source"] = double(rich.size()) / state.range(0);
}

BENCHMARK(BM_OpenFormatted5MB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HtmlOpenFormatted5MB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SaveFormatted5MB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HtmlSaveFormatted5MB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenOneLine)
    ->Unit(benchmark::kMillisecond)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(2);
BENCHMARK(BM_OpenOneLineAsOneBlock)->Unit(benchmark::kMillisecond)->Arg(100'000)->Iterations(1);
BENCHMARK(BM_KeystrokeInOneLine)
    ->Unit(benchmark::kMillisecond)
    ->Args({1'000'000, 1})
    ->Args({100'000, 0})
    ->Iterations(5);
BENCHMARK(BM_SaveOneLine)->Unit(benchmark::kMillisecond)->Arg(1'000'000)->Iterations(2);

}  // namespace
