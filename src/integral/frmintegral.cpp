/*
 * Builds and runs the Integral/Derivative window: a white panel of formula, range and point boxes
 * with image buttons, a preview area beneath, and hidden buttons and boxes that hold working
 * values. A calculation copies its formula into Text13, normalises it there, evaluates it with
 * evaluator1_ through the integral functions and shows the answer in its result box. Preview
 * points from the evaluator are drawn into preview_, which paintEvent lays over the background.
 * The tangent service chains the hidden steps, and the event filter turns clicks and Enter
 * releases in the boxes into commands.
 */
#include "integral/frmintegral.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <cmath>

#include "common/runtime.h"
#include "evaluator/frmtast.h"
#include "formula/engine.h"
#include "formula/formulalength.h"
#include "graph/frmfunc.h"
#include "graph/frmzoom.h"
#include "integral/integralcalc.h"
#include "platform/desktop.h"
#include "platform/msgbox.h"
#include "shell/textbox.h"

namespace {

// Places of the window design, in twips.
constexpr auto place = &rt::TwipsRect;

// Colour numbers in BGR order, converted once.
const QColor kBackColor = rt::ColorFromBgr(0x94BC9D);
const QColor kAxisColor = rt::ColorFromBgr(0x37797B);

QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

// The caption-button strip: minimise and close, one of them pressed (0, 1) or neither (-1).
QPixmap drawStrip(int pressed) {
  // The strip is 31 by 11 pixels with minimise before close, so index 0 presses minimise and 1
  // presses close.
  return drawCaptionButtons(QSize(31, 11), {CaptionButton::Minimise, CaptionButton::Close},
                            pressed);
}

// The pointer of the dragging title: a pointing hand, 32 x 32, hot spot at
// the fingertip (12, 1).
QCursor dragPointer() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath hand;
  hand.moveTo(10, 3);
  hand.quadTo(12, 0, 14, 3);
  hand.lineTo(14, 13);
  hand.lineTo(22, 14);
  hand.quadTo(26, 15, 26, 19);
  hand.lineTo(25, 26);
  hand.quadTo(24, 30, 20, 30);
  hand.lineTo(12, 30);
  hand.quadTo(9, 30, 7, 27);
  hand.lineTo(3, 19);
  hand.quadTo(3, 16, 6, 17);
  hand.lineTo(10, 21);
  hand.closeSubpath();
  p.fillPath(hand, Qt::white);
  p.setPen(QPen(Qt::black, 1.2));
  p.drawPath(hand);
  p.drawLine(QPointF(18, 14), QPointF(18, 20));
  p.drawLine(QPointF(22, 15), QPointF(22, 21));
  return QCursor(pm, 12, 1);
}

// A calculation's answer in its result box: the number, the text of an
// undefined range or point, or the message of any other failure.
void showAnswer(const integral::Answer& a, QLineEdit* box, const QString& undefined,
                const QString& failure) {
  // Only the Failed case shows a message and leaves the box as it is; callers clear the box
  // beforehand.
  switch (a.outcome) {
    case integral::Outcome::Ok: box->setText(a.text); break;
    case integral::Outcome::Undefined: box->setText(undefined); break;
    case integral::Outcome::Failed: MsgBox(failure, vbOKOnly | vbCritical); break;
  }
}

}  // namespace

const QStringList& frmIntegral::FunctionNames() {
  // The Evaluator window's list without "Zarn" and "n!", the constant written "Pi(1)".
  static const QStringList list = [] {
    QStringList l = frmTast::FunctionsList().mid(2);
    l.replace(l.indexOf(QStringLiteral("Pi")), QStringLiteral("Pi(1)"));
    return l;
  }();
  return list;
}

