/*
 * Reads the character and paragraph formats of a cursor's selection and reports a property only
 * when every distinct format agrees on it. It also builds the formats and case changes written
 * back to the selection. A SelectionScan walks the selection once into a Formats record of
 * distinct formats and publishes it through a file-wide pointer. scanOf reuses that record while
 * its document and bounds match the cursor, and otherwise builds one for the call. Scans nest:
 * each restores the pointer it replaced when destroyed, so they must end in reverse order of
 * creation.
 */
#include "notepad/selformat.h"

#include "platform/rtf.h"
#include "platform/textblocks.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cmath>
#include <functional>
#include <unordered_set>
#include <vector>

namespace selfmt {

namespace {

QFont effectiveFont(const QTextCharFormat& f, const QTextDocument* doc) {
  // resolve fills every font property the format leaves unset from the document's default font.
  return f.font().resolve(doc->defaultFont());
}

}  // namespace

// The formats of a selection, each once, and where it is.
struct SelectionScan::Formats {
  const QTextDocument* doc;
  int start, end;
  std::vector<QTextCharFormat> chars;
  std::vector<QTextBlockFormat> blocks;  // of the paragraphs it touches

  explicit Formats(const QTextCursor& c)
      : doc(c.document()), start(c.selectionStart()), end(c.selectionEnd()) {
    // Many runs share one format index, so keying on the index keeps each distinct format once in
    // chars and blocks.
    std::unordered_set<int> seenChars, seenBlocks;
    textblocks::forEachRun(
        c,
        [&](const QTextBlock& b) {
          if (seenBlocks.insert(b.blockFormatIndex()).second) blocks.push_back(b.blockFormat());
        },
        [&](const QTextFragment& fr, int) {
          if (seenChars.insert(fr.charFormatIndex()).second) chars.push_back(fr.charFormat());
        });
  }
};

namespace {

// The innermost live SelectionScan's record, or null; only the SelectionScan constructor and
// destructor change it.
const SelectionScan::Formats* scanned = nullptr;

// The formats of the cursor's selection: the scan in force, or one made now
// into own.
const SelectionScan::Formats& scanOf(const QTextCursor& c,
                                     std::optional<SelectionScan::Formats>& own) {
  if (scanned && scanned->doc == c.document() && scanned->start == c.selectionStart() &&
      scanned->end == c.selectionEnd())
    return *scanned;
  // The record is built in the caller's optional, so the returned reference lives as long as that
  // optional.
  return own.emplace(c);
}

// Calls fn with the format of every run of characters in the selection (each
// format once), or with the caret's format when nothing is selected.
void forEachFormat(const QTextCursor& c, const std::function<void(const QTextCharFormat&)>& fn) {
  if (!c.hasSelection()) {
    fn(c.charFormat());
    return;
  }
  std::optional<SelectionScan::Formats> own;
  for (const QTextCharFormat& f : scanOf(c, own).chars) fn(f);
}

// The one value that every run of the selection gives, or none.
template <class T>
std::optional<T> common(const QTextCursor& c, const std::function<T(const QTextCharFormat&)>& get) {
  std::optional<T> v;
  bool mixed = false;
  forEachFormat(c, [&](const QTextCharFormat& f) {
    const T x = get(f);
    if (!v) v = x;
    else if (!(*v == x)) mixed = true;
  });
  // A scan with no runs leaves v empty, so it also reads as no value.
  if (mixed) return std::nullopt;
  return v;
}

double pointSizeOf(const QTextCharFormat& f, const QTextDocument* doc) {
  double s = effectiveFont(f, doc).pointSizeF();
  // Sizes are compared in twentieths of a point: 11.999 gives round(239.98) / 20 = 12, equal to an
  // exact 12.
  return std::round(s * 20.0) / 20.0;
}

int offsetTwipsOf(const QTextCharFormat& f, const QTextDocument* doc) {
  // An offset stored in twips takes precedence over the percentage baseline offset.
  if (f.hasProperty(rtf::CharOffsetProperty)) return rtf::charOffset(f);
  const double pct = f.baselineOffset();
  if (pct == 0.0) return 0;
  // baselineOffset is a percentage of the font size: 33 at 12 pt gives 0.33 * 12 * 20 = 79.2,
  // rounded to 79 twips.
  return static_cast<int>(std::lround(pct / 100.0 * pointSizeOf(f, doc) * 20.0));
}

}  // namespace

std::optional<QString> fontName(const QTextCursor& c) {
  const QTextDocument* d = c.document();
  return common<QString>(c, [d](const QTextCharFormat& f) {
    const QStringList fams = f.property(QTextFormat::FontFamilies).toStringList();
    // Text with no families of its own counts as the default font's family.
    return fams.isEmpty() ? d->defaultFont().family() : fams.first();
  });
}

std::optional<double> fontSize(const QTextCursor& c) {
  const QTextDocument* d = c.document();
  return common<double>(c, [d](const QTextCharFormat& f) { return pointSizeOf(f, d); });
}

namespace {
std::optional<bool> fontFlag(const QTextCursor& c, bool (QFont::*flag)() const) {
  const QTextDocument* d = c.document();
  return common<bool>(
      c, [d, flag](const QTextCharFormat& f) { return (effectiveFont(f, d).*flag)(); });
}
}  // namespace

std::optional<bool> bold(const QTextCursor& c) { return fontFlag(c, &QFont::bold); }
std::optional<bool> italic(const QTextCursor& c) { return fontFlag(c, &QFont::italic); }
std::optional<bool> underline(const QTextCursor& c) { return fontFlag(c, &QFont::underline); }
std::optional<bool> strikeOut(const QTextCursor& c) { return fontFlag(c, &QFont::strikeOut); }

std::optional<QColor> color(const QTextCursor& c) {
  const auto v = common<QRgb>(c, [](const QTextCharFormat& f) {
    const QBrush b = f.foreground();
    // A format with no brush reads as black, so it agrees with text coloured black explicitly.
    return b.style() == Qt::NoBrush ? qRgb(0, 0, 0) : b.color().rgb();
  });
  if (!v) return std::nullopt;
  return QColor(*v);
}

std::optional<int> charOffsetTwips(const QTextCursor& c) {
  const QTextDocument* d = c.document();
  return common<int>(c, [d](const QTextCharFormat& f) { return offsetTwipsOf(f, d); });
}

std::optional<int> alignment(const QTextCursor& c) {
  std::optional<SelectionScan::Formats> own;
  std::optional<int> v;
  for (const QTextBlockFormat& f : scanOf(c, own).blocks) {
    const Qt::Alignment a = f.alignment();
    // The bits are tested centre first, then justify, then right; anything else, including no
    // horizontal bit, is 0.
    const int x = (a & Qt::AlignHCenter)   ? 2
                  : (a & Qt::AlignJustify) ? 3
                  : (a & Qt::AlignRight)   ? 1
                                           : 0;
    // The first disagreement ends the walk, since later blocks cannot make the value common again.
    if (v && *v != x) return std::nullopt;
    v = x;
  }
  return v;
}

SelectionScan::SelectionScan(const QTextCursor& c)
    : formats_(c.hasSelection() ? std::make_unique<Formats>(c) : nullptr), outer_(scanned) {
  if (formats_) scanned = formats_.get();
}

SelectionScan::~SelectionScan() {
  if (formats_) scanned = outer_;
}

QTextCharFormat charOffsetFormat(int twips, double pointSize) {
  QTextCharFormat f;
  // A size of 0 or less sets no size and an offset of 0.
  if (pointSize > 0) {
    f.setFontPointSize(pointSize);
    rtf::setCharOffset(f, twips);
  } else {
    rtf::setCharOffset(f, 0);
  }
  // AlignNormal clears any superscript or subscript, so only the twip offset moves the text.
  f.setVerticalAlignment(QTextCharFormat::AlignNormal);
  return f;
}

Qt::Alignment qtAlignment(int selAlignment) {
  switch (selAlignment) {
    // Any value other than 1 or 2, 3 included, maps to left.
    case 1: return Qt::AlignRight | Qt::AlignAbsolute;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft | Qt::AlignAbsolute;
  }
}

void changeCase(QTextCursor& c, bool upper) {
  if (!c.hasSelection()) return;
  const int start = c.selectionStart();
  int end = c.selectionEnd();
  QTextDocument* doc = c.document();
  // The runs of one format inside the selection, from the end backwards so
  // that a change of length (German sharp s) leaves earlier positions valid.
  struct Run {
    int pos;
    int len;
    QTextCharFormat fmt;
  };
  std::vector<Run> runs;
  // Blocks from the one holding start while they begin before end; each fragment is clipped to the
  // selection.
  for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const int s = std::max(start, fr.position()), e = std::min(end, fr.position() + fr.length());
      // Image fragments are left out so their object characters are never rewritten.
      if (s < e && !fr.charFormat().isImageFormat()) runs.push_back({s, e - s, fr.charFormat()});
    }
  QTextCursor w(doc);
  w.beginEditBlock();
  for (auto r = runs.rbegin(); r != runs.rend(); ++r) {
    w.setPosition(r->pos);
    w.setPosition(r->pos + r->len, QTextCursor::KeepAnchor);
    const QString old = w.selectedText();
    const QString now = upper ? old.toUpper() : old.toLower();
    // Runs the case change leaves equal are not rewritten, so their text and formats stay
    // untouched.
    if (now == old) continue;
    w.insertText(now, r->fmt);
    // end follows the length change: a sharp s upper-cased to "SS" moves it on by 1.
    end += now.size() - old.size();
  }
  w.endEditBlock();
  // The selection is set again from start to the shifted end, covering the changed text.
  c.setPosition(start);
  c.setPosition(end, QTextCursor::KeepAnchor);
}

}  // namespace selfmt
