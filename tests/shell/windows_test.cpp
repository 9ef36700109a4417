// Every window of the program, opened as the user sees it: it fits the screen,
// no visible caption of a label, check box, option button, button or frame is
// wider than its control, no two visible captions run into each other, and no
// indicator of a check box or option button is cut. The windows that open
// centred do, the Functions lists take only picked names, Graph Mode's history
// box wraps and copies as a text box does, the formula boxes stay plain
// readable boxes with texts of any length, and bold text shows bold.
#include "analysis/frmanaliza.h"
#include "calculators/form1.h"
#include "calculators/frmcomplex.h"
#include "evaluator/frmtast.h"
#include "graph/frmfunc.h"
#include "graph/frmtext.h"
#include "graph/frmunesit.h"
#include "graph/historyview.h"
#include "integral/frmintegral.h"
#include "notepad/frmansi.h"
#include "notepad/frmfind.h"
#include "notepad/frmpagesetup.h"
#include "notepad/mathpad.h"
#include "platform/desktop.h"
#include "platform/fonts.h"
#include "shell/frmabout.h"
#include "shell/textbox.h"
#include "support/testsupport.h"
#include "valuetable/frmtabela.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// A caption as it is drawn: the room its control gives it and the place the
// text takes, both in the window's coordinates.
struct Caption {
  QString control;
  QString text;
  QRect room;
  QRect drawn;
};

// "&Font" shows "Font"; "&&" shows "&".
QString shownText(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

QSize textSize(const QFontMetrics& fm, const QString& text) {
  int width = 0;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
  return QSize(width, fm.height() * int(lines.size()));
}

// The caption of a control, when it has one the user sees.
std::optional<Caption> captionOf(QWidget* w, QWidget* window) {
  QString text;
  QRect room;  // in the control's coordinates
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) return std::nullopt;
    text = l->buddy() ? shownText(l->text()) : l->text();
    const int m = l->margin();
    room = l->contentsRect().adjusted(m, m, -m, -m);
    align = l->alignment();
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return std::nullopt;
    text = shownText(b->text());
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (qobject_cast<QCheckBox*>(b)) {
      room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
    } else if (qobject_cast<QRadioButton*>(b)) {
      room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
    } else if (qobject_cast<QPushButton*>(b)) {
      room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
      align = Qt::AlignCenter;
    } else {
      return std::nullopt;  // tool buttons show pictures
    }
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    if (g->title().isEmpty()) return std::nullopt;
    text = shownText(g->title());
    room = g->rect();
    align = Qt::AlignTop | Qt::AlignLeft;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label =
        g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    room.setLeft(label.left());
  } else {
    return std::nullopt;
  }
  const QSize need = textSize(QFontMetrics(w->font()), text);
  QRect drawn = QStyle::alignedRect(w->layoutDirection(), align, need, room);
  drawn = drawn.intersected(w->rect());  // what lies outside the control is not drawn
  const QPoint origin = w->mapTo(window, QPoint(0, 0));
  return Caption{w->objectName(), text, room.translated(origin), drawn.translated(origin)};
}

// The controls of a window that the user sees, found by their names.
std::vector<QWidget*> seenControls(QWidget* window) {
  std::vector<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
    if (!w->isVisibleTo(window) || w->window() != window) continue;
    const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
    if (window->rect().intersects(inWindow)) out.push_back(w);  // else kept out of sight
  }
  return out;
}

// Where a check box or option button draws its indicator, in its own coordinates.
std::optional<QRect> indicatorOf(QWidget* w) {
  const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
  if (!radio && !qobject_cast<QCheckBox*>(w)) return std::nullopt;
  QStyleOptionButton opt;
  opt.initFrom(w);
  return w->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, w);
}

struct WindowCase {
  const char* name;
  std::function<QWidget*()> open;
};

template <class T>
QWidget* shown() {
  T& w = Forms::get<T>();
  w.show();
  return &w;
}

