#include "platform/settings.h"

#include <QSettings>

#include <memory>

namespace settings {

namespace {
QString g_file;

std::unique_ptr<QSettings> open() {
  if (!g_file.isEmpty()) return std::make_unique<QSettings>(g_file, QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("Orvalis"), QStringLiteral("Orvalis"));
}
}  // namespace

QString RegGetSetting(const QString& section, const QString& key, const QString& defaultValue) {
  auto s = open();
  s->beginGroup(section);
  const QVariant v = s->value(key);
  if (!v.isValid() || v.typeId() != QMetaType::QString) return defaultValue;
  return v.toString();
}

void RegSaveSetting(const QString& section, const QString& key, const QString& value) {
  auto s = open();
  s->beginGroup(section);
  s->setValue(key, value);
  s->endGroup();
  s->sync();
}

void setFileForTesting(const QString& iniFile) { g_file = iniFile; }

QString file() { return open()->fileName(); }

}  // namespace settings
