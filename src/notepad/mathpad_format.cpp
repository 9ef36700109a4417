// The notepad's menu bar, toolbar, font boxes, format and edit commands.
#include "common/runtime.h"
#include "notepad/mathpad.h"
#include "notepad/mathpad_icons.h"
#include "notepad/notepadextras.h"
#include "notepad/selformat.h"
#include "platform/busycursor.h"
#include "platform/commondialog.h"
#include "platform/rtf.h"
#include "platform/textblocksedit.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

// These are the size box's entries. setSizeBox matches by text, so a size such as 10.5 is never
// shown in the box.
const double kSizes[] = {6,  7,  8,  9,  10, 11, 12, 14, 16, 18, 20, 24,
                         28, 32, 36, 40, 48, 56, 64, 72, 80, 88, 96};

// Font sizes are kept to a twentieth of a point.
double roundSize(double points) { return std::round(points * 20.0) / 20.0; }

}  // namespace

// ---- Menu bar -------------------------------------------------------------------

void MathPad::buildMenus() {
  // The item helper sets a shortcut only when one is given, and connects a handler only when run
  // is non-null. Find Next, Superscript and Subscript are created without one.
  menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("menuBar"));
  auto item = [this](QMenu* menu, QAction*& a, const char* name, const QString& caption,
                     const QKeySequence& key, std::function<void()> run) {
    a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) a->setShortcut(key);
    if (run) connect(a, &QAction::triggered, this, std::move(run));
  };

  QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
  item(file, mnunew, "mnunew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
       [this] { cmdNew_Click(); });
  item(file, mnuopen, "mnuopen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
       [this] { cmdOpen_Click(); });
  file->addSeparator();
  item(file, mnuSave, "mnuSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
       [this] { mnuSave_Click(); });
  item(file, mnuSaveas, "mnuSaveas", QStringLiteral("Save &As"), {}, [this] { cmdsave_Click(); });
  file->addSeparator();
  item(file, mnuprint, "mnuprint", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
       [this] { notepad_extras::print(*this); });
  item(file, mnuprintset, "mnuprintset", QStringLiteral("Page Se&tup..."), {},
       [this] { notepad_extras::pageSetup(*this); });
  file->addSeparator();
  item(file, mnuexit, "mnuexit", QStringLiteral("Close &MathPad"),
       QKeySequence(Qt::CTRL | Qt::Key_M), [this] { mnuexit_Click(); });
  recentFiles_ =
      modRecent::addRecentItems(file, QStringLiteral("mnuRecent"), QStringLiteral("mnuSeparator2"));
  // The list's five actions, taken from index 0, fill mnuRecent[1..5]. Slot 0 stays empty so that
  // indexes match the 1-based mnuRecent_Click.
  mnuSeparator2 = recentFiles_.separator;
  for (int i = 1; i <= 5; ++i) {
    mnuRecent[i] = recentFiles_.items[static_cast<size_t>(i - 1)];
    // i is captured by value, so each item passes its own 1-based index.
    connect(mnuRecent[i], &QAction::triggered, this, [this, i] { mnuRecent_Click(i); });
  }

  mnuEdit = menuBar->addMenu(QStringLiteral("&Edit"));
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  // Undo, Cut, Copy, Delete and Paste are enabled afresh each time the Edit menu opens, rather
  // than tracked as the text changes.
  connect(mnuEdit, &QMenu::aboutToShow, this, [this] { UpdateTB(); });
  item(mnuEdit, mnuEditUndo, "mnuEditUndo", QStringLiteral("&Undo"), {}, [this] { Undo(); });
  mnuEdit->addSeparator();
  item(mnuEdit, mnuEditCut, "mnuEditCut", QStringLiteral("Cu&t"), {}, [this] { Cut(); });
  item(mnuEdit, mnuEditCopy, "mnuEditCopy", QStringLiteral("&Copy"), {}, [this] { Copy(); });
  item(mnuEdit, mnuEditPaste, "mnuEditPaste", QStringLiteral("&Paste"), {}, [this] { Paste(); });
  item(mnuEdit, mnuEditClear, "mnuEditClear", QStringLiteral("&Delete"), {}, [this] { Clear(); });
  mnuEdit->addSeparator();
  item(mnuEdit, mnuselall, "mnuselall", QStringLiteral("Select &All"),
       QKeySequence(Qt::CTRL | Qt::Key_A), [this] { mnuselall_Click(); });
  item(mnuEdit, mnuline, "mnuline", QStringLiteral("Select &Line"), {},
       [this] { mnuline_Click(); });

  QMenu* tools = menuBar->addMenu(QStringLiteral("&Tools"));
  item(tools, mnuins, "mnuins", QStringLiteral("&Insert Graph Image"),
       QKeySequence(Qt::CTRL | Qt::Key_I), [this] { cmdInsert_Click(); });
  item(tools, mnusymbol, "mnusymbol", QStringLiteral("Insert Sym&bol"),
       QKeySequence(Qt::CTRL | Qt::Key_B), [this] { notepad_extras::insertSymbol(*this); });
  tools->addSeparator();
  item(tools, mnufind, "mnufind", QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F),
       [this] { notepad_extras::find(*this); });
  // The find window carries Find Next itself.
  item(tools, mnunext, "mnunext", QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3), nullptr);

  QMenu* format = menuBar->addMenu(QStringLiteral("F&ormat"));
  item(format, mnuselfont, "mnuselfont", QStringLiteral("&Font"), {}, [this] { cmdFont_Click(); });
  item(format, mnucolor, "mnucolor", QStringLiteral("Font &Color"), {},
       [this] { mnucolor_Click(); });
  format->addSeparator();
  mnucase = format->addMenu(QStringLiteral("Chan&ge Case"));
  mnucase->setObjectName(QStringLiteral("mnucase"));
  item(mnucase, mnuupper, "mnuupper", QStringLiteral("&UPPERCASE"), {},
       [this] { mnuupper_Click(); });
  item(mnucase, mnulower, "mnulower", QStringLiteral("&lowercase"), {},
       [this] { mnulower_Click(); });
  format->addSeparator();
  // The tick marks follow the text, not the click: the handlers set them.
  item(format, mnusuper, "mnusuper", QStringLiteral("Su&perscript"),
       QKeySequence(Qt::CTRL | Qt::Key_U), nullptr);
  item(format, mnusub, "mnusub", QStringLiteral("Su&bscript"), QKeySequence(Qt::CTRL | Qt::Key_D),
       nullptr);
  for (QAction* a : {mnusuper, mnusub}) a->setCheckable(true);
  connect(mnusuper, &QAction::triggered, this, [this] {
    // When triggered arrives, Qt has already flipped the tick of a checkable action. Flipping it
    // back lets toggleOffset read the state from before the click. If toggleOffset returns early
    // (size box not positive), the tick stays as it was.
    mnusuper->setChecked(!mnusuper->isChecked());
    mnusuper_Click();
  });
  connect(mnusub, &QAction::triggered, this, [this] {
    mnusub->setChecked(!mnusub->isChecked());
    mnusub_Click();
  });

  QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
  item(help, mnucontents, "mnucontents", QStringLiteral("&Contents..."), {},
       [this] { mnucontents_Click(); });
}

