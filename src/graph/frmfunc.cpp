/*
 * Builds and runs the Graph Mode window: a skinned frame with its own caption buttons and menu
 * labels, the plot box and its picture, a formula entry driven by the keypad, and hidden fields
 * that hold the exponent-fraction state. Edits to the fields flow through entry_. Its changed hook
 * shows the text, and its mirror hook copies the fraction fields into the Evaluator window. The
 * Draw command takes a snapshot of the fields and builds a PlotRun, then lets a zero-interval
 * timer call drawSlice until the run stops, after which endDraw records the formulas in the
 * history file and the recent lists. The zoom commands keep the holder's zoom check marks in step
 * with lblzm and redraw the grid, and many commands return at once while DrawBusy() is true.
 */
#include "graph/frmfunc.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "common/runtime.h"
#include "evaluator/frmtast.h"
#include "formula/formulalength.h"
#include "graph/evaluatorcurve.h"
#include "graph/frmzoom.h"
#include "graph/graphrecent.h"
#include "graph/historyview.h"
#include "platform/application.h"
#include "platform/busycursor.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/showntext.h"
#include "shell/textbox.h"

namespace {

// Places of the window design, in twips.
constexpr auto place = &rt::TwipsRect;

QFont designFont(const char* family, double points, bool bold) {
  return fonts::design(QString::fromLatin1(family), points, bold);
}

// Reads a widget's window-role background colour. lblBoja's background is where the graph pen
// colour is kept.
QColor backOf(const QWidget* w) { return w->palette().color(QPalette::Window); }

// Like the other colour constants here, this is given in blue-green-red byte order.
const QColor kPlotBack = rt::ColorFromBgr(0x94BC9D);
const QString kCaption = QStringLiteral("Graph Mode");

// What a draw paints: lines into the picture; the progress text is kept and
// shown once per slice.
class WindowSink : public PlotSink {
 public:
  // Holds references only, so a sink must not outlive the picture and caption it was built on;
  // drawSlice builds a new one for each slice.
  WindowSink(PlotImage& picture, QString& caption) : picture_(picture), caption_(caption) {}
  void line(QPointF from, QPointF to, const QColor& pen) override { picture_.line(from, to, pen); }
  // Only the latest progress text is kept. drawSlice shows it once after the slice, not after
  // every step.
  void progress(const QString& caption) override { caption_ = caption; }

 private:
  PlotImage& picture_;
  QString& caption_;
};

// How long one slice of a draw may run before other events get their turn.
constexpr int kSliceMs = 8;

}  // namespace

// ---- the plot box ------------------------------------------------------------------

PlotBox::PlotBox(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  // paintEvent draws the border and the picture itself, so Qt does not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A sunken border of two pixels round the drawing area.
  const QRect r = rect();
  // Dark outer and inner lines on the top and left, with light lines on the bottom and right, give
  // the sunken look.
  p.setPen(QColor(128, 128, 128));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(QColor(64, 64, 64));
  p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
  p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
  p.setPen(Qt::white);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  p.setPen(QColor(212, 208, 200));
  p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
  p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
  // The picture's origin sits two pixels in, inside the border. The frame lines in buildPlot
  // therefore also start at 2.
  p.drawImage(QPoint(2, 2), picture.image());
}

// ---- window ------------------------------------------------------------------------

frmFunc::frmFunc() : SkinnedWindow(QStringLiteral("frmFunc")) {
  setWindowTitle(kCaption + QLatin1Char(' '));
  // The size must be fixed before the build steps, because the hidden controls are placed just
  // beyond width().
  setFixedSize(rt::TwipsToPx(8595), rt::TwipsToPx(7425));
  SetBackColor(this, Qt::white);
  buildFrame();
  buildPlot();
  buildEntry();
  buildHidden();
  buildTangent();
  buildOutputButtons();
  setOpensCentred();

  // changed shows a field's new text in its own box. mirror copies only the fraction fields into
  // the Evaluator window's fields of the same names and ignores txtY, txtX and txtYs.
  entry_.changed = [this](FunctionEntry::Field f, const QString& text) { showField(f, text); };
  entry_.mirror = [](FunctionEntry::Field f, const QString& text) {
    frmTast& t = Forms::get<frmTast>();
    switch (f) {
      case FunctionEntry::txtY2: t.txtY2->setText(text); break;
      case FunctionEntry::txtY3: t.txtY3->setText(text); break;
      case FunctionEntry::txtImenilac: t.txtImenilac->setText(text); break;
      case FunctionEntry::lblY3: t.lblY3->setText(text); break;
      case FunctionEntry::lblImenilac: t.lblImenilac->setText(text); break;
      default: break;
    }
  };
  // A write into a field from anywhere runs the entry's change steps.
  const std::pair<QLineEdit*, FunctionEntry::Field> fields[] = {
      {txtY, FunctionEntry::txtY},   {txtX, FunctionEntry::txtX},
      {txtYs, FunctionEntry::txtYs}, {txtY2, FunctionEntry::txtY2},
      {txtY3, FunctionEntry::txtY3}, {txtImenilac, FunctionEntry::txtImenilac}};
  // Typing into these boxes, or a setText on them, goes through entry_.set. That keeps the entry's
  // state and the Evaluator's copies in step with every change.
  for (const auto& [box, field] : fields)
    connect(box, &QLineEdit::textChanged, this,
            [this, field](const QString& t) { entry_.set(field, t); });
  connect(txtX, &QLineEdit::textChanged, this, [this] { update(); });

  drawTimer_ = new QTimer(this);
  // An interval of 0 fires whenever the event queue is idle. Slices therefore run back to back,
  // and input is still handled between them.
  drawTimer_->setInterval(0);
  connect(drawTimer_, &QTimer::timeout, this, [this] { drawSlice(); });
}

