/*
 * Collects a plot label in the frame frmText, previews it in the floating LabelBox, and paints it
 * turned into the plot picture. Command3_Click fills the text and sets the shared TextSW to -1,
 * and the preview and daLabele act only while it is -1; daLabele and Cancel set it back to 0. The
 * preview is dragged with the left button, and a right click opens the frmZoom menu "mnulabel",
 * whose commands reach daLabele and neLabel through frmFunc's forwarders. Positions are kept in
 * twips and turned into pixels only when a widget is placed.
 */
#include "graph/frmtext.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include "common/runtime.h"
#include "graph/frmfunc.h"
#include "graph/frmzoom.h"
#include "graph/modopensave.h"
#include "platform/commondialog.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/textblocks.h"
#include "platform/textblocksedit.h"

namespace {

using namespace modopensave;

// Converts each of the four twip values to pixels on its own, so the design's twip layout becomes
// widget geometry.
QRect place(int left, int top, int width, int height) {
  return QRect(rt::TwipsToPx(left), rt::TwipsToPx(top), rt::TwipsToPx(width),
               rt::TwipsToPx(height));
}

QFont designFont(const char* family, double points) {
  return fonts::design(QString::fromLatin1(family), points);
}

// Returns the same pointer it was given, so a widget can be created, named and placed in one
// expression.
template <class T>
T* named(T* w, const char* name, QRect r) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(r);
  return w;
}

// Converts pixels to twips, rounded, as the opposite of rt::TwipsToPx; the mouse handlers use it
// to hand positions over in twips.
int twips(qreal px) { return qRound(px * rt::kTwipsPerPixel); }

}  // namespace

// ---- the floating box ---------------------------------------------------------------------------

LabelBox::LabelBox(QWidget* parent, PlotLabels* labels) : QWidget(parent), labels_(labels) {
  setMouseTracking(true);
}

void LabelBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), back);
  p.setFont(font);
  p.setPen(fore);
  // The baseline sits at the font's ascent, so the top of the text meets the box's top edge.
  p.drawText(QPoint(0, QFontMetrics(font).ascent()), text);
}

void LabelBox::mousePressEvent(QMouseEvent* e) {
  // Any button other than left or right is reported as 4.
  const int button = e->button() == Qt::RightButton ? 2 : e->button() == Qt::LeftButton ? 1 : 4;
  labels_->picMCRBox_MouseDown(button, float(twips(e->position().x())),
                               float(twips(e->position().y())));
}

void LabelBox::mouseMoveEvent(QMouseEvent* e) {
  // The held buttons are added up, so left and right together give 3.
  const int buttons = (e->buttons() & Qt::LeftButton ? 1 : 0) +
                      (e->buttons() & Qt::RightButton ? 2 : 0) +
                      (e->buttons() & Qt::MiddleButton ? 4 : 0);
  labels_->picMCRBox_MouseMove(buttons, float(twips(e->position().x())),
                               float(twips(e->position().y())));
}

// ---- the label frame ----------------------------------------------------------------------------

