#include "notepad/printrichtext.h"

#include "platform/msgbox.h"
#include "platform/textblocks.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextObjectInterface>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

namespace notepad_print {

namespace {

// Pictures wider or taller than the page body are printed smaller, in
// proportion, so that each fits on a page with room for a line's descent.
void fitPictures(QTextDocument& doc, QSizeF body) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  QTextObjectInterface* images = layout->handlerForObject(QTextFormat::ImageObject);
  if (!images) return;
  const double room =
      body.height() - QFontMetricsF(doc.defaultFont(), layout->paintDevice()).descent() * 2;
  std::vector<std::pair<int, QTextImageFormat>> changes;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.charFormat().isImageFormat()) continue;
      for (int i = 0; i < frag.length(); ++i) {
        const int pos = frag.position() + i;
        QTextImageFormat f = frag.charFormat().toImageFormat();
        const QSizeF printed = images->intrinsicSize(&doc, pos, f);
        if (printed.isEmpty()) continue;
        // A pixel to spare: a picture exactly as wide as the line does not fit on it.
        const double k = std::min((body.width() - 1) / printed.width(), room / printed.height());
        if (k >= 1) continue;
        // The size in the document's units: the format's, else the picture's own.
        QSizeF own(f.width(), f.height());
        if (own.width() <= 0 || own.height() <= 0) {
          const QSizeF image =
              doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>().size();
          if (image.isEmpty()) continue;
          if (own.width() <= 0 && own.height() <= 0) own = image;
          else if (own.width() <= 0) own.setWidth(own.height() * image.width() / image.height());
          else own.setHeight(own.width() * image.height() / image.width());
        }
        f.setWidth(own.width() * k);
        f.setHeight(own.height() * k);
        changes.emplace_back(pos, f);
      }
    }
  for (const auto& [pos, f] : changes) {
    QTextCursor c(&doc);
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    c.setCharFormat(f);
  }
}

}  // namespace

int PrintRichText(const QTextDocument& document, QPrinter& printer, double left, double top,
                  double right, double bottom) {
  // Coordinates from the paper's corner while this job runs.
  struct FullPage {
    QPrinter& p;
    bool was = p.fullPage();
    explicit FullPage(QPrinter& printer) : p(printer) { p.setFullPage(true); }
    ~FullPage() { p.setFullPage(was); }
  } fullPage(printer);
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const double dpiX = printer.resolution(), dpiY = printer.resolution();
  const QRectF body(QPointF(left / kTwipsPerInch * dpiX, top / kTwipsPerInch * dpiY),
                    QPointF(paper.width() - right / kTwipsPerInch * dpiX,
                            paper.height() - bottom / kTwipsPerInch * dpiY));
  // Less than a tenth of an inch either way holds no line of text.
  if (body.width() < dpiX / 10 || body.height() < dpiY / 10) {
    MsgBox(QStringLiteral("The margins leave no room on the page."), vbExclamation);
    return 0;
  }

  // Lay the document out again for the printer, one page per body height.
  std::unique_ptr<QTextDocument> doc(document.clone());
  // A long paragraph prints as the one it is, wrapped where the page ends.
  textblocks::joinParagraphs(doc.get(), textblocks::Breaks::AfterSpaces);
  doc->setDefaultFont(document.defaultFont());
  doc->documentLayout()->setPaintDevice(&printer);
  doc->setDocumentMargin(0);
  doc->setPageSize(body.size());
  fitPictures(*doc, body.size());
  const int pages = doc->pageCount();

  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  QAbstractTextDocumentLayout::PaintContext ctx;
  ctx.palette.setColor(QPalette::Text, Qt::black);
  int printed = 0;
  for (int page = 0; page < pages; ++page) {
    if (page > 0 && !printer.newPage()) break;
    ++printed;
    const QRectF view(0, page * body.height(), body.width(), body.height());
    painter.save();
    painter.translate(body.left(), body.top() - view.top());
    painter.setClipRect(view);
    // Lines never straddle a page break; a line that only touches this
    // page's edge belongs to the neighbouring page.
    ctx.clip = view.adjusted(0, 0.5, 0, -0.5);
    doc->documentLayout()->draw(&painter, ctx);
    painter.restore();
  }
  painter.end();
  return printed;
}

}  // namespace notepad_print
