/*
 * Runs the complex-number calculator: four read-only operand boxes hold a, b, c and d, the real
 * and imaginary parts of a + ib and c + id, and a keypad types into whichever box is selected. Key
 * input goes through `entry` into the hidden Readout label, and Readout_Change copies it into the
 * selected box, whose textChanged signal refreshes the echo line above it. Operation keys and
 * popup-menu items all go through runCommand. It reads the four boxes and, on success, stores
 * ResultReal/ResultImaginary, then writes them to the hidden result boxes and the visible result
 * line. The selection lives in the hidden check boxes `marks_`, which share their index order with
 * `boxes_` and `selectors_`. A one-value complex memory, with a blinking "M" indicator, and the
 * mode images that switch to the other windows complete the window.
 */
#include "calculators/frmcomplex.h"

#include "calculators/form1.h"
#include "calculators/frmmenu.h"
#include "calculators/picturebutton.h"
#include "common/runtime.h"
#include "evaluator/frmtast.h"
#include "graph/frmfunc.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

// Places of the window design in twips (left, top, width, height) as pixels.
constexpr auto twips = &rt::TwipsRect;
constexpr auto keyFace = &drawKeyFace;

const QColor kDisplayColor = rt::ColorFromBgr(0x94BC9D);
const QColor kYellow = rt::ColorFromBgr(0xFFFF);
const QColor kDarkBlue = rt::ColorFromBgr(0xC00000);

// Accents of the key families.
const QColor kDigitAccent(70, 80, 150);
const QColor kOperatorAccent(125, 60, 170);
const QColor kFunctionAccent(30, 110, 130);
const QColor kClearAccent(170, 70, 40);
const QColor kMemoryAccent(165, 140, 20);
const QColor kSelectorAccent(40, 125, 70);

// Builds one operand or echo box. It is read-only, so text only arrives through setText, and mouse
// tracking is on so the event filter gets button-less MouseMove events for the live tooltips. The
// disabled style, using the background darkened by 135%, is what the c and d boxes show while
// ClearBlueLine has disabled them.
QLineEdit* makeBox(QWidget* parent, const char* name, QRect geometry, const QColor& background) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromUtf8(name));
  box->setGeometry(geometry);
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignCenter);
  box->setCursor(Qt::ArrowCursor);
  box->setContextMenuPolicy(Qt::NoContextMenu);
  box->setMouseTracking(true);
  box->setStyleSheet(
      QStringLiteral("QLineEdit { background: %1; color: black; border: 1px solid #203020; "
                     "padding: 0px; font-weight: bold; }"
                     "QLineEdit:disabled { background: %2; color: #505a50; }"
                     "QLineEdit:focus { border: 1px solid #ffff80; }")
          .arg(background.name(), background.darker(135).name()));
  return box;
}

}  // namespace

