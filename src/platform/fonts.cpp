#include "platform/fonts.h"

#include "platform/files.h"
#include "platform/fontstyles.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QScreen>

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace fonts {

namespace {

// The ink of a sample of stems and bowls, as rendered in the font at its size
// on the screen: the sum of the darkness of the pixels.
double ink(QFont font) {
  font.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
  const QFontMetrics fm(font);
  const QString sample = QStringLiteral("lIH08");
  QImage image(fm.horizontalAdvance(sample) + 8, fm.height() + 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(4, 2 + fm.ascent()), sample);
  }
  double sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) sum += 255 - qGray(line[x]);
  }
  return sum;
}

// Whether the face the font is drawn in at its size has outlines: its "H" has
// one of its own (a face of strikes alone keeps empty outlines beside them).
bool hasOutlines(const QFont& font) {
  const QRawFont raw = QRawFont::fromFont(font);
  const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("H"));
  if (glyphs.isEmpty()) return false;
  if (!raw.fontTable("CFF ").isEmpty()) return true;
  // The glyph's outline runs from its place in the location table to the next.
  const QByteArray head = raw.fontTable("head"), loca = raw.fontTable("loca");
  const bool longPlaces = head.size() >= 52 && head[51] != 0;
  const qsizetype width = longPlaces ? 4 : 2, at = glyphs[0] * width;
  if (at + 2 * width > loca.size()) return false;
  const auto place = [&](qsizetype i) {
    quint32 v = 0;
    for (qsizetype k = 0; k < width; ++k) v = v << 8 | quint8(loca[i + k]);
    return v;
  };
  return place(at + width) > place(at);
}

// The size a strike of a bitmap face is drawn for, in pixels: its cell less
// the room above its capitals (the accents'), so that the face's sizes stand
// beside an outline face's of the same size (MS Sans Serif's cells of 13, 16
// and 20 pixels are its 8, 10 and 12 points at 96 dots per inch). 0 when it
// has no "H" to measure.
int strikeEm(const QByteArray& strike) {
  const QRawFont raw(strike, 12);  // a face of one strike draws it at every size
  const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("H"));
  if (!raw.isValid() || glyphs.isEmpty()) return 0;
  return int(std::lround(-raw.boundingRect(glyphs[0]).top() + raw.descent()));
}

// Whether the family has a face of its own in a style (bold, italic).
bool hasStyle(const QString& family, bool bold, bool italic) {
  const QStringList styles = QFontDatabase::styles(family);
  for (const QString& style : styles)
    if ((QFontDatabase::weight(family, style) > QFont::Medium) == bold &&
        QFontDatabase::italic(family, style) == italic)
      return true;
  return false;
}

// Registers a font file when it is there, once: the families it gave.
QStringList registerFile(const QString& path) {
  static QHash<QString, QStringList> registered;
  if (auto known = registered.constFind(path); known != registered.constEnd()) return *known;
  if (!QFileInfo(path).isFile()) return {};
  const int id = QFontDatabase::addApplicationFont(path);
  return *registered.insert(path,
                            id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id));
}

// Registers the bold face of a family when it looks bold beside the
// family's regular; where it does not, it is taken out again.
void registerVisibleBold(const QString& path, const QString& family) {
  if (!QFileInfo(path).isFile()) return;
  const int id = QFontDatabase::addApplicationFont(path);
  if (id >= 0 && boldGain(QFont(family)) < kVisibleGain) QFontDatabase::removeApplicationFont(id);
}

// The family gets the bold, italic and bold italic it lacks as faces of its
// own, made from its regular face's outlines for the font engine to embolden
// and slant.
void addMissingStyles(const QString& family, const QString& path) {
  std::optional<QByteArray> regular;
  for (const auto& [bold, italic] : {std::pair(true, false), {false, true}, {true, true}}) {
    if (hasStyle(family, bold, italic)) continue;
    if (!regular) regular = files::ReadAll(path);
    if (!regular) return;
    const QByteArray made = fontstyles::forTheEngine(*regular, bold, italic);
    if (!made.isEmpty()) QFontDatabase::addApplicationFontFromData(made);
  }
}

// Registers a family of bitmap strikes (MS Sans Serif) so that every size
// shows: each strike of the regular face and of the bold, italic and bold
// italic made from it registered apart, at the size it is drawn for, and
// after them the outline face at `standIn` (Tahoma, of similar metrics)
// renamed as the family, with its styles for the engine, for every other
// size. The font database takes a face of strikes at its first size only, and
// draws a family's own strike where a size is one of them, its outline face
// for any other. The families it gave.
QStringList registerStrikes(const QString& path, const QString& standIn) {
  const std::optional<QByteArray> bytes = files::ReadAll(path);
  if (!bytes) return {};
  const QList<int> sizes = fontstyles::strikeSizes(*bytes);
  const QString family = QRawFont(*bytes, 12).familyName();
  if (sizes.isEmpty() || family.isEmpty()) return registerFile(path);
  QList<int> ems;
  for (int s = 0; s < sizes.size(); ++s) {
    const int em = strikeEm(fontstyles::strikeAlone(*bytes, s, sizes[s]));
    ems << (em > 0 ? em : sizes[s]);
  }
  const QByteArray faces[] = {fontstyles::namedAs(*bytes, QString(), QStringLiteral("Regular")),
                              fontstyles::fromBitmaps(*bytes, true, false),
                              fontstyles::fromBitmaps(*bytes, false, true),
                              fontstyles::fromBitmaps(*bytes, true, true)};
  for (const QByteArray& face : faces)
    for (int s = 0; s < sizes.size(); ++s)
      QFontDatabase::addApplicationFontFromData(fontstyles::strikeAlone(face, s, ems[s]));
  // Registered last: the family's faces are then those of outlines, whose
  // sizes other than the strikes' the engine draws, emboldens and slants.
  if (const std::optional<QByteArray> outlines = files::ReadAll(standIn)) {
    const QByteArray regular = fontstyles::namedAs(*outlines, family, QStringLiteral("Regular"));
    QFontDatabase::addApplicationFontFromData(regular);
    for (const auto& [bold, italic] : {std::pair(true, false), {false, true}, {true, true}})
      QFontDatabase::addApplicationFontFromData(fontstyles::forTheEngine(regular, bold, italic));
  }
  return {family};
}

