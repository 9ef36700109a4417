// Graph Mode's tangents: the Draw Tangent command with its point dialog and
// the tangent line the Integral window's service builds, and the live tangent
// that follows the pointer while the right button is held over the plot.
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "common/runtime.h"
#include "formula/numbertext.h"
#include "graph/evaluatorcurve.h"
#include "graph/frmfunc.h"
#include "graph/frmunesit.h"
#include "graph/livetangent.h"
#include "integral/frmintegral.h"
#include "platform/application.h"
#include "platform/msgbox.h"

namespace {

// Where the drawing area starts inside the plot box's border.
const QPoint kPlotInset(2, 2);

// The mouse over the plot, handed to the window's handlers with the buttons
// (1 left, 2 right, 4 middle) and the shift state (1 Shift, 2 Ctrl, 4 Alt)
// in the drawing area's pixels.
class PlotMouse : public QObject {
 public:
  explicit PlotMouse(frmFunc *window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject *, QEvent *e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        const QPointF at = me->position() - QPointF(kPlotInset);
        const float x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
        const int shift = shiftState(me->modifiers());
        if (e->type() == QEvent::MouseButtonPress)
          window_->pDraw_MouseDown(buttons(me->button()), shift, x, y);
        else if (e->type() == QEvent::MouseButtonRelease)
          window_->pDraw_MouseUp(buttons(me->button()), shift, x, y);
        else window_->pDraw_MouseMove(buttons(me->buttons()), shift, x, y);
        return true;  // the window body under the plot does not see it
      }
      case QEvent::ContextMenu: return true;
      default: return false;
    }
  }

 private:
  static int buttons(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
  }
  static int shiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
  }

  frmFunc *window_;
};

// The point as the Integral window computes with it: plain decimals with "."
// (the dialog shows it in the system's number form).
QString servicePoint(const QString &shown) {
  double v = 0;
  if (!rt::TryToNumber(shown, &v)) return shown;
  return formula::PlainNumber(v);
}

}  // namespace

void frmFunc::buildTangent() {
  Line1 = new PlotLine(QStringLiteral("Line1"), rt::ColorFromBgr(0x80), kPlotInset, pDraw);
  Line1->hide();
  Line2 = new PlotLine(QStringLiteral("Line2"), rt::ColorFromBgr(0xFF), kPlotInset, pDraw);
  Line2->hide();
  pDraw->setMouseTracking(true);
  pDraw->setContextMenuPolicy(Qt::PreventContextMenu);
  pDraw->installEventFilter(new PlotMouse(this));
  cmdtangenta = findChild<QPushButton *>(QStringLiteral("cmdtangenta"));
  cmdtangenta->setToolTip(QStringLiteral(" Draw Tangent (Key T) "));
  connect(cmdtangenta, &QPushButton::clicked, this, [this] { cmdtangenta_Click(); });
}

// ---- the tangent line ---------------------------------------------------------------------------

void frmFunc::cmdtangenta_Click() {
  try {
    if (txtY->text().isEmpty()) {
      MsgBox(QStringLiteral("Draw function first."), vbOKOnly | vbInformation, App::title());
      return;
    }
    if (txtX->text() != QLatin1String("K") && txtX->text() != QLatin1String("k")) {
      MsgBox(QStringLiteral("This option is available only for \nY = f (K), where X = K ."),
             vbOKOnly | vbInformation, QStringLiteral("Tangent"));
      return;
    }
    focusTarget();
    Forms::show<frmunesit>().osvezi();
  } catch (const std::exception &e) {
    MsgBox(QStringLiteral("Error. ") + FailureDescription(e), vbOKOnly, App::title());
  }
}

void frmFunc::unesix() {
  try {
    frmIntegral &service = Forms::get<frmIntegral>();
    service.Text13->setText(txtY->text());
    service.ktox();
    service.zam();
    service.Text14->setText(servicePoint(Forms::get<frmunesit>().Text1->text()));
    service.tanga();
    if (service.Text9->text().isEmpty()) return;  // no value at the point: nothing drawn
    service.xtok();
    // The tangent line is drawn in the tangent colour; the next draw starts
    // in the graph colour again.
    const bool idle = !DrawBusy();
    cmdDraw_Click();
    if (idle && run_) Boje4();
  } catch (const std::exception &e) { MsgBox(FailureDescription(e), vbOKOnly, App::title()); }
}

// ---- the live tangent ---------------------------------------------------------------------------

void frmFunc::pDraw_MouseDown(int Button, int Shift, float X, float Y) {
  if (Button != 2) return;
  parametricTold_ = false;  // a new press may tell it again
  pDraw_MouseMove(Button, Shift, X, Y);
}

void frmFunc::pDraw_MouseMove(int Button, int, float X, float Y) {
  if (DrawBusy()) return;
  try {
    if ((Button & 2) && graphDrawn_) {
      if (xFormula_.toUpper() != QLatin1String("K")) {
        if (!parametricTold_) {
          parametricTold_ = true;
          MsgBox(QStringLiteral("This option is available only for \ny = f(k) "
                                ",  where   x = k .\n"
                                "Set x = k and draw function first."),
                 vbOKOnly | vbInformation, App::title());
        }
        return;
      }
      EvaluatorCurve curve(PlotEvaluator, yFormula_, xFormula_);
      if (const std::optional<LiveTangent> t = LiveTangentAt(scale_, X, curve)) {
        TangentX = t->x;
        TangentY = t->y;
        TangentSlope = t->slope;
        Line1->setLine(t->segment);
        Line1->show();
      } else {
        Line1->hide();  // no tangent where the function has no value
      }
      Line2->setLine(QLineF(X, 0, X, PlotScale::kHeight));
      Line2->show();
    }
    LblChart->setText(PointerReadout(rt::ReadNumber(lblzm->text()), scale_, X, Y));
  } catch (const std::exception &) {
    // The lines and the readout stay as they were.
  }
}

void frmFunc::pDraw_MouseUp(int, int, float, float) {
  Line1->hide();
  Line2->hide();
}
