#include "platform/fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

namespace fonts {

QStringList installWindowFonts(const QString& folder) {
  // The families each file gave, kept so that a second call adds nothing.
  static QHash<QString, QStringList> registered;
  QStringList families;
  for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"}) {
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

}  // namespace fonts
