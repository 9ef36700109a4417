// A writer of its own for the file service's tests, run as a second process:
//   orvalis_test_writer write|append|hold <file> <text> [nobody]
// write and append write the text through the service; hold writes it too,
// but once the data is in its temporary file it prints that file's name and
// waits for a line on its input before the temporary takes the file's place.
// With "nobody" it first becomes the user nobody (exit 77 when it cannot).
// Exit 0: written; 1: not written, the message shown on its output.
#include "platform/files.h"
#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QFile>

#include <grp.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  if (argc > 4 && std::strcmp(argv[4], "nobody") == 0) {
    constexpr unsigned kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 77;
  }
  QCoreApplication app(argc, argv);
  const std::string mode = argv[1];
  const QString path = QString::fromLocal8Bit(argv[2]);
  const QByteArray text(argv[3]);
  msgbox::setPresenter([](const MsgBoxRequest& r) {
    std::printf("%s\n", r.prompt.toLocal8Bit().constData());
    std::fflush(stdout);
    return int(vbOK);
  });
  if (mode == "hold") {
    files::setStepHookForTesting([](files::Step step, const QString& file) {
      if (step != files::Step::Synced) return;
      std::printf("%s\n", QFile::encodeName(file).constData());
      std::fflush(stdout);
      std::string line;
      std::getline(std::cin, line);
    });
  }
  const bool written = mode == "append" ? files::Append(path, text) : files::WriteAll(path, text);
  return written ? 0 : 1;
}
