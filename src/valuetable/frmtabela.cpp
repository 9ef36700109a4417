/*
 * Builds the Value Table window and runs its commands. The constructor lays out a caption strip,
 * the input boxes, four picture buttons, the table box and hidden work boxes. Calculate goes from
 * Image7_Click to Command1_Click to CalculateTable. That makes a valuetable::TableRun over
 * control_ and, when it is running, hands it to work_, which runs it in 20 ms slices and ends with
 * showTable. Each command returns at once while calculating() is true, so run_ is replaced only
 * when no table is in progress.
 */
#include "valuetable/frmtabela.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

#include "common/runtime.h"
#include "formula/engine.h"
#include "formula/formulalength.h"
#include "formula/normalizeformula.h"
#include "notepad/mathpad.h"
#include "platform/desktop.h"
#include "platform/longwork.h"
#include "platform/msgbox.h"
#include "platform/textblocks.h"
#include "platform/textblocksedit.h"
#include "shell/textbox.h"
#include "valuetable/tablecalc.h"

namespace {

// Places of the window design, in twips.
constexpr auto place = &rt::TwipsRect;

const QColor kBody(58, 20, 118);

// The caption strip with its caption buttons (minimise, close) at `buttons`;
// pressed: 0 minimise, 1 close, -1 neither.
QPixmap drawCaptionStrip(QSize size, QRect buttons, int pressed) {
  // The buttons are painted over the edge strip at their own place, so the three strips made from
  // this differ only in which button looks pressed.
  QPixmap pm = drawEdgeStrip(size);
  QPainter p(&pm);
  p.drawPixmap(
      buttons.topLeft(),
      drawCaptionButtons(buttons.size(), {CaptionButton::Minimise, CaptionButton::Close}, pressed));
  return pm;
}

}  // namespace

