#include "platform/settings.h"

#include "platform/files.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <optional>
#include <utility>
#include <vector>

namespace settings {

namespace {

struct Store {
  QString testFile;
  // What the file looked like when it was last read or written (nothing:
  // not read yet): a change by anyone else makes it read again.
  std::optional<files::Stamp> stamp;
  ini::Document document;
  // Values saved inside a batch and not written yet, in the order saved.
  std::vector<std::pair<QString, QString>> pending;
  int batches = 0;
};

Store& store() {
  static Store s;
  return s;
}

const QString& userFile() {
  static const QString name = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                        QStringLiteral("Orvalis"), QStringLiteral("Orvalis"))
                                  .fileName();
  return name;
}

// The document as the file holds it now.
ini::Document& current() {
  Store& s = store();
  const QString path = file();
  const files::Stamp now = files::StampOf(path);
  if (s.stamp != now) {
    s.document = ini::Document::parse(files::ReadAll(path).value_or(QByteArray()));
    s.stamp = now;
  }
  return s.document;
}

QString keyOf(const QString& section, const QString& key) {
  return section.isEmpty() ? key : section + QLatin1Char('/') + key;
}

void flush() {
  Store& s = store();
  if (s.pending.empty()) return;
  ini::Document& d = current();
  for (const auto& [key, value] : s.pending) d.setValue(key, value);
  s.pending.clear();
  const QString path = file();
  QDir().mkpath(QFileInfo(path).absolutePath());
  // On a failure the values stay in memory for the rest of the run.
  if (files::WriteAll(path, d.text())) s.stamp = files::StampOf(path);
}

}  // namespace

QString RegGetSetting(const QString& section, const QString& key, const QString& defaultValue) {
  const QString full = keyOf(section, key);
  const Store& s = store();
  for (auto it = s.pending.rbegin(); it != s.pending.rend(); ++it)
    if (it->first == full) return it->second;
  return current().value(full).value_or(defaultValue);
}

void RegSaveSetting(const QString& section, const QString& key, const QString& value) {
  store().pending.emplace_back(keyOf(section, key), value);
  if (store().batches == 0) flush();
}

Batch::Batch() { ++store().batches; }

Batch::~Batch() {
  if (--store().batches == 0) flush();
}

void setFileForTesting(const QString& iniFile) {
  Store& s = store();
  s.testFile = iniFile;
  s.stamp.reset();
  s.pending.clear();
}

QString file() { return store().testFile.isEmpty() ? userFile() : store().testFile; }

}  // namespace settings
