// The help launcher: opens the program's compiled help file with the
// desktop's default handler.
#pragma once

#include <QString>

class QWidget;

namespace modHelp {

// The help file every caller opens: "Orvalis.chm" in the executable's folder.
QString helpFile();

// Opens the help file at `path`. A missing file (hidden files and folders do
// not count) is ignored: returns false and shows nothing. Otherwise the
// desktop's handler opens it; returns whether a handler took it. The owner
// window and the context id are kept for the callers' sake: the desktop
// handler always opens the file at its default topic.
bool ShowHtmlHelp(const QString& path, QWidget* owner = nullptr, int contextId = 0);

// What every Help command runs: the program's help file, ignoring the result.
void openHelp(QWidget* owner);

}  // namespace modHelp