frmComplex::frmComplex() : SkinnedWindow(QStringLiteral("frmComplex")) {
  setWindowTitle(QStringLiteral("Orvalis - Complex"));
  // The window's size is fixed, matching the design's twip geometry converted to pixels.
  setFixedSize(rt::TwipsToPx(4305), rt::TwipsToPx(4380));

  // Edge strips of the skin, created first so that every other control lies on top.
  const struct {
    const char* name;
    QRect place;
  } strips[] = {{"Image7", twips(0, 0, 4470, 555)},
                {"Image9", twips(-120, 4200, 4470, 555)},
                {"Image10", twips(-120, 120, 555, 4470)},
                {"Image8", twips(3840, 195, 555, 4470)}};
  // The strips are created before everything else, so every later widget stacks above them. Being
  // transparent for mouse events, they never catch a click meant for a control underneath.
  for (const auto& s : strips) {
    auto* strip = new Image(QString::fromUtf8(s.name), this);
    strip->setGeometry(s.place);
    strip->setPicture(drawEdgeStrip(s.place.size()));
    strip->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  // Shows the formatted result line that rebuildResultLine writes; cmdcopy puts exactly this text
  // on the clipboard, and cmdMemory1 stores it.
  LabelRezultat = new QLabel(this);
  LabelRezultat->setObjectName(QStringLiteral("LabelRezultat"));
  LabelRezultat->setGeometry(twips(120, 120, 4050, 285));
  LabelRezultat->setAlignment(Qt::AlignCenter);
  LabelRezultat->setToolTip(QStringLiteral(" Result "));
  LabelRezultat->setMouseTracking(true);
  LabelRezultat->setStyleSheet(
      QStringLiteral("QLabel { background: %1; color: black; border: 1px solid #203020; "
                     "font-weight: bold; }")
          .arg(kDisplayColor.name()));

  // The memory indicator stays hidden until showMemory or lblMemory1_Change reveals it.
  // Timer1_Timer later swaps its stylesheet colour between yellow and dark blue.
  Label4 = new QLabel(QStringLiteral("M"), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setGeometry(twips(240, 177, 165, 195));
  Label4->setMouseTracking(true);
  QFont bold = Label4->font();
  bold.setBold(true);
  Label4->setFont(bold);
  Label4->setStyleSheet(
      QStringLiteral("QLabel { color: %1; background: transparent; }").arg(kDarkBlue.name()));
  Label4->hide();

  Label1c = makeBox(this, "Label1c", twips(120, 720, 1995, 285), kDisplayColor);
  Label2c = makeBox(this, "Label2c", twips(2100, 720, 2080, 285), kDisplayColor);
  txtCa = makeBox(this, "txtCa", twips(120, 1080, 1065, 285), kDisplayColor);
  txtCb = makeBox(this, "txtCb", twips(1080, 1080, 1065, 285), kDisplayColor);
  txtCc = makeBox(this, "txtCc", twips(2100, 1080, 1065, 285), kDisplayColor);
  txtCd = makeBox(this, "txtCd", twips(3120, 1080, 1065, 285), kDisplayColor);
  // The echo lines only display the two complex numbers, so they are kept out of the focus chain
  // and focus stays on an operand box.
  Label1c->setFocusPolicy(Qt::NoFocus);
  Label2c->setFocusPolicy(Qt::NoFocus);
  // Index 0..3 means a, b, c, d here, in marks_ and in selectors_. selectedBox and selectOperand
  // rely on that shared order.
  boxes_ = {txtCa, txtCb, txtCc, txtCd};
  // Key presses are only acted on for the four operand boxes. The other four widgets are watched
  // only for mouse moves that refresh their tooltips.
  for (QWidget* w : {static_cast<QWidget*>(txtCa), static_cast<QWidget*>(txtCb),
                     static_cast<QWidget*>(txtCc), static_cast<QWidget*>(txtCd),
                     static_cast<QWidget*>(Label1c), static_cast<QWidget*>(Label2c),
                     static_cast<QWidget*>(Label4), static_cast<QWidget*>(LabelRezultat)})
    w->installEventFilter(this);
  // Only a change to txtCa or txtCc puts the CALCULATE button's caption back to "CALCULATE !"
  // after CommandCalculate_Click set it to "Done". Changes to txtCb and txtCd only refresh the
  // echo.
  connect(txtCa, &QLineEdit::textChanged, this, [this] {
    CommandCalculate->setText(QStringLiteral("CALCULATE !"));
    echoComplex1();
  });
  connect(txtCb, &QLineEdit::textChanged, this, [this] { echoComplex1(); });
  connect(txtCc, &QLineEdit::textChanged, this, [this] {
    CommandCalculate->setText(QStringLiteral("CALCULATE !"));
    echoComplex2();
  });
  connect(txtCd, &QLineEdit::textChanged, this, [this] { echoComplex2(); });

  // Keys: name, place, caption of the face, accent, tooltip.
  const auto key = [this](const char* name, QRect place, const QString& caption,
                          const QColor& accent, const char* tip = nullptr) {
    auto* b = new PictureButton(QString::fromUtf8(name), this);
    b->setFocusPolicy(Qt::TabFocus);
    b->setGeometry(place);
    b->setPicture(keyFace(caption, FaceStyle::Normal, place.size(), accent));
    if (tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
  };
  const auto click = [this](PictureButton* b, void (frmComplex::*handler)()) {
    connect(b, &PictureButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  // The raw mouse button number is passed through, and each handler opens its popup menu only when
  // it equals 1.
  const auto mouseDown = [this](PictureButton* b, void (frmComplex::*handler)(int)) {
    connect(b, &PictureButton::mouseDown, this,
            [this, handler](int button) { (this->*handler)(button); });
  };

  cmdMemory1 = key("cmdMemory1", twips(360, 1560, 400, 320), QStringLiteral("M+"), kMemoryAccent);
  cmdMemory2 = key("cmdMemory2", twips(840, 1560, 400, 320), QStringLiteral("MR"), kMemoryAccent);
  cmdMemory3 = key("cmdMemory3", twips(1320, 1560, 400, 320), QStringLiteral("MC"), kMemoryAccent);
  click(cmdMemory1, &frmComplex::cmdMemory1_Click);
  // MR reacts on mouse-down and pops up a recall menu instead of acting on click.
  mouseDown(cmdMemory2, &frmComplex::cmdMemory2_MouseDown);
  click(cmdMemory3, &frmComplex::cmdMemory3_Click);

  const char* selectorNames[] = {"cmda", "cmdb", "cmdc", "cmdd"};
  const char* selectorTips[] = {" Real of Complex 1 ", " Imaginary of Complex1 ",
                                "  Real of Complex 2  ", "  Imaginary of Complex 2  "};
  const QRect selectorPlaces[] = {twips(2040, 1575, 400, 320), twips(2520, 1560, 400, 320),
                                  twips(3000, 1560, 400, 320), twips(3480, 1560, 400, 320)};
  const char* normalNames[] = {"Ima", "Imb", "Imc", "Imd"};
  const char* selectedNames[] = {"Imaa", "Imbb", "Imcc", "Imdd"};
  // For each selector, two hidden holder images keep the normal and selected faces, and
  // selectOperand copies the right one onto the key. Form_Load later puts the normal face back on
  // b, c and d, so only a looks selected.
  for (int i = 0; i < 4; ++i) {
    const QString letter(QChar(u'a' + i));
    const QSize sz = selectorPlaces[i].size();
    normalFaces_[i] = faceHolder(this, QString::fromUtf8(normalNames[i]),
                                 keyFace(letter, FaceStyle::Normal, sz, kSelectorAccent));
    selectedFaces_[i] =
        faceHolder(this, QString::fromUtf8(selectedNames[i]),
                   keyFace(letter, FaceStyle::Selected, sz, kSelectorAccent.lighter(130)));
    selectors_[i] =
        key(selectorNames[i], selectorPlaces[i], letter, kSelectorAccent, selectorTips[i]);
    selectors_[i]->setPicture(
        selectedFaces_[i]->Picture());  // all carry their selected face in the design
  }
  cmda = selectors_[0];
  cmdb = selectors_[1];
  cmdc = selectors_[2];
  cmdd = selectors_[3];
  click(cmda, &frmComplex::cmda_Click);
  click(cmdb, &frmComplex::cmdb_Click);
  click(cmdc, &frmComplex::cmdc_Click);
  click(cmdd, &frmComplex::cmdd_Click);

  for (int i = 0; i < 10; ++i) {
    // Digit 0 goes to row 3, column 0; digits 1..9 fill rows from the bottom up. For example i = 5
    // gives row 2 - 4/3 = 1 and column 4 % 3 = 1, placed at (840, 2400). i = 9 gives row 0, column
    // 2, placed at (1320, 1920), so 7 8 9 form the top row.
    const int row = i == 0 ? 3 : 2 - (i - 1) / 3, col = i == 0 ? 0 : (i - 1) % 3;
    Number[i] =
        key(QStringLiteral("Number_%1").arg(i).toUtf8().constData(),
            twips(360 + 480 * col, 1920 + 480 * row, 400, 400), QString::number(i), kDigitAccent);
    connect(Number[i], &PictureButton::clicked, this, [this, i] { Number_Click(i); });
  }
  // The decimal key's caption follows the decimal sign that rt::decimalSign returns rather than a
  // fixed dot.
  Decimal = key("Decimal", twips(840, 3360, 400, 400), QString(rt::decimalSign()), kDigitAccent);
  cmdPlusMinus =
      key("cmdPlusMinus", twips(1320, 3360, 400, 400), QStringLiteral("\u00B1"), kDigitAccent);
  click(Decimal, &frmComplex::Decimal_Click);
  click(cmdPlusMinus, &frmComplex::cmdPlusMinus_Click);

  cmdconv = key("cmdconv", twips(2040, 1920, 400, 400), QStringLiteral("\u21C4"), kFunctionAccent,
                " Replace/Swap");
  cmdcopy = key("cmdcopy", twips(2520, 1920, 400, 400), QStringLiteral("Copy"), kFunctionAccent,
                "Copy  Result ");
  cmdClearAll = key("cmdClearAll", twips(3000, 1920, 400, 400), QStringLiteral("C"), kClearAccent,
                    " Clear All ");
  CancelEntry = key("CancelEntry", twips(3480, 1920, 400, 400), QStringLiteral("CE"), kClearAccent,
                    " Clear Last Entry ");
  // cmdconv pops up the menu that holds Replace1, Replace2 and Swap.
  mouseDown(cmdconv, &frmComplex::cmdconv_MouseDown);
  click(cmdcopy, &frmComplex::cmdcopy_Click);
  click(cmdClearAll, &frmComplex::cmdClearAll_Click);
  click(CancelEntry, &frmComplex::CancelEntry_Click);

  cmdzbir = key("cmdzbir", twips(2040, 2400, 400, 400), QStringLiteral("+"), kOperatorAccent);
  cmdrazlika =
      key("cmdrazlika", twips(2520, 2400, 400, 400), QStringLiteral("\u2212"), kOperatorAccent);
  cmdmnozenje =
      key("cmdmnozenje", twips(3000, 2400, 400, 400), QStringLiteral("\u00D7"), kOperatorAccent);
  cmddeljenje =
      key("cmddeljenje", twips(3480, 2400, 400, 400), QStringLiteral("\u00F7"), kOperatorAccent);
  click(cmdzbir, &frmComplex::cmdzbir_Click);
  click(cmdrazlika, &frmComplex::cmdrazlika_Click);
  click(cmdmnozenje, &frmComplex::cmdmnozenje_Click);
  click(cmddeljenje, &frmComplex::cmddeljenje_Click);

  cmdOver = key("cmdOver", twips(2040, 2880, 400, 400), QStringLiteral("1/z"), kFunctionAccent,
                " 1 / ( A + i B ) ");
  cmdSin = key("cmdSin", twips(2520, 2895, 400, 400), QStringLiteral("sin"), kFunctionAccent,
               " Sinus of Complex ( A + i B ) ");
  cmdCos = key("cmdCos", twips(3000, 2880, 400, 400), QStringLiteral("cos"), kFunctionAccent);
  cmdtang = key("cmdtang", twips(3480, 2880, 400, 400), QStringLiteral("tan"), kFunctionAccent);
  // Despite the member's name, this key runs the Magnitude command.
  pi = key("pi", twips(2040, 3360, 400, 400), QStringLiteral("|z|"), kFunctionAccent,
           " Magnitude of ( A + i B ) ");
  cmdSinh = key("cmdSinh", twips(2520, 3360, 400, 400), QStringLiteral("sinh"), kFunctionAccent);
  cmdCosh = key("cmdCosh", twips(3000, 3360, 400, 400), QStringLiteral("cosh"), kFunctionAccent);
  cmdTanh = key("cmdTanh", twips(3480, 3360, 400, 400), QStringLiteral("tanh"), kFunctionAccent);
  click(cmdOver, &frmComplex::cmdOver_Click);
  click(cmdSin, &frmComplex::cmdSin_Click);
  click(cmdCos, &frmComplex::cmdCos_Click);
  click(cmdtang, &frmComplex::cmdtang_Click);
  click(pi, &frmComplex::pi_Click);
  click(cmdSinh, &frmComplex::cmdSinh_Click);
  click(cmdCosh, &frmComplex::cmdCosh_Click);
  click(cmdTanh, &frmComplex::cmdTanh_Click);

  cmdExit = key("cmdExit", twips(1320, 3840, 400, 400), QStringLiteral("Off"),
                kClearAccent.darker(120), " Exit ");
  cmdExp = key("cmdExp", twips(2040, 3855, 400, 400), QStringLiteral("z^w"), kOperatorAccent,
               " ( A + i B )^( C + i D ) ");
  cmde = key("cmde", twips(2520, 3840, 400, 400), QStringLiteral("e^z"), kFunctionAccent,
             " e^( A + i B ) ");
  cmdlog = key("cmdlog", twips(3015, 3840, 400, 400), QStringLiteral("log"), kFunctionAccent,
               " Log (A+iB) to the base e or (C+iD) ");
  Command1 = key("Command1", twips(3480, 3840, 400, 400), QStringLiteral("arg"), kFunctionAccent,
                 " Argument of (A + i B)");
  click(cmdExit, &frmComplex::cmdExit_Click);
  click(cmdExp, &frmComplex::cmdExp_Click);
  click(cmde, &frmComplex::cmde_Click);
  // The log and argument keys offer their variants through popup menus, so they are wired to
  // mouse-down, not to click.
  mouseDown(cmdlog, &frmComplex::cmdlog_MouseDown);
  mouseDown(Command1, &frmComplex::Command1_MouseDown);

  // Mode image buttons with their normal and pressed faces, as on the keypad
  // calculator: Graph Mode's curve, "123" for the keypad, "f(x)" for the Evaluator.
  const auto modeButton = [this](const char* name, QRect place, const char* tip,
                                 const KeyLook& look, const char* normalName,
                                 const char* pressedName) {
    auto* im = new Image(QString::fromUtf8(name), this);
    im->setGeometry(place);
    im->setToolTip(QString::fromUtf8(tip));
    Image* normal = faceHolder(this, QString::fromUtf8(normalName),
                               drawKey(look, FaceStyle::Normal, place.size()));
    Image* pressed = faceHolder(this, QString::fromUtf8(pressedName),
                                drawKey(look, FaceStyle::Pressed, place.size()));
    im->setPicture(normal->Picture());
    attachFaces(im, normal, pressed);
    return im;
  };
  img = modeButton("img", twips(360, 3840, 420, 375), " Graph Mode ",
                   {KeyFamily::Function, KeyIcon::Graph}, "im1gg", "im1gd");
  Image11 = modeButton("Image11", twips(840, 3840, 420, 165), " Advanced Mode ",
                       {KeyFamily::Function, "123"}, "im1cg", "im1cd");
  imev = modeButton("imev", twips(840, 4050, 420, 165), " Evaluator ",
                    {KeyFamily::Function, "f(x)"}, "im1evg", "im1evd");
  connect(img, &Image::clicked, this, &frmComplex::img_Click);
  connect(Image11, &Image::clicked, this, &frmComplex::Image11_Click);
  connect(imev, &Image::clicked, this, &frmComplex::imev_Click);

  // Hidden state.
  Readout = hiddenControl(new QLabel(this), QStringLiteral("Readout"));
  const char* markNames[] = {"checka", "checkb", "checkc", "checkd"};
  for (int i = 0; i < 4; ++i) {
    marks_[i] = hiddenControl(new QCheckBox(this), QString::fromUtf8(markNames[i]));
    marks_[i]->setChecked(i == 0);
  }
  checka = marks_[0];
  checkb = marks_[1];
  checkc = marks_[2];
  checkd = marks_[3];
  // These digit labels are created hidden and kept in no member.
  for (int i = 0; i < 10; ++i) {
    hiddenControl(new QLabel(QString::number(i), this), QStringLiteral("Label1_%1").arg(i));
  }
  lblMemory1 = hiddenControl(new QLabel(this), QStringLiteral("lblMemory1"));
  // These two hidden boxes mirror the memory's real and imaginary texts whenever showMemory runs.
  txtmemoryReal = hiddenControl(new QLineEdit(this), QStringLiteral("txtmemoryReal"));
  txtmemoryImaginar = hiddenControl(new QLineEdit(this), QStringLiteral("txtmemoryImaginar"));
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, &frmComplex::Timer1_Timer);

  // The hidden combo's current item is what UpdateDisplay and CommandCalculate_Click look up. Runs
  // started by the keys therefore still refresh the display according to this item, not the
  // command just run.
  ComboFunction = hiddenControl(new QComboBox(this), QStringLiteral("ComboFunction"));
  CommandCalculate = hiddenControl(new QPushButton(QStringLiteral("CALCULATE !"), this),
                                   QStringLiteral("CommandCalculate"));
  connect(CommandCalculate, &QPushButton::clicked, this, &frmComplex::CommandCalculate_Click);
  TextResultReal =
      hiddenControl(new QLineEdit(QStringLiteral("0"), this), QStringLiteral("TextResultReal"));
  TextResultImaginary = hiddenControl(new QLineEdit(QStringLiteral("0"), this),
                                      QStringLiteral("TextResultImaginary"));
  // cmdLn is never shown; the first log menu item reaches its handler through logaritmi1.
  cmdLn = new PictureButton(QStringLiteral("cmdLn"), this);
  cmdLn->setToolTip(QStringLiteral(" log ( A + i B ) "));
  cmdLn->hide();
  click(cmdLn, &frmComplex::cmdLn_Click);

  // Image3 holds the "memory in use" face of M+ and Image4 the plain one; showMemory chooses
  // between them.
  const QSize memorySize = cmdMemory1->size();
  Image3 =
      faceHolder(this, QStringLiteral("Image3"),
                 keyFace(QStringLiteral("M+"), FaceStyle::Selected, memorySize, kMemoryAccent));
  Image4 = faceHolder(this, QStringLiteral("Image4"),
                      keyFace(QStringLiteral("M+"), FaceStyle::Normal, memorySize, kMemoryAccent));
  cmdMemory1->setPicture(Image4->Picture());

  // The first operand box leads the focus order; the selector and the keys follow.
  setTabOrder(txtCa, txtCb);
  setTabOrder(txtCb, txtCc);
  setTabOrder(txtCc, txtCd);
  txtCa->setFocus();
}

// Expects the constructor's widgets. Its setReadout call writes the zero text into the selected
// box, and each box setText then refreshes the matching echo line.
void frmComplex::Form_Load() {
  for (int i = 1; i < 4; ++i) selectors_[i]->setPicture(normalFaces_[i]->Picture());
  ComboFunction->addItems(ComboFunctionItems());
  ComboFunction->setCurrentIndex(0);
  // Copies the current ResultReal/ResultImaginary into the hidden result boxes before any
  // calculation has run.
  writeResultBoxes();
  setReadout(keypad::KeypadEntry::zeroText());
  for (QLineEdit* box : {txtCa, txtCb, txtCd, txtCc}) box->setText(keypad::KeypadEntry::zeroText());
  paintGradient();
}

// ---- operands, selection and the keypad ----------------------------------------

QLineEdit* frmComplex::selectedBox() const {
  // Returns nullptr when no mark is checked. selectOperand and the constructor always leave
  // exactly one checked.
  for (int i = 0; i < 4; ++i)
    if (marks_[i]->isChecked()) return boxes_[i];
  return nullptr;
}

// Nowhere never moves focus. SelectedAOrB moves it only when a or b is selected, so a unary
// operation run while c is selected leaves focus where it was. A disabled c or d box is skipped in
// every scope.
void frmComplex::focusSelected(FocusTo scope) {
  if (scope == FocusTo::Nowhere) return;
  QLineEdit* box = selectedBox();
  if (!box || (scope == FocusTo::SelectedAOrB && box != txtCa && box != txtCb)) return;
  if (box->isEnabled()) box->setFocus();
}

// When the text has not changed, nothing is copied, so the selected box keeps whatever it holds
// even if that differs from Readout.
void frmComplex::setReadout(const QString& text) {
  if (Readout->text() == text) return;
  Readout->setText(text);
  Readout_Change();
}

void frmComplex::Readout_Change() {
  // Writing the box fires its textChanged connection, which refreshes the echo line and may reset
  // the CALCULATE caption.
  if (QLineEdit* box = selectedBox()) box->setText(Readout->text());
}

void frmComplex::selectOperand(int index) {
  // The marks are switched before CancelEntry_Click runs, so the cleared entry lands in the newly
  // selected box, not in the old one.
  for (int i = 0; i < 4; ++i) marks_[i]->setChecked(i == index);
  for (int i = 0; i < 4; ++i)
    selectors_[i]->setPicture((i == index ? selectedFaces_ : normalFaces_)[i]->Picture());
  CancelEntry_Click();
  // Selecting c or d re-enables the second number's widgets, which ClearBlueLine may have
  // disabled. Without this, the focus call below would land on a disabled box.
  if (index >= 2) ResetChartAndBlueLine();
  boxes_[index]->setFocus();
}

void frmComplex::cmda_Click() { selectOperand(0); }
void frmComplex::cmdb_Click() { selectOperand(1); }
void frmComplex::cmdc_Click() { selectOperand(2); }
void frmComplex::cmdd_Click() { selectOperand(3); }

void frmComplex::Number_Click(int Index) {
  // When the entry refuses the digit, the readout and focus stay as they were.
  if (!entry.digit(Index)) return;
  setReadout(entry.text());
  focusSelected();
}

void frmComplex::Decimal_Click() {
  entry.decimal();
  setReadout(entry.text());
  focusSelected();
}

void frmComplex::cmdPlusMinus_Click() {
  const bool negated = entry.plusMinus();
  setReadout(entry.text());
  // Focus returns to the operand box only when plusMinus reports that the sign was applied.
  if (negated) focusSelected();
}

void frmComplex::CancelEntry_Click() {
  entry.cancelEntry();
  setReadout(entry.text());
  focusSelected();
}

void frmComplex::echoComplex1() {
  // When ComplexEcho gives no text, the echo line keeps its previous text.
  if (auto echo = ComplexEcho(txtCa->text(), txtCb->text())) Label1c->setText(*echo);
}

void frmComplex::echoComplex2() {
  if (auto echo = ComplexEcho(txtCc->text(), txtCd->text())) Label2c->setText(*echo);
}

ComplexOperands frmComplex::operands() const {
  // All four boxes are parsed on every call, so an operation always uses what the boxes show at
  // that moment, including parts it does not need.
  return {keypad::KeypadEntry::read(txtCa->text()), keypad::KeypadEntry::read(txtCb->text()),
          keypad::KeypadEntry::read(txtCc->text()), keypad::KeypadEntry::read(txtCd->text())};
}

// Returns true when the key was handled; eventFilter ignores the result. A to D and Delete work
// with any modifier. Digits, the decimal sign and the four operators count only when they come
// from the numeric keypad.
bool frmComplex::operandKey(int key, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_A: cmda_Click(); return true;
    case Qt::Key_B: cmdb_Click(); return true;
    case Qt::Key_C: cmdc_Click(); return true;
    case Qt::Key_D: cmdd_Click(); return true;
    case Qt::Key_Delete: cmdClearAll_Click(); return true;
    default: break;
  }
  if (!(modifiers & Qt::KeypadModifier))
    return false;  // the main keyboard's digits and signs do nothing
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    Number_Click(key - Qt::Key_0);
    return true;
  }
  switch (key) {
    case Qt::Key_Period:
    case Qt::Key_Comma: Decimal_Click(); return true;
    case Qt::Key_Plus: cmdzbir_Click(); return true;
    case Qt::Key_Minus: cmdrazlika_Click(); return true;
    case Qt::Key_Asterisk: cmdmnozenje_Click(); return true;
    case Qt::Key_Slash: cmddeljenje_Click(); return true;
    default: return false;
  }
}

bool frmComplex::eventFilter(QObject* watched, QEvent* e) {
  // Only key presses on the four operand boxes reach operandKey; key presses on the echo and
  // result labels are ignored.
  if (e->type() == QEvent::KeyPress) {
    for (QLineEdit* box : boxes_)
      if (watched == box) {
        auto* ke = static_cast<QKeyEvent*>(e);
        operandKey(ke->key(), ke->modifiers());
        break;  // the box still receives the key; being read-only it types nothing
      }
  } else if (e->type() == QEvent::MouseMove) {
    // Live tooltips.
    if (watched == LabelRezultat) LabelRezultat->setToolTip(LabelRezultat->text());
    else if (watched == Label4) Label4->setToolTip(lblMemory1->text());
    else {
      const struct {
        QLineEdit* box;
        const char* prefix;
      } tips[] = {{txtCa, "a = "}, {txtCb, "b = "},        {txtCc, "c = "},
                  {txtCd, "d = "}, {Label1c, "a + ib = "}, {Label2c, "c + id = "}};
      for (const auto& t : tips)
        if (watched == t.box) t.box->setToolTip(QString::fromUtf8(t.prefix) + t.box->text());
    }
  }
  // Every event still goes on to the base class, so nothing here is consumed.
  return SkinnedWindow::eventFilter(watched, e);
}

// ---- Clear All, copy, memory --------------------------------------------------

void frmComplex::cmdClearAll_Click() {
  // Clears the entry and puts the same readout text into all four boxes.
  // ResultReal/ResultImaginary and the hidden result boxes keep their values; only the visible
  // result line is emptied.
  entry.clear();
  setReadout(entry.text());
  for (QLineEdit* box : {txtCa, txtCb, txtCc, txtCd}) box->setText(Readout->text());
  LabelRezultat->clear();
  focusSelected();
}

void frmComplex::cmdcopy_Click() {
  // Copies the result line exactly as displayed, not the separate real and imaginary numbers.
  desktop::clearClipboard();
  desktop::setClipboardText(LabelRezultat->text());
  focusSelected();
}

void frmComplex::setMemoryText(const QString& text) {
  // lblMemory1_Change runs only when the indicator text really changes.
  if (lblMemory1->text() == text) return;
  lblMemory1->setText(text);
  lblMemory1_Change();
}

void frmComplex::lblMemory1_Change() {
  // This always shows the "held" face and the indicator. showMemory corrects both right after its
  // setMemoryText call, so that order is needed for an empty memory to hide the "M" again.
  cmdMemory1->setPicture(Image3->Picture());
  Label4->show();
}

void frmComplex::showMemory() {
  txtmemoryReal->setText(memory.realText());
  txtmemoryImaginar->setText(memory.imaginaryText());
  setMemoryText(memory.indicator());
  const bool held = !memory.isEmpty();
  cmdMemory1->setPicture((held ? Image3 : Image4)->Picture());
  Label4->setVisible(held);
}

void frmComplex::cmdMemory1_Click() {
  // The 900 ms blink starts before the store is tried and keeps running even when store refuses
  // the result. In that case showMemory hides Label4, so the blinking cannot be seen.
  Timer1->start(900);
  const QString line = LabelRezultat->text();
  // store gets the displayed line plus both hidden parts, and its outcome picks the message.
  // Whatever the outcome, showMemory then syncs the mirrors, the indicator and the M+ face.
  switch (memory.store(line, TextResultReal->text(), TextResultImaginary->text())) {
    case ComplexMemory::Store::Stored: break;
    case ComplexMemory::Store::NullResult:
      MsgBox(QStringLiteral("Can't add null result."), vbInformation);
      break;
    case ComplexMemory::Store::NoResult:
      MsgBox(QStringLiteral("Perform some calculations first."), vbInformation);
      break;
  }
  showMemory();
}

void frmComplex::Timer1_Timer() {
  // Each timeout flips the flag, so the "M" alternates colours every 900 ms.
  blinkYellow_ = !blinkYellow_;
  Label4->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }")
                            .arg((blinkYellow_ ? kYellow : kDarkBlue).name()));
}

