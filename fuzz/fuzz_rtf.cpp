// Any bytes: the RTF reader returns, with an empty document and a message when
// it fails, and whatever document it read is written and read back to the
// same text, and written again to the same bytes.
#include "platform/rtf.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Fonts and pictures need the GUI side of Qt, without a screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QTextDocument doc;
  QString error;
  if (!rtf::read(bytes, &doc, &error)) {
    if (error.isEmpty() || !doc.isEmpty()) std::abort();
    return 0;
  }
  if (!error.isEmpty()) std::abort();

  const QByteArray written = rtf::write(&doc);
  QTextDocument back;
  if (!rtf::read(written, &back, &error)) std::abort();
  if (back.toPlainText() != doc.toPlainText()) std::abort();
  if (rtf::write(&back) != written) std::abort();
  return 0;
}
