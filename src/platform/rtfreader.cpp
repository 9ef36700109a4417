// Reading RTF into a QTextDocument.
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <vector>

#include "platform/rtf.h"
#include "platform/rtfcodepage.h"
#include "platform/rtftokenizer.h"

namespace rtf {

namespace {

using detail::Token;

// Groups open at once; far beyond what word processors write.
constexpr std::size_t kMaxDepth = 1000;
// The largest display size a file may state for a picture, each side, in
// pixels (32767 twips, about 22 inches): a stated size beyond it is scaled
// down, keeping the picture's proportions.
constexpr double kMaxStatedSide = 32767 / 15.0;

// Where the text of the current group goes: the document, the font table, the colour table or the
// picture data.
enum class Dest { Text, FontTable, ColorTable, Picture };

// Character formatting of a group; it is compared as a whole to decide when a run of text ends.
struct CharState {
  int font = -1;
  int sizeTwips = 240;  // 12 points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool hidden = false;
  int color = 0;  // colour table index; 0 is the automatic colour
  int background = 0;
  int script = 0;  // 1 superscript, -1 subscript
  int offsetTwips = 0;
  bool operator==(const CharState&) const = default;
};

// Kept for each group: opening a group copies the outer state, and closing it brings the outer
// state back.
struct State {
  Dest dest = Dest::Text;
  CharState chr;
  Qt::Alignment align = Qt::AlignLeft;
  int uc = 1;  // fallback characters after each \uN
};

struct Font {
  QString name;
  int codePage = 0;  // 0: the document's
};

// Collects one picture group: hex digits are paired into bytes, with highNibble holding a waiting
// first digit (-1 for none).
struct Picture {
  enum Type { Unknown, Png, Jpeg, Other };
  Type type = Unknown;
  int goalW = 0, goalH = 0;        // twips
  int scaleX = 100, scaleY = 100;  // percent
  QByteArray data;
  int highNibble = -1;
};

// Destinations that hold no document text.
bool isSkippedDestination(QByteArrayView w) {
  static const char* const names[] = {
      "stylesheet",   "info",
      "header",       "headerl",
      "headerr",      "headerf",
      "footer",       "footerl",
      "footerr",      "footerf",
      "footnote",     "annotation",
      "atnid",        "atnauthor",
      "atndate",      "atnref",
      "fldinst",      "filetbl",
      "listtable",    "listoverridetable",
      "revtbl",       "rsidtbl",
      "pgdsctbl",     "xmlnstbl",
      "themedata",    "colorschememapping",
      "latentstyles", "datastore",
      "generator",    "objdata",
      "objclass",     "nonshppict",
      "private",      "template",
      "docvar",       "txe",
      "xe",           "tc",
      "bkmkstart",    "bkmkend",
      "pn",           "ftnsep",
      "ftnsepc",      "ftncn",
      "aftnsep",      "aftnsepc",
      "aftncn",       "shpinst",
      "do",           "nextfile",
      "userprops",    "comment",
      "title",        "subject",
      "author",       "operator",
      "keywords",     "doccomm",
      "company",      "manager",
      "category",     "hlinkbase",
      "picprop",      "blipuid",
      "falt",         "panose",
      "fname",        "mmathPr",
      "pgdsc",
  };
  // A linear search; only exact words match.
  for (const char* n : names)
    if (w == QByteArrayView(n)) return true;
  return false;
}

bool isUnderlineWord(QByteArrayView w) {
  static const char* const names[] = {
      "ul",         "uld",       "uldash",     "uldashd", "uldashdd", "uldb",
      "ulhwave",    "ulldash",   "ulth",       "ulthd",   "ulthdash", "ulthdashd",
      "ulthdashdd", "ulthldash", "ululdbwave", "ulw",     "ulwave",
  };
  for (const char* n : names)
    if (w == QByteArrayView(n)) return true;
  return false;
}

// Characters that control words stand for.
QChar specialCharacter(QByteArrayView w) {
  static const std::pair<const char*, char16_t> table[] = {
      {"tab", u'\t'},        {"cell", u'\t'},       {"nestcell", u'\t'}, {"line", 0x2028},
      {"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002},
      {"qmspace", 0x2005},   {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},
      {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},
      {"ltrmark", 0x200E},   {"rtlmark", 0x200F},   {"zwbo", 0x200B},    {"zwnbo", 0x2060},
  };
  for (const auto& [name, c] : table)
    if (w == QByteArrayView(name)) return QChar(c);
  return QChar();
}

bool isParagraphBreak(QByteArrayView w) {
  return w == QByteArrayView("par") || w == QByteArrayView("sect") || w == QByteArrayView("page") ||
         w == QByteArrayView("row") || w == QByteArrayView("nestrow");
}

// "\b" and "\b1" turn the format on, "\b0" turns it off.
int flag(const Token& t) { return !t.hasParam || t.param != 0; }

// Characters that must not reach the document as text: line and paragraph
// ends (blocks are made by paragraph marks only), other control characters,
// the document's own frame markers, object markers and unpaired surrogates.
QString cleanText(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    const char16_t u = c.unicode();
    // Valid surrogate pairs pass; lone surrogates and the listed markers become U+FFFD; characters
    // below 0x20 other than tab are dropped, so CR and LF disappear.
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      out.append(c);
      out.append(s[++i]);
    } else if (c.isSurrogate() || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0x2029) {
      out.append(QChar(QChar::ReplacementCharacter));
    } else if (u >= 0x20 || u == u'\t') {
      out.append(c);
    }
  }
  return out;
}

// Reads the tokens in one pass. A stack keeps the state of each group, a run of text with one
// format is collected until its format changes, and the formats of a block are set when the block
// ends.
class Reader {
 public:
  Reader(QByteArrayView data, QTextDocument* doc) : tokens_(data), doc_(doc), cursor_(doc) {}

