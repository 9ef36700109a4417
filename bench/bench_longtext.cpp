// Long texts reaching the program's rich and plain text boxes, timed from the
// paste or the command to the window's answer (the event loop idle again,
// the box drawn):
//  - the notepad: a paste (Ctrl+V) of one unbroken line of 1 MB and of 16 MB
//    (and the same dropped from another program), and of 4 MB of short lines
//    (65,536 lines) into an empty document, then
//    one key typed after it ("key_ms"); beside it the same text opened as a
//    file and shown at its end, where the caret stands after the paste
//    ("file_ms");
//  - the notepad: many short lines copied, pasted back over themselves, and
//    the same copy pasted as another running copy of the program or another
//    program (its HTML) offers it;
//  - Graph Mode's label box: a paste of 512 KB, and Insert Label after a
//    formula of 512 KB;
//  - Print Graph History of a history that holds one line of 256 KB;
//  - the notepad's Replace All putting 40 replacements of 32,767 characters
//    into one line.
// The commands are timed beside the same command with a short text
// ("short_ms"). Message boxes are answered at once by the test hook.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include <malloc.h>

#include "graph/frmfunc.h"
#include "graph/frmtext.h"
#include "notepad/frmfind.h"
#include "notepad/mathpad.h"
#include "notepad/notepadextras.h"
#include "platform/application.h"
#include "platform/commondialog.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/textblocks.h"
#include "shell/forms.h"
#include "shell/program.h"
#include "window_bench.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKB = 1 << 10;
constexpr int kMB = 1 << 20;

const QTemporaryDir& folder() {
  static const QTemporaryDir dir;
  return dir;
}

// An unbroken formula of n characters ("K+K+...").
QString unbroken(qsizetype n) {
  QString f = QStringLiteral("K+").repeated(n / 2 + 1);
  f.truncate(n);
  return f;
}

// n characters of short lines of 64 characters each.
QString shortLines(qsizetype n) {
  const QString line =
      QStringLiteral("x = %1, y = Sin(x) * Cos(x) / 2 + 0.123456789").leftJustified(63);
  QString text;
  text.reserve(n);
  while (text.size() < n) text += line + QLatin1Char('\n');
  text.truncate(n);
  return text;
}

// n characters in lines of about the given length, no two alike.
QString manyLines(qsizetype n, qsizetype lines) {
  const qsizetype length = std::max<qsizetype>(n / lines - 1, 8);
  QString text;
  text.reserve(n + length + 1);
  for (qsizetype i = 0; text.size() < n; ++i)
    text += QStringLiteral("y%1 = Sin(x) * %2").arg(i).arg(i % 97).leftJustified(length, u'.') +
            QLatin1Char('\n');
  text.truncate(n);
  return text;
}

// The process's memory in megabytes: resident now ("VmRSS"), or the most
// resident since the last resetPeakMemory ("VmHWM").
double memoryMB(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(line.find(':') + 1)) / 1024;
  return 0;
}
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs a step and lets the window answer: the events it posted, the painting.
double timed(const std::function<void()>& step) {
  const auto start = Clock::now();
  step();
  QApplication::processEvents();
  return seconds(Clock::now() - start);
}

// Runs the event loop until the window has shown what arrived: the busy
// cursor is gone (a long text is laid out in the background, and the view
// goes to the caret when the layout reaches it). The longest the loop was
// held by one turn goes into longest.
double untilShown(double* longest) {
  const auto start = Clock::now();
  do {
    const auto turn = Clock::now();
    QApplication::processEvents();
    *longest = std::max(*longest, seconds(Clock::now() - turn));
  } while (QGuiApplication::overrideCursor());
  return seconds(Clock::now() - start);
}

// Sets each counter to its total over the iterations run, divided by their
// number.
void setAverages(benchmark::State& state,
                 std::initializer_list<std::pair<const char*, double>> totals) {
  const double n = static_cast<double>(state.iterations());
  for (const auto& [name, total] : totals) state.counters[name] = total / n;
}

