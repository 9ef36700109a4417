#include "platform/fontstyles.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace fontstyles {

namespace {

// The tags of the tables read or changed.
constexpr quint32 tag(const char (&name)[5]) {
  return quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 |
         quint32(quint8(name[2])) << 8 | quint32(quint8(name[3]));
}
constexpr quint32 kEBLC = tag("EBLC"), kEBDT = tag("EBDT"), kEBSC = tag("EBSC");
constexpr quint32 kHead = tag("head"), kOS2 = tag("OS/2"), kName = tag("name");

// More pixels than any font of strikes for the screen holds: a file that
// claims more is not read.
constexpr qint64 kMaxPixels = qint64(1) << 26;

// Big-endian numbers read from a font's bytes; a read beyond the end gives 0
// and marks the reader failed.
class Reader {
 public:
  explicit Reader(QByteArrayView data) : data_(data) {}
  bool has(qint64 at, qint64 length) const {
    return at >= 0 && length >= 0 && at <= data_.size() && length <= data_.size() - at;
  }
  quint32 number(qint64 at, int bytes) {
    if (!has(at, bytes)) {
      failed_ = true;
      return 0;
    }
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | quint8(data_[at + i]);
    return v;
  }
  int u8(qint64 at) { return int(number(at, 1)); }
  int s8(qint64 at) { return int(qint8(quint8(number(at, 1)))); }
  int u16(qint64 at) { return int(number(at, 2)); }
  qint64 u32(qint64 at) { return qint64(number(at, 4)); }
  bool failed() const { return failed_; }

 private:
  QByteArrayView data_;
  bool failed_ = false;
};

// Appends a big-endian number of `bytes` bytes.
void put(QByteArray& out, qint64 value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(char(value >> (8 * i) & 0xFF));
}

// Writes a big-endian number of `bytes` bytes over the bytes at `at`.
void set(QByteArray& data, qsizetype at, qint64 value, int bytes) {
  for (int i = 0; i < bytes; ++i) data[at + i] = char(value >> (8 * (bytes - 1 - i)) & 0xFF);
}

// The sum of a table's 32-bit words, the last one padded with zeros.
quint32 checksum(QByteArrayView data) {
  quint32 sum = 0;
  for (qsizetype i = 0; i < data.size(); i += 4) {
    quint32 word = 0;
    for (qsizetype k = i; k < i + 4; ++k)
      word = word << 8 | (k < data.size() ? quint8(data[k]) : 0);
    sum += word;
  }
  return sum;
}

// A glyph's bitmap and its horizontal and vertical metrics, in pixels.
struct Glyph {
  int height = 0, width = 0;
  int bearingX = 0, bearingY = 0, advance = 0;
  int vertBearingX = 0, vertBearingY = 0, vertAdvance = 0;
  std::vector<char> ink;  // rows from the top, each `width` pixels from the left

