// The application object: program folder, title, single-instance check and End.
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace App {

// The application's title, "Orvalis".
QString title();

// The folder of the program's own files: the executable's folder when it is
// writable, otherwise the per-user data folder (created when chosen). It is
// chosen once per run, at the first call (the program makes it at start): a
// folder that later becomes unwritable or disappears stays the program's
// folder, and writes there fail and are told rather than going elsewhere.
QString path();
// The executable's folder (where the help file is looked up).
QString exeDir();
// Points the program folder somewhere else (tests); an empty text restores it.
void setPathForTesting(const QString& dir);
// Takes dir for the executable's folder and lets the next path() choose the
// program folder anew (tests); an empty text restores the executable's own.
void setExeDirForTesting(const QString& dir);

// True when another instance of the program is running. The first call takes
// the instance lock; it is held until the process ends.
bool PrevInstance();
// Where the instance lock lives (tests point it at a temporary folder).
void setInstanceLockPathForTesting(const QString& file);

// Ends the program: first asks every guard in the order they were added (the
// notepad asks to save a modified document); the first that answers false
// cancels the end and the rest are not asked. Otherwise the program ends at
// once: no window's unload step runs. Returns false when a guard cancelled.
bool End();

// A guard that End consults; returns false to keep the program running.
using EndGuard = std::function<bool()>;
// Adds a guard that End asks after those added before it. It is removed when
// owner is destroyed; a guard without an owner stays until clearEndGuards.
void addEndGuard(const QObject* owner, EndGuard guard);
// Removes every guard (tests).
void clearEndGuards();

// What End does once the guards agreed. The default quits the event loops and
// hides every window; tests install a recorder instead.
using EndHandler = std::function<void()>;
EndHandler setEndHandler(EndHandler h);
// How many times the program was ended since start (tests).
int endCount();

}  // namespace App