MathPad& emptyNotepad() {
  MathPad& pad = Forms::show<MathPad>();
  pad.cmdNew_Click();
  QApplication::processEvents();
  return pad;
}

// ---- the notepad ----------------------------------------------------------------------------------

// The text pasted, or dropped from another program.
void pasteInto(QTextEdit* box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}
void dropInto(QTextEdit* box, const QString& text) {
  QMimeData data;
  data.setText(text);
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box->viewport(), &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box->viewport(), &drop);
}

// The text written to a file of the folder, its path given back.
QString writtenFile(const QString& name, const QString& text) {
  const QString path = folder().filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text.toUtf8());
  return path;
}

// The notepad's Open command, the file picked.
void openFile(MathPad& pad, const QString& file) {
  CommonDialog::setPresenter([&](CommonDialog& d, CommonDialog::Kind) {
    d.FileName = file;
    return true;
  });
  pad.cmdOpen_Click();
  CommonDialog::setPresenter(nullptr);
}

void BM_NotepadPaste(benchmark::State& state, QString (*make)(qsizetype),
                     void (*arrive)(QTextEdit*, const QString&)) {
  const QString text = make(state.range(0));
  const QString file = writtenFile(QStringLiteral("pasted.txt"), text);
  double paste = 0, shown = 0, longest = 0, key = 0, open = 0;
  for (auto _ : state) {
    MathPad& pad = emptyNotepad();
    paste += timed([&] { arrive(pad.rt1, text); });
    shown += untilShown(&longest);
    key += timed([&] { QTest::keyClick(pad.rt1, Qt::Key_1); });

    emptyNotepad();
    open += timed([&] {
      openFile(pad, file);
      pad.rt1->moveCursor(QTextCursor::End);
      pad.rt1->ensureCursorVisible();
    });
  }
  emptyNotepad();
  const double n = static_cast<double>(state.iterations());
  state.counters["ms"] = 1000 * paste / n;
  state.counters["shown_ms"] = 1000 * shown / n;
  state.counters["longest_turn_ms"] = 1000 * longest;
  state.counters["key_ms"] = 1000 * key / n;
  state.counters["file_ms"] = 1000 * open / n;
}

// A file of many short lines opened ("open_ms", the same text read by Qt as
// plain text, beside which the paste is timed), then Select All, Copy, and
// Paste over the whole text, each key to the window's answer (a paste to the
// layout having reached the caret). "doc_MB" is what the open document takes
// (not yet laid out), "peak_MB" the most the process took during the three steps
// beyond what it took before them, "held_MB" what stays once the paste is
// done and "laid_out_MB" what of it is the pasted document, laid out, without
// its undo history and the clipboard.
void BM_NotepadCopyPasteLines(benchmark::State& state) {
  const QString text = manyLines(state.range(0), state.range(1));
  const QString file = writtenFile(QStringLiteral("lines.txt"), text);
  double open = 0, all = 0, copy = 0, paste = 0, shown = 0, longest = 0;
  double doc = 0, peak = 0, held = 0, laidOut = 0;
  for (auto _ : state) {
    MathPad& pad = emptyNotepad();
    malloc_trim(0);
    const double before = memoryMB("VmRSS");
    open += timed([&] { openFile(pad, file); });
    pad.rt1->setFocus();
    QApplication::processEvents();
    malloc_trim(0);
    const double opened = memoryMB("VmRSS");
    doc += opened - before;
    resetPeakMemory();
    all += timed([&] { QTest::keyClick(pad.rt1, Qt::Key_A, Qt::ControlModifier); });
    copy += timed([&] { QTest::keyClick(pad.rt1, Qt::Key_C, Qt::ControlModifier); });
    paste += timed([&] { QTest::keyClick(pad.rt1, Qt::Key_V, Qt::ControlModifier); });
    shown += untilShown(&longest);
    peak += memoryMB("VmHWM") - opened;
    malloc_trim(0);
    held += memoryMB("VmRSS") - opened;
    pad.rt1->document()->clearUndoRedoStacks();
    QGuiApplication::clipboard()->clear();
    malloc_trim(0);
    laidOut += memoryMB("VmRSS") - before;
    if (pad.rt1->document()->characterCount() != text.size() + 1)
      state.SkipWithError("the paste did not give back the text");
  }
  emptyNotepad();
  state.counters["longest_turn_ms"] = 1000 * longest;
  setAverages(state, {{"open_ms", 1000 * open},
                      {"select_all_ms", 1000 * all},
                      {"copy_ms", 1000 * copy},
                      {"paste_ms", 1000 * paste},
                      {"shown_ms", 1000 * shown},
                      {"doc_MB", doc},
                      {"peak_MB", peak},
                      {"held_MB", held},
                      {"laid_out_MB", laidOut}});
}