// ---- Toolbar ----------------------------------------------------------------------

void MathPad::buildToolbar() {
  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setIconSize(QSize(16, 16));
  Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  alignGroup = new QActionGroup(this);
  // At most one alignment button is checked, and all may be off, which ResetToolbarButtons relies
  // on.
  alignGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

  struct Button {
    const char* key;
    const char* tip;
    const char* picture;
    char style;  // p plain, g group, c check, s separator
  };
  // The order fixes the positions in toolButton. New=1, Open=2, Save=3, Print=5, Insert=7, Font=8,
  // Left/Center/Right=9–11, Color=12, Bold/Italic/Underline=13–15, Find=17, simbol=18. Separators
  // take 4, 6 and 16, and slot 0 is unused.
  static const Button buttons[] = {
      {"New", "New", "New", 'p'},
      {"Open", "Open", "Open", 'p'},
      {"Save", "Save", "Save", 'p'},
      {"", "", "", 's'},
      {"Print", "Print", "Print", 'p'},
      {"", "", "", 's'},
      {"Insert", "Insert Image", "prev2", 'p'},
      {"Font", "Select Font", "fontcolor", 'p'},
      {"Left", "Aligne Left", "Align Left", 'g'},
      {"Center", "Center", "Center", 'g'},
      {"Right", "Aligne Right", "Align Right", 'g'},
      {"Color", "Text Color: Black", "code", 'p'},
      {"Bold", "Bold", "Bold", 'c'},
      {"Italic", "Italic", "Italic", 'c'},
      {"Underline", "Underline", "Underline", 'c'},
      {"", "", "", 's'},
      {"Find", "Find/Replace", "find", 'p'},
      {"simbol", "Insert Symbol", "ansi", 'p'},
  };
  int pos = 1;
  for (const Button& b : buttons) {
    QAction* a = nullptr;
    if (b.style == 's') {
      a = Toolbar1->addSeparator();
    } else {
      const QString key = QString::fromLatin1(b.key);
      a = Toolbar1->addAction(mathpad_icons::icon(QString::fromLatin1(b.picture)), QString());
      a->setObjectName(key);
      a->setToolTip(QString::fromLatin1(b.tip));
      // Alignment and style buttons are checkable; the plain ones fire without a check state.
      a->setCheckable(b.style == 'g' || b.style == 'c');
      if (b.style == 'g') alignGroup->addAction(a);
      connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    // Separators take a position too, so the numbering above stays fixed.
    toolButton[pos++] = a;
  }

  Toolbar1->addSeparator();
  Combo1 = new QComboBox(Toolbar1);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  // Names typed into the font box are not added to its list.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setMinimumContentsLength(14);
  // The boxes take focus only by a click, so tabbing does not move the keyboard focus off the
  // text.
  Combo1->setFocusPolicy(Qt::ClickFocus);
  Toolbar1->addWidget(Combo1);
  cmbSize = new QComboBox(Toolbar1);
  cmbSize->setObjectName(QStringLiteral("cmbSize"));
  for (double s : kSizes) cmbSize->addItem(rt::NumText(s));
  cmbSize->setCurrentIndex(-1);  // empty until the selection or the settings fill it
  cmbSize->setFocusPolicy(Qt::ClickFocus);
  Toolbar1->addWidget(cmbSize);
  // activated fires only for a user pick, not for setCurrentIndex, so setSizeBox with apply=false
  // only changes the display.
  connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
  connect(cmbSize, &QComboBox::activated, this, [this] { cmbSize_Click(); });

  // The font button's tooltip follows the pointer over the toolbar.
  Toolbar1->installEventFilter(this);
  // Covers the tool buttons that exist now, including the ones addAction created above.
  for (QToolButton* tb : Toolbar1->findChildren<QToolButton*>()) tb->installEventFilter(this);
}

bool MathPad::eventFilter(QObject* watched, QEvent* event) {
  // The filter only refreshes the tooltip. It never consumes the event, which always goes on to
  // Form.
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter ||
      event->type() == QEvent::ToolTip)
    updateFontTip();
  return Form::eventFilter(watched, event);
}

