/*
 * Gives each window test its own temporary folder for the program path, settings and instance
 * lock, counts program ends instead of ending, and makes any unanswered file, font, colour or
 * printer dialog fail the test; TearDown resets the forms and undoes each hook. The helpers build
 * long formulas, paste through the clipboard with Ctrl+V, and count the columns of dark pixels in
 * a box's grabbed picture.
 */
#include "testsupport.h"

#include "common/runtime.h"
#include "platform/application.h"
#include "platform/commondialog.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "shell/program.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

void WindowTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  App::setPathForTesting(dir_.path());
  settings::setFileForTesting(dir_.filePath(QStringLiteral("settings.ini")));
  App::setInstanceLockPathForTesting(dir_.filePath(QStringLiteral("instance.lock")));
  App::setEndHandler([this] { ++ends_; });
  App::clearEndGuards();
  rt::setDecimalSign(QChar());
  // A real dialog would wait for a user that never comes: a test that meets
  // one it did not answer fails and the dialog counts as cancelled.
  CommonDialog::setPresenter([](CommonDialog&, CommonDialog::Kind) {
    ADD_FAILURE() << "a file, font or colour dialog that the test did not answer";
    return false;
  });
  printer::setDialogHook([](QPrinter&, printer::Dialog) {
    ADD_FAILURE() << "a printer dialog that the test did not answer";
    return false;
  });
  // Forms left by an earlier test are dropped before the program is installed against this test's
  // folder and hooks.
  Forms::resetAll();
  program::install();
}

void WindowTest::TearDown() {
  Forms::resetAll();
  CommonDialog::setPresenter(nullptr);
  printer::setDialogHook(nullptr);
  App::setEndHandler(nullptr);
  App::clearEndGuards();
  App::setInstanceLockPathForTesting(QString());
  App::setPathForTesting(QString());
  App::setExeDirForTesting(QString());
  settings::setFileForTesting(QString());
}

QString LongSum(const QString& variable) {
  QString f = variable;
  for (int i = 1; i < 20001; ++i) f += QLatin1Char('+') + variable;
  return f;
}

QString LongFormula(qsizetype n, const QString& variable) {
  // Starting with one or two characters to match the parity of n lets each two-character step land
  // exactly on n for a one-character variable: n = 4 with K gives -K, then -K+K; n = 5 gives K,
  // K+K, K+K+K.
  QString f = n % 2 ? variable : QLatin1Char('-') + variable;
  f.reserve(n);
  while (f.size() < n) f += QLatin1Char('+') + variable;
  return f;
}

void Paste(QLineEdit* box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  // Selecting all first makes the paste replace the box's text instead of inserting it at the
  // caret.
  box->selectAll();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

int InkColumnsShown(QWidget* box) {
  const QRect r = box->contentsRect().adjusted(3, 4, -3, -4);
  const QPoint at = box->mapTo(box->window(), r.topLeft());
  const QImage shown =
      box->screen()
          ->grabWindow(box->window()->winId(), at.x(), at.y(), r.width(), r.height())
          .toImage();
  int columns = 0;
  for (int x = 0; x < shown.width(); ++x) {
    int y = 0;
    while (y < shown.height() && qGray(shown.pixel(x, y)) >= 128) ++y;
    columns += y < shown.height();
  }
  return columns;
}
