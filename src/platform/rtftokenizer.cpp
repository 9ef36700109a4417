/*
 * Turns an RTF byte stream into tokens one at a time, without copying: each token's text is a view
 * into the input, so the input must outlive every token. next() skips CR and LF, returns braces
 * itself and hands any backslash to readControl(). Anything else becomes a plain text run. The
 * read offset pos_ is the only state, and each call moves it past exactly the bytes of the token
 * it returns.
 */
#include "platform/rtftokenizer.h"

#include <algorithm>
#include <limits>

namespace rtf::detail {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Yields the digit's value from 0 to 15, or -1 for any other byte, so callers can test both digits
// of an escape before using either.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Token Tokenizer::next() {
  const qsizetype size = data_.size();
  while (pos_ < size && (data_[pos_] == '\r' || data_[pos_] == '\n')) ++pos_;
  Token t;
  // A token left at its defaults is the End token, so calls after the input runs out keep
  // returning End.
  if (pos_ >= size) return t;
  switch (data_[pos_]) {
    case '{':
      ++pos_;
      t.kind = Token::GroupOpen;
      return t;
    case '}':
      ++pos_;
      t.kind = Token::GroupClose;
      return t;
    case '\\': return readControl();
    default: break;
  }
  const qsizetype start = pos_;
  while (pos_ < size) {
    const char c = data_[pos_];
    // A text run stops at a line end too, so the next call skips it; line breaks in the file never
    // reach the text.
    if (c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n') break;
    ++pos_;
  }
  t.kind = Token::Text;
  t.text = data_.sliced(start, pos_ - start);
  return t;
}

Token Tokenizer::readControl() {
  const qsizetype size = data_.size();
  Token t;
  ++pos_;  // the backslash
  // A backslash as the last byte yields End.
  if (pos_ >= size) return t;
  const char c = data_[pos_];
  if (isLetter(c)) {
    const qsizetype start = pos_;
    while (pos_ < size && isLetter(data_[pos_])) ++pos_;
    t.kind = Token::Word;
    t.text = data_.sliced(start, pos_ - start);
    bool negative = false;
    // A minus sign counts only when a digit follows; in "\li-x" the "-x" is left to be read as
    // text.
    if (pos_ + 1 < size && data_[pos_] == '-' && isDigit(data_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    if (pos_ < size && isDigit(data_[pos_])) {
      // Every digit is consumed; the value stops growing past the 32-bit range.
      constexpr std::int64_t cap = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
      std::int64_t v = 0;
      while (pos_ < size && isDigit(data_[pos_])) {
        // For "\fs99999999999" growth stops once v reaches 2147483648, and the clamp below gives
        // 2147483647; with a minus sign the result is -2147483648.
        if (v < cap) v = v * 10 + (data_[pos_] - '0');
        ++pos_;
      }
      if (negative) v = -v;
      t.hasParam = true;
      t.param = std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
    }
    // One space after a control word is its delimiter and belongs to the word, not to the text.
    if (pos_ < size && data_[pos_] == ' ') ++pos_;
    if (t.hasParam && t.text == QByteArrayView("bin")) {
      // A negative count reads no bytes, and the count is cut to what remains: "\bin10" with 4
      // bytes left takes those 4.
      const qsizetype n = std::min<qsizetype>(std::max<std::int32_t>(t.param, 0), size - pos_);
      t.kind = Token::Binary;
      t.text = data_.sliced(pos_, n);
      pos_ += n;
    }
    return t;
  }
  if (c == '\'') {
    ++pos_;
    const int hi = pos_ < size ? hexValue(data_[pos_]) : -1;
    const int lo = pos_ + 1 < size ? hexValue(data_[pos_ + 1]) : -1;
    if (hi >= 0 && lo >= 0) {
      pos_ += 2;
      t.kind = Token::HexByte;
      t.byte = std::uint8_t(hi * 16 + lo);
      return t;
    }
    // A broken escape: its valid digit, if any, goes with it.
    if (hi >= 0) ++pos_;
    t.kind = Token::Symbol;
    t.symbol = '\'';
    return t;
  }
  ++pos_;
  t.kind = Token::Symbol;
  // A backslash before a line end stands for a paragraph mark.
  t.symbol = c == '\r' ? '\n' : c;
  return t;
}

}  // namespace rtf::detail