void MathPad::updateFontTip() {
  const QTextCursor c = rt1->textCursor();
  QString tip = QStringLiteral(" Selected Font: ");
  // A part with mixed values is left blank, for example " Selected Font: Tahoma, " when the sizes
  // differ.
  if (const auto name = selfmt::fontName(c)) tip += *name;
  tip += QStringLiteral(", ");
  if (const auto size = selfmt::fontSize(c)) tip += rt::NumText(*size);
  toolButton[8]->setToolTip(tip);
}

// The key is matched against each name in the table. The alignment codes are 0 left, 2 center and
// 1 right, each passed with its button's position.
void MathPad::Toolbar1_ButtonClick(const QString& key) {
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"New", [this] { cmdNew_Click(); }},
      {"Open", [this] { cmdOpen_Click(); }},
      {"Save", [this] { mnuSave_Click(); }},
      {"Print", [this] { notepad_extras::print(*this); }},
      {"Insert", [this] { cmdInsert_Click(); }},
      {"Font", [this] { cmdFont_Click(); }},
      {"Color", [this] { mnucolor_Click(); }},
      {"simbol", [this] { notepad_extras::insertSymbol(*this); }},
      {"Find", [this] { notepad_extras::find(*this); }},
      {"Bold", [this] { toggleStyle(13); }},
      {"Italic", [this] { toggleStyle(14); }},
      {"Underline", [this] { toggleStyle(15); }},
      {"Left", [this] { setAlignment(0, 9); }},
      {"Center", [this] { setAlignment(2, 10); }},
      {"Right", [this] { setAlignment(1, 11); }},
  };
  for (const auto& [name, run] : commands)
    if (key == QLatin1String(name)) run();
}

