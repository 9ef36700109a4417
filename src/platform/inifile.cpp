/*
 * Reads and writes INI text as a flat map from "section/name" keys to the raw bytes that follow
 * "=". parse walks logical lines with readLine, turns each section header into a key prefix, and
 * stores each "name=value" line with a running position. value decodes the stored bytes through
 * unescapedValue and textOf on each call, so values that are only read keep their exact bytes.
 * setValue stores the escaped form under the old position. text regroups keys by the part before
 * the first "/", orders sections by their smallest position and then by name, and writes each key
 * through escapedKey.
 */
#include "platform/inifile.h"

#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <vector>

namespace ini {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// The bytes that readLine must stop at; its inner loop passes over every other byte without a
// check.
bool isSpecial(char c) {
  return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}
bool isHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
// Digit value in base 16, or -1, so that readCode stops at the first byte that is not a digit.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
int octValue(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

// One logical line from pos: leading blanks and comment lines skipped; it
// ends at a line break or a ";" outside quotes, and goes on over a line break
// after "\" or inside quotes. equals: the first "=" outside quotes, or -1.
bool readLine(QByteArrayView data, qsizetype& pos, qsizetype& start, qsizetype& length,
              qsizetype& equals) {
  const qsizetype n = data.size();
  bool inQuotes = false;
  equals = -1;
  // Leading blanks include line breaks, so empty lines before an entry are passed over here.
  start = pos;
  while (start < n && isSpace(data[start])) ++start;
  qsizetype i = start;
  while (i < n) {
    char ch = data[i];
    // Ordinary bytes are passed over quickly; reaching the end of the data ends the line with
    // nothing special seen.
    while (!isSpecial(ch)) {
      if (++i == n) goto done;
      ch = data[i];
    }
    // i now points past ch, so ch itself sits at i - 1.
    ++i;
    if (ch == '=') {
      // Only the first unquoted "=" counts: "a=b=c" gives the key "a" and the value "b=c".
      if (!inQuotes && equals == -1) equals = i - 1;
    } else if (ch == '\n' || ch == '\r') {
      if (i == start + 1) {
        ++start;
      } else if (!inQuotes) {
        // Steps back so that pos stops on the break; the next call passes over it as a leading
        // blank.
        --i;
        goto done;
      }
    } else if (ch == '\\') {
      // A backslash takes the next byte with it, so an escaped quote, ";" or break does not act;
      // before a CR LF or LF CR pair it takes both bytes, joining the next physical line.
      if (i < n) {
        const char next = data[i++];
        if (i < n) {
          const char after = data[i];
          if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n')) ++i;
        }
      }
    } else if (ch == '"') {
      inQuotes = !inQuotes;
    } else {  // ';'
      // A ";" as the first byte makes a comment line: the rest of the physical line and the blanks
      // after it are passed over, and the logical line starts again there.
      if (i == start + 1) {
        while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
        while (i < n && isSpace(data[i])) ++i;
        start = i;
      } else if (!inQuotes) {
        // A ";" after content ends the line outside quotes; pos stays on the ";", so the next call
        // reads it as a comment line and passes over it.
        --i;
        goto done;
      }
    }
  }
done:
  pos = i;
  length = i - start;
  // parse stops at the first false, so a line of length 0 ends the reading.
  return length > 0;
}

// A name as written: "%XX" and "%UXXXX" give their characters, "\" a "/".
QString unescapedKey(QByteArrayView bytes) {
  const QString decoded = QString::fromUtf8(bytes);
  const qsizetype size = decoded.size();
  QString result;
  result.reserve(size);
  qsizetype i = 0;
  while (i < size) {
    const char16_t ch = decoded[i].unicode();
    if (ch == u'\\') {
      result += QLatin1Char('/');
      ++i;
      continue;
    }
    // A "%" at the very end is kept as it is.
    if (ch != u'%' || i == size - 1) {
      result += QChar(ch);
      ++i;
      continue;
    }
    int digits = 2;
    qsizetype first = i + 1;
    // "%U" takes four hex digits and a plain "%" takes two: "%20" gives a space and "%U00E9" gives
    // U+00E9.
    if (decoded[i + 1] == QLatin1Char('U')) {
      ++first;
      digits = 4;
    }
    // When too few characters are left, or a digit is not hex, only the "%" is kept, and the
    // characters after it are read again as ordinary characters.
    bool ok = first + digits <= size;
    const ushort code = ok ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
    if (!ok) {
      result += QLatin1Char('%');
      ++i;
      continue;
    }
    result += QChar(code);
    i = first + digits;
  }
  return result;
}

// The character of a one-letter escape ("\n"), 0 for other letters.
char escapedChar(char e) {
  static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                     {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                     {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
  // A linear search over eleven pairs; digits and "x" are not among them, so unescapedValue reads
  // those as number escapes.
  for (const auto& code : kEscapes)
    if (e == code[0]) return code[1];
  return 0;
}

// A value as written: quotes, escapes and UTF-8 read; nothing when it is a
// list (a comma outside quotes).
std::optional<QString> unescapedValue(QByteArrayView str) {
  QString result;
  QStringDecoder fromUtf8(QStringDecoder::Utf8);
  bool inQuotes = false, quoted = false;
  qsizetype i = 0;
  const qsizetype n = str.size();
  auto skipSpaces = [&] {
    while (i < n && (str[i] == ' ' || str[i] == '\t')) ++i;
  };
  // Reads the digits of the given base after an escape, starting from value, and appends the code
  // even when no digit follows. "\x41" gives "A", and so does "\101", whose first octal digit is
  // passed in as value; the code is kept in 16 bits.
  auto readCode = [&](int base, int (*digit)(char), char16_t value) {
    for (int d; i < n && (d = digit(str[i])) != -1; ++i) value = char16_t(value * base + d);
    result += QChar(value);
  };
  skipSpaces();
  // Trailing blanks are trimmed only back to this point, so blanks that come from escapes, or that
  // stand before a quote, stay: "x\t  " gives "x" and a tab.
  qsizetype chopLimit = 0;
  while (i < n) {
    const char c = str[i];
    if (c == '\\') {
      ++i;
      if (i >= n) break;
      const char e = str[i++];
      if (const char plain = escapedChar(e)) {
        result += QLatin1Char(plain);
      } else if (e == 'x') {
        // "\x" with no hex digit after it appends nothing.
        if (i < n && hexValue(str[i]) != -1) readCode(16, hexValue, 0);
      } else if (octValue(e) != -1) {
        readCode(8, octValue, char16_t(octValue(e)));
      } else if (e == '\n' || e == '\r') {
        // A backslash before a line break joins the lines: the break is dropped, together with a
        // second break of the other kind.
        if (i < n && (str[i] == '\n' || str[i] == '\r') && str[i] != e) ++i;
      }
      chopLimit = result.size();
    } else if (c == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      // Blanks after a closing quote are passed over, so '"a" ' gives "a".
      if (!inQuotes) skipSpaces();
      chopLimit = result.size();
    } else if (c == ',' && !inQuotes) {
      // An unquoted comma makes the value a list, which is not a single text.
      return std::nullopt;
    } else {
      // Plain bytes up to the next backslash, quote or comma are decoded as UTF-8 in one piece;
      // inside quotes this includes blanks, ";" and "=".
      qsizetype j = i + 1;
      while (j < n && str[j] != '\\' && str[j] != '"' && str[j] != ',') ++j;
      result += fromUtf8(str.sliced(i, j - i));
      i = j;
    }
  }
  // Trailing blanks are trimmed only when no quote appeared anywhere in the value.
  if (!quoted) {
    qsizetype end = result.size();
    while (end > chopLimit &&
           (result[end - 1] == QLatin1Char(' ') || result[end - 1] == QLatin1Char('\t')))
      --end;
    result.truncate(end);
  }
  return result;
}

// The value a text read stands for: "@@..." is a text beginning with "@",
// "@String(...)" a text; the other "@...(...)" forms are not texts.
std::optional<QString> textOf(const QString& s) {
  if (!s.startsWith(QLatin1Char('@'))) return s;
  // The prefixed forms count only with a closing ")": "@String(ab)" gives "ab" and "@Rect(1 2 3
  // 4)" gives nothing.
  if (s.endsWith(QLatin1Char(')'))) {
    if (s.startsWith(QLatin1String("@String("))) return s.sliced(8).chopped(1);
    for (const char* form :
         {"@ByteArray(", "@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
      if (s.startsWith(QLatin1String(form))) return std::nullopt;
    if (s == QLatin1String("@Invalid()")) return std::nullopt;
  }
  // "@@x" gives "@x"; any other text that starts with "@" is kept as read.
  if (s.startsWith(QLatin1String("@@"))) return s.sliced(1);
  return s;
}

}  // namespace

Document Document::parse(QByteArrayView data) {
  Document d;
  if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
  QString section;  // with its "/", empty for the general section
  qsizetype pos = 0, start = 0, length = 0, equals = -1;
  while (readLine(data, pos, start, length, equals)) {
    const QByteArrayView line = data.sliced(start, length);
    // A "[name]" line sets the section prefix; without a "]" the rest of the line is the name.
    // "[General]" in any case is the general section, "[%General]" is a section named "General",
    // and any other name is unescaped like a key.
    if (line.startsWith('[')) {
      qsizetype close = line.indexOf(']');
      if (close < 0) close = length;
      const QByteArrayView name = line.first(close).sliced(1);
      if (name.compare("general", Qt::CaseInsensitive) == 0) section.clear();
      else if (name.compare("%general", Qt::CaseInsensitive) == 0)
        section = QString::fromLatin1(name.sliced(1)) + QLatin1Char('/');
      else section = unescapedKey(name) + QLatin1Char('/');
      continue;
    }
    // Lines without an unquoted "=" are dropped.
    if (equals < 0) continue;
    // The key is trimmed, but the raw value keeps every byte up to the end of the line, blanks
    // included; unescapedValue deals with them when the value is read.
    const QByteArrayView key = data.sliced(start, equals - start).trimmed();
    const QByteArrayView raw = data.sliced(equals + 1, start + length - equals - 1);
    // A repeated key keeps the later value and its later position; next_ counts the entries read.
    d.entries_[section + unescapedKey(key)] = Entry{raw.toByteArray(), d.next_++};
  }
  return d;
}

std::optional<QString> Document::value(const QString& key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  // The value is decoded again on every call; reading never rewrites the stored bytes.
  const std::optional<QString> s = unescapedValue(it->second.raw);
  if (!s) return std::nullopt;
  return textOf(*s);
}

void Document::setValue(const QString& key, const QString& text) {
  const auto it = entries_.find(key);
  // A new key gets LONG_MAX, so its section sorts after every section that was read; an existing
  // key keeps its place.
  const long position = it == entries_.end() ? LONG_MAX : it->second.position;
  entries_[key] = Entry{escapedValue(text), position};
}

QByteArray Document::escapedKey(const QString& name) {
  static const char kHex[] = "0123456789ABCDEF";
  QByteArray result;
  for (const QChar c : name) {
    uint ch = c.unicode();
    // A "/" is written as a backslash, which unescapedKey reads back as "/".
    if (ch == '/') {
      result += '\\';
    } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '_' || ch == '-' || ch == '.') {
      result += char(ch);
    } else if (ch <= 0xFF) {
      result += '%';
      result += kHex[ch / 16];
      result += kHex[ch % 16];
    } else {
      // Characters above 0xFF become "%U" and four hex digits, filled from the last one: U+20AC
      // gives "%U20AC".
      result += "%U";
      char code[4];
      for (int j = 3; j >= 0; --j, ch >>= 4) code[j] = kHex[ch % 16];
      result += QByteArrayView(code, 4);
    }
  }
  return result;
}

QByteArray Document::escapedValue(const QString& text) {
  // A text with a NUL, or one that begins with "@", is marked as a text.
  const QString s = text.contains(QChar(0)) ? QStringLiteral("@String(") + text + QLatin1Char(')')
                    : text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text
                                                        : text;
  QByteArray result;
  bool needsQuotes = false, escapeNextIfDigit = false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t u = s[i].unicode();
    // A hex escape reads every hex digit after it: such a digit is escaped too.
    if (escapeNextIfDigit && isHexDigit(u)) {
      result += "\\x" + QByteArray::number(u, 16);
      continue;
    }
    escapeNextIfDigit = false;
    switch (u) {
      case 0:
        result += "\\0";
        escapeNextIfDigit = true;
        break;
      case '\a': result += "\\a"; break;
      case '\b': result += "\\b"; break;
      case '\f': result += "\\f"; break;
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      case '\t': result += "\\t"; break;
      case '\v': result += "\\v"; break;
      case '"':
      case '\\':
        result += '\\';
        result += char(u);
        break;
      // These characters are written as they are, but the whole value is quoted, so that neither
      // readLine nor unescapedValue splits at them.
      case ';':
      case ',':
      case '=':
        needsQuotes = true;
        result += char(u);
        break;
      default:
        // Other control characters become "\x" and lower-case hex: 0x1B gives "\x1b".
        if (u <= 0x1F) {
          result += "\\x" + QByteArray::number(u, 16);
          escapeNextIfDigit = true;
        } else if (u < 0x80) {
          result += char(u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
          result += s.sliced(i, 2).toUtf8();
          ++i;
        } else {
          result += QString(QChar(u)).toUtf8();
        }
    }
  }
  // Blanks at either end would be trimmed on reading, so such a value is quoted: " a" gives '"
  // a"'.
  if (needsQuotes || (!result.isEmpty() && (result.front() == ' ' || result.back() == ' ')))
    result = '"' + result + '"';
  return result;
}

QByteArray Document::text() const {
  struct Section {
    QString name;
    long position = LONG_MAX;
    std::vector<std::pair<QString, const Entry*>> keys;
  };
  std::vector<Section> sections;
  // Entries are grouped by the text before the first "/"; a key without one falls in the unnamed
  // general section.
  for (const auto& [key, entry] : entries_) {
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? QString() : key.first(slash);
    const QString rest = slash < 0 ? key : key.sliced(slash + 1);
    auto s = std::find_if(sections.begin(), sections.end(),
                          [&](const Section& x) { return x.name == name; });
    if (s == sections.end()) s = sections.insert(sections.end(), Section{name, LONG_MAX, {}});
    // A section's position is the smallest position among its keys.
    s->position = std::min(s->position, entry.position);
    s->keys.emplace_back(rest, &entry);
  }
  // Sections that were read keep their order in the file; sections holding only new keys all have
  // LONG_MAX and follow by name.
  std::sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
    return a.position != b.position ? a.position < b.position : a.name < b.name;
  });
  QByteArray out;
  for (Section& s : sections) {
    // A blank line separates the sections.
    if (!out.isEmpty()) out += '\n';
    // Written the way parse reads them: the unnamed section as "[General]", and a section named
    // "general" in any case as "[%General]".
    if (s.name.isEmpty()) out += "[General]";
    else if (s.name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
      out += "[%General]";
    else out += '[' + escapedKey(s.name) + ']';
    out += '\n';
    // Keys are sorted by name; raw bytes are written unchanged, so values that were never set keep
    // their exact text.
    std::sort(s.keys.begin(), s.keys.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, entry] : s.keys) out += escapedKey(name) + '=' + entry->raw + '\n';
  }
  return out;
}

}  // namespace ini