const WindowCase kWindows[] = {
    {"Form1", shown<Form1>},
    {"frmComplex", shown<frmComplex>},
    {"frmTast", shown<frmTast>},
    {"frmAbout", shown<frmAbout>},
    {"MathPad", shown<MathPad>},
    {"frmFind", shown<frmFind>},
    {"frmPageSetup", shown<frmPageSetup>},
    {"frmansi", shown<frmansi>},
    {"frmFunc", shown<frmFunc>},
    {"frmFunc with its label frame",
     [] {
       frmFunc& g = Forms::get<frmFunc>();
       g.show();
       g.Command3_Click();
       return static_cast<QWidget*>(&g);
     }},
    {"frmunesit", shown<frmunesit>},
    {"frmTabela", shown<frmTabela>},
    {"frmIntegral", shown<frmIntegral>},
    {"frmAnaliza", shown<frmAnaliza>},
};

class Captions : public WindowTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(Captions, FitTheirControlsAndDoNotRunIntoEachOther) {
  QWidget* window = GetParam().open();
  ASSERT_NE(window, nullptr);
  // Laid-out windows size themselves from their fonts: they still fit a small screen.
  const QSize screen = window->screen()->availableGeometry().size();
  EXPECT_LE(window->width(), screen.width());
  EXPECT_LE(window->height(), screen.height());
  std::vector<Caption> all;
  for (QWidget* w : seenControls(window)) {
    if (const std::optional<QRect> indicator = indicatorOf(w)) {
      EXPECT_TRUE(w->rect().contains(*indicator))
          << w->objectName().toStdString() << ": indicator cut";
    }
    const std::optional<Caption> c = captionOf(w, window);
    if (!c) continue;
    const int need = textSize(QFontMetrics(w->font()), c->text).width();
    EXPECT_LE(need, c->room.width()) << c->control.toStdString() << " \"" << c->text.toStdString()
                                     << "\" needs " << need << " px, has " << c->room.width();
    all.push_back(*c);
  }
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(all[i].drawn.intersects(all[j].drawn))
          << all[i].control.toStdString() << " \"" << all[i].text.toStdString() << "\" and "
          << all[j].control.toStdString() << " \"" << all[j].text.toStdString() << "\"";
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, Captions, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                           QString name = QString::fromLatin1(info.param.name);
                           name.replace(QLatin1Char(' '), QLatin1Char('_'));
                           return name.toStdString();
                         });

// The windows that open in the middle of the screen.
const WindowCase kCentred[] = {
    {"frmFunc", shown<frmFunc>},
    {"frmunesit", shown<frmunesit>},
    {"frmIntegral", shown<frmIntegral>},
    {"frmAnaliza", shown<frmAnaliza>},
};

class Centred : public WindowTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(Centred, OpensInTheMiddleOfTheScreen) {
  QWidget* window = GetParam().open();
  const QRect screen = window->screen()->availableGeometry();
  const QPoint off = window->frameGeometry().center() - screen.center();
  EXPECT_LE(off.manhattanLength(), 1) << off.x() << ", " << off.y();
}

INSTANTIATE_TEST_SUITE_P(EveryCentredWindow, Centred, ::testing::ValuesIn(kCentred),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                           return std::string(info.param.name);
                         });

// A Functions list and the box a picked name goes into.
struct FunctionsList {
  const char* name;
  std::function<QComboBox*()> list;
  std::function<QLineEdit*()> target;
};

const FunctionsList kLists[] = {
    {"frmIntegral", [] { return Forms::show<frmIntegral>().C1; },
     [] { return Forms::get<frmIntegral>().Text4; }},
    {"frmAnaliza", [] { return Forms::show<frmAnaliza>().C1; },
     [] { return Forms::get<frmAnaliza>().txtformula; }},
};

class TypedNames : public WindowTest, public ::testing::WithParamInterface<FunctionsList> {};

