// Long user text reaching the boxes that are not formula boxes, timed from the
// paste or the command to the answer drawn: the message boxes and the input
// box (the program's own dialogs, drawn, then closed at once), labels,
// captions and tooltips that show a formula, and the plain line edits and the
// combo boxes' fields that a user can paste into. Each path runs with a
// formula of 9 characters (the reference), 1 MB and 16 MB; a plain box keeps
// the first 32,767 characters of a paste ("kept"), as a line edit does. "ms"
// is the time to answer; BM_Paste's "key_ms" one key typed at the end of the
// box after the paste.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

#include <chrono>
#include <functional>

#include "analysis/frmanaliza.h"
#include "evaluator/frmtast.h"
#include "graph/frmfunc.h"
#include "graph/frmtext.h"
#include "graph/frmunesit.h"
#include "graph/frmzoom.h"
#include "integral/frmintegral.h"
#include "notepad/frmansi.h"
#include "notepad/frmfind.h"
#include "notepad/mathpad.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/forms.h"
#include "shell/modrecent.h"
#include "shell/program.h"
#include "shell/textbox.h"
#include "valuetable/frmtabela.h"
#include "window_bench.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A formula of n characters: the variable added up ("K+K+...+K").
QString formulaOf(qsizetype n) {
  QString f;
  f.reserve(n);
  f += QLatin1Char('K');
  while (f.size() + 2 <= n) f += QStringLiteral("+K");
  if (f.size() < n) f += QLatin1Char('1');
  return f;
}

// Draws every window shown, as the screen would.
void drawShown() {
  QApplication::processEvents();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->grab();
}

// The program's dialogs answered as soon as they are drawn: a message box is
// closed (its Escape answer), the input box gets `inputText` pasted and is
// accepted.
class DialogAnswerer : public QObject {
 public:
  QString inputText;

  DialogAnswerer() {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
    timer_.start();
  }

 private:
  void answer() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    dialog->grab();
    if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
      if (auto* box = input->findChild<QLineEdit*>()) {
        QGuiApplication::clipboard()->setText(inputText);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        input->grab();
      }
      input->accept();
    } else {
      dialog->close();
    }
  }

  QTimer timer_;
};

DialogAnswerer* answerer = nullptr;

// ---- commands and views that quote a text ------------------------------------------------------

// A path by which a text reaches a view: the window made ready with the text
// (not timed), then the command or event that shows it, timed to its answer
// drawn, then what the path leaves behind taken away (not timed).
struct Path {
  std::function<void(const QString&)> prepare;
  std::function<void()> show;
  std::function<void()> clear = [] {};
};

// Deg->Rad over a selection of the whole text: the conversion's message.
template <class Window>
Path degToRad() {
  return {[](const QString& text) {
            Window& w = Forms::show<Window>();
            w.Text1->setText(text);
            w.Text1->selectAll();
          },
          [] { Forms::get<Window>().cmdrad_Click(); }};
}

// A message that quotes a text (a name, a formula), on one line or broken
// into lines of 4,096 characters.
Path message(bool lines) {
  static QString quoted;
  return {[lines](const QString& text) {
            quoted = QStringLiteral("Quoted:\n") + text;
            for (qsizetype i = 4096; lines && i < quoted.size(); i += 4096)
              quoted[i] = QLatin1Char('\n');
          },
          [] { MsgBox(quoted, vbOKOnly | vbInformation); }};
}

// The tangent's point dialog, whose prompt shows the Y formula.
Path tangentPrompt() {
  return {[](const QString& text) {
            frmFunc& g = Forms::show<frmFunc>();
            Forms::get<frmunesit>().Command2_Click();
            g.txtY->setText(text);
            g.txtX->setText(QStringLiteral("K"));
          },
          [] { Forms::get<frmFunc>().cmdtangenta_Click(); }};
}

