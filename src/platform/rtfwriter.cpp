// Writing a QTextDocument as RTF.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>
#include <optional>

#include "platform/rtf.h"
#include "platform/rtfcodepage.h"
#include "platform/textblocks.h"

namespace rtf {

namespace {

// Writes the body first and the header last, because the font and colour tables fill up only while
// the runs are being written.
class Writer {
 public:
  explicit Writer(const QTextDocument* doc) : doc_(doc) {}
  QByteArray run();

 private:
  void paragraph(const QTextBlock& b);
  void blockText(const QTextBlock& b);
  struct Props {
    int font = 0, twips = 240;
    bool bold = false, italic = false, underline = false, strike = false;
    int color = 0, background = 0;  // colour table entries; 0: none of its own
    int script = 0;                 // 1 superscript, -1 subscript
    int offset = 0;                 // twips, raised or lowered
    bool operator==(const Props&) const = default;
  };
  Props props(const QTextCharFormat& f);
  void setProps(const Props& p);
  void text(QStringView s, QByteArray& out);
  void picture(const QTextImageFormat& f);
  QString family(const QTextCharFormat& f) const;
  double pointSize(const QTextCharFormat& f) const;
  int fontIndex(const QString& family);
  int colorIndex(const QColor& c);
  static void word(QByteArray& out, const char* name, int param) {
    out += '\\';
    out += name;
    out += QByteArray::number(param);
  }

  const QTextDocument* doc_;
  QByteArray out_;
  QStringList fonts_;
  QList<QRgb> colors_;
  // Empty until the first run, so setProps() knows to write every property once.
  std::optional<Props> current_;  // the character properties in force
  Props mark_;                    // those of the paragraph's mark
};

QByteArray Writer::run() {
  for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
    // The blocks of one long paragraph make one paragraph of the file.
    if (b == doc_->begin() || !textblocks::continues(b)) {
      paragraph(b);
      mark_ = props(b.charFormat());
    }
    blockText(b);
    // Only the last block of a paragraph writes \par.
    if (!b.next().isValid() || !textblocks::continues(b.next())) {
      // The paragraph's own format holds for its mark (an empty line's height).
      setProps(mark_);
      out_ += "\\par\n";
    }
  }
  QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  // A document with no runs still gets one font, so \deff0 names an entry.
  if (fonts_.isEmpty()) fonts_ << family(QTextCharFormat());
  for (int i = 0; i < fonts_.size(); ++i) {
    head += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
    // A semicolon ends a font table entry, so it is removed from the family name.
    text(QString(fonts_[i]).remove(u';'), head);
    head += ";}";
  }
  // The leading empty entry is colour 0, the automatic colour, which is why colorIndex() adds 1.
  head += "}\n{\\colortbl;";
  for (QRgb c : colors_)
    head += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
            "\\blue" + QByteArray::number(qBlue(c)) + ';';
  head += "}\n\\viewkind4\n";
  return head + out_ + "}\n";
}

void Writer::paragraph(const QTextBlock& b) {
  // \pard resets the paragraph properties, so each paragraph states its alignment from scratch.
  out_ += "\\pard";  // left aligned unless told otherwise
  const Qt::Alignment a = b.blockFormat().alignment();
  if (a & Qt::AlignHCenter) out_ += "\\qc";
  else if (a & Qt::AlignJustify) out_ += "\\qj";
  else if (a & Qt::AlignRight) out_ += "\\qr";
  out_ += ' ';
}

void Writer::blockText(const QTextBlock& b) {
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    const QTextFragment frag = it.fragment();
    if (!frag.isValid()) continue;
    const QTextCharFormat f = frag.charFormat();
    const QString s = frag.text();
    if (f.isImageFormat()) {
      for (QChar c : s)
        if (c == QChar::ObjectReplacementCharacter) picture(f.toImageFormat());
      continue;
    }
    setProps(props(f));
    text(s, out_);
    // Readers skip bare line ends, so this only keeps the file readable.
    out_ += '\n';
  }
}

