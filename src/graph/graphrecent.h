// Graph Mode's six recent lists (section "Recent Functions"), kept on its menu
// holder frmZoom: the functions under the File menu, the companion lists under
// mnuskoro. Every draw pushes all six, repeats included.
#pragma once

#include <QString>

namespace modRecent {

// Each loads the holder when needed. Graph Mode's load step runs Load then
// Show for each list in the order functions, X, Y2, Y3, Im, OK; after a draw
// it runs the six Adds in the same order with txtY, txtX, txtY2, txtY3,
// txtImenilac and the caption of lblY3.
void LoadRecentFunctions();
void LoadRecentX();
void LoadRecentY2();
void LoadRecentY3();
void LoadRecentIm();
void LoadRecentOK();
void ShowRecentFunctions();
void ShowRecentX();
void ShowRecentY2();
void ShowRecentY3();
void ShowRecentIm();
void ShowRecentOK();
void AddRecentFunction(const QString& text);
void AddRecentX(const QString& text);
void AddRecentY2(const QString& text);
void AddRecentY3(const QString& text);
void AddRecentIm(const QString& text);
void AddRecentOK(const QString& text);

}  // namespace modRecent