// Graph Mode's draw of "K" padded with blanks to the text's length: within the
// evaluator's limit (it counts no blanks), so the caption and the recent lists
// take the formula.
Path graphDrawBlanks() {
  return {[](const QString& text) {
            frmFunc& g = Forms::show<frmFunc>();
            g.txtY->setText(QLatin1Char('K') + QString(text.size() - 1, QLatin1Char(' ')));
            g.txtX->setText(QStringLiteral("K"));
          },
          [] {
            frmFunc& g = Forms::get<frmFunc>();
            g.cmdDraw_Click();
            g.finishDraw();
          }};
}

// Shows the tooltip of a widget at a point, as the pointer resting there.
void showTooltipOf(QWidget* w, QPoint at) {
  QHelpEvent e(QEvent::ToolTip, at, w->mapToGlobal(at));
  QApplication::sendEvent(w, &e);
}

QMenu* graphFileMenu() { return Forms::get<frmZoom>().menu(QStringLiteral("mnufile")); }
QAction* recentFunction() {
  return Forms::get<frmZoom>().findChild<QAction*>(QStringLiteral("mnuRecent_1"));
}

// The first recent function of Graph Mode's File menu, its tooltip shown.
Path recentTooltip() {
  return {[](const QString& text) {
            QToolTip::hideText();
            graphFileMenu()->hide();
            modRecent::setEntry(recentFunction(), text);
            recentFunction()->setVisible(true);
            graphFileMenu()->popup(QPoint(10, 10));
            drawShown();
          },
          [] {
            QMenu* file = graphFileMenu();
            showTooltipOf(file, file->actionGeometry(recentFunction()).center());
          },
          [] {
            // A later draw would store the entry with the other recent ones.
            QToolTip::hideText();
            graphFileMenu()->hide();
            modRecent::setEntry(recentFunction(), QString());
          }};
}

