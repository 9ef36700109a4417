// The one place where the program's logic meets its windows.
#pragma once

namespace program {

// Connects the logic to the program's windows: the windows' own fonts are
// registered, every evaluator without a host of its own reads and writes the
// windows' fields, the windows take their evaluator controls from the
// program's engine, and the skinned windows' body pops up their mode menu.
// main() calls it once; the window tests too.
void install();

// Shows message and input boxes as real dialogs (tests answer them instead).
void installDialogs();

}  // namespace program