void frmComplex::cmdMemory3_Click() {
  // Stopping the timer does not reset the colour, so Label4 keeps whichever colour the last tick
  // set.
  Timer1->stop();
  memory.clear();
  showMemory();
}

void frmComplex::cmdMemory2_MouseDown(int Button) {
  // Only button 1 opens the recall menu. The key's pressed look is then released by hand, because
  // the popup, not a click, ends the press.
  if (Button != 1) return;
  frmmenu::PopupMenu(menuHolder().mnumemR, QCursor::pos());
  cmdMemory2->setDown(false);
}

frmmenu& frmComplex::menuHolder() {
  // Hooks the shared menu window's actions to this window's procedures each time a menu opens.
  // Qt::UniqueConnection keeps repeated calls from stacking connections, so each action runs its
  // procedure once.
  frmmenu& m = Forms::get<frmmenu>();
  const std::pair<QAction*, void (frmComplex::*)()> items[] = {
      {m.mnur1, &frmComplex::Replace1},     {m.mnur2, &frmComplex::Replace2},
      {m.mnuswap, &frmComplex::Swap},       {m.mnulog1, &frmComplex::logaritmi1},
      {m.mnulog2, &frmComplex::logaritmi2}, {m.mnuasA, &frmComplex::MemorijaA},
      {m.mnuasC, &frmComplex::MemorijaC},   {m.mnugrad, &frmComplex::argrad},
      {m.mnugdeg, &frmComplex::argdeg},
  };
  for (const auto& [item, procedure] : items)
    connect(item, &QAction::triggered, this, procedure, Qt::UniqueConnection);
  return m;
}

