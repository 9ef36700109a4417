// Case changes on a selection of a document: lengths that change, pictures
// and formats kept.
#include "notepad/selformat.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <gtest/gtest.h>

TEST(SelectionCase, LengthChangesAndPicturesAreKept) {
  QTextDocument doc;
  doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")),
                  QImage(2, 2, QImage::Format_RGB32));
  QTextCursor c(&doc);
  // "ß" upper-cases to "SS", so the selected text grows by one character and everything after it
  // moves one place.
  c.insertText(QStringLiteral(u"straße "));
  QTextImageFormat img;
  img.setName(QStringLiteral("pic"));
  c.insertImage(img);
  QTextCharFormat italic;
  italic.setFontItalic(true);
  c.insertText(QStringLiteral(" end"), italic);
  // The selection runs from after "st" to the end, across the picture and the italic tail.
  c.setPosition(2);
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  selfmt::changeCase(c, true);
  EXPECT_EQ(doc.toPlainText(), QStringLiteral(u"stRASSE ") +
                                   QChar(QChar::ObjectReplacementCharacter) +
                                   QStringLiteral(" END"));
  EXPECT_EQ(c.selectionStart(), 2);
  // The selection end follows the longer text; characterCount includes the closing paragraph
  // separator, hence the minus one.
  EXPECT_EQ(c.selectionEnd(), doc.characterCount() - 1);
  QTextCursor at(&doc);
  // charFormat at 9 gives the format of the character at index 8, where the picture now sits: one
  // place later than its index 7 before the case change.
  at.setPosition(9);
  EXPECT_TRUE(at.charFormat().isImageFormat());
  at.setPosition(12);
  EXPECT_TRUE(at.charFormat().fontItalic());
}
