/*
 * Runs the notepad window: building its controls, tracking whether the document has unsaved edits,
 * reading and writing files, taking text handed over by other windows, and storing the window's
 * place and font between runs. The constructor creates the text box, a set of helper controls kept
 * out of the layout, the menus and the toolbar, and connects the box's change signals to
 * rt1_Change and rt1_SelChange. The modified flag is the box's "Tag" property. rt1_Change sets it
 * to "change" on every edit, and showFile, cmdNew_Click and SaveCurrent set it back. Every command
 * that would discard the document first goes through askToSave. Files are read into a fresh
 * QTextDocument and swapped in by replaceDocument, and saving reads the written file back through
 * saveAndShow.
 */
#include "notepad/mathpad.h"

#include "common/runtime.h"
#include "notepad/notepadextras.h"
#include "notepad/selformat.h"
#include "platform/application.h"
#include "platform/busycursor.h"
#include "platform/commondialog.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/rtf.h"
#include "platform/textblocks.h"
#include "platform/textblocksedit.h"
#include "shell/modrecent.h"
#include "shell/skin.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace notepad {

// Only the last three characters are compared, without case, so "a.rtf", "B.RTF" and even "xrtf"
// with no dot all count as rich text.
bool isRichTextPath(const QString& path) { return path.right(3).toUpper() == QLatin1String("RTF"); }

int filterIndexFor(const QString& path) {
  const QString ext = path.right(3).toUpper();
  // Worked cases: "notes.Txt" gives 1, "b.rtf" gives 2, and an empty path (right(3) is empty) or
  // "x.doc" gives 3.
  return ext == QLatin1String("TXT") ? 1 : ext == QLatin1String("RTF") ? 2 : 3;
}

}  // namespace notepad

namespace {

// setCurrentFile appends the path to this caption, so an untitled document shows only "MathPad"
// with its trailing spaces.
const QString kCaption = QStringLiteral("MathPad    ");
const QString kFilter = QStringLiteral("Text (*.txt)|*.txt|RTF (*.rtf)|*.rtf|All Files (*.*)|*.*");
// askToSave only asks when Tag is exactly kChange; any other value counts as saved.
const QString kChange = QStringLiteral("change");
const QString kNotChange = QStringLiteral("notchange");

// The box gets this font at construction, and newDocument copies the box's font into every
// document it creates.
QFont designedFont() {
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSizeF(10);
  return f;
}

// Shared by Open, the recent-file items and both hand-off methods.
const QString kAskOpen = QStringLiteral("Do you want to save the changes you made?");

}  // namespace

MathPad::MathPad() : Form(QStringLiteral("MathPad")) {
  setWindowTitle(kCaption);
  resize(640, 480);
  // The document box keeps the window's smallest useful size.
  setMinimumSize(rt::TwipsToPx(8850), rt::TwipsToPx(2235));

  rt1 = new TextBlocksEdit(this);
  rt1->setObjectName(QStringLiteral("rt1"));
  rt1->setFont(designedFont());
  rt1->setAcceptRichText(true);
  // The box starts unmodified, so a fresh window closes without a save question.
  rt1->setProperty("Tag", kNotChange);

  CommonDialog1 = new CommonDialog(this);

  // These helper controls are never added to the layout below. The six buttons run the same
  // commands as their menu and toolbar twins.
  auto hidden = [](auto* w, const char* name) {
    return hiddenControl(w, QString::fromLatin1(name));
  };
  Text1 = hidden(new QLineEdit(QStringLiteral("0"), this), "Text1");
  Text2 = hidden(new QLineEdit(QStringLiteral("0"), this), "Text2");
  Text3 = hidden(new QLineEdit(QStringLiteral("0"), this), "Text3");
  imubaci = hidden(new QLabel(this), "imubaci");
  lblchar = hidden(new QLabel(this), "lblchar");
  lblchar2 = hidden(new QLabel(this), "lblchar2");
  imgToolBar = hidden(new QWidget(this), "imgToolBar");
  cmdNew = hidden(new QPushButton(this), "cmdNew");
  cmdOpen = hidden(new QPushButton(this), "cmdOpen");
  cmdsave = hidden(new QPushButton(this), "cmdsave");
  cmdprint = hidden(new QPushButton(this), "cmdprint");
  cmdInsert = hidden(new QPushButton(this), "cmdInsert");
  cmdFont = hidden(new QPushButton(this), "cmdFont");
  connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
  connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
  connect(cmdsave, &QPushButton::clicked, this, [this] { cmdsave_Click(); });
  connect(cmdprint, &QPushButton::clicked, this, [this] { notepad_extras::print(*this); });
  connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
  connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });

  // Both must run before the layout is built, because the layout uses the menuBar and Toolbar1
  // they create.
  buildMenus();
  buildToolbar();

  auto* lay = new QVBoxLayout(this);
  // Margins are given in twips and converted: 40 on the right, 50 at the bottom.
  lay->setContentsMargins(0, 0, rt::TwipsToPx(40), rt::TwipsToPx(50));
  lay->setSpacing(0);
  lay->setMenuBar(menuBar);
  lay->addWidget(Toolbar1);
  // A stretch of 1 gives the text box all the spare height.
  lay->addWidget(rt1, 1);

  connect(rt1, &QTextEdit::textChanged, this, [this] { rt1_Change(); });
  connect(rt1, &QTextEdit::selectionChanged, this, [this] { rt1_SelChange(); });
  // Caret moves also refresh the font boxes, so they follow the caret even when nothing is
  // selected.
  connect(rt1, &QTextEdit::cursorPositionChanged, this, [this] { rt1_SelChange(); });
}