// Bold (button 13), italic (14) or underline (15) turned round on the selection.
void MathPad::toggleStyle(int position) {
  const QTextCursor c = rt1->textCursor();
  // Each reader gives no value when the selection mixes both states.
  auto read = [&] {
    return position == 13   ? selfmt::bold(c)
           : position == 14 ? selfmt::italic(c)
                            : selfmt::underline(c);
  };
  // A selection that mixes both states has no state to turn round: it stays.
  if (const auto now = read()) {
    const BusyCursor busy;
    QTextCharFormat f;
    // Bold is turned round through the weight: a bold selection gets Normal, anything else Bold.
    if (position == 13) f.setFontWeight(*now ? QFont::Normal : QFont::Bold);
    else if (position == 14) f.setFontItalic(!*now);
    else f.setFontUnderline(!*now);
    rt1->mergeCurrentCharFormat(f);
  }
  // The state is read again so the button shows what the text now has. A mixed or unreadable state
  // leaves it unchecked.
  const auto after = read();
  toolButton[position]->setChecked(after && *after);
}

void MathPad::setAlignment(int selAlignment, int position) {
  const BusyCursor busy;
  QTextBlockFormat bf;
  bf.setAlignment(selfmt::qtAlignment(selAlignment));
  // The merge covers every paragraph the cursor touches. Checking the button unchecks the other
  // alignment buttons through alignGroup.
  rt1->textCursor().mergeBlockFormat(bf);
  toolButton[position]->setChecked(true);
}

// ---- Indicators -------------------------------------------------------------------

bool MathPad::setSizeBox(double size, bool apply) {
  // Matched by text, for example 10 finds "10" while 10.5 finds nothing and leaves the box
  // unchanged.
  const int i = cmbSize->findText(rt::NumText(size));
  if (i < 0) return false;
  cmbSize->setCurrentIndex(i);
  if (apply) cmbSize_Click();
  return true;
}

void MathPad::setFontBox(const QString& name) {
  const int i = Combo1->findText(name);
  if (i >= 0) Combo1->setCurrentIndex(i);
  // The edit text is set even when the name is not in the list, so a font that is not installed is
  // still shown.
  Combo1->setEditText(name);
}

// No value leaves both ticks alone. Zero clears both, and the sign picks superscript or subscript.
void MathPad::setCharOffsetTicks(std::optional<int> offset) {
  if (!offset) return;
  mnusuper->setChecked(*offset > 0);
  mnusub->setChecked(*offset < 0);
}

void MathPad::AdjustButtons() {
  // Reads the dialog's font, not the text, so this belongs right after cmdFont_Click.
  const QFont& f = CommonDialog1->Font;
  toolButton[13]->setChecked(f.bold());
  toolButton[14]->setChecked(f.italic());
  toolButton[15]->setChecked(f.underline());
  setCharOffsetTicks(selfmt::charOffsetTwips(rt1->textCursor()));
}

