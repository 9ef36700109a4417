/*
 * Keeps Graph Mode's function entry as an array of texts driven by keypad clicks. Every write goes
 * through set, which stores the text, moves a formula field's caret to its end, reports to changed
 * and runs changeStep. That step copies txtY into txtYs and contracts its powers, and the power
 * markers then decide whether txtY2, and through it txtY3 and txtImenilac, follow the Y text. The
 * click handlers set their markers before or after their write on purpose, because the cascade the
 * write starts reads and clears the markers.
 */
#include "graph/functionentry.h"

#include <Qt>
#include <algorithm>

namespace {
const QString kDA = QStringLiteral("DA");
const QString kOK = QStringLiteral("OK");
const QString kIme = QStringLiteral("Ime");
}  // namespace

// The fields are written directly, so neither changed nor mirror is called and no change step
// runs. selX_ starts after the "K".
FunctionEntry::FunctionEntry() {
  fields_[txtY3] = QStringLiteral("1");
  fields_[txtImenilac] = QStringLiteral("1");
  fields_[lblY3] = kOK;
  fields_[lblxy] = QStringLiteral("Y");
  fields_[txtX] = QStringLiteral("K");
  selX_.start = 1;
}

void FunctionEntry::set(Field f, const QString& text) {
  // Equal text returns before the callbacks. This is also what ends the nested txtYs write once
  // its contraction changes nothing.
  if (fields_[f] == text) return;
  fields_[f] = text;
  if (f == txtY) selY_ = {int(text.size()), 0};
  if (f == txtX) selX_ = {int(text.size()), 0};
  if (changed) changed(f, text);
  changeStep(f);
}

void FunctionEntry::setSelection(Field f, int start, int length) {
  const int size = int(fields_[f].size());
  start = std::clamp(start, 0, size);
  // For example, on "K^3" (size 3), a start of 5 and a length of 2 become 3 and 0.
  length = std::clamp(length, 0, size - start);
  (f == txtX ? selX_ : selY_) = {start, length};
}

FunctionEntry::Field FunctionEntry::target() const {
  return fields_[lblxy] == QLatin1String("Y") ? txtY : txtX;
}

void FunctionEntry::changeStep(Field f) {
  switch (f) {
    case txtY: set(txtYs, fields_[txtY]); break;
    case txtYs: txtYsChange(); break;
    case txtY2: fractionStep(); break;
    case txtY3:
    case txtImenilac:
    case lblY3:
    case lblImenilac:
      if (mirror) mirror(f, fields_[f]);
      break;
    default: break;
  }
}

void FunctionEntry::txtYsChange() {
  // The nested change step of the contraction ends as one pass would.
  set(txtYs, ContractPowers(fields_[txtYs]));
  // Both markers read "DA" only after "(" came right after "^", and then the Y text is copied to
  // txtY2. Any other state clears both markers, so a lone "^" marker lasts only until the next
  // change of the Y text.
  if (!fields_[txtYs].isEmpty()) {
    if (fields_[lblZagrada] == kDA && fields_[lblstepen] == kDA) {
      set(txtY2, fields_[txtY]);
    } else {
      set(lblstepen, QString());
      set(lblZagrada, QString());
    }
  } else {
    set(txtY2, QString());
    set(lblY3, QString());
  }
}

void FunctionEntry::fractionStep() {
  set(txtY3, fields_[lblY3] == kOK ? fields_[txtY2] : QString());
  if (fields_[lblImenilac] == kIme) set(txtImenilac, fields_[txtY]);
  // changeStep has no mirror call for txtY2, so txtY2 is mirrored here, after txtY3 and
  // txtImenilac.
  if (mirror) mirror(txtY2, fields_[txtY2]);
}

void FunctionEntry::write(const QString& text) {
  const Field f = target();
  const Selection s = selection(f);
  QString t = fields_[f];
  // The selection is replaced. With the caret at 1 and length 0, writing "+" into "K^3" gives
  // "K+^3", and the caret ends at 2 after the cascade.
  t.replace(s.start, s.length, text);
  set(f, t);
  setSelection(f, s.start + int(text.size()), 0);
}

QString FunctionEntry::Caption(int index) {
  static const char* const captions[18] = {"0", "1", "2", "3", "4", "5", "6", "7", "8",
                                           "9", "K", "+", "-", "*", "/", "(", ".", ")"};
  return index >= 0 && index < 18 ? QString::fromLatin1(captions[index]) : QString();
}

