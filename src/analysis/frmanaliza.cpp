/*
 * The Function Analyze window builds its controls in code from twip positions and hands the work
 * to an analysis::FunctionAnalysis model. Each action copies the visible inputs into the model's
 * fields (pullFields), runs the model, and copies the results back into hidden work boxes, the
 * analysis text and the progress bar (pushFields); the model also pushes them before it shows a
 * message. Root, critical-point and intersection scans run in 20 ms slices through a LongWork,
 * with the input panel disabled until endScan. Form_Load creates the model, so it must run before
 * any action. Saving writes the accumulated log as a CRLF text file that MathPad can open.
 */
#include "analysis/frmanaliza.h"

#include "common/runtime.h"
#include "integral/frmintegral.h"
#include "notepad/mathpad.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/longwork.h"
#include "platform/msgbox.h"
#include "platform/textblocks.h"
#include "platform/textblocksedit.h"
#include "shell/textbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

using analysis::FunctionAnalysis;

namespace {

// Places of the window design, in twips.
constexpr auto place = &rt::TwipsRect;

// paintEvent fills this many pixels with the caption gradient, while every control place is given
// in twips.
constexpr int kCaptionHeight = 17;  // the drawn caption strip, in pixels

// Shows text in a box without running its change handler when nothing changed.
void setText(QLineEdit* box, const QString& text) {
  // pushFields writes every hidden box through this, so a round trip that changed nothing does not
  // write to any of them.
  if (box->text() != text) box->setText(text);
}

// The analysis texts hold a function's whole text on one line: their long
// lines are held as several blocks, and read back whole.
QString textOf(const QTextEdit* box) { return textblocks::plainText(*box->document()); }
QString textOf(const QPlainTextEdit* box) { return textblocks::plainText(*box->document()); }

}  // namespace

