#include "platform/fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGraphicsEffect>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <initializer_list>

namespace fonts {

namespace {

// Registers the files of a folder that are there, once per file; returns the
// families they gave.
QStringList registerFiles(const QString& folder, std::initializer_list<const char*> files) {
  // The families each file gave, kept so that a second call adds nothing.
  static QHash<QString, QStringList> registered;
  QStringList families;
  for (const char* file : files) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(file));
    auto known = registered.constFind(path);
    if (known == registered.constEnd()) {
      if (!QFileInfo(path).isFile()) continue;
      const int id = QFontDatabase::addApplicationFont(path);
      known = registered.insert(
          path, id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id));
    }
    for (const QString& family : *known)
      if (!families.contains(family)) families << family;
  }
  return families;
}

// A bold this much darker than the regular reads as bold.
constexpr double kVisibleGain = 1.25;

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

// The face's own style of normal weight (upright or italic as asked), or "".
QString regularStyle(const QString& family, bool italic) {
  const QStringList styles = QFontDatabase::styles(family);
  for (const QString& style : styles)
    if (QFontDatabase::weight(family, style) == QFont::Normal &&
        QFontDatabase::italic(family, style) == italic)
      return style;
  return QString();
}

// Draws the control twice, the second time one pixel to the right, keeping
// the darker (or, for light text, the lighter) of the two at each pixel: the
// strokes of the text grow by a pixel, and a background, filled or left
// transparent, stays as it was.
class Overstrike : public QGraphicsEffect {
 public:
  using QGraphicsEffect::QGraphicsEffect;

 protected:
  void draw(QPainter* painter) override {
    QPoint offset;
    const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    painter->drawPixmap(offset, pm);
    const auto* w = qobject_cast<QWidget*>(parent());
    const bool lightText = w && w->palette().color(w->foregroundRole()).lightness() > 128;
    painter->save();
    painter->setCompositionMode(lightText ? QPainter::CompositionMode_Lighten
                                          : QPainter::CompositionMode_Darken);
    painter->drawPixmap(offset + QPoint(1, 0), pm);
    painter->restore();
  }
};

}  // namespace

QStringList installWindowFonts(const QString& folder, const QString& serifFolder) {
  QStringList families = registerFiles(folder, {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"});
  const QStringList serif =
      registerFiles(serifFolder, {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
                                  "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf"});
  const QString liberation = QStringLiteral("Liberation Serif");
  if (serif.contains(liberation)) {
    const QString times = QStringLiteral("Times New Roman");
    if (!QFont::substitutes(times).contains(liberation))
      QFont::insertSubstitution(times, liberation);
    families << times;
  }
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
  return visiblyBold(f);
}

QFont controlFont() { return design(QStringLiteral("MS Sans Serif"), 8.25); }

double boldGain(const QFont& font) {
  static QHash<QString, double> known;
  QFont bold = font, regular = font;
  bold.setBold(true);
  regular.setBold(false);
  const QString key = bold.key();
  auto it = known.constFind(key);
  if (it == known.constEnd()) {
    const double plain = ink(regular);
    it = known.insert(key, plain > 0 ? ink(bold) / plain : 1.0);
  }
  return *it;
}

QFont visiblyBold(QFont font) {
  if (!font.bold() || boldGain(font) >= kVisibleGain || !hasOutlines(font)) return font;
  // The regular face asked for in bold: the font engine emboldens its outlines.
  const QString style = regularStyle(QFontInfo(font).family(), font.italic());
  if (style.isEmpty()) return font;
  QFont emboldened = font;
  emboldened.setStyleName(style);
  return boldGain(emboldened) > boldGain(font) ? emboldened : font;
}

void SynthesiseBold(QWidget* control) {
  if (!control->font().bold()) return;
  control->setFont(visiblyBold(control->font()));
  if (boldGain(control->font()) >= kVisibleGain || control->graphicsEffect()) return;
  control->setGraphicsEffect(new Overstrike(control));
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
