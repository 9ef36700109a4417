// The About box: a borderless modal box whose credit text scrolls upwards in
// its picture area. It closes itself at the first tick of its one-second
// timer, or earlier on a click.
#pragma once

#include "shell/forms.h"

#include <QRect>

class QEventLoop;
class QTimer;

class frmAbout : public Form {
  Q_OBJECT

 public:
  frmAbout();

  // Shows the box modally (a fresh instance each time) and returns once it is unloaded.
  static void ShowModal();

  void Form_Load() override;
  void Form_Unload(bool& Cancel) override;

  // The credit text: ten lines, centred and word-wrapped.
  static QString creditText();

  QWidget* picScroll = nullptr;
  QTimer* Timer1 = nullptr;
  // Set when the scrolling must end.
  bool StopScrolling = false;

  // Where the credit text stands in picScroll (pixels); its top starts just
  // below the visible area and moves up one pixel a frame.
  QRect textRect() const { return textRect_; }

  void Timer1_Timer();
  void Form_Click();
  void picScroll_Click();

 protected:
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Measures the text and starts the frames.
  void ScrollText();
  // One frame: move the text up one pixel, wrapping round, and redraw.
  void scrollFrame();
  void paintBackground(QWidget* target);

  QTimer* frameTimer_ = nullptr;
  QRect textRect_;
  int textHeight_ = 0;
  bool scrolling_ = false;
  QEventLoop* modalLoop_ = nullptr;
};
