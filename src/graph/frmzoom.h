// Graph Mode's hidden menu holder: never shown, loaded when first touched.
// It carries the Evaluator window's Paste popup and the recent-function lists;
// it only holds them: the windows whose procedures the items run connect them.
#pragma once

#include "shell/forms.h"

class QMenu;

class frmZoom : public Form {
  Q_OBJECT

 public:
  frmZoom();

  // Finds a menu of this holder by name.
  QMenu* menu(const QString& name) const;

 private:
  // The recent lists: mnuSeparator2 and mnuRecent(1..5) at the end of the File
  // menu mnufile (its own items go before mnuSeparator2), and the five
  // companion lists mnuRecentX, mnuRecentY2, mnuRecentY3, mnuRecentIm and mnuOK
  // under mnuskoro ("Recent"), which only stores them and is never shown.
  void buildRecentMenus();
  // The Evaluator window's Paste popup mnuPastetest.
  void buildPasteMenu();
};
