#include "notepad/textfind.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using textfind::rtfMatchCase;
using textfind::rtfWholeWord;

TEST(TextFindTest, Cases) {
  struct Case {
    const char16_t* text;
    const char16_t* what;
    qsizetype start;
    int options;
    qsizetype found;
  };
  const Case cases[] = {
      {u"abc abc", u"abc", 0, 0, 0},
      {u"abc abc", u"abc", 1, 0, 4},
      {u"abc abc", u"abc", 4, 0, 4},
      {u"abc abc", u"abc", 5, 0, -1},
      {u"abc abc", u"abc", 100, 0, -1},
      {u"abc abc", u"abc", -1, 0, 0},
      {u"concatenate", u"cat", 0, 0, 3},
      {u"concatenate", u"cat", 0, rtfWholeWord, -1},
      {u"concatenate cat", u"cat", 0, rtfWholeWord, 12},
      {u"catcat cat", u"cat", 0, rtfWholeWord, 7},
      {u"a_cat 2cat cat", u"cat", 0, rtfWholeWord, 11},
      {u"x-y", u"-y", 0, rtfWholeWord, 1},
      {u"Cat", u"cat", 0, 0, 0},
      {u"Cat", u"cat", 0, rtfMatchCase, -1},
      {u"Cat cat", u"cat", 0, rtfMatchCase | rtfWholeWord, 4},
      {u"\u00C9T\u00C9 \u00E9t\u00E9", u"\u00E9t\u00E9", 0, 0, 0},
      {u"\u00C9T\u00C9 \u00E9t\u00E9", u"\u00E9t\u00E9", 0, rtfMatchCase, 4},
      {u"one\ntwo", u"e\nt", 0, 0, 2},
      {u"", u"x", 0, 0, -1},
      {u"abc", u"", 0, 0, -1},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text), what = QString::fromUtf16(c.what);
    EXPECT_EQ(textfind::Find(text, what, c.start, c.options), c.found)
        << text.toStdString() << " / " << what.toStdString() << " from " << c.start << " options "
        << c.options;
  }
}

}  // namespace
