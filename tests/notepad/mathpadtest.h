// Fixture for the notepad's window tests: the notepad loaded, its dialogs
// answered from a queue (an empty queue cancels), files in a temporary folder.
#pragma once

#include "notepad/mathpad.h"
#include "platform/commondialog.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTextEdit>

#include <deque>
#include <functional>

class MathPadTest : public WindowTest {
 protected:
  struct Seen {
    CommonDialog::Kind kind;
    QString title;
    int filterIndex;
  };

  void SetUp() override {
    WindowTest::SetUp();
    CommonDialog::setPresenter([this](CommonDialog& d, CommonDialog::Kind k) {
      seen_.push_back({k, d.DialogTitle, d.FilterIndex});
      if (answers_.empty()) return false;
      auto a = std::move(answers_.front());
      answers_.pop_front();
      return a(d);
    });
  }
  void TearDown() override {
    CommonDialog::setPresenter(nullptr);
    WindowTest::TearDown();
  }

  MathPad& pad() { return Forms::get<MathPad>(); }
  QTextEdit* rt1() { return pad().rt1; }

  // Queued dialog answers.
  void answerFile(const QString& path) {
    answers_.push_back([path](CommonDialog& d) {
      d.FileName = path;
      return true;
    });
  }
  void answerCancel() {
    answers_.push_back([](CommonDialog&) { return false; });
  }
  void answerFont(const QFont& f, const QColor& c) {
    answers_.push_back([f, c](CommonDialog& d) {
      d.Font = f;
      d.Color = c;
      return true;
    });
  }
  void answerColor(const QColor& c) {
    answers_.push_back([c](CommonDialog& d) {
      d.Color = c;
      return true;
    });
  }

  QString file(const QString& name) const { return dir_.filePath(name); }
  static QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  // A path that can never be written: its folder is a file.
  QString unwritable() {
    writeFile(file(QStringLiteral("blocker")), "x");
    return file(QStringLiteral("blocker/notes.txt"));
  }
  // Types into the document as the user would.
  void type(const QString& text) { rt1()->insertPlainText(text); }

  std::deque<std::function<bool(CommonDialog&)>> answers_;
  std::vector<Seen> seen_;
};
