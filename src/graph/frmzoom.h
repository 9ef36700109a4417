// Graph Mode's hidden menu holder: never shown, loaded when first touched. It
// only holds the named menu trees; the window that acts on an item connects it.
#pragma once

#include "shell/forms.h"

class QAction;
class QMenu;

class frmZoom : public Form {
  Q_OBJECT

 public:
  frmZoom();

  // Finds a menu or an item of this holder by name.
  QMenu* menu(const QString& name) const;
  QAction* item(const QString& name) const;

 private:
  // File, Edit, Examples, Help, the zoom popup and the label popup.
  void buildGraphMenus();
  // One named item per example curve in the five submenus of the Examples
  // menu; Graph Mode connects them.
  void buildExampleMenus();
  // The recent lists: mnuSeparator2 and mnuRecent(1..5) at the end of the File
  // menu mnufile, and the five companion lists mnuRecentX, mnuRecentY2,
  // mnuRecentY3, mnuRecentIm and mnuOK under mnuskoro ("Recent"), which only
  // stores them and is never shown.
  void buildRecentMenus();
  // The Evaluator window's Paste popup mnuPastetest.
  void buildPasteMenu();
};
