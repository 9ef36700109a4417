/*
 * Keeps five-entry most-recent lists as menu actions: each action's data holds the full entry, and
 * its text shows a shortened caption with "&" escaped. Each position is mirrored in the settings
 * under the list's section. addRecentItems or itemsOf builds the RecentItems handle, load fills it
 * from the settings, and show hides everything after the first empty item. push and moveToTop
 * rewrite positions through shiftIn and then call show. The notepad wrappers fix the section and
 * prefix.
 */
#include "shell/modrecent.h"

#include "platform/showntext.h"
#include "shell/modregisryall.h"

#include <QAction>
#include <QMenu>

namespace modRecent {

namespace {

// Object name of one item, e.g. arrayName "mnuRecent" and index 3 give "mnuRecent_3";
// addRecentItems names items this way and itemsOf finds them by it.
QString itemName(const QString& arrayName, int index) {
  return arrayName + QLatin1Char('_') + QString::number(index);
}

// Settings value name, e.g. prefix "Recent" and position 2 give "Recent2".
QString valueName(const QString& prefix, int position) {
  return prefix + QString::number(position);
}

// Item i of a list, 1-based.
QAction* item(const RecentItems& list, int i) { return list.items[static_cast<size_t>(i - 1)]; }

// Writes the entry item i holds now, so it must follow the setEntry that changed it.
void store(const RecentItems& list, const QString& section, const QString& prefix, int i) {
  modRegisryAll::RegSaveSetting(section, valueName(prefix, i), entry(item(list, i)));
}

// Moves items 1 .. last-1 down one place, writing each moved value (from the
// bottom up), then puts text first and writes it: one write of the settings.
void shiftIn(const RecentItems& list, const QString& section, const QString& prefix, int last,
             const QString& text) {
  const settings::Batch batch;
  // Bottom-up, so item i takes item i-1's entry before that one is overwritten; e.g. last 3 copies
  // 2 into 3, then 1 into 2, then text into 1.
  for (int i = last; i >= 2; --i) {
    // A null item (not found by itemsOf) reads as empty and ignores setEntry, so its position is
    // written empty.
    setEntry(item(list, i), entry(item(list, i - 1)));
    store(list, section, prefix, i);
  }
  setEntry(item(list, 1), text);
  store(list, section, prefix, 1);
}

}  // namespace

RecentItems addRecentItems(QMenu* menu, const QString& arrayName, const QString& separatorName) {
  RecentItems list;
  if (!separatorName.isEmpty()) {
    list.separator = menu->addSeparator();
    list.separator->setObjectName(separatorName);
    list.separator->setVisible(false);
  }
  menu->setToolTipsVisible(true);  // the entry of a shortened caption
  // Items start hidden and without text; show() reveals them once they hold entries.
  for (int i = 1; i <= 5; ++i) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(itemName(arrayName, i));
    a->setVisible(false);
    list.items[static_cast<size_t>(i - 1)] = a;
  }
  return list;
}

RecentItems itemsOf(const QObject& window, const QString& arrayName, const QString& separatorName) {
  RecentItems list;
  for (int i = 1; i <= 5; ++i)
    list.items[static_cast<size_t>(i - 1)] = window.findChild<QAction*>(itemName(arrayName, i));
  if (!separatorName.isEmpty()) list.separator = window.findChild<QAction*>(separatorName);
  return list;
}

// The entry comes from the data, not the text, because the text may be shortened and has "&"
// doubled; a null item gives an empty string.
QString entry(const QAction* item) { return item ? item->data().toString() : QString(); }

QString caption(const QString& text) {
  // A long entry (a deep path) is shortened in the middle, keeping its end.
  constexpr qsizetype kHead = 24, kTail = 36;
  // Limit is 24+36+3 = 63: a 63-character text stays whole, and a 64-character one becomes its
  // first 24, "...", and its last 36, 63 characters again.
  QString shown = text.size() <= kHead + kTail + 3
                      ? text
                      : text.left(kHead) + QStringLiteral("...") + text.right(kTail);
  // A single "&" would be taken by the menu as a mnemonic marker.
  return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void setEntry(QAction* item, const QString& text) {
  if (!item) return;
  item->setData(text);
  item->setText(caption(text));
  item->setToolTip(ShownText(text));
}

void load(const RecentItems& list, const QString& section, const QString& prefix) {
  for (int i = 1; i <= 5; ++i) {
    // An empty or missing value leaves the item as it is, so a gap in the settings does not clear
    // an entry.
    const QString text = modRegisryAll::RegGetSetting(section, valueName(prefix, i), QString());
    if (!text.isEmpty()) setEntry(item(list, i), text);
  }
}

void show(const RecentItems& list) {
  if (list.separator) list.separator->setVisible(!entry(item(list, 1)).isEmpty());
  // filled stays true only while every item so far has an entry: with 1, 2 and 4 filled, items 1
  // and 2 show and 3 to 5 hide.
  bool filled = true;
  for (int i = 1; i <= 5; ++i) {
    filled = filled && !entry(item(list, i)).isEmpty();
    if (QAction* a = item(list, i)) a->setVisible(filled);
  }
}

void push(const RecentItems& list, const QString& section, const QString& prefix,
          const QString& text) {
  // Last 5 moves entries 1..4 into 2..5, so entry 5 is dropped.
  shiftIn(list, section, prefix, 5, text);
  show(list);
}

void moveToTop(const RecentItems& list, const QString& section, const QString& prefix,
               const QString& text) {
  int found = 0;
  // Stops at the first match, leaving found at 0 when the text is absent.
  for (int i = 1; i <= 5 && !found; ++i)
    if (item(list, i) && entry(item(list, i)) == text) found = i;
  if (found == 0) {
    push(list, section, prefix, text);
    return;
  }
  // Found at 1: nothing moves or is written. Found at 3: entries 1 and 2 move to 2 and 3, text
  // goes to 1, and 4 and 5 stay untouched.
  if (found > 1) shiftIn(list, section, prefix, found, text);
  show(list);
}

// ---- the notepad ----------------------------------------------------------------

namespace {
// Settings section and value prefix of the notepad's file list.
const QString kPadSection = QStringLiteral("MathPad");
const QString kPadPrefix = QStringLiteral("Recent");
}  // namespace

void LoadRecentFiles(const RecentItems& files) { load(files, kPadSection, kPadPrefix); }
void ShowRecentFiles(const RecentItems& files) { show(files); }
void AddRecentFile(const RecentItems& files, const QString& path) {
  moveToTop(files, kPadSection, kPadPrefix, path);
}

}  // namespace modRecent
