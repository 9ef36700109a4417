// The lexical layer of RTF: groups, control words with their parameters,
// control symbols, \'hh bytes, \binN data and runs of plain text bytes.
#pragma once

#include <QByteArrayView>

#include <cstdint>

namespace rtf::detail {

struct Token {
  enum Kind {
    End,         // no more input
    GroupOpen,   // {
    GroupClose,  // }
    Word,        // \word or \wordN: text holds the name
    Symbol,      // \x for a character x that is not a letter: symbol holds x
    HexByte,     // \'hh: byte holds the value
    Binary,      // \binN: text holds the N bytes that follow
    Text,        // plain bytes, never containing \ { } CR or LF
  };
  Kind kind = End;
  QByteArrayView text;
  bool hasParam = false;
  std::int32_t param = 0;  // clamped to the 32-bit range
  char symbol = 0;
  std::uint8_t byte = 0;
};

class Tokenizer {
 public:
  explicit Tokenizer(QByteArrayView data) : data_(data) {}

  // The next token; End once the input is used up, and from then on.
  Token next();

  // Offset of the next unread byte.
  qsizetype position() const { return pos_; }

 private:
  Token readControl();

  QByteArrayView data_;
  qsizetype pos_ = 0;
};

}  // namespace rtf::detail