TEST_P(TypedNames, AreInsertedNowhereAndEnterDoesNothing) {
  QComboBox* list = GetParam().list();
  list->window()->activateWindow();
  list->setFocus();
  QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : list;
  QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(keys, QStringLiteral("sin"));
  for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(keys, enter);
  EXPECT_EQ(GetParam().target()->text(), QString());
  // A name picked from the list goes in.
  const int sin = list->findText(QStringLiteral("Sin"));
  list->setCurrentIndex(sin);
  emit list->activated(sin);
  EXPECT_EQ(GetParam().target()->text(), QStringLiteral("Sin"));
}

INSTANTIATE_TEST_SUITE_P(BothLists, TypedNames, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<FunctionsList>& info) {
                           return std::string(info.param.name);
                         });

// Graph Mode's history box as the user sees it: in the window's own face,
// each line wrapped into rows that neither start nor end inside a number, and
// a selection dragged with the mouse copies just the characters it covers.
class HistoryBoxInItsWindow : public WindowTest {};

TEST_F(HistoryBoxInItsWindow, WrapsWithoutCuttingNumbersAndCopiesASelection) {
  QByteArray log;
  for (int i = 0; i < 6; ++i)
    log += "\r\n Y = K*0.301169+Sin(K)*1E-05/2.5+Cbr(K)-0.000123456*K^3.5+" +
           QByteArray::number(1000000 + i) + "\r\n X = K\r\n __________________\r\n";
  QFile file(dir_.filePath(QStringLiteral("GraphLog.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(log);
  file.close();
  frmFunc& g = Forms::show<frmFunc>();
  HistoryView& box = *g.rtb;
  const QString text = box.toPlainText();
  ASSERT_EQ(text, QString::fromLatin1(log).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  EXPECT_EQ(QFontInfo(box.font()).family(), QFontInfo(g.font()).family());

  const QRegularExpression number(QStringLiteral(R"((\d+\.?\d*|\.\d+)([Ee][-+]?\d+)?)"));
  const QStringList lines = text.split(QLatin1Char('\n'));
  ASSERT_EQ(box.lineCount(), lines.size());
  int wrapped = 0;
  for (qsizetype l = 0; l < box.lineCount(); ++l) {
    const QStringList rows = box.rowsOfLine(l);
    EXPECT_EQ(rows.join(QString()), lines[l]);
    wrapped += rows.size() > 1;
    qsizetype at = 0;
    for (const QString& row : rows.mid(0, rows.size() - 1)) {
      at += row.size();
      for (auto m = number.globalMatch(lines[l]); m.hasNext();) {
        const QRegularExpressionMatch n = m.next();
        EXPECT_FALSE(at > n.capturedStart() && at < n.capturedEnd())
            << "\"" << n.captured().toStdString() << "\" cut after \"" << row.toStdString() << "\"";
      }
    }
  }
  EXPECT_EQ(wrapped, 6) << "each Y line is longer than a row";

  // From "0.301169" in the last Y line to the "K" of the X line under it:
  // across rows and the line's end.
  const qsizetype from = text.lastIndexOf(QStringLiteral("0.301169"));
  const qsizetype to = text.lastIndexOf(QStringLiteral(" X = K")) + 5;
  const QRect a = box.characterRect(from), b = box.characterRect(to);
  ASSERT_FALSE(a.isEmpty());
  ASSERT_FALSE(b.isEmpty());
  QWidget* surface = box.viewport();
  QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(a.left(), a.center().y()));
  QTest::mouseMove(surface, QPoint(b.left(), b.center().y()));
  QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(b.left(), b.center().y()));
  EXPECT_EQ(box.selectedText(), text.mid(from, to - from));
  desktop::setClipboardText(QString());
  QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(desktop::clipboardText(), text.mid(from, to - from));
}

// A formula box of a window, shown.
struct FormulaBox {
  const char* name;
  std::function<QLineEdit*()> box;
};

const FormulaBox kFormulaBoxes[] = {
    {"Evaluator_Text1", [] { return Forms::show<frmTast>().Text1; }},
    {"Graph_txtY", [] { return Forms::show<frmFunc>().txtY; }},
    {"Integral_Text4", [] { return Forms::show<frmIntegral>().Text4; }},
    {"ValueTable_Text1", [] { return Forms::show<frmTabela>().Text1; }},
};

class LongFormulaBox : public WindowTest, public ::testing::WithParamInterface<FormulaBox> {};

// A formula of 10,001 characters, pasted (or written by the keypad into
// Graph Mode's locked box), is offered whole to assistive technology, in an
// editable text that is no password field, and input methods are told the
// box's hints as before.
TEST_P(LongFormulaBox, IsReadWholeAndIsNoHiddenField) {
  QLineEdit* box = GetParam().box();
  const QVariant hints = box->inputMethodQuery(Qt::ImHints);
  const QString formula = LongFormula(10001);
  if (box->isReadOnly()) box->setText(formula);
  else Paste(box, formula);
  ASSERT_EQ(box->text(), formula);
  ASSERT_TRUE(DrawsInParts(box));
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->textInterface(), nullptr);
  EXPECT_EQ(a->role(), QAccessible::EditableText);
  EXPECT_FALSE(a->state().passwordEdit);
  EXPECT_TRUE(a->state().editable);
  EXPECT_EQ(a->textInterface()->characterCount(), 10001);
  EXPECT_EQ(a->textInterface()->text(0, 10001), formula);
  EXPECT_EQ(a->text(QAccessible::Value), formula);
  EXPECT_EQ(box->inputMethodQuery(Qt::ImHints), hints);
  EXPECT_FALSE(Qt::InputMethodHints(box->inputMethodQuery(Qt::ImHints).toInt()) &
               (Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText));
}

INSTANTIATE_TEST_SUITE_P(Boxes, LongFormulaBox, ::testing::ValuesIn(kFormulaBoxes),
                         [](const ::testing::TestParamInfo<FormulaBox>& info) {
                           return std::string(info.param.name);
                         });

// After each paste, over a shorter text, over a longer one, or into a box
// emptied after a longer text, the Evaluator's and the Value Table's boxes
// show the text around the caret and the caret, as the window is drawn once
// after the paste.
class PastedFormula : public WindowTest {};

TEST_F(PastedFormula, ShowsTheTextAroundTheCaret) {
  constexpr qsizetype kMB = 1 << 20;
  for (const FormulaBox& b : {kFormulaBoxes[0], kFormulaBoxes[3]}) {
    QLineEdit* box = b.box();
    box->window()->activateWindow();
    box->setFocus();
    for (const qsizetype n : {kMB, 4 * kMB, qsizetype(0), kMB, qsizetype(40001)}) {
      SCOPED_TRACE(std::string(b.name) + ", " + std::to_string(n) + " characters");
      if (n == 0) {
        ClearText(box);
        continue;
      }
      Paste(box, LongFormula(n));
      QApplication::processEvents();
      ASSERT_EQ(box->cursorPosition(), n);
      EXPECT_GT(InkColumnsShown(box), box->width() / 2);
      EXPECT_FALSE(CharacterRect(box, n - 1).isEmpty()) << "the caret is in sight";
    }
  }
}

TEST(WindowFonts, TahomaAndMsSansSerifComeFromTheWineFontsTimesAndArialFromLiberation) {
  // fonts-wine and fonts-liberation are among the packages the program is set up with.
  const QStringList families = fonts::installWindowFonts();
  for (const char* family : {"Tahoma", "MS Sans Serif", "Times New Roman", "Arial"})
    EXPECT_TRUE(families.contains(QLatin1String(family))) << family;
  const QFontInfo times(fonts::design(QStringLiteral("Times New Roman"), 8.25, true));
  EXPECT_EQ(times.family(), "Liberation Serif");
  EXPECT_TRUE(times.bold());
  EXPECT_EQ(QFontInfo(fonts::design(QStringLiteral("Arial"), 8.25)).family(), "Liberation Sans");
  // Each of the program's own families has a bold, an italic and a bold
  // italic of its own, for a font dialog to offer.
  for (const char* family : {"Tahoma", "MS Sans Serif"})
    for (const char* style : {"Bold", "Italic", "Bold Italic"})
      EXPECT_TRUE(QFontDatabase::styles(QLatin1String(family)).contains(QLatin1String(style)))
          << family << " " << style;
  EXPECT_EQ(QFontInfo(fonts::design(QStringLiteral("Tahoma"), 8.25)).family(), "Tahoma");
  EXPECT_EQ(QFontInfo(fonts::controlFont()).family(), "MS Sans Serif");
  // 8.25 points: the 13-pixel cell of MS Sans Serif, 11 pixels of Tahoma.
  EXPECT_EQ(QFontMetrics(fonts::controlFont()).height(), 13);
  EXPECT_EQ(QFontInfo(fonts::design(QStringLiteral("Tahoma"), 8.25)).pixelSize(), 11);
  // Registering again adds nothing.
  EXPECT_EQ(fonts::installWindowFonts(), families);
}

TEST(WindowFonts, AFolderWithoutThemGivesNone) {
  const QString none = QStringLiteral("/nonexistent");
  EXPECT_TRUE(fonts::installWindowFonts(none, none).isEmpty());
}

QWidget* named(const char* name, QWidget* window) {
  return window->findChild<QWidget*>(QString::fromLatin1(name));
}

// The controls whose design asks for bold, with a text of the size they hold.
struct BoldCase {
  const char* name;
  std::function<QWidget*()> control;
  const char* sample;
};

const BoldCase kBold[] = {
    {"frmTast_lbrezultat", [] { return Forms::show<frmTast>().lbrezultat; }, "0.301169"},
    {"frmTast_Text1", [] { return Forms::show<frmTast>().Text1; }, "Sin(K)+1"},
    {"frmTast_Text2", [] { return Forms::show<frmTast>().Text2; }, "0.5"},
    {"frmFunc_txtY", [] { return Forms::show<frmFunc>().txtY; }, "SinK+1"},
    {"frmFunc_txtX", [] { return Forms::show<frmFunc>().txtX; }, "K"},
    {"frmFunc_cmdSymbol_8", [] { return named("cmdSymbol_8", &Forms::show<frmFunc>()); }, "8"},
    {"frmFunc_cmdSymbol_11", [] { return named("cmdSymbol_11", &Forms::show<frmFunc>()); }, "+"},
    {"Form1_Label4", [] { return named("Label4", &Forms::show<Form1>()); }, "123.45"},
    {"Form1_Label2", [] { return named("Label2", &Forms::show<Form1>()); }, "M"},
    {"frmComplex_Label4", [] { return Forms::show<frmComplex>().Label4; }, "M"},
};

void setCaption(QWidget* w, const QString& text) {
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
}

// A control's picture as it shows over white where it is transparent.
QImage overWhite(const QImage& picture) {
  QImage out(picture.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter(&out).drawImage(0, 0, picture);
  return out;
}

// How much two pictures of a control differ: the ink of what one has more.
double inkBetween(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
             std::abs(p.blue() - q.blue());
    }
  return sum;
}

class BoldText : public WindowTest, public ::testing::WithParamInterface<BoldCase> {};

// Bold shows: the text's ink as drawn in the control is clearly more than in
// the regular weight of its face.
TEST_P(BoldText, IsVisiblyHeavierThanRegular) {
  QWidget* w = GetParam().control();
  ASSERT_NE(w, nullptr);
  w->show();
  ASSERT_TRUE(w->font().bold());
  const QString sample = QString::fromLatin1(GetParam().sample);
  // The text's ink: the control with it over the control without it.
  auto ink = [w, &sample] {
    setCaption(w, QString());
    const QImage empty = overWhite(w->grab().toImage());
    setCaption(w, sample);
    return inkBetween(overWhite(w->grab().toImage()), empty);
  };
  const double bold = ink();
  QFont regular = w->font();
  regular.setBold(false);
  w->setFont(regular);
  const double gain = bold / ink();
  EXPECT_GE(gain, 1.25) << QFontInfo(regular).family().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryBoldControl, BoldText, ::testing::ValuesIn(kBold),
                         [](const ::testing::TestParamInfo<BoldCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