MathPad::~MathPad() = default;

void MathPad::Form_Load() {
  // The font list must be filled before LoadMathPadSettings puts the stored name into Combo1.
  dajfont();
  LoadMathPadSettings();
  // The Tag is reset after the settings are loaded, so nothing the load did to the box is left
  // marked as an edit.
  setTag(kNotChange);
  modRecent::LoadRecentFiles(recentFiles_);
  modRecent::ShowRecentFiles(recentFiles_);
  // Ending the program asks this window's close question first.
  App::addEndGuard(this, [] {
    // The guard lets the program end when the window is not loaded; otherwise it gives the answer
    // to the close question.
    MathPad* pad = Forms::ifLoaded<MathPad>();
    if (!pad) return true;
    return pad->askBeforeClosing();
  });
  notepad_extras::onLoad(*this);
}

void MathPad::Form_Unload(bool& Cancel) {
  // closing_ is raised first so that CloseMathPad does not unload the window a second time during
  // this unload. It is lowered again on a cancel so that a later Close can still unload.
  closing_ = true;
  if (!askBeforeClosing()) {
    Cancel = true;
    closing_ = false;
    return;
  }
  CloseMathPad();
}

// ---- Document state ---------------------------------------------------------

QString MathPad::Tag() const { return rt1->property("Tag").toString(); }

void MathPad::setTag(const QString& tag) { rt1->setProperty("Tag", tag); }

void MathPad::setCurrentFile(const QString& path) {
  currentFile_ = path;
  setWindowTitle(kCaption + path);
}

void MathPad::rt1_Change() {
  // While keepBoxes_ is set or a raised/lowered tick is on, the size box keeps the base size
  // instead of showing the reduced one.
  if (!keepBoxes_ && !mnusuper->isChecked() && !mnusub->isChecked()) {
    const QTextCursor c = rt1->textCursor();
    const selfmt::SelectionScan scan(c);
    if (const auto name = selfmt::fontName(c)) setFontBox(*name);
    if (const auto size = selfmt::fontSize(c)) setSizeBox(*size, false);
  }
  // characterCount includes the final paragraph separator, so an empty document shows 0.
  lblchar2->setText(QString::number(rt1->document()->characterCount() - 1));
  // Any change marks the document, including the call from replaceDocument. showFile clears the
  // mark afterwards but showText does not, so handed-over text counts as unsaved.
  setTag(kChange);
}

void MathPad::GetEditStatus() {
  // blockNumber is zero-based and counts paragraphs, not wrapped lines, so the first paragraph
  // shows as 1.
  lblchar->setText(QString::number(rt1->textCursor().blockNumber() + 1));
}

bool MathPad::askToSave(const QString& prompt, int style, const QString& title,
                        bool (MathPad::*save)()) {
  // An unmodified document goes on with no question. Cancel stops. Yes returns whatever the save
  // member returns. No, or any other answer, goes on and discards the edits.
  if (Tag() != kChange) return true;
  switch (MsgBox(prompt, style, title)) {
    case vbCancel: return false;
    case vbYes: return (this->*save)();  // a cancelled or failed save keeps the document
    default: return true;
  }
}

bool MathPad::askBeforeClosing() {
  return askToSave(QStringLiteral("Save changes before closing?"), vbYesNoCancel | vbQuestion,
                   QStringLiteral("Save Dialog"), &MathPad::mnuSave_Click);
}