void frmComplex::recallInto(QLineEdit* echo, QLineEdit* realBox, QLineEdit* imaginaryBox) {
  // An empty memory only shows a message and leaves all boxes untouched.
  if (memory.isEmpty()) {
    MsgBox(QStringLiteral("Memory is empty."), vbInformation);
    return;
  }
  // The boxes are written directly, not through setReadout, so Readout keeps its old text. Their
  // textChanged signals then refresh the echo, so the echo line ends with ComplexEcho's text
  // whenever it yields one.
  echo->setText(memory.text());
  realBox->setText(memory.realText());
  imaginaryBox->setText(memory.imaginaryText());
  entry.EntryState = keypad::EntryKind::Nums;
}

void frmComplex::MemorijaA() { recallInto(Label1c, txtCa, txtCb); }
void frmComplex::MemorijaC() { recallInto(Label2c, txtCc, txtCd); }

// ---- replace and swap ---------------------------------------------------------

void frmComplex::cmdconv_MouseDown(int Button) {
  // Any mouse button returns focus to the selected box; only button 1 opens the Replace/Swap menu.
  if (Button == 1) {
    frmmenu::PopupMenu(menuHolder().mnumenu, QCursor::pos());
    cmdconv->setDown(false);
  }
  focusSelected();
}

void frmComplex::replaceInto(QLineEdit* realBox, QLineEdit* imaginaryBox) {
  const std::optional<ComplexResult> r =
      RoundedResult(TextResultReal->text(), TextResultImaginary->text());
  if (!r) return;
  realBox->setText(rt::NumText(r->re));
  imaginaryBox->setText(rt::NumText(r->im));
  // The result numbers are unchanged here; the call rebuilds the boxes and line from
  // ResultReal/ResultImaginary.
  PutTextInChart();
}

