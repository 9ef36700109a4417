// The notepad's recent-file list: five items at the end of its File menu,
// mirrored in the settings section "MathPad" as "Recent1".."Recent5".
//
// A notepad-only adapter with the operations of the shell's recent-list
// service; it gives way to that service once both are in one tree.
#pragma once

#include <QString>

class MathPad;
class QAction;

namespace mathpad_recent {

// Fills the list from the settings; shows nothing, writes nothing.
void LoadRecentFiles(MathPad& pad);
// Shows the separator when item 1 has an entry, and the items up to the first empty one.
void ShowRecentFiles(MathPad& pad);
// Puts a path first on the list (an entry already listed moves to the top),
// writes the values that changed and shows the list.
void AddRecentFile(MathPad& pad, const QString& path);

// The entry an item holds (its caption, with "&" as the user wrote it).
QString entry(const QAction* item);
void setEntry(QAction* item, const QString& path);

}  // namespace mathpad_recent
