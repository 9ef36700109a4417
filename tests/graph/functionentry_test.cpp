// Function entry: key sequences against the fields, the power contraction,
// the fraction context and its mirror into the Evaluator window.
#include "graph/functionentry.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using F = FunctionEntry;

// Keys as the user types them: digits, "K", "+-*/().", "^" (power key),
// "C" (Clear), "[name]" (a name from the Functions list).
void type(FunctionEntry& e, const std::string& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    const char c = keys[i];
    if (c == '^') e.cmdStepen_Click();
    else if (c == 'C') e.cmdbrisi_Click();
    else if (c == '[') {
      const size_t end = keys.find(']', i);
      // The bracketed name runs from just after "[" to the next "]": for "K^[Sin](K)" with i at 2,
      // end is 6 and the substring from 3 of length 3 is "Sin".
      e.C1_Click(QString::fromStdString(keys.substr(i + 1, end - i - 1)));
      // Leaving i on the closing bracket lets the loop's ++i resume at the key after it.
      i = end;
    } else {
      // Each of the 18 key captions is compared with the character, so a character that matches no
      // caption presses nothing.
      for (int k = 0; k < 18; ++k)
        if (FunctionEntry::Caption(k) == QChar::fromLatin1(c)) e.cmdSymbol_Click(k);
    }
  }
}

TEST(FunctionEntry, StartValues) {
  FunctionEntry e;
  // A fresh entry targets Y, holds "K" as the X formula, "1" in txtY3 and txtImenilac, and the
  // flag "OK"; every other field is empty.
  const std::map<F::Field, QString> start = {
      {F::txtY, ""},      {F::txtX, "K"},        {F::txtYs, ""},      {F::txtY2, ""},
      {F::txtY3, "1"},    {F::txtImenilac, "1"}, {F::lblY3, "OK"},    {F::lblxy, "Y"},
      {F::lblstepen, ""}, {F::lblZagrada, ""},   {F::lblImenilac, ""}};
  // Streaming the field f names which entry of the map failed.
  for (const auto& [f, v] : start) EXPECT_EQ(e.get(f), v) << f;
}

// The keys K ^ ( 1 / 3 ) typed into the Y field, row by row.
TEST(FunctionEntry, TypingAFractionalPower) {
  FunctionEntry e;
  // The rows are successive states of one entry, so their order matters: each row expects the
  // fields after its key is added to all the keys above it.
  const struct {
    char key;
    const char *y, *stepen, *zagrada, *imenilac, *y3flag, *y2, *y3, *im, *ys;
  } rows[] = {
      {'K', "K", "", "", "", "OK", "", "1", "1", "K"},
      {'^', "K^", "DA", "", "Ime", "OK", "", "1", "1", "K^"},
      {'(', "K^(", "DA", "DA", "Ime", "OK", "K^(", "K^(", "K^(", "K^("},
      {'1', "K^(1", "DA", "DA", "Ime", "OK", "K^(1", "K^(1", "K^(1", "K^(1"},
      {'/', "K^(1/", "DA", "DA", "", "OK", "K^(1/", "K^(1/", "K^(1", "K^(1/"},
      {'3', "K^(1/3", "DA", "DA", "", "OK", "K^(1/3", "K^(1/3", "K^(1", "K^(1/3"},
      {')', "K^(1/3)", "", "", "", "OK", "K^(1/3", "K^(1/3", "K^(1", "CbrK"},
  };
  // From "(" on, txtY2, txtY3 and txtImenilac follow the Y text; "/" clears lblImenilac, so
  // txtImenilac stays at "K^(1"; ")" clears both markers and txtYs takes the contracted "CbrK".
  for (const auto& r : rows) {
    type(e, std::string(1, r.key));
    const std::string at = std::string("after ") + r.key;
    EXPECT_EQ(e.get(F::txtY), r.y) << at;
    EXPECT_EQ(e.get(F::lblstepen), r.stepen) << at;
    EXPECT_EQ(e.get(F::lblZagrada), r.zagrada) << at;
    EXPECT_EQ(e.get(F::lblImenilac), r.imenilac) << at;
    EXPECT_EQ(e.get(F::lblY3), r.y3flag) << at;
    EXPECT_EQ(e.get(F::txtY2), r.y2) << at;
    EXPECT_EQ(e.get(F::txtY3), r.y3) << at;
    EXPECT_EQ(e.get(F::txtImenilac), r.im) << at;
    EXPECT_EQ(e.get(F::txtYs), r.ys) << at;
  }
}