void MathPad::AdjustButtons2() {
  const QTextCursor c = rt1->textCursor();
  const auto b = selfmt::bold(c), i = selfmt::italic(c), u = selfmt::underline(c);
  // Stops at the first mixed property. For example, mixed bold leaves all buttons, both boxes and
  // the alignment untouched, and alignment is checked only once the size was found in the list.
  if (!b || !i || !u) return;
  toolButton[13]->setChecked(*b);
  toolButton[14]->setChecked(*i);
  toolButton[15]->setChecked(*u);
  const auto name = selfmt::fontName(c);
  if (!name) return;
  setFontBox(*name);
  const auto size = selfmt::fontSize(c);
  if (!size || !setSizeBox(*size, false)) return;
  const auto align = selfmt::alignment(c);
  if (!align) return;
  if (*align == 0) toolButton[9]->setChecked(true);
  else if (*align == 2) toolButton[10]->setChecked(true);
  else if (*align == 1) toolButton[11]->setChecked(true);
  setCharOffsetTicks(selfmt::charOffsetTwips(c));
}

void MathPad::rt1_SelChange() {
  // Formatting applied by applyOffset must not overwrite the size box.
  if (keepBoxes_) return;
  const QTextCursor c = rt1->textCursor();
  // While the box replaces its whole document the cursor can be empty.
  if (c.isNull()) return;
  const selfmt::SelectionScan scan(c);
  if (const auto name = selfmt::fontName(c)) setFontBox(*name);
  if (const auto size = selfmt::fontSize(c)) setSizeBox(*size, false);
  AdjustButtons2();
  ShowColorTip();
}

void MathPad::dajfont() {
  // Families are sorted without case so that upper- and lower-case names mix in one order.
  QStringList families = QFontDatabase::families();
  families.sort(Qt::CaseInsensitive);
  Combo1->clear();
  Combo1->addItems(families);
  // The boxes show the font and size that typing will use.
  const QTextCursor c = rt1->textCursor();
  if (const auto name = selfmt::fontName(c)) setFontBox(*name);
  if (const auto size = selfmt::fontSize(c)) setSizeBox(*size, false);
}

void MathPad::Combo1_Click() {
  const QString name = Combo1->currentText();
  // An empty font name applies nothing.
  if (name.isEmpty()) return;
  const BusyCursor busy;
  QTextCharFormat f;
  f.setFontFamilies({name});
  rt1->mergeCurrentCharFormat(f);
}

void MathPad::cmbSize_Click() {
  const BusyCursor busy;
  QTextCharFormat f;
  // The typed or picked text is read as a number and merged into the selection or the typing
  // format.
  f.setFontPointSize(rt::ReadNumber(cmbSize->currentText()));
  rt1->mergeCurrentCharFormat(f);
}

void MathPad::ResetToolbarButtons() {
  // Clears alignment 9–11 and styles 13–15. The colour button (12) is not checkable, so it stays
  // unchecked.
  for (int i = 9; i <= 15; ++i) toolButton[i]->setChecked(false);
}

void MathPad::ResetFormat() {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Tahoma")});
  f.setForeground(QColor(Qt::black));
  f.setFontPointSize(10);
  // setCurrentCharFormat replaces the whole typing format, so no earlier property survives, unlike
  // the merges elsewhere.
  rt1->setCurrentCharFormat(f);
  QTextBlockFormat bf;
  bf.setAlignment(selfmt::qtAlignment(0));
  rt1->textCursor().mergeBlockFormat(bf);
  QFont base = rt1->font();
  base.setBold(false);
  rt1->setFont(base);
  rt1->document()->setDefaultFont(base);
}

// ---- Font and colour ------------------------------------------------------------------

void MathPad::Fonte() { cmdFont_Click(); }

