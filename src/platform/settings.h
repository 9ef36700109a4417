// Settings of the current user, kept per section with text values in one INI
// file (the form Qt's settings class uses, so existing files read back the
// same). The file is written through the file service: whole or not at all,
// and a failed write is told.
#pragma once

#include <QString>

namespace settings {

// Reads a text value; the default when it is missing or not text.
QString RegGetSetting(const QString& section, const QString& key,
                      const QString& defaultValue = QString());
// Writes a text value, creating the section when needed. Outside a Batch the
// file is written at once; inside one, when the batch ends.
void RegSaveSetting(const QString& section, const QString& key, const QString& value);

// The settings one command changes, written together: while a batch lives,
// values saved are kept (and read back) in memory, and the file is written
// and synced once, when the outermost batch ends.
class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
};

// Keeps the settings in an INI file of the tests' own instead of the user's.
void setFileForTesting(const QString& iniFile);
// The file the settings live in.
QString file();

}  // namespace settings