QString Writer::family(const QTextCharFormat& f) const {
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
  const QString single = f.property(QTextFormat::FontFamily).toString();
  if (!single.isEmpty()) return single;
  return doc_->defaultFont().family();
}

double Writer::pointSize(const QTextCharFormat& f) const {
  if (f.fontPointSize() > 0) return f.fontPointSize();
  if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
    return f.intProperty(QTextFormat::FontPixelSize) * 0.75;
  const QFont& d = doc_->defaultFont();
  if (d.pointSizeF() > 0) return d.pointSizeF();
  if (d.pixelSize() > 0) return d.pixelSize() * 0.75;
  return 12.0;
}

// The character properties the file holds for a format.
Writer::Props Writer::props(const QTextCharFormat& f) {
  Props p;
  p.font = fontIndex(family(f));
  // Twentieths of a point: 11.5 points give 230.
  p.twips = std::clamp(int(std::lround(pointSize(f) * 20)), 20, 32760);
  p.bold = f.fontWeight() > QFont::Medium;
  p.italic = f.fontItalic();
  p.underline = f.fontUnderline();
  p.strike = f.fontStrikeOut();
  // Without a brush the entry stays 0, the reader's own colour.
  if (f.foreground().style() != Qt::NoBrush) p.color = colorIndex(f.foreground().color());
  if (f.background().style() != Qt::NoBrush) p.background = colorIndex(f.background().color());
  if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) p.script = 1;
  if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) p.script = -1;
  p.offset = std::clamp(charOffset(f), -32760, 32760);
  return p;
}

// The character properties stay in force from run to run: the first run
// writes them all (after \plain), every later one only what changed.
void Writer::setProps(const Props& p) {
  // An unchanged run writes nothing, so a run of equal formats costs no control words.
  if (current_ && p == *current_) return;
  const bool all = !current_;
  // With nothing in force, comparing against default Props makes the flags below write only what
  // is turned on.
  const Props was = all ? Props() : *current_;
  if (all) out_ += "\\plain";
  if (all || p.font != was.font) word(out_, "f", p.font);
  if (all || p.twips != was.twips) {
    // \fs takes half points, rounded: 230 twips give 23. A 70 per cent size of 12 points is 168
    // twips, which gives \fs17 plus \orvfs168.
    word(out_, "fs", std::max(1, (p.twips + 5) / 10));
    // Sizes between half points (the superscript's 70 per cent) keep their twips.
    if (p.twips % 10 != 0) word(out_, "orvfs", p.twips);
  }
  const auto flag = [&](bool on, bool before, const char* set, const char* clear) {
    if (on != before) out_ += on ? set : clear;
  };
  flag(p.bold, was.bold, "\\b", "\\b0");
  flag(p.italic, was.italic, "\\i", "\\i0");
  flag(p.underline, was.underline, "\\ul", "\\ulnone");
  flag(p.strike, was.strike, "\\strike", "\\strike0");
  if (p.color != was.color) word(out_, "cf", p.color);
  if (p.background != was.background) word(out_, "highlight", p.background);
  if (p.script != was.script)
    out_ += p.script > 0 ? "\\super" : p.script < 0 ? "\\sub" : "\\nosupersub";
  if (p.offset != was.offset) {
    word(out_, p.offset >= 0 ? "up" : "dn", (std::abs(p.offset) + 5) / 10);
    if (p.offset % 10 != 0) word(out_, "orvup", p.offset);
  }
  // The space ends the last control word before the text.
  out_ += ' ';
  current_ = p;
}

int Writer::fontIndex(const QString& family) {
  const qsizetype i = fonts_.indexOf(family);
  if (i >= 0) return int(i);
  fonts_ << family;
  return int(fonts_.size() - 1);
}

int Writer::colorIndex(const QColor& c) {
  // Alpha is forced to opaque, so colours that differ only in alpha share one entry.
  const QRgb rgb = c.rgb() | 0xFF000000u;
  qsizetype i = colors_.indexOf(rgb);
  if (i < 0) {
    colors_ << rgb;
    i = colors_.size() - 1;
  }
  return int(i) + 1;  // entry 0 is the automatic colour
}