// Stops a running draw and releases its run and curve before the widgets are torn down.
frmFunc::~frmFunc() { stopDraw(); }

// Hidden labels hold window state as their text or background colour, for example the zoom in
// lblzm and the graph colour in lblBoja.
QLabel* frmFunc::hiddenLabel(const char* name, const QString& text) {
  auto* l = new QLabel(text, this);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(width() + 40, 10, 60, 20);  // beyond the right edge
  l->hide();
  return l;
}

QLineEdit* frmFunc::hiddenText(const char* name, const QString& text) {
  auto* t = WholeText(new QLineEdit(text, this));
  t->setObjectName(QString::fromLatin1(name));
  t->setGeometry(width() + 40, 40, 60, 20);
  t->hide();
  return t;
}

void frmFunc::buildFrame() {
  const struct {
    const char* name;
    QRect r;
  } strips[] = {{"Picture1", place(0, 0, 8580, 210)},
                {"Picture3", place(0, 7320, 8580, 210)},
                {"Picture2", place(0, 180, 75, 7500)},
                {"Picture4", place(8520, 0, 75, 7500)}};
  // Four edge strips: the top and bottom bars are 210 twips high, and the left and right bars are
  // 75 twips wide.
  for (const auto& s : strips) {
    auto* strip = new Image(QString::fromLatin1(s.name), this);
    strip->setGeometry(s.r);
    strip->setPicture(drawEdgeStrip(s.r.size()));
  }

  lblcap = new QLabel(kCaption, this);
  lblcap->setObjectName(QStringLiteral("lblcap"));
  lblcap->setGeometry(place(165, -15, 7560, 225));
  lblcap->setFont(designFont("Tahoma", 8, true));
  SetForeColor(lblcap, Qt::white);
  makeCaptionLabel(lblcap);

  // The caption buttons: one picture of three, with a face for each pressed button.
  auto strip = [](int pressed) {
    return drawCaptionButtons(QSize(42, 11),
                              {CaptionButton::Minimise, CaptionButton::Close, CaptionButton::Help},
                              pressed);
  };
  imcapt = new Image(QStringLiteral("imcapt"), this);
  imcapt->setGeometry(place(7905, 15, 630, 165));
  // Index -1 presses no button, which gives the idle face. Indexes 0, 1 and 2 press Minimise,
  // Close or Help, so imformclose is drawn with index 1.
  imcapt->setPicture(strip(-1));
  const struct {
    const char* name;
    int pressed;
  } faces[] = {{"imform", -1}, {"imformmini", 0}, {"imformclose", 1}, {"imformhelp", 2}};
  // Four hidden face pictures are kept: imform is the idle face, and each of the others shows one
  // button pressed. imcapt displays whichever face applies.
  Image* face[4];
  for (int i = 0; i < 4; ++i) {
    face[i] = new Image(QString::fromLatin1(faces[i].name), this);
    face[i]->setGeometry(-100, -100, 42, 11);
    face[i]->setPicture(strip(faces[i].pressed));
    face[i]->hide();
  }
  imform = face[0];
  const struct {
    const char* name;
    QRect r;
    const char* tip;
    Image* pressed;
    void (frmFunc::*click)();
  } spots[] = {
      {"immini", place(7875, -75, 180, 255), " Minimize ", face[1], &frmFunc::immini_Click},
      {"imclose", place(8115, -75, 180, 255), " Close ", face[2], &frmFunc::imclose_Click},
      {"imhelp", place(8355, -75, 165, 255), " Help ", face[3], &frmFunc::imhelp_Click}};
  for (const auto& s : spots) {
    auto* spot = new Image(QString::fromLatin1(s.name), this);
    spot->setGeometry(s.r);
    spot->setToolTip(QString::fromLatin1(s.tip));
    Image* pressed = s.pressed;
    // Pressing a hotspot shows that button's pressed face. Releasing always restores imform's idle
    // face, whether or not the click completes.
    connect(spot, &Image::mouseDown, this,
            [this, pressed] { imcapt->setPicture(pressed->Picture()); });
    connect(spot, &Image::mouseUp, this, [this] { imcapt->setPicture(imform->Picture()); });
    connect(spot, &Image::clicked, this, s.click);
  }

  // The menu bar.
  const struct {
    const char* name;
    const char* caption;
    int left, width;
    QLabel** field;
    void (frmFunc::*click)();
  } labels[] = {{"Label1", "File", 165, 240, &Label1, &frmFunc::Label1_Click},
                {"Label4", "Edit", 495, 270, &Label4, &frmFunc::Label4_Click},
                {"Label5", "Examples", 855, 675, &Label5, &frmFunc::Label5_Click},
                {"Label6", "Help", 1620, 315, &Label6, &frmFunc::Label6_Click}};
  for (const auto& l : labels) {
    auto* label = new QLabel(QString::fromLatin1(l.caption), this);
    label->setObjectName(QString::fromLatin1(l.name));
    label->setFont(designFont("Tahoma", 8, false));
    label->setGeometry(place(l.left, 240, l.width, 195));
    // These labels act as menu titles; eventFilter turns a mouse release on one of them into its
    // click handler.
    label->installEventFilter(this);
    *l.field = label;
  }
}

