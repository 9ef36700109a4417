/*
 * Tests the rich-text reader and writer by flattening QTextDocument into comparable values
 * (paragraphs of runs, alignments, pictures) and comparing documents before and after a write and
 * a read. Some documents are built in code with every format the notepad sets, some are sample
 * files read from the :/rtf/ resources, and some are small hand-written or damaged inputs.
 * Pictures are made in memory as PNG or JPEG data. The later tests check what the reader gives
 * back on failure: its return value, the error and warning strings, and the state of the document.
 */
#include "platform/rtf.h"
#include "platform/textblocks.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <gtest/gtest.h>

// Lets gtest print a QString in a failure message as quoted text.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// One run of text with the formats the notepad can set, as a comparable line.
struct Run {
  QString text;
  QString family;
  // Points as fontPointSize() gives them; 0 when the format sets no size.
  double size = 0;
  bool bold = false, italic = false, underline = false, strike = false;
  QString color;  // "#rrggbb", or empty for the automatic colour
  int offset = 0;
  int script = 0;  // QTextCharFormat::VerticalAlignment for super/sub
  // Defaulted, so two runs differ when any one field does.
  bool operator==(const Run&) const = default;
};

// One line per run, so a failed paragraph comparison shows which format differs.
std::ostream& operator<<(std::ostream& os, const Run& r) {
  return os << '"' << r.text.toStdString() << "\" " << r.family.toStdString() << ' ' << r.size
            << (r.bold ? " b" : "") << (r.italic ? " i" : "") << (r.underline ? " u" : "")
            << (r.strike ? " s" : "") << ' ' << r.color.toStdString() << " off=" << r.offset
            << " script=" << r.script;
}

Run runOf(const QString& text, const QTextCharFormat& f) {
  Run r;
  r.text = text;
  // Only the first family is kept; a format with no family gives an empty string through value(0).
  r.family = f.fontFamilies().toStringList().value(0);
  r.size = f.fontPointSize();
  // Any weight above Medium counts as bold, so DemiBold and heavier compare equal.
  r.bold = f.fontWeight() > QFont::Medium;
  r.italic = f.fontItalic();
  r.underline = f.fontUnderline();
  r.strike = f.fontStrikeOut();
  // A foreground with no brush is the automatic colour and leaves color empty. A set colour, black
  // included, is kept as #rrggbb, so explicit black and automatic differ.
  if (f.foreground().style() != Qt::NoBrush) r.color = f.foreground().color().name();
  r.offset = rtf::charOffset(f);
  r.script = f.verticalAlignment();
  return r;
}

// The document as paragraphs of runs; an empty paragraph shows its mark's format.
struct Paragraph {
  Qt::Alignment align;
  std::vector<Run> runs;
  bool operator==(const Paragraph&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Paragraph& p) {
  os << "align=" << int(p.align) << " [";
  for (const Run& r : p.runs) os << r << "; ";
  return os << ']';
}

std::vector<Paragraph> paragraphs(const QTextDocument& doc) {
  std::vector<Paragraph> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    // Only the horizontal flags, so a vertical flag on either side does not make two paragraphs
    // differ.
    Paragraph p{b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, {}};
    // Picture fragments are left out here; images() compares them on their own.
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (!it.fragment().charFormat().isImageFormat())
        p.runs.push_back(runOf(it.fragment().text(), it.fragment().charFormat()));
    // A paragraph with no text has no fragments, so the block's own character format is taken as
    // one empty run. This is how the 20 and 36 point empty lines of EveryNotepadFormatRoundTrips
    // are compared.
    if (p.runs.empty()) p.runs.push_back(runOf({}, b.charFormat()));
    out.push_back(p);
  }
  return out;
}

// Family and size only, so runs built from it have no colour, no weight and no offset.
QTextCharFormat format(const QString& family, double size) {
  QTextCharFormat f;
  f.setFontFamilies({family});
  f.setFontPointSize(size);
  return f;
}

// The fragment of doc whose text is exactly `text`.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& text) {
  // The whole fragment must equal the text, so a test looks up runs that form exactly one
  // fragment; the first in document order wins.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().text() == text) return it.fragment().charFormat();
  // A missing run fails the test but still returns an empty format, so the caller's checks run
  // against defaults.
  ADD_FAILURE() << "no run " << text.toStdString();
  return {};
}

// The fragment of doc that contains `text`.
QTextCharFormat formatAt(const QTextDocument& doc, const QString& text) {
  // find() selects the first occurrence, or gives a null cursor when there is none.
  const QTextCursor c = doc.find(text);
  if (c.isNull()) {
    ADD_FAILURE() << "no text " << text.toStdString();
    return {};
  }
  QTextCursor at(c);
  // A cursor's character format is that of the character before it. One past the selection start
  // therefore gives the first matched character, not whatever precedes the match.
  at.setPosition(c.selectionStart() + 1);
  return at.charFormat();
}

