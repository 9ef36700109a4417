// Code pages of RTF text: the bytes of \'hh escapes and of 8-bit text are in
// the code page of the current font's character set, or the document's.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <map>
#include <memory>

class QStringDecoder;

namespace rtf::detail {

constexpr int kDefaultCodePage = 1252;

// The Windows code page of a font character set (\fcharsetN); 0 when the
// document's code page applies.
int codePageOfCharset(int charset);

// Decodes bytes of Windows code pages. 1252 has its own table; the others
// go through the converters Qt offers on this system and fall back to 1252
// where there is none.
class CodePageDecoder {
 public:
  CodePageDecoder();
  ~CodePageDecoder();
  QString decode(int codePage, QByteArrayView bytes);

 private:
  QStringDecoder* decoderFor(int codePage);
  std::map<int, std::unique_ptr<QStringDecoder>> decoders_;
};

// Bytes of code page 1252; the bytes it leaves undefined keep their own value.
QString decodeCp1252(QByteArrayView bytes);

// The code page 1252 byte of a character, or 0 when it has none.
char toCp1252(QChar c);

}  // namespace rtf::detail