// Only builds and wires controls; the model is created later in Form_Load, and pullFields,
// pushFields and the click handlers dereference it.
frmAnaliza::frmAnaliza() : SkinnedWindow(QStringLiteral("frmAnaliza")) {
  setWindowTitle(QStringLiteral("Function Analize"));
  // The window cannot be resized, so the fixed twip places below stay valid.
  setFixedSize(rt::TwipsToPx(5835), rt::TwipsToPx(5700));

  // Caption: title, caption-button strip and its two hot spots.
  Label16 = new QLabel(QStringLiteral(" Function Analyze"), this);
  Label16->setObjectName(QStringLiteral("Label16"));
  Label16->setGeometry(place(120, 0, 5055, 255));
  SetForeColor(Label16, Qt::white);
  {
    QFont bold = Label16->font();
    bold.setBold(true);
    Label16->setFont(bold);
  }
  Label16->setCursor(Qt::PointingHandCursor);
  // eventFilter passes every event on this label to SkinnedWindow::eventFilter, so the caption's
  // handling stays there.
  makeCaptionLabel(Label16);

  // A holder is an image placed off-screen at (-400, -400) and hidden; it only stores a picture
  // that is later copied into a visible image.
  auto holder = [this](const char* name, const QPixmap& pm) {
    auto* f = new Image(QString::fromLatin1(name), this);
    f->setGeometry(QRect(QPoint(-400, -400), pm.size()));
    f->setPicture(pm);
    f->hide();
    return f;
  };
  const QRect rc = place(5280, 33, 465, 165);
  const std::vector<CaptionButton> buttons = {CaptionButton::Minimise, CaptionButton::Close};
  // The third argument picks which button is drawn pressed, as the holders' use shows: -1 draws
  // neither, 0 gives the face used while Minimize is held, 1 the one used while Close is held.
  Image* imcm = holder("imcm", drawCaptionButtons(rc.size(), buttons, -1));
  Image* imcmin = holder("imcmin", drawCaptionButtons(rc.size(), buttons, 0));
  Image* imclose = holder("imclose", drawCaptionButtons(rc.size(), buttons, 1));
  imc = new Image(QStringLiteral("imc"), this);
  imc->setGeometry(rc);
  imc->setPicture(imcm->Picture());
  // The hot spots have no picture of their own; they are raised so they get the mouse over imc,
  // which only shows the faces.
  auto hotSpot = [this](const char* name, const QString& tip, QRect r) {
    auto* i = new Image(QString::fromLatin1(name), this);
    i->setGeometry(r);
    i->setToolTip(tip);
    i->raise();
    return i;
  };
  immini = hotSpot("immini", QStringLiteral(" Minimize "), place(5280, 0, 200, 255));
  Image7 = hotSpot("Image7", QStringLiteral(" Close "), place(5520, 0, 195, 255));
  // A press swaps imc to the matching pressed face; a release on either spot (the loop below) puts
  // the plain face back.
  connect(immini, &Image::mouseDown, this,
          [this, imcmin](int) { imc->setPicture(imcmin->Picture()); });
  connect(Image7, &Image::mouseDown, this,
          [this, imclose](int) { imc->setPicture(imclose->Picture()); });
  for (Image* spot : {immini, Image7})
    connect(spot, &Image::mouseUp, this, [this, imcm](int) { imc->setPicture(imcm->Picture()); });
  connect(immini, &Image::clicked, this, [this] { immini_Click(); });
  connect(Image7, &Image::clicked, this, [this] { Image7_Click(); });

  // The panel with the inputs and the buttons.
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(place(133, 240, 5535, 3135));
  SetBackColor(Frame1, Qt::white);
  auto label = [this](const char* name, const QString& text, QRect r) {
    auto* l = new QLabel(text, Frame1);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    return l;
  };
  auto lineEdit = [this](const char* name, QRect r) {
    auto* e = WholeText(new QLineEdit(Frame1));
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(r);
    return e;
  };
  auto checkBox = [this](const char* name, QRect r, bool ticked) {
    auto* c = new QCheckBox(Frame1);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(r);
    KeepIndicatorWhole(c);
    c->setChecked(ticked);
    return c;
  };
  Label1 = label("Label1",
                 QStringLiteral("Function 1: Calculate Root, Y-Intersection or Critical point"),
                 place(120, 240, 4155, 195));
  Check1 = checkBox("Check1", place(120, 644, 255, 195), true);
  txtformula = lineEdit("txtformula", place(495, 600, 4935, 285));
  Label15 = label("Label15",
                  QStringLiteral("Function 2: Calculate Intersection of Function 1 and Function 2"),
                  place(120, 960, 4455, 195));
  Check2 = checkBox("Check2", place(120, 1320, 255, 255), false);
  txtfunc2 = lineEdit("txtfunc2", place(480, 1320, 4935, 285));
  Label2 = label("Label2", QStringLiteral("Define Range"), place(120, 1744, 990, 195));
  Label3 = label("Label3", QStringLiteral("Xmin ="), place(120, 2070, 480, 195));
  txtdole = lineEdit("txtdole", place(735, 2040, 975, 285));
  Label4 = label("Label4", QStringLiteral("Xmax ="), place(1800, 2070, 525, 195));
  txtgore = lineEdit("txtgore", place(2400, 2040, 1095, 285));
  Label5 = label("Label5", QStringLiteral("with Step"), place(3600, 2070, 660, 195));
  Combo1 = new QComboBox(Frame1);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  // The step box is editable, but with NoInsert a typed step is not added to the list; pullFields
  // reads whatever text it shows.
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setGeometry(place(4320, 2040, 1095, 315));
  Combo1->addItems({QStringLiteral("0.001"), QStringLiteral("0.0001"), QStringLiteral("0.01"),
                    QStringLiteral("0.1"), QStringLiteral("0.00001")});
  // 0.001 is also the step that txtformula_Change puts back after each edit of Function 1.
  Combo1->setEditText(QStringLiteral("0.001"));
  C1 = new QComboBox(Frame1);
  C1->setObjectName(QStringLiteral("C1"));
  C1->setEditable(true);
  C1->setInsertPolicy(QComboBox::NoInsert);
  C1->setGeometry(place(120, 2520, 1455, 315));
  PickOnlyFromList(C1);

  // The image buttons and the holders of their faces.
  auto face = [this](const char* name, const KeyLook& look, FaceStyle style) {
    auto* f = new Image(QString::fromLatin1(name), this);
    const QSize size = place(0, 0, 450, 450).size();
    f->setGeometry(QRect(QPoint(-400, -400), size));
    f->setPicture(drawKey(look, style, size));
    f->hide();
    return f;
  };
  auto imageButton = [this, &face](const char* name, const QString& tip, int left, int top,
                                   const char* normal, const char* pressed, const KeyLook& look) {
    Image* n = face(normal, look, FaceStyle::Normal);
    Image* p = face(pressed, look, FaceStyle::Pressed);
    auto* i = new Image(QString::fromLatin1(name), Frame1);
    i->setGeometry(place(left, top, 450, 450));
    i->setToolTip(tip);
    i->setPicture(n->Picture());
    attachFaces(i, n, p);
    return i;
  };
  const KeyFamily compute = KeyFamily::Function;
  Image1 = imageButton("Image1", QStringLiteral(" Calculate Roots "), 1680, 2520, "imrootg",
                       "imrootd", {compute, KeyIcon::Roots});
  Image2 = imageButton("Image2", QStringLiteral(" Calculate Minimum and Maximum "), 2205, 2520,
                       "immaxg", "immaxd", {compute, KeyIcon::Extremes});
  Image4 = imageButton("Image4", QStringLiteral(" Calculate Y-Intersection "), 2760, 2520,
                       "imyintg", "imyintd", {compute, KeyIcon::YIntersection});
  Image5 = imageButton("Image5", QStringLiteral(" Calculate F1/F2 Intersection"), 3285, 2520,
                       "iminsg", "iminsd", {compute, KeyIcon::Intersection});
  Image10 = imageButton("Image10", QStringLiteral("Clear Analyze"), 3870, 2505, "Image8", "Image9",
                        {KeyFamily::Clear, "C"});
  Image3 = imageButton("Image3", QStringLiteral(" Save current Function Analyze "), 4410, 2505,
                       "imsaveg", "imsaved", {KeyFamily::Tool, KeyIcon::Disk});
  // The Integral window's key, as that window shows it.
  Image6 = imageButton("Image6", QStringLiteral(" Calculate Integral, Derivative and Avarage "),
                       4920, 2505, "imintg", "imintd", {compute, QStringLiteral("\u222B")});
  connect(Image1, &Image::clicked, this, [this] { Image1_Click(); });
  connect(Image2, &Image::clicked, this, [this] { Image2_Click(); });
  connect(Image4, &Image::clicked, this, [this] { Image4_Click(); });
  connect(Image5, &Image::clicked, this, [this] { Image5_Click(); });
  connect(Image10, &Image::clicked, this, [this] { Image10_Click(); });
  connect(Image3, &Image::clicked, this, [this] { Image3_Click(); });
  connect(Image6, &Image::clicked, this, [this] { Image6_Click(); });
  // Moving over some controls puts normal faces back.
  connect(Image1, &Image::mouseMoved, this, [this] { showNormalFace(Image2); });
  connect(Image2, &Image::mouseMoved, this, [this] {
    showNormalFace(Image2);
    showNormalFace(Image4);
  });

  // The analysis text and the progress bar.
  txtroot = new PlainTextBlocksEdit(this);
  txtroot->setObjectName(QStringLiteral("txtroot"));
  txtroot->setGeometry(place(150, 3480, 5535, 2011));
  txtroot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtroot->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtroot->viewport()->setMouseTracking(true);
  txtroot->viewport()->installEventFilter(this);
  pb1 = new QProgressBar(this);
  pb1->setObjectName(QStringLiteral("pb1"));
  pb1->setGeometry(place(135, 5510, 5535, 135));
  pb1->setRange(0, 100);
  pb1->setValue(0);
  pb1->setTextVisible(false);
  // Starts hidden; the model's pb1Visible and pb1Value (0 to 100) decide when it shows and how far
  // it reads.
  pb1->hide();

  // Hidden controls: work fields, flags and the hidden buttons' procedures.
  int slot = 0;
  auto hide = [&slot](QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(-2000 - 80 * (slot++ % 20), -2000, 70, 20);
    w->hide();
  };
  auto hiddenBox = [this, &hide](const char* name, const QString& text = QString()) {
    auto* e = WholeText(new QLineEdit(text, this));
    hide(e, name);
    return e;
  };
  // The model reads the variable name from txtX and a value from txtnulao; both are pulled but
  // never pushed.
  txtX = hiddenBox("txtX", QStringLiteral("x"));
  txtnula = hiddenBox("txtnula");
  txtnulao = hiddenBox("txtnulao", QStringLiteral("0"));
  Text3 = hiddenBox("Text3");
  Text3a = hiddenBox("Text3a");
  txtformula2 = hiddenBox("txtformula2");
  txtfunc2a = hiddenBox("txtfunc2a");
  Text1 = hiddenBox("Text1");
  Text2 = hiddenBox("Text2");
  Text9 = hiddenBox("Text9");
  Text9a = hiddenBox("Text9a");
  txtrez = hiddenBox("txtrez");
  txtrez2 = hiddenBox("txtrez2");
  nlevo = hiddenBox("nlevo");
  ndesno = hiddenBox("ndesno");
  txtlevo = hiddenBox("txtlevo");
  txtdesno = hiddenBox("txtdesno");
  Text15 = hiddenBox("Text15");
  Text16 = hiddenBox("Text16");
  lblroot = new QLabel(this);
  hide(lblroot, "lblroot");
  // rtfroot keeps the accumulated log across saves; cmdprint_Click appends to it and writes it
  // whole.
  rtfroot = new TextBlocksEdit(this);
  hide(rtfroot, "rtfroot");
  auto hiddenButton = [this, &hide](const char* name, const QString& caption,
                                    void (frmAnaliza::*proc)()) {
    auto* b = new QPushButton(caption, this);
    hide(b, name);
    // The button keeps a pointer to a member procedure, so clicking a hidden button runs the same
    // code as calling that procedure directly.
    connect(b, &QPushButton::clicked, this, [this, proc] { (this->*proc)(); });
    return b;
  };
  cmdNula = hiddenButton("cmdNula", QStringLiteral("Root"), &frmAnaliza::cmdNula_Click);
  Command3 = hiddenButton("Command3", QStringLiteral("MinMax"), &frmAnaliza::Command3_Click);
  cmdinters = hiddenButton("cmdinters", QStringLiteral("y1y2"), &frmAnaliza::cmdinters_Click);
  cmdypresek =
      hiddenButton("cmdypresek", QStringLiteral("Y-Inters"), &frmAnaliza::cmdypresek_Click);
  cmdprint = hiddenButton("cmdprint", QStringLiteral("Save"), &frmAnaliza::cmdprint_Click);
  Command1 = hiddenButton("Command1", QStringLiteral("Copy"), &frmAnaliza::Command1_Click);

  // Events of the inputs.
  connect(C1, &QComboBox::activated, this, [this](int) { C1_Click(); });
  // toggled fires on untick as well, but the handlers act only on a tick: ticking Check1 unticks
  // Check2, whose handler then sees it unticked and does nothing, so the pair does not loop.
  connect(Check1, &QCheckBox::toggled, this, [this](bool) { Check1_Click(); });
  connect(Check2, &QCheckBox::toggled, this, [this](bool) { Check2_Click(); });
  // Every edit of Function 1 clears the range and resets the step (txtformula_Change).
  connect(txtformula, &QLineEdit::textChanged, this, [this] { txtformula_Change(); });
  txtformula->installEventFilter(this);
  txtfunc2->installEventFilter(this);

  // scanSlice reports whether the scan is still running, the second callback stops the model, and
  // the third is endScan.
  scan_ = new LongWork(
      this, [this] { return scanSlice(); }, [this] { model_->stop(); }, [this] { endScan(); });

  setOpensCentred();
}