// The horizontal alignment of each paragraph.
std::vector<int> alignments(const QTextDocument& doc) {
  std::vector<int> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    out.push_back(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
  return out;
}

// Pictures in document order, each as its format, which holds the resource name and the display
// size.
std::vector<QTextImageFormat> images(const QTextDocument& doc) {
  std::vector<QTextImageFormat> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        out.push_back(it.fragment().charFormat().toImageFormat());
  return out;
}

QImage imageOf(const QTextDocument& doc, const QTextImageFormat& f) {
  // The picture is looked up by the format's name as a resource URL; when nothing is found the
  // variant is empty and a null QImage comes back.
  return doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
}

// A missing sample fails the test and gives empty data, which the reader then refuses.
QByteArray fixture(const char* name) {
  QFile f(QStringLiteral(":/rtf/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// The text of the paragraphs, one a line, with line breaks and no-break
// spaces as they stand (toPlainText() changes them).
QString textOf(const QTextDocument& doc) {
  QStringList lines;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) lines << b.text();
  // Joined with \n, so the result lines up with toPlainText() except for the characters that call
  // would change.
  return lines.join(u'\n');
}

QString readText(const QByteArray& rtf) {
  QTextDocument doc;
  QString error;
  // A failed read reports both the input and the reader's error; the text is still returned so
  // that the caller's comparison reports as well.
  EXPECT_TRUE(rtf::read(rtf, &doc, &error)) << rtf.toStdString() << ": " << error.toStdString();
  return textOf(doc);
}

// A picture as PNG data: big ones are one colour, so they are quick to make.
QByteArray png(int width, int height) {
  QImage img(width, height, QImage::Format_RGB888);
  img.fill(QColor(30, 90, 200));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  // Level 1 is the fastest zlib setting, which keeps the 1000 by 600 picture quick to encode.
  writer.setCompression(1);
  EXPECT_TRUE(writer.write(img));
  return data;
}

QByteArray pictureRtf(const QByteArray& png, const QByteArray& words = {}) {
  // The text a, a group of \pngblip plus any extra words, a newline that ends the last word, the
  // hex data, and then b. A picture that can be shown sits between a and b.
  return "{\\rtf1 a{\\pict\\pngblip" + words + "\n" + png.toHex() + "}b}";
}

// 16 by 8 with a red left half and a blue right half, so a flipped or shifted picture fails the
// comparison.
QImage twoColourImage() {
  QImage img(16, 8, QImage::Format_RGB32);
  img.fill(QColor(255, 0, 0));
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) img.setPixel(x, y, qRgb(0, 0, 255));
  return img;
}

// A document with every format the notepad's commands set.
TEST(Rtf, EveryNotepadFormatRoundTrips) {
  QTextDocument doc;
  QTextCursor c(&doc);
  // Set before any text so that the first paragraph mark has the same format as its runs.
  c.setBlockCharFormat(format("Tahoma", 10));
  auto add = [&](const QString& text, QTextCharFormat f) { c.insertText(text, f); };

  add("Plain ", format("Tahoma", 10));
  QTextCharFormat f = format("Tahoma", 10);
  f.setFontWeight(QFont::Bold);
  add("bold ", f);
  f = format("Tahoma", 10);
  f.setFontItalic(true);
  add("italic ", f);
  f = format("Tahoma", 10);
  f.setFontUnderline(true);
  add("underline ", f);
  f = format("Tahoma", 10);
  f.setFontStrikeOut(true);
  add("strike ", f);
  f = format("Courier New", 14);
  f.setForeground(QColor(255, 0, 0));
  f.setFontWeight(QFont::Bold);
  f.setFontItalic(true);
  add("red courier ", f);
  f = format("Tahoma", 10);
  // Explicit black, unlike the automatic colour of the plain runs, so the writer has to keep a set
  // colour that equals the default.
  f.setForeground(QColor(0, 0, 0));
  add("black", f);

  QTextBlockFormat centre;
  centre.setAlignment(Qt::AlignHCenter);
  c.insertBlock(centre, format("Tahoma", 10));
  add("x", format("Tahoma", 10));
  // Superscript and subscript as the notepad sets them from a size of 10 and of 11.
  f = format("Tahoma", 7);
  // 7 points is 70% of 10 and 7.7 is 70% of 11; the last run has a small offset of 5 at 6.3
  // points.
  rtf::setCharOffset(f, 55);
  add("2", f);
  f = format("Tahoma", 7.7);
  rtf::setCharOffset(f, -44);
  add("i", f);
  f = format("Tahoma", 6.3);
  rtf::setCharOffset(f, 5);
  add("tiny", f);

  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  c.insertBlock(right, format("Arial", 12));
  // A tab, a line separator, braces and a backslash: characters that RTF cannot carry as plain
  // text.
  add(QString::fromUtf8("tab\there\u2028next line {braces} \\ back"), format("Arial", 12));

  QTextBlockFormat justify;
  justify.setAlignment(Qt::AlignJustify);
  c.insertBlock(justify, format("Arial", 12));
  // Other scripts, an emoji outside the 16-bit range, and the no-break space, soft hyphen and
  // non-breaking hyphen, all of which have to pass through a 7-bit file.
  add(QString::fromUtf8("Grüße ∑ π ≠ ∞ Ελληνικά русский 日本語 😀 \u00a0\u00ad\u2011 €"),
      format("DejaVu Sans", 12));

  // An empty line keeps its own size; so does an empty last line.
  c.insertBlock(QTextBlockFormat(), format("Tahoma", 20));
  // The last paragraph stays empty, so the writer must keep the format of a final mark that has no
  // text.
  c.insertBlock(QTextBlockFormat(), format("Tahoma", 36));

  const QByteArray rtfData = rtf::write(&doc);
  for (char ch : rtfData) ASSERT_GE(static_cast<unsigned char>(ch), 0) << "7-bit output";
  // Each byte is below 0x80: everything outside ASCII has to be written as escapes.
  for (char ch : rtfData) ASSERT_LT(static_cast<unsigned char>(ch), 0x80);

  QTextDocument back;
  QString error;
  ASSERT_TRUE(rtf::read(rtfData, &back, &error)) << error.toStdString();
  // textOf rather than toPlainText, so line separators and no-break spaces are compared as they
  // stand.
  EXPECT_EQ(textOf(back), textOf(doc));
  const auto want = paragraphs(doc), got = paragraphs(back);
  ASSERT_EQ(got.size(), want.size());
  // Every run of every paragraph, its formats included, must match.
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "paragraph " << i;

  // Writing what was read gives the same file.
  EXPECT_EQ(rtf::write(&back), rtfData);
}

TEST(Rtf, RaisedTextIsDrawnRaised) {
  QTextCharFormat f;
  f.setFontPointSize(7);
  rtf::setCharOffset(f, 55);
  EXPECT_EQ(rtf::charOffset(f), 55);
  // Setting an offset also sets Qt's baselineOffset, so the text is drawn raised and not only
  // stored.
  EXPECT_GT(f.baselineOffset(), 0);
  rtf::setCharOffset(f, 0);
  EXPECT_EQ(rtf::charOffset(f), 0);
  EXPECT_EQ(f.baselineOffset(), 0);

  // An offset made only with Qt's baseline offset is written all the same.
  QTextDocument doc;
  QTextCharFormat lowered;
  lowered.setFontPointSize(10);
  lowered.setBaselineOffset(-30);  // 3 points down
  QTextCursor(&doc).insertText("low", lowered);
  QTextDocument back;
  ASSERT_TRUE(rtf::read(rtf::write(&doc), &back));
  // -30% of 10 points is 3 points down, which is read back as -60, the same as \dn with its
  // default.
  EXPECT_EQ(rtf::charOffset(formatOf(back, "low")), -60);
}

TEST(Rtf, QtSuperscriptAndSubscriptRoundTrip) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat f;
  f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  c.insertText("sup", f);
  f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  // Only Qt's vertical alignment is set and no offset; each must come back as the same alignment.
  c.insertText("sub", f);
  QTextDocument back;
  ASSERT_TRUE(rtf::read(rtf::write(&doc), &back));
  EXPECT_EQ(formatOf(back, "sup").verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(formatOf(back, "sub").verticalAlignment(), QTextCharFormat::AlignSubScript);
}

TEST(Rtf, PicturesRoundTripAsPngOrJpeg) {
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText("before ");
  doc.addResource(QTextDocument::ImageResource, QUrl("mem:png"), twoColourImage());
  QTextImageFormat png;
  png.setName("mem:png");
  // Display size 32 by 16, twice the picture's pixels, so the stated size must be kept apart from
  // the pixel size.
  png.setWidth(32);
  png.setHeight(16);
  c.insertImage(png);
  QImage green(12, 10, QImage::Format_RGB32);
  green.fill(QColor(0, 160, 0));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(green.save(&buffer, "JPEG"));
  // Registered as the encoded bytes rather than a QImage; the test expects \jpegblip in the
  // output.
  doc.addResource(QTextDocument::ImageResource, QUrl("mem:jpeg"), jpeg);
  QTextImageFormat jpg;
  jpg.setName("mem:jpeg");  // no size: the picture's own
  c.insertImage(jpg);
  c.insertImage(jpg);  // the same picture twice
  c.insertText(" after");

  const QByteArray data = rtf::write(&doc);
  EXPECT_TRUE(data.contains("\\pngblip"));
  EXPECT_TRUE(data.contains("\\jpegblip"));  // a JPEG stays a JPEG
  QTextDocument back;
  ASSERT_TRUE(rtf::read(data, &back));
  // Each picture is an object character in the plain text, so equal text puts all three in the
  // same places.
  EXPECT_EQ(back.toPlainText(), doc.toPlainText());
  const auto pics = images(back);
  ASSERT_EQ(pics.size(), 3u);
  EXPECT_EQ(pics[0].width(), 32);
  EXPECT_EQ(pics[0].height(), 16);
  // Converted to whatever pixel format the reader produced, so only the pixels are compared; PNG
  // is lossless, so they must match exactly.
  EXPECT_EQ(imageOf(back, pics[0]),
            twoColourImage().convertToFormat(imageOf(back, pics[0]).format()));
  for (int i : {1, 2}) {
    EXPECT_EQ(pics[i].width(), 12);
    EXPECT_EQ(pics[i].height(), 10);
    const QColor px = imageOf(back, pics[i]).pixelColor(5, 5);
    // JPEG is lossy: the green is checked within 8, and the red only as near zero.
    EXPECT_NEAR(px.green(), 160, 8);
    EXPECT_LT(px.red(), 16);
  }
}

// A long paragraph held as several blocks is one paragraph of the file and
// of its plain text; the blocks keep the paragraph's alignment and formats.
TEST(Rtf, LongParagraphsHeldAsBlocksAreWrittenWhole) {
  // 20000 ASCII characters, 25000 characters including a non-ASCII one, and 9000 characters
  // outside the 16-bit range (18000 UTF-16 units), so a split could fall inside a surrogate pair.
  for (const QString& text :
       {QString(20000, QLatin1Char('x')), QString::fromUtf8("wörd ").repeated(5000),
        QString::fromUtf8("\U0001D465").repeated(9000)}) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("first"));
    c.insertBlock();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(text, format(QStringLiteral("Arial"), 14));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("last"));
    const QString plain = doc.toPlainText();
    textblocks::splitLongBlocks(&doc);
    // More than the three paragraphs, so the long one really was split.
    ASSERT_GT(doc.blockCount(), 3);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      // length() counts the block's end mark, hence the minus one.
      EXPECT_LE(b.length() - 1, textblocks::MaxBlockLength);
      // No block starts with a low surrogate, so no split separates a pair.
      EXPECT_FALSE(b.text().front().isLowSurrogate());
      if (textblocks::continues(b)) { EXPECT_EQ(b.blockFormat().alignment(), Qt::AlignHCenter); }
    }
    // plainText joins continuation blocks without newlines, so it equals the text from before the
    // split.
    EXPECT_EQ(textblocks::plainText(doc), plain);
    const QByteArray data = rtf::write(&doc);
    // As many paragraph marks as paragraphs before the split: no continuation block gets one of
    // its own.
    EXPECT_EQ(data.count("\\par\n"), 3);
    QTextDocument back;
    ASSERT_TRUE(rtf::read(data, &back));
    EXPECT_EQ(back.toPlainText(), plain);
    EXPECT_EQ(alignments(back), (std::vector<int>{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft}));
    // The split paragraph's 14-point size came through the write and the read.
    EXPECT_EQ(formatAt(back, text.left(4)).fontPointSize(), 14);
  }
}