  bool at(int x, int y) const { return x >= 0 && x < width && ink[std::size_t(y * width + x)]; }
};

// A strike: its size record (48 bytes, as read) and its glyphs by glyph index.
struct Strike {
  QByteArray record;
  std::map<int, Glyph> glyphs;
};

// Small glyph metrics (5 bytes): height, width and the horizontal bearings and advance.
Glyph smallMetrics(Reader& r, qint64 at) {
  Glyph g;
  g.height = r.u8(at);
  g.width = r.u8(at + 1);
  g.bearingX = r.s8(at + 2);
  g.bearingY = r.s8(at + 3);
  g.advance = r.u8(at + 4);
  return g;
}

// Big glyph metrics (8 bytes): the small ones, then the vertical bearings and advance.
Glyph bigMetrics(Reader& r, qint64 at) {
  Glyph g = smallMetrics(r, at);
  g.vertBearingX = r.s8(at + 5);
  g.vertBearingY = r.s8(at + 6);
  g.vertAdvance = r.u8(at + 7);
  return g;
}

// A glyph stored in an image format at `at` of the bitmap data, `length`
// bytes long; `metrics` are those of its index, for the formats that keep none
// of their own.
std::optional<Glyph> readGlyph(Reader& data, qint64 at, qint64 length, int format,
                               const Glyph& metrics) {
  Glyph g = metrics;
  qint64 image = at;
  switch (format) {
    case 1:
    case 2:
      g = smallMetrics(data, at);
      image += 5;
      break;
    case 5: break;
    case 6:
    case 7:
      g = bigMetrics(data, at);
      image += 8;
      break;
    default: return std::nullopt;  // compound glyphs: not made of bitmaps of their own
  }
  // Rows padded to whole bytes, or one bit after the other.
  const qint64 rowBits = format == 1 || format == 6 ? (g.width + 7) / 8 * 8 : g.width;
  const qint64 bytes = (rowBits * g.height + 7) / 8;
  if (data.failed() || image - at + bytes > length || !data.has(image, bytes)) return std::nullopt;
  g.ink.assign(std::size_t(g.width * g.height), 0);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      const qint64 bit = y * rowBits + x;
      g.ink[std::size_t(y * g.width + x)] = char(data.u8(image + bit / 8) >> (7 - bit % 8) & 1);
    }
  return g;
}

// Reads the strike whose size record is at `record` of the index table, its
// glyphs from the bitmap data; `pixels` counts the pixels read so far.
bool readStrike(Reader& index, Reader& data, qint64 record, Strike& strike, qint64& pixels) {
  const qint64 array = index.u32(record);
  const qint64 count = index.u32(record + 8);
  if (index.u8(record + 46) != 1 || !index.has(array, count * 8)) return false;  // one bit a pixel
  for (qint64 k = 0; k < count; ++k) {
    const qint64 entry = array + 8 * k;
    const int first = index.u16(entry), last = index.u16(entry + 2);
    const qint64 sub = array + index.u32(entry + 4);
    const int indexFormat = index.u16(sub), imageFormat = index.u16(sub + 2);
    const qint64 imageData = index.u32(sub + 4);
    if (index.failed() || last < first) return false;
    // Each glyph of the range: its index, where its bytes start and how many.
    std::vector<std::tuple<int, qint64, qint64>> places;
    Glyph metrics;
    switch (indexFormat) {
      case 1:
      case 3: {  // an offset for each glyph and one after the last; equal offsets: no glyph
        const int size = indexFormat == 1 ? 4 : 2;
        for (int g = first; g <= last; ++g) {
          const qint64 i = g - first;
          const qint64 from = index.number(sub + 8 + size * i, size);
          const qint64 to = index.number(sub + 8 + size * (i + 1), size);
          if (to > from) places.emplace_back(g, imageData + from, to - from);
        }
        break;
      }
      case 2:
      case 5: {  // glyphs of one size and metrics, one after the other
        const qint64 size = index.u32(sub + 8);
        metrics = bigMetrics(index, sub + 12);
        if (indexFormat == 2) {
          for (int g = first; g <= last; ++g)
            places.emplace_back(g, imageData + size * (g - first), size);
          break;
        }
        const qint64 n = index.u32(sub + 20);
        if (!index.has(sub + 24, n * 2)) return false;
        for (qint64 j = 0; j < n; ++j)
          places.emplace_back(index.u16(sub + 24 + 2 * j), imageData + size * j, size);
        break;
      }
      case 4: {  // pairs of glyph index and offset, one more pair after the last
        const qint64 n = index.u32(sub + 8);
        if (!index.has(sub + 12, (n + 1) * 4)) return false;
        for (qint64 j = 0; j < n; ++j) {
          const qint64 pair = sub + 12 + 4 * j;
          const qint64 from = index.u16(pair + 2), to = index.u16(pair + 6);
          if (to > from) places.emplace_back(index.u16(pair), imageData + from, to - from);
        }
        break;
      }
      default: return false;
    }
    if (index.failed()) return false;
    for (const auto& [id, at, length] : places) {
      if (strike.glyphs.count(id)) continue;
      std::optional<Glyph> g = readGlyph(data, at, length, imageFormat, metrics);
      if (!g) return false;
      pixels += qint64(g->ink.size());
      if (pixels > kMaxPixels) return false;
      strike.glyphs.emplace(id, std::move(*g));
    }
  }
  return !strike.glyphs.empty();
}