frmAnaliza::~frmAnaliza() = default;

void frmAnaliza::Form_Load() {
  static const char* const kNames[] = {
      "Exp",       "Ln",       "Log",      "Sqr",     "Cbr",     "Qvr",     "Pbr",     "Cub",
      "Bin",       "Qvd",      "Pnt",      "Nil",     "Sin",     "Cos",     "Tan",     "Cotan",
      "Atn",       "Abs",      "Fix",      "Rnd",     "Sgn",     "Int",     "Arcsin",  "Arccos",
      "Arcsec",    "Arccosec", "Arccotan", "Sec",     "Cosec",   "HSin",    "HCos",    "HTan",
      "HSec",      "HCosec",   "HCotan",   "HArcsin", "HArccos", "HArctan", "HArcsec", "HArccosec",
      "HArccotan", "Pi(1)",    "e(1)"};
  // A sorted list: alphabetical order, case ignored.
  QStringList names;
  for (const char* n : kNames) names << QString::fromLatin1(n);
  // Case is ignored and equal names keep their list order; e.g. "e(1)" sorts after every C name
  // and just before "Exp", because '(' comes before 'x'.
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  C1->addItems(names);
  // With no current item the box shows "Functions" as a placeholder, and activated fires only when
  // the user picks a name.
  C1->setCurrentIndex(-1);
  C1->setEditText(QStringLiteral("Functions"));

  model_ = std::make_unique<FunctionAnalysis>();
  // Before the model shows a message, its fields are pushed so the window matches the state the
  // message talks about.
  model_->beforeMessage = [this] { pushFields(); };
}

