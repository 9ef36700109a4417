/*
 * Builds and runs the main keypad calculator window. The constructor lays out the skin, the
 * display and every key, plus hidden helper widgets: lookup labels, mode check boxes and face
 * holders. Each key handler calls the shared KeypadEngine, copies its text into the hidden Readout
 * through showEntry, and gives the keyboard focus back to Readout. Readout's textChanged then
 * copies the text to the visible Label4. Two hidden check boxes hold the modes, Check1 for inverse
 * and Check2 for degrees; cmddeg_Click and cmdinv_Click show one trigonometric key set to match
 * them. The memory value lives in the form variables, while lblMemory1's text marks whether the
 * memory is in use and drives the blinking M indicator.
 */
#include "calculators/form1.h"

#include "calculators/frmcomplex.h"
#include "calculators/keypadfunctions.h"
#include "calculators/picturebutton.h"
#include "common/runtime.h"
#include "evaluator/frmtast.h"
#include "graph/frmfunc.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using keypad::Trig;

// px converts twips to pixels with rt::TwipsToPx. twips points to rt::TwipsRect, which builds
// rectangles from twip coordinates.
constexpr int px(int twips) { return rt::TwipsToPx(twips); }
constexpr auto twips = &rt::TwipsRect;

// Colours of the indicator "M": it blinks between yellow and dark blue.
constexpr std::int64_t kYellow = 0xFFFF;
// Timer1_Timer swaps Label2 between these two colours by comparing against the stored
// label2Color_.
constexpr std::int64_t kDarkBlue = 0xC00000;

// The key families, each with its own colour.
using Family = KeyFamily;

// A key face in its family's colour.
QPixmap keyFace(const QString& caption, Family f, QSize size, FaceStyle style = FaceStyle::Normal) {
  return drawKeyFace(caption, style, size, keyAccent(f));
}

// The Graph Mode button: a small curve over axes.
QPixmap graphFace(QSize size, FaceStyle style) {
  return drawIconKey(KeyIcon::Graph, style, size, Family::Function);
}

// A hidden label used as a lookup table.
QLabel* tableLabel(QWidget* parent, const QString& name, const QString& caption) {
  // The caption is the value a handler reads back. For example, Label1_3 holds "3", which
  // Number_Click(3) turns into the digit.
  QLabel* l = hiddenControl(new QLabel(caption, parent), name);
  l->resize(20, 20);
  return l;
}

QString indexed(const char* name, int i) {
  // indexed("Number", 3) gives "Number_3", the object name of digit key 3.
  return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(i);
}

}  // namespace