void frmFunc::buildPlot() {
  pDraw = new PlotBox(QStringLiteral("pDraw"), this);
  pDraw->setGeometry(place(2460, 960, 6000, 6000));
  pDraw->picture.fill(kPlotBack);
  // Frame lines for printing (top, left, right, bottom) and the live tangent.
  const struct {
    const char* name;
    QRect r;
  } lines[] = {{"Line3", QRect(2, 2, 396, 1)},
               {"Line5", QRect(2, 2, 1, 396)},
               {"Line6", QRect(2 + 395, 2, 1, 396)},
               {"Line4", QRect(2, 2 + 395, 396, 1)}};
  for (int i = 0; i < 4; ++i) {
    auto* f = new QFrame(pDraw);
    f->setObjectName(QString::fromLatin1(lines[i].name));
    f->setGeometry(lines[i].r);
    SetBackColor(f, Qt::black);
    f->hide();
    // frameLines_ keeps the order top, left, right, bottom; HideFrameLines hides all of them.
    frameLines_[i] = f;
  }
  auto* line7 = new QFrame(this);
  line7->setObjectName(QStringLiteral("Line7"));
  line7->setGeometry(place(2460, 7200, 6000, 15));
  SetBackColor(line7, Qt::black);

  LblChart = new QLabel(this);
  LblChart->setObjectName(QStringLiteral("LblChart"));
  LblChart->setGeometry(place(2460, 6960, 6000, 255));
  SetBackColor(LblChart, kPlotBack);
  lblPerCent = new QLabel(this);
  lblPerCent->setObjectName(QStringLiteral("lblPerCent"));
  lblPerCent->setGeometry(place(5460, 6960, 3000, 255));
  lblPerCent->setFont(designFont("Tahoma", 8, false));
  SetBackColor(lblPerCent, kPlotBack);
  lblPerCent->hide();

  // The function history below the keypad and the buttons beside it.
  lblhistory = new QLabel(QStringLiteral("Drawn Functions"), this);
  lblhistory->setObjectName(QStringLiteral("lblhistory"));
  lblhistory->setGeometry(place(90, 5370, 2250, 210));
  lblhistory->setFont(designFont("Tahoma", 8, false));
  rtb = new HistoryView(this);
  rtb->setObjectName(QStringLiteral("rtb"));
  rtb->setGeometry(place(75, 5610, 2325, 1605));
  lblhistory->setBuddy(rtb);  // the box's name for assistive technology

  // Each key is 375 twips square, with its normal and pressed faces drawn from the same look.
  auto button = [this](const char* name, const char* tip, int left, int top, const KeyLook& look) {
    const QRect r = place(left, top, 375, 375);
    return faceButton(this, QString::fromLatin1(name), QString::fromLatin1(tip), r,
                      drawKey(look, FaceStyle::Normal, r.size()),
                      drawKey(look, FaceStyle::Pressed, r.size()));
  };
  // The Evaluator's key, as on the keypad calculator.
  QPushButton* command2 =
      button("Command2", " Function Analize ", 1200, 960, {KeyFamily::Function, "f(x)"});
  QPushButton* command1 =
      button("Command1", " Function Analyze ", 1560, 975, {KeyFamily::Function, KeyIcon::Analyze});
  cmdDraw =
      button("cmdDraw", " Draw Graph (Enter) ", 1560, 2400, {KeyFamily::Operator, KeyIcon::Pencil});
  cmdZoom =
      button("cmdZoom", " Zoom Plotting Area ", 1560, 2760, {KeyFamily::Tool, KeyIcon::Magnifier});
  button("cmdtangenta", "", 1560, 3120, {KeyFamily::Function, KeyIcon::Tangent});
  cmdClear = button("cmdClear", " Clear/Grid Plotting Area ", 1560, 3480,
                    {KeyFamily::Clear, KeyIcon::Grid});
  connect(command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cmdDraw, &QPushButton::clicked, this, [this] { cmdDraw_Click(); });
  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
  // cmdZoom has no clicked handler. eventFilter pops up the zoom menu when the left button is
  // pressed on it.
  cmdZoom->installEventFilter(this);

  // The grid command lies outside the window: only code reaches it.
  cmdDrawCage = new QPushButton(QStringLiteral("&Grid"), this);
  cmdDrawCage->setObjectName(QStringLiteral("cmdDrawCage"));
  cmdDrawCage->setToolTip(QStringLiteral(" Show Grid "));
  // It is placed beyond the right edge, where no click can reach it.
  cmdDrawCage->setGeometry(width() + 40, 200, 60, 20);
  connect(cmdDrawCage, &QPushButton::clicked, this, [this] { cmdDrawCage_Click(); });
}

