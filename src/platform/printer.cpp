#include "platform/printer.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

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
  dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  return dlg.exec() == QDialog::Accepted;
}

DialogHook setDialogHook(DialogHook h) {
  DialogHook prev = std::move(hook());
  hook() = std::move(h);
  return prev;
}

}  // namespace printer
