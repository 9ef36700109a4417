// Settings of the current user, kept per section with text values.
#pragma once

#include <QString>

namespace settings {

// Reads a text value; the default when it is missing or not text.
QString RegGetSetting(const QString& section, const QString& key,
                      const QString& defaultValue = QString());
// Writes a text value, creating the section when needed.
void RegSaveSetting(const QString& section, const QString& key, const QString& value);

// Keeps the settings in an INI file of the tests' own instead of the user's.
void setFileForTesting(const QString& iniFile);
// The file the settings live in.
QString file();

}  // namespace settings
