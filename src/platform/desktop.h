// Clipboard, the desktop's file and address handler, and the real dialogs
// behind the message-box module.
#pragma once

#include <QImage>
#include <QString>

namespace desktop {

// Clipboard text and pictures.
QString clipboardText();
void setClipboardText(const QString& text);
QImage clipboardImage();
bool clipboardHasImage();
void setClipboardImage(const QImage& image);
void clearClipboard();

// Opens a file or web address with the desktop's default handler; returns
// false when there is nothing to open or no handler took it.
bool openFile(const QString& path);
bool openUrl(const QString& address);

// Installs QMessageBox / QInputDialog presenters for MsgBox and InputBox.
void installDialogPresenters();

}  // namespace desktop