void frmAnaliza::Form_Unload(bool& Cancel) {
  (void)Cancel;
  // Closing the window ends a running scan first.
  scan_->abandon();
  setBusy(false);
}

QString frmAnaliza::ReplaceAll(const QString& SourceString, const QString& ReplaceThis,
                               const QString& WithThis) {
  // Forwards to the shared runtime replacement unchanged.
  return rt::ReplaceAll(SourceString, ReplaceThis, WithThis);
}

// ---- the analyses ------------------------------------------------------------------

void frmAnaliza::pullFields() {
  analysis::Fields& f = model_->f;
  const std::pair<QLineEdit*, QString analysis::Fields::*> boxes[] = {
      {txtformula, &analysis::Fields::txtformula},
      {txtfunc2, &analysis::Fields::txtfunc2},
      {txtdole, &analysis::Fields::txtdole},
      {txtgore, &analysis::Fields::txtgore},
      {txtX, &analysis::Fields::txtX},
      {txtnulao, &analysis::Fields::txtnulao},
  };
  // Only the inputs and txtX and txtnulao are pulled; the hidden work boxes flow one way, from
  // model to window, in pushFields.
  for (const auto& [box, field] : boxes) f.*field = box->text();
  f.Combo1 = Combo1->currentText();
  f.txtroot = textOf(txtroot);
  f.lblroot = lblroot->text();
  // isHidden reflects the bar's own flag, so the state reads the same even while the window itself
  // is not shown.
  f.pb1Visible = !pb1->isHidden();
  f.pb1Value = pb1->value();
}