frmIntegral::frmIntegral() : SkinnedWindow(QStringLiteral("frmIntegral")) {
  setWindowTitle(QStringLiteral("Integral/Derivative"));
  setFixedSize(rt::TwipsToPx(6135), rt::TwipsToPx(7350));

  evaluator1_ = formula::newEngine();
  // Each preview point the evaluator reports is drawn by Evaluator1_PreviewPoint; the handler
  // captures this, so the destructor clears it.
  evaluator1_->setPreviewHandler([this](double x, double y) { Evaluator1_PreviewPoint(x, y); });
  // The preview covers the whole window and starts transparent, so only drawn strokes hide the
  // background.
  preview_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  preview_.fill(Qt::transparent);

  // The preview area, under the panel's lower edge.
  Shape1 = new QFrame(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setGeometry(place(0, 3120, 6135, 4215));
  Shape1->setFrameShape(QFrame::Box);
  Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
  Label5 = new QLabel(QStringLiteral("Integral Preview"), this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setGeometry(place(360, 3240, 1185, 195));
  Label5->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto axis = [this](const char* name, QRect r) {
    auto* l = new QFrame(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    SetBackColor(l, kAxisColor);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
  };
  // A one-pixel-wide vertical axis; its height is the difference of two converted twips values, so
  // both ends round like every other place.
  Line1 = axis("Line1", QRect(rt::TwipsToPx(3000), rt::TwipsToPx(3240), 1,
                              rt::TwipsToPx(7200) - rt::TwipsToPx(3240)));
  Line2 = axis("Line2", QRect(rt::TwipsToPx(120), rt::TwipsToPx(5265),
                              rt::TwipsToPx(6000) - rt::TwipsToPx(120), 1));

  // The white panel with every input.
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(place(0, 0, 6155, 3015));
  Frame1->setAutoFillBackground(true);
  {
    QPalette pal = Frame1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Frame1->setPalette(pal);
  }
  Frame1->setMouseTracking(true);
  // Mouse moves over the panel reach eventFilter, which resets the compute buttons' faces.
  Frame1->installEventFilter(this);

  Image1 = new Image(QStringLiteral("Image1"), Frame1);
  Image1->setGeometry(place(0, 0, 8580, 210));
  Image1->setPicture(drawEdgeStrip(Image1->size()));
  Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto label = [this](const char* name, const QString& text, QRect r) {
    auto* l = new QLabel(text, Frame1);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    return l;
  };
  Label10 = label("Label10", QStringLiteral("Integral/Derivative"), place(120, 0, 5175, 255));
  SetForeColor(Label10, Qt::white);
  Label10->setCursor(dragPointer());
  makeCaptionLabel(Label10);

  // Faces of the image buttons and of the caption strip, kept out of sight.
  auto face = [this](const char* name, const QPixmap& picture) {
    auto* f = new Image(QString::fromLatin1(name), this);
    // Face holders sit off the window and stay hidden; only their pictures are used.
    f->setGeometry(QRect(QPoint(-200, -200), picture.size()));
    f->setPicture(picture);
    f->hide();
    return f;
  };
  // The three caption-strip states: none pressed, minimise pressed, close pressed.
  imcm = face("imcm", drawStrip(-1));
  imcmin = face("imcmin", drawStrip(0));
  imclose = face("imclose", drawStrip(1));
  const QSize faceSize(30, 30);
  const QColor compute = keyAccent(KeyFamily::Function);
  auto key = [&](const QString& word, FaceStyle style) {
    return drawKeyFace(word, style, faceSize, compute);
  };
  const QString intg = QString(QChar(0x222B));
  imintg = face("imintg", key(intg, FaceStyle::Normal));
  imintd = face("imintd", key(intg, FaceStyle::Pressed));
  imdiffg = face("imdiffg", key(QStringLiteral("f\u2032"), FaceStyle::Normal));
  imdiffd = face("imdiffd", key(QStringLiteral("f\u2032"), FaceStyle::Pressed));
  imsg = face("imsg", key(QStringLiteral("Avg"), FaceStyle::Normal));
  imsd = face("imsd", key(QStringLiteral("Avg"), FaceStyle::Pressed));

  imc = new Image(QStringLiteral("imc"), Frame1);
  imc->setGeometry(place(5640, 30, 465, 165));
  // imc shows the caption strip; the two hot spots over it swap in the pressed strip while a
  // button is held and put the plain one back on release.
  imc->setPicture(imcm->Picture());
  auto hotSpot = [this](const char* name, const QString& tip, QRect r) {
    auto* i = new Image(QString::fromLatin1(name), Frame1);
    i->setGeometry(r);
    i->setToolTip(tip);
    return i;
  };
  immini = hotSpot("immini", QStringLiteral(" Minimize "), place(5640, 0, 195, 255));
  Image7 = hotSpot("Image7", QStringLiteral(" Close "), place(5880, 0, 195, 255));
  connect(immini, &Image::mouseDown, this, [this](int) { imc->setPicture(imcmin->Picture()); });
  connect(immini, &Image::mouseUp, this, [this](int) { imc->setPicture(imcm->Picture()); });
  connect(immini, &Image::clicked, this, [this] { immini_Click(); });
  connect(Image7, &Image::mouseDown, this, [this](int) { imc->setPicture(imclose->Picture()); });
  connect(Image7, &Image::mouseUp, this, [this](int) { imc->setPicture(imcm->Picture()); });
  connect(Image7, &Image::clicked, this, [this] { Image7_Click(); });

  auto text = [this](const char* name, QRect r) {
    // Every visible box is filtered for clicks, focus changes and Enter.
    auto* t = WholeText(new QLineEdit(Frame1));
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(r);
    t->installEventFilter(this);
    return t;
  };
  auto check = [this](const char* name, QRect r, bool ticked) {
    auto* c = new QCheckBox(Frame1);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(r);
    KeepIndicatorWhole(c);
    c->setChecked(ticked);
    return c;
  };
  Label3 = label("Label3", QStringLiteral("Enter Function to calculate Integral or Average Value"),
                 place(120, 360, 3825, 195));
  Check1 = check("Check1", place(120, 615, 255, 195), true);
  Text4 = text("Text4", place(480, 600, 5535, 285));
  Label1 = label("Label1", QStringLiteral("min"), place(120, 960, 240, 195));
  // txtmax stands beside the "min" label and txtmin beside the "max" label.
  txtmax = text("txtmax", place(480, 960, 855, 285));
  Label2 = label("Label2", QStringLiteral("max"), place(1440, 960, 300, 195));
  txtmin = text("txtmin", place(1800, 960, 855, 285));
  lblintg = label("lblintg", QStringLiteral("Integral"), place(2760, 960, 570, 195));
  lblavg = label("lblavg", QStringLiteral(" Avg "), place(3360, 960, 375, 195));
  Text10 = text("Text10", place(3840, 960, 2175, 285));
  Label8 = label("Label8", QStringLiteral("Enter Function to calculate 1st Derivative"),
                 place(120, 1440, 2970, 195));
  Check2 = check("Check2", place(120, 1680, 255, 255), false);
  Text7 = text("Text7", place(480, 1680, 5535, 285));
  Label4 = label("Label4", QStringLiteral("x ="), place(120, 2040, 255, 195));
  Text8 = text("Text8", place(480, 2040, 1455, 285));
  Label11 = label("Label11", QStringLiteral("Derivative"), place(2040, 2040, 735, 195));
  Text11 = text("Text11", place(3000, 2040, 3015, 285));
  // Both result labels start black; a calculation greys the one it does not use.
  markLabels(Qt::black, Qt::black);

  C1 = new QComboBox(Frame1);
  C1->setObjectName(QStringLiteral("C1"));
  C1->setEditable(true);
  C1->setInsertPolicy(QComboBox::NoInsert);
  C1->setMaxVisibleItems(12);
  C1->setGeometry(place(480, 2520, 1455, 315));
  PickOnlyFromList(C1);
  connect(C1, &QComboBox::activated, this, [this] { C1_Click(); });

  auto imageButton = [this](const char* name, const QString& tip, QRect r, Image* normal,
                            Image* pressed) {
    auto* i = new Image(QString::fromLatin1(name), Frame1);
    i->setGeometry(r);
    i->setToolTip(tip);
    i->setPicture(normal->Picture());
    // Only buttons given a pressed face get faces attached; imcopy gets none.
    if (pressed) attachFaces(i, normal, pressed);
    return i;
  };
  Image* copyFace = face("imcopyface", drawKeyFace(QStringLiteral("Copy"), FaceStyle::Normal,
                                                   faceSize, keyAccent(KeyFamily::Tool)));
  imcopy = imageButton("imcopy", QStringLiteral(" Copy Result "), place(3360, 2400, 450, 450),
                       copyFace, nullptr);
  imint = imageButton("imint", QStringLiteral(" Calculate Integral "), place(4080, 2400, 450, 450),
                      imintg, imintd);
  imdiff = imageButton("imdiff", QStringLiteral(" Calculate Derivative "),
                       place(4800, 2400, 450, 450), imdiffg, imdiffd);
  ims = imageButton("ims", QStringLiteral(" Calculate Average Value "), place(5520, 2400, 450, 450),
                    imsg, imsd);
  connect(imint, &Image::clicked, this, [this] { imint_Click(); });
  connect(imdiff, &Image::clicked, this, [this] { imdiff_Click(); });
  connect(ims, &Image::clicked, this, [this] { ims_Click(); });
  // The press, not the click, opens the copy menu at the pointer's screen position.
  connect(imcopy, &Image::mouseDown, this,
          [this](int button) { imcopy_MouseDown(button, QCursor::pos()); });

  // Buttons and work boxes beyond the right edge.
  int row = 0;
  auto hiddenButton = [&](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // Hidden buttons and work boxes share row, so each gets its own 24-pixel row to the right of
    // the window's edge.
    b->setGeometry(width() + 20, 10 + 24 * row++, 80, 22);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    return b;
  };
  cmdIntegral = hiddenButton("cmdIntegral", QStringLiteral("Integral"));
  cmdsrednja = hiddenButton("cmdsrednja", QStringLiteral("Srednja"));
  Command3 = hiddenButton("Command3", QStringLiteral("Diff"));
  Command1 = hiddenButton("Command1", QStringLiteral("Racun"));
  cmdtangenta = hiddenButton("cmdtangenta", QStringLiteral("Tangenta"));
  cmdreplall = hiddenButton("cmdreplall", QStringLiteral("ReplAll"));
  Command2 = hiddenButton("Command2", QStringLiteral("ReplXsaK"));
  Command4 = hiddenButton("Command4", QStringLiteral("ReplKsaX"));
  connect(cmdIntegral, &QPushButton::clicked, this, [this] { cmdIntegral_Click(); });
  connect(cmdsrednja, &QPushButton::clicked, this, [this] { cmdsrednja_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cmdtangenta, &QPushButton::clicked, this, [this] { cmdtangenta_Click(); });
  connect(cmdreplall, &QPushButton::clicked, this, [this] { cmdreplall_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  auto hiddenText = [&](const char* name, const QString& content) {
    auto* t = WholeText(new QLineEdit(content, this));
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(width() + 120, 10 + 24 * row++, 120, 22);
    t->setFocusPolicy(Qt::NoFocus);
    t->hide();
    return t;
  };
  Text13 = hiddenText("Text13", QString());
  Text3 = hiddenText("Text3", QString());
  Text9 = hiddenText("Text9", QString());
  Text12 = hiddenText("Text12", QString());
  Text14 = hiddenText("Text14", QString());
  Text19 = hiddenText("Text19", QString());
  // txtX and txtk hold the pair that Command4_Click and Command2_Click swap in formulas.
  txtX = hiddenText("txtX", QStringLiteral("x"));
  txtk = hiddenText("txtk", QStringLiteral("K"));
  Text15 = hiddenText("Text15", QString());
  Text16 = hiddenText("Text16", QString());

  // Inputs: routing of the Functions list, stale results.
  connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
  connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
  // A changed function or range makes the shown result stale, so it is cleared and both labels go
  // back to black.
  for (QLineEdit* range : {Text4, txtmin, txtmax})
    connect(range, &QLineEdit::textChanged, this, [this] {
      Text10->clear();
      markLabels(Qt::black, Qt::black);
    });
  // In the same way, a changed derivative function or point clears the derivative.
  for (QLineEdit* point : {Text7, Text8})
    connect(point, &QLineEdit::textChanged, this, [this] { Text11->clear(); });

  setTabOrder(Text4, txtmax);
  setTabOrder(txtmax, txtmin);
  setTabOrder(txtmin, Text7);
  setTabOrder(Text7, Text8);
  setTabOrder(Text8, Text11);
  setTabOrder(Text11, Text10);
  setTabOrder(Text10, Check1);
  setTabOrder(Check1, Check2);
  setTabOrder(Check2, C1);
  Text4->setFocus();
}

frmIntegral::~frmIntegral() {
  // Restores the override cursor if a calculation left the window busy.
  setBusy(false);
  // The handler captures this; clearing it stops calls into a destroyed window.
  if (evaluator1_) evaluator1_->setPreviewHandler(nullptr);
}

void frmIntegral::Form_Load() {
  // A sorted list: each name goes in at its place, letter case ignored.
  for (const QString& name : FunctionNames()) {
    int at = 0;
    // The loop walks past every name not after the new one, ignoring case, so equal names keep
    // their order: with ["b"], "A" goes in at 0.
    while (at < C1->count() && QString::compare(C1->itemText(at), name, Qt::CaseInsensitive) <= 0)
      ++at;
    C1->insertItem(at, name);
  }
  // No item is chosen, and the edit part shows "Functions" as a prompt.
  C1->setCurrentIndex(-1);
  C1->setEditText(QStringLiteral("Functions"));
  setOpensCentred();
  connectCopyMenu();
}

void frmIntegral::Form_Unload(bool& Cancel) { (void)Cancel; }

// ---- calculations ----------------------------------------------------------

void frmIntegral::setBusy(bool busy) {
  // Repeated calls with the same state do nothing, so override cursors set here are never stacked
  // twice.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void frmIntegral::markLabels(const QColor& integralColor, const QColor& averageColor) {
  SetForeColor(lblintg, integralColor);
  SetForeColor(lblavg, averageColor);
}

void frmIntegral::clearPreview() {
  preview_.fill(Qt::transparent);
  update();
}

// Rewrites the working formula in place; the range, derivative and tangent steps call it after
// copying a formula into Text13.
void frmIntegral::NormalizeFormula() { Text13->setText(integral::Rewrite(Text13->text())); }

void frmIntegral::cmdIntegral_Click() {
  clearPreview();
  if (Text4->text().isEmpty() || txtmin->text().isEmpty() || txtmax->text().isEmpty()) {
    MsgBox(QStringLiteral("Function/Range not defined."), vbOKOnly | vbExclamation);
    return;
  }
  rangeCommand(false);
}

void frmIntegral::cmdsrednja_Click() {
  clearPreview();
  rangeCommand(true);
}

void frmIntegral::rangeCommand(bool average) {
  // A formula failing the length check stops here, before the window turns busy.
  if (!formula::CheckLength(Text4->text(), formula::kIntegralLength)) return;
  setBusy(true);
  // The label of the calculation not run takes the button-face colour.
  if (average) markLabels(buttonFace(), Qt::black);
  else markLabels(Qt::black, buttonFace());
  // The working copy in Text13 is what gets normalised and evaluated; Text4 keeps what was typed.
  Text13->setText(Text4->text());
  NormalizeFormula();
  Text10->clear();  // a failure never leaves an earlier result standing
  // txtmin's text goes in as maxBound and txtmax's as minBound, so each bound follows the label
  // beside its box, "max" or "min".
  const QString f = Text13->text(), maxBound = txtmin->text(), minBound = txtmax->text();
  const integral::Answer a = average ? integral::Average(*evaluator1_, f, maxBound, minBound)
                                     : integral::Integral(*evaluator1_, f, maxBound, minBound);
  // Busy ends before the answer, so a failure message does not appear under the wait cursor.
  setBusy(false);
  showAnswer(a, Text10, QStringLiteral("Range not defined"),
             QStringLiteral("Check sintax or range."));
}

void frmIntegral::Command3_Click() {
  if (Text7->text().isEmpty() || Text8->text().isEmpty()) {
    MsgBox(QStringLiteral("Function/Point not defined."), vbOKOnly | vbExclamation);
    return;
  }
  // The same length check as the range commands, again made before turning busy.
  if (!formula::CheckLength(Text7->text(), formula::kIntegralLength)) return;
  setBusy(true);
  Text13->setText(Text7->text());
  NormalizeFormula();
  // Clears the old derivative, so a failure leaves no earlier result standing.
  Text11->clear();
  const integral::Answer a = integral::Derivative(*evaluator1_, Text13->text(), Text8->text());
  setBusy(false);
  showAnswer(a, Text11, QStringLiteral("Point not defined"), QStringLiteral("Invalid input."));
}

void frmIntegral::Command1_Click() {
  // Evaluates the hidden Text3; on any outcome other than Ok, Text9 keeps what it held.
  const integral::Answer a = integral::Value(*evaluator1_, Text3->text());
  if (a.outcome == integral::Outcome::Ok) Text9->setText(a.text);
}

void frmIntegral::Evaluator1_PreviewPoint(double x, double y) {
  const std::optional<QLineF> stroke = integral::PreviewStroke(x, y);
  // When this point gives no stroke, the busy state ends instead of anything being drawn.
  if (!stroke) {
    setBusy(false);
    return;
  }
  const QRect touched = integral::DrawStroke(preview_, *stroke, qRgb(0, 0, 0));
  // Only the area the stroke touched is repainted.
  if (!touched.isEmpty()) update(touched);
}

// ---- tangent-line service --------------------------------------------------

void frmIntegral::ktox() { Command4_Click(); }
void frmIntegral::zam() { NormalizeFormula(); }
void frmIntegral::tanga() { cmdtangenta_Click(); }
void frmIntegral::xtok() { Command2_Click(); }

void frmIntegral::Command4_Click() {
  // With the default pair, every "K" becomes "x".
  Text13->setText(rt::ReplaceAll(Text13->text(), txtk->text(), txtX->text()));
}

void frmIntegral::cmdreplall_Click() {
  // Puts the point from Text14 into the formula in Text3, giving the expression that
  // Command1_Click evaluates.
  Text3->setText(integral::SubstitutePoint(Text3->text(), Text14->text()));
}

void frmIntegral::Command2_Click() {
  // Turns x back into K in the tangent formula and, when the function window has a txtY box,
  // copies the formula there.
  Text12->setText(rt::ReplaceAll(Text12->text(), txtX->text(), txtk->text()));
  if (auto* y = Forms::get<frmFunc>().findChild<QLineEdit*>(QStringLiteral("txtY")))
    y->setText(Text12->text());
}

void frmIntegral::cmdtangenta_Click() {
  // Nothing of an earlier request may pass for this one's.
  Text9->clear();
  Text12->clear();
  Text19->clear();
  // The formula comes from Text13 and the point from Text14; the derivative runs on Text7 and
  // Text8, and the value on Text3 once the point is put in by cmdreplall_Click.
  Text7->setText(Text13->text());
  NormalizeFormula();
  Text3->setText(Text13->text());
  cmdreplall_Click();
  Text8->setText(Text14->text());
  // The derivative lands in Text11 and the value in Text9; both go into BuildTangent together with
  // the point.
  Command3_Click();
  Command1_Click();
  const std::optional<integral::Tangent> t =
      integral::BuildTangent(Text11->text(), Text8->text(), Text9->text());
  if (!t) {
    // Without a tangent, no value is left for the caller to draw from.
    Text9->clear();
    return;
  }
  Text19->setText(t->pointSlope);
  Text12->setText(t->formula);
  if (!t->drawable) Text9->clear();  // the caller draws only with a value
}

// ---- inputs ----------------------------------------------------------------

void frmIntegral::C1_Click() {
  auto insertInto = [this](QLineEdit* box, Selection& kept) {
    // The kept selection is copied first, because setFocus can trigger the FocusIn handler, which
    // resets the stored one.
    const Selection sel = kept;
    box->setFocus();
    // The kept place is used only if it still fits the box's current text; otherwise the name goes
    // in wherever the caret is.
    if (sel.start >= 0 && sel.start + sel.length <= box->text().size()) {
      if (sel.length > 0) box->setSelection(sel.start, sel.length);
      else box->setCursorPosition(sel.start);
    }
    // insert replaces a selection, so a selected part is overwritten by the name.
    box->insert(C1->currentText());
    box->setFocus();
  };
  // Check1 wins if both boxes are ticked; with neither ticked, nothing is inserted.
  if (Check1->isChecked()) {
    Check2->setChecked(false);
    insertInto(Text4, sel4_);
  } else if (Check2->isChecked()) {
    Check1->setChecked(false);
    insertInto(Text7, sel7_);
  }
}

void frmIntegral::Check1_Click() {
  // Unticking the other box fires its toggled handler, which does nothing for an unticked box, so
  // the pair cannot loop.
  if (Check1->isChecked()) Check2->setChecked(false);
}

void frmIntegral::Check2_Click() {
  if (Check2->isChecked()) Check1->setChecked(false);
}

void frmIntegral::Text4_Click() {
  Check1->setChecked(true);
  Check2->setChecked(false);
}

void frmIntegral::Text7_Click() {
  Check2->setChecked(true);
  Check1->setChecked(false);
}

void frmIntegral::immini_Click() { showMinimized(); }

void frmIntegral::Image7_Click() { unloadSelf(); }

void frmIntegral::Form_MouseMove() {
  // Moving anywhere over the window returns the integral and derivative buttons to their normal
  // faces.
  showNormalFace(imint);
  showNormalFace(imdiff);
}

// ---- Copy menu -------------------------------------------------------------

void frmIntegral::connectCopyMenu() {
  frmZoom& holder = Forms::get<frmZoom>();
  // UniqueConnection keeps repeated calls, such as the one on each copy-button press, from
  // connecting an action twice.
  if (auto* a = holder.findChild<QAction*>(QStringLiteral("mhucopy1")))
    connect(a, &QAction::triggered, this, &frmIntegral::mhucopy1_Click, Qt::UniqueConnection);
  if (auto* a = holder.findChild<QAction*>(QStringLiteral("mnucopy2")))
    connect(a, &QAction::triggered, this, &frmIntegral::mnucopy2_Click, Qt::UniqueConnection);
}

void frmIntegral::imcopy_MouseDown(int button, QPoint globalPos) {
  if (button != 1) return;
  connectCopyMenu();  // the holder may have been loaded anew
  if (QMenu* m = Forms::get<frmZoom>().menu(QStringLiteral("mnucopy"))) m->popup(globalPos);
}

void frmIntegral::copyResult(QLineEdit* box) {
  // An empty result box gives a notice and leaves the clipboard untouched.
  if (box->text().isEmpty()) {
    MsgBox(QStringLiteral("Result is empty."), vbOKOnly | vbInformation);
    return;
  }
  desktop::clearClipboard();
  desktop::setClipboardText(box->text());
}

void frmIntegral::mhucopy1_Click() { copyResult(Text10); }
void frmIntegral::mnucopy2_Click() { copyResult(Text11); }

// ---- events ----------------------------------------------------------------

void frmIntegral::paintEvent(QPaintEvent* e) {
  (void)e;
  QPainter p(this);
  p.fillRect(rect(), kBackColor);
  // The preview strokes go over the plain background, and the child widgets paint above both.
  p.drawImage(QPoint(0, 0), preview_);
}

void frmIntegral::mousePressEvent(QMouseEvent* e) {
  // The window moves only by its title.
  e->accept();
}

void frmIntegral::mouseMoveEvent(QMouseEvent* e) {
  // Moves over the window also reset the compute buttons' faces.
  e->accept();
  Form_MouseMove();
}

bool frmIntegral::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Frame1) {
    if (e->type() == QEvent::MouseMove) Form_MouseMove();
    // Panel events still go on to SkinnedWindow after the face reset.
    return SkinnedWindow::eventFilter(watched, e);
  }
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return SkinnedWindow::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // A left-button release in a formula box routes the Functions list to that box.
        if (box == Text4) Text4_Click();
        else if (box == Text7) Text7_Click();
      }
      break;
    case QEvent::FocusOut:
      // Leaving for the Functions list drops the selection; keep it for the insertion.
      if (box == Text4 || box == Text7) {
        Selection& kept = box == Text4 ? sel4_ : sel7_;
        // With a selection, its start and length are kept; otherwise the caret is kept with length
        // 0.
        kept.start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        kept.length = box->hasSelectedText() ? static_cast<int>(box->selectedText().size()) : 0;
      }
      break;
    case QEvent::FocusIn:
      // Back in the box, any kept place is dropped.
      if (box == Text4) sel4_ = Selection{};
      else if (box == Text7) sel7_ = Selection{};
      break;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        box->setProperty("enterDown", !k->isAutoRepeat() || box->property("enterDown").toBool());
      break;
    }
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Only a real, non-repeated release of Return or Enter goes further.
      if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->isAutoRepeat()) break;
      // The release of an Enter pressed elsewhere (on a message box) starts nothing.
      if (!box->property("enterDown").toBool()) break;
      box->setProperty("enterDown", false);
      // Enter in the function or range boxes calculates the integral, and in the derivative boxes
      // the derivative; the release is consumed in every filtered box, even those with no command.
      if (box == Text4 || box == txtmin || box == txtmax) cmdIntegral_Click();
      else if (box == Text7 || box == Text8) Command3_Click();
      return true;
    }
    default: break;
  }
  // Other events of the filtered boxes go on to the box itself.
  return false;
}
