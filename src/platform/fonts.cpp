#include "platform/fonts.h"

#include "platform/bitmapfont.h"
#include "platform/files.h"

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

// The families each font file gave when it was registered (none when it was
// taken out again); a file is registered once.
QHash<QString, QStringList>& registered() {
  static QHash<QString, QStringList> files;
  return files;
}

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
    if ((QFontDatabase::weight(family, style) >= QFont::Bold) == bold &&
        QFontDatabase::italic(family, style) == italic)
      return true;
  return false;
}

// A family of bitmaps alone gets the bold, italic and bold italic it lacks,
// made from the bitmaps of its regular face's file.
void makeBitmapStyles(const QString& family, const QString& path) {
  if (QFontDatabase::isSmoothlyScalable(family)) return;
  const std::optional<QByteArray> regular = files::ReadAll(path);
  if (!regular) return;
  for (const auto& [bold, italic] : {std::pair(true, false), {false, true}, {true, true}}) {
    if (hasStyle(family, bold, italic)) continue;
    const QByteArray made = bitmapfont::styled(*regular, bold, italic);
    if (!made.isEmpty()) QFontDatabase::addApplicationFontFromData(made);
  }
}

// Registers a font file of a folder when it is there, once: the families it
// gave. A bold face stays only where it looks bold beside the family's
// regular; where it does not, the font engine emboldens the regular instead.
// A family of bitmaps gets its other styles made.
QStringList registerFile(const QString& folder, const QString& file, bool bold = false) {
  const QString path = QDir(folder).filePath(file);
  auto known = registered().constFind(path);
  if (known != registered().constEnd()) return *known;
  if (!QFileInfo(path).isFile()) return {};
  const int id = QFontDatabase::addApplicationFont(path);
  QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  if (bold && !families.isEmpty() && boldGain(QFont(families.first())) < kVisibleGain) {
    QFontDatabase::removeApplicationFont(id);
    families.clear();
  }
  for (const QString& family : std::as_const(families)) makeBitmapStyles(family, path);
  return *registered().insert(path, families);
}

// Registers the four faces of a Liberation family and makes it what a family
// of the same metrics resolves to: the families the program has from it.
QStringList alias(const QString& folder, const char* stem, const QString& liberation,
                  const QString& name) {
  QStringList files;
  for (const char* style : {"Regular", "Bold", "Italic", "BoldItalic"})
    files += registerFile(
        folder,
        QStringLiteral("Liberation%1-%2.ttf").arg(QLatin1String(stem), QLatin1String(style)));
  if (!files.contains(liberation)) return {};
  if (!QFont::substitutes(name).contains(liberation)) QFont::insertSubstitution(name, liberation);
  return {name};
}

}  // namespace

QStringList installWindowFonts(const QString& folder, const QString& liberationFolder) {
  QStringList families;
  for (const QStringList& gave :
       {registerFile(folder, QStringLiteral("tahoma.ttf")),
        registerFile(folder, QStringLiteral("tahomabd.ttf"), true),
        registerFile(folder, QStringLiteral("ms_sans_serif.ttf")),
        alias(liberationFolder, "Serif", QStringLiteral("Liberation Serif"),
              QStringLiteral("Times New Roman")),
        alias(liberationFolder, "Sans", QStringLiteral("Liberation Sans"),
              QStringLiteral("Arial"))})
    for (const QString& family : gave)
      if (!families.contains(family)) families << family;
  return families;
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