// The glyph made bold (drawn again one pixel to the right: a pixel wider, and
// advancing a pixel more) and slanted (each row moved right by the height of
// its middle above the baseline times the slant, descenders to the left).
std::optional<Glyph> restyle(const Glyph& g, bool bold, bool italic) {
  Glyph out = g;
  const bool drawn = g.width > 0 && g.height > 0;
  if (bold) {
    ++out.advance;
    if (drawn) {
      out.width = g.width + 1;
      out.ink.assign(std::size_t(out.width * out.height), 0);
      for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
          out.ink[std::size_t(y * out.width + x)] = char(g.at(x, y) || g.at(x - 1, y));
    }
  }
  if (italic && drawn) {
    const Glyph upright = out;
    auto shift = [&](int y) { return int(std::floor((upright.bearingY - y - 0.5) * kSlant)); };
    const int most = shift(0), least = shift(upright.height - 1);
    out.width = upright.width + most - least;
    out.bearingX = upright.bearingX + least;
    out.ink.assign(std::size_t(out.width * out.height), 0);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < upright.width; ++x)
        out.ink[std::size_t(y * out.width + x + shift(y) - least)] = char(upright.at(x, y));
  }
  if (out.width > 255 || out.advance > 255 || out.bearingX < -128) return std::nullopt;
  return out;
}

// Appends a glyph as image format 6: big metrics, then rows padded to bytes.
void writeGlyph(QByteArray& out, const Glyph& g) {
  for (int v : {g.height, g.width, g.bearingX, g.bearingY, g.advance, g.vertBearingX,
                g.vertBearingY, g.vertAdvance})
    put(out, v, 1);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; x += 8) {
      int byte = 0;
      for (int b = 0; b < 8; ++b) byte |= g.at(x + b, y) ? 0x80 >> b : 0;
      put(out, byte, 1);
    }
}

// The index and bitmap data tables of the strikes: each run of consecutive
// glyph indexes in a subtable of index format 1, its glyphs in image format 6.
std::pair<QByteArray, QByteArray> writeStrikes(const std::vector<Strike>& strikes, int widen) {
  QByteArray index, data, tables;
  put(index, 0x00020000, 4);
  put(index, qint64(strikes.size()), 4);
  put(data, 0x00020000, 4);
  const qint64 tablesStart = 8 + 48 * qint64(strikes.size());
  for (const Strike& s : strikes) {
    std::vector<std::pair<int, int>> runs;
    for (const auto& [id, g] : s.glyphs)
      if (!runs.empty() && runs.back().second + 1 == id) runs.back().second = id;
      else runs.emplace_back(id, id);
    const qint64 array = tablesStart + tables.size();
    QByteArray subtables;
    const qint64 arraySize = 8 * qint64(runs.size());
    for (const auto& [first, last] : runs) {
      put(tables, first, 2);
      put(tables, last, 2);
      put(tables, arraySize + subtables.size(), 4);
      const qint64 imageData = data.size();
      put(subtables, 1, 2);
      put(subtables, 6, 2);
      put(subtables, imageData, 4);
      for (int id = first; id <= last; ++id) {
        put(subtables, data.size() - imageData, 4);
        writeGlyph(data, s.glyphs.at(id));
      }
      put(subtables, data.size() - imageData, 4);
    }
    tables += subtables;
    QByteArray record = s.record;
    set(record, 0, array, 4);
    set(record, 4, arraySize + subtables.size(), 4);
    set(record, 8, qint64(runs.size()), 4);
    set(record, 18, std::min(255, quint8(record[18]) + widen), 1);  // the widest glyph
    set(record, 40, runs.front().first, 2);
    set(record, 42, runs.back().second, 2);
    index += record;
  }
  index += tables;
  return {index, data};
}