// The tooltip of Graph Mode's Y box, the pointer resting on it.
Path boxTooltip() {
  return {[](const QString& text) {
            QToolTip::hideText();
            frmFunc& g = Forms::show<frmFunc>();
            g.txtY->setText(text);
            // The pointer moving over the box gives it its text as its tooltip.
            const QPointF at = g.txtY->rect().center();
            QMouseEvent move(QEvent::MouseMove, at, g.txtY->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(g.txtY, &move);
          },
          [] {
            QLineEdit* box = Forms::get<frmFunc>().txtY;
            showTooltipOf(box, box->rect().center());
          }};
}

// The symbol table's text (a line edit's 32,767 characters at most) inserted
// into the notepad.
Path symbolInsert() {
  return {[](const QString& text) {
            Forms::show<MathPad>().rt1->clear();
            Forms::show<frmansi>().Text1->setText(text);
          },
          [] { Forms::get<frmansi>().Command2_Click(); }};
}

// The zoom factor pasted into the input box.
Path zoomInput() {
  return {[](const QString& text) {
            Forms::show<frmFunc>();
            answerer->inputText = text;
          },
          [] { Forms::get<frmFunc>().Zum(); }};
}

double timeToShow(const Path& path, const QString& text) {
  path.prepare(text);
  drawShown();
  const auto start = Clock::now();
  path.show();
  drawShown();
  const double s = seconds(Clock::now() - start);
  path.clear();
  return s;
}

void BM_Show(benchmark::State& state, Path path) {
  const QString text = formulaOf(state.range(0));
  double total = 0;
  for (auto _ : state) total += timeToShow(path, text);
  state.counters["ms"] = 1000 * total / static_cast<double>(state.iterations());
}

// ---- plain boxes -------------------------------------------------------------------------------

// A plain box of a window, the window shown.
using PlainBox = std::function<QLineEdit*()>;

QLineEdit* fieldOf(QComboBox* c) { return c->lineEdit(); }

// A paste over the box's text, drawn.
void pasteInto(QLineEdit* box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  drawShown();
}

void BM_Paste(benchmark::State& state, PlainBox boxOf) {
  const QString text = formulaOf(state.range(0));
  double paste = 0, key = 0;
  qsizetype kept = 0;
  for (auto _ : state) {
    QLineEdit* box = boxOf();
    auto start = Clock::now();
    pasteInto(box, text);
    paste += seconds(Clock::now() - start);
    kept = box->text().size();
    box->end(false);
    start = Clock::now();
    QTest::keyClick(box, Qt::Key_1);
    drawShown();
    key += seconds(Clock::now() - start);
    box->setText(QStringLiteral("1"));
    drawShown();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms"] = 1000 * paste / n;
  state.counters["key_ms"] = 1000 * key / n;
  state.counters["kept"] = static_cast<double>(kept);
}

QLineEdit* findText(bool replace) {
  frmFind& f = Forms::show<frmFind>();
  return replace ? f.Text2 : f.Text1;
}

QLineEdit* symbolText() { return Forms::show<frmansi>().Text1; }

QLineEdit* tangentPoint() {
  frmunesit& u = Forms::show<frmunesit>();
  return u.Text1;
}

QLineEdit* labelAngle() {
  frmFunc& g = Forms::show<frmFunc>();
  g.Labels->frmText->show();
  return g.Labels->txtAngle;
}

constexpr int kMB = 1 << 20;

// Each path with a short formula (the reference), 1 MB and 16 MB.
#define LONGTEXT_BENCH(bm, name, path) \
  BENCHMARK_CAPTURE(bm, name, path)    \
      ->Arg(9)                         \
      ->Arg(kMB)                       \
      ->Arg(16 * kMB)                  \
      ->Iterations(1)                  \
      ->Unit(benchmark::kMillisecond)  \
      ->UseRealTime()
#define SHOW_BENCH(name, path) LONGTEXT_BENCH(BM_Show, name, path)
#define PASTE_BENCH(name, box) LONGTEXT_BENCH(BM_Paste, name, box)

SHOW_BENCH(Evaluator_cmdrad, degToRad<frmTast>());
SHOW_BENCH(Graph_cmdrad, degToRad<frmFunc>());
SHOW_BENCH(MsgBox_quote, message(false));
SHOW_BENCH(MsgBox_quote_lines, message(true));
SHOW_BENCH(Tangent_Label1, tangentPrompt());
SHOW_BENCH(Recent_tooltip, recentTooltip());
SHOW_BENCH(Graph_txtY_tooltip, boxTooltip());
SHOW_BENCH(Symbol_Insert, symbolInsert());
SHOW_BENCH(Zoom_InputBox, zoomInput());

PASTE_BENCH(Find_Text1, [] { return findText(false); });
PASTE_BENCH(Find_Text2, [] { return findText(true); });
PASTE_BENCH(Symbol_Text1, symbolText);
PASTE_BENCH(Tangent_Text1, tangentPoint);
PASTE_BENCH(Label_txtAngle, labelAngle);
PASTE_BENCH(Evaluator_boxC1, [] { return fieldOf(Forms::show<frmTast>().boxC1); });
PASTE_BENCH(ValueTable_Combo1, [] { return fieldOf(Forms::show<frmTabela>().Combo1); });
PASTE_BENCH(ValueTable_txtDec, [] { return fieldOf(Forms::show<frmTabela>().txtDec); });
PASTE_BENCH(Integral_C1, [] { return fieldOf(Forms::show<frmIntegral>().C1); });
PASTE_BENCH(Analysis_Combo1, [] { return fieldOf(Forms::show<frmAnaliza>().Combo1); });
PASTE_BENCH(Analysis_C1, [] { return fieldOf(Forms::show<frmAnaliza>().C1); });
PASTE_BENCH(Graph_C1, [] { return fieldOf(Forms::show<frmFunc>().C1); });
PASTE_BENCH(MathPad_Combo1, [] { return fieldOf(Forms::show<MathPad>().Combo1); });

// Last: the draw leaves its formula in Graph Mode's history and recent lists.
BENCHMARK_CAPTURE(BM_Show, Graph_draw_blanks, graphDrawBlanks())
    ->Arg(9)
    ->Arg(kMB)
    ->Arg(16 * kMB)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The program's own dialogs, answered as soon as they are drawn.
  return RunWindowBenchmarks(argc, argv, [] {
    desktop::installDialogPresenters();
    answerer = new DialogAnswerer;
    answerer->setParent(qApp);
  });
}
