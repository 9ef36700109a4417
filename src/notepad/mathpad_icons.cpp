/*
 * Draws each toolbar picture with QPainter onto a transparent 16 x 16 pixmap; draw picks the
 * drawing by its string key, and icon wraps the result in a QIcon. The helpers page, letter and
 * lines share the ink, paper and blue colours and serve several keys. Outlines sit on half-pixel
 * coordinates such as 1.5, so a one-pixel antialiased pen falls on whole pixel rows and columns
 * instead of blurring over two. An unknown key makes draw return a null pixmap, which icon turns
 * into a null icon.
 */
#include "notepad/mathpad_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace mathpad_icons {

namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(250, 250, 245);
const QColor kBlue(30, 90, 190);

// A sheet with its top-right corner folded. The outline cuts the corner from (10.5, 1.5) to (13.5,
// 4.5), and the two lines afterwards draw the fold's edges inside it.
void page(QPainter& p) {
  QPainterPath path;
  path.moveTo(3.5, 1.5);
  path.lineTo(10.5, 1.5);
  path.lineTo(13.5, 4.5);
  path.lineTo(13.5, 14.5);
  path.lineTo(3.5, 14.5);
  path.closeSubpath();
  p.setPen(kInk);
  p.setBrush(kPaper);
  p.drawPath(path);
  p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
  p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
}

// Draws one serif glyph, 13 pixels high, centred in r. The default r is the whole icon; callers
// that paint a bar along the bottom pass a rect raised by 2 pixels.
void letter(QPainter& p, const QString& s, bool bold, bool italic, bool underline, const QColor& c,
            const QRect& r = QRect(0, 0, 16, 16)) {
  QFont f(QStringLiteral("Serif"));
  f.setPixelSize(13);
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  p.setFont(f);
  p.setPen(c);
  p.drawText(r, Qt::AlignCenter, s);
}

// Five text-like strokes. align 0 starts each at x 2, align 1 ends each at x 13, and any other
// value centres it. For w 8 with align 1, x is 6 and the stroke runs from 6 to 13. The y values 3,
// 5, 8, 10 and 13 leave an extra gap after the second and fourth strokes.
void lines(QPainter& p, int align) {
  p.setPen(QPen(kInk, 1));
  const int widths[] = {12, 8, 12, 6, 10};
  for (int i = 0; i < 5; ++i) {
    const int w = widths[i];
    const int x = align == 0 ? 2 : align == 1 ? 14 - w : (16 - w) / 2;
    p.drawLine(x, 3 + 2 * i + i / 2, x + w - 1, 3 + 2 * i + i / 2);
  }
}

QPixmap draw(const QString& key) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Each branch sets its own pen and brush, because the painter is fresh for every call.
  if (key == QLatin1String("New")) {
    page(p);
  } else if (key == QLatin1String("Open")) {
    p.setPen(kInk);
    p.setBrush(QColor(235, 190, 70));
    // The folder's back comes first so that the lighter, offset lid drawn next covers its lower
    // part.
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    p.setBrush(QColor(250, 215, 110));
    QPolygonF lid({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}});
    p.drawPolygon(lid);
  } else if (key == QLatin1String("Save")) {
    p.setPen(kInk);
    p.setBrush(kBlue);
    // Blue body, a paper label across the top, and a grey plate along the bottom edge.
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
  } else if (key == QLatin1String("Print")) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
  } else if (key == QLatin1String("prev2")) {
    p.setPen(kInk);
    p.setBrush(QColor(150, 200, 250));
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(QColor(60, 150, 60));
    p.drawPolygon(QPolygonF({{2, 13}, {6, 7}, {9, 11}, {11, 9}, {14, 13}}));
    p.setBrush(QColor(250, 220, 60));
    p.drawEllipse(QPointF(11, 5.5), 1.5, 1.5);
  } else if (key == QLatin1String("fontcolor")) {
    // Raised 2 pixels so that the colour bar in rows 13 and 14 does not cover the letter.
    letter(p, QStringLiteral("F"), true, false, false, kInk, QRect(0, -2, 16, 16));
    p.fillRect(QRect(2, 13, 12, 2), kBlue);
  } else if (key == QLatin1String("Align Left")) {
    lines(p, 0);
  } else if (key == QLatin1String("Center")) {
    lines(p, 2);
  } else if (key == QLatin1String("Align Right")) {
    lines(p, 1);
  } else if (key == QLatin1String("code")) {
    letter(p, QStringLiteral("A"), true, false, false, kInk, QRect(0, -2, 16, 16));
    // Three bars 5, 5 and 4 pixels wide fill x 1 to 14 in rows 13 to 15.
    p.fillRect(QRect(1, 13, 5, 3), Qt::red);
    p.fillRect(QRect(6, 13, 5, 3), Qt::green);
    p.fillRect(QRect(11, 13, 4, 3), Qt::blue);
  } else if (key == QLatin1String("Bold")) {
    letter(p, QStringLiteral("B"), true, false, false, kInk);
  } else if (key == QLatin1String("Italic")) {
    letter(p, QStringLiteral("I"), false, true, false, kInk);
  } else if (key == QLatin1String("Underline")) {
    letter(p, QStringLiteral("U"), false, false, true, kInk);
  } else if (key == QLatin1String("find")) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(QPen(kInk, 2.5));
    // The handle's pen is thicker than the lens rim and starts at the rim's lower right.
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
  } else if (key == QLatin1String("ansi")) {
    letter(p, QString(QChar(0x03A9)), false, false, false, kBlue);
  } else {
    // pm is dropped here, so icon sees a null pixmap and returns a null QIcon.
    return QPixmap();
  }
  return pm;
}

}  // namespace

QIcon icon(const QString& key) {
  const QPixmap pm = draw(key);
  return pm.isNull() ? QIcon() : QIcon(pm);
}

}  // namespace mathpad_icons