void frmComplex::Replace1() { replaceInto(txtCa, txtCb); }
void frmComplex::Replace2() { replaceInto(txtCc, txtCd); }

void frmComplex::Swap() {
  // a and b are read before being overwritten, which makes the swap work. Every value goes through
  // read and NumText, so the boxes end up in NumText's formatting, not the typed form.
  const double ta = keypad::KeypadEntry::read(txtCa->text()),
               tb = keypad::KeypadEntry::read(txtCb->text());
  txtCa->setText(rt::NumText(keypad::KeypadEntry::read(txtCc->text())));
  txtCb->setText(rt::NumText(keypad::KeypadEntry::read(txtCd->text())));
  txtCc->setText(rt::NumText(ta));
  txtCd->setText(rt::NumText(tb));
  PutTextInChart();
}

// ---- operations and the result line --------------------------------------------

void frmComplex::ClearBlueLine() {
  // The second number's widgets keep their text but become dimmed and unfocusable while a
  // one-operand command's result is shown.
  txtCc->setEnabled(false);
  txtCd->setEnabled(false);
  Label2c->setEnabled(false);
}

void frmComplex::ResetChartAndBlueLine() {
  txtCc->setEnabled(true);
  txtCd->setEnabled(true);
  Label2c->setEnabled(true);
}

