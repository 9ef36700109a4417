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
#include <QScreen>

#include <cmath>
#include <optional>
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

bool hasOutlines(const QFont& font) {
  const QFontInfo info(font);
  return QFontDatabase::isSmoothlyScalable(info.family(), info.styleName());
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
// own, made from its regular face's file: from its bitmaps where it has no
// outlines, else its outlines for the font engine to embolden and slant.
void addMissingStyles(const QString& family, const QString& path) {
  std::optional<QByteArray> regular;
  for (const auto& [bold, italic] : {std::pair(true, false), {false, true}, {true, true}}) {
    if (hasStyle(family, bold, italic)) continue;
    if (!regular) regular = files::ReadAll(path);
    if (!regular) return;
    const QByteArray made = QFontDatabase::isSmoothlyScalable(family)
                                ? fontstyles::forTheEngine(*regular, bold, italic)
                                : fontstyles::fromBitmaps(*regular, bold, italic);
    if (!made.isEmpty()) QFontDatabase::addApplicationFontFromData(made);
  }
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
  QStringList families;
  const QDir wine(folder);
  // Each family's regular face, and its bold face where it has one.
  const std::pair<const char*, const char*> faces[] = {{"tahoma.ttf", "tahomabd.ttf"},
                                                       {"ms_sans_serif.ttf", nullptr}};
  for (const auto& [regular, bold] : faces) {
    const QString path = wine.filePath(QString::fromLatin1(regular));
    for (const QString& family : registerFile(path)) {
      if (bold) registerVisibleBold(wine.filePath(QString::fromLatin1(bold)), family);
      addMissingStyles(family, path);
      if (!families.contains(family)) families << family;
    }
  }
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
  // A bitmap face's sizes are its cells.
  if (!hasOutlines(font)) {
    font.setPixelSize(std::max(1, pixels));
    return font;
  }
  QFont reference = font;
  reference.setPixelSize(100);
  const double cell = QFontMetricsF(reference).height() / 100.0;
  font.setPixelSize(std::max(1, int(std::lround(pixels / (cell > 0 ? cell : 1.0)))));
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