// ---- Reading and writing ----------------------------------------------------

std::unique_ptr<QTextDocument> MathPad::newDocument(const QString& text) {
  auto doc = std::make_unique<QTextDocument>();
  doc->setDefaultFont(rt1->font());
  // An empty text skips setPlainText, so the document stays empty in the default font.
  if (!text.isEmpty()) doc->setPlainText(text);
  return doc;
}

std::unique_ptr<QTextDocument> MathPad::readFile(const QString& path, bool quiet) {
  // A plain-text read failure returns nullptr with no message, whatever quiet says.
  if (!notepad::isRichTextPath(path)) {
    const std::optional<QString> text = files::ReadPlainText(path);
    if (!text) return nullptr;
    return newDocument(*text);
  }
  const std::optional<QByteArray> data = files::ReadAll(path);
  if (!data) return nullptr;
  auto doc = newDocument();
  QString error, warning;
  if (!rtf::read(*data, doc.get(), &error, &warning)) {
    if (!quiet) MsgBox(path + QLatin1Char('\n') + error, vbExclamation);
    return nullptr;
  }
  // Warnings do not stop the read: the document is still returned.
  if (!quiet && !warning.isEmpty()) MsgBox(path + QLatin1Char('\n') + warning, vbExclamation);
  return doc;
}

bool MathPad::writeFile(const QString& path) {
  QByteArray data;
  if (notepad::isRichTextPath(path)) {
    data = rtf::write(rt1->document());
  } else {
    QString text = textblocks::plainText(*rt1->document());
    // The plain text is written as UTF-8.
    text.remove(QChar::ObjectReplacementCharacter);  // pictures have no plain-text form
    data = text.toUtf8();
  }
  return files::WriteAll(path, data);
}

void MathPad::replaceDocument(std::unique_ptr<QTextDocument> doc) {
  // Long blocks are split before the document is shown.
  textblocks::splitLongBlocks(doc.get());
  QTextDocument* old = rt1->document();
  // The old document must be checked before setDocument runs. Only a document owned by the box is
  // deleted, and deleteLater waits for the event loop to do it.
  const bool ours = old->parent() == rt1;  // the box deletes a document of its own itself
  doc->setParent(rt1);
  rt1->setDocument(doc.get());
  // The unique_ptr gives up the document to textblocks::hold, and the box is its parent from here
  // on.
  textblocks::hold(doc.release());
  if (ours) old->deleteLater();
  rt1->moveCursor(QTextCursor::Start);
  // Refreshes the font boxes and the length label for the new document, and also sets Tag to
  // "change".
  rt1_Change();
}

void MathPad::showFile(std::unique_ptr<QTextDocument> doc, const QString& path) {
  replaceDocument(std::move(doc));
  setCurrentFile(path);
  // Must follow replaceDocument, whose rt1_Change has just set the Tag to "change".
  setTag(kNotChange);
  ResetToolbarButtons();
  GetEditStatus();
  modRecent::AddRecentFile(recentFiles_, path);
}

bool MathPad::openPath(const QString& path, bool quiet) {
  const BusyCursor busy;
  auto doc = readFile(path, quiet);
  // On any failure the old document stays on screen.
  if (!doc) return false;
  // The window's narrowest text width counts: a narrower window wraps more lines.
  if (textblocks::estimatedHeight(*doc, minimumWidth() - rt::TwipsToPx(600)) >
      textblocks::MaxLayoutHeight) {
    if (!quiet)
      MsgBox(path + QStringLiteral("\nThe document is too long to be shown; it was not opened."),
             vbExclamation);
    return false;
  }
  showFile(std::move(doc), path);
  return true;
}

// Writes the document, then shows the file as it was written; the document
// stays on screen until the written file has been read back.
bool MathPad::saveAndShow(const QString& path) {
  const BusyCursor busy;
  // When the write succeeds but the read-back fails, the Tag stays "change", so a close question
  // answered Yes is not allowed to go on.
  if (!writeFile(path)) return false;
  auto doc = readFile(path, true);
  if (!doc) {
    MsgBox(QStringLiteral("The saved file could not be read back:") + QLatin1Char('\n') + path,
           vbExclamation);
    return false;
  }
  showFile(std::move(doc), path);
  return true;
}

// ---- File commands ----------------------------------------------------------