void frmComplex::writeResultBoxes() {
  TextResultReal->setText(rt::NumText(ResultReal));
  TextResultImaginary->setText(rt::NumText(ResultImaginary));
}

void frmComplex::rebuildResultLine() {
  // An over-long result only triggers a hint message; the line is still written.
  if (ComplexResultTooLong(ResultReal, ResultImaginary)) MsgBox(ComplexResultTooLongHint());
  LabelRezultat->setText(ComplexResultLine(ResultReal, ResultImaginary));
}

// The result line is rebuilt every time, even when its text stays the same.
void frmComplex::PutTextInChart() {
  writeResultBoxes();
  rebuildResultLine();
}

// Does the same as PutTextInChart; UpdateDisplay differs only in calling ClearBlueLine first.
void frmComplex::PutTextInChartWithoutComplex2() { PutTextInChart(); }

void frmComplex::UpdateDisplay() {
  const auto cmd = CommandOfItem(ComboFunction->currentText());
  // An item with no matching command updates nothing, not even the hidden result boxes.
  if (!cmd) return;
  if (UsesComplex2(*cmd)) {
    PutTextInChart();
  } else {
    ClearBlueLine();
    PutTextInChartWithoutComplex2();
  }
}

void frmComplex::runCommand(ComplexCommand cmd, FocusTo focus) {
  // The second number's widgets are enabled or disabled before the command runs, so they change
  // state even when the command fails.
  if (UsesComplex2(cmd)) ResetChartAndBlueLine();
  else ClearBlueLine();
  // Working on copies means a failing command leaves ResultReal/ResultImaginary and the display as
  // they were and does not move focus.
  double re = ResultReal, im = ResultImaginary;
  if (!RunComplexCommand(cmd, CheckWording::Buttons, operands(), re, im)) return;
  ResultReal = re;
  ResultImaginary = im;
  UpdateDisplay();
  focusSelected(focus);
}