// A saved document is not much bigger than the file it was read from: only
// the changes of format between runs are written, Latin text as code page bytes.
TEST(Rtf, SavedFileIsNotMuchBiggerThanItsSource) {
  QByteArray source =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fswiss Tahoma;}}\n"
      "{\\colortbl;\\red200\\green0\\blue0;}\n";
  for (int i = 0; i < 200; ++i)
    source += "\\pard\\f" + QByteArray::number(i % 2) + "\\fs20 Line " + QByteArray::number(i) +
              ": the integral of x{\\up6\\fs14 2} from 0 to {\\b\\cf1 \\u960? is \\u8747? = 8/3} "
              "{\\i (Gr\\'fc\\'dfe)}\\tab with a tab\\par\n";
  source += "}";
  QTextDocument doc;
  ASSERT_TRUE(rtf::read(source, &doc));
  const QByteArray saved = rtf::write(&doc);
  EXPECT_LT(saved.size(), source.size() * 1.2);
  QTextDocument back;
  ASSERT_TRUE(rtf::read(saved, &back));
  // A second write of what was read gives the same bytes, so the output settles after one round.
  EXPECT_EQ(rtf::write(&back), saved);
  EXPECT_EQ(back.toPlainText(), doc.toPlainText());
  // \'fc and \'df read in code page 1252 as ü and ß; the italic group is a single fragment.
  EXPECT_EQ(formatOf(back, QString::fromUtf8("(Grüße)")).fontItalic(), true);
  EXPECT_EQ(formatAt(back, QString::fromUtf8("π is")).fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(back, QStringLiteral("with a tab")).fontWeight(), QFont::Normal);
}