  bool run(QString* error, QString* warning);

 private:
  State& state() { return stack_.back(); }
  void pushGroup();
  void popGroup();
  void enterSkip() { skipDepth_ = 1; }

  void word(const Token& t);
  void symbol(char c);
  bool destination(QByteArrayView w);
  void characterFormat(const Token& t);
  void bytes(QByteArrayView b);
  void flushBytes();
  void text(const QString& s);
  bool consumeFallback();

  int codePage();
  QTextCharFormat charFormat(const CharState& c);
  void flushRun();
  void applyBlockFormat(Qt::Alignment align, const CharState& chr);
  void paragraph();
  void endFontName();
  void pictureHex(QByteArrayView b);
  void finishPicture();

  detail::Tokenizer tokens_;
  QTextDocument* doc_;
  QTextCursor cursor_;
  std::vector<State> stack_;
  std::optional<State> closed_;  // the document's group once it has closed
  int skipDepth_ = 0;            // groups open inside a skipped destination, itself included
  bool groupStart_ = false;
  bool ignorable_ = false;  // \* at the start of this group
  int fallbackLeft_ = 0;
  QString error_;
  bool damaged_ = false;       // the file ends early or holds what RTF cannot
  bool picturesLost_ = false;  // pictures that cannot be shown (nor saved)

  int docCodePage_ = detail::kDefaultCodePage;
  int defaultFont_ = -1;
  std::map<int, Font> fonts_;
  int tableFont_ = -1;  // the font table entry being read
  bool fontNameOpen_ = false;
  QString fontName_;
  std::vector<QColor> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;
  Picture picture_;
  qint64 picturePixels_ = 0;