void MathPad::cmdFont_Click() {
  rt1->setFocus();
  CommonDialog1->DialogTitle = QStringLiteral("Font");
  if (!CommonDialog1->ShowFont()) return;  // a cancel changes nothing
  const BusyCursor busy;
  const QFont& d = CommonDialog1->Font;
  // Sizes are rounded to a twentieth of a point, for example 10.37 × 20 = 207.4 → 207 → 10.35. A
  // font with no point size gives −1 and leaves the size as it was.
  const double size = roundSize(d.pointSizeF());
  QTextCharFormat f;
  f.setFontItalic(d.italic());
  f.setFontWeight(d.bold() ? QFont::Bold : QFont::Normal);
  f.setFontFamilies({d.family()});
  if (size > 0) f.setFontPointSize(size);
  f.setFontStrikeOut(d.strikeOut());
  f.setFontUnderline(d.underline());
  f.setForeground(CommonDialog1->Color);
  rt1->mergeCurrentCharFormat(f);
  // The buttons follow the dialog's font, then the boxes are set to its family and rounded size.
  AdjustButtons();
  rt1->setFocus();
  ShowColorTip();
  setFontBox(d.family());
  setSizeBox(size, false);
}

void MathPad::showColorParts(const QColor& c) {
  Text1->setText(QString::number(c.red()));
  Text2->setText(QString::number(c.green()));
  Text3->setText(QString::number(c.blue()));
  // The tooltip is built from the three boxes, so it always matches what they hold.
  toolButton[12]->setToolTip(QStringLiteral(" Text Color: RGB(%1, %2, %3)")
                                 .arg(Text1->text(), Text2->text(), Text3->text()));
}

bool MathPad::PickTextColor() {
  CommonDialog1->DialogTitle = QStringLiteral("Color");
  // On a cancel the colour boxes and tooltip keep their old values.
  if (!CommonDialog1->ShowColor()) return false;
  showColorParts(CommonDialog1->Color);
  return true;
}

void MathPad::ShowColorTip() {
  if (const auto c = selfmt::color(rt1->textCursor())) showColorParts(*c);
}

void MathPad::mnucolor_Click() {
  if (!PickTextColor()) return;  // a cancel changes nothing
  const BusyCursor busy;
  QTextCharFormat f;
  f.setForeground(CommonDialog1->Color);
  rt1->mergeCurrentCharFormat(f);
}

// ---- Raised and lowered text ------------------------------------------------------------

void MathPad::applyOffset(int twips, double size) {
  const BusyCursor busy;
  QTextCharFormat f = selfmt::charOffsetFormat(twips, size);
  f.setFontPointSize(size);
  // keepBoxes_ is raised around the merge so the change and selection handlers it fires keep the
  // base size in the size box. It must be lowered afterwards, or the boxes stop following the
  // text.
  keepBoxes_ = true;
  rt1->mergeCurrentCharFormat(f);
  keepBoxes_ = false;
}

// Raises (superscript) or lowers (subscript) the selection by a part of the
// size in the size box, or puts it back on the baseline at that size.
void MathPad::toggleOffset(bool raise) {
  QAction* mine = raise ? mnusuper : mnusub;
  QAction* other = raise ? mnusub : mnusuper;
  // The base size is read from the size box. An empty or non-positive value does nothing and
  // leaves the ticks unchanged.
  const double n = rt::ReadNumber(cmbSize->currentText());
  if (n <= 0) return;
  if (!mine->isChecked()) {
    // With size 10, raising gives 55 twips at 7 pt, and lowering gives −10 − 33 = −43 twips at 7
    // pt. With size 11, raising gives 60.5, which half-even rounding turns into 60, at 7.7 pt.
    applyOffset(static_cast<int>(rt::RoundHalfEven(raise ? n * 5.5 : -n - 33)), roundSize(n * 0.7));
    mine->setChecked(true);
    other->setChecked(false);
  } else {
    // Back on the baseline at the full size from the box.
    applyOffset(0, n);
    mine->setChecked(false);
  }
}

void MathPad::mnusuper_Click() { toggleOffset(true); }
void MathPad::mnusub_Click() { toggleOffset(false); }

// ---- Case, selection, pictures ---------------------------------------------------------------