void frmFunc::buildEntry() {
  auto formula = [this](const char* name, QRect r) {
    auto* t = WholeText(new QLineEdit(this));
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(r);
    t->setReadOnly(true);  // locked: only the keypad writes into it
    t->setFont(designFont("Tahoma", 8.25, true));
    SetBackColor(t, kPlotBack);
    // Mouse tracking lets eventFilter see moves with no button held, so it can keep the tooltip
    // equal to the whole formula.
    t->setMouseTracking(true);
    t->installEventFilter(this);
    return t;
  };
  txtY = formula("txtY", QRect(164, 37, 322, 21));
  txtX = formula("txtX", QRect(490, 37, 74, 21));

  C1 = new QComboBox(this);
  C1->setObjectName(QStringLiteral("C1"));
  C1->setEditable(true);
  // With NoInsert, typed text never becomes an item; pressing Enter in the combo draws instead, as
  // eventFilter shows.
  C1->setInsertPolicy(QComboBox::NoInsert);
  C1->setMaxVisibleItems(12);
  C1->setFont(designFont("Tahoma", 8.25, false));
  C1->setGeometry(5, 96, 99, 21);
  C1->setEditText(QStringLiteral("Functions"));
  C1->installEventFilter(this);
  // The filter is installed on both the combo and its line edit, because typed keys arrive at the
  // line edit.
  C1->lineEdit()->installEventFilter(this);
  connect(C1, &QComboBox::activated, this, [this] { C1_Click(); });

  // The target options: pictures of the field each one chooses, pressed while chosen.
  const char* tips[2] = {" Enter Y ", " Enter X  "};
  const char* words[2] = {"Y =", "X ="};
  for (int i = 0; i < 2; ++i) {
    const QRect r(5 + 50 * i, 121, 48, 22);
    const KeyLook look(KeyFamily::Mode, QString::fromLatin1(words[i]));
    auto* o = new PictureOption(QStringLiteral("optAlign_%1").arg(i), QString::fromLatin1(tips[i]),
                                drawKey(look, FaceStyle::Normal, r.size()),
                                drawKey(look, FaceStyle::Pressed, r.size()), this);
    o->setGeometry(r);
    o->setFocusPolicy(Qt::NoFocus);
    optAlign[i] = o;
    connect(o, &QRadioButton::clicked, this, [this, i] { optAlign_Click(i); });
  }
  // Y is the starting target, matching lblxy's starting text "Y".
  optAlign[0]->setChecked(true);

  // The keypad: four columns of keys under the Functions list.
  const int grid[6][4] = {{-2, 15, 17, 10}, {11, 12, 13, 14}, {7, 8, 9, -1},
                          {4, 5, 6, -1},    {1, 2, 3, -1},    {0, 16, -3, -1}};
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 4; ++col) {
      const int key = grid[row][col];
      if (key == -1) continue;
      auto* b = new QPushButton(this);
      // Cells are 25 pixels square from (4, 148). For example, row 2, column 1 lands at (29, 198).
      b->setGeometry(4 + 25 * col, 148 + 25 * row, 25, 25);
      b->setFocusPolicy(Qt::NoFocus);
      if (key == -3) {
        b->setObjectName(QStringLiteral("cmdbrisi"));
        b->setToolTip(QStringLiteral(" Clear current field (Delete) "));
        b->setIcon(QIcon(drawKeyFace(QStringLiteral("C"), FaceStyle::Normal, b->size(),
                                     keyAccent(KeyFamily::Clear))));
        b->setIconSize(b->size());
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, [this] { cmdbrisi_Click(); });
        // The clear key has an icon face instead of a text caption, so the caption code below is
        // skipped for it.
        continue;
      }
      const QString caption = key == -2 ? QStringLiteral("^") : FunctionEntry::Caption(key);
      b->setText(caption);
      // The power and arithmetic captions get 11.25-point type instead of 8.25.
      const bool big = QStringLiteral("^+-*/").contains(caption);
      b->setFont(designFont("Times New Roman", big ? 11.25 : 8.25, true));
      if (key == -2) {
        b->setObjectName(QStringLiteral("cmdStepen"));
        b->setToolTip(QStringLiteral(" Power (Key P) "));
        connect(b, &QPushButton::clicked, this, [this] { cmdStepen_Click(); });
      } else {
        // The name carries the key's index, for example cmdSymbol_15 for the key in row 0, column
        // 1.
        b->setObjectName(QStringLiteral("cmdSymbol_%1").arg(key));
        if (key == 10) b->setToolTip(QStringLiteral(" Insert K  (Key K) "));
        if (key == 15) b->setToolTip(QStringLiteral(" Key J "));
        if (key == 17) b->setToolTip(QStringLiteral(" Key L "));
        connect(b, &QPushButton::clicked, this, [this, key] { cmdSymbol_Click(key); });
      }
    }
  }
}

void frmFunc::buildHidden() {
  // These starting texts match the Standard fraction code: txtY2 is empty, txtY3 and txtImenilac
  // are "1", and lblY3 is "OK".
  txtYs = hiddenText("txtYs", QString());
  txtY3 = hiddenText("txtY3", QStringLiteral("1"));
  txtY2 = hiddenText("txtY2", QString());
  txtImenilac = hiddenText("txtImenilac", QStringLiteral("1"));
  lblY3 = hiddenLabel("lblY3", QStringLiteral("OK"));
  lblImenilac = hiddenLabel("lblImenilac", QString());
  lblxy = hiddenLabel("lblxy", QStringLiteral("Y"));
  lblstepen = hiddenLabel("lblstepen", QString());
  lblZagrada = hiddenLabel("lblZagrada", QString());
  lblconv = hiddenLabel("lblconv", QString());
  lblzm = hiddenLabel("lblzm", QStringLiteral("20"));
  lblBoja = hiddenLabel("lblBoja", QString());
  lblgrid = hiddenLabel("lblgrid", QString());
  lblosa = hiddenLabel("lblosa", QString());
  lblBoja2 = hiddenLabel("lblBoja2", QString());
  SetBackColor(lblBoja, rt::ColorFromBgr(0xFF0000));
  SetBackColor(lblBoja2, rt::ColorFromBgr(0x2352F1));

  // Text1 and the two buttons after it also sit beyond the right edge, where only code reaches
  // them.
  Text1 = WholeText(new QLineEdit(this));
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setFont(designFont("Arial", 8.25, true));
  Text1->setGeometry(width() + 40, 250, 100, 20);
  auto* cmdEval = new QPushButton(this);
  cmdEval->setObjectName(QStringLiteral("cmdEval"));
  cmdEval->setToolTip(QStringLiteral(" Evaluate function Y(x) "));
  cmdEval->setGeometry(width() + 40, 280, 25, 25);
  auto* cmdrad = new QPushButton(this);
  cmdrad->setObjectName(QStringLiteral("cmdrad"));
  cmdrad->setToolTip(QStringLiteral(" Convert Deg to Rad "));
  cmdrad->setGeometry(width() + 70, 280, 25, 25);
  connect(cmdEval, &QPushButton::clicked, this, [this] { cmdEval_Click(); });
  connect(cmdrad, &QPushButton::clicked, this, [this] { cmdrad_Click(); });
}

