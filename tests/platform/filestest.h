// Fixture of the file service's tests: a temporary folder, message boxes
// answered and recorded, the service's test hooks ended after each test.
#pragma once

#include "platform/files.h"
#include "platform/msgbox.h"

#include "msgboxanswerer.h"
#include "notwritten.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

class FilesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    files::setWriteCheckForTesting(nullptr);
    files::setStepHookForTesting(nullptr);
    files::setWriteObserverForTesting(nullptr);
  }

  QString file(const QString& name) const { return dir_.filePath(name); }
  static void put(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  static QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  static struct stat statOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
  }
  // The names in the folder, sorted.
  QStringList names() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
  }
  // The one message shown: the file could not be written, and why.
  void expectToldNotWritten(const QString& path, int error) {
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt, NotWrittenMessage(path, error));
    EXPECT_EQ(boxes_.last().icon(), vbExclamation);
    boxes_.clear();
  }

  QTemporaryDir dir_;
  MsgBoxAnswerer boxes_;
};
