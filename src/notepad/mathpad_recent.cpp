/*
 * Keeps up to five recent paths in the QActions pad.mnuRecent[1] to [5]. Each action's data holds
 * the raw path and its text holds the caption. The settings values Recent1 to Recent5 mirror these
 * slots. LoadRecentFiles only fills the slots. AddRecentFile moves or inserts a path at slot 1,
 * writes each slot it changes, and then calls ShowRecentFiles to reveal the filled items.
 */
#include "notepad/mathpad_recent.h"

#include "notepad/mathpad.h"
#include "platform/settings.h"

#include <QAction>

namespace mathpad_recent {

namespace {
const QString kSection = QStringLiteral("MathPad");
QString valueName(int i) { return QStringLiteral("Recent%1").arg(i); }
}  // namespace

QString entry(const QAction* item) { return item->data().toString(); }

void setEntry(QAction* item, const QString& path) {
  item->setData(path);
  // The menu would take "&" for an access key.
  QString shown = path;
  // The data keeps the path exactly, so entry and the duplicate check in AddRecentFile compare
  // real paths rather than captions.
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  item->setText(shown);
}

void LoadRecentFiles(MathPad& pad) {
  for (int i = 1; i <= 5; ++i) {
    const QString v = settings::RegGetSetting(kSection, valueName(i), QString());
    if (!v.isEmpty()) setEntry(pad.mnuRecent[i], v);
  }
}

void ShowRecentFiles(MathPad& pad) {
  if (!entry(pad.mnuRecent[1]).isEmpty()) pad.mnuSeparator2->setVisible(true);
  for (int i = 1; i <= 5; ++i) {
    // Stops at the first empty slot, so any later items stay as they were.
    if (entry(pad.mnuRecent[i]).isEmpty()) break;
    pad.mnuRecent[i]->setVisible(true);
  }
}

void AddRecentFile(MathPad& pad, const QString& path) {
  int k = 0;
  for (int i = 1; i <= 5 && !k; ++i)
    if (entry(pad.mnuRecent[i]) == path) k = i;
  // The path is already first, so nothing moves and nothing is written.
  if (k == 1) {
    ShowRecentFiles(pad);
    return;
  }
  // Entries above the one that moves (or all of them) shift down one place.
  for (int j = (k ? k : 5) - 1; j >= 1; --j) {
    setEntry(pad.mnuRecent[j + 1], entry(pad.mnuRecent[j]));
    settings::RegSaveSetting(kSection, valueName(j + 1), entry(pad.mnuRecent[j + 1]));
  }
  setEntry(pad.mnuRecent[1], path);
  settings::RegSaveSetting(kSection, valueName(1), path);
  ShowRecentFiles(pad);
}

}  // namespace mathpad_recent