frmTabela::frmTabela() : SkinnedWindow(QStringLiteral("frmTabela")) {
  setWindowTitle(QStringLiteral("Value Table"));
  // The window size and every place() rectangle are in twips, while the caption strip rectangles
  // below are in pixels.
  setFixedSize(rt::TwipsToPx(5700), rt::TwipsToPx(6600));
  setAutoFillBackground(true);
  {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBody);
    setPalette(pal);
  }
  // control_ must exist before any table is made, since CalculateTable and Evaluator1 dereference
  // it.
  control_ = formula::newEngine();

  const int w = width();
  // Caption strip, hot spots and title.
  const QRect strip(0, 0, w, 22);
  // The caption buttons as in the other windows, each hot spot over its half.
  const QRect buttons(w - 31 - 6, (strip.height() - 11) / 2, 31, 11);
  // The two hot spots are 15 px each with a 1 px seam (15 + 1 + 15 = 31), and span the full strip
  // height so a press anywhere above a button counts.
  const QRect minRect(buttons.left(), 0, 15, strip.height());
  const QRect closeRect(buttons.left() + 16, 0, 15, strip.height());
  // A holder is a hidden, off-window Image used only as a store of a picture that others copy
  // from.
  auto holder = [this](const char* name, const QPixmap& picture) {
    auto* i = new Image(QString::fromLatin1(name), this);
    i->setGeometry(QRect(QPoint(-600, -600), picture.size()));
    i->setPicture(picture);
    i->hide();
    return i;
  };
  // Image2 is the resting strip, Image3 has minimise pressed and Image4 close pressed, matching
  // drawCaptionStrip's 0 and 1.
  Image2 = holder("Image2", drawCaptionStrip(strip.size(), buttons, -1));
  Image3 = holder("Image3", drawCaptionStrip(strip.size(), buttons, 0));
  Image4 = holder("Image4", drawCaptionStrip(strip.size(), buttons, 1));
  Image1 = new Image(QStringLiteral("Image1"), this);
  Image1->setGeometry(strip);
  Image1->setPicture(Image2->Picture());
  Label16 = new QLabel(QStringLiteral("Value Table"), this);
  Label16->setObjectName(QStringLiteral("Label16"));
  // The title starts 6 px in and stops 6 px short of the minimise hot spot.
  Label16->setGeometry(6, 2, minRect.left() - 12, 18);
  SetForeColor(Label16, Qt::white);
  {
    QFont bold = Label16->font();
    bold.setBold(true);
    Label16->setFont(bold);
  }
  makeCaptionLabel(Label16);
  Image5 = new Image(QStringLiteral("Image5"), this);
  Image5->setGeometry(minRect);
  Image5->setToolTip(QStringLiteral(" Minimize "));
  Image6 = new Image(QStringLiteral("Image6"), this);
  Image6->setGeometry(closeRect);
  Image6->setToolTip(QStringLiteral(" Close "));
  // A press shows the pressed strip and any release restores the resting one; the action itself
  // waits for clicked.
  connect(Image5, &Image::mouseDown, this, [this](int) { Image1->setPicture(Image3->Picture()); });
  connect(Image5, &Image::mouseUp, this, [this](int) { Image1->setPicture(Image2->Picture()); });
  connect(Image6, &Image::mouseDown, this, [this](int) { Image1->setPicture(Image4->Picture()); });
  connect(Image6, &Image::mouseUp, this, [this](int) { Image1->setPicture(Image2->Picture()); });
  connect(Image5, &Image::clicked, this, [this] { Image5_Click(); });
  connect(Image6, &Image::clicked, this, [this] { Image6_Click(); });

  auto label = [this](const char* name, const QString& text, QRect r) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    SetForeColor(l, Qt::white);
    return l;
  };
  auto lineEdit = [](QWidget* parent, const char* name, QRect r) {
    auto* t = WholeText(new QLineEdit(parent));
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(r);
    return t;
  };
  auto combo = [this](const char* name, const QString& text, const QStringList& items, QRect r) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    // NoInsert keeps typed values out of the list; index -1 followed by setEditText shows the
    // starting text without selecting an item, even when it equals one.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setEditText(text);
    c->setGeometry(r);
    return c;
  };

  // Inputs.
  Frame1 = new QGroupBox(QStringLiteral(" Enter Function "), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(place(120, 420, 5460, 690));
  SetForeColor(Frame1, Qt::white);
  // Text1 is a child of Frame1, so its place is relative to the frame, not the window.
  Text1 = lineEdit(Frame1, "Text1", place(120, 270, 5220, 315));
  Label1 = label("Label1", QStringLiteral("Xmin"), place(120, 1200, 1100, 210));
  txtdole = lineEdit(this, "txtdole", place(120, 1410, 1100, 315));
  Label2 = label("Label2", QStringLiteral("Xmax"), place(1320, 1200, 1100, 210));
  txtgore = lineEdit(this, "txtgore", place(1320, 1410, 1100, 315));
  Label3 = label("Label3", QStringLiteral("Step"), place(2520, 1200, 900, 210));
  Combo1 = combo("Combo1", QStringLiteral("1"),
                 {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("0.1"),
                  QStringLiteral("0.01"), QStringLiteral("0.001")},
                 place(2520, 1410, 900, 315));
  Label4 = label("Label4", QStringLiteral("Accuracy (Decimals)"), place(3540, 1200, 2040, 210));
  QStringList decimals;
  for (int i = 0; i <= 10; ++i) decimals << QString::number(i);
  txtDec = combo("txtDec", QStringLiteral("3"), decimals, place(3540, 1410, 900, 315));

  // The four commands, with their faces.
  auto imageButton = [&](const char* name, const char* pressedName, const char* normalName,
                         const QString& tip, const KeyLook& look, QRect r) {
    // Each button gets a hidden pressed face and a hidden normal face; the result pairs the button
    // with (pressed, normal), which the assignments below unpack in that order.
    Image* pressed = holder(pressedName, drawKey(look, FaceStyle::Pressed, r.size()));
    Image* normal = holder(normalName, drawKey(look, FaceStyle::Normal, r.size()));
    auto* i = new Image(QString::fromLatin1(name), this);
    i->setGeometry(r);
    i->setToolTip(tip);
    i->setPicture(normal->Picture());
    attachFaces(i, normal, pressed);
    return std::pair{i, std::pair{pressed, normal}};
  };
  const int top = 1860, side = 480, gap = 120;
  // Squares of 480 twips, 600 apart from 120: index 3 gives a left edge of 120 + 3 * 600 = 1920.
  auto at = [&](int index) { return place(120 + index * (side + gap), top, side, side); };
  auto b7 = imageButton("Image7", "Image14", "Image13", QStringLiteral(" Calculate Table "),
                        {KeyFamily::Function, KeyIcon::Table}, at(0));
  auto b10 = imageButton("Image10", "Image11", "Image12", QStringLiteral(" Save Table "),
                         {KeyFamily::Tool, KeyIcon::Notepad}, at(1));
  auto b8 = imageButton("Image8", "Image18", "Image17", QStringLiteral(" Clear Table "),
                        {KeyFamily::Clear, "C"}, at(2));
  auto b9 = imageButton("Image9", "Image16", "Image15", QStringLiteral(" Copy to Clipboard "),
                        {KeyFamily::Tool, "Copy"}, at(3));
  Image7 = b7.first, Image14 = b7.second.first, Image13 = b7.second.second;
  Image10 = b10.first, Image11 = b10.second.first, Image12 = b10.second.second;
  Image8 = b8.first, Image18 = b8.second.first, Image17 = b8.second.second;
  Image9 = b9.first, Image16 = b9.second.first, Image15 = b9.second.second;
  connect(Image7, &Image::clicked, this, [this] { Image7_Click(); });
  connect(Image10, &Image::clicked, this, [this] { Image10_Click(); });
  connect(Image8, &Image::clicked, this, [this] { Image8_Click(); });
  connect(Image9, &Image::clicked, this, [this] { Image9_Click(); });

  // The table.
  Text2 = new TextBlocksEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  // Pasted or set text stays plain, which tableText relies on.
  Text2->setAcceptRichText(false);
  Text2->setGeometry(place(120, 2520, 5460, 3960));

  // Hidden work boxes and the hidden Calculate button.
  auto hiddenText = [&](const char* name) {
    // The work boxes sit off the window and hidden; CalculateTable and showTable write the formula
    // texts into them.
    QLineEdit* t = lineEdit(this, name, QRect(-300, -300, 60, 20));
    t->hide();
    return t;
  };
  Text3 = hiddenText("Text3");
  Text4 = hiddenText("Text4");
  Text3a = hiddenText("Text3a");
  Text15 = hiddenText("Text15");
  Text16 = hiddenText("Text16");
  // Command1 is hidden but still clickable from code; its click skips the empty-box check of
  // Image7_Click.
  Command1 = new QPushButton(QStringLiteral("Calculate"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(-400, 10, 60, 20);
  Command1->hide();
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

  // The slice callback returns true while rows remain; the stop and finish callbacks reach run_
  // too, so run_ must be set before start.
  work_ = new LongWork(
      this, [this] { return run_->run(std::chrono::milliseconds(20)); }, [this] { run_->stop(); },
      [this] { showTable(); });

  // Tab goes through the formula, Xmin, Xmax, step and decimals, then the table.
  setTabOrder(Text1, txtdole);
  setTabOrder(txtdole, txtgore);
  setTabOrder(txtgore, Combo1);
  setTabOrder(Combo1, txtDec);
  setTabOrder(txtDec, Text2);
}

frmTabela::~frmTabela() = default;

// Cancel is never set, so closing is never refused. The work is abandoned before run_ is reset
// because the work's callbacks dereference run_.
void frmTabela::Form_Unload(bool& Cancel) {
  (void)Cancel;
  // Closing the window ends a table being computed.
  work_->abandon();
  run_.reset();
}

bool frmTabela::calculating() const { return work_->running(); }

void frmTabela::finishTableNow() { work_->finishNow(); }

QString frmTabela::tableText() const { return textblocks::plainText(*Text2->document()); }

// TableRun joins lines with CR LF; the box takes bare line feeds, so "a\r\nb" becomes "a\nb".
void frmTabela::setTableText(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  textblocks::setPlainText(Text2->document(), t);
}

// ---- commands -----------------------------------------------------------------------------------

void frmTabela::Image7_Click() {
  if (calculating()) return;
  // Only the formula and range are checked here; bad step or decimals texts are handled by
  // TableRun.
  if (Text1->text().isEmpty() || txtdole->text().isEmpty() || txtgore->text().isEmpty()) {
    MsgBox(QStringLiteral("Function/Range not defined"), vbOKOnly | vbInformation);
    return;
  }
  Command1_Click();
}

void frmTabela::Command1_Click() {
  // A formula over the length limit ends the command with no table.
  if (calculating() || !formula::CheckLength(Text1->text(), formula::kValueTableLength)) return;
  // A bound written back in full shows its start: "6.28318..." rather than its last digits.
  for (QLineEdit* bound : {txtgore, txtdole}) {
    bound->setText(valuetable::ReduceBound(evaluator_, bound->text()));
    bound->setCursorPosition(0);
  }
  CalculateTable();
}

void frmTabela::CalculateTable() {
  if (calculating()) return;
  // Text3 holds the formula as typed until showTable writes the last worked text over it.
  Text3->setText(Text1->text());
  const valuetable::TableInput in{Text1->text(), txtdole->text(), txtgore->text(),
                                  Combo1->currentText(), txtDec->currentText()};
  // The constructor checks the input and writes the header; a refused or already ended table is
  // shown at once, without the slice work.
  run_ = std::make_unique<valuetable::TableRun>(in, *control_);
  if (!run_->running()) {
    showTable();
    return;
  }
  // The rows are made in slices behind the busy cursor; the table box is
  // hidden meanwhile, so that it is not repainted for each row.
  Text2->hide();
  work_->start();
}

void frmTabela::showTable() {
  // The result is copied before run_ is reset, since result() returns a reference into run_.
  const valuetable::TableResult r = run_->result();
  run_.reset();
  // Text is empty only when the step was refused or gave too many rows; then the previous table
  // and work boxes are kept.
  if (!r.text.isEmpty()) {
    setTableText(r.text);
    const formula::NormalizeRow& last = formula::NormalizeRows().back();
    Text15->setText(QString::fromUtf16(last.find));
    Text16->setText(QString::fromUtf16(last.replace));
    Text4->setText(r.normalized);
    Text3->setText(r.work);
  }
  Text2->show();

  // Done, Stopped and Cancelled give an empty message and end silently; a formula the control
  // cannot read gets a critical box titled "Error".
  const QString message = valuetable::EndMessage(r.end);
  if (message.isEmpty()) return;
  if (r.end == valuetable::TableEnd::Unreadable)
    MsgBox(message, vbOKOnly | vbCritical, QStringLiteral("Error"));
  else MsgBox(message, vbOKOnly | vbInformation);
}

void frmTabela::Image10_Click() {
  if (calculating()) return;
  // With no table, MathPad is shown without a question.
  const QString table = tableText();
  if (!table.isEmpty()) {
    if (MsgBox(QStringLiteral("This will open MathPad with calculated table.\nContinue?"), vbYesNo,
               QStringLiteral("Save Table")) == vbNo)
      return;
    // The notepad offers its own unsaved document for saving first; a cancel
    // keeps that document and shows nothing new.
    if (!Forms::get<MathPad>().ReceiveText(table)) return;
  }
  Forms::show<MathPad>();
}

void frmTabela::Image8_Click() {
  if (calculating()) return;
  // An empty table is cleared without asking.
  if (!tableText().isEmpty() &&
      MsgBox(QStringLiteral("This will clear current results.\nContinue?"), vbYesNo,
             QStringLiteral("Clear Table")) == vbNo)
    return;
  Text2->clear();
}

void frmTabela::Image9_Click() {
  if (calculating()) return;
  // With an empty table the clipboard ends up holding empty text.
  desktop::clearClipboard();
  desktop::setClipboardText(tableText());
}

void frmTabela::Image5_Click() { showMinimized(); }

void frmTabela::Image6_Click() { unloadSelf(); }
