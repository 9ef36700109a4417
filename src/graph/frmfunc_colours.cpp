// Graph Mode's colours (the colour dialogs, the defaults, the stored colours,
// the pen hooks), printing and saving the plot, and the function history.
#include <QBuffer>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include "common/runtime.h"
#include "graph/frmfunc.h"
#include "graph/frmtext.h"
#include "graph/frmzoom.h"
#include "graph/graphcolours.h"
#include "notepad/mathpad.h"
#include "platform/application.h"
#include "platform/commondialog.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/settings.h"

namespace {

// Runs an action when a mouse button goes down on a control.
class PressFilter : public QObject {
 public:
  PressFilter(QObject* parent, std::function<void(QPoint)> action)
      : QObject(parent), action_(std::move(action)) {}

 protected:
  // Returns true only for a mouse press, so the button never receives the press itself and
  // Command4 and Command5 act on the press, not on a release or click. Every other event passes
  // through unchanged.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress) return false;
    action_(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    return true;
  }

 private:
  std::function<void(QPoint)> action_;
};

}  // namespace

// CD1 serves both the colour dialog (Boje) and the save dialog (Sav1), so each of those sets
// DialogTitle before showing it. The four square tool buttons stand in one column, 360 twips
// apart.
void frmFunc::buildOutputButtons() {
  CD1 = new CommonDialog(this);
  CD1->setObjectName(QStringLiteral("CD1"));
  CD1->DialogTitle = QStringLiteral("Choose Color");
  CD1->DefaultExt = QStringLiteral("bmp");
  CD1->Filter = QStringLiteral("Bitmap (*.bmp)|*.bmp|WinMetafiles (*.wmf)|*.wmf");

  const struct {
    const char* name;
    const char* tip;
    KeyIcon icon;
    int top;
  } buttons[] = {{"Command3", " Insert Label ", KeyIcon::Label, 3840},
                 {"Command4", " Change Colors ", KeyIcon::Palette, 4200},
                 {"Command5", " Print ", KeyIcon::Printer, 4560},
                 {"Command6", " Save Graph As ", KeyIcon::Disk, 4920}};
  for (const auto& d : buttons) {
    const QRect r = rt::TwipsRect(1560, d.top, 375, 375);
    faceButton(this, QString::fromLatin1(d.name), QString::fromLatin1(d.tip), r,
               drawIconKey(d.icon, FaceStyle::Normal, r.size(), KeyFamily::Tool),
               drawIconKey(d.icon, FaceStyle::Pressed, r.size(), KeyFamily::Tool));
  }
  // The buttons are found by the object names the loop gave them. Change Colors and Print react on
  // the press through PressFilter; Save and Insert Label react on clicked.
  findChild<QPushButton*>(QStringLiteral("Command4"))
      ->installEventFilter(new PressFilter(this, [this](QPoint at) { Command4_MouseDown(at); }));
  findChild<QPushButton*>(QStringLiteral("Command5"))
      ->installEventFilter(new PressFilter(this, [this](QPoint at) { Command5_MouseDown(at); }));
  connect(findChild<QPushButton*>(QStringLiteral("Command6")), &QPushButton::clicked, this,
          [this] { Command6_Click(); });
  connect(findChild<QPushButton*>(QStringLiteral("Command3")), &QPushButton::clicked, this,
          [this] { Command3_Click(); });
  Labels = new PlotLabels(this);
}

// ---- colours ------------------------------------------------------------------------------------

void frmFunc::setColourHolder(QWidget* holder, std::int64_t value) {
  // Boje5 reads the graph colour back from lblBoja's Window colour, so this holder must always
  // carry the current pen number.
  SetBackColor(holder, ColorValue(value));
}

// The background has no holder label; its colour lives only in backNo_ and backColor_.
void frmFunc::readColours() {
  using namespace graphcolours;
  backNo_ = Read(kBackground);
  backColor_ = ColorValue(backNo_);
  penNo_ = Read(kGraph);
  penColor_ = ColorValue(penNo_);
  setColourHolder(lblBoja, penNo_);
  gridNo_ = Read(kGrid);
  gridColor_ = ColorValue(gridNo_);
  setColourHolder(lblgrid, gridNo_);
  axesNo_ = Read(kAxes);
  axesColor = ColorValue(axesNo_);
  setColourHolder(lblosa, axesNo_);
}

// The four writes run while one settings::Batch object is alive. They store the numbers as last
// set, whether they came from Boje, Glavno or readColours.
void frmFunc::SaveColours() {
  using namespace graphcolours;
  const settings::Batch batch;
  Write(kBackground, backNo_);
  Write(kGraph, penNo_);
  Write(kGrid, gridNo_);
  Write(kAxes, axesNo_);
}

// A cancelled dialog or a target outside 0..3 changes nothing. Grid and axes redraw the lines at
// once. The graph colour only affects later drawing. A new background clears the picture, which
// erases any drawn curve, and then redraws the lines.
void frmFunc::Boje(int target) {
  if (DrawBusy()) return;
  CD1->DialogTitle = QStringLiteral("Choose Color");
  if (!CD1->ShowColor()) return;
  // The chosen colour is kept as a number in the same form the settings hold, so SaveColours can
  // write it unchanged.
  const std::int64_t value = rt::BgrFromColor(CD1->Color);
  const QColor colour = ColorValue(value);
  switch (target) {
    case 0:
      gridNo_ = value;
      gridColor_ = colour;
      DrawLines();
      setColourHolder(lblgrid, value);
      break;
    case 1:
      axesNo_ = value;
      axesColor = colour;
      DrawLines();
      setColourHolder(lblosa, value);
      break;
    case 2:
      penNo_ = value;
      penColor_ = colour;
      setColourHolder(lblBoja, value);
      break;
    case 3:
      backNo_ = value;
      backColor_ = colour;
      clearPicture();
      DrawLines();
      break;
    default: break;
  }
}