void FunctionEntry::cmdSymbol_Click(int index) {
  // These steps run before the write so that the cascade it starts sees the new markers: "(" right
  // after "^" sets lblZagrada, ")" stops the power, and "/" typed under Y with a fraction context
  // sets lblY3 to "OK".
  if (fields_[lblstepen] == kDA && index == 15) set(lblZagrada, kDA);
  if (index == 17) set(lblstepen, QStringLiteral("Stop"));
  if (index == 14 && !fields_[txtY2].isEmpty() && fields_[lblxy] == QLatin1String("Y")) {
    set(lblImenilac, QString());
    set(lblY3, kOK);
  }
  write(Caption(index));
}

void FunctionEntry::cmdStepen_Click() {
  if (fields_[lblxy] == QLatin1String("Y")) set(lblY3, kOK);
  // The write comes first because its cascade clears lblstepen; setting "DA" after it keeps the
  // marker for the next key.
  write(QStringLiteral("^"));
  set(lblstepen, kDA);
  set(lblImenilac, kIme);
}

void FunctionEntry::C1_Click(const QString& name) { write(name); }

void FunctionEntry::cmdbrisi_Click() {
  // Clearing Y also puts the fraction context back to the constructor's values. It does so through
  // set, so changed and mirror both see the reset.
  if (target() == txtY) {
    set(txtY, QString());
    set(txtY3, QStringLiteral("1"));
    set(txtImenilac, QStringLiteral("1"));
    set(lblImenilac, QString());
    set(lblstepen, QString());
    set(lblY3, kOK);
  } else {
    set(txtX, QString());
  }
}

void FunctionEntry::optAlign(bool y) {
  if (y) {
    set(lblxy, QStringLiteral("Y"));
    if (fields_[txtX].isEmpty()) set(txtX, QStringLiteral("K"));
  } else {
    set(lblxy, QStringLiteral("X"));
  }
}

// ---- contraction --------------------------------------------------------------------------------

QString ContractPowers(const QString& formula) {
  static const struct {
    const char* search;
    const char* replacement;
  } rows[] = {{"K^3", "CubK"}, {"K^2", "BinK"}, {"K^(2/3)", "NilK"}, {"K^(1/3)", "CbrK"},
              {"K^4", "QvdK"}, {"K^5", "PntK"}, {"K^(1/5)", "PbrK"}};
  QString t = formula;
  for (const auto& row : rows) {
    const QString search = QLatin1String(row.search);
    const bool bracketed = search.endsWith(QLatin1Char(')'));
    QString out;
    qsizetype from = 0;
    // Each search restarts one position past the last hit. The text is copied into out in pieces,
    // and from marks the end of the last replacement.
    for (qsizetype p = t.indexOf(search); p >= 0; p = t.indexOf(search, p + 1)) {
      if (p < from) continue;  // inside the last occurrence replaced
      const qsizetype after = p + search.size();
      if (p > 0 && t[p - 1].isLetter()) continue;  // part of a name: "SinK^3"
      if (!bracketed && after < t.size() && (t[after].isDigit() || t[after] == QLatin1Char('.')))
        continue;  // a longer exponent: "K^25", "K^2.5"
      out += QStringView(t).sliced(from, p - from);
      out += QLatin1String(row.replacement);
      from = after;
    }
    // from stays 0 only when nothing was replaced, and then t is left as it is. For example,
    // "SinK^3+K^3" becomes "SinK^3+CubK".
    if (from == 0) continue;
    out += QStringView(t).sliced(from);
    t = out;
  }
  return t;
}

// ---- keys ---------------------------------------------------------------------------------------

EntryKey EntryKeyAction(int qtKey, bool keypad) {
  using K = EntryKey;
  // Digits are matched before the keypad test, so both digit rows give keys 0 to 9.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return {K::Symbol, qtKey - Qt::Key_0};
  if (keypad) {
    switch (qtKey) {
      case Qt::Key_Asterisk: return {K::Symbol, 13};
      case Qt::Key_Plus: return {K::Symbol, 11};
      case Qt::Key_Minus: return {K::Symbol, 12};
      case Qt::Key_Slash: return {K::Symbol, 14};
      case Qt::Key_Period: return {K::Symbol, 16};
      case Qt::Key_Comma: return {K::Draw, -1};  // the keypad's separator key
      default: break;
    }
  }
  // K, J and L type "K", "(" and ")". A period off the keypad gives None, and every arrow key
  // gives CaretRight.
  switch (qtKey) {
    case Qt::Key_K: return {K::Symbol, 10};
    case Qt::Key_J: return {K::Symbol, 15};
    case Qt::Key_L: return {K::Symbol, 17};
    case Qt::Key_P: return {K::Power, -1};
    case Qt::Key_T: return {K::Tangent, -1};
    case Qt::Key_Return:
    case Qt::Key_Enter: return {K::Draw, -1};
    case Qt::Key_Delete: return {K::Clear, -1};
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return {K::CaretRight, -1};
    default: return {};
  }
}
