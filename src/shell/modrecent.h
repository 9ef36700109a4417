// Recent lists: five-entry most-recently-used lists held as the captions of
// five menu items (item 1 the newest) and mirrored in the settings, one value
// per position named by the list's prefix and the position ("Recent1" ..
// "Recent5").
//
// Graph Mode keeps six parallel lists on its menu holder frmZoom (section
// "Recent Functions", graph/graphrecent.h): every draw pushes all six, repeats
// included. The notepad keeps one list of document paths (section "MathPad"):
// a path that is already listed moves to the top.
//
// A caption may hold any text: the entry is kept as it is (entry()), and the
// menu shows it with "&" escaped. Only filled items are shown, up to the first empty one.
#pragma once

#include <QString>

#include <array>

class QAction;
class QMenu;
class QObject;

namespace modRecent {

// The five items of one list (items[0] is item 1) and the separator shown
// before them once the list has an entry (null for lists without one).
struct RecentItems {
  std::array<QAction*, 5> items{};
  QAction* separator = nullptr;
};

// Appends a list's items to a menu: the hidden separator named separatorName
// (none when empty), then five hidden, empty items named arrayName_1 ..
// arrayName_5.
RecentItems addRecentItems(QMenu* menu, const QString& arrayName,
                           const QString& separatorName = QString());
// Finds a list's items on a window by their names (arrayName_1 .. _5 and the
// separator); missing items stay null.
RecentItems itemsOf(const QObject& window, const QString& arrayName,
                    const QString& separatorName = QString());

// The entry an item holds, and setting it (the caption shows it with "&"
// escaped, a long one shortened in the middle; the tooltip shows it whole, or
// as ShownText shows a very long one).
QString entry(const QAction* item);
QString caption(const QString& text);
void setEntry(QAction* item, const QString& text);

// The generic operations, for a list stored under section/prefix:
// fills the items from the settings (empty values leave an item as it is);
void load(const RecentItems& list, const QString& section, const QString& prefix);
// shows the filled items up to the first empty one, and the separator when
// item 1 is filled; hides the rest;
void show(const RecentItems& list);
// puts text first, every entry moving down one place (entry 5 is lost), and
// writes all five values;
void push(const RecentItems& list, const QString& section, const QString& prefix,
          const QString& text);
// puts text first; when it is listed already (exact comparison) only the
// entries above it move down and only their values are written.
void moveToTop(const RecentItems& list, const QString& section, const QString& prefix,
               const QString& text);

// The notepad's file list. The notepad passes its own items, e.g.
// itemsOf(pad, "mnuRecent", "mnuSeparator2") or what addRecentItems gave it.
void LoadRecentFiles(const RecentItems& files);
void ShowRecentFiles(const RecentItems& files);
void AddRecentFile(const RecentItems& files, const QString& path);

}  // namespace modRecent
