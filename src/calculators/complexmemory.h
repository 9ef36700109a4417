// The complex calculator's result and memory rules, without the window: the
// last result rounded as the replace and store commands take it, and the one
// memory with the result line it was stored from.
#pragma once

#include <QString>

#include <optional>

// A result as the replace and store commands take it: the texts of the result
// boxes read as numbers and rounded to 5 decimals; none when either text is
// not a number (nothing was computed yet).
struct ComplexResult {
  double re = 0, im = 0;
};
std::optional<ComplexResult> RoundedResult(const QString& realText, const QString& imaginaryText);

class ComplexMemory {
 public:
  // What storing did. Zero is never stored (a recall could not tell it from
  // an empty memory), and neither is an empty result line.
  enum class Store {
    Stored,      // the memory holds the result
    NullResult,  // the line is empty or zero, or both parts round to 0
    NoResult,    // a result box holds no number
  };

  // Stores the result shown as `line`, from the texts of the result boxes.
  // Anything but Stored leaves the memory as it was.
  Store store(const QString& line, const QString& realText, const QString& imaginaryText);
  void clear();

  // True when nothing is stored: a recall tells "Memory is empty.".
  bool isEmpty() const { return indicator_.isEmpty(); }
  // The memory indicator's text: the stored line, empty when cleared.
  const QString& indicator() const { return indicator_; }
  // The memory as recalled into an echo: the stored line ("0" after a clear).
  const QString& text() const { return text_; }
  // The stored parts as the number texts a recall puts into the boxes.
  const QString& realText() const { return re_; }
  const QString& imaginaryText() const { return im_; }

 private:
  QString indicator_;
  QString text_;
  QString re_, im_;
};
