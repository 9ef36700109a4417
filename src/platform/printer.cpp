/*
 * Keeps one high-resolution QPrinter for the whole run, created on first use and deleted by a Qt
 * post routine. The dialogs go through a hook when one is set. Print sends output meant for a file
 * into a temporary folder first, and then copies the pages through the file service.
 */
#include "platform/printer.h"

#include "platform/files.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

namespace printer {

namespace {
QPrinter* g_printer = nullptr;
DialogHook& hook() {
  static DialogHook h;
  return h;
}
}  // namespace

QPrinter& Printer() {
  if (!g_printer) {
    g_printer = new QPrinter(QPrinter::HighResolution);
    qAddPostRoutine([] {
      delete g_printer;
      g_printer = nullptr;
    });
  }
  return *g_printer;
}

bool ShowDialog(Dialog kind, QWidget* parent) {
  QPrinter& p = Printer();
  if (hook()) return hook()(p, kind);
  if (kind == Dialog::Setup) {
    QPageSetupDialog dlg(&p, parent);
    return dlg.exec() == QDialog::Accepted;
  }
  QPrintDialog dlg(&p, parent);
  // Only whole-document printing is offered.
  dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  return dlg.exec() == QDialog::Accepted;
}

bool Print(const std::function<bool(QPrinter&)>& paint) {
  QPrinter& p = Printer();
  const QString file = p.outputFileName();
  if (file.isEmpty()) return paint(p);
  // The folder and the pages in it are removed when folder goes out of scope.
  const QTemporaryDir folder;
  if (!folder.isValid()) {
    files::TellNotWritten(file, folder.errorString());
    return false;
  }
  const QString pages = folder.filePath(QStringLiteral("pages.pdf"));
  p.setOutputFileName(pages);
  const bool painted = paint(p);
  // The user's file name is put back whether or not painting worked, so it holds for the next
  // print.
  p.setOutputFileName(file);
  if (!painted) return false;
  const std::optional<QByteArray> bytes = files::ReadAll(pages);
  return bytes && files::WriteAll(file, *bytes);
}

DialogHook setDialogHook(DialogHook h) {
  DialogHook prev = std::move(hook());
  hook() = std::move(h);
  return prev;
}

}  // namespace printer