PlotLabels::PlotLabels(frmFunc* window) : QObject(window), w_(window) {
  // Starts each window's labels from an empty shared state.
  state() = LabelState{};
  const QFont tahoma = designFont("Tahoma", 8.25);
  frmText = named(new QGroupBox(QStringLiteral(" Enter Label Text "), w_), "frmText",
                  place(2760, 4440, 3915, 2265));
  frmText->setFont(tahoma);
  frmText->setAutoFillBackground(true);
  frmText->hide();
  Text2 = named(new TextBlocksEdit(frmText), "Text2", place(210, 285, 3615, 570));
  Text2->setAcceptRichText(false);
  Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text2->setFont(designFont("Arial", 8.25));
  auto* frame1 = named(new QGroupBox(frmText), "Frame1", place(240, 840, 2415, 1335));
  named(new QLabel(QStringLiteral("Rotate text (Deg)"), frame1), "Label2",
        place(120, 240, 1290, 315));
  txtAngle =
      named(new QLineEdit(QStringLiteral("0"), frame1), "txtAngle", place(1530, 210, 810, 285));
  VsbPtrnNo = named(new QSpinBox(frame1), "VsbPtrnNo", place(2085, 225, 240, 255));
  // The same range that txtAngle_Change allows; each change of the spin box is written into
  // txtAngle, where that check runs.
  VsbPtrnNo->setRange(-180, 180);
  VsbPtrnNo->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  Check1 = named(new QCheckBox(QStringLiteral("&Transparent"), frame1), "Check1",
                 place(90, 585, 1245, 255));
  // Checked at the start to match plotTransparent's initial true.
  Check1->setChecked(true);
  auto* font =
      named(new QPushButton(QStringLiteral("&Font"), frame1), "cmdFont", place(120, 915, 915, 315));
  auto* colour = named(new QPushButton(QStringLiteral("Font &Color"), frame1), "cmdBoja",
                       place(1125, 900, 915, 315));
  auto* ok = named(new QPushButton(QStringLiteral("OK"), frmText), "cmdLabel",
                   place(2880, 1335, 915, 315));
  auto* cancel = named(new QPushButton(QStringLiteral("Cancel"), frmText), "cmdTextCancel",
                       place(2865, 1755, 915, 315));

  // Parented to the window rather than to frmText, so the box can float over the plot after the
  // frame is hidden.
  picMCRBox = named(new LabelBox(w_, this), "picMCRBox", place(2460, 960, 1215, 585));
  picMCRBox->back = rt::ColorFromBgr(0x94BC9D);
  picMCRBox->font = w_->font();
  plotFont = w_->font();
  picMCRBox->hide();

  connect(font, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
  connect(colour, &QPushButton::clicked, this, [this] { cmdBoja_Click(); });
  connect(ok, &QPushButton::clicked, this, [this] { cmdLabel_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { cmdTextCancel_Click(); });
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(txtAngle, &QLineEdit::textChanged, this, [this] { txtAngle_Change(); });
  connect(VsbPtrnNo, &QSpinBox::valueChanged, this, [this] { VsbPtrnNo_Change(); });
}

void PlotLabels::Command3_Click() {
  // A new label cannot start while the preview box from the last one is still up.
  if (picMCRBox->isVisible() || !picMCRBox->isHidden()) {
    MsgBox(QStringLiteral("Click with the right mouse on current label and\n"
                          "insert it or delete before you proceed."),
           vbOKOnly | vbInformation);
    return;
  }
  textblocks::setPlainText(Text2->document(), LabelText(w_->txtY->text(), w_->txtX->text()));
  // -1 marks a label in progress; ShowLabelPreview and daLabele do nothing at any other value.
  state().TextSW = -1;
  frmText->show();
  frmText->raise();
}

void PlotLabels::cmdLabel_Click() {
  // With no text the frame stays open and no preview appears.
  if (Text2->document()->isEmpty()) {
    MsgBox(QStringLiteral("Enter Graph Label text."), vbOKOnly | vbInformation);
    return;
  }
  ShowLabelPreview();
}

void PlotLabels::ShowLabelPreview() {
  frmText->hide();
  // The frame is hidden in every case, but the box appears only for a label in progress.
  if (state().TextSW != -1) return;
  const QString text = labelText();
  const QFontMetrics fm(picMCRBox->font);
  // The text's extent in twips plus a 40-twip margin; text 1500 twips wide gives a box 1540 wide.
  const int width = twips(fm.horizontalAdvance(text)) + 40;
  const int height = twips(fm.height()) + 40;
  // Each preview starts 100 twips right of and below the plot's corner, whatever the last label's
  // place was.
  picMCRBox->at = QPoint(kPlotLeft + 100, kPlotTop + 100);
  picMCRBox->extent = QSize(width, height);
  picMCRBox->setGeometry(place(kPlotLeft + 100, kPlotTop + 100, width, height));
  picMCRBox->text = text;
  // Takes the plot's background so the preview looks as the printed label will.
  picMCRBox->back = w_->plotBackColor();
  picMCRBox->show();
  picMCRBox->raise();
  picMCRBox->update();
}

QString PlotLabels::labelText() const { return textblocks::plainText(*Text2->document()); }

void PlotLabels::cmdTextCancel_Click() {
  frmText->hide();
  // Resetting to 0 makes a later OK or insert do nothing until Command3_Click starts a new label.
  state().TextSW = 0;
}

void PlotLabels::cmdFont_Click() {
  CommonDialog* cd = w_->CD1;
  cd->DialogTitle = QStringLiteral("Select font");
  // The first time, the dialog opens on the labels' own face.
  if (!fontShown_) cd->Font.setFamily(QStringLiteral("Arial"));
  fontShown_ = true;
  if (!cd->ShowFont()) return;
  // Only family, size, bold, italic and underline come from the dialog; every other attribute of
  // each target font stays as it was.
  auto take = [cd](QFont f) {
    f.setFamily(cd->Font.family());
    f.setPointSizeF(cd->Font.pointSizeF());
    f.setBold(cd->Font.bold());
    f.setItalic(cd->Font.italic());
    f.setUnderline(cd->Font.underline());
    return f;
  };
  Text2->setFont(take(Text2->font()));
  plotFont = take(plotFont);
  picMCRBox->font = take(picMCRBox->font);
  picMCRBox->update();
}

void PlotLabels::cmdBoja_Click() {
  CommonDialog* cd = w_->CD1;
  cd->DialogTitle = QStringLiteral("Select Font Color");
  if (!cd->ShowColor()) return;
  QPalette pal = Text2->palette();
  pal.setColor(QPalette::Text, cd->Color);
  Text2->setPalette(pal);
  plotFore = cd->Color;
  picMCRBox->fore = cd->Color;
  // Also kept in BGR form in the shared state, which daLabele turns back into plotFore before
  // printing.
  state().LabelColour = rt::BgrFromColor(cd->Color);
  picMCRBox->update();
}

void PlotLabels::Check1_Click() { plotTransparent = Check1->isChecked(); }

void PlotLabels::txtAngle_Change() {
  if (AngleAllowed(Angle(txtAngle->text()))) return;
  MsgBox(QStringLiteral("Set value for rotating angle in range (-180 to 180) Deg."),
         vbOKOnly | vbInformation);
  txtAngle->setText(QStringLiteral("0"));
}

// Writing the value into txtAngle runs txtAngle_Change, so the spin box and the typed angle pass
// the same check.
void PlotLabels::VsbPtrnNo_Change() { txtAngle->setText(QString::number(VsbPtrnNo->value())); }

void PlotLabels::picMCRBox_MouseDown(int Button, float X, float Y) {
  // The press point is kept for every button, so a later left drag measures from where it began.
  state().LabelDragX = X;
  state().LabelDragY = Y;
  if (Button != 2) return;
  // The menu opens at the press point, converted from twips back to pixels and then to screen
  // coordinates.
  if (QMenu* m = Forms::get<frmZoom>().menu(QStringLiteral("mnulabel")))
    m->popup(picMCRBox->mapToGlobal(QPoint(rt::TwipsToPx(int(X)), rt::TwipsToPx(int(Y)))));
}

void PlotLabels::picMCRBox_MouseMove(int Button, float X, float Y) {
  picMCRBox->setToolTip(
      QStringLiteral("Drag the Label and click the right mouse to insert or delete"));
  // A reference, so the clamp and the offset change the box's kept position itself.
  QPoint& at = picMCRBox->at;
  at = Clamp(at, picMCRBox->extent.width(), picMCRBox->extent.height());
  // Offset of the pointer from the press point: pressed at (300, 150) and now at (330, 150), the
  // box moves 30 twips right; since the box follows, the pointer keeps its place inside it.
  if (Button == 1) at += QPoint(qRound(X - state().LabelDragX), qRound(Y - state().LabelDragY));
  picMCRBox->move(rt::TwipsToPx(at.x()), rt::TwipsToPx(at.y()));
}

void PlotLabels::daLabele() {
  if (state().TextSW != -1) return;
  // The print uses the check box's state, and the earlier value of plotTransparent is put back
  // after it.
  const bool was = plotTransparent;
  plotTransparent = Check1->isChecked();
  plotFore = rt::ColorFromBgr(state().LabelColour);
  RotateText(Angle(txtAngle->text()), labelText());
  // The label is done: TextSW returns to 0 and the preview box is emptied and hidden.
  state().TextSW = 0;
  plotTransparent = was;
  neLabel();
}

void PlotLabels::neLabel() {
  picMCRBox->text.clear();
  picMCRBox->hide();
}

void PlotLabels::RotateText(double angle, const QString& text) {
  const QPointF at(PrintX(picMCRBox->at.x()), PrintY(picMCRBox->at.y()));
  const double degrees = -Escapement(angle) / 10.0;  // clockwise on the screen
  // A fresh font gets only the face and style flags; its size comes from FontHeight, at least 1,
  // as a cell height.
  QFont f(plotFont.family());
  f.setBold(plotFont.bold());
  f.setItalic(plotFont.italic());
  f.setUnderline(plotFont.underline());
  f.setStrikeOut(plotFont.strikeOut());
  // The height is the character cell's; a face without outlines cannot turn
  // its letters, and an outline face of its metrics draws the turned text.
  f = fonts::turnable(fonts::withCellHeight(f, std::max(1, FontHeight(plotFont.pointSizeF()))),
                      degrees);
  // The picture that the screen, printing and saving all show.
  QPainter p(&w_->pDraw->picture.canvas());
  p.setRenderHint(QPainter::TextAntialiasing);
  // Translating before rotating turns the text about the label's top-left corner.
  p.translate(at);
  p.rotate(degrees);
  p.setFont(f);
  const QFontMetrics fm(f);
  // The opaque fill is drawn in the rotated coordinates, so the background turns with the text.
  if (!plotTransparent)
    p.fillRect(QRect(0, 0, fm.horizontalAdvance(text), fm.height()), w_->plotBackColor());
  p.setPen(plotFore);
  p.drawText(QPoint(0, fm.ascent()), text);
  p.end();
  // The plot is repainted to show what was painted into its picture.
  w_->pDraw->update();
}

// ---- the window's label commands ----------------------------------------------------------------

void frmFunc::Command3_Click() { Labels->Command3_Click(); }
void frmFunc::daLabele() { Labels->daLabele(); }
void frmFunc::neLabel() { Labels->neLabel(); }
