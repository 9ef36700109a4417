// Graph Mode's function entry: the Y and X formula fields, the working copy of
// the Y formula with its powers of K contracted, the keypad's markers and the
// exponent-fraction context that a bracketed power leaves behind.
//
// Every field is a text. Writing a field that changes runs its change step at
// once, to its end, before the writer goes on (a write inside a change step
// nests); writing the text a field already holds runs nothing.
//
//   FunctionEntry e;
//   e.cmdSymbol_Click(10);   // "K"
//   e.cmdStepen_Click();     // "^"
//   e.cmdSymbol_Click(3);    // "3"
//   e.get(FunctionEntry::txtYs);   // "CubK"
#pragma once

#include <QString>
#include <array>
#include <functional>

class FunctionEntry {
 public:
  enum Field {
    txtY,         // the Y formula as the user sees it
    txtX,         // the X formula ("K" for y = f(K))
    txtYs,        // the working copy of txtY that is drawn
    txtY2,        // the exponent-fraction context: the Y text while a power is typed,
    txtY3,        //   its copy while lblY3 reads "OK",
    txtImenilac,  //   the Y text up to the numerator,
    lblY3,        //   the flag "OK"
    lblxy,        // the target: "Y" or "X"
    lblstepen,    // power marker: "", "DA" after "^", "Stop" after ")"
    lblZagrada,   // "DA" when "(" came right after "^"
    lblImenilac,  // "Ime" while txtImenilac follows the Y text
    kFieldCount
  };

  FunctionEntry();

  const QString& get(Field f) const { return fields_[f]; }
  // Writes a field and runs its change step when the text changes.
  void set(Field f, const QString& text);

  // Called after every change of a field (the window shows it).
  std::function<void(Field, const QString&)> changed;
  // Writes a field of the Evaluator window's copy of the context (txtY2,
  // txtY3, txtImenilac, lblY3, lblImenilac).
  std::function<void(Field, const QString&)> mirror;

  // Caret and selection of the two formula fields; a write puts the caret at
  // the end of the text.
  struct Selection {
    int start = 0;
    int length = 0;
  };
  Selection selection(Field f) const { return f == txtX ? selX_ : selY_; }
  void setSelection(Field f, int start, int length);

  // The field keys write into: txtY while lblxy reads "Y", else txtX.
  Field target() const;

  // Keypad key Index (0 to 17): its state step, then its caption written
  // into the target.
  void cmdSymbol_Click(int index);
  // The power key "^".
  void cmdStepen_Click();
  // A name from the Functions list, written into the target.
  void C1_Click(const QString& name);
  // Clears the target field.
  void cmdbrisi_Click();
  // The target options: true selects Y (an empty X formula becomes "K"),
  // false selects X.
  void optAlign(bool y);

  // Caption of keypad key Index.
  static QString Caption(int index);

 private:
  void write(const QString& text);  // at the caret of the target
  void changeStep(Field f);
  void txtYsChange();
  void fractionStep();

  std::array<QString, kFieldCount> fields_;
  Selection selY_, selX_;
};

// The powers of K in a Y formula written as the evaluator's power functions
// ("K^3" becomes "CubK"), in the order K^3, K^2, K^(2/3), K^(1/3), K^4, K^5,
// K^(1/5). Only a whole "K^n" is contracted: not after a letter ("SinK^3"
// stays) and not with a digit or "." after n ("K^25", "K^2.5" stay).
QString ContractPowers(const QString& formula);

// What a key does in the formula fields.
struct EntryKey {
  enum Kind { None, Symbol, Power, Tangent, Draw, Clear, CaretRight } kind = None;
  int index = -1;  // the keypad key of a Symbol
};
// qtKey: the Qt key code; keypad: the key is on the numeric keypad.
EntryKey EntryKeyAction(int qtKey, bool keypad);