// The same text's copy as another running copy of the program, or another
// program, offers it: the formats the notepad's copy offers other programs
// (all of them, or only the HTML and the plain text, as another program's
// rich text), read into data of their own, then pasted over the whole text
// through the paste key. "offer_ms" is the time the copy takes to give those
// formats, "parse_ms" Qt's reading of the HTML alone (beside the paste, not in
// it).
void BM_NotepadPasteLinesFromAnotherProgram(benchmark::State& state) {
  const QString text = manyLines(state.range(0), state.range(1));
  const bool all = state.range(2) != 0;
  const QString file = writtenFile(QStringLiteral("lines.txt"), text);
  double offer = 0, parse = 0, paste = 0, shown = 0, longest = 0, peak = 0;
  for (auto _ : state) {
    MathPad& pad = emptyNotepad();
    openFile(pad, file);
    pad.rt1->setFocus();
    QApplication::processEvents();
    QTest::keyClick(pad.rt1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pad.rt1, Qt::Key_C, Qt::ControlModifier);
    auto* data = new QMimeData;
    offer += timed([&] {
      const QMimeData* own = QGuiApplication::clipboard()->mimeData();
      for (const QString& format : own->formats())
        if (all || format == QLatin1String("text/html") || format == QLatin1String("text/plain"))
          data->setData(format, own->data(format));
    });
    parse += timed([&] { QTextDocumentFragment::fromHtml(data->html()); });
    QGuiApplication::clipboard()->setMimeData(data);
    malloc_trim(0);
    const double before = memoryMB("VmRSS");
    resetPeakMemory();
    paste += timed([&] { QTest::keyClick(pad.rt1, Qt::Key_V, Qt::ControlModifier); });
    shown += untilShown(&longest);
    peak += memoryMB("VmHWM") - before;
    if (textblocks::plainText(*pad.rt1->document()) != text)
      state.SkipWithError("the paste did not give back the text");
    pad.rt1->document()->clearUndoRedoStacks();
    QGuiApplication::clipboard()->clear();
  }
  emptyNotepad();
  state.counters["longest_turn_ms"] = 1000 * longest;
  setAverages(state, {{"offer_ms", 1000 * offer},
                      {"parse_ms", 1000 * parse},
                      {"paste_ms", 1000 * paste},
                      {"shown_ms", 1000 * shown},
                      {"peak_MB", peak}});
}

// Replace All of the 40 characters "@" of one line by the text.
double replaceAll(const QString& with) {
  MathPad& pad = emptyNotepad();
  pad.rt1->setPlainText(QString(40, u'@'));
  notepad_extras::find(pad);
  frmFind& f = Forms::get<frmFind>();
  f.Text1->setText(QStringLiteral("@"));
  f.Text2->setText(with);
  f.FindButton_Click();
  return timed([&] { f.ReplaceAllButton_Click(); });
}

// ---- Graph Mode -----------------------------------------------------------------------------------

// The label box shown with its text selected, for a paste over it.
QTextEdit* labelBox() {
  frmFunc& g = Forms::show<frmFunc>();
  g.Labels->cmdTextCancel_Click();
  g.txtY->setText(QStringLiteral("K"));
  g.Command3_Click();
  QTextEdit* box = g.Labels->Text2;
  box->selectAll();
  QApplication::processEvents();
  return box;
}