void MathPad::cmdNew_Click() {
  if (!askToSave(QStringLiteral("Do you want to save the changes?"), vbYesNoCancel, QString(),
                 &MathPad::mnuSave_Click))
    return;
  // Clears the text, then ResetFormat sets the typing format back to Tahoma 10 pt, black, aligned
  // left.
  rt1->clear();
  setCurrentFile(QString());
  ResetToolbarButtons();
  ResetFormat();
  setTag(kNotChange);
  GetEditStatus();
}

void MathPad::cmdOpen_Click() {
  if (!askToSave(kAskOpen, vbYesNoCancel, QString(), &MathPad::mnuSave_Click)) return;
  // The old name is cleared so the dialog does not start on the previous file. Cancelling the
  // dialog keeps the document, even if it was just saved.
  CommonDialog1->FileName.clear();
  CommonDialog1->Filter = kFilter;
  CommonDialog1->DialogTitle = QStringLiteral("Open");
  if (!CommonDialog1->ShowOpen()) return;
  openPath(CommonDialog1->FileName, false);
}

bool MathPad::mnuSave_Click() {
  CommonDialog1->FilterIndex = notepad::filterIndexFor(currentFile_);
  // An untitled document goes to Save As. A titled one is rewritten in place and read back.
  if (currentFile_.isEmpty()) return cmdsave_Click();
  return saveAndShow(currentFile_);
}

bool MathPad::cmdsave_Click() {
  // An untitled document starts the dialog on filter 1, the text type.
  CommonDialog1->FilterIndex = currentFile_.isEmpty() ? 1 : notepad::filterIndexFor(currentFile_);
  CommonDialog1->FileName.clear();
  CommonDialog1->Filter = kFilter;
  CommonDialog1->DialogTitle = QStringLiteral("Save As");
  if (!CommonDialog1->ShowSave()) return false;
  const QString path = CommonDialog1->FileName;
  if (path.isEmpty()) return false;
  // Any existing file counts, hidden ones included: nothing is replaced unasked.
  if (QFileInfo::exists(path) &&
      MsgBox(path + QStringLiteral(" already exists.\nDo you want to replace it?"), vbYesNo,
             QStringLiteral("Save As")) != vbYes)
    return false;
  return saveAndShow(path);
}

bool MathPad::SaveCurrent() {
  // Unlike mnuSave_Click, this writes without reading the file back: the document on screen stays
  // as it is, and only the Tag and the recent list are updated.
  CommonDialog1->FilterIndex = notepad::filterIndexFor(currentFile_);
  if (currentFile_.isEmpty()) return cmdsave_Click();
  const BusyCursor busy;
  if (!writeFile(currentFile_)) return false;
  setTag(kNotChange);
  modRecent::AddRecentFile(recentFiles_, currentFile_);
  return true;
}

void MathPad::mnuRecent_Click(int Index) {
  // Only items 1 to 5 exist in mnuRecent.
  if (Index < 1 || Index > 5) return;
  // Taken before the question: saving first may reorder the list.
  const QString path = modRecent::entry(mnuRecent[Index]);
  if (path.isEmpty()) return;
  // Yes saves through SaveCurrent, without a read-back, since openPath replaces the document right
  // afterwards.
  if (!askToSave(kAskOpen, vbYesNoCancel, QString(), &MathPad::SaveCurrent)) return;
  openPath(path, false);
}

void MathPad::mnuexit_Click() { CloseMathPad(); }

void MathPad::CloseMathPad() {
  // The settings are always written. unloadSelf runs only when no unload is already under way.
  SaveMathPadSettings();
  if (!closing_) unloadSelf();
}

void MathPad::mnucontents_Click() {
  // The help file is looked up beside the executable.
  desktop::openFile(App::exeDir() + QStringLiteral("/Orvalis.chm"));
}

// ---- Hand-off -----------------------------------------------------------------

bool MathPad::ReceiveText(const QString& text) {
  if (!askToSave(kAskOpen, vbYesNoCancel, QString(), &MathPad::mnuSave_Click)) return false;
  showText(text);
  return true;
}

bool MathPad::ReceiveFile(const QString& path) {
  if (!askToSave(kAskOpen, vbYesNoCancel, QString(), &MathPad::mnuSave_Click)) return false;
  const BusyCursor busy;
  const std::optional<QString> text = files::ReadPlainText(path);
  // A read failure returns false, possibly after the old document was already saved.
  if (!text) return false;
  showText(*text);
  return true;
}