// A name's text, for the platforms whose encoding is known: Unicode and
// Windows in UTF-16, big-endian; Macintosh in its Roman code page, read as
// Latin-1 (the names here are ASCII).
std::optional<QString> nameText(int platform, QByteArrayView bytes) {
  if (platform == 1) return QString::fromLatin1(bytes);
  if (platform != 0 && platform != 3) return std::nullopt;
  QString s;
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    s += QChar(char16_t(quint8(bytes[i]) << 8 | quint8(bytes[i + 1])));
  return s;
}

QByteArray nameBytes(int platform, const QString& text) {
  if (platform == 1) return text.toLatin1();
  QByteArray out;
  for (QChar c : text) put(out, c.unicode(), 2);
  return out;
}

// The name table with the style's names: the subfamily, the full name, the
// unique and the PostScript names, and with the family's names when a family
// is given. Names in a language given by a tag (of a newer format of the table
// than the program's fonts have) are left out.
std::optional<QByteArray> renamed(QByteArrayView table, const QString& style,
                                  const QString& family = QString()) {
  Reader r(table);
  const qint64 count = r.u16(2), strings = r.u16(4);
  struct Name {
    int platform, encoding, language, id;
    QByteArray text;
  };
  std::vector<Name> names;
  for (qint64 i = 0; i < count; ++i) {
    const qint64 at = 6 + 12 * i;
    Name n{r.u16(at), r.u16(at + 2), r.u16(at + 4), r.u16(at + 6), {}};
    const qint64 length = r.u16(at + 8), offset = strings + r.u16(at + 10);
    if (r.failed() || !r.has(offset, length)) return std::nullopt;
    n.text = table.sliced(offset, length).toByteArray();
    if (n.language < 0x8000) names.push_back(std::move(n));
  }
  auto find = [&names](const Name& like, int id) -> const Name* {
    for (const Name& n : names)
      if (n.platform == like.platform && n.encoding == like.encoding &&
          n.language == like.language && n.id == id)
        return &n;
    return nullptr;
  };
  std::vector<Name> out = names;
  for (Name& n : out) {
    const std::optional<QString> text = nameText(n.platform, n.text);
    if (!text) continue;
    QString now = *text;
    const QString postScript = QString(family).remove(QLatin1Char(' '));
    switch (n.id) {
      case 1:
      case 16:
        if (family.isEmpty()) continue;
        now = family;
        break;
      case 2:
      case 17: now = style; break;
      case 3: now = *text + QLatin1Char(' ') + style; break;
      case 4: {
        const Name* own = find(n, 16);
        if (!own) own = find(n, 1);
        const std::optional<QString> f = own ? nameText(own->platform, own->text) : text;
        now = (family.isEmpty() ? f.value_or(*text) : family) + QLatin1Char(' ') + style;
        break;
      }
      case 6:
        now = (family.isEmpty() ? *text : postScript) + QLatin1Char('-') +
              QString(style).remove(QLatin1Char(' '));
        break;
      default: continue;
    }
    n.text = nameBytes(n.platform, now);
  }
  QByteArray result, text;
  put(result, 0, 2);
  put(result, qint64(out.size()), 2);
  put(result, 6 + 12 * qint64(out.size()), 2);
  for (const Name& n : out) {
    for (int v : {n.platform, n.encoding, n.language, n.id}) put(result, v, 2);
    put(result, n.text.size(), 2);
    put(result, text.size(), 2);
    text += n.text;
  }
  if (text.size() > 0xFFFF) return std::nullopt;
  return result + text;
}