// ---- load, activation, unload -------------------------------------------------------

void frmFunc::Form_Load() {
  // The history file lives in the application's folder and is shown in rtb as soon as it is
  // opened.
  history_ = HistoryLog(App::path() + QStringLiteral("/GraphLog.txt"));
  showHistory();
  scale_ = PlotScale{};
  gridColor_ = ColorValue(0x8000000A);
  axesColor = Qt::black;
  penColor_ = rt::ColorFromBgr(0xFF0000);
  SetBackColor(lblBoja, penColor_);
  backColor_ = kPlotBack;
  // The X field starts as "K".
  txtX->setText(QStringLiteral("K"));
  QStringList names = frmTast::FunctionsList();
  // The Functions list leaves out n! and shows Pi as Pi(1).
  names.removeOne(QStringLiteral("n!"));
  names.replace(names.indexOf(QStringLiteral("Pi")), QStringLiteral("Pi(1)"));
  AddSortedItems(C1, names);
  // setCurrentIndex(-1) clears the edit text, so the "Functions" prompt has to be set again after
  // it.
  C1->setCurrentIndex(-1);
  C1->setEditText(QStringLiteral("Functions"));

  readColours();
  // Clears the picture with backColor_ as it stands after readColours.
  clearPicture();

  // Each of the six recent lists is loaded and then shown in its own pair of calls.
  modRecent::LoadRecentFunctions();
  modRecent::ShowRecentFunctions();
  modRecent::LoadRecentX();
  modRecent::ShowRecentX();
  modRecent::LoadRecentY2();
  modRecent::ShowRecentY2();
  modRecent::LoadRecentY3();
  modRecent::ShowRecentY3();
  modRecent::LoadRecentIm();
  modRecent::ShowRecentIm();
  modRecent::LoadRecentOK();
  modRecent::ShowRecentOK();
  // Both connect steps find their items on frmZoom, so the holder's menus must already exist.
  connectMenus();
  connectExampleMenus();
  installEndGuard();
}

void frmFunc::connectMenus() {
  frmZoom& z = Forms::get<frmZoom>();
  // Items the holder does not have are skipped without a connection.
  auto on = [&](const char* name, void (frmFunc::*handler)()) {
    if (QAction* a = z.item(QString::fromLatin1(name)))
      connect(a, &QAction::triggered, this, handler);
  };
  on("mnuzoomin", &frmFunc::mnuzoomin_Click);
  on("mnuzoomout", &frmFunc::mnuzoomout_Click);
  on("mnudef", &frmFunc::mnudef_Click);
  on("mnufinzoom", &frmFunc::mnufinzoom_Click);
  // The popup's preset items run the same handlers as the Edit menu's items.
  on("mnuzin2", &frmFunc::mnuzoomin_Click);
  on("mnuzout2", &frmFunc::mnuzoomout_Click);
  on("mnudef2", &frmFunc::mnudef_Click);
  on("mnucwg", &frmFunc::Clearwith);
  on("mnuredgrid", &frmFunc::Redraw);
  connectCommands();
  // The popup's Fine Zooming only asks; its mark is Zum's business.
  if (QAction* a = z.item(QStringLiteral("mnifinezoom2")))
    connect(a, &QAction::triggered, this, [this, a](bool checked) {
      // Undoes the toggle the click itself made, so that the mark changes only through Zum's zoom
      // text and lblzm_Change.
      a->setChecked(!checked);
      Zum();
    });
}

void frmFunc::installEndGuard() {
  // Ending the program stops a running draw first; the guard goes with the window.
  App::addEndGuard(this, [this] {
    stopDraw();
    return true;
  });
}

void frmFunc::changeEvent(QEvent* e) {
  SkinnedWindow::changeEvent(e);
  // Only gaining activation runs Form_Activate; losing it does not.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmFunc::Form_Activate() {
  if (DrawBusy()) return;
  // Activating the window redraws the grid over the picture and puts the focus back in txtY.
  DrawLines();
  txtY->setFocus();
  modRecent::ShowRecentFunctions();
}

void frmFunc::Form_Unload(bool& Cancel) {
  // Unloading Graph Mode ends the program.
  stopDraw();
  // If App::End returns false, the unload is cancelled and the window stays open. The draw has
  // already been stopped in either case.
  if (!App::End()) Cancel = true;
}