void frmAnaliza::pushFields() {
  const analysis::Fields& f = model_->f;
  const std::pair<QLineEdit*, QString analysis::Fields::*> boxes[] = {
      {txtdole, &analysis::Fields::txtdole},     {txtgore, &analysis::Fields::txtgore},
      {txtnula, &analysis::Fields::txtnula},     {Text3, &analysis::Fields::Text3},
      {Text3a, &analysis::Fields::Text3a},       {txtformula2, &analysis::Fields::txtformula2},
      {txtfunc2a, &analysis::Fields::txtfunc2a}, {Text1, &analysis::Fields::Text1},
      {Text2, &analysis::Fields::Text2},         {Text9, &analysis::Fields::Text9},
      {Text9a, &analysis::Fields::Text9a},       {txtrez, &analysis::Fields::txtrez},
      {txtrez2, &analysis::Fields::txtrez2},     {nlevo, &analysis::Fields::nlevo},
      {ndesno, &analysis::Fields::ndesno},       {txtlevo, &analysis::Fields::txtlevo},
      {txtdesno, &analysis::Fields::txtdesno},
  };
  for (const auto& [box, field] : boxes) setText(box, f.*field);
  lblroot->setText(f.lblroot);
  // The log is replaced only when its text differs, and the cursor then goes to the end so the
  // newest lines are in view.
  if (textOf(txtroot) != f.txtroot) {
    textblocks::setPlainText(txtroot->document(), f.txtroot);
    txtroot->moveCursor(QTextCursor::End);
  }
  pb1->setValue(f.pb1Value);
  pb1->setVisible(f.pb1Visible);
}

void frmAnaliza::setBusy(bool busy) {
  // While a scan runs the window takes no input but Esc.
  Frame1->setEnabled(!busy);
  txtroot->setReadOnly(busy);
}