// The font file of the tables, in the order of their tags, with the
// directory's search numbers, every table's checksum and the head table's
// adjustment that makes the whole file sum to the constant the format sets.
QByteArray assemble(qint64 version, const std::map<quint32, QByteArray>& tables) {
  const auto n = qint64(tables.size());
  qint64 power = 1, log = 0;
  while (power * 2 <= n) {
    power *= 2;
    ++log;
  }
  QByteArray out;
  put(out, version, 4);
  put(out, n, 2);
  put(out, power * 16, 2);
  put(out, log, 2);
  put(out, n * 16 - power * 16, 2);
  QByteArray body;
  qint64 head = -1;
  for (const auto& [t, data] : tables) {
    const qint64 offset = 12 + 16 * n + body.size();
    if (t == kHead) head = offset;
    put(out, t, 4);
    put(out, checksum(data), 4);
    put(out, offset, 4);
    put(out, data.size(), 4);
    body += data;
    while (body.size() % 4) body += '\0';
  }
  out += body;
  if (head >= 0) set(out, head + 8, quint32(0xB1B0AFBA - checksum(out)), 4);
  return out;
}

// A font file's tables by tag, and the version it starts with.
struct Font {
  qint64 version = 0;
  std::map<quint32, QByteArray> tables;
};

// The tables of a TrueType font file; nullopt when its directory reaches
// beyond the file or it has no head table.
std::optional<Font> readFont(const QByteArray& bytes) {
  Reader file(bytes);
  Font font;
  font.version = file.u32(0);
  if (font.version != 0x00010000 && font.version != tag("true")) return std::nullopt;
  for (qint64 i = 0, n = file.u16(4); i < n; ++i) {
    const qint64 record = 12 + 16 * i;
    const qint64 offset = file.u32(record + 8), length = file.u32(record + 12);
    if (file.failed() || !file.has(offset, length)) return std::nullopt;
    font.tables[quint32(file.u32(record))] = bytes.mid(offset, length);
  }
  if (file.failed() || !font.tables.count(kHead) || font.tables[kHead].size() < 54)
    return std::nullopt;
  return font;
}

// The font named for its style, its head and OS/2 tables saying the style:
// the weight class, and the bold and italic bits of the Macintosh style and of
// the selection flags when `flagged` (else none of them, and the regular bit).
// The whole file, or empty when its names cannot be read.
QByteArray named(Font font, bool bold, bool italic, int weight, bool flagged) {
  const QString style = bold && italic ? QStringLiteral("Bold Italic")
                        : bold         ? QStringLiteral("Bold")
                                       : QStringLiteral("Italic");
  QByteArray& head = font.tables[kHead];
  set(head, 8, 0, 4);  // the checksum adjustment, set again when the file is put together
  const int mac = flagged ? (bold ? 1 : 0) | (italic ? 2 : 0) : 0;
  set(head, 44, (Reader(head).u16(44) & ~3) | mac, 2);
  if (auto os2 = font.tables.find(kOS2); os2 != font.tables.end() && os2->second.size() >= 64) {
    QByteArray& t = os2->second;
    set(t, 4, weight, 2);
    // Italic (bit 0), bold (bit 5), regular (bit 6), oblique (bit 9).
    const int selection = flagged ? (italic ? 0x01 : 0) | (bold ? 0x20 : 0) : 0x40;
    set(t, 62, (Reader(t).u16(62) & ~0x261) | selection, 2);
  }
  if (auto name = font.tables.find(kName); name != font.tables.end()) {
    const std::optional<QByteArray> names = renamed(name->second, style);
    if (!names) return {};
    name->second = *names;
  }
  return assemble(font.version, font.tables);
}

// The weight class of a font's OS/2 table (400 without one).
int weightClass(const Font& font) {
  const auto os2 = font.tables.find(kOS2);
  return os2 == font.tables.end() || os2->second.size() < 6 ? 400 : Reader(os2->second).u16(4);
}

}  // namespace

