// RTF reading and writing against Qt's own HTML import and export of the
// same document, at growing sizes: the ratio shows the cost, the complexity
// fit shows that both stay linear.
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include "platform/rtf.h"

namespace {

// n paragraphs of notepad text: runs in several fonts, sizes and styles,
// raised text, colours, Unicode.
void fill(QTextDocument& doc, int n) {
  QTextCursor c(&doc);
  for (int i = 0; i < n; ++i) {
    if (i > 0) c.insertBlock();
    QTextCharFormat f;
    f.setFontFamilies({i % 2 ? QStringLiteral("Tahoma") : QStringLiteral("Arial")});
    f.setFontPointSize(10);
    c.insertText(QStringLiteral("Line %1: the integral of x").arg(i), f);
    QTextCharFormat sup = f;
    sup.setFontPointSize(7);
    rtf::setCharOffset(sup, 55);
    c.insertText(QStringLiteral("2"), sup);
    QTextCharFormat bold = f;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(200, 0, (i * 7) % 256));
    c.insertText(QString::fromUtf8(" from 0 to π is ∫ = 8/3 "), bold);
    f.setFontItalic(true);
    c.insertText(QStringLiteral("(Grüße)\twith a tab"), f);
  }
}

void BM_RtfRead(benchmark::State& state) {
  QTextDocument source;
  fill(source, int(state.range(0)));
  const QByteArray data = rtf::write(&source);
  for (auto _ : state) {
    QTextDocument doc;
    benchmark::DoNotOptimize(rtf::read(data, &doc));
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_HtmlRead(benchmark::State& state) {
  QTextDocument source;
  fill(source, int(state.range(0)));
  const QString html = source.toHtml();
  for (auto _ : state) {
    QTextDocument doc;
    doc.setHtml(html);
    benchmark::DoNotOptimize(doc.characterCount());
  }
  state.SetComplexityN(state.range(0));
}

void BM_RtfWrite(benchmark::State& state) {
  QTextDocument source;
  fill(source, int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(rtf::write(&source));
  state.SetComplexityN(state.range(0));
}

void BM_HtmlWrite(benchmark::State& state) {
  QTextDocument source;
  fill(source, int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(source.toHtml());
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_RtfRead)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);
BENCHMARK(BM_HtmlRead)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);
BENCHMARK(BM_RtfWrite)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);
BENCHMARK(BM_HtmlWrite)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);

}  // namespace