// Two-operand keys return focus to any selected box. The one-operand keys below use SelectedAOrB,
// and the menu-driven ones leave focus alone.
void frmComplex::cmdzbir_Click() { runCommand(ComplexCommand::Add, FocusTo::Selected); }
void frmComplex::cmdrazlika_Click() { runCommand(ComplexCommand::Sub, FocusTo::Selected); }
void frmComplex::cmdmnozenje_Click() { runCommand(ComplexCommand::Mul, FocusTo::Selected); }
void frmComplex::cmddeljenje_Click() { runCommand(ComplexCommand::Div, FocusTo::Selected); }
void frmComplex::cmdExp_Click() { runCommand(ComplexCommand::Power, FocusTo::Selected); }
void frmComplex::cmde_Click() { runCommand(ComplexCommand::Exp, FocusTo::SelectedAOrB); }
void frmComplex::cmdOver_Click() { runCommand(ComplexCommand::Reciprocal, FocusTo::SelectedAOrB); }
void frmComplex::cmdSin_Click() { runCommand(ComplexCommand::Sin, FocusTo::SelectedAOrB); }
void frmComplex::cmdCos_Click() { runCommand(ComplexCommand::Cos, FocusTo::SelectedAOrB); }
void frmComplex::cmdtang_Click() { runCommand(ComplexCommand::Tan, FocusTo::SelectedAOrB); }
void frmComplex::cmdSinh_Click() { runCommand(ComplexCommand::Sinh, FocusTo::SelectedAOrB); }
void frmComplex::cmdCosh_Click() { runCommand(ComplexCommand::Cosh, FocusTo::SelectedAOrB); }
void frmComplex::cmdTanh_Click() { runCommand(ComplexCommand::Tanh, FocusTo::SelectedAOrB); }
void frmComplex::pi_Click() { runCommand(ComplexCommand::Magnitude, FocusTo::SelectedAOrB); }
void frmComplex::cmdLn_Click() { runCommand(ComplexCommand::Ln, FocusTo::Nowhere); }
void frmComplex::logaritmi1() { cmdLn_Click(); }
void frmComplex::logaritmi2() { runCommand(ComplexCommand::LogBase, FocusTo::Nowhere); }
void frmComplex::argrad() { runCommand(ComplexCommand::ArgRad, FocusTo::Nowhere); }
void frmComplex::argdeg() { runCommand(ComplexCommand::ArgDeg, FocusTo::Nowhere); }

