// The text of the settings file: an INI file in the form Qt's settings class
// reads and writes (sections "[Recent%20Functions]", escaped names, values
// quoted and escaped where needed, UTF-8), so that a file written by either
// reads back the same through the other.
//
//   ini::Document d = ini::Document::parse(bytes);
//   d.value("Boje/Grid");               // "-2147483638", or nothing
//   d.setValue("Recent Functions/Recent1", "SinK");
//   QByteArray out = d.text();
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <map>
#include <optional>

namespace ini {

class Document {
 public:
  // Reads an INI text. Lines it cannot read are left out, as Qt does.
  static Document parse(QByteArrayView bytes);

  // The text value of a key ("section/name", or "name" for the general
  // section); nothing when the key is missing or holds a value that is not a
  // text (a list, bytes, a rectangle ...).
  std::optional<QString> value(const QString& key) const;
  // Sets a text value. Values set stay as they were read.
  void setValue(const QString& key, const QString& text);
  // The INI text: sections in the order they were read (new ones after them,
  // by name), the keys of a section by name, as Qt writes them.
  QByteArray text() const;

  // The escaped forms of a name and of a text value.
  static QByteArray escapedKey(const QString& name);
  static QByteArray escapedValue(const QString& text);

 private:
  struct Entry {
    QByteArray raw;  // the value as it stands after "="
    long position;   // its place in the file read; new keys come last
  };
  std::map<QString, Entry> entries_;
  long next_ = 0;
};

}  // namespace ini
