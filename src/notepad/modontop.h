// Keeping a window above the windows that are not themselves topmost.
#pragma once

class QWidget;

namespace modOntop {

// Gives the window the topmost place; it keeps its position, size and visibility.
void SetOnTop(QWidget& window);
// Takes the topmost place away; it keeps its position, size and visibility.
void SetNotOnTop(QWidget& window);

}  // namespace modOntop
