#include "testsupport.h"

#include "common/runtime.h"
#include "notepad/commondialog.h"
#include "platform/printer.h"
#include "platform/application.h"
#include "platform/settings.h"

#include <QCoreApplication>

MsgBoxAnswerer::MsgBoxAnswerer() {
  prev_ = msgbox::setPresenter([this](const MsgBoxRequest& r) {
    shown_.push_back(r);
    if (answers_.empty()) return r.defaultAnswer();
    const int a = answers_.front();
    answers_.pop_front();
    return a;
  });
  prevInput_ = msgbox::setInputPresenter([this](const InputBoxRequest& r) {
    if (inputs_.empty()) return r.defaultText;
    QString s = inputs_.front();
    inputs_.pop_front();
    return s;
  });
}

MsgBoxAnswerer::~MsgBoxAnswerer() {
  msgbox::setPresenter(prev_);
  msgbox::setInputPresenter(prevInput_);
}

const MsgBoxRequest& MsgBoxAnswerer::last() const {
  static const MsgBoxRequest none{QStringLiteral("<no message box>"), 0, QString()};
  EXPECT_FALSE(shown_.empty()) << "no message box was shown";
  return shown_.empty() ? none : shown_.back();
}

void WindowTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  App::setPathForTesting(dir_.path());
  settings::setFileForTesting(dir_.filePath(QStringLiteral("settings.ini")));
  App::setInstanceLockPathForTesting(dir_.filePath(QStringLiteral("instance.lock")));
  App::setEndHandler([this] { ++ends_; });
  App::setEndGuard(nullptr);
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
  Forms::resetAll();
}

void WindowTest::TearDown() {
  Forms::resetAll();
  CommonDialog::setPresenter(nullptr);
  printer::setDialogHook(nullptr);
  App::setEndHandler(nullptr);
  App::setEndGuard(nullptr);
  App::setInstanceLockPathForTesting(QString());
  App::setPathForTesting(QString());
  settings::setFileForTesting(QString());
}
