// Long texts from the user that reach a message box, a label, a caption or a
// tooltip: what the widget shows is shortened, what the program keeps (the
// box's text, the recorded message, the recent entry) stays whole. The
// message boxes here are the program's own dialogs, read as they are drawn.
#include "evaluator/frmtast.h"
#include "graph/frmfunc.h"
#include "graph/frmunesit.h"
#include "graph/frmzoom.h"
#include "graph/graphcolours.h"
#include "platform/desktop.h"
#include "platform/showntext.h"
#include "shell/modrecent.h"
#include "shell/modregisryall.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace {

const QChar kEllipsis(0x2026);

class LongTextShown : public WindowTest {
 public:
  struct Drawn {
    QString text;
    Qt::TextFormat format;
  };

  void SetUp() override {
    WindowTest::SetUp();
    msgbox::clearShown();
    answerer_ = msgbox::setPresenter(nullptr);
    inputAnswerer_ = msgbox::setInputPresenter(nullptr);
    desktop::installDialogPresenters();
    // The program's message box, read once it is up, then closed (Escape).
    msgbox::setPresenter([this, dialog = msgbox::setPresenter(nullptr)](const MsgBoxRequest& r) {
      QTimer::singleShot(0, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        drawn_.push_back({box->text(), box->textFormat()});
        box->close();
      });
      return dialog(r);
    });
  }
  void TearDown() override {
    msgbox::setPresenter(answerer_);
    msgbox::setInputPresenter(inputAnswerer_);
    WindowTest::TearDown();
  }

  // The text of the last message box drawn, and the prompt recorded for it.
  QString drawnMessage() const { return drawn_.empty() ? QString() : drawn_.back().text; }
  static QString recordedMessage() {
    return msgbox::shown().empty() ? QString() : msgbox::shown().back().prompt;
  }

  std::vector<Drawn> drawn_;
  msgbox::Presenter answerer_;
  msgbox::InputPresenter inputAnswerer_;
};

// A path by which a long text reaches a widget: run with the text, it gives
// what the widget shows and what the program kept, which must be `whole`.
struct Path {
  const char* name;
  std::function<void(LongTextShown&, const QString& text)> run;
  std::function<QString(const LongTextShown&)> shown;
  std::function<QString(const LongTextShown&)> kept;
  std::function<QString(const QString& text)> whole;
  QString shownStart;
};
void PrintTo(const Path& p, std::ostream* os) { *os << p.name; }

QString conversion(const QString& text) {
  return QStringLiteral("Conversion done: \n") + text +
         QStringLiteral(" Deg  = 0 Rad\n\nReplace argument?");
}

template <class Window>
void degToRad(LongTextShown&, const QString& text) {
  Window& w = Forms::show<Window>();
  w.Text1->setText(text);
  w.Text1->selectAll();
  w.cmdrad_Click();  // the box's Escape: No, the text as it was
  EXPECT_EQ(w.Text1->text(), text);
}

QAction* recentFunction() {
  return Forms::get<frmZoom>().findChild<QAction*>(QStringLiteral("mnuRecent_1"));
}

// A draw of a formula padded with blanks (the evaluator counts none).
void draw(LongTextShown&, const QString& text) {
  frmFunc& g = Forms::show<frmFunc>();
  g.txtY->setText(text);
  g.txtX->setText(QStringLiteral("K"));
  g.cmdDraw_Click();
  g.finishDraw();
}

QString padded(const QString& text) {
  return QLatin1Char('K') + QString(text.size(), QLatin1Char(' ')) + QStringLiteral("/2");
}

QString same(const QString& text) { return text; }

const Path kPaths[] = {
    {"EvaluatorDegToRad", degToRad<frmTast>, &LongTextShown::drawnMessage,
     [](const LongTextShown&) { return LongTextShown::recordedMessage(); }, conversion,
     QStringLiteral("Conversion done: \nK+K+K")},
    {"GraphDegToRad", degToRad<frmFunc>, &LongTextShown::drawnMessage,
     [](const LongTextShown&) { return LongTextShown::recordedMessage(); }, conversion,
     QStringLiteral("Conversion done: \nK+K+K")},
    {"AMessageQuotingAText",
     [](LongTextShown&, const QString& text) { MsgBox(text, vbOKOnly | vbExclamation); },
     &LongTextShown::drawnMessage,
     [](const LongTextShown&) { return LongTextShown::recordedMessage(); }, same,
     QStringLiteral("K+K+K")},
    {"TangentPrompt",
     [](LongTextShown&, const QString& text) {
       frmFunc& g = Forms::show<frmFunc>();
       g.txtY->setText(text);
       g.txtX->setText(QStringLiteral("K"));
       g.cmdtangenta_Click();
     },
     [](const LongTextShown&) { return Forms::get<frmunesit>().Label1->text(); },
     [](const LongTextShown&) { return Forms::get<frmFunc>().txtY->text(); }, same,
     QStringLiteral("Tangent to the function\nY = K+K+K")},
    {"GraphCaptionAfterADraw", [](LongTextShown& t, const QString& text) { draw(t, padded(text)); },
     [](const LongTextShown&) { return Forms::get<frmFunc>().windowTitle(); },
     [](const LongTextShown&) { return modRecent::entry(recentFunction()); }, padded,
     QStringLiteral("Graph Mode  Y = K   ")},
    {"RecentFunctionTooltip", [](LongTextShown& t, const QString& text) { draw(t, padded(text)); },
     [](const LongTextShown&) { return recentFunction()->toolTip(); },
     [](const LongTextShown&) {
       return modRegisryAll::RegGetSetting(QStringLiteral("Recent Functions"),
                                           QStringLiteral("Recent1"), QString());
     },
     padded, QStringLiteral("K   ")},
};

class LongTextPath : public LongTextShown, public ::testing::WithParamInterface<Path> {};

TEST_P(LongTextPath, IsShownShortenedAndKeptWhole) {
  const Path& p = GetParam();
  const QString text = LongFormula(40001);
  p.run(*this, text);
  const QString shown = p.shown(*this);
  EXPECT_TRUE(p.kept(*this) == p.whole(text)) << "kept " << p.kept(*this).size() << " characters";
  EXPECT_TRUE(shown.startsWith(p.shownStart)) << shown.left(40).toStdString();
  EXPECT_EQ(shown.count(kEllipsis), 1);
  EXPECT_LT(shown.size(), 2 * kLongestShownLine);
}

INSTANTIATE_TEST_SUITE_P(Paths, LongTextPath, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// A short message shows exactly as written, never read as markup; a drawn
// formula's caption still tells that a graph is on show.
TEST_F(LongTextShown, ShortTextsShowAsWritten) {
  const QString prompt =
      QStringLiteral("<b>notes</b> & <i>x<y</i>.rtf\nThe file could not be read.");
  MsgBox(prompt, vbOKOnly | vbExclamation);
  ASSERT_EQ(drawn_.size(), 1u);
  EXPECT_EQ(drawn_[0].text, prompt);
  EXPECT_EQ(drawn_[0].format, Qt::PlainText);

  frmFunc& g = Forms::show<frmFunc>();
  draw(*this, QStringLiteral("Sin(K)"));
  EXPECT_EQ(g.windowTitle(), QStringLiteral("Graph Mode  Y = Sin(K) for X = K"));
  EXPECT_EQ(recentFunction()->toolTip(), QStringLiteral("Sin(K)"));
  draw(*this, padded(LongFormula(5001)));
  EXPECT_TRUE(graphcolours::GraphOnShow(g.windowTitle()));
}

}  // namespace