double pasteLabel(const QString& text) {
  QTextEdit* box = labelBox();
  QGuiApplication::clipboard()->setText(text);
  const double s = timed([&] { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); });
  Forms::get<frmFunc>().Labels->cmdTextCancel_Click();
  return s;
}

double insertLabel(const QString& formula) {
  frmFunc& g = Forms::show<frmFunc>();
  g.Labels->cmdTextCancel_Click();
  g.txtY->setText(formula);
  QApplication::processEvents();
  const double s = timed([&] { g.Command3_Click(); });
  g.Labels->cmdTextCancel_Click();
  g.txtY->setText(QStringLiteral("K"));
  return s;
}

double printHistory(const QString& line) {
  emptyNotepad();
  frmFunc& g = Forms::show<frmFunc>();
  QFile f(App::path() + QStringLiteral("/GraphLog.txt"));
  f.open(QIODevice::WriteOnly);
  f.write(line.toUtf8() + "\r\n");
  f.close();
  return timed([&] { g.PrintLog2(); });
}

// A command with the long text beside the same command with a short one.
void BM_Command(benchmark::State& state, double (*command)(const QString&),
                QString (*make)(qsizetype)) {
  const QString text = make(state.range(0)), shortText = make(9);
  double withLong = 0, withShort = 0;
  for (auto _ : state) {
    withShort += command(shortText);
    withLong += command(text);
  }
  emptyNotepad();
  const double n = static_cast<double>(state.iterations());
  state.counters["ms"] = 1000 * withLong / n;
  state.counters["short_ms"] = 1000 * withShort / n;
}

// Each case runs once: before the boxes held long lines, one took minutes.
#define LONG_TEXT_BENCH(...) \
  BENCHMARK_CAPTURE(__VA_ARGS__)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()

LONG_TEXT_BENCH(BM_NotepadPaste, unbroken, unbroken, pasteInto)->Arg(kMB)->Arg(16 * kMB);
LONG_TEXT_BENCH(BM_NotepadPaste, unbroken_dropped, unbroken, dropInto)->Arg(kMB)->Arg(16 * kMB);
LONG_TEXT_BENCH(BM_NotepadPaste, short_lines, shortLines, pasteInto)->Arg(4 * kMB);
BENCHMARK(BM_NotepadCopyPasteLines)
    ->Args({4 * kMB, 140'000})
    ->Args({16 * kMB, 550'000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_NotepadPasteLinesFromAnotherProgram)
    ->ArgNames({"chars", "lines", "own_form"})
    ->Args({4 * kMB, 140'000, 0})
    ->Args({16 * kMB, 550'000, 0})
    ->Args({4 * kMB, 140'000, 1})
    ->Args({16 * kMB, 550'000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
LONG_TEXT_BENCH(BM_Command, label_paste, pasteLabel, unbroken)->Arg(512 * kKB);
LONG_TEXT_BENCH(BM_Command, insert_label, insertLabel, unbroken)->Arg(512 * kKB);
LONG_TEXT_BENCH(BM_Command, print_graph_history, printHistory, unbroken)->Arg(256 * kKB);
LONG_TEXT_BENCH(BM_Command, replace_all_40x32767, replaceAll, unbroken)->Arg(32767);

}  // namespace

int main(int argc, char** argv) {
  // Every message box answered at once: yes to opening the history in the
  // notepad, no to saving the notepad's document, the default button
  // otherwise.
  return RunWindowBenchmarks(argc, argv, [] {
    msgbox::setPresenter([](const MsgBoxRequest& r) {
      if (r.prompt.startsWith(QStringLiteral("Current Function History"))) return int(vbYes);
      if (r.prompt.startsWith(QStringLiteral("Do you want to save"))) return int(vbNo);
      return r.defaultAnswer();
    });
  });
}