void frmComplex::cmdlog_MouseDown(int Button) {
  if (Button == 1) {
    // Only button 1 opens the log menu; focus returns to the selected box for any button.
    frmmenu::PopupMenu(menuHolder().mnulog, QCursor::pos());
    cmdlog->setDown(false);
  }
  focusSelected();
}

void frmComplex::Command1_MouseDown(int Button) {
  if (Button == 1) {
    frmmenu::PopupMenu(menuHolder().mnuraddeg, QCursor::pos());
    Command1->setDown(false);
  }
  // Unlike the log key, focus returns only when a or b is selected.
  focusSelected(FocusTo::SelectedAOrB);
}

void frmComplex::CommandCalculate_Click() {
  // The caption turns to "Done" before the command runs, so it reads "Done" even when the command
  // fails. The second number is re-enabled in all cases, and a failure leaves it enabled.
  CommandCalculate->setText(QStringLiteral("Done"));
  ResetChartAndBlueLine();
  // When the combo item maps to no command, nothing is computed, and UpdateDisplay then finds the
  // same missing command and does nothing.
  if (const auto cmd = CommandOfItem(ComboFunction->currentText())) {
    double re = ResultReal, im = ResultImaginary;
    if (!RunComplexCommand(*cmd, CheckWording::Calculate, operands(), re, im)) return;
    ResultReal = re;
    ResultImaginary = im;
  }
  UpdateDisplay();
}

// ---- leaving ----------------------------------------------------------------------

void frmComplex::cmdExit_Click() { App::End(); }

void frmComplex::Image11_Click() {
  // The keypad calculator is shown before this window unloads.
  Forms::show<Form1>();
  Forms::unload<frmComplex>();
}

void frmComplex::imev_Click() {
  Forms::show<frmTast>();
  Forms::unload<frmComplex>();
}

void frmComplex::img_Click() {
  // Here this window unloads before Graph Mode is shown, the reverse of the other two mode
  // buttons.
  Forms::unload<frmComplex>();
  Forms::show<frmFunc>();
}
