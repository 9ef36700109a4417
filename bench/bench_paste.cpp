// Long formulas pasted into the windows' formula boxes, timed from the paste
// to the window's answer: the paste through the clipboard, then the box's
// command run to its end (a result, or the message that refuses the text;
// message boxes are answered at once by the test hook). Each box is timed with
// formulas of 1 MB and 16 MB side by side with the same paste and command of a
// short formula ("short_ms"); "ratio" is the long time over the short one.
// BM_TypeInto times one key typed at the end of a box holding the long text,
// with a plain line edit holding the same text as the reference
// ("lineedit_ms", at 1 MB only: a plain box takes many seconds at 16 MB).
// BM_ReplaceArgument times a long value pasted for the Evaluator window's
// Replace argument, to the command's answer. BM_IntegralAtTheLimit times the
// Integral window's integral of a formula of library calls at its limit.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <functional>
#include <limits>

#include "analysis/frmanaliza.h"
#include "evaluator/frmtast.h"
#include "formula/formulalength.h"
#include "graph/frmfunc.h"
#include "integral/frmintegral.h"
#include "platform/application.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/forms.h"
#include "shell/program.h"
#include "shell/textbox.h"
#include "valuetable/frmtabela.h"
#include "window_bench.h"

namespace {

using Clock = std::chrono::steady_clock;

// A formula of exactly n characters: the variable added up ("K+K+...+K"),
// ending in "+1" when n is even.
QString formulaOf(qsizetype n) {
  QString f;
  f.reserve(n);
  f += QLatin1Char('K');
  while (f.size() + 2 <= n) f += QStringLiteral("+K");
  if (f.size() < n) f.chop(1), f += QStringLiteral("+1");
  return f;
}

// A paste with the keys over the box's whole text; the program writes into a
// box that the user cannot type into.
void paste(QLineEdit* box, const QString& text) {
  if (box->isReadOnly()) {
    box->setText(text);
    return;
  }
  QGuiApplication::clipboard()->setText(text);
  box->selectAll();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// One box of a window: how its window is made ready, the box, and the command
// run to its answer.
struct Box {
  std::function<QLineEdit*()> prepare;  // the window shown and its other inputs filled
  std::function<void()> command;        // the command, to its answer
};

Box evaluatorText1() {
  return {[] { return Forms::show<frmTast>().Text1; },
          [] { Forms::get<frmTast>().Command5_Click(); }};
}

Box valueTableText1() {
  return {[] {
            frmTabela& t = Forms::show<frmTabela>();
            t.txtdole->setText(QStringLiteral("0"));
            t.txtgore->setText(QStringLiteral("99"));
            t.Combo1->setEditText(QStringLiteral("1"));
            return t.Text1;
          },
          [] {
            frmTabela& t = Forms::get<frmTabela>();
            t.Image7_Click();
            t.finishTableNow();
          }};
}

Box graph(bool y) {
  return {[y] {
            frmFunc& g = Forms::show<frmFunc>();
            g.txtY->setText(QStringLiteral("K/2"));
            g.txtX->setText(QStringLiteral("K"));
            return y ? g.txtY : g.txtX;
          },
          [] {
            frmFunc& g = Forms::get<frmFunc>();
            g.cmdDraw_Click();
            g.finishDraw();
          }};
}

Box integral(bool derivative) {
  return {[derivative] {
            frmIntegral& w = Forms::show<frmIntegral>();
            w.txtmax->setText(QStringLiteral("0"));
            w.txtmin->setText(QStringLiteral("1"));
            w.Text8->setText(QStringLiteral("1"));
            return derivative ? w.Text7 : w.Text4;
          },
          [derivative] {
            frmIntegral& w = Forms::get<frmIntegral>();
            if (derivative) w.Command3_Click();
            else w.cmdIntegral_Click();
          }};
}

// A root scan of Function 1, or an intersection scan of the two functions
// with Function 1 "0", over [1; 2] by 0.001: a thousand steps without a hit.
Box analysis(bool second) {
  return {[second] {
            frmAnaliza& a = Forms::show<frmAnaliza>();
            a.txtroot->clear();  // each run's report alone
            if (second) a.txtformula->setText(QStringLiteral("0"));
            return second ? a.txtfunc2 : a.txtformula;
          },
          [second] {
            frmAnaliza& a = Forms::get<frmAnaliza>();
            a.txtdole->setText(QStringLiteral("1"));
            a.txtgore->setText(QStringLiteral("2"));
            a.Combo1->setEditText(QStringLiteral("0.001"));
            if (second) a.Image5_Click();
            else a.Image1_Click();
            a.finishScanNow();
          }};
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Paste and command, in seconds.
double answer(const Box& box, const QString& text) {
  QLineEdit* b = box.prepare();
  const auto start = Clock::now();
  paste(b, text);
  box.command();
  const double s = seconds(Clock::now() - start);
  ClearText(b);
  return s;
}

// The box's answer to the long text beside its answer to the short one.
void timeAnswers(benchmark::State& state, const Box& box, const QString& text,
                 const QString& shortText) {
  double withLong = 0, withShort = 0;
  for (auto _ : state) {
    withShort += answer(box, shortText);
    withLong += answer(box, text);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms"] = 1000 * withLong / n;
  state.counters["short_ms"] = 1000 * withShort / n;
  state.counters["ratio"] = withShort > 0 ? withLong / withShort : 0;
}

void BM_PasteAndCommand(benchmark::State& state, Box box) {
  timeAnswers(state, box, formulaOf(state.range(0)), formulaOf(9));
}

// Replace argument in the Evaluator window: a value pasted into Text2 beside
// the formula "K", or the variable added up to 32,767 characters, then the
// command. A value's own letters are replaced again by the later letters (K,
// k, X, x in turn), so a value of letters multiplies the result's length;
// past the window's limit the command refuses it with its message. The short
// value is "2".
Box replaceArgument(qsizetype formulaLength) {
  return {[formulaLength] {
            frmTast& t = Forms::show<frmTast>();
            t.Text1->setText(formulaOf(formulaLength));
            return t.Text2;
          },
          [] { Forms::get<frmTast>().Command6_Click(); }};
}

void BM_ReplaceArgument(benchmark::State& state, qsizetype formulaLength, char letter) {
  timeAnswers(state, replaceArgument(formulaLength), QString(state.range(0), QLatin1Char(letter)),
              QStringLiteral("2"));
}

// One key typed at the end of the box holding the text.
double typeInto(QLineEdit* box, const QString& text) {
  box->setText(text);
  box->end(false);
  const auto start = Clock::now();
  QTest::keyClick(box, Qt::Key_1);
  QApplication::processEvents();
  const double s = seconds(Clock::now() - start);
  ClearText(box);
  return s;
}

void BM_TypeInto(benchmark::State& state, Box box) {
  const QString text = formulaOf(state.range(0));
  const bool reference = state.range(0) <= (1 << 20);
  QLineEdit plain;
  plain.setMaxLength(std::numeric_limits<int>::max());
  plain.show();
  double inBox = 0, inPlain = 0;
  for (auto _ : state) {
    inBox += typeInto(box.prepare(), text);
    if (reference) inPlain += typeInto(&plain, text);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms"] = 1000 * inBox / n;
  if (reference) state.counters["lineedit_ms"] = 1000 * inPlain / n;
}

constexpr int kMB = 1 << 20;

#define PASTE_BENCH(name, box)                     \
  BENCHMARK_CAPTURE(BM_PasteAndCommand, name, box) \
      ->Arg(kMB)                                   \
      ->Arg(16 * kMB)                              \
      ->Unit(benchmark::kMillisecond)              \
      ->UseRealTime();                             \
  BENCHMARK_CAPTURE(BM_TypeInto, name, box)        \
      ->Arg(kMB)                                   \
      ->Arg(16 * kMB)                              \
      ->Unit(benchmark::kMillisecond)              \
      ->UseRealTime()

PASTE_BENCH(Evaluator_Text1, evaluatorText1());
PASTE_BENCH(ValueTable_Text1, valueTableText1());
PASTE_BENCH(Graph_txtY, graph(true));
PASTE_BENCH(Graph_txtX, graph(false));
PASTE_BENCH(Integral_Text4, integral(false));
PASTE_BENCH(Integral_Text7, integral(true));
PASTE_BENCH(Analysis_txtformula, analysis(false));
PASTE_BENCH(Analysis_txtfunc2, analysis(true));

// The Integral window's integral of sines added up to its limit (from 0 to
// 1): answered within about a second.
void BM_IntegralAtTheLimit(benchmark::State& state) {
  const QString term = QStringLiteral("Sin(K)");
  QString f = term;
  while (f.size() + 1 + term.size() <= formula::kIntegralLength) f += QLatin1Char('+') + term;
  timeAnswers(state, integral(false), f, term);
}
BENCHMARK(BM_IntegralAtTheLimit)->Unit(benchmark::kMillisecond)->UseRealTime();

// "K" with a value of 1 MB of digits and of 20,000 and 65,536 "x"; the
// variable added up to 32,767 characters with a value of 1 MB of digits.
BENCHMARK_CAPTURE(BM_ReplaceArgument, K_digits, 1, '1')
    ->Arg(kMB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReplaceArgument, K_x, 1, 'x')
    ->Arg(20000)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReplaceArgument, Sum_digits, 32767, '1')
    ->Arg(kMB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Every message box answered at once with its default button.
  return RunWindowBenchmarks(argc, argv, [] {
    msgbox::setPresenter([](const MsgBoxRequest& r) { return r.defaultAnswer(); });
  });
}
