#include "platform/application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace App {

namespace {
QString g_pathOverride;
QString g_lockPathOverride;
std::unique_ptr<QLockFile> g_lock;
int g_prevInstance = -1;  // -1 not checked yet
EndGuard g_guard;
EndHandler g_endHandler;
int g_endCount = 0;
}  // namespace

QString title() { return QStringLiteral("Orvalis"); }

QString exeDir() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

QString path() {
  if (!g_pathOverride.isEmpty()) return g_pathOverride;
  const QString exe = exeDir();
  const QFileInfo fi(exe);
  if (fi.isDir() && fi.isWritable()) return exe;
  QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share/Orvalis");
  QDir().mkpath(data);
  return data;
}

void setPathForTesting(const QString& dir) { g_pathOverride = dir; }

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

void setEndGuard(EndGuard g) { g_guard = std::move(g); }

EndHandler setEndHandler(EndHandler h) {
  std::swap(h, g_endHandler);
  return h;
}

int endCount() { return g_endCount; }

bool End() {
  if (g_guard && !g_guard()) return false;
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
