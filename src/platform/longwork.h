// Long work of a window (a table of many rows, a scan of a wide range) run in
// short slices on the event loop, so the program stays live: while it runs
// the busy cursor shows over every window, and Esc pressed anywhere in the
// program stops it. A run that was stopped ends its text with one line that
// says so (kStoppedLine), so that it reads neither as a failure nor as a
// result.
//
//   work_ = new LongWork(this, [this] { return model.walk(20ms); },   // more to do?
//                        [this] { model.stop(); }, [this] { showResult(); });
//   work_->start();
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

inline const QString kStoppedLine = QStringLiteral("Stopped by the user (Esc).");

class LongWork : public QObject {
  Q_OBJECT

 public:
  // slice runs one slice and returns whether work remains; stop asks the work
  // to end before its next step (the next slice then ends it); done runs once,
  // after the last slice.
  LongWork(QObject* parent, std::function<bool()> slice, std::function<void()> stop,
           std::function<void()> done);
  ~LongWork() override;

  void start();
  bool running() const { return running_; }
  // Runs the remaining slices at once, then done (tests).
  void finishNow();
  // Ends a run without done (its window goes away).
  void abandon();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void runSlice();
  void setRunning(bool on);

  std::function<bool()> slice_;
  std::function<void()> stop_, done_;
  QTimer* timer_;
  bool running_ = false;
};