void frmFunc::mousePressEvent(QMouseEvent*) {}

// Any mouse move over the window body clears the chart label.
void frmFunc::mouseMoveEvent(QMouseEvent*) { LblChart->setText(QString()); }

void frmFunc::bodyPopup(QPoint) {}

// ---- frame --------------------------------------------------------------------------

void frmFunc::imclose_Click() {
  stopDraw();
  App::End();
}

void frmFunc::immini_Click() { showMinimized(); }

void frmFunc::imhelp_Click() {
  // The context help of the focused control: an F1 key press.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
  // The events are posted rather than sent, so the press and release arrive in order once this
  // click handler returns.
  QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
  QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
}

void frmFunc::popupAt(const char* menuName, int leftTwips, int topTwips) {
  if (QMenu* m = Forms::get<frmZoom>().menu(QString::fromLatin1(menuName)))
    m->popup(mapToGlobal(QPoint(rt::TwipsToPx(leftTwips), rt::TwipsToPx(topTwips))));
}

// Each menu label pops up its menu 450 twips down, at the same left edge as the label: 165, 495,
// 855 or 1620.
void frmFunc::Label1_Click() { popupAt("mnufile", 165, 450); }
void frmFunc::Label4_Click() { popupAt("mnuEdit", 495, 450); }
void frmFunc::Label5_Click() { popupAt("mnuExamples", 855, 450); }
void frmFunc::Label6_Click() { popupAt("mnuHelp", 1620, 450); }

void frmFunc::Command2_Click() { Forms::show<frmTast>(); }

void frmFunc::Command1_Click() { Analiza(); }

// ---- pen colour hooks -----------------------------------------------------------------

void frmFunc::Boje2() {
  penColor_ = axesColor;
  // A running draw switches to the new pen at once; with no run, only the colour for the next use
  // changes.
  if (run_) run_->setPen(penColor_);
}

void frmFunc::Boje3() {
  penColor_ = backOf(lblBoja);
  if (run_) run_->setPen(penColor_);
}

// ---- the plot ---------------------------------------------------------------------------

const QImage& frmFunc::picture() const { return pDraw->picture.image(); }

void frmFunc::HideFrameLines() {
  for (QFrame* f : frameLines_) f->hide();
}

void frmFunc::clearPicture() {
  pDraw->picture.fill(backColor_);
  pDraw->update();
}

void frmFunc::DrawLines() {
  ::DrawLines(pDraw->picture, scale_, gridColor_, axesColor);
  pDraw->update();
}

void frmFunc::cmdDrawCage_Click() {
  if (!DrawBusy()) DrawLines();
}

void frmFunc::cmdClear_Click() {
  if (DrawBusy()) return;
  // Clears the picture, hides the tangent and frame lines, regrids through cmdDrawCage_Click, then
  // puts the plain caption back.
  clearPicture();
  Line1->hide();
  HideFrameLines();
  cmdDrawCage_Click();
  setWindowTitle(kCaption);
  lblcap->setText(kCaption);
  focusTarget();
}

void frmFunc::Clearwith() {
  // Like cmdClear_Click, but the grid is not redrawn and the caption is left as it is.
  if (DrawBusy()) return;
  clearPicture();
  Line1->hide();
  HideFrameLines();
}

double frmFunc::F(double K) {
  // Builds a new curve on every call from the formulas of the last draw; the returned code is
  // ignored.
  EvaluatorCurve curve(PlotEvaluator, yFormula_, xFormula_);
  int code = 0;
  return curve.y(K, code);
}

double frmFunc::F2(double K, double Y) {
  EvaluatorCurve curve(PlotEvaluator, yFormula_, xFormula_);
  int code = 0;
  return curve.x(K, Y, code);
}

void frmFunc::cmdDraw_Click() {
  // The frame lines are hidden even when a draw is already running and the call returns.
  HideFrameLines();
  if (DrawBusy()) return;
  // A formula beyond the evaluator's limits is told and draws nothing; it is
  // recorded nowhere. The length is measured first, as typed.
  if (!formula::CheckEvaluatorLength(txtY->text()) ||
      !formula::CheckEvaluatorLength(txtX->text()) ||
      !PlotEvaluator.WithinLimits(txtYs->text(), false) ||
      !PlotEvaluator.WithinLimits(txtX->text(), false))
    return;
  // A snapshot of all six fields is taken before the draw starts. endDraw records these values,
  // not whatever the fields hold by then.
  drawn_ = {txtY->text(),  txtX->text(),        txtY2->text(),
            txtY3->text(), txtImenilac->text(), lblY3->text()};
  // The curve evaluates txtYs rather than txtY; txtY's text is only measured and recorded.
  yFormula_ = txtYs->text();
  xFormula_ = txtX->text();
  penColor_ = backOf(lblBoja);  // every draw starts in the graph colour
  curve_ = std::make_unique<EvaluatorCurve>(PlotEvaluator, yFormula_, xFormula_);
  // run_ is given *curve_, and stopDraw resets run_ before curve_.
  run_ = std::make_unique<PlotRun>(scale_, *curve_, penColor_);
  pendingCaption_ = PlotRun::startCaption();
  lblPerCent->setText(pendingCaption_);
  lblPerCent->show();
  drawTimer_->start();
}