// A handed-over text takes the place of the document as a plain-text file
// does when it is opened, untitled.
void MathPad::showText(const QString& text) {
  // The busy cursor is shown only for texts of at least BusyLength characters.
  const BusyCursor busy(text.size() >= textblocks::BusyLength);
  // The file name is cleared before the swap, so the caption and later saves treat the text as
  // untitled.
  setCurrentFile(QString());
  replaceDocument(newDocument(text));
}

// ---- Window settings ----------------------------------------------------------

void MathPad::SaveMathPadSettings() {
  MathPadSettings& s = Forms::vars<MathPad>().settings;
  // A value that does not fit keeps the field as it was.
  auto take = [](std::int16_t& field, double v) {
    try {
      field = rt::ToInt16(v);
    } catch (const rt::RuntimeError&) {}
  };
  // For a maximised or minimised window, the normal geometry is stored, so the next run restores a
  // usable size. A left edge of 100 px is stored as 100 × kTwipsPerPixel twips.
  const QRect g = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
  const QPoint pos = (isMaximized() || isMinimized()) ? g.topLeft() : this->pos();
  take(s.Top, pos.y() * double(rt::kTwipsPerPixel));
  take(s.Left, pos.x() * double(rt::kTwipsPerPixel));
  take(s.Width, g.width() * double(rt::kTwipsPerPixel));
  take(s.Height, g.height() * double(rt::kTwipsPerPixel));
  // The codes 0, 1 and 2 are the ones LoadMathPadSettings turns back into window states.
  s.WindowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
  const QTextCursor c = rt1->textCursor();
  // The font name and size are stored only when the caret's selection has a single value for them.
  if (const auto size = selfmt::fontSize(c)) take(s.FontSize, *size);
  if (const auto name = selfmt::fontName(c)) s.FontName = *name;

  // The result of the write is ignored.
  files::WriteAll(mathpad_settings::filePath(), mathpad_settings::encode(s));
}

// A place stored on a screen that is gone (a second monitor, a changed
// resolution) brings the window back onto the nearest available screen.
void MathPad::keepOnScreen() {
  // The frame size is taken at least as large as the client size, so a window not yet shown still
  // has a real size.
  const QRect frame(pos(), frameGeometry().size().expandedTo(size()));
  QScreen* nearest = nullptr;
  qint64 best = -1;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    const QRect common = area.intersected(frame);
    // A window shows on a screen that holds a good part of its top edge.
    if (common.width() >= std::min(100, frame.width()) && common.top() == frame.top()) return;
    const QPoint d = area.center() - frame.center();
    // The squared distance is built in qint64 so that far-apart screens cannot overflow.
    const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
    if (!nearest || distance < best) {
      nearest = screen;
      best = distance;
    }
  }
  if (!nearest) return;
  const QRect area = nearest->availableGeometry();
  // The window is clamped into the nearest screen. With an area from 0 to 1919 and a frame 800
  // wide at x 3000, it moves to max(0, 1920 − 800) = 1120. A frame wider than the area goes to the
  // area's left edge.
  move(std::clamp(frame.left(), area.left(),
                  std::max(area.left(), area.right() + 1 - frame.width())),
       std::clamp(frame.top(), area.top(),
                  std::max(area.top(), area.bottom() + 1 - frame.height())));
}

void MathPad::LoadMathPadSettings() {
  const std::optional<QByteArray> data = files::ReadAll(mathpad_settings::filePath());
  if (!data) return;
  MathPadSettings& s = Forms::vars<MathPad>().settings;
  // A missing or short file leaves the window as designed.
  if (!mathpad_settings::decode(*data, &s)) return;
  // The stored values are twips, divided back into pixels. Width and height are applied only when
  // both are positive.
  move(s.Left / rt::kTwipsPerPixel, s.Top / rt::kTwipsPerPixel);
  if (s.Width > 0 && s.Height > 0)
    resize(s.Width / rt::kTwipsPerPixel, s.Height / rt::kTwipsPerPixel);
  // Runs before the window state is applied, so a window with no screen is moved first and then
  // minimised or maximised.
  keepOnScreen();
  if (s.WindowState == 1) setWindowState(Qt::WindowMinimized);
  else if (s.WindowState == 2) setWindowState(Qt::WindowMaximized);
  if (!s.FontName.isEmpty()) Combo1->setEditText(s.FontName);
  // apply=true runs cmbSize_Click, so a stored size that is in the list becomes the typing size. A
  // size not in the list is ignored.
  setSizeBox(s.FontSize, true);
}
