#include "notepad/printrichtext.h"

#include "platform/msgbox.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace notepad_print {

int PrintRichText(const QTextDocument& document, QPrinter& printer, double left, double top, double right,
                  double bottom) {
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
  doc->setDefaultFont(document.defaultFont());
  doc->documentLayout()->setPaintDevice(&printer);
  doc->setDocumentMargin(0);
  doc->setPageSize(body.size());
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
