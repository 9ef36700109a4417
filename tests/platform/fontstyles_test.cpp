// The styles a family lacks, made as faces of it: from the bitmaps of a font
// that has no outlines (the glyphs as the font engine draws them, pixel by
// pixel, against the regular), and from a face of outlines for the engine.
#include "platform/fontstyles.h"

#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <cmath>
#include <set>
#include <utility>

#include <gtest/gtest.h>

namespace {

// fonts-wine is among the packages the program is set up with.
QByteArray wineFont(const char* name) {
  QFile f(QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QByteArray regularFile() { return wineFont("ms_sans_serif.ttf"); }

constexpr int kBaseline = 30, kOrigin = 10;

// The pixels a character is drawn with, its origin at (kOrigin, kBaseline).
std::set<std::pair<int, int>> pixels(const QRawFont& font, QChar c) {
  QGlyphRun run;
  run.setRawFont(font);
  run.setGlyphIndexes(font.glyphIndexesForString(QString(c)));
  run.setPositions({QPointF(kOrigin, kBaseline)});
  QImage image(60, 45, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawGlyphRun(QPointF(0, 0), run);
  }
  std::set<std::pair<int, int>> ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ink.emplace(x, y);
  return ink;
}

qreal advance(const QRawFont& font, QChar c) {
  return font.advancesForGlyphIndexes(font.glyphIndexesForString(QString(c))).value(0).x();
}

// Each row moved right by the height of its middle above the baseline times the slant.
std::set<std::pair<int, int>> slanted(const std::set<std::pair<int, int>>& upright) {
  std::set<std::pair<int, int>> out;
  for (auto [x, y] : upright)
    out.emplace(x + int(std::floor((kBaseline - y - 0.5) * fontstyles::kSlant)), y);
  return out;
}

std::set<std::pair<int, int>> overstruck(const std::set<std::pair<int, int>>& regular) {
  std::set<std::pair<int, int>> out = regular;
  for (auto [x, y] : regular) out.emplace(x + 1, y);
  return out;
}

const char kSample[] = "HMWlo8gjy.%";

TEST(BitmapStyles, BoldDrawsEveryGlyphTwiceAPixelApartAndItalicSlantsItsRows) {
  const QByteArray regular = regularFile();
  ASSERT_FALSE(regular.isEmpty());
  const QByteArray bold = fontstyles::fromBitmaps(regular, true, false);
  const QByteArray italic = fontstyles::fromBitmaps(regular, false, true);
  const QByteArray both = fontstyles::fromBitmaps(regular, true, true);
  for (const QByteArray* made : {&bold, &italic, &both}) ASSERT_FALSE(made->isEmpty());
  // Each of the face's strikes: 13, 16 and 20 pixels.
  for (int size : {13, 16, 20}) {
    const QRawFont r(regular, size), b(bold, size), i(italic, size), bi(both, size);
    for (const QRawFont* f : {&r, &b, &i, &bi}) ASSERT_TRUE(f->isValid());
    for (const char* c = kSample; *c; ++c) {
      const QChar ch = QLatin1Char(*c);
      const auto upright = pixels(r, ch);
      ASSERT_FALSE(upright.empty()) << *c;
      EXPECT_EQ(pixels(b, ch), overstruck(upright)) << *c << " at " << size;
      EXPECT_EQ(pixels(i, ch), slanted(upright)) << *c << " at " << size;
      EXPECT_EQ(pixels(bi, ch), slanted(overstruck(upright))) << *c << " at " << size;
      EXPECT_EQ(advance(b, ch), advance(r, ch) + 1) << *c;
      EXPECT_EQ(advance(bi, ch), advance(r, ch) + 1) << *c;
      EXPECT_EQ(advance(i, ch), advance(r, ch)) << *c;
    }
    EXPECT_EQ(advance(b, QLatin1Char(' ')), advance(r, QLatin1Char(' ')) + 1);
  }
}

const struct StyleCase {
  bool bold, italic;
  const char* style;
} kStyles[] = {{true, false, "Bold"}, {false, true, "Italic"}, {true, true, "Bold Italic"}};

TEST(BitmapStyles, AreTheFamilysOwnFacesNamedForTheirStyle) {
  const QByteArray regular = regularFile();
  for (const StyleCase& c : kStyles) {
    const QRawFont f(fontstyles::fromBitmaps(regular, c.bold, c.italic), 13);
    ASSERT_TRUE(f.isValid()) << c.style;
    EXPECT_EQ(f.familyName(), "MS Sans Serif");
    EXPECT_EQ(f.styleName(), c.style);
    EXPECT_EQ(f.weight(), c.bold ? QFont::Bold : QFont::Normal) << c.style;
    EXPECT_EQ(f.style(), c.italic ? QFont::StyleItalic : QFont::StyleNormal) << c.style;
  }
}

// A face of outlines for the engine: named for the style, its outlines the
// regular's, and nothing in it that tells the engine it is bold or italic
// already (so that the engine emboldens and slants it).
TEST(EngineStyles, AreTheRegularOutlinesNamedForTheStyle) {
  const QByteArray regular = wineFont("tahoma.ttf");
  ASSERT_FALSE(regular.isEmpty());
  const QRawFont upright(regular, 40);
  const QList<quint32> glyphs = upright.glyphIndexesForString(QStringLiteral("HMlo8gjy"));
  for (const StyleCase& c : kStyles) {
    const QRawFont f(fontstyles::forTheEngine(regular, c.bold, c.italic), 40);
    ASSERT_TRUE(f.isValid()) << c.style;
    EXPECT_EQ(f.familyName(), "Tahoma");
    EXPECT_EQ(f.styleName(), c.style);
    EXPECT_EQ(f.weight(), QFont::Normal) << c.style;
    EXPECT_EQ(f.style(), QFont::StyleNormal) << c.style;
    for (quint32 g : glyphs) EXPECT_EQ(f.pathForGlyph(g), upright.pathForGlyph(g)) << c.style;
  }
  EXPECT_TRUE(fontstyles::forTheEngine(regular, false, false).isEmpty());
  EXPECT_TRUE(fontstyles::forTheEngine(regular.left(100), true, false).isEmpty());
}

TEST(BitmapStyles, AFileOfAnotherKindOrCutShortGivesNone) {
  const QByteArray regular = regularFile();
  EXPECT_TRUE(fontstyles::fromBitmaps(regular, false, false).isEmpty()) << "no style asked for";
  EXPECT_TRUE(fontstyles::fromBitmaps(QByteArray(), true, false).isEmpty());
  EXPECT_TRUE(fontstyles::fromBitmaps(QByteArray(4000, 'x'), true, false).isEmpty()) << "no font";
  QFile outlines(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"));
  ASSERT_TRUE(outlines.open(QIODevice::ReadOnly));
  EXPECT_TRUE(fontstyles::fromBitmaps(outlines.readAll(), true, false).isEmpty())
      << "outlines alone";
  for (qsizetype n = 0; n < regular.size(); n += 97)
    EXPECT_TRUE(fontstyles::fromBitmaps(regular.left(n), true, true).isEmpty()) << n;
  // A damaged byte anywhere, at fifty places over the file: read within
  // the file, or refused.
  for (qsizetype at = 3; at < regular.size(); at += regular.size() / 50) {
    QByteArray damaged = regular;
    damaged[at] = char(~damaged[at]);
    const QByteArray made = fontstyles::fromBitmaps(damaged, true, true);
    if (!made.isEmpty()) { EXPECT_GT(made.size(), 12) << at; }
  }
}

// Each strike alone, declared for another size: the same glyphs, pixel for
// pixel, at that size and no other.
TEST(Strikes, EachAloneDrawsItsGlyphsAtTheSizeItIsDeclaredFor) {
  const QByteArray regular = regularFile();
  ASSERT_EQ(fontstyles::strikeSizes(regular), (QList<int>{13, 16, 20}));
  const int ems[] = {11, 13, 16};
  for (int s = 0; s < 3; ++s) {
    const int size = fontstyles::strikeSizes(regular)[s];
    const QByteArray alone = fontstyles::strikeAlone(regular, s, ems[s]);
    EXPECT_EQ(fontstyles::strikeSizes(alone), QList<int>{ems[s]});
    // Asked for any size, the face has this strike only.
    for (int asked : {8, ems[s], 40}) {
      const QRawFont strike(alone, asked), whole(regular, size);
      ASSERT_TRUE(strike.isValid());
      for (const char* c = kSample; *c; ++c) {
        const QChar ch = QLatin1Char(*c);
        EXPECT_EQ(pixels(strike, ch), pixels(whole, ch)) << *c << " of " << size << " at " << asked;
        EXPECT_EQ(advance(strike, ch), advance(whole, ch)) << *c;
      }
    }
  }
  for (const auto& [strike, pixels] : {std::pair(3, 11), {-1, 11}, {0, 0}, {0, 256}})
    EXPECT_TRUE(fontstyles::strikeAlone(regular, strike, pixels).isEmpty()) << strike << pixels;
  EXPECT_TRUE(fontstyles::strikeAlone(regular.left(2000), 0, 11).isEmpty());
  EXPECT_TRUE(fontstyles::strikeSizes(QByteArray(4000, 'x')).isEmpty());
}

// A face named as another family, for the sizes that family lacks: its
// outlines as they were, the names the family's.
TEST(EngineStyles, AFaceNamedAsAnotherFamilyKeepsItsOutlines) {
  const QByteArray tahoma = wineFont("tahoma.ttf");
  const QByteArray named =
      fontstyles::namedAs(tahoma, QStringLiteral("MS Sans Serif"), QStringLiteral("Regular"));
  const QRawFont f(named, 40), upright(tahoma, 40);
  ASSERT_TRUE(f.isValid());
  EXPECT_EQ(f.familyName(), "MS Sans Serif");
  EXPECT_EQ(f.styleName(), "Regular");
  for (quint32 g : upright.glyphIndexesForString(QStringLiteral("HMlo8gjy")))
    EXPECT_EQ(f.pathForGlyph(g), upright.pathForGlyph(g));
  // Its style alone renamed: the bitmap face's "Medium" is its regular.
  EXPECT_EQ(QRawFont(fontstyles::namedAs(regularFile(), QString(), QStringLiteral("Regular")), 13)
                .styleName(),
            "Regular");
  EXPECT_TRUE(
      fontstyles::namedAs(tahoma.left(100), QString(), QStringLiteral("Regular")).isEmpty());
}

}  // namespace
