/*
 * Finds the help file beside the executable and opens it with the desktop's default handler,
 * refusing any path that is not a visible regular file.
 */
#include "shell/modhelp.h"

#include "platform/application.h"
#include "platform/desktop.h"

#include <QFileInfo>

namespace modHelp {

QString helpFile() { return App::exeDir() + QStringLiteral("/Orvalis.chm"); }

bool ShowHtmlHelp(const QString& path, QWidget* owner, int contextId) {
  (void)owner;
  (void)contextId;
  const QFileInfo fi(path);
  if (!fi.isFile() || fi.isHidden()) return false;
  return desktop::openFile(fi.absoluteFilePath());
}

void openHelp(QWidget* owner) { ShowHtmlHelp(helpFile(), owner, 0); }

}  // namespace modHelp
