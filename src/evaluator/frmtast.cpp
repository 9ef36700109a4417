/*
 * Builds and runs the Evaluator window: a skinned fixed-size form with a result strip, an
 * expression box, an argument box, a Functions combo, drawn keys and three mode image buttons. It
 * also holds hidden fields that Form_Load fills from Graph Mode when that window is visible. The
 * key commands check the expression's length, rework the text through the formula helpers and hand
 * it to the window's own Evaluator. An event filter on the boxes, the result and the Paste key
 * sends Enter and Delete to Evaluate and Clear All, keeps tooltips in step with the texts and
 * opens the Paste popup on a mouse press. The mode buttons hide this window and show another main
 * window; closing ends the program only when none of those is visible.
 */
#include "evaluator/frmtast.h"

#include "calculators/form1.h"
#include "calculators/frmcomplex.h"
#include "common/runtime.h"
#include "formula/constants.h"
#include "formula/formulalength.h"
#include "formula/formulatemplate.h"
#include "formula/numbertext.h"
#include "graph/frmfunc.h"
#include "graph/frmzoom.h"
#include "platform/application.h"
#include "platform/busycursor.h"
#include "platform/desktop.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "shell/textbox.h"
#include "valuetable/frmtabela.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

#include <optional>

namespace {

// Places of the window design in twips (left, top, width, height) as pixels.
constexpr auto place = &rt::TwipsRect;

QFont tahoma(double points, bool bold) {
  return fonts::design(QStringLiteral("Tahoma"), points, bold);
}

}  // namespace

// ---- window ---------------------------------------------------------------------

const QStringList& frmTast::FunctionsList() {
  // Built once on the first call and kept for the program's life; Form_Load hands it to
  // AddSortedItems to fill the Functions combo.
  static const QStringList list = {
      "Zarn",    "n!",        "Exp",       "Ln",       "Log",      "Sqr",     "Cbr",     "Qvr",
      "Pbr",     "Cub",       "Bin",       "Qvd",      "Pnt",      "Nil",     "Sin",     "Cos",
      "Tan",     "Cotan",     "Atn",       "Abs",      "Fix",      "Rnd",     "Sgn",     "Int",
      "Arcsin",  "Arccos",    "Arcsec",    "Arccosec", "Arccotan", "Sec",     "Cosec",   "HSin",
      "HCos",    "HTan",      "HSec",      "HCosec",   "HCotan",   "HArcsin", "HArccos", "HArctan",
      "HArcsec", "HArccosec", "HArccotan", "Pi",       "e(1)"};
  return list;
}