  // Bytes of text and \'hh escapes not yet decoded.
  QByteArray pendingBytes_;
  detail::CodePageDecoder decoder_;
  QString run_;
  CharState runState_;
  bool blockHasText_ = false;
  bool afterParagraph_ = false;              // the current block began at a paragraph mark
  Qt::Alignment textAlign_ = Qt::AlignLeft;  // of the last text in the block
  // The formats of the current block, once set.
  std::optional<std::pair<Qt::Alignment, CharState>> blockFormats_;
  QTextBlockFormat blockFormat_;
  QTextCharFormat blockCharFormat_;
};

bool Reader::run(QString* error, QString* warning) {
  // One edit block for the whole read, so the document updates once.
  cursor_.beginEditBlock();
  for (Token t = tokens_.next(); t.kind != Token::End && error_.isEmpty(); t = tokens_.next()) {
    // Inside a skipped destination only braces are counted; when the count drops to zero, the
    // group that started the skip is popped.
    if (skipDepth_ > 0) {
      if (t.kind == Token::GroupOpen) {
        // The depth limit counts the state stack and the skipped groups together.
        if (stack_.size() + skipDepth_ >= kMaxDepth)
          error_ = QStringLiteral("The document is nested too deeply to be read.");
        ++skipDepth_;
      } else if (t.kind == Token::GroupClose && --skipDepth_ == 0) {
        popGroup();
        if (stack_.empty()) break;
      }
      continue;
    }
    // Both flags apply only to the token right after "{" and are cleared here: "{\*\foo" skips the
    // group, but "{\b\*\foo" does not.
    const bool atGroupStart = groupStart_;
    const bool star = ignorable_;
    groupStart_ = false;
    ignorable_ = false;
    // Bytes build up across text and \'hh tokens, so a multi-byte character written as several
    // escapes decodes as one; any other token decodes them first, with the code page in force at
    // that point.
    if (t.kind != Token::Text && t.kind != Token::HexByte) flushBytes();
    switch (t.kind) {
      case Token::GroupOpen:
        fallbackLeft_ = 0;
        if (stack_.size() >= kMaxDepth) {
          error_ = QStringLiteral("The document is nested too deeply to be read.");
          break;
        }
        pushGroup();
        groupStart_ = true;
        break;
      case Token::GroupClose:
        fallbackLeft_ = 0;
        popGroup();
        break;
      case Token::Word:
        // A word, a symbol, a hex byte or a binary block each counts as one fallback character.
        if (consumeFallback()) break;
        if (destination(t.text)) break;
        // An ignorable destination that we do not know: \*\word at a group's start.
        if (star && t.text != QByteArrayView("shppict")) {
          enterSkip();
          break;
        }
        word(t);
        break;
      case Token::Symbol:
        if (t.symbol == '*' && atGroupStart) {
          ignorable_ = true;
          break;
        }
        if (consumeFallback()) break;
        symbol(t.symbol);
        break;
      case Token::HexByte:
        if (consumeFallback()) break;
        bytes(QByteArrayView(reinterpret_cast<const char*>(&t.byte), 1));
        break;
      case Token::Binary:
        if (consumeFallback()) break;
        if (state().dest == Dest::Picture) picture_.data += t.text;
        break;
      case Token::Text: {
        // Control bytes have no place in RTF text: the file holds other data.
        for (char ch : t.text)
          if (uchar(ch) < 0x20 && ch != '\t' && ch != '\r' && ch != '\n') damaged_ = true;
        const qsizetype skip = std::min<qsizetype>(fallbackLeft_, t.text.size());
        fallbackLeft_ -= int(skip);
        bytes(t.text.sliced(skip));
        break;
      }
      case Token::End: break;
    }
    if (stack_.empty()) {
      // The document's group has closed; anything but white space after it
      // belongs to no document.
      for (Token rest = tokens_.next(); rest.kind != Token::End; rest = tokens_.next())
        if (rest.kind != Token::Text || !rest.text.trimmed().isEmpty()) {
          damaged_ = true;
          break;
        }
      break;
    }
  }
  if (!stack_.empty()) damaged_ = true;  // the file ends inside open groups
  if (error_.isEmpty() && (!stack_.empty() || closed_)) {
    // A file that ends inside open groups gives what was read.
    if (!stack_.empty()) flushBytes();
    flushRun();
    if (afterParagraph_ && !blockHasText_) {
      // Every paragraph ends with its mark, the last one included: the
      // empty block after the last mark is no paragraph of the document.
      cursor_.deletePreviousChar();
    } else {
      // The last block takes its formats from the open group, or from the document group's state,
      // kept in closed_ when that group closed.
      const State& last = stack_.empty() ? *closed_ : state();
      // A block with text takes the alignment of its last text; an empty block takes the alignment
      // in force.
      applyBlockFormat(blockHasText_ ? textAlign_ : last.align, last.chr);
    }
  }
  cursor_.endEditBlock();
  if (error) *error = error_;
  // Warnings are given only after success; after an error *warning stays empty.
  if (warning && error_.isEmpty()) {
    QStringList notes;
    if (damaged_)
      notes << QStringLiteral(
          "The file is damaged or incomplete: only what could be read is shown.");
    if (picturesLost_)
      notes << QStringLiteral(
          "Some pictures cannot be shown: saving the document will leave them out.");
    *warning = notes.join(QLatin1Char('\n'));
  }
  return error_.isEmpty();
}

void Reader::pushGroup() {
  // The first "{" starts from the defaults; each later one copies the outer state.
  if (stack_.empty()) {
    stack_.emplace_back();
    return;
  }
  stack_.push_back(stack_.back());
}

void Reader::popGroup() {
  if (stack_.empty()) return;
  const Dest dest = stack_.back().dest;
  const Dest outer = stack_.size() > 1 ? stack_[stack_.size() - 2].dest : Dest::Text;
  // Closing a font table group finishes a name that ended without ";".
  if (dest == Dest::FontTable) endFontName();
  if (stack_.size() == 1) closed_ = stack_.back();
  // Only the outermost picture group finishes the picture, and it is placed only when the group
  // returns to text; the next \pict resets picture_ in any case.
  if (dest == Dest::Picture && outer != Dest::Picture) {
    stack_.pop_back();
    if (!stack_.empty() && state().dest == Dest::Text) finishPicture();
    return;
  }
  stack_.pop_back();
}

bool Reader::consumeFallback() {
  if (fallbackLeft_ <= 0) return false;
  --fallbackLeft_;
  return true;
}

bool Reader::destination(QByteArrayView w) {
  // The document's own group is never turned into another destination.
  if (stack_.size() < 2) return false;
  if (w == QByteArrayView("fonttbl")) {
    state().dest = Dest::FontTable;
  } else if (w == QByteArrayView("colortbl")) {
    state().dest = Dest::ColorTable;
  } else if (w == QByteArrayView("pict")) {
    state().dest = Dest::Picture;
    // A new picture starts empty; data of one left unfinished is dropped.
    picture_ = Picture();
  } else if (isSkippedDestination(w)) {
    enterSkip();
  } else {
    return false;
  }
  return true;
}

void Reader::word(const Token& t) {
  const QByteArrayView w = t.text;
  State& s = state();
  switch (s.dest) {
    case Dest::FontTable:
      if (w == QByteArrayView("f")) {
        endFontName();
        tableFont_ = t.param;
        // Creates the entry, so that a font with no name still takes \fcharset and \cpg.
        fonts_[tableFont_];
        fontNameOpen_ = true;
      } else if (w == QByteArrayView("fcharset") && fonts_.count(tableFont_)) {
        fonts_[tableFont_].codePage = detail::codePageOfCharset(t.param);
      } else if (w == QByteArrayView("cpg") && fonts_.count(tableFont_)) {
        fonts_[tableFont_].codePage = t.param;
      } else if (w == QByteArrayView("u") || w == QByteArrayView("uc")) {
        characterFormat(t);
      }
      return;
    case Dest::ColorTable:
      // A component word marks the entry as set and ";" stores it; a ";" with nothing set stores
      // an invalid colour, which charFormat treats as the automatic colour.
      if (w == QByteArrayView("red")) red_ = std::clamp(t.param, 0, 255);
      else if (w == QByteArrayView("green")) green_ = std::clamp(t.param, 0, 255);
      else if (w == QByteArrayView("blue")) blue_ = std::clamp(t.param, 0, 255);
      else return;
      colorSet_ = true;
      return;
    case Dest::Picture:
      if (w == QByteArrayView("pngblip")) picture_.type = Picture::Png;
      else if (w == QByteArrayView("jpegblip")) picture_.type = Picture::Jpeg;
      else if (w == QByteArrayView("emfblip") || w == QByteArrayView("wmetafile") ||
               w == QByteArrayView("dibitmap") || w == QByteArrayView("wbitmap") ||
               w == QByteArrayView("pmmetafile") || w == QByteArrayView("macpict"))
        picture_.type = Picture::Other;
      else if (w == QByteArrayView("picwgoal")) picture_.goalW = std::clamp(t.param, 0, 1'000'000);
      else if (w == QByteArrayView("pichgoal")) picture_.goalH = std::clamp(t.param, 0, 1'000'000);
      else if (w == QByteArrayView("picscalex")) picture_.scaleX = std::clamp(t.param, 1, 10'000);
      else if (w == QByteArrayView("picscaley")) picture_.scaleY = std::clamp(t.param, 1, 10'000);
      return;
    case Dest::Text: break;
  }

  // Paragraph and row ends make a new block; \cell became a tab above.
  if (isParagraphBreak(w)) {
    paragraph();
  } else if (const QChar c = specialCharacter(w); !c.isNull()) {
    text(QString(c));
  } else if (w == QByteArrayView("pard")) {
    // \pard resets only the alignment here.
    s.align = Qt::AlignLeft;
  } else if (w == QByteArrayView("ql")) {
    s.align = Qt::AlignLeft;
  } else if (w == QByteArrayView("qr")) {
    s.align = Qt::AlignRight;
  } else if (w == QByteArrayView("qc")) {
    s.align = Qt::AlignHCenter;
  } else if (w == QByteArrayView("qj") || w == QByteArrayView("qd")) {
    s.align = Qt::AlignJustify;
  } else if (w == QByteArrayView("ansi")) {
    docCodePage_ = 1252;
  } else if (w == QByteArrayView("mac")) {
    docCodePage_ = 10000;
  } else if (w == QByteArrayView("pc")) {
    docCodePage_ = 437;
  } else if (w == QByteArrayView("pca")) {
    docCodePage_ = 850;
  } else if (w == QByteArrayView("ansicpg")) {
    // \ansicpg0 or a negative value keeps the code page in force.
    if (t.param > 0) docCodePage_ = t.param;
  } else if (w == QByteArrayView("deff")) {
    defaultFont_ = t.param;
    // \deff also sets the font of the current group.
    s.chr.font = t.param;
  } else {
    characterFormat(t);
  }
}

void Reader::characterFormat(const Token& t) {
  const QByteArrayView w = t.text;
  State& s = state();
  CharState& c = s.chr;
  if (w == QByteArrayView("u")) {
    // Negative values stand for code units above 32767: -4064 gives 61472.
    const int v = t.param < 0 ? t.param + 65536 : t.param;
    if (v > 0 && v <= 0xFFFF) text(QString(QChar(char16_t(v))));
    // The fallback count is set even when the character itself was 0 and dropped.
    fallbackLeft_ = s.uc;
  } else if (w == QByteArrayView("uc")) {
    s.uc = std::clamp(t.param, 0, 16);
  } else if (w == QByteArrayView("plain")) {
    // \plain goes back to the defaults, with the document's default font.
    c = CharState();
    c.font = defaultFont_;
  } else if (w == QByteArrayView("f")) {
    c.font = t.param;
  } else if (w == QByteArrayView("fs")) {
    // \fs counts half points: \fs24 gives 240 twips (12 points), and \fs with no parameter goes
    // back to 240.
    c.sizeTwips = t.hasParam ? std::clamp(t.param, 2, 3276) * 10 : 240;
  } else if (w == QByteArrayView("orvfs")) {
    // Our exact size in twips, for sizes that half points cannot hold.
    c.sizeTwips = std::clamp(t.param, 20, 32760);
  } else if (w == QByteArrayView("b")) {
    c.bold = flag(t);
  } else if (w == QByteArrayView("i")) {
    c.italic = flag(t);
  } else if (w == QByteArrayView("strike") || w == QByteArrayView("striked")) {
    c.strike = flag(t);
  } else if (isUnderlineWord(w)) {
    c.underline = flag(t);
  } else if (w == QByteArrayView("ulnone")) {
    c.underline = false;
  } else if (w == QByteArrayView("v")) {
    c.hidden = flag(t);
  } else if (w == QByteArrayView("cf")) {
    c.color = std::max(t.param, 0);
  } else if (w == QByteArrayView("highlight") || w == QByteArrayView("cb") ||
             w == QByteArrayView("chcbpat")) {
    c.background = std::max(t.param, 0);
  } else if (w == QByteArrayView("super")) {
    c.script = 1;
  } else if (w == QByteArrayView("sub")) {
    c.script = -1;
  } else if (w == QByteArrayView("nosupersub")) {
    c.script = 0;
  } else if (w == QByteArrayView("up") || w == QByteArrayView("dn")) {
    const int halfPoints = std::clamp(t.hasParam ? t.param : 6, 0, 3276);
    c.offsetTwips = (w == QByteArrayView("up") ? 10 : -10) * halfPoints;
  } else if (w == QByteArrayView("orvup")) {
    // Our exact offset in twips, for offsets that half points cannot hold.
    c.offsetTwips = std::clamp(t.param, -32760, 32760);
  }
}

void Reader::symbol(char c) {
  switch (c) {
    case '\\':
    case '{':
    // An escaped brace or backslash is a literal byte.
    case '}': bytes(QByteArrayView(&c, 1)); break;
    case '~': text(QString(QChar(0x00A0))); break;
    case '-': text(QString(QChar(0x00AD))); break;
    case '_': text(QString(QChar(0x2011))); break;
    // A backslash before a line break acts as \par in text.
    case '\n':
      if (state().dest == Dest::Text) paragraph();
      break;
    default: break;
  }
}

int Reader::codePage() {
  const State& s = state();
  // In the font table the font being defined decides; elsewhere the group's font does. A font code
  // page of 0 means the document's.
  const int font = s.dest == Dest::FontTable ? tableFont_ : s.chr.font;
  const auto it = fonts_.find(font);
  return it != fonts_.end() && it->second.codePage > 0 ? it->second.codePage : docCodePage_;
}

void Reader::bytes(QByteArrayView b) {
  if (b.isEmpty()) return;
  // Picture data is read as hex digits at once; the other destinations wait in pendingBytes_ to be
  // decoded.
  switch (state().dest) {
    case Dest::Picture: pictureHex(b); break;
    case Dest::Text:
    case Dest::FontTable:
    case Dest::ColorTable: pendingBytes_.append(b); break;
  }
}

void Reader::flushBytes() {
  if (pendingBytes_.isEmpty()) return;
  const QString s = decoder_.decode(codePage(), pendingBytes_);
  pendingBytes_.clear();
  text(s);
}

void Reader::text(const QString& s) {
  State& st = state();
  switch (st.dest) {
    case Dest::Text:
      // Hidden text is dropped.
      if (st.chr.hidden || s.isEmpty()) return;
      // A change of character state ends the run; an equal state extends it, so text split across
      // groups with the same format is inserted once.
      if (!run_.isEmpty() && !(st.chr == runState_)) flushRun();
      if (run_.isEmpty()) runState_ = st.chr;
      run_ += s;
      blockHasText_ = true;
      textAlign_ = st.align;
      return;
    case Dest::FontTable:
      for (QChar c : s) {
        // ";" ends a font name; characters below 0x20 are left out.
        if (c == u';') endFontName();
        else if (fontNameOpen_ && c.unicode() >= 0x20) fontName_ += c;
      }
      return;
    case Dest::ColorTable:
      for (QChar c : s) {
        if (c != u';') continue;
        colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
      }
      return;
    case Dest::Picture: return;
  }
}

void Reader::endFontName() {
  if (!fontNameOpen_) return;
  fontNameOpen_ = false;
  const auto it = fonts_.find(tableFont_);
  // A name is stored only for a font that has an entry.
  if (it != fonts_.end()) { it->second.name = cleanFontName(fontName_); }
  fontName_.clear();
}

QTextCharFormat Reader::charFormat(const CharState& c) {
  QTextCharFormat f;
  const auto font = fonts_.find(c.font);
  if (font != fonts_.end() && !font->second.name.isEmpty())
    f.setFontFamilies(QStringList{font->second.name});
  // Twips divided by 20 give points: 240 gives 12.
  f.setFontPointSize(c.sizeTwips / 20.0);
  f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(c.italic);
  f.setFontUnderline(c.underline);
  f.setFontStrikeOut(c.strike);
  const auto colour = [this](int index) {
    // Index 0 and indexes outside the table give an invalid colour, which leaves the default in
    // place.
    return index > 0 && std::size_t(index) < colors_.size() ? colors_[index] : QColor();
  };
  if (const QColor fg = colour(c.color); fg.isValid()) f.setForeground(fg);
  if (const QColor bg = colour(c.background); bg.isValid()) f.setBackground(bg);
  if (c.script > 0) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (c.script < 0) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  if (c.offsetTwips != 0) setCharOffset(f, c.offsetTwips);
  return f;
}

void Reader::flushRun() {
  if (run_.isEmpty()) return;
  cursor_.insertText(cleanText(run_), charFormat(runState_));
  run_.clear();
}

void Reader::applyBlockFormat(Qt::Alignment align, const CharState& chr) {
  // A block starts with the formats of the one before it: most documents
  // need no change from paragraph to paragraph.
  if (blockFormats_ && blockFormats_->first == align && blockFormats_->second == chr) return;
  blockFormats_.emplace(align, chr);
  blockFormat_ = QTextBlockFormat();
  blockFormat_.setAlignment(align);
  blockCharFormat_ = charFormat(chr);
  // Applied to the cursor's current block, the one that is ending.
  cursor_.setBlockFormat(blockFormat_);
  cursor_.setBlockCharFormat(blockCharFormat_);
}

void Reader::paragraph() {
  flushRun();
  applyBlockFormat(state().align, state().chr);
  // The new block takes the formats of the block just ended, until its own end sets them.
  cursor_.insertBlock(blockFormat_, blockCharFormat_);
  blockHasText_ = false;
  afterParagraph_ = true;
}

void Reader::pictureHex(QByteArrayView b) {
  for (char ch : b) {
    int v;
    if (ch >= '0' && ch <= '9') v = ch - '0';
    else if (ch >= 'a' && ch <= 'f') v = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') v = ch - 'A' + 10;
    else continue;
    if (picture_.highNibble < 0) {
      picture_.highNibble = v;
    } else {
      picture_.data.append(char(picture_.highNibble * 16 + v));
      picture_.highNibble = -1;
    }
  }
}

void Reader::finishPicture() {
  Picture p = std::move(picture_);
  picture_ = Picture();
  // An empty or hidden picture adds nothing.
  if (p.data.isEmpty() || state().chr.hidden) return;
  if (p.type == Picture::Other) {
    picturesLost_ = true;
    return;
  }
  // The pixel budget is shared by all pictures of the document: each decoded picture lowers what
  // the next one may use.
  const QImage image = decodePicture(p.data, MaxPicturePixels - picturePixels_);
  if (image.isNull()) {
    picturesLost_ = true;
    return;
  }
  picturePixels_ += qint64(image.width()) * image.height();
  // The counter is shared by every document read in the process, so each picture name is used
  // once.
  static std::atomic<unsigned> counter{0};
  const QUrl name(QStringLiteral("rtfimage:%1").arg(++counter));
  doc_->addResource(QTextDocument::ImageResource, name, image);
  // The original data is kept only when its content is PNG or JPEG.
  if (isPng(p.data) || isJpeg(p.data))
    doc_->addResource(QTextDocument::ImageResource, originalPictureName(name.toString()), p.data);
  // Twips divided by 15 give pixels: \picwgoal1500 gives 100. Without any goal or scale, the
  // picture shows at its pixel size.
  const bool stated = p.goalW > 0 || p.goalH > 0 || p.scaleX != 100 || p.scaleY != 100;
  double w = (p.goalW > 0 ? p.goalW / 15.0 : double(image.width())) * p.scaleX / 100.0;
  double h = (p.goalH > 0 ? p.goalH / 15.0 : double(image.height())) * p.scaleY / 100.0;
  // Only a stated size is scaled down, keeping its proportions: 4000 by 1000 becomes about 2184 by
  // 546.
  if (stated && (w > kMaxStatedSide || h > kMaxStatedSide)) {
    const double k = std::min(kMaxStatedSide / w, kMaxStatedSide / h);
    w *= k;
    h *= k;
  }
  QTextImageFormat f;
  f.setName(name.toString());
  f.setWidth(std::clamp(w, 1.0, 32767.0));
  f.setHeight(std::clamp(h, 1.0, 32767.0));
  // The pending run goes in first, so the text before the picture stays before it.
  flushRun();
  cursor_.insertImage(f);
  blockHasText_ = true;
  textAlign_ = state().align;
}

}  // namespace

bool isPng(const QByteArray& data) { return data.startsWith("\x89PNG\r\n\x1a\n"); }
bool isJpeg(const QByteArray& data) { return data.startsWith("\xff\xd8\xff"); }

QImage decodePicture(const QByteArray& data, qint64 maxPixels) {
  // Copied because QBuffer works on a QByteArray it can point to.
  QByteArray bytes = data;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // A few kilobytes of compressed data can claim a gigantic picture.
  const auto tooMany = [maxPixels](QSize size) {
    return qint64(size.width()) * size.height() > maxPixels;
  };
  // The size the data claims is checked before decoding; a claim within bounds is checked again on
  // the decoded image.
  if (const QSize claimed = reader.size(); claimed.isValid() && tooMany(claimed)) return {};
  // The image reader's own limit (for the whole program) is far below what
  // camera pictures need: while this picture is read, ours holds instead
  // (four bytes a pixel, in megabytes).
  const int limit = QImageReader::allocationLimit();
  // The limit is in megabytes: 256,000,000 pixels times 4 bytes, divided by 1,048,576, plus 1,
  // gives 977. The program-wide limit is restored right after the read.
  QImageReader::setAllocationLimit(
      int(std::min<qint64>(maxPixels * 4 / (1024 * 1024) + 1, 1 << 30)));
  QImage image = reader.read();
  QImageReader::setAllocationLimit(limit);
  if (tooMany(image.size())) return {};
  return image;
}

QString cleanFontName(const QString& name) {
  // Cleaned as the text is, and without tabs and line breaks (the font
  // table ignores \tab and \line, so they would not read back) nor the
  // no-break space and hyphens of running text: a saved name reads back the same.
  QString clean = cleanText(name);
  clean.removeIf([](QChar c) {
    const char16_t u = c.unicode();
    return u == u'\t' || u == 0x2028 || u == 0x00A0 || u == 0x00AD || u == 0x2011;
  });
  return clean.trimmed();
}

QUrl originalPictureName(const QString& pictureName) {
  // "rtfimage:3" gives "rtfimage:3#file".
  return QUrl(pictureName + QStringLiteral("#file"));
}

bool looksLikeRtf(const QByteArray& data) { return data.startsWith("{\\rtf"); }

bool read(const QByteArray& data, QTextDocument* doc, QString* error, QString* warning) {
  if (error) error->clear();
  if (warning) warning->clear();
  if (!doc) return false;
  // The document is cleared before any check, so it is empty after any failure.
  doc->clear();
  if (!looksLikeRtf(data)) {
    if (error) *error = QStringLiteral("The file is not a rich text (RTF) document.");
    return false;
  }
  const bool undo = doc->isUndoRedoEnabled();
  // Undo is off while reading, so the load is not recorded as undo steps; the previous setting
  // comes back afterwards.
  doc->setUndoRedoEnabled(false);
  bool ok;
  {
    Reader reader(data, doc);
    ok = reader.run(error, warning);
  }
  // On failure, anything read in part is removed.
  if (!ok) doc->clear();
  doc->setUndoRedoEnabled(undo);
  return ok;
}

int charOffset(const QTextCharFormat& format) {
  if (format.hasProperty(CharOffsetProperty)) return format.intProperty(CharOffsetProperty);
  if (format.hasProperty(QTextFormat::TextBaselineOffset)) {
    const double pt = format.fontPointSize() > 0 ? format.fontPointSize() : 12.0;
    // Worked back from the percentage: 50% of 12 points gives 120 twips.
    return qRound(format.baselineOffset() * pt * 20.0 / 100.0);
  }
  return 0;
}

void setCharOffset(QTextCharFormat& format, int twips) {
  const double pt = format.fontPointSize() > 0 ? format.fontPointSize() : 12.0;
  format.setProperty(CharOffsetProperty, twips);
  // 120 twips on 12 points gives 50%.
  format.setBaselineOffset(twips / 20.0 / pt * 100.0);
}

}  // namespace rtf