TEST(Rtf, FragmentOfASelection) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat bold = format("Tahoma", 10);
  bold.setFontWeight(QFont::Bold);
  c.insertText("one ", format("Tahoma", 10));
  c.insertText("two", bold);
  QTextBlockFormat centre;
  centre.setAlignment(Qt::AlignHCenter);
  c.insertBlock(centre);
  c.insertText("three four", format("Tahoma", 10));
  // The selection from 4 to 13 covers two, the paragraph mark at 7 and three (8 to 12), so it
  // spans both paragraphs and ends partway through a run.
  c.setPosition(4);
  c.setPosition(13, QTextCursor::KeepAnchor);

  QTextDocument back;
  ASSERT_TRUE(rtf::read(rtf::write(QTextDocumentFragment(c)), &back));
  EXPECT_EQ(back.toPlainText(), "two\nthree");
  EXPECT_EQ(formatOf(back, "two").fontWeight(), QFont::Bold);
  // The fragment's last paragraph keeps the centring of the block it was cut from.
  EXPECT_EQ(back.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
}

TEST(Rtf, EmptyDocumentRoundTrips) {
  QTextDocument doc, back;
  // Old text is there to show that reading replaces it rather than adding to it.
  back.setPlainText("old text");
  ASSERT_TRUE(rtf::read(rtf::write(&doc), &back));
  EXPECT_TRUE(back.isEmpty());
  EXPECT_EQ(back.blockCount(), 1);
}

// Text of small documents: escapes, Unicode, code pages, skipped destinations.
TEST(RtfRead, Text) {
  const struct {
    const char* rtf;
    const char* text;
  } cases[] = {
      {R"({\rtf1 Hello {\b World}})", "Hello World"},
      {R"({\rtf1 a\par b\par})", "a\nb"},
      {R"({\rtf1 a\par\par})", "a\n"},
      {"{\\rtf1 a\\\r\nb}", "a\nb"},
      {"{\\rtf1 line\r\nbreaks\n in the file}", "linebreaks in the file"},
      {R"({\rtf1 \{x\} \\ \~\-\_\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
       "{x} \\ \u00a0\u00ad\u2011\u2014\u2013\u2022\u2018\u2019\u201c\u201d"},
      {R"({\rtf1 a\tab b\line c})", "a\tb\u2028c"},
      {R"({\rtf1 \u8364?\u-3?\u233\'e9})", "\u20ac\ufffd\u00e9"},
      {R"({\rtf1 {\uc2\u8364\'80\'80}x\u8364 ?})", "\u20acx\u20ac"},
      {R"({\rtf1 \uc0 \u55357\uc1 \u56832\'3f!})", "\U0001F600!"},
      {R"({\rtf1 \uc0\u55357 x})", "\ufffdx"},
      {R"({\rtf1\ansi caf\'e9 \'80 )"
       "caf\xe9})",
       "caf\u00e9 \u20ac caf\u00e9"},
      {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", "\u041f\u0440\u0438"},
      {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}{\f2\fcharset161 Greek;}})"
       R"(\f0\'e9\f1\'e9{\f2\'e1}\'e9})",
       "\u00e9\u0439\u03b1\u0439"},
      {R"({\rtf1{\*\unknown text {nested}}{\stylesheet{\s0 Normal;}}{\info{\title T}}shown})",
       "shown"},
      {R"({\rtf1{\header head}{\footer foot}{\*\generator x;}body})", "body"},
      {R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link"},
      {R"({\rtf1 seen\v hidden\v0  again})", "seen again"},
      {R"({\rtf1{\*\x\bin2 }}}ok})", "ok"},
      {R"({\rtf1 {\b\*\x not a destination}})", "not a destination"},
      {R"({\rtf1 a}tail after the end)", "a"},
  };
  // Compared as UTF-32 strings, so each side is a sequence of code points.
  for (const auto& c : cases)
    EXPECT_EQ(readText(c.rtf).toStdU32String(), QString::fromUtf8(c.text).toStdU32String())
        << c.rtf;
}

TEST(RtfRead, DoubleByteCodePages) {
  // Skipped when Qt has no converter for code page 932.
  if (!QStringDecoder("windows-31j").isValid()) GTEST_SKIP() << "no Japanese converter";
  EXPECT_EQ(readText(R"({\rtf1\ansi\ansicpg932 \'82\'a0\'82\'a2})"), QString::fromUtf8("あい"));
  // Here the code page comes from the font's \fcharset128, not from \ansicpg; the font name is
  // itself in that code page.
  EXPECT_EQ(readText(R"({\rtf1{\fonttbl{\f0\fcharset128 \'82\'6c\'82\'72 Mincho;}}\f0 \'82\'a0})"),
            QString::fromUtf8("あ"));
}

