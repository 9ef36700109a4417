// Graph Mode's hidden menu holder: never shown, loaded when first touched.
// It carries the Evaluator window's Paste popup and the recent-function lists.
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
  void buildPasteMenu();
};