TEST(FunctionEntry, KeySequences) {
  const struct {
    const char* keys;
    const char *y, *ys, *y2, *y3, *im, *y3flag;
  } cases[] = {
      {"K^(2)", "K^(2)", "K^(2)", "K^(2", "K^(2", "K^(2", "OK"},  // equal: inactive
      {"K^2", "K^2", "BinK", "", "1", "1", "OK"},                 // no bracket: no context
      {"K^25", "K^25", "K^25", "", "1", "1", "OK"},
      {"2*K/3", "2*K/3", "2*K/3", "", "1", "1", "OK"},             // "/" without a power
      {"K^[Sin](K)", "K^Sin(K)", "K^Sin(K)", "", "1", "1", "OK"},  // the name resets the power
      {"K^(1/3)+1/K", "K^(1/3)+1/K", "CbrK+1/K", "K^(1/3", "K^(1/3", "K^(1", "OK"},
      {"K^(1/3)C", "", "", "", "1", "1", "OK"},
      {"C", "", "", "", "1", "1", "OK"},  // Clear on an empty field
      {"K^3+K^2", "K^3+K^2", "CubK+BinK", "", "1", "1", "OK"},
  };
  for (const auto& c : cases) {
    // Every case starts from a fresh entry, so no sequence inherits markers or fields from
    // another.
    FunctionEntry e;
    type(e, c.keys);
    EXPECT_EQ(e.get(F::txtY), c.y) << c.keys;
    EXPECT_EQ(e.get(F::txtYs), c.ys) << c.keys;
    EXPECT_EQ(e.get(F::txtY2), c.y2) << c.keys;
    EXPECT_EQ(e.get(F::txtY3), c.y3) << c.keys;
    EXPECT_EQ(e.get(F::txtImenilac), c.im) << c.keys;
    EXPECT_EQ(e.get(F::lblY3), c.y3flag) << c.keys;
  }
}

TEST(FunctionEntry, KeysGoInAtTheCaretOrOverTheSelection) {
  FunctionEntry e;
  type(e, "K+K");
  // A length of 0 places the caret after "K", so the "2" lands between the K and the "+".
  e.setSelection(F::txtY, 1, 0);
  type(e, "2");
  EXPECT_EQ(e.get(F::txtY), "K2+K");
  // The text is "K2+K" by now, so this selects "K2", and the name replaces it.
  e.setSelection(F::txtY, 0, 2);
  e.C1_Click("Sin");
  EXPECT_EQ(e.get(F::txtY), "Sin+K");
  // The caret ends just after the inserted three-letter name.
  EXPECT_EQ(e.selection(F::txtY).start, 3);
}

TEST(FunctionEntry, XTarget) {
  FunctionEntry e;
  type(e, "K^(1/3)");
  // false moves the target to the X formula, as the changed label shows.
  e.optAlign(false);
  EXPECT_EQ(e.get(F::lblxy), "X");
  // Emptying the flag first lets the test see that a power key typed into X leaves it empty.
  e.set(F::lblY3, "");
  // Clear empties only txtX here, so the Y text and its contracted txtYs stay as they were.
  type(e, "C^");  // Clear empties only txtX; the power key writes "^" there
  EXPECT_EQ(e.get(F::txtX), "^");
  EXPECT_EQ(e.get(F::txtY), "K^(1/3)");
  EXPECT_EQ(e.get(F::txtYs), "CbrK");
  EXPECT_EQ(e.get(F::lblY3), "") << "the power key sets the flag only for Y";
  EXPECT_EQ(e.get(F::lblstepen), "DA");
  EXPECT_EQ(e.get(F::lblImenilac), "Ime");
  type(e, "C");
  // Switching back to Y writes "K" into the X formula when it is empty.
  e.optAlign(true);  // an empty X formula becomes "K"
  EXPECT_EQ(e.get(F::lblxy), "Y");
  EXPECT_EQ(e.get(F::txtX), "K");
}