bool frmAnaliza::scanning() const { return model_ && model_->running(); }

void frmAnaliza::startScan(FunctionAnalysis::Scan scan) {
  // A second start while a scan runs is ignored.
  if (scanning()) return;
  pullFields();
  // start reports whether there is a range to walk; when it returns false the result or message is
  // already in the fields, which is why they are pushed before that check.
  const bool walking = model_->start(scan);
  pushFields();
  if (!walking) return;
  setBusy(true);
  scan_->start();
}

bool frmAnaliza::scanSlice() {
  // Each slice walks for up to 20 ms and then refreshes only the progress bar; the other fields
  // are pushed once, in endScan.
  const auto state = model_->walk(std::chrono::milliseconds(20));
  pb1->setValue(model_->f.pb1Value);
  pb1->setVisible(model_->f.pb1Visible);
  return state == analysis::ScanEngine::State::Running;
}

void frmAnaliza::endScan() {
  // The model finishes first so pushFields shows its final fields, and only then does the panel
  // take input again.
  model_->finish();
  pushFields();
  setBusy(false);
}

// Hands the rest of the walk to LongWork's finishNow, which then ends the scan through the end
// callback.
void frmAnaliza::finishScanNow() { scan_->finishNow(); }

void frmAnaliza::Image1_Click() {
  if (scanning()) return;
  pullFields();
  // Fields are pushed whether or not ReduceBounds succeeds; only a success goes on to the scan,
  // which pulls the fields again.
  const bool ok = model_->ReduceBounds();
  pushFields();
  if (ok) cmdNula_Click();
}

void frmAnaliza::Image2_Click() {
  if (scanning()) return;
  pullFields();
  const bool ok = model_->ReduceBounds();
  pushFields();
  if (ok) Command3_Click();
}

// These keys forward to the hidden buttons' procedures.
void frmAnaliza::Image4_Click() { cmdypresek_Click(); }
void frmAnaliza::Image5_Click() { cmdinters_Click(); }
void frmAnaliza::Image3_Click() { cmdprint_Click(); }

void frmAnaliza::cmdNula_Click() { startScan(FunctionAnalysis::Scan::Roots); }
void frmAnaliza::Command3_Click() { startScan(FunctionAnalysis::Scan::Critical); }
void frmAnaliza::cmdinters_Click() { startScan(FunctionAnalysis::Scan::Intersection); }

void frmAnaliza::cmdypresek_Click() {
  if (scanning()) return;
  pullFields();
  // The Y-intersection is computed at once, with no slices and no busy state.
  model_->cmdypresek_Click();
  pushFields();
}

void frmAnaliza::Command1_Click() {
  // Copies both formulas into the hidden Text3 and Text3a boxes.
  setText(Text3, txtformula->text());
  setText(Text3a, txtfunc2->text());
}

// ---- the analysis log -----------------------------------------------------------

bool frmAnaliza::WriteLogFile(const QString& path, const QString& text) {
  // Line ends are first made LF and then CRLF, so "a\r\nb\nc" becomes "a\r\nb\r\nc" instead of
  // gaining a doubled CR.
  QString crlf = text;
  crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return files::WriteAll(path, crlf.toUtf8());
}

void frmAnaliza::cmdprint_Click() {
  if (scanning()) return;
  // With an empty log nothing is written; the user only gets the message.
  if (txtroot->document()->isEmpty()) {
    MsgBox(QStringLiteral("Function Analyze log is empty."), vbOKOnly | vbInformation);
    return;
  }
  // Each save appends a heading, the current Function 1 and the whole log text to rtfroot, so the
  // file holds every save made while the window exists.
  textblocks::setPlainText(rtfroot->document(),
                           textOf(rtfroot) + QStringLiteral("\n\nAnalyzing Finction:\ny = ") +
                               txtformula->text() + textOf(txtroot));
  // Always the same file in the application folder, overwritten on each save with the whole
  // accumulated text.
  cd1FileName = QDir(App::path()).filePath(QStringLiteral("FuncAnal.txt"));
  // WriteLogFile tells the user about a failure itself, so a failure simply ends the save here.
  if (!WriteLogFile(cd1FileName, textOf(rtfroot))) return;
  // vbDefaultButton2 makes No the default, so Enter does not open MathPad.
  const int answer =
      MsgBox(QStringLiteral("Current Function Analyze will be opened with MathPad.") +
                 QLatin1Char('\n') + QStringLiteral("There you can edit it, save or print."),
             vbYesNo | vbInformation | vbDefaultButton2);
  if (answer != vbYes) return;
  MathPad& pad = Forms::show<MathPad>();
  pad.ReceiveFile(cd1FileName);
}

