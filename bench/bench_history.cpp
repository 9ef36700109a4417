// Graph Mode's Draw command as the user runs it (the plot, the four history
// lines appended to GraphLog.txt and to the history box, the six recent lists
// written to the settings), with a function history of 10 MB side by side
// with an empty one. The counter "ratio" is the draw's time with the long
// history over its time with none: a long history should cost a draw next to
// nothing. "syncs" counts the files written and synced per draw. Opening the
// window and drawing the history box on the screen are timed the same way.
// The histories are made here, in a temporary folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "graph/frmfunc.h"
#include "graph/historyview.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "shell/program.h"
#include "window_bench.h"

namespace {

using Clock = std::chrono::steady_clock;

// A program folder with a history of about `bytes` bytes.
class Folder {
 public:
  explicit Folder(qint64 bytes) {
    QByteArray log;
    for (int i = 0; log.size() < bytes; ++i)
      log += "\r\n Y = K/2+SinK*" + QByteArray::number(i) + "\r\n X = K\r\n __________________\r\n";
    QFile f(dir_.filePath(QStringLiteral("GraphLog.txt")));
    if (f.open(QIODevice::WriteOnly)) f.write(log);
  }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// A Graph Mode window of its own over a folder (the history is read from the
// folder when the window loads).
std::unique_ptr<frmFunc> openIn(const Folder& folder) {
  App::setPathForTesting(folder.path());
  settings::setFileForTesting(folder.path() + QStringLiteral("/Orvalis.ini"));
  auto w = std::make_unique<frmFunc>();
  w->Form_Load();
  return w;
}

void draw(frmFunc& w) {
  w.txtY->setText(QStringLiteral("K/2+SinK"));
  w.cmdDraw_Click();
  w.finishDraw();
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Times work with the empty history and with the long one, side by side in
// each iteration, into the counters; returns the iterations. What the work
// gives back is let go outside the times.
template <class Work>
double timeSideBySide(benchmark::State& state, Work work) {
  double withNone = 0, withLong = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    [[maybe_unused]] const auto madeWithNone = work(false);
    const auto b = Clock::now();
    [[maybe_unused]] const auto madeWithLong = work(true);
    const auto c = Clock::now();
    withNone += seconds(b - a);
    withLong += seconds(c - b);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["empty_ms"] = 1000 * withNone / n;
  state.counters["10MB_ms"] = 1000 * withLong / n;
  state.counters["ratio"] = withNone > 0 ? withLong / withNone : 0;
  return n;
}

void BM_DrawRatio(benchmark::State& state) {
  const Folder empty(0), full(10 * 1024 * 1024);
  auto none = openIn(empty);
  auto longOne = openIn(full);
  int written = 0;
  files::setWriteObserverForTesting([&](const QString&) { ++written; });
  const double n = timeSideBySide(state, [&](bool withLong) {
    draw(withLong ? *longOne : *none);
    return 0;
  });
  files::setWriteObserverForTesting(nullptr);
  state.counters["syncs"] = written / (2 * n);
}

void BM_OpenRatio(benchmark::State& state) {
  const Folder empty(0), full(10 * 1024 * 1024);
  timeSideBySide(state, [&](bool withLong) { return openIn(withLong ? full : empty); });
}

// The history box drawn on the screen (its end in sight), the same way.
void BM_PaintRatio(benchmark::State& state) {
  const Folder empty(0), full(10 * 1024 * 1024);
  auto none = openIn(empty);
  auto longOne = openIn(full);
  timeSideBySide(state, [&](bool withLong) { return (withLong ? longOne : none)->rtb->grab(); });
}

BENCHMARK(BM_DrawRatio)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenRatio)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintRatio)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