Form1::Form1() : SkinnedWindow(QStringLiteral("Form1")) {
  setWindowTitle(QStringLiteral("Orvalis"));
  setFixedSize(px(3150), px(4035));

  // The entry box lies below the client area: never seen, locked, and first
  // in the focus order, so that the keyboard always reaches it.
  Readout = new QLineEdit(this);
  Readout->setObjectName(QStringLiteral("Readout"));
  Readout->setReadOnly(true);
  // Its top is px(4035) + 40, past the fixed window height of px(4035), so the box lies outside
  // the visible area yet can still hold focus.
  Readout->setGeometry(px(120), px(4035) + 40, px(2895), px(330));
  Readout->installEventFilter(this);
  // Every text change of Readout is copied into Label4, so writing Readout is the one way the
  // display changes.
  connect(Readout, &QLineEdit::textChanged, this, [this] { Readout_Change(); });

  // Edge strips of the skin.
  const int w = width(), h = height(), strip = 4;
  // Four strips, each 4 px thick, along the top, bottom, left and right edges. Each gets an edge
  // picture sized to its own rectangle.
  const struct {
    const char* name;
    QRect r;
  } strips[] = {
      {"Image7", QRect(0, 0, w, strip)},
      {"Image9", QRect(0, h - strip, w, strip)},
      {"Image8", QRect(0, 0, strip, h)},
      {"Image10", QRect(w - strip, 0, strip, h)},
  };
  for (const auto& s : strips) {
    auto* im = new Image(QString::fromLatin1(s.name), this);
    im->setPicture(drawEdgeStrip(s.r.size()));
    im->setGeometry(s.r);
  }

  // The display and the memory indicator on it.
  Label4 = new QLabel(this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setGeometry(twips(120, 120, 2895, 330));
  Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label4->setAutoFillBackground(true);
  {
    QPalette pal = Label4->palette();
    pal.setColor(QPalette::Window, rt::ColorFromBgr(0x94BC9D));
    pal.setColor(QPalette::WindowText, QColor(16, 24, 16));
    Label4->setPalette(pal);
    Label4->setFont(fonts::design(QStringLiteral("Tahoma"), 9.75, true));
    Label4->setContentsMargins(0, 0, 3, 0);
  }
  Label2 = new QLabel(QStringLiteral("M"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(twips(240, 177, 165, 195));
  Label2->setFont(fonts::design(QStringLiteral("MS Sans Serif"), 8.25, true));
  // Mouse tracking lets eventFilter refresh the tooltip with the memory text. The label stays
  // hidden until the memory holds a value.
  Label2->setMouseTracking(true);
  Label2->installEventFilter(this);
  Label2->hide();
  // Set through setLabel2Color so that label2Color_ matches the colour Timer1_Timer compares
  // against.
  setLabel2Color(rt::ColorFromBgr(kDarkBlue));

  // lblMemory1's text marks memory use. It is empty when nothing is stored, and cmdMemory2_Click
  // tests it before a recall.
  lblMemory1 = tableLabel(this, QStringLiteral("lblMemory1"), QString());
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  // Keys.
  const auto key = [this](const QString& name, const QString& caption, Family f, QRect r,
                          const QString& tip = QString()) {
    auto* b = new PictureButton(name, this);
    b->setGeometry(r);
    b->setPicture(keyFace(caption, f, r.size()));
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
  };
  const int cols[] = {120, 600, 1080};
  const int rows[] = {2520, 2040, 1560, 1080};  // digit 0 row, then 1-3, 4-6, 7-9
  // Digit d from 1 to 9 takes column (d-1)%3 and row (d-1)/3+1. For d = 5 that is cols[1] = 600
  // and rows[2] = 1560; for d = 7 it is cols[0] = 120 and rows[3] = 1080, the top digit row. Digit
  // 0 sits alone at (120, 2520).
  for (int d = 0; d <= 9; ++d) {
    const QRect r = d == 0 ? twips(120, 2520, 400, 400)
                           : twips(cols[(d - 1) % 3], rows[(d - 1) / 3 + 1], 400, 400);
    Number[static_cast<size_t>(d)] =
        key(indexed("Number", d), QString::number(d), Family::Digit, r);
    // Label1[d] holds the digit text that Number_Click reads back.
    Label1[static_cast<size_t>(d)] = tableLabel(this, indexed("Label1", d), QString::number(d));
    connect(Number[static_cast<size_t>(d)], &QAbstractButton::clicked, this,
            [this, d] { Number_Click(d); });
  }
  struct OperatorKey {
    const char* face;
    int left, top;
    const char* tip;
  };
  const OperatorKey ops[] = {
      {"\u00F7", 2175, 2055, nullptr},
      {"+", 1680, 1560, nullptr},
      {"\u00D7", 1680, 2040, nullptr},
      {"\u2212", 2160, 1560, nullptr},
      {"=", 1080, 3000, nullptr},
      {"Exp", 1680, 3000, " A raised to the power B (A Exp B =) "},
      {"n\u221A", 2160, 2520, " n-th Root of A (A nR n = ) "},
      {"%", 2160, 3480, "Calculate PERCENT if you know Amount (A) and Main value (M) ( A % M = )"},
      {"%i", 2640, 3480,
       "Calculate AMOUNT if you know Percent (P) and Main value (M) (P  %i  M =) "},
  };
  // The bound 9 matches the nine entries of ops. Index i names both the Operator key and its
  // Label3 entry, whose caption is keypad::operatorSymbol(i); Operator_Click passes i on to the
  // engine.
  for (int i = 0; i < 9; ++i) {
    const OperatorKey& o = ops[i];
    auto* b = key(indexed("Operator", i), QString::fromUtf8(o.face), Family::Operator,
                  twips(o.left, o.top, 400, 400), o.tip ? QString::fromLatin1(o.tip) : QString());
    Operator[static_cast<size_t>(i)] = b;
    Label3[static_cast<size_t>(i)] =
        tableLabel(this, indexed("Label3", i), keypad::operatorSymbol(i));
    connect(b, &QAbstractButton::clicked, this, [this, i] { Operator_Click(i); });
  }
  Decimal = key(QStringLiteral("Decimal"), QString(rt::decimalSign()), Family::Digit,
                twips(600, 2505, 400, 400));
  cmdPlusMinus = key(QStringLiteral("cmdPlusMinus"), QStringLiteral("\u00B1"), Family::Digit,
                     twips(1080, 2520, 400, 400));
  CancelEntry = key(QStringLiteral("CancelEntry"), QStringLiteral("CE"), Family::Clear,
                    twips(2640, 1080, 400, 400), QStringLiteral(" Clear last entry "));
  cmdClearAll = key(QStringLiteral("cmdClearAll"), QStringLiteral("C"), Family::Clear,
                    twips(2160, 1080, 400, 400), QStringLiteral(" Clear All "));
  cmdOver = key(QStringLiteral("cmdOver"), QStringLiteral("1/x"), Family::Function,
                twips(1680, 2520, 400, 400));
  pi = key(QStringLiteral("pi"), QStringLiteral("\u03C0"), Family::Function,
           twips(120, 3000, 400, 400));
  connect(Decimal, &QAbstractButton::clicked, this, [this] { Decimal_Click(); });
  connect(cmdPlusMinus, &QAbstractButton::clicked, this, [this] { cmdPlusMinus_Click(); });
  connect(CancelEntry, &QAbstractButton::clicked, this, [this] { CancelEntry_Click(); });
  connect(cmdClearAll, &QAbstractButton::clicked, this, [this] { cmdClearAll_Click(); });
  connect(cmdOver, &QAbstractButton::clicked, this, [this] { cmdOver_Click(); });
  connect(pi, &QAbstractButton::clicked, this, [this] { pi_Click(); });

  // Scientific keys: three sets share the sine, cosine and tangent cells.
  const struct {
    PictureButton** button;
    const char* name;
    const char* face;
    int top;
    void (Form1::*handler)();
  } trig[] = {
      {&cmdsing, "cmdsing", "sin", 1560, &Form1::cmdsing_Click},
      {&cmdSinr, "cmdSinr", "sin", 1560, &Form1::cmdSinr_Click},
      {&cmdasin, "cmdasin", "sin", 1560, &Form1::cmdasin_Click},
      {&cmdCosg, "cmdCosg", "cos", 2040, &Form1::cmdCosg_Click},
      {&cmdcosr, "cmdcosr", "cos", 2040, &Form1::cmdcosr_Click},
      {&cmdacos, "cmdacos", "cos", 2040, &Form1::cmdacos_Click},
      {&cmdtang, "cmdtang", "tg", 2520, &Form1::cmdtang_Click},
      {&cmdtanr, "cmdtanr", "tg", 2520, &Form1::cmdtanr_Click},
      {&cmdatan, "cmdatan", "tg", 2520, &Form1::cmdatan_Click},
  };
  // All three sets of a row share one cell at left 2640. Only one set is shown at a time, as
  // chosen by Form_Load, cmddeg_Click and cmdinv_Click.
  for (const auto& t : trig) {
    *t.button = key(QString::fromLatin1(t.name), QString::fromLatin1(t.face), Family::Function,
                    twips(2640, t.top, 400, 400));
    connect(*t.button, &QAbstractButton::clicked, this, t.handler);
  }
  // The cotangent keys are plain buttons beyond the right edge.
  const struct {
    QPushButton** button;
    const char* name;
    int left;
    void (Form1::*handler)();
  } cot[] = {
      {&cmdcotg, "cmdcotg", 4560, &Form1::cmdcotg_Click},
      {&cmdcotr, "cmdcotr", 5040, &Form1::cmdcotr_Click},
      {&cmdacot, "cmdacot", 5520, &Form1::cmdacot_Click},
  };
  // These buttons start at left 4560 twips, beyond the fixed window width of 3150, and take no
  // focus. The mode handlers still show and hide them along with their sets.
  for (const auto& c : cot) {
    *c.button = new QPushButton(this);
    (*c.button)->setObjectName(QString::fromLatin1(c.name));
    (*c.button)->setFocusPolicy(Qt::NoFocus);
    (*c.button)->setGeometry(twips(c.left, 3000, 400, 400));
    connect(*c.button, &QAbstractButton::clicked, this, c.handler);
  }
  cmdlog = key(QStringLiteral("cmdlog"), QStringLiteral("log"), Family::Function,
               twips(2160, 3000, 400, 400), QStringLiteral(" Logarithm to the base 10 "));
  Command3 = key(QStringLiteral("Command3"), QStringLiteral("ln"), Family::Function,
                 twips(2640, 3000, 400, 400), QStringLiteral(" Logarithm to the base e "));
  cmdfaktor = key(QStringLiteral("cmdfaktor"), QStringLiteral("n!"), Family::Function,
                  twips(1680, 3480, 400, 400), QStringLiteral(" Factorial "));
  cmdconv = key(QStringLiteral("cmdconv"), QStringLiteral("\u2194"), Family::Function,
                twips(600, 3000, 400, 400), QStringLiteral("Convert Deg to Rad and viceversa"));
  connect(cmdlog, &QAbstractButton::clicked, this, [this] { cmdlog_Click(); });
  connect(Command3, &QAbstractButton::clicked, this, [this] { Command3_Click(); });
  connect(cmdfaktor, &QAbstractButton::clicked, this, [this] { cmdfaktor_Click(); });
  connect(cmdconv, &QAbstractButton::clicked, this, [this] { cmdconv_Click(); });

  // Mode switches and their faces.
  const QSize modeSize = twips(0, 0, 600, 320).size();
  // Image1 and Image2 hold the Rad and Deg faces, and Image5 and Image6 the Inv faces for on and
  // off. The mode handlers copy their Picture onto cmddeg and cmdinv at each switch.
  Image1 = faceHolder(this, QStringLiteral("Image1"),
                      keyFace(QStringLiteral("Rad"), Family::Mode, modeSize));
  Image2 = faceHolder(this, QStringLiteral("Image2"),
                      keyFace(QStringLiteral("Deg"), Family::Mode, modeSize));
  Image5 = faceHolder(this, QStringLiteral("Image5"),
                      keyFace(QStringLiteral("Inv"), Family::ModeOn, modeSize));
  Image6 = faceHolder(this, QStringLiteral("Image6"),
                      keyFace(QStringLiteral("Inv"), Family::Mode, modeSize));
  cmddeg = key(QStringLiteral("cmddeg"), QString(), Family::Mode, twips(1680, 690, 600, 320),
               QStringLiteral(" Switch between Deg/Rad Mode "));
  // cmddeg starts with the Deg face, matching Check2, which Form_Load sets to checked.
  cmddeg->setPicture(Image2->Picture());
  cmdinv = key(QStringLiteral("cmdinv"), QString(), Family::Mode, twips(2450, 690, 600, 320),
               QStringLiteral(" Inverse Mode "));
  cmdinv->setPicture(Image6->Picture());
  connect(cmddeg, &QAbstractButton::clicked, this, [this] { cmddeg_Click(); });
  connect(cmdinv, &QAbstractButton::clicked, this, [this] { cmdinv_Click(); });
  // Check1 (inverse) and Check2 (degrees) are placed off-window and hidden. They only hold the
  // mode state read by degrees(), cmddeg_Click and cmdinv_Click.
  Check1 = new QCheckBox(QStringLiteral("inv"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check2 = new QCheckBox(QStringLiteral("deg"), this);
  Check2->setObjectName(QStringLiteral("Check2"));
  for (QCheckBox* c : {Check1, Check2}) {
    c->setGeometry(-2000, -2000, 60, 20);
    c->setFocusPolicy(Qt::NoFocus);
    c->hide();
  }

  // Memory row.
  const QSize memSize = twips(0, 0, 400, 320).size();
  // Image3 is the in-use MS face and Image4 the idle one. The memory handlers switch cmdMemory1
  // between them.
  Image3 = faceHolder(this, QStringLiteral("Image3"),
                      keyFace(QStringLiteral("MS"), Family::MemoryInUse, memSize));
  Image4 = faceHolder(this, QStringLiteral("Image4"),
                      keyFace(QStringLiteral("MS"), Family::Memory, memSize));
  cmdMemory1 = key(QStringLiteral("cmdMemory1"), QString(), Family::Memory,
                   twips(120, 690, 400, 320), QStringLiteral(" Add to memory "));
  cmdMemory1->setPicture(Image4->Picture());
  cmdMemory2 = key(QStringLiteral("cmdMemory2"), QStringLiteral("MR"), Family::Memory,
                   twips(600, 690, 400, 320), QStringLiteral(" Recall memory "));
  cmdMemory3 = key(QStringLiteral("cmdMemory3"), QStringLiteral("MC"), Family::Memory,
                   twips(1080, 690, 400, 320), QStringLiteral(" Clear memory "));
  connect(cmdMemory1, &QAbstractButton::clicked, this, [this] { cmdMemory1_Click(); });
  connect(cmdMemory2, &QAbstractButton::clicked, this, [this] { cmdMemory2_Click(); });
  connect(cmdMemory3, &QAbstractButton::clicked, this, [this] { cmdMemory3_Click(); });

  cmdcopy = key(QStringLiteral("cmdcopy"), QStringLiteral("Copy"), Family::Tool,
                twips(1680, 1080, 400, 400), QStringLiteral("Copy  Result "));
  cmdExit = key(QStringLiteral("cmdExit"), QStringLiteral("Exit"), Family::Exit,
                twips(1080, 3480, 400, 400), QStringLiteral(" Exit "));
  connect(cmdcopy, &QAbstractButton::clicked, this, [this] { cmdcopy_Click(); });
  connect(cmdExit, &QAbstractButton::clicked, this, [this] { cmdExit_Click(); });

  // Mode image buttons with their normal and pressed faces.
  const struct {
    Image** button;
    const char* name;
    const char* normal;
    const char* pressed;
    const char* caption;  // nullptr: the graph face
    QRect r;
    const char* tip;
    void (Form1::*handler)();
  } modes[] = {
      {&img, "img", "im1g", "im1gd", nullptr, twips(120, 3495, 420, 375), " Graph Mode ",
       &Form1::img_Click},
      {&imc, "imc", "im1c", "im1cd", "a+ib", twips(600, 3510, 420, 165), " Complex Mode ",
       &Form1::imc_Click},
      {&imev, "imev", "im1ev", "im1evd", "f(x)", twips(600, 3720, 420, 165), " Evaluator ",
       &Form1::imev_Click},
  };
  // Each mode button gets a normal and a pressed face holder. attachFaces links both to the
  // button, and resetFaces later restores the normal face.
  for (const auto& m : modes) {
    const auto face = [&m](FaceStyle s) {
      return m.caption ? keyFace(QString::fromLatin1(m.caption), Family::Function, m.r.size(), s)
                       : graphFace(m.r.size(), s);
    };
    Image* normal = faceHolder(this, QString::fromLatin1(m.normal), face(FaceStyle::Normal));
    Image* pressed = faceHolder(this, QString::fromLatin1(m.pressed), face(FaceStyle::Pressed));
    auto* b = new Image(QString::fromLatin1(m.name), this);
    b->setGeometry(m.r);
    b->setPicture(normal->Picture());
    b->setToolTip(QString::fromLatin1(m.tip));
    b->setCursor(Qt::PointingHandCursor);
    attachFaces(b, normal, pressed);
    connect(b, &Image::clicked, this, m.handler);
    *m.button = b;
  }

  // A move over the body or over these keys puts the normal faces back.
  connect(this, &SkinnedWindow::bodyMouseMoved, this, [this] { resetFaces(); });
  // Mouse moves over cmdconv, cmdExit and pi reach eventFilter, which restores the normal mode
  // faces just as a move over the body does.
  for (QWidget* b : {static_cast<QWidget*>(cmdconv), static_cast<QWidget*>(cmdExit),
                     static_cast<QWidget*>(pi)}) {
    b->setMouseTracking(true);
    b->installEventFilter(this);
  }
  // Raised after every other widget is created, so no key or strip can cover the indicator.
  Label2->raise();
}

// The engine lives in the form variables reached through Forms::vars, not in the window object.
keypad::KeypadEngine& Form1::engine() { return Forms::vars<Form1>().engine; }

void Form1::Form_Load() {
  // A second instance warns and ends the application before any setup runs.
  if (App::PrevInstance()) {
    MsgBox(App::title() + QStringLiteral(" is already running!"), vbExclamation,
           QStringLiteral("Orvalis Warning"));
    App::End();
    return;
  }
  Form_Activate();
  // Starts from the zero text. The degree direct set is shown and the radian and inverse sets
  // hidden, matching Check1 off and Check2 on.
  engine().entry().setText(keypad::KeypadEntry::zeroText());
  showEntry();
  for (QWidget* k : {static_cast<QWidget*>(cmdsing), static_cast<QWidget*>(cmdCosg),
                     static_cast<QWidget*>(cmdtang), static_cast<QWidget*>(cmdcotg)})
    k->show();
  for (QWidget* k : {static_cast<QWidget*>(cmdSinr), static_cast<QWidget*>(cmdcosr),
                     static_cast<QWidget*>(cmdtanr), static_cast<QWidget*>(cmdcotr),
                     static_cast<QWidget*>(cmdasin), static_cast<QWidget*>(cmdacos),
                     static_cast<QWidget*>(cmdatan), static_cast<QWidget*>(cmdacot)})
    k->hide();
  Check1->setChecked(false);
  Check2->setChecked(true);
  paintGradient();
}

void Form1::Form_Activate() {
  // The entry box is first in the focus order; it takes the keyboard.
  focusReadout();
}

bool Form1::event(QEvent* e) {
  // Every activation refocuses Readout, so keys typed afterwards reach the engine.
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return SkinnedWindow::event(e);
}

bool Form1::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Readout && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    Readout_KeyDown(k->key(), k->modifiers());
    // Keys are handled only through Readout_KeyDown. Returning false lets the event continue on to
    // the box.
    return false;  // the locked box gets the key too and ignores it
  }
  if (e->type() == QEvent::MouseMove) {
    // Moving over the indicator refreshes its tooltip; the other watched widgets reset the mode
    // faces.
    if (watched == Label2) Label2_MouseMove();
    else if (watched == cmdconv || watched == cmdExit || watched == pi) resetFaces();
  }
  return SkinnedWindow::eventFilter(watched, e);
}

// ---- engine keys ----------------------------------------------------------------

void Form1::showEntry() { Readout->setText(engine().text()); }

void Form1::focusReadout() { Readout->setFocus(Qt::OtherFocusReason); }

void Form1::Readout_Change() { Label4->setText(Readout->text()); }

void Form1::Number_Click(int Index) {
  // The digit comes from Label1's caption rather than directly from Index.
  engine().number(Label1[static_cast<size_t>(Index)]->text().toInt());
  showEntry();
  focusReadout();
}

void Form1::Decimal_Click() {
  engine().decimal();
  showEntry();
  focusReadout();
}

void Form1::cmdPlusMinus_Click() {
  // Focus returns only when plusMinus reports that the entry changed, though the display is
  // redrawn either way.
  const bool changed = engine().plusMinus();
  showEntry();
  if (changed) focusReadout();
}

void Form1::CancelEntry_Click() {
  engine().cancelEntry();
  showEntry();
  focusReadout();
}

void Form1::cmdClearAll_Click() {
  engine().clearAll();
  showEntry();
  focusReadout();
}

void Form1::cmdOver_Click() {
  engine().reciprocal();
  showEntry();
  focusReadout();
}

void Form1::pi_Click() {
  engine().pi();
  showEntry();
  focusReadout();
}

void Form1::Operator_Click(int Index) {
  engine().operatorKey(Index);
  showEntry();
  focusReadout();
}

void Form1::Readout_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift) {
  // A key the engine does not handle leaves both the display and the focus alone.
  if (!engine().keyDown(KeyCode, Shift)) return;
  showEntry();
  focusReadout();
}

// ---- scientific keys ------------------------------------------------------------

double Form1::factorial(std::int16_t n) { return keypad::factorial(n); }

bool Form1::degrees() const { return Check2->isChecked(); }

// With no result, the engine's value stays as it was, but the display is still redrawn and focus
// returned.
void Form1::applyFunction(const std::optional<QString>& result) {
  if (result) engine().setResult(*result);
  showEntry();
  focusReadout();
}

// The second argument of directTrig selects degrees (true) or radians (false). The argument is the
// text currently in Readout.
void Form1::cmdsing_Click() { applyFunction(keypad::directTrig(Trig::Sin, true, Readout->text())); }
void Form1::cmdSinr_Click() {
  applyFunction(keypad::directTrig(Trig::Sin, false, Readout->text()));
}
void Form1::cmdCosg_Click() { applyFunction(keypad::directTrig(Trig::Cos, true, Readout->text())); }
void Form1::cmdcosr_Click() {
  applyFunction(keypad::directTrig(Trig::Cos, false, Readout->text()));
}
void Form1::cmdtang_Click() { applyFunction(keypad::directTrig(Trig::Tan, true, Readout->text())); }
void Form1::cmdtanr_Click() {
  applyFunction(keypad::directTrig(Trig::Tan, false, Readout->text()));
}
void Form1::cmdcotg_Click() { applyFunction(keypad::directTrig(Trig::Cot, true, Readout->text())); }
void Form1::cmdcotr_Click() {
  applyFunction(keypad::directTrig(Trig::Cot, false, Readout->text()));
}

void Form1::inverseKey(int f) {
  // The inverse functions use the unit in force from Check2. inverseTrig also receives the address
  // of InverseArgument in the form variables.
  applyFunction(keypad::inverseTrig(static_cast<Trig>(f), degrees(), Readout->text(),
                                    &Forms::vars<Form1>().InverseArgument));
}

void Form1::cmdasin_Click() { inverseKey(static_cast<int>(Trig::Sin)); }
void Form1::cmdacos_Click() { inverseKey(static_cast<int>(Trig::Cos)); }
void Form1::cmdatan_Click() { inverseKey(static_cast<int>(Trig::Tan)); }
void Form1::cmdacot_Click() { inverseKey(static_cast<int>(Trig::Cot)); }
void Form1::cmdlog_Click() { applyFunction(keypad::log10Key(Readout->text())); }
void Form1::Command3_Click() { applyFunction(keypad::lnKey(Readout->text())); }
void Form1::cmdfaktor_Click() { applyFunction(keypad::factorialKey(Readout->text())); }
void Form1::cmdconv_Click() { applyFunction(keypad::convertKey(degrees(), Readout->text())); }

// Switches the unit only when inverse mode is off; with Check1 checked neither branch runs. From
// degrees, the first branch clears Check2, puts on the Rad face and swaps in the radian set; the
// second branch does the reverse.
void Form1::cmddeg_Click() {
  const std::array<QWidget*, 4> degreeSet = {cmdsing, cmdCosg, cmdtang, cmdcotg};
  const std::array<QWidget*, 4> radianSet = {cmdSinr, cmdcosr, cmdtanr, cmdcotr};
  if (!Check1->isChecked() && Check2->isChecked()) {
    Check2->setChecked(false);
    cmddeg->setPicture(Image1->Picture());
    for (QWidget* k : radianSet) k->show();
    for (QWidget* k : degreeSet) k->hide();
  } else if (!Check1->isChecked() && !Check2->isChecked()) {
    Check2->setChecked(true);
    cmddeg->setPicture(Image2->Picture());
    for (QWidget* k : degreeSet) k->show();
    for (QWidget* k : radianSet) k->hide();
  }
  focusReadout();
}

void Form1::cmdinv_Click() {
  const std::array<QWidget*, 4> inverseSet = {cmdatan, cmdasin, cmdacos, cmdacot};
  if (!Check1->isChecked()) {
    Check1->setChecked(true);
    cmdinv->setPicture(Image5->Picture());
    for (QWidget* k : {static_cast<QWidget*>(cmdsing), static_cast<QWidget*>(cmdSinr),
                       static_cast<QWidget*>(cmdCosg), static_cast<QWidget*>(cmdcosr),
                       static_cast<QWidget*>(cmdtang), static_cast<QWidget*>(cmdtanr),
                       static_cast<QWidget*>(cmdcotg), static_cast<QWidget*>(cmdcotr)})
      k->hide();
    for (QWidget* k : inverseSet) k->show();
    cmddeg->setEnabled(false);  // keeps showing the face of the unit in force
  } else {
    Check1->setChecked(false);
    cmdinv->setPicture(Image6->Picture());
    for (QWidget* k : inverseSet) k->hide();
    cmddeg->setEnabled(true);
    // Twice: the unit flips and flips back, showing the direct set of the unit in force.
    cmddeg_Click();
    cmddeg_Click();
  }
  focusReadout();
}

// ---- memory -----------------------------------------------------------------------

void Form1::setMemoryText(const QString& text) {
  // lblMemory1_Change runs only when the text really differs, as a change event would.
  const bool changed = lblMemory1->text() != text;
  lblMemory1->setText(text);
  if (changed) lblMemory1_Change();
}

void Form1::lblMemory1_Change() {
  cmdMemory1->setPicture(Image3->Picture());
  Label2->show();
}

void Form1::cmdMemory1_Click() {
  // The blink timer starts on every MS press, including presses that are then refused.
  Timer1->start(900);
  const QString entry = Readout->text();
  double v = 0;
  // Three refusals: the zero entry text, a text that is not a number, and a number equal to 0.
  // Only a nonzero number is stored.
  if (entry == keypad::KeypadEntry::zeroText() || entry == QLatin1String("0")) {
    MsgBox(QStringLiteral("Can't add null result."), vbInformation);
  } else if (!rt::TryToNumber(entry, &v)) {
    MsgBox(QStringLiteral("Invalid input."), vbInformation);
  } else if (v == 0) {
    // Zero is never stored: recall could not bring it back.
    MsgBox(QStringLiteral("Can't add null result."), vbInformation);
  } else {
    // The value is kept as a double; lblMemory1 gets its NumText, which marks memory use and
    // supplies the tooltip.
    Forms::vars<Form1>().memory = v;
    setMemoryText(rt::NumText(v));
    cmdMemory1->setPicture(Image3->Picture());
    Label2->show();
  }
  focusReadout();
}

void Form1::cmdMemory2_Click() {
  const QString m = lblMemory1->text();
  // Emptiness is judged from lblMemory1's text. The recalled value is the stored double, rendered
  // again with NumText.
  if (m == keypad::KeypadEntry::zeroText() || m == QLatin1String("0") || m.isEmpty()) {
    MsgBox(QStringLiteral("Memory is empty."), vbInformation);
  } else {
    engine().recall(rt::NumText(Forms::vars<Form1>().memory));
    showEntry();
  }
  focusReadout();
}

void Form1::cmdMemory3_Click() {
  Timer1->stop();
  // Memory returns to 0 and lblMemory1 to empty, which restores the idle face and hides the
  // indicator.
  Forms::vars<Form1>().memory = 0;
  setMemoryText(QString());
  cmdMemory1->setPicture(Image4->Picture());
  Label2->hide();
  focusReadout();
}

void Form1::setLabel2Color(const QColor& c) {
  label2Color_ = c;
  SetForeColor(Label2, c);
}

void Form1::Timer1_Timer() {
  const QColor yellow = rt::ColorFromBgr(kYellow);
  // Each 900 ms tick flips the colour. The comparison uses label2Color_, not the label's palette.
  setLabel2Color(label2Color_ == yellow ? rt::ColorFromBgr(kDarkBlue) : yellow);
}

// The tooltip shows the memory text, which is empty after a clear.
void Form1::Label2_MouseMove() { Label2->setToolTip(lblMemory1->text()); }

// ---- copy, Exit, modes ------------------------------------------------------------

void Form1::cmdcopy_Click() {
  // The clipboard is cleared, then given Readout's text, the entry the engine shows.
  desktop::clearClipboard();
  desktop::setClipboardText(Readout->text());
  focusReadout();
}

void Form1::cmdExit_Click() {
  // Reading Graph Mode's visibility loads it (hidden) when it is not loaded.
  if (Forms::get<frmFunc>().isVisible()) Forms::unload<Form1>();
  else App::End();
}

void Form1::resetFaces() {
  // Restores the normal faces of the three mode buttons after a move away from them.
  for (Image* b : {imc, img, imev}) showNormalFace(b);
}

void Form1::imc_Click() {
  // Each mode button hides this form and shows the form of its mode.
  Forms::hide<Form1>();
  Forms::show<frmComplex>();
}

void Form1::imev_Click() {
  Forms::hide<Form1>();
  Forms::show<frmTast>();
}

void Form1::img_Click() {
  Forms::hide<Form1>();
  Forms::show<frmFunc>();
}