void MathPad::mnuupper_Click() {
  const BusyCursor busy;
  QTextCursor c = rt1->textCursor();
  selfmt::changeCase(c, true);
  // The changed cursor is set back so the selection stays visible on the changed text.
  rt1->setTextCursor(c);
}

void MathPad::mnulower_Click() {
  const BusyCursor busy;
  QTextCursor c = rt1->textCursor();
  selfmt::changeCase(c, false);
  rt1->setTextCursor(c);
}

// The box is the program's own text box (its Select All leaves the layout of a
// long document to the background).
void MathPad::mnuselall_Click() { static_cast<TextBlocksEdit*>(rt1)->selectAll(); }

void MathPad::mnuline_Click() {
  rt1->setFocus();
  QTextCursor c = rt1->textCursor();
  // Line moves work on the visual line and fail when there is no layout; the paragraph bounds are
  // the fallback.
  if (!c.movePosition(QTextCursor::StartOfLine)) c.movePosition(QTextCursor::StartOfBlock);
  if (!c.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor))
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  rt1->setTextCursor(c);
}

void MathPad::cmdInsert_Click() {
  // The picture goes straight into the document; the clipboard stays the user's.
  CommonDialog1->FileName.clear();
  CommonDialog1->DefaultExt = QStringLiteral("*.bmp");
  CommonDialog1->Filter = QStringLiteral(
      "Images (*.bmp;*.jpg;*.jpeg;*.gif;*.wmf)|*.bmp;*.jpg;*.jpeg;*.gif;*.wmf|All Files (*.*)|*.*");
  CommonDialog1->DialogTitle = QStringLiteral("Insert Image");
  if (!CommonDialog1->ShowOpen()) return;
  QFile file(CommonDialog1->FileName);
  // An unreadable file, or data that decodes to nothing, is dropped without a message.
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray data = file.readAll();
  // Decoding is limited to MaxPicturePixels.
  const QImage image = rtf::decodePicture(data, rtf::MaxPicturePixels);
  if (image.isNull()) return;
  imubaci->setPixmap(QPixmap::fromImage(image));
  QTextDocument* doc = rt1->document();
  QString name;
  // The counter only grows, and names already in the document are skipped, so each picture gets
  // its own resource name.
  do {
    name = QStringLiteral("mathpad-image-%1").arg(++imageCount_);
  } while (doc->resource(QTextDocument::ImageResource, QUrl(name)).isValid());
  doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
  // A PNG or JPEG goes into the file as it is.
  if (rtf::isPng(data) || rtf::isJpeg(data))
    doc->addResource(QTextDocument::ImageResource, rtf::originalPictureName(name), data);
  QTextImageFormat f;
  f.setName(name);
  f.setWidth(image.width());
  f.setHeight(image.height());
  QTextCursor c = rt1->textCursor();
  // The edit block makes replacing the selection and inserting the picture one undo step.
  c.beginEditBlock();
  c.removeSelectedText();
  c.insertImage(f);
  c.endEditBlock();
  rt1->setTextCursor(c);
}

// ---- Edit menu ----------------------------------------------------------------------------------

bool MathPad::CanPaste() const { return rt1->canPaste(); }
// Cut, Copy and Delete are enabled only for a non-empty selection.
bool MathPad::CanCopy() const { return rt1->textCursor().hasSelection(); }
bool MathPad::CanUndo() const { return rt1->document()->isUndoAvailable(); }
void MathPad::Undo() {
  const BusyCursor busy;
  rt1->undo();
}
void MathPad::Cut() { rt1->cut(); }
void MathPad::Copy() { rt1->copy(); }
void MathPad::Paste() { rt1->paste(); }
// With no selection nothing is removed.
void MathPad::Clear() { rt1->textCursor().removeSelectedText(); }

void MathPad::UpdateTB() {
  mnuEditUndo->setEnabled(CanUndo());
  const bool sel = CanCopy();
  mnuEditCut->setEnabled(sel);
  mnuEditCopy->setEnabled(sel);
  mnuEditClear->setEnabled(sel);
  mnuEditPaste->setEnabled(CanPaste());
}