// Resets every colour to its setting's initial value but does not store them; only
// Command4_MouseDown calls SaveColours. The background is set before clearPicture so that the
// clear uses the new colour.
void frmFunc::Glavno() {
  if (DrawBusy()) return;
  penNo_ = graphcolours::kGraph.initial;
  penColor_ = ColorValue(penNo_);
  setColourHolder(lblBoja, penNo_);
  backNo_ = graphcolours::kBackground.initial;
  backColor_ = ColorValue(backNo_);
  clearPicture();
  gridNo_ = graphcolours::kGrid.initial;
  gridColor_ = ColorValue(gridNo_);
  setColourHolder(lblgrid, gridNo_);
  axesNo_ = graphcolours::kAxes.initial;
  axesColor = ColorValue(axesNo_);
  setColourHolder(lblosa, axesNo_);
  cmdDrawCage_Click();
}

// While a draw runs, its pen switches at once, so the remaining slices draw in the tangent's
// colour.
void frmFunc::Boje4() {
  penColor_ = lblBoja2->palette().color(QPalette::Window);
  if (run_) run_->setPen(penColor_);
}

void frmFunc::Boje5() {
  penColor_ = lblBoja->palette().color(QPalette::Window);
  if (run_) run_->setPen(penColor_);
}

void frmFunc::Command4_MouseDown(QPoint globalPos) {
  // exec blocks until the menu closes. The four colours are then saved even when no item was
  // chosen or no menu was found.
  if (QMenu* m = Forms::get<frmZoom>().menu(QStringLiteral("ChCol"))) m->exec(globalPos);
  SaveColours();
}

void frmFunc::Command5_MouseDown(QPoint globalPos) {
  // popup returns at once; the chosen item runs its own command later.
  if (QMenu* m = Forms::get<frmZoom>().menu(QStringLiteral("mnustampaj"))) m->popup(globalPos);
}

// ---- printing and saving ------------------------------------------------------------------------

QImage frmFunc::plotCopy() {
  // Filling first gives the copy the background, since rendering with DrawChildren alone paints no
  // window background. The source region starts 2 pixels into pDraw and lands at the copy's
  // origin. For a 396 x 396 picture, pDraw's pixels 2..397 on each axis are copied.
  QImage copy(picture().size(), QImage::Format_RGB32);
  copy.fill(backColor_);
  QPainter p(&copy);
  // The picture with the lines shown inside the plot box over it.
  pDraw->render(&p, QPoint(), QRegion(QRect(QPoint(2, 2), copy.size())), QWidget::DrawChildren);
  return copy;
}

void frmFunc::Stampaj() {
  // The frame lines are shown before the copy is taken so they appear in it. The copy is taken
  // before the dialog, so it prints the plot as it was at the click.
  for (QFrame* f : frameLines_) f->show();
  pDraw->update();
  const QImage copy = plotCopy();
  if (!printer::ShowDialog(printer::Dialog::Print, this)) return;
  printer::Print([&copy](QPrinter& pr) {
    QPainter p;
    if (!p.begin(&pr)) {
      MsgBox(QStringLiteral("The graph could not be printed."), vbOKOnly | vbExclamation);
      return false;
    }
    // At 1000, 1000 twips from the page's printable corner, at the plot's own size.
    const double dotsPerTwip = pr.resolution() / 1440.0;
    const double size = copy.width() * rt::kTwipsPerPixel * dotsPerTwip;
    p.drawImage(QRectF(1000 * dotsPerTwip, 1000 * dotsPerTwip, size, size), copy);
    return p.end();
  });
}

void frmFunc::PodesiPrnt() { printer::ShowDialog(printer::Dialog::Setup, this); }

// An empty name and a directory both count as not existing.
bool frmFunc::FileExists(const QString& fileName) {
  return !fileName.isEmpty() && QFileInfo(fileName).isFile();
}

void frmFunc::Sav1() {
  CD1->DialogTitle = QStringLiteral("Save Graph As");
  CD1->FileName.clear();
  // FileName is cleared so the dialog opens without the last name. A cancelled dialog or an empty
  // name saves nothing.
  if (!CD1->ShowSave() || CD1->FileName.isEmpty()) return;
  const QString name = CD1->FileName;
  if (FileExists(name) &&
      MsgBox(name + QStringLiteral(" already exists.\nDo you want to replace it?"), vbYesNo,
             QStringLiteral("Save As")) != vbYes)
    return;
  // Always a bitmap, whatever the filter or the extension chosen.
  QByteArray bytes;
  // The image is encoded in memory first, so a failed encoding leaves any existing file untouched.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!plotCopy().save(&buffer, "BMP")) return;
  files::WriteAll(name, bytes);
}

// ---- function history ---------------------------------------------------------------------------

void frmFunc::PrintLog2() {
  // The second button, No, is the default, so only an explicit Yes opens MathPad.
  if (MsgBox(QStringLiteral("Current Function History will be opened with MathPad.\n"
                            "There you can edit it, save or print."),
             vbYesNo | vbInformation | vbDefaultButton2) != vbYes)
    return;
  MathPad& pad = Forms::show<MathPad>();
  // No history yet: an empty document.
  if (QFileInfo::exists(history_.path())) pad.ReceiveFile(history_.path());
  else pad.ReceiveText(QString());
}