// Text with RTF's escapes; characters beyond ASCII as code page 1252 bytes,
// the others as \uN with "?" for readers without Unicode.
void Writer::text(QStringView s, QByteArray& out) {
  // UTF-16 code units are written one by one.
  for (QChar c : s) {
    const char16_t u = c.unicode();
    switch (u) {
      case u'\\':
      case u'{':
      case u'}':
        out += '\\';
        out += char(u);
        continue;
      case u'\t': out += "\\tab "; continue;
      case 0x2028: out += "\\line "; continue;
      case 0x00A0: out += "\\~"; continue;
      case 0x00AD: out += "\\-"; continue;
      case 0x2011: out += "\\_"; continue;
      case 0x2029:
      case 0xFDD0:
      case 0xFDD1:
      case 0xFFFC: continue;  // structure of the document, not text
      default: break;
    }
    // Control characters below 0x20 other than the tab match no branch and are dropped.
    if (u >= 0x20 && u < 0x7F) {
      out += char(u);
    } else if (const char b = u >= 0x80 ? detail::toCp1252(c) : 0) {
      // The document's code page holds it: one byte, as every reader knows.
      out += "\\'" + QByteArray(1, b).toHex();
    } else if (u >= 0x7F) {
      out += "\\u" + QByteArray::number(int(std::int16_t(u)));
      out += '?';
    }
  }
}

void Writer::picture(const QTextImageFormat& f) {
  const QUrl name(f.name());
  // The picture's file data when the document keeps it: written back as it
  // was, never decoded and encoded again.
  QByteArray data =
      doc_->resource(QTextDocument::ImageResource, originalPictureName(f.name())).toByteArray();
  const QVariant v = doc_->resource(QTextDocument::ImageResource, name);
  if (data.isEmpty() && v.userType() == QMetaType::QByteArray) data = v.toByteArray();
  // Only PNG or JPEG data is kept as it is; anything else is drawn again from the image resource.
  if (!isPng(data) && !isJpeg(data)) data.clear();
  QImage image;
  QSize pixels;
  if (!data.isEmpty()) {
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    pixels = QImageReader(&buffer).size();
    // Data whose size can't be read falls back to the decoded image.
    if (!pixels.isValid()) data.clear();
  }
  if (data.isEmpty()) {
    if (v.userType() == QMetaType::QImage) image = v.value<QImage>();
    else if (v.userType() == QMetaType::QPixmap) image = v.value<QPixmap>().toImage();
    else if (v.userType() == QMetaType::QByteArray) image = QImage::fromData(v.toByteArray());
    // With no usable image the picture is left out of the file.
    if (image.isNull()) return;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    pixels = image.size();
  }
  double w = f.width(), h = f.height();
  if (w <= 0 && h <= 0) {
    w = pixels.width();
    h = pixels.height();
  } else if (w <= 0) {
    // A missing side follows the pixels' aspect: height 50 on 200 by 100 pixels gives width 100.
    w = h * pixels.width() / pixels.height();
  } else if (h <= 0) {
    h = w * pixels.height() / pixels.width();
  }
  out_ += isJpeg(data) ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
  word(out_, "picw", pixels.width());
  word(out_, "pich", pixels.height());
  // 15 twips per unit: a width of 100 becomes 1500 twips.
  word(out_, "picwgoal", int(std::lround(w * 15)));
  word(out_, "pichgoal", int(std::lround(h * 15)));
  const QByteArray hex = data.toHex();
  // The hex data goes out in lines of 128 characters, 64 bytes each.
  for (qsizetype i = 0; i < hex.size(); i += 128) {
    out_ += '\n';
    out_ += hex.mid(i, 128);
  }
  out_ += "}\n";
}

}  // namespace

QByteArray write(const QTextDocument* doc) {
  // A null document yields an empty array.
  if (!doc) return {};
  return Writer(doc).run();
}

QByteArray write(const QTextDocumentFragment& fragment) {
  // The fragment is copied into a document of its own so that the same writer can walk it.
  QTextDocument doc;
  QTextCursor(&doc).insertFragment(fragment);
  return write(&doc);
}

}  // namespace rtf