QByteArray forTheEngine(const QByteArray& bytes, bool bold, bool italic) {
  std::optional<Font> font = readFont(bytes);
  if (!font || (!bold && !italic)) return {};
  const int weight = bold ? kEmboldenedWeight : weightClass(*font);
  return named(std::move(*font), bold, italic, weight, false);
}

QByteArray fromBitmaps(const QByteArray& bytes, bool bold, bool italic) {
  std::optional<Font> font = readFont(bytes);
  if (!font || (!bold && !italic)) return {};
  auto& tables = font->tables;
  if (!tables.count(kEBLC) || !tables.count(kEBDT)) return {};
  Reader index(tables[kEBLC]), data(tables[kEBDT]);
  const qint64 count = index.u32(4);
  if (index.u16(0) != 2 || count == 0 || !index.has(8, count * 48)) return {};
  std::vector<Strike> strikes(static_cast<std::size_t>(count));
  qint64 pixels = 0;
  for (qint64 s = 0; s < count; ++s) {
    Strike& strike = strikes[std::size_t(s)];
    strike.record = tables[kEBLC].mid(8 + 48 * s, 48);
    if (!readStrike(index, data, 8 + 48 * s, strike, pixels)) return {};
    for (auto& [id, g] : strike.glyphs) {
      std::optional<Glyph> restyled = restyle(g, bold, italic);
      if (!restyled) return {};
      g = std::move(*restyled);
    }
  }
  std::tie(tables[kEBLC], tables[kEBDT]) = writeStrikes(strikes, bold ? 1 : 0);
  tables.erase(kEBSC);  // sizes scaled from the strikes: none are needed
  const int weight = bold ? 700 : weightClass(*font);
  return named(std::move(*font), bold, italic, weight, true);
}

QByteArray namedAs(const QByteArray& bytes, const QString& family, const QString& style) {
  std::optional<Font> font = readFont(bytes);
  if (!font || style.isEmpty()) return {};
  set(font->tables[kHead], 8, 0, 4);
  if (auto name = font->tables.find(kName); name != font->tables.end()) {
    const std::optional<QByteArray> names = renamed(name->second, style, family);
    if (!names) return {};
    name->second = *names;
  }
  return assemble(font->version, font->tables);
}

QList<int> strikeSizes(const QByteArray& bytes) {
  const std::optional<Font> font = readFont(bytes);
  if (!font || !font->tables.count(kEBLC)) return {};
  Reader index(font->tables.at(kEBLC));
  const qint64 count = index.u32(4);
  if (index.u16(0) != 2 || !index.has(8, count * 48)) return {};
  QList<int> sizes;
  for (qint64 s = 0; s < count; ++s) sizes << index.u8(8 + 48 * s + 45);
  return sizes;
}

QByteArray strikeAlone(const QByteArray& bytes, int strike, int pixels) {
  std::optional<Font> font = readFont(bytes);
  if (!font || !font->tables.count(kEBLC) || pixels < 1 || pixels > 255) return {};
  QByteArray& index = font->tables[kEBLC];
  Reader r(index);
  if (r.u16(0) != 2 || strike < 0 || strike >= r.u32(4) || !r.has(8, (strike + 1) * 48)) return {};
  // The index's subtables are found from the table's start: the strike's
  // size record, first of one, still finds them.
  const QByteArray record = index.mid(8 + 48 * strike, 48);
  index.replace(8, 48, record);
  set(index, 4, 1, 4);
  set(index, 8 + 44, pixels, 1);
  set(index, 8 + 45, pixels, 1);
  font->tables.erase(kEBSC);  // sizes scaled from the strikes: there are none to scale
  set(font->tables[kHead], 8, 0, 4);
  return assemble(font->version, font->tables);
}

}  // namespace fontstyles