void frmFunc::drawSlice() {
  if (!run_) return;
  WindowSink sink(pDraw->picture, pendingCaption_);
  QElapsedTimer clock;
  clock.start();
  PlotRun::Step step;
  // Steps repeat until the run stops or 8 ms have passed. A slice always takes at least one step,
  // however slow that step is.
  do { step = run_->step(sink); } while (step == PlotRun::Step::More && clock.elapsed() < kSliceMs);
  // The label is written only when the text has changed.
  if (lblPerCent->text() != pendingCaption_) lblPerCent->setText(pendingCaption_);
  pDraw->update();
  if (step == PlotRun::Step::More) return;
  drawTimer_->stop();
  // Done is a normal end; every other stopping step is passed as not normal.
  endDraw(step == PlotRun::Step::Done);
}

void frmFunc::finishDraw() {
  while (run_) drawSlice();
}

void frmFunc::stopDraw() {
  // Can be called with no draw running; it then only stops the idle timer and hides the progress
  // label.
  if (drawTimer_) drawTimer_->stop();
  run_.reset();
  curve_.reset();
  if (lblPerCent) lblPerCent->hide();
}

void frmFunc::endDraw(bool normal) {
  // The reason is read first, because stopDraw below resets run_.
  const PlotRun::Stop reason = run_->stopReason();
  if (normal) {
    funcSave();
    setWindowTitle(ShownText(DrawCaption(drawn_)));
    const settings::Batch batch;  // the six lists in one write of the settings
    modRecent::AddRecentFunction(drawn_.txtY);
    modRecent::AddRecentX(drawn_.txtX);
    modRecent::AddRecentY2(drawn_.txtY2);
    modRecent::AddRecentY3(drawn_.txtY3);
    modRecent::AddRecentIm(drawn_.txtImenilac);
    modRecent::AddRecentOK(drawn_.lblY3);
    focusTarget();
  } else if (reason == PlotRun::Stop::YFormula) {
    MsgBox(QStringLiteral("Invalid input or:\n- fractional (as an argument) is not reduced;\n"
                          "- tangent is not defined in this point."),
           vbOKOnly | vbCritical, App::title());
  } else if (reason == PlotRun::Stop::XFormula) {
    MsgBox(QStringLiteral("Invalid input!"), vbOKOnly | vbCritical, QStringLiteral("Error"));
  }
  stopDraw();
  if (reason == PlotRun::Stop::Failure) return;  // a run-time failure ends silently
  // Reached both on a normal end and after a formula error.
  graphDrawn_ = true;
  focusTarget();
}

void frmFunc::showHistory() {
  // A long history takes a while to read and show.
  const BusyCursor busy;
  rtb->setPlainText(history_.read());
}