TEST(RtfRead, FormatsFollowGroupsAndResets) {
  QTextDocument doc;
  // \deff1 makes Times the default font. \fs is in half points, so \fs20 is 10 points and \fs32 is
  // 16.
  ASSERT_TRUE(rtf::read(
      R"({\rtf1\deff1{\fonttbl{\f0 Arial;}{\f1 Times;}}{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
      R"(\fs20 a{\b\i\ul\strike\cf1\f0\fs32 b}c\b d\plain e\cf2\highlight1 f\cf0\highlight0 g)"
      R"(\ul h\ulnone i\uldb j\ul0 k\super l\nosupersub m\up4 n\dn o\up0 p})",
      &doc));
  const QTextCharFormat a = formatOf(doc, "a"), b = formatOf(doc, "b");
  EXPECT_EQ(a.fontFamilies().toStringList(), QStringList{"Times"});
  EXPECT_EQ(a.fontPointSize(), 10);
  EXPECT_EQ(a.fontWeight(), QFont::Normal);
  EXPECT_EQ(b.fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_EQ(b.fontPointSize(), 16);
  EXPECT_TRUE(b.fontWeight() == QFont::Bold && b.fontItalic() && b.fontUnderline() &&
              b.fontStrikeOut());
  EXPECT_EQ(b.foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatOf(doc, "c").fontWeight(), QFont::Normal);
  EXPECT_EQ(formatOf(doc, "d").fontWeight(), QFont::Bold);
  const QTextCharFormat e = formatOf(doc, "e");
  EXPECT_EQ(e.fontWeight(), QFont::Normal);
  EXPECT_EQ(e.fontPointSize(), 12);  // \plain: the default size and font
  EXPECT_EQ(e.fontFamilies().toStringList(), QStringList{"Times"});
  EXPECT_EQ(formatOf(doc, "f").foreground().color(), QColor(0, 0, 255));
  // \highlight1 takes entry 1 of the colour table, red, as the background.
  EXPECT_EQ(formatOf(doc, "f").background().color(), QColor(255, 0, 0));
  // \cf0 and \highlight0 return to automatic, which means no brush at all.
  EXPECT_EQ(formatOf(doc, "g").foreground().style(), Qt::NoBrush);
  EXPECT_EQ(formatOf(doc, "g").background().style(), Qt::NoBrush);
  for (const char* on : {"h", "j"}) EXPECT_TRUE(formatOf(doc, on).fontUnderline()) << on;
  for (const char* off : {"i", "k"}) EXPECT_FALSE(formatOf(doc, off).fontUnderline()) << off;
  EXPECT_EQ(formatOf(doc, "l").verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(formatOf(doc, "m").verticalAlignment(), QTextCharFormat::AlignNormal);
  EXPECT_EQ(rtf::charOffset(formatOf(doc, "n")), 40);   // half points
  EXPECT_EQ(rtf::charOffset(formatOf(doc, "o")), -60);  // the default of 3 points
  EXPECT_EQ(rtf::charOffset(formatOf(doc, "p")), 0);
}

TEST(RtfRead, ParagraphAlignment) {
  QTextDocument doc;
  // Paragraph properties hold at the paragraph mark; \pard resets them.
  ASSERT_TRUE(rtf::read(
      R"({\rtf1\qc centre\par\qr right\par\pard left\par\qj justify\par{\pard\qc grouped\par}plain})",
      &doc));
  // The grouped \pard\qc ends with its group, so the last paragraph goes back to the \qj in force
  // before it.
  EXPECT_EQ(alignments(doc),
            (std::vector<int>{Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft, Qt::AlignJustify,
                              Qt::AlignHCenter, Qt::AlignJustify}));
}

// Documents written by other programs: LibreOffice Writer 7.4 from a flat
// OpenDocument file, and pandoc 2.17 from Markdown.
TEST(RtfFixture, LibreOfficeFormats) {
  QTextDocument doc;
  QString error;
  ASSERT_TRUE(rtf::read(fixture("libreoffice_formats.rtf"), &doc, &error)) << error.toStdString();
  EXPECT_EQ(textOf(doc), QString::fromUtf8("Plain bold italic underline strike\n"
                                           "red and blue centred\n"
                                           "Sans ten Mono fourteen\n"
                                           "x2 H2O\ttab\u2028second line\n"
                                           "Grüße ∑ π ≠ 日本 😀 big\n"
                                           "raised up lowered down"));
  EXPECT_EQ(alignments(doc), (std::vector<int>{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify, Qt::AlignLeft, Qt::AlignLeft}));

  const QTextCharFormat plain = formatAt(doc, "Plain");
  EXPECT_EQ(plain.fontFamilies().toStringList(), QStringList{"Liberation Serif"});
  EXPECT_EQ(plain.fontPointSize(), 12);
  EXPECT_EQ(plain.fontWeight(), QFont::Normal);
  EXPECT_EQ(formatOf(doc, "bold").fontWeight(), QFont::Bold);
  EXPECT_TRUE(formatOf(doc, "italic").fontItalic());
  EXPECT_TRUE(formatOf(doc, "underline").fontUnderline());
  EXPECT_TRUE(formatOf(doc, "strike").fontStrikeOut());
  EXPECT_EQ(formatOf(doc, "red").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatOf(doc, "blue").foreground().color(), QColor(0, 0, 255));
  const QTextCharFormat sans = formatOf(doc, "Sans ten"), mono = formatOf(doc, "Mono fourteen");
  EXPECT_EQ(sans.fontFamilies().toStringList(), QStringList{"DejaVu Sans"});
  EXPECT_EQ(sans.fontPointSize(), 10);
  EXPECT_EQ(mono.fontFamilies().toStringList(), QStringList{"Liberation Mono"});
  EXPECT_EQ(mono.fontPointSize(), 14);
  // Block 3 holds x2 and H2O, and its two runs of 2 are, in order, the superscript and the
  // subscript.
  const QTextBlock scripts = doc.findBlockByNumber(3);
  std::vector<int> alignments;
  for (auto it = scripts.begin(); !it.atEnd(); ++it)
    if (it.fragment().text() == "2")
      alignments.push_back(it.fragment().charFormat().verticalAlignment());
  EXPECT_EQ(alignments,
            (std::vector<int>{QTextCharFormat::AlignSuperScript, QTextCharFormat::AlignSubScript}));
  const QTextCharFormat big = formatOf(doc, "big");
  EXPECT_TRUE(big.fontWeight() == QFont::Bold && big.fontItalic());
  EXPECT_EQ(big.fontPointSize(), 20);
  EXPECT_EQ(big.foreground().color(), QColor(0, 128, 0));
  // Raised and lowered by the same amount in opposite directions.
  EXPECT_EQ(rtf::charOffset(formatOf(doc, "up")), 60);
  EXPECT_EQ(rtf::charOffset(formatOf(doc, "down")), -60);
}

TEST(RtfFixture, LibreOfficePictures) {
  QTextDocument doc;
  ASSERT_TRUE(rtf::read(fixture("libreoffice_pictures.rtf"), &doc));
  EXPECT_EQ(doc.toPlainText(), QString("png \uFFFC jpeg \uFFFC end"));
  const auto pics = images(doc);
  ASSERT_EQ(pics.size(), 2u);  // the metafile copies for old readers are left out
  // 0.4 by 0.2 inch and 0.3 by 0.25 inch at 96 pixels an inch.
  EXPECT_NEAR(pics[0].width(), 38.4, 0.01);
  EXPECT_NEAR(pics[0].height(), 19.2, 0.01);
  EXPECT_NEAR(pics[1].width(), 28.8, 0.01);
  EXPECT_NEAR(pics[1].height(), 24.0, 0.01);
  const QImage png = imageOf(doc, pics[0]), jpeg = imageOf(doc, pics[1]);
  // The pixel size is separate from the display size: the 16 by 8 picture is shown at 38.4 by
  // 19.2.
  EXPECT_EQ(png.size(), QSize(16, 8));
  EXPECT_EQ(png.pixelColor(2, 2), QColor(255, 0, 0));
  EXPECT_EQ(png.pixelColor(12, 2), QColor(0, 0, 255));
  EXPECT_EQ(jpeg.size(), QSize(12, 10));
  EXPECT_NEAR(jpeg.pixelColor(5, 5).green(), 160, 8);
}

TEST(RtfFixture, Pandoc) {
  QTextDocument doc;
  ASSERT_TRUE(rtf::read(fixture("pandoc_notes.rtf"), &doc));
  // List numbers come out as text followed by a tab; the picture is an object character within its
  // line.
  EXPECT_EQ(doc.toPlainText(),
            QString::fromUtf8("Notes\n"
                              "Plain bold italic strike x2 H2O.\n"
                              "Unicode: Grüße, ∑ π ≠ ∞, Ελληνικά, русский, 日本語, 😀.\n"
                              "A picture: \uFFFC\n"
                              "quoted\n"
                              "1.\tfirst\n"
                              "2.\tsecond"));
  const QTextCharFormat title = formatOf(doc, "Notes");
  EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{"Helvetica"});
  EXPECT_EQ(title.fontPointSize(), 18);
  EXPECT_EQ(title.fontWeight(), QFont::Bold);
  EXPECT_EQ(formatOf(doc, "bold").fontWeight(), QFont::Bold);
  EXPECT_TRUE(formatOf(doc, "italic").fontItalic());
  EXPECT_TRUE(formatOf(doc, "strike").fontStrikeOut());
  const auto pics = images(doc);
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_EQ(pics[0].width(), 16);
  EXPECT_EQ(imageOf(doc, pics[0]).pixelColor(12, 2), QColor(0, 0, 255));
}

// A single write and read keeps each sample's text, every run's formats and the number of
// pictures.
TEST(RtfFixture, ReadWriteReadKeepsOtherProgramsDocuments) {
  for (const char* name :
       {"libreoffice_formats.rtf", "libreoffice_pictures.rtf", "pandoc_notes.rtf"}) {
    QTextDocument first, second;
    ASSERT_TRUE(rtf::read(fixture(name), &first));
    ASSERT_TRUE(rtf::read(rtf::write(&first), &second));
    EXPECT_EQ(second.toPlainText(), first.toPlainText()) << name;
    EXPECT_EQ(paragraphs(second), paragraphs(first)) << name;
    EXPECT_EQ(images(second).size(), images(first).size()) << name;
  }
}

TEST(RtfRead, LooksLikeRtf) {
  // Only a leading {\rtf counts; a shorter start, or one later in the data, does not.
  EXPECT_TRUE(rtf::looksLikeRtf("{\\rtf1\\ansi}"));
  EXPECT_TRUE(rtf::looksLikeRtf("{\\rtf"));
  EXPECT_FALSE(rtf::looksLikeRtf(""));
  EXPECT_FALSE(rtf::looksLikeRtf("{\\rt"));
  EXPECT_FALSE(rtf::looksLikeRtf("plain text {\\rtf1}"));
}

TEST(RtfRead, FailureLeavesTheDocumentEmptyWithAMessage) {
  // Empty data, plain text, and 100000 nested groups both in the body and in a skipped
  // destination: each must fail.
  for (const QByteArray& bad : {QByteArray(), QByteArray("plain text"),
                                QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x",
                                QByteArray("{\\rtf1{\\*\\skipped") + QByteArray(100000, '{')}) {
    QTextDocument doc;
    doc.setPlainText("previous");
    QString error;
    EXPECT_FALSE(rtf::read(bad, &doc, &error)) << bad.left(40).toStdString();
    EXPECT_FALSE(error.isEmpty());
    // The earlier text is gone even though the read failed.
    EXPECT_TRUE(doc.isEmpty());
  }
}

// Damaged documents give what can be read.
TEST(RtfRead, DamagedInputIsReadAsFarAsPossible) {
  QTextDocument doc;
  // The groups are never closed: the text read so far is kept with its formats.
  ASSERT_TRUE(rtf::read("{\\rtf1 a{\\b bold", &doc));
  EXPECT_EQ(doc.toPlainText(), "abold");
  EXPECT_EQ(formatOf(doc, "bold").fontWeight(), QFont::Bold);

  // Overflowing numbers, negative counts, a \bin longer than the data and unfinished escapes each
  // lose the affected word or data, and reading goes on. Bad hex after \' is kept as text, and
  // control bytes are dropped.
  const struct {
    const char* rtf;
    const char* text;
  } cases[] = {
      {"{\\rtf", ""},
      {"{\\rtf1 a\\", "a"},
      {"{\\rtf1 a\\'4", "a"},
      {"{\\rtf1 a\\'zz b}", "azz b"},
      {"{\\rtf1 \\fs99999999999999999999999 big \\u99999999999 ?x}", "big x"},
      {"{\\rtf1 \\fs-5 \\up-2147483648 \\uc-1 \\u-99999999 y}", "y"},
      {"{\\rtf1 a\\bin99999999999 bcd}", "a"},
      {"{\\rtf1 a\\bin-5 b}", "ab"},
      {"{\\rtf1 {\\pict\\pngblip 89504e47}after}", "after"},
      {"{\\rtf1 {\\pict\\pngblip\\picwgoal-9\\picscalex99999 zz}x}", "x"},
      {"{\\rtf1 {\\fonttbl{\\f99999999999 X;}\\f-1;}\\f99999999999 z}", "z"},
      {"{\\rtf1 {\\colortbl;;;\\red999;}\\cf99999 c\\cf3 d}", "cd"},
      {"{\\rtf1 x\x01\x1f y}", "x y"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(readText(QByteArray(c.rtf, qsizetype(strlen(c.rtf)))), QString::fromUtf8(c.text))
        << c.rtf;
  // Given a length so the data is not cut at the NUL byte, which the reader drops from the text.
  EXPECT_EQ(readText(QByteArray("{\\rtf1 x\0y}", 11)), "xy");
  // Control characters in a font name are dropped.
  const char font[] = "{\\rtf1{\\fonttbl{\\f0 A\\'01ri\0al;}}\\f0 x}";
  // sizeof - 1 keeps the NUL inside the name and drops only the terminator; \'01 and the NUL both
  // disappear, leaving Arial.
  ASSERT_TRUE(rtf::read(QByteArray(font, sizeof font - 1), &doc));
  EXPECT_EQ(formatOf(doc, "x").fontFamilies().toStringList(), QStringList{"Arial"});
}

// A font name keeps what the writer can write back: marks of the document's
// structure become U+FFFD as in the text, characters the writer would put as
// control words are dropped, so a saved document reads back with its fonts.
TEST(RtfRead, FontNamesSurviveWritingBack) {
  const struct {
    const char* name;
    const char* family;
  } cases[] = {
      {R"(Caf\'e9)", "Caf\u00e9"},  {R"(\u-4?)", "\ufffd"},
      {R"(A\u8233?B)", "A\ufffdB"}, {R"(A\u65532?\u64976?B)", "A\ufffd\ufffdB"},
      {R"(\u960?)", "\u03c0"},      {R"(A\~B)", "AB"},
      {R"(A\tab B)", "AB"},         {R"(A\'a0B\u8232?C)", "ABC"},
  };
  for (const auto& c : cases) {
    // Each name goes into a one-font table and is used for x.
    const QByteArray rtf = QByteArray(R"({\rtf1{\fonttbl{\f0 )") + c.name + R"(;}}\f0 x})";
    QTextDocument doc;
    ASSERT_TRUE(rtf::read(rtf, &doc)) << c.name;
    const QStringList families = formatOf(doc, "x").fontFamilies().toStringList();
    EXPECT_EQ(families.value(0), QString::fromUtf8(c.family)) << c.name;
    QTextDocument back;
    ASSERT_TRUE(rtf::read(rtf::write(&doc), &back)) << c.name;
    // A second write equal to the first shows that the name written back is read again as the same
    // name.
    EXPECT_EQ(rtf::write(&back), rtf::write(&doc)) << c.name;
  }
}

// Every prefix of a real document, and random damage to it, reads without
// crashing; the sanitizer build checks the memory.
TEST(RtfRead, TruncatedAndCorruptedDocuments) {
  for (const char* name : {"libreoffice_formats.rtf", "pandoc_notes.rtf"}) {
    const QByteArray data = fixture(name);
    // Every third prefix length, starting at 5.
    for (qsizetype n = 5; n < data.size(); n += 3) {
      QTextDocument doc;
      EXPECT_TRUE(rtf::read(data.left(n), &doc)) << name << " cut at " << n;
    }
    // Fixed seed, so every run damages the same places.
    QRandomGenerator random(42);
    for (int i = 0; i < 300; ++i) {
      QByteArray damaged = data;
      for (int k = 0; k < 8; ++k) {
        // The first five bytes are never touched, so the {\rtf start survives and the reader goes
        // past that check.
        const qsizetype at = 5 + random.bounded(int(damaged.size() - 5));
        const char pick[] = "{}\\'*0123456789abf -;\xff";
        // Bytes that mean something to the reader: braces, escapes, digits, letters of control
        // words, and one byte outside ASCII.
        damaged[at] = pick[random.bounded(int(sizeof pick - 1))];
      }
      QTextDocument doc;
      QString error;
      // The result is not checked; the test only needs the read to return.
      rtf::read(damaged, &doc, &error);
    }
  }
}

// A picture the image reader's own memory limit would refuse opens all the
// same (the document has a budget of its own, room for camera pictures), and
// goes back into the file as it was read: no new encoding, no growth.
TEST(RtfRead, LargePicturesOpenAndAreWrittenBackAsTheyWere) {
  const int limit = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(1);  // megabytes: the picture below needs more
  const QByteArray data = png(1000, 600);
  const QByteArray rtf = pictureRtf(data);
  QTextDocument doc;
  QString warning;
  // No error string is wanted; the fourth argument receives the warning, which stays empty when
  // all is well.
  ASSERT_TRUE(rtf::read(rtf, &doc, nullptr, &warning));
  QImageReader::setAllocationLimit(limit);
  EXPECT_EQ(warning, "");
  const auto pics = images(doc);
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_EQ(imageOf(doc, pics[0]).size(), QSize(1000, 600));
  const QByteArray saved = rtf::write(&doc);
  // The first 128 hex digits of the original PNG are in the saved file, so its bytes were kept
  // rather than decoded and encoded again.
  EXPECT_TRUE(saved.contains(data.toHex().left(128)));
  EXPECT_LT(saved.size(), rtf.size() * 1.01 + 256);  // the hex data in lines
  EXPECT_EQ(QImageReader::allocationLimit(), limit);
}

// PNG data that claims another size (its header mended, checksum included).
QByteArray claiming(QByteArray png, quint32 width, quint32 height) {
  // Width and height are the big-endian words at bytes 16 to 19 and 20 to 23, the start of the
  // IHDR data after the 8-byte signature, the length and the type.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = char(width >> (24 - 8 * i));
    png[20 + i] = char(height >> (24 - 8 * i));
  }
  quint32 crc = 0xFFFFFFFFu;
  // The CRC covers bytes 12 to 28, the chunk type and its 13 data bytes, and is stored at 29 to
  // 32.
  for (int i = 12; i < 29; ++i) {
    crc ^= uchar(png[i]);
    // Bitwise CRC-32 with the reflected polynomial 0xEDB88320, as PNG uses. 0u - (crc & 1) is all
    // ones when the low bit is set and zero otherwise, which chooses whether to xor.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) png[29 + i] = char(crc >> (24 - 8 * i));
  return png;
}

// A picture that cannot be shown is told about: saving would leave it out.
TEST(RtfRead, PicturesThatCannotBeShownAreTold) {
  // A 10 by 10 PNG claiming 30000 by 30000, bytes that are not a PNG, and a metafile. Each read
  // succeeds with the text ab and a warning about pictures.
  for (const QByteArray& rtf : {pictureRtf(claiming(png(10, 10), 30000, 30000)),
                                QByteArray("{\\rtf1 a{\\pict\\pngblip 0102030405}b}"),
                                QByteArray("{\\rtf1 a{\\pict\\wmetafile8 0102030405}b}")}) {
    QTextDocument doc;
    QString warning;
    ASSERT_TRUE(rtf::read(rtf, &doc, nullptr, &warning));
    EXPECT_EQ(doc.toPlainText(), "ab");
    EXPECT_TRUE(warning.contains("pictures")) << warning.toStdString();
  }
}

// A stated display size is kept within about 22 inches, in proportion.
TEST(RtfRead, StatedPictureSizesAreKeptSane) {
  const struct {
    const char* words;
    double width, height;
  } cases[] = {
      {"", 10, 10},
      {"\\picwgoal300\\pichgoal150", 20, 10},
      {"\\picwgoal2147483647\\pichgoal2147483647", 32767 / 15.0, 32767 / 15.0},
      {"\\picwgoal2147483647\\pichgoal15000", 32767 / 15.0, 32767 / 15.0 / 1000000 * 15000},
      {"\\picscalex10000\\picscaley5000", 1000, 500},
      {"\\picwgoal3000\\pichgoal3000\\picscalex10000\\picscaley5000", 32767 / 15.0,
       32767 / 15.0 / 2},
  };
  // Goals are in twips, 15 to a pixel at 96 pixels an inch, so \picwgoal300 gives 20. With no goal
  // the 10 by 10 pixel size is used, and \picscalex10000 is 100 times. 3000 twips scaled 100 and
  // 50 times would give 20000 by 10000; that is brought down to 32767/15, about 2184 pixels, with
  // the height halved in proportion.
  for (const auto& c : cases) {
    QTextDocument doc;
    ASSERT_TRUE(rtf::read(pictureRtf(png(10, 10), c.words), &doc));
    const auto pics = images(doc);
    ASSERT_EQ(pics.size(), 1u) << c.words;
    EXPECT_NEAR(pics[0].width(), c.width, 0.01) << c.words;
    EXPECT_NEAR(pics[0].height(), c.height, 0.01) << c.words;
  }
}

// A damaged or incomplete file opens as far as it can be read, with a word
// for the user; a sound one gives none.
TEST(RtfRead, DamagedFilesAreTold) {
  const QByteArray sound = fixture("libreoffice_formats.rtf");
  // 20 bytes past the start of the font table, so the cut leaves the table open.
  const qsizetype fontTable = sound.indexOf("{\\fonttbl") + 20;
  // 2000 random bytes after a valid start.
  QByteArray random = "{\\rtf1 ";
  QRandomGenerator gen(7);
  for (int i = 0; i < 2000; ++i) random += char(gen.bounded(256));
  for (const QByteArray& damaged :
       {sound.left(sound.size() / 2), sound.left(fontTable), random,
        QByteArray("{\\rtf1 a}trailing"), QByteArray("{\\rtf1 a\0b}", 10)}) {
    QTextDocument doc;
    QString error, warning;
    // Each still reads, and carries the damaged warning.
    EXPECT_TRUE(rtf::read(damaged, &doc, &error, &warning));
    EXPECT_TRUE(warning.contains("damaged or incomplete")) << damaged.left(60).toStdString();
  }
  // A line break after the closing brace is not damage, unlike other trailing text.
  for (const QByteArray& fine : {sound, fixture("pandoc_notes.rtf"), QByteArray("{\\rtf1 a}\r\n"),
                                 QByteArray("{\\rtf1 a}")}) {
    QTextDocument doc;
    // Starts non-empty so the test shows that the reader clears it.
    QString warning = "x";
    EXPECT_TRUE(rtf::read(fine, &doc, nullptr, &warning));
    EXPECT_EQ(warning, "");
  }
}

}  // namespace
