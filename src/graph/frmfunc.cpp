#include "graph/frmfunc.h"

#include "common/runtime.h"
#include "evaluator/frmtast.h"

#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace {
// Hidden fields lie outside the client area, where they are never seen.
template <class W>
W* hiddenField(QWidget* parent, const QString& name, const QString& text) {
  auto* w = new W(parent);
  w->setObjectName(name);
  w->setText(text);
  w->setGeometry(-2000, -2000, 60, 20);
  w->hide();
  return w;
}
}  // namespace

frmFunc::frmFunc() : SkinnedWindow(QStringLiteral("frmFunc")) {
  setWindowTitle(QStringLiteral("Graph Mode"));
  resize(640, 480);
  txtY = new QLineEdit(this);
  txtY->setObjectName(QStringLiteral("txtY"));
  txtY->setGeometry(10, 10, 400, 24);
  txtX = new QLineEdit(this);
  txtX->setObjectName(QStringLiteral("txtX"));
  txtX->setText(QStringLiteral("K"));
  txtX->setGeometry(10, 40, 400, 24);
  // Formulas are never shortened by their boxes; the evaluator refuses what is too long.
  for (QLineEdit* box : {txtY, txtX}) box->setMaxLength(std::numeric_limits<int>::max());
  txtY3 = hiddenField<QLineEdit>(this, QStringLiteral("txtY3"), QStringLiteral("1"));
  txtY2 = hiddenField<QLineEdit>(this, QStringLiteral("txtY2"), QString());
  txtImenilac = hiddenField<QLineEdit>(this, QStringLiteral("txtImenilac"), QStringLiteral("1"));
  lblY3 = hiddenField<QLabel>(this, QStringLiteral("lblY3"), QStringLiteral("OK"));
  lblImenilac = hiddenField<QLabel>(this, QStringLiteral("lblImenilac"), QString());
  lblBoja = new QLabel(this);
  lblBoja->setObjectName(QStringLiteral("lblBoja"));
  lblBoja->setGeometry(420, 10, 24, 24);
  lblBoja->setAutoFillBackground(true);
  QPalette pal = lblBoja->palette();
  pal.setColor(QPalette::Window, rt::ColorFromBgr(0xFF0000));
  lblBoja->setPalette(pal);
  lblxy = new QLabel(QStringLiteral("Y"), this);
  lblxy->setObjectName(QStringLiteral("lblxy"));
  lblxy->setGeometry(420, 40, 24, 24);

  // The Evaluator window keeps its fraction context equal to this one.
  connect(txtY3, &QLineEdit::textChanged, this,
          [](const QString& t) { Forms::get<frmTast>().txtY3->setText(t); });
  connect(txtY2, &QLineEdit::textChanged, this,
          [](const QString& t) { Forms::get<frmTast>().txtY2->setText(t); });
  connect(txtImenilac, &QLineEdit::textChanged, this,
          [](const QString& t) { Forms::get<frmTast>().txtImenilac->setText(t); });
}

void frmFunc::setLblY3(const QString& caption) {
  lblY3->setText(caption);
  Forms::get<frmTast>().lblY3->setText(caption);
}

void frmFunc::setLblImenilac(const QString& caption) {
  lblImenilac->setText(caption);
  Forms::get<frmTast>().lblImenilac->setText(caption);
}

void frmFunc::Form_Load() {}

void frmFunc::Boje2() { penColor_ = axesColor; }

void frmFunc::Boje3() { penColor_ = lblBoja->palette().color(QPalette::Window); }

void frmFunc::digniga() { lblxy->setText(QStringLiteral("Y")); }