void frmFunc::funcSave() {
  // Each entry is a line break, a Y line, an X line and an underline, all with CRLF breaks. For
  // example, Y "x^2" and X "K" give "\r\n Y = x^2\r\n X = K\r\n __________________\r\n".
  const QString lines = QStringLiteral("\r\n Y = %1\r\n X = %2\r\n __________________\r\n")
                            .arg(drawn_.txtY, drawn_.txtX);
  switch (history_.append(lines)) {
    case HistoryLog::Appended::Grown:
      // Grown appends just the new text to the view, with CRLF turned into LF. Changed reads and
      // shows the whole file again. Failed leaves the view as it is.
      rtb->appendText(QString(lines).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      break;
    case HistoryLog::Appended::Changed: showHistory(); break;
    case HistoryLog::Appended::Failed: break;
  }
}

// ---- zoom -------------------------------------------------------------------------------

void frmFunc::setZoomMarks(const char* preset) {
  frmZoom& z = Forms::get<frmZoom>();
  const struct {
    const char *edit, *popup;
  } pairs[] = {{"mnuzoomin", "mnuzin2"}, {"mnuzoomout", "mnuzout2"}, {"mnudef", "mnudef2"}};
  for (const auto& p : pairs) {
    // An exact name match decides the marks. For example, "mnudef" checks mnudef and mnudef2 and
    // unchecks the in and out pairs.
    const bool on = qstrcmp(p.edit, preset) == 0;
    z.item(QString::fromLatin1(p.edit))->setChecked(on);
    z.item(QString::fromLatin1(p.popup))->setChecked(on);
  }
  // Choosing any preset clears both fine-zoom marks.
  z.item(QStringLiteral("mnufinzoom"))->setChecked(false);
  z.item(QStringLiteral("mnifinezoom2"))->setChecked(false);
}

void frmFunc::mnuzoomin_Click() {
  if (DrawBusy()) return;
  Line1->hide();
  setZoomMarks("mnuzoomin");
  Zumiraj();
}

void frmFunc::mnuzoomout_Click() {
  if (DrawBusy()) return;
  Line1->hide();
  setZoomMarks("mnuzoomout");
  Zumiraj();
}

void frmFunc::mnudef_Click() {
  if (DrawBusy()) return;
  Line1->hide();
  setZoomMarks("mnudef");
  Zumiraj();
}

void frmFunc::mnufinzoom_Click() {
  frmZoom& z = Forms::get<frmZoom>();
  if (DrawBusy()) {
    z.item(QStringLiteral("mnufinzoom"))->toggle();  // undo the click's own mark
    return;
  }
  z.item(QStringLiteral("mnifinezoom2"))->setChecked(true);
  z.item(QStringLiteral("mnufinzoom"))->setChecked(true);
  Zum();
}

void frmFunc::Zumiraj() {
  if (DrawBusy()) return;
  frmZoom& z = Forms::get<frmZoom>();
  QAction* in = z.item(QStringLiteral("mnuzoomin"));
  QAction* out = z.item(QStringLiteral("mnuzoomout"));
  QAction* def = z.item(QStringLiteral("mnudef"));
  // The text is taken from the marks before they are tidied; when both are checked, in wins over
  // out.
  const QString text = zoom::PresetText(in->isChecked(), out->isChecked());
  if (in->isChecked()) {
    out->setChecked(false);
    def->setChecked(false);
  } else if (out->isChecked()) {
    in->setChecked(false);
    def->setChecked(false);
  } else {
    in->setChecked(false);
    out->setChecked(false);
    def->setChecked(true);
  }
  // The preset's text is converted to the scale's zoom and then shown in lblzm.
  scale_.zoom = text.toDouble();
  setZoomText(text);
  clearPicture();
  DrawLines();
}

void frmFunc::Zum() {
  if (DrawBusy()) return;
  const QString answer = InputBox(QStringLiteral("Select zooming factor in range (5-100)."),
                                  QStringLiteral("Zooming"), QString());
  // An empty answer leaves the zoom and the marks as they were.
  if (answer.isEmpty()) return;
  const std::optional<double> factor = zoom::FineFactor(answer);
  // Any text that FineFactor rejects is reported as out of range.
  if (!factor) {
    MsgBox(QStringLiteral("Input out of range!"), vbOKOnly);
    return;
  }
  scale_.zoom = *factor;
  Line1->hide();
  frmZoom& z = Forms::get<frmZoom>();
  for (const char* name : {"mnuzoomin", "mnudef", "mnuzoomout", "mnuzin2", "mnuzout2", "mnudef2"})
    z.item(QString::fromLatin1(name))->setChecked(false);
  // lblzm shows the answer exactly as it was typed, for example "50".
  setZoomText(answer);
  clearPicture();
  DrawLines();
}

void frmFunc::setZoomText(const QString& text) {
  // With the same text, no change step runs, so the popup marks are not reworked.
  if (lblzm->text() == text) return;
  lblzm->setText(text);
  lblzm_Change();
}

void frmFunc::lblzm_Change() {
  frmZoom& z = Forms::get<frmZoom>();
  // At most one of the four popup items ends up checked: the one whose name PopupItem returns.
  const QString on = zoom::PopupItem(lblzm->text());
  for (const char* name : {"mnudef2", "mnuzout2", "mnuzin2", "mnifinezoom2"})
    z.item(QString::fromLatin1(name))->setChecked(on == QLatin1String(name));
}

// ---- events -------------------------------------------------------------------------------

bool frmFunc::eventFilter(QObject* watched, QEvent* e) {
  if (watched == txtY || watched == txtX) {
    auto* box = static_cast<QLineEdit*>(watched);
    if (e->type() == QEvent::MouseMove) {
      // The tooltip follows the formula, so a long one can be read in full.
      box->setToolTip(box->text());
    } else if (e->type() == QEvent::MouseButtonRelease) {
      // The boxes are read-only; a click only tells the user to use the keypad.
      MsgBox(QStringLiteral("Use buttons to enter function."), vbOKOnly | vbInformation);
    } else if (e->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(e);
      const EntryKey k = EntryKeyAction(ke->key(), ke->modifiers() & Qt::KeypadModifier);
      switch (k.kind) {
        // Returning true consumes the key, so the read-only box never sees it.
        case EntryKey::Symbol: cmdSymbol_Click(k.index); return true;
        case EntryKey::Power: cmdStepen_Click(); return true;
        case EntryKey::Draw: cmdDraw_Click(); return true;
        case EntryKey::Clear: cmdbrisi_Click(); return true;
        case EntryKey::CaretRight: MoveCaretRight(box); return true;
        case EntryKey::Tangent: cmdtangenta_Click(); return true;
        // Keys with no entry action go on to the box.
        case EntryKey::None: return false;
      }
    }
    return false;
  }
  if ((watched == C1 || watched == C1->lineEdit()) && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      cmdDraw_Click();
      return true;  // the combo takes no pick from typed text
    }
    // Delete clears the current field and is still passed on to the combo.
    if (key == Qt::Key_Delete) cmdbrisi_Click();
    return false;  // the key goes on to the combo
  }
  if (watched == cmdZoom && e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::LeftButton) {
      if (QMenu* m = Forms::get<frmZoom>().menu(QStringLiteral("mnuzoom")))
        m->popup(me->globalPosition().toPoint());
    }
    // A press anywhere on cmdZoom returns the focus to the target field and is still passed on to
    // the button.
    focusTarget();
    return false;
  }
  void (frmFunc::*clicks[4])() = {&frmFunc::Label1_Click, &frmFunc::Label4_Click,
                                  &frmFunc::Label5_Click, &frmFunc::Label6_Click};
  QLabel* labels[4] = {Label1, Label4, Label5, Label6};
  for (int i = 0; i < 4; ++i) {
    if (watched != labels[i]) continue;
    // Called through a copy: GCC 12's bounds check misreads the index of a
    // call made straight through an element of the array, and aborts.
    const auto click = clicks[i];
    if (e->type() == QEvent::MouseButtonRelease) (this->*click)();
    // The label never receives its press or release. Only the release runs the click.
    return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease;
  }
  // Events on the caption label go to the skinned window's own handling.
  if (watched == lblcap) return SkinnedWindow::eventFilter(watched, e);
  return false;
}
