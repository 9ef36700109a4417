// Rich text through the notepad's document box.
#include "platform/rtf.h"

#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

// The document box sets and reads formats through its own calls.
TEST(Rtf, DocumentBoxFormatsRoundTrip) {
  // Each setter runs before any text, so it sets the cursor's format and the inserted word carries
  // all of them; the alignment goes on the one paragraph.
  QTextEdit edit;
  edit.setFontFamily("Courier New");
  edit.setFontPointSize(14);
  edit.setFontWeight(QFont::Bold);
  edit.setFontItalic(true);
  edit.setFontUnderline(true);
  edit.setTextColor(QColor(255, 128, 0));
  edit.setAlignment(Qt::AlignRight);
  edit.insertPlainText("formatted");

  QTextEdit back;
  ASSERT_TRUE(rtf::read(rtf::write(edit.document()), back.document()));
  // Moved past the last character so the getters below report the format of the text read back,
  // not that of the paragraph's start.
  back.moveCursor(QTextCursor::End);
  EXPECT_EQ(back.toPlainText(), "formatted");
  EXPECT_EQ(back.fontFamily(), "Courier New");
  EXPECT_EQ(back.fontPointSize(), 14);
  EXPECT_EQ(back.fontWeight(), QFont::Bold);
  EXPECT_TRUE(back.fontItalic());
  EXPECT_TRUE(back.fontUnderline());
  EXPECT_EQ(back.textColor(), QColor(255, 128, 0));
  // Masked so that only the horizontal flags are compared.
  EXPECT_EQ(back.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}
