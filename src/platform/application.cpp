#include "platform/application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>

#include <memory>
#include <vector>

namespace App {

namespace {
QString g_pathOverride;
QString g_exeDirOverride;
// The program folder chosen for this run (empty: not chosen yet).
QString g_chosenPath;
QString g_lockPathOverride;
std::unique_ptr<QLockFile> g_lock;
int g_prevInstance = -1;  // -1 not checked yet
struct GuardEntry {
  bool owned;
  QPointer<const QObject> owner;  // cleared when the owner is destroyed
  EndGuard guard;
};
std::vector<GuardEntry> g_guards;
EndHandler g_endHandler;
int g_endCount = 0;
}  // namespace

QString title() { return QStringLiteral("Orvalis"); }

QString exeDir() {
  if (!g_exeDirOverride.isEmpty()) return g_exeDirOverride;
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

QString path() {
  if (!g_pathOverride.isEmpty()) return g_pathOverride;
  if (g_chosenPath.isEmpty()) {
    const QString exe = exeDir();
    const QFileInfo fi(exe);
    if (fi.isDir() && fi.isWritable()) {
      g_chosenPath = exe;
    } else {
      g_chosenPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
      if (g_chosenPath.isEmpty())
        g_chosenPath = QDir::homePath() + QStringLiteral("/.local/share/Orvalis");
      // Made once, when chosen: one removed later is not made again.
      QDir().mkpath(g_chosenPath);
    }
  }
  return g_chosenPath;
}

void setPathForTesting(const QString& dir) { g_pathOverride = dir; }

void setExeDirForTesting(const QString& dir) {
  g_exeDirOverride = dir;
  g_chosenPath.clear();
}

bool PrevInstance() {
  if (g_prevInstance >= 0) return g_prevInstance == 1;
  QString file = g_lockPathOverride;
  if (file.isEmpty()) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    file = dir + QStringLiteral("/orvalis.instance.lock");
  }
  g_lock = std::make_unique<QLockFile>(file);
  g_lock->setStaleLockTime(0);  // a crashed instance's lock is detected by its process id
  g_prevInstance = g_lock->tryLock(0) ? 0 : 1;
  return g_prevInstance == 1;
}

void setInstanceLockPathForTesting(const QString& file) {
  g_lock.reset();
  g_prevInstance = -1;
  g_lockPathOverride = file;
}

void addEndGuard(const QObject* owner, EndGuard guard) {
  if (!guard) return;
  if (owner) {
    // By the time destroyed is sent the owner's pointer reads null.
    QObject::connect(owner, &QObject::destroyed, [] {
      std::erase_if(g_guards, [](const GuardEntry& e) { return e.owned && !e.owner; });
    });
  }
  g_guards.push_back(GuardEntry{owner != nullptr, owner, std::move(guard)});
}

void clearEndGuards() { g_guards.clear(); }

EndHandler setEndHandler(EndHandler h) {
  std::swap(h, g_endHandler);
  return h;
}

int endCount() { return g_endCount; }

bool End() {
  // A guard may destroy another guard's owner (or add guards): ask a copy and
  // skip the entries whose owner is gone by then.
  const std::vector<GuardEntry> guards = g_guards;
  for (const GuardEntry& e : guards) {
    if (e.owned && !e.owner) continue;
    if (!e.guard()) return false;
  }
  ++g_endCount;
  if (g_endHandler) {
    g_endHandler();
    return true;
  }
  // Quits every running event loop (modal ones included); main() then returns.
  QCoreApplication::exit(0);
  return true;
}

}  // namespace App