TEST(FunctionEntry, ChangeStepsRunOnlyOnChangesAndMirrorTheContext) {
  FunctionEntry e;
  std::vector<std::pair<F::Field, QString>> mirrored;
  // The hook records each field a change step writes, with its text, in the order written.
  e.mirror = [&](F::Field f, const QString& t) { mirrored.emplace_back(f, t); };
  type(e, "K^(");
  const std::vector<std::pair<F::Field, QString>> expected = {
      {F::lblImenilac, "Ime"}, {F::txtY3, "K^("}, {F::txtImenilac, "K^("}, {F::txtY2, "K^("}};
  EXPECT_EQ(mirrored, expected);
  mirrored.clear();
  // Writing the text a field already holds runs no step, so nothing is recorded.
  e.set(F::txtY3, "K^(");  // the same text: nothing runs
  EXPECT_TRUE(mirrored.empty());
  // A write from elsewhere runs the same steps: the recent items and examples.
  e.set(F::lblY3, "");
  // The flag is empty, so the write to txtY2 leaves txtY3 empty; txtImenilac keeps following the Y
  // text, not this value.
  e.set(F::txtY2, "K^(1/5");
  EXPECT_EQ(e.get(F::txtY3), "") << "the flag is not OK";
  EXPECT_EQ(e.get(F::txtImenilac), "K^(") << "follows the Y text";
}

TEST(FunctionEntry, Contraction) {
  const struct {
    const char *in, *out;
  } cases[] = {
      {"K^3", "CubK"},
      {"K^2", "BinK"},
      {"K^(2/3)", "NilK"},
      {"K^(1/3)", "CbrK"},
      {"K^4", "QvdK"},
      {"K^5", "PntK"},
      {"K^(1/5)", "PbrK"},
      {"2*K^2+K^3", "2*BinK+CubK"},
      {"SinK^3", "SinK^3"},
      {"K^25", "K^25"},
      {"K^2.5", "K^2.5"},
      {"K^20", "K^20"},
      {"k^3", "k^3"},
      {"(K^2)", "(BinK)"},
      {"K^(1/3)^2", "CbrK^2"},
      {"K^4K^2", "QvdKBinK"},
      {"", ""},
  };
  // Only the listed forms of capital K are contracted; a longer or decimal exponent, a lowercase k
  // and a power of a named function stay as typed.
  for (const auto& c : cases) EXPECT_EQ(ContractPowers(c.in), c.out) << c.in;
}

TEST(FunctionEntry, Keys) {
  const struct {
    int key;
    bool keypad;
    EntryKey::Kind kind;
    int index;
  } cases[] = {
      {Qt::Key_0, false, EntryKey::Symbol, 0},
      {Qt::Key_7, true, EntryKey::Symbol, 7},
      {Qt::Key_Asterisk, true, EntryKey::Symbol, 13},
      {Qt::Key_Plus, true, EntryKey::Symbol, 11},
      {Qt::Key_Minus, true, EntryKey::Symbol, 12},
      {Qt::Key_Slash, true, EntryKey::Symbol, 14},
      {Qt::Key_Period, true, EntryKey::Symbol, 16},
      {Qt::Key_Comma, true, EntryKey::Draw, -1},
      {Qt::Key_K, false, EntryKey::Symbol, 10},
      {Qt::Key_J, false, EntryKey::Symbol, 15},
      {Qt::Key_L, false, EntryKey::Symbol, 17},
      {Qt::Key_P, false, EntryKey::Power, -1},
      {Qt::Key_T, false, EntryKey::Tangent, -1},
      {Qt::Key_Return, false, EntryKey::Draw, -1},
      {Qt::Key_Enter, true, EntryKey::Draw, -1},
      {Qt::Key_Delete, false, EntryKey::Clear, -1},
      {Qt::Key_Left, false, EntryKey::CaretRight, -1},
      {Qt::Key_Up, false, EntryKey::CaretRight, -1},
      {Qt::Key_Plus, false, EntryKey::None, -1},
      {Qt::Key_Period, false, EntryKey::None, -1},
      {Qt::Key_A, false, EntryKey::None, -1},
  };
  for (const auto& c : cases) {
    const EntryKey k = EntryKeyAction(c.key, c.keypad);
    // The key code is printed in hex to tell failing rows apart.
    EXPECT_EQ(k.kind, c.kind) << std::hex << c.key;
    // The index is checked only for Symbol keys, since the other kinds carry -1 in the table.
    if (c.kind == EntryKey::Symbol) { EXPECT_EQ(k.index, c.index) << std::hex << c.key; }
  }
}

}  // namespace