frmTast::frmTast() : SkinnedWindow(QStringLiteral("frmTast")) {
  setWindowTitle(QStringLiteral("Evaluator"));
  // The size is fixed from design twips, and every control below is placed through the same twips
  // conversion, so the layout keeps its proportions.
  setFixedSize(rt::TwipsToPx(4275), rt::TwipsToPx(2685));

  // Edge strips of the skin.
  const int w = width(), h = height();
  // Three-pixel strips run along each outer edge, and two one-pixel lines run just inside the top
  // and bottom; each strip is drawn for its own size.
  const struct {
    const char* name;
    QRect r;
  } strips[] = {{"Strip1", QRect(0, 0, w, 3)},     {"Strip2", QRect(0, h - 3, w, 3)},
                {"Strip3", QRect(0, 0, 3, h)},     {"Strip4", QRect(w - 3, 0, 3, h)},
                {"Strip5", QRect(3, 3, w - 6, 1)}, {"Strip6", QRect(3, h - 4, w - 6, 1)}};
  for (const auto& s : strips) {
    auto* strip = new Image(QString::fromLatin1(s.name), this);
    strip->setGeometry(s.r);
    strip->setPicture(drawEdgeStrip(s.r.size()));
  }

  auto label = [this](const char* name, const QString& text, QRect r) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    return l;
  };

  // Label2 is the sunken panel behind the result: it spans 135 to 4125 twips across, and
  // lbrezultat, at 180 to 4080, sits inside it with 45 twips to spare on each side.
  Label2 = label("Label2", QString(), place(135, 105, 3990, 330));
  Label2->setAutoFillBackground(true);
  {
    QPalette pal = Label2->palette();
    pal.setColor(QPalette::Window, rt::ColorFromBgr(0x94BC9D));
    Label2->setPalette(pal);
    Label2->setFrameShape(QFrame::Panel);
    Label2->setFrameShadow(QFrame::Sunken);
  }
  lbrezultat = label("lbrezultat", QString(), place(180, 120, 3900, 240));
  lbrezultat->setFont(tahoma(12, true));
  SetForeColor(lbrezultat, Qt::black);
  lbrezultat->setMouseTracking(true);
  // Mouse tracking lets moves without a pressed button reach eventFilter, which sets the tooltip
  // to the current result.
  lbrezultat->installEventFilter(this);

  Label1 = label("Label1", QStringLiteral("Enter expression"), place(240, 600, 1215, 195));
  Label3 = label("Label3", QStringLiteral("Value for X or K"), place(240, 1320, 1110, 195));
  for (QLabel* l : {Label1, Label3}) { SetForeColor(l, Qt::white); }

  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(place(180, 866, 3855, 322));
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setGeometry(place(180, 1605, 1455, 315));
  for (QLineEdit* t : {Text1, Text2}) {
    WholeText(t);
    t->setFont(tahoma(8.25, true));
    t->setMouseTracking(true);
    t->installEventFilter(this);
  }
  // Any change to the expression, whether typed or set by a command, empties the result, so an old
  // result does not stay beside a changed formula.
  connect(Text1, &QLineEdit::textChanged, this, [this] { lbrezultat->clear(); });

  boxC1 = new QComboBox(this);
  boxC1->setObjectName(QStringLiteral("boxC1"));
  boxC1->setEditable(true);
  // NoInsert keeps typed text out of the list; the edit line shows only the Functions placeholder
  // or the chosen name.
  boxC1->setInsertPolicy(QComboBox::NoInsert);
  boxC1->setMaxVisibleItems(12);
  boxC1->setGeometry(place(180, 2040, 1455, 315));
  boxC1->setEditText(QStringLiteral("Functions "));
  boxC1->installEventFilter(this);
  // The filter watches both the combo and its line edit, because key presses land on whichever of
  // them has focus.
  boxC1->lineEdit()->installEventFilter(this);
  // activated fires only on a user's choice, so writing the placeholder from code inserts nothing.
  connect(boxC1, &QComboBox::activated, this, [this] { boxC1_Click(); });

  // Keys as on the keypad calculator: a word, or an icon where no word fits.
  auto button = [this](const char* name, const QString& tip, const KeyLook& look, int left,
                       int top) {
    const QRect r = place(left, top, 375, 375);
    const QPixmap normal = drawKey(look, FaceStyle::Normal, r.size());
    const QPixmap pressed = drawKey(look, FaceStyle::Pressed, r.size());
    QPushButton* b = faceButton(this, QString::fromLatin1(name), tip, r, normal, pressed);
    // Both faces are stored as properties so that Command4_MouseDown can show the pressed face
    // while the Paste popup is open.
    b->setProperty("normalFace", QVariant::fromValue(QIcon(normal)));
    b->setProperty("pressedFace", QVariant::fromValue(QIcon(pressed)));
    return b;
  };
  Command6 = button("Command6", QStringLiteral("Replace argument (X or K) with its value"),
                    {KeyFamily::Function, "x=a"}, 1800, 1560);
  Command5 =
      button("Command5", QStringLiteral(" Evaluate "), {KeyFamily::Operator, "="}, 2280, 1560);
  cmdrad = button("cmdrad", QStringLiteral(" Convert Deg to Rad "), {KeyFamily::Function, "Rad"},
                  2760, 1560);
  Command1 =
      button("Command1", QStringLiteral(" Copy Result "), {KeyFamily::Tool, "Copy"}, 3240, 1560);
  Command4 = button("Command4", QStringLiteral(" Paste expression or argument's value"),
                    {KeyFamily::Tool, "Paste"}, 3675, 1560);
  Command8 = button("Command8", QStringLiteral(" Value Table "),
                    {KeyFamily::Function, KeyIcon::Table}, 2760, 2040);
  Command3 = button("Command3", QStringLiteral(" Clear All "), {KeyFamily::Clear, "C"}, 3240, 2040);
  Command2 = button("Command2", QStringLiteral(" Exit "), {KeyFamily::Exit, "Exit"}, 3675, 2040);
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
  connect(cmdrad, &QPushButton::clicked, this, [this] { cmdrad_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  Command4->installEventFilter(this);  // any mouse button raises the Paste popup

  // Mode image buttons and their faces (kept off the client area).
  // As on the keypad calculator: Graph Mode's curve, the complex and the keypad calculator.
  auto face = [this](const char* name, const KeyLook& look, FaceStyle style, QSize size) {
    return faceHolder(this, QString::fromLatin1(name), drawKey(look, style, size));
  };
  auto imageButton = [this](const char* name, const QString& tip, QRect r, Image* normal,
                            Image* pressed) {
    auto* i = new Image(QString::fromLatin1(name), this);
    i->setGeometry(r);
    i->setToolTip(tip);
    // The button starts with the normal face; attachFaces ties both faces to it.
    i->setPicture(normal->Picture());
    attachFaces(i, normal, pressed);
    return i;
  };
  // The complex and keypad keys stack in the column after the graph key, each 165 twips high, so
  // together they span the graph key's height, from 2040 to 2415 twips.
  const QRect rg = place(1800, 2040, 420, 375), rc = place(2250, 2040, 420, 165),
              ra = place(2250, 2250, 420, 165);
  const KeyLook graph{KeyFamily::Function, KeyIcon::Graph},
      complex{KeyFamily::Function, QStringLiteral("a+ib")},
      keypad{KeyFamily::Function, QStringLiteral("123")};
  im1g = face("im1g", graph, FaceStyle::Normal, rg.size());
  im1gd = face("im1gd", graph, FaceStyle::Pressed, rg.size());
  im1cg = face("im1cg", complex, FaceStyle::Normal, rc.size());
  im1cd = face("im1cd", complex, FaceStyle::Pressed, rc.size());
  im1ag = face("im1ag", keypad, FaceStyle::Normal, ra.size());
  im1ad = face("im1ad", keypad, FaceStyle::Pressed, ra.size());
  img = imageButton("img", QStringLiteral(" Graph Mode "), rg, im1g, im1gd);
  imc = imageButton("imc", QStringLiteral(" Complex Mode "), rc, im1cg, im1cd);
  imev = imageButton("imev", QStringLiteral(" Advanced Mode "), ra, im1ag, im1ad);
  connect(img, &Image::clicked, this, [this] { img_Click(); });
  connect(imc, &Image::clicked, this, [this] { imc_Click(); });
  connect(imev, &Image::clicked, this, [this] { imev_Click(); });

  // Hidden fields.
  auto hidden = [](auto* w, const char* name) {
    w->resize(60, 20);
    return hiddenControl(w, QString::fromLatin1(name));
  };
  auto hiddenText = [&](const char* name, const QString& text) {
    return hidden(WholeText(new QLineEdit(text, this)), name);
  };
  auto hiddenLabel = [&](const char* name, const QString& text) {
    return hidden(new QLabel(text, this), name);
  };
  // txtY3 and txtImenilac start at 1 and the other fields start empty; Form_Load replaces them
  // from Graph Mode when that window is visible.
  txtY3 = hiddenText("txtY3", QStringLiteral("1"));
  txtY2 = hiddenText("txtY2", QString());
  txtImenilac = hiddenText("txtImenilac", QStringLiteral("1"));
  lblY3 = hiddenLabel("lblY3", QStringLiteral("OK"));
  lblGot = hiddenLabel("lblGot", QString());
  lblImenilac = hiddenLabel("lblImenilac", QString());
  lblconv = hiddenLabel("lblconv", QString());

  // Reached only by the keyboard focus: they lie off the client area.
  DEL = new QPushButton(QStringLiteral("DEL"), this);
  DEL->setObjectName(QStringLiteral("DEL"));
  DEL->setGeometry(-400, 10, 40, 20);
  rez = new QPushButton(QStringLiteral("rez"), this);
  rez->setObjectName(QStringLiteral("rez"));
  rez->setGeometry(-400, 40, 40, 20);
  connect(DEL, &QPushButton::clicked, this, [this] { DEL_Click(); });
  connect(rez, &QPushButton::clicked, this, [this] { rez_Click(); });

  setTabOrder(Text1, Text2);
  setTabOrder(Text2, boxC1);
  // DEL and rez follow the combo in tab order; because they lie off-screen, this is the only way
  // to reach them, and pressing them clears or evaluates.
  setTabOrder(boxC1, DEL);
  setTabOrder(DEL, rez);
  Text1->setFocus();
}

void frmTast::Form_Load() {
  lblGot->setText(QStringLiteral("GOT"));
  frmFunc& g = Forms::get<frmFunc>();
  // Only a visible Graph Mode passes on its fields; otherwise the constructor's defaults stay.
  if (g.isVisible()) {
    txtY2->setText(g.txtY2->text());
    txtY3->setText(g.txtY3->text());
    txtImenilac->setText(g.txtImenilac->text());
    lblImenilac->setText(g.lblImenilac->text());
    lblY3->setText(g.lblY3->text());
  }
  AddSortedItems(boxC1, FunctionsList());
  // Clearing the index empties the edit line, so the placeholder has to be written after it.
  boxC1->setCurrentIndex(-1);
  boxC1->setEditText(QStringLiteral("Functions "));
  paintGradient();
  // Called here so the popup's items are connected before the first Paste press.
  pasteMenu();
}

void frmTast::showEvent(QShowEvent* e) {
  SkinnedWindow::showEvent(e);
  // Spontaneous shows come from the window system, for example a restore from minimized, and they
  // leave the boxes as they are.
  if (e->spontaneous()) return;
  // Showing the window takes Graph Mode's formula, when there is one; coming
  // back to the window leaves what the user typed.
  const QString y = Forms::get<frmFunc>().txtY->text();
  if (!y.isEmpty()) Text1->setText(y);
  Text1->setFocus();
}

void frmTast::Form_Unload(bool& Cancel) {
  // The program ends with the last of its main windows.
  const bool graph = Forms::get<frmFunc>().isVisible();
  const bool keypad = Forms::get<Form1>().isVisible();
  const bool complex = Forms::get<frmComplex>().isVisible();
  // While any other main window is still visible, the program keeps running and only this window
  // closes.
  if (graph || keypad || complex) return;
  if (!App::End()) Cancel = true;  // the notepad kept its changes: stay
}

// ---- commands ---------------------------------------------------------------------

void frmTast::Command5_Click() {
  if (!formula::CheckEvaluatorLength(Text1->text())) return;
  const QString t = formula::RewriteConstants(Text1->text());
  // The box is written only when the rewrite changed it; such a change also clears the result
  // through the textChanged connection before Evaluate runs.
  if (t != Text1->text()) Text1->setText(t);
  // Evaluate reads the box again, so it sees the rewritten text.
  evaluator_.Evaluate(Text1->text(), false);
}

void frmTast::Command6_Click() {
  const QString text = Text1->text(), value = Text2->text();
  // An empty value stops here with a message, before any length check.
  if (value.isEmpty()) {
    MsgBox(QStringLiteral("Enter value for X or K."), vbOKOnly | vbInformation);
    return;
  }
  // The result is measured before it is built: the value's own letters are
  // replaced again by the later letters, so its length multiplies. The blanks
  // of the formula as typed are not counted, as Evaluate counts; the blanks
  // the value brings in are, so that what is built stays within the limit
  // beyond the formula as it was.
  if (!formula::CheckEvaluatorLength(formula::ArgumentLength(text, value),
                                     text.count(QLatin1Char(' '))))
    return;
  Text1->setText(formula::ReplaceArgument(text, value));
}

void frmTast::cmdrad_Click() {
  // The whole text is saved before any change, so that answering No can restore it.
  lblconv->setText(Text1->text());
  if (!Text1->hasSelectedText()) {
    MsgBox(QStringLiteral("Highlight argument of trigonometric function (in Degrees)\n"
                          "you want to convert to Radians."),
           vbOKOnly | vbInformation);
    Text1->setFocus();
    return;
  }
  // Converting within a long formula and putting it back take a moment.
  std::optional<BusyCursor> busy;
  // The busy cursor lasts until the function returns, which includes the time the message box is
  // open.
  if (DrawsInParts(Text1)) busy.emplace();
  const QString s = Text1->selectedText();
  const formula::Radians r = formula::DegToRad(s);
  // The selection is replaced at once, so the user sees the converted formula while the question
  // is asked.
  ReplaceSelection(Text1, r.text);
  const int answer =
      MsgBox(formula::ConversionMessage(s, r), vbYesNo | vbInformation | vbDefaultButton2,
             QStringLiteral("Conversion"));
  // Yes writes the converted text back in place, which clears the selection and moves the cursor
  // to the end; No puts back the saved text.
  if (answer == vbYes) Text1->setText(Text1->text());
  else Text1->setText(lblconv->text());
  Text1->setFocus();
}

void frmTast::Command1_Click() {
  desktop::clearClipboard();
  desktop::setClipboardText(lbrezultat->text());
}

void frmTast::Command3_Click() {
  ClearText(Text1);
  ClearText(Text2);
  lbrezultat->clear();
  Text1->setFocus();
}

void frmTast::Command2_Click() {
  frmFunc& g = Forms::get<frmFunc>();
  if (g.isVisible()) g.digniga();
  unloadSelf();
}

void frmTast::Command8_Click() { Forms::show<frmTabela>(); }

void frmTast::boxC1_Click() {
  const QString name = boxC1->currentText();
  Text1->setFocus();
  // insert replaces any selection in the expression with the chosen name, at the cursor.
  Text1->insert(name);
  Text1->setFocus();
}

void frmTast::pasteInto(QLineEdit* box) {
  ReplaceSelection(box, desktop::clipboardText());
  box->setFocus();
}

void frmTast::mnupasteex_Click() { pasteInto(Text1); }
void frmTast::mnupastearg_Click() { pasteInto(Text2); }

QMenu* frmTast::pasteMenu() {
  QMenu* m = Forms::get<frmZoom>().menu(QStringLiteral("mnuPastetest"));
  if (!m) return nullptr;
  connect(m->findChild<QAction*>(QStringLiteral("mnupasteex")), &QAction::triggered, this,
          &frmTast::mnupasteex_Click, Qt::UniqueConnection);
  connect(m->findChild<QAction*>(QStringLiteral("mnupastearg")), &QAction::triggered, this,
          &frmTast::mnupastearg_Click, Qt::UniqueConnection);
  return m;
}

void frmTast::Command4_MouseDown(QPoint globalPos) {
  QMenu* m = pasteMenu();
  if (!m) return;
  // exec runs a nested event loop, so the guard restores the face only if the button still exists
  // afterwards.
  QPointer<QPushButton> button = Command4;
  button->setIcon(button->property("pressedFace").value<QIcon>());
  m->exec(globalPos);
  if (button) button->setIcon(button->property("normalFace").value<QIcon>());
}

void frmTast::DEL_Click() {
  ClearText(Text1);
  lbrezultat->clear();
  Text1->setFocus();
}

void frmTast::rez_Click() {
  // Unlike Evaluate, this path does not rewrite pi and e first.
  if (formula::CheckEvaluatorLength(Text1->text())) evaluator_.Evaluate(Text1->text(), false);
}

namespace {
template <class T>
void switchTo(frmTast* from) {
  // The window hides instead of unloading, so its expression is kept for a later return; showEvent
  // refills it only when Graph Mode has a formula.
  from->hide();
  Forms::show<T>().setFocus();
}
}  // namespace

void frmTast::img_Click() { switchTo<frmFunc>(this); }
void frmTast::imc_Click() { switchTo<frmComplex>(this); }
void frmTast::imev_Click() { switchTo<Form1>(this); }

bool frmTast::eventFilter(QObject* watched, QEvent* e) {
  const bool mine = watched == Text1 || watched == Text2 || watched == lbrezultat ||
                    watched == boxC1 || watched == boxC1->lineEdit() || watched == Command4;
  // Events of other watched objects go to the skin's own filter.
  if (!mine) return SkinnedWindow::eventFilter(watched, e);
  if (e->type() == QEvent::MouseMove) {
    // The tooltips of the boxes and the result follow their texts.
    if (auto* box = qobject_cast<QLineEdit*>(watched); box && (box == Text1 || box == Text2))
      box->setToolTip(box->text());
    else if (watched == lbrezultat) lbrezultat->setToolTip(lbrezultat->text());
  } else if (e->type() == QEvent::MouseButtonPress && watched == Command4) {
    Command4_MouseDown(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    // Returning true keeps the press from the button, so it neither clicks nor draws its own
    // pressed state.
    return true;
  } else if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool del = key == Qt::Key_Delete;
    // In the expression box, Enter evaluates and Delete acts as Clear All instead of deleting one
    // character.
    if (watched == Text1 && (enter || del)) {
      if (enter) Command5_Click();
      else Command3_Click();
      return true;
    }
    if ((watched == boxC1 || watched == boxC1->lineEdit()) && (enter || del)) {
      // Focus goes back to the expression box first, so a key pressed in the combo ends with the
      // expression in focus.
      Text1->setFocus();
      if (enter) Command5_Click();
      else Command3_Click();
      return true;
    }
  }
  // Every other event goes on to the watched widget.
  return false;
}