// Registers the four faces of a Liberation family and makes it what a family
// of the same metrics resolves to: the families the program has from it.
QStringList alias(const QString& folder, const char* stem, const QString& liberation,
                  const QString& name) {
  QStringList files;
  for (const char* style : {"Regular", "Bold", "Italic", "BoldItalic"})
    files += registerFile(QDir(folder).filePath(
        QStringLiteral("Liberation%1-%2.ttf").arg(QLatin1String(stem), QLatin1String(style))));
  if (!files.contains(liberation)) return {};
  if (!QFont::substitutes(name).contains(liberation)) QFont::insertSubstitution(name, liberation);
  return {name};
}

}  // namespace

QStringList installWindowFonts(const QString& folder, const QString& liberationFolder) {
  // What the folders gave, once for each pair of them.
  static QHash<QString, QStringList> installed;
  const QString folders = folder + QLatin1Char('\n') + liberationFolder;
  if (auto known = installed.constFind(folders); known != installed.constEnd()) return *known;
  // The engine emboldens a face without a bold of its own only below 64
  // pixels unless told otherwise: a bold the user picks shows at every size.
  qputenv("QT_NO_SYNTHESIZED_BOLD_LIMIT", "1");
  QStringList families;
  const QDir wine(folder);
  const QString tahoma = wine.filePath(QStringLiteral("tahoma.ttf"));
  for (const QString& family : registerFile(tahoma)) {
    registerVisibleBold(wine.filePath(QStringLiteral("tahomabd.ttf")), family);
    addMissingStyles(family, tahoma);
    if (!families.contains(family)) families << family;
  }
  for (const QString& family :
       registerStrikes(wine.filePath(QStringLiteral("ms_sans_serif.ttf")), tahoma))
    if (!families.contains(family)) families << family;
  families += alias(liberationFolder, "Serif", QStringLiteral("Liberation Serif"),
                    QStringLiteral("Times New Roman"));
  families +=
      alias(liberationFolder, "Sans", QStringLiteral("Liberation Sans"), QStringLiteral("Arial"));
  return *installed.insert(folders, families);
}

QFont design(const QString& family, double points, bool bold) {
  QFont f(family);
  // Points as the design meant them: at 96 dots per inch, whatever the
  // screen's own logical resolution.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  f.setPointSizeF(points * 96.0 / (dpi > 0 ? dpi : 96.0));
  f.setBold(bold);
  // The designs measured Tahoma in its hinted screen widths, which at window
  // sizes are whole pixels a little narrower than the outlines' own ("File"
  // 16 pixels at 8 points, not 16.5): the same narrowing here.
  if (family == QLatin1String("Tahoma")) f.setLetterSpacing(QFont::PercentageSpacing, 97);
  return f;
}

QFont controlFont() { return design(QStringLiteral("MS Sans Serif"), 8.25); }

double boldGain(const QFont& font) {
  QFont bold = font, regular = font;
  bold.setBold(true);
  regular.setBold(false);
  const double plain = ink(regular);
  return plain > 0 ? ink(bold) / plain : 1.0;
}

QFont withCellHeight(QFont font, int pixels) {
  QFont reference = font;
  reference.setPixelSize(100);
  const double cell = QFontMetricsF(reference).height() / 100.0;
  const int guess = std::max(1, int(std::lround(pixels / (cell > 0 ? cell : 1.0))));
  // The sizes within a quarter of the guess, nearest first, for the one whose
  // cell comes nearest: a family's strikes have cells of their own.
  int best = guess, miss = std::numeric_limits<int>::max();
  for (int step = 0; step <= guess / 4 + 1 && miss > 0; ++step)
    for (int size : {guess - step, guess + step}) {
      if (size < 1) continue;
      font.setPixelSize(size);
      const int off = std::abs(QFontMetrics(font).height() - pixels);
      if (off < miss) std::tie(best, miss) = std::pair(size, off);
    }
  font.setPixelSize(best);
  return font;
}

QFont turnable(const QFont& font, double degrees) {
  if (std::fmod(degrees, 360.0) == 0 || hasOutlines(font)) return font;
  QFont outline(QStringLiteral("Tahoma"));
  outline.setBold(font.bold());
  outline.setItalic(font.italic());
  outline.setUnderline(font.underline());
  outline.setStrikeOut(font.strikeOut());
  return withCellHeight(outline, QFontMetrics(font).height());
}

}  // namespace fonts
