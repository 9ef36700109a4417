// The Integral window's Copy popup, kept by Graph Mode's hidden menu holder.
#pragma once

class QWidget;

namespace integralmenus {

// Creates the popup mnucopy ("Copy") with its items mhucopy1 and mnucopy2 on
// the holder. The holder only keeps it: the Integral window connects the items.
void buildCopyMenu(QWidget* holder);

}  // namespace integralmenus
