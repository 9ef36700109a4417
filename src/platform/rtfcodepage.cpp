/*
 * Turns bytes of Windows code pages into text. decodeCp1252 uses a built-in 32-entry table for
 * 0x80 to 0x9F and Latin-1 for everything else. CodePageDecoder looks up a Qt decoder for each
 * code page once, caches it, and falls back to that table when there is none. toCp1252 maps one
 * character back to its byte.
 */
#include "platform/rtfcodepage.h"

#include <QByteArrayList>
#include <QStringDecoder>

#include <array>

namespace rtf::detail {

namespace {

// Code page 1252 from 0x80 to 0x9F; the bytes it leaves undefined keep their
// own value. The rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QString decodeCp1252(QByteArrayView bytes) {
  QString s;
  s.reserve(bytes.size());
  for (char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    // Bytes 0x80 to 0x9F index the table at u - 0x80; every other byte is its own code point.
    s.append(u >= 0x80 && u < 0xA0 ? QChar(kCp1252High[u - 0x80]) : QChar(u));
  }
  return s;
}

int codePageOfCharset(int charset) {
  switch (charset) {
    case 2: return 1252;  // symbol fonts: their bytes as they stand
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254:
    case 255: return 437;
    default: return 0;
  }
}

CodePageDecoder::CodePageDecoder() = default;
CodePageDecoder::~CodePageDecoder() = default;

QStringDecoder* CodePageDecoder::decoderFor(int codePage) {
  auto it = decoders_.find(codePage);
  if (it != decoders_.end()) return it->second.get();
  // A document names a handful of code pages; more are not looked up.
  if (decoders_.size() >= 32) return nullptr;
  std::unique_ptr<QStringDecoder> d;
  if (codePage == 65001) {
    d = std::make_unique<QStringDecoder>(QStringConverter::Utf8);
  } else {
    QByteArrayList names;
    // Names are tried in turn and the first valid decoder is kept: for 1251 that is
    // "windows-1251", then "cp1251", then "ibm-1251".
    if (codePage == 932) names << "windows-31j";
    if (codePage == 10000) names << "macintosh";
    names << "windows-" + QByteArray::number(codePage) << "cp" + QByteArray::number(codePage)
          << "ibm-" + QByteArray::number(codePage);
    for (const QByteArray& name : names) {
      d = std::make_unique<QStringDecoder>(name.constData());
      if (d->isValid()) break;
      d.reset();
    }
  }
  // A code page with no decoder is cached as null, so it is not looked up again and decode falls
  // back to code page 1252.
  return decoders_.emplace(codePage, std::move(d)).first->second.get();
}

QString CodePageDecoder::decode(int codePage, QByteArrayView bytes) {
  // Code page 1252 never goes through Qt; the built-in table decodes it.
  if (codePage != kDefaultCodePage) {
    if (QStringDecoder* d = decoderFor(codePage)) {
      QString s = d->decode(bytes);
      // The state is reset after each call, so a multi-byte sequence cut off at the end does not
      // run on into the next, unrelated decode.
      d->resetState();
      return s;
    }
  }
  return decodeCp1252(bytes);
}

char toCp1252(QChar c) {
  const char16_t u = c.unicode();
  // Only bytes from 0x80 up are produced: 0xA0 to 0xFF map to themselves, and the table is
  // searched only for characters above 0xFF, so ASCII and the undefined bytes such as 0x81 give 0.
  if (u >= 0xA0 && u <= 0xFF) return char(u);
  for (std::size_t i = 0; i < kCp1252High.size(); ++i)
    if (kCp1252High[i] == u && u > 0xFF) return char(0x80 + i);
  return 0;
}

}  // namespace rtf::detail