void frmAnaliza::Image10_Click() {
  if (scanning()) return;
  if (!txtroot->document()->isEmpty()) {
    const int answer = MsgBox(QStringLiteral("This will clear current analyze log.") +
                                  QLatin1Char('\n') + QStringLiteral("Continue?"),
                              vbYesNo, QStringLiteral("Clear Analyze"));
    // Only a No answer keeps the log; an empty log is cleared without asking.
    if (answer == vbNo) return;
  }
  txtroot->clear();
}

void frmAnaliza::Image6_Click() { Forms::show<frmIntegral>(); }

// ---- Functions list and function boxes ----------------------------------------------

void frmAnaliza::C1_Click() {
  // The chosen function name goes into whichever function box is ticked; with neither ticked, the
  // pick is ignored.
  QLineEdit* box = nullptr;
  if (Check1->isChecked()) {
    // Unticking the other box keeps at most one of the two ticked.
    Check2->setChecked(false);
    box = txtformula;
  } else if (Check2->isChecked()) {
    Check1->setChecked(false);
    box = txtfunc2;
  } else {
    return;
  }
  // insert puts the name at the box's cursor, replacing any selection, and the box keeps focus for
  // further typing.
  box->setFocus();
  box->insert(C1->currentText());
  box->setFocus();
}

void frmAnaliza::Check1_Click() {
  if (Check1->isChecked()) Check2->setChecked(false);
}

void frmAnaliza::Check2_Click() {
  if (Check2->isChecked()) Check1->setChecked(false);
}

void frmAnaliza::txtformula_Click() {
  Check1->setChecked(true);
  Check2->setChecked(false);
}

void frmAnaliza::txtfunc2_Click() {
  Check2->setChecked(true);
  Check1->setChecked(false);
}

void frmAnaliza::txtformula_Change() {
  // The range is emptied and the step reset on every text change, including changes made in code.
  txtdole->clear();
  txtgore->clear();
  Combo1->setEditText(QStringLiteral("0.001"));
}

// ---- window handling ---------------------------------------------------------------

void frmAnaliza::immini_Click() { showMinimized(); }

// unloadSelf closes the window, and Form_Unload abandons any running scan.
void frmAnaliza::Image7_Click() { unloadSelf(); }

void frmAnaliza::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // The caption strip is shaded from top to bottom over kCaptionHeight pixels, then framed in the
  // middle colour.
  QLinearGradient g(0, 0, 0, kCaptionHeight);
  g.setColorAt(0, QColor(150, 120, 230));
  g.setColorAt(0.5, QColor(70, 30, 140));
  g.setColorAt(1, QColor(20, 0, 60));
  p.fillRect(QRect(0, 0, width(), kCaptionHeight), g);
  p.setPen(QColor(70, 30, 140));
  // The rectangle is shrunk by one so the right and bottom edges of the border fall inside the
  // window.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool frmAnaliza::eventFilter(QObject* watched, QEvent* e) {
  // Caption label events go to SkinnedWindow; the cases below only watch, and returning false lets
  // every event carry on to its control.
  if (watched == Label16) return SkinnedWindow::eventFilter(watched, e);
  // A press in a function box ticks that box's check box and unticks the other before the box
  // handles the press.
  if (e->type() == QEvent::MouseButtonPress) {
    if (watched == txtformula) txtformula_Click();
    else if (watched == txtfunc2) txtfunc2_Click();
  } else if (e->type() == QEvent::MouseMove && watched == txtroot->viewport()) {
    // Moving over the log puts the normal face back on six of the keys.
    for (Image* i : {Image1, Image5, Image2, Image3, Image6, Image4}) showNormalFace(i);
  }
  return false;
}
