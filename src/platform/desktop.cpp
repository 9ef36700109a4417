/*
 * Wraps the system clipboard and the desktop's opener of files and addresses. It also supplies the
 * real message box and input box, which installDialogPresenters hands to msgbox. Each box is modal
 * over the active window, and its title and prompt go through ShownText.
 */
#include "platform/desktop.h"

#include "platform/msgbox.h"
#include "platform/showntext.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace desktop {

QString clipboardText() { return QGuiApplication::clipboard()->text(); }
void setClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
QImage clipboardImage() { return QGuiApplication::clipboard()->image(); }
bool clipboardHasImage() {
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  return m && m->hasImage();
}
void setClipboardImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }
void clearClipboard() { QGuiApplication::clipboard()->clear(); }

bool openFile(const QString& path) {
  // A missing file is refused here, before the desktop is asked to open it.
  if (path.isEmpty() || !QFileInfo::exists(path)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool openUrl(const QString& address) {
  if (address.isEmpty()) return false;
  return QDesktopServices::openUrl(QUrl(address));
}

namespace {

int showBox(const MsgBoxRequest& r) {
  // With no active window the box has no parent.
  QMessageBox box(QApplication::activeWindow());
  // A message may quote any text (a formula, a selection, a file's name): it
  // is shown as it is written, never read as markup, and a long one shortened.
  box.setWindowTitle(ShownText(r.title));
  box.setTextFormat(Qt::PlainText);
  box.setText(ShownText(r.prompt));
  switch (r.icon()) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct B {
    QMessageBox::StandardButton sb;
    int answer;
  };
  std::vector<B> bs;
  switch (r.buttons()) {
    case vbOKCancel: bs = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbYesNoCancel:
      bs = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
      break;
    case vbYesNo: bs = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    default: bs = {{QMessageBox::Ok, vbOK}}; break;
  }
  for (const B& b : bs) box.addButton(b.sb);
  // defaultButton counts from 1: with Yes/No/Cancel, 2 makes No the default. Any number outside
  // the list leaves no default set.
  const size_t d = static_cast<size_t>(r.defaultButton() - 1);
  if (d < bs.size()) box.setDefaultButton(bs[d].sb);
  // Escape answers Cancel where there is one, else the last button.
  box.setEscapeButton(bs.back().sb);
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  for (const B& b : bs)
    if (b.sb == clicked) return b.answer;
  // A close that matches no listed button counts as the last one, the same answer Escape gives.
  return bs.back().answer;
}

QString showInput(const InputBoxRequest& r) {
  bool ok = false;
  const QString s =
      QInputDialog::getText(QApplication::activeWindow(), ShownText(r.title), ShownText(r.prompt),
                            QLineEdit::Normal, r.defaultText, &ok);
  // A cancelled input box returns empty text, not what was typed.
  return ok ? s : QString();
}

}  // namespace

void installDialogPresenters() {
  msgbox::setPresenter(showBox);
  msgbox::setInputPresenter(showInput);
}

}  // namespace desktop
