/*
 * Turns the program's messages into bytes for output. quote and quoteJa make the user's words
 * printable as UTF-8, and Message::in picks a language and passes that text to inEncoding. Both
 * loops walk the text with decodeUtf8 and write what they cannot show as a backslash escape, its
 * digits made by hexadecimal.
 */
#include "text/message.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "text/encodings.h"
#include "text/utf8.h"

namespace zanberg::text {

std::string hexadecimal(std::uint32_t value, int digits) {
  std::string text;
  // Digits go in front, lowest first. The count may fall below zero while value lasts, so it pads
  // but never cuts: 0x1F600 with digits 1 takes five passes and gives "1F600".
  for (; value != 0 || digits > 0; value >>= 4, --digits)
    text.insert(text.begin(), "0123456789ABCDEF"[value & 15]);
  return text;
}

namespace {

std::string hexEscape(unsigned char byte) { return "\\x" + hexadecimal(byte, 2); }

// word between open and close, escaped as quote() says.
std::string quoted(std::string_view word, std::string_view open, std::string_view close) {
  std::string out(open);
  out.reserve(word.size() + 2);
  while (!word.empty()) {
    // Unsigned, because where char is signed a lead byte such as 0xE7 would be negative and pass
    // the test for control characters below.
    const auto byte = static_cast<unsigned char>(word.front());
    const Utf8Character decoded = decodeUtf8(word.data(), word.size());
    if (decoded.length == 0) {  // no UTF-8: the byte as it is, escaped
      out += hexEscape(byte);
      // Only one byte is dropped, so decoding resumes at the very next one: E7 41 becomes \xE7
      // followed by A.
      word.remove_prefix(1);
      continue;
    }
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += hexEscape(byte);
    } else {
      out += word.substr(0, decoded.length);
    }
    word.remove_prefix(decoded.length);
  }
  return out + std::string(close);
}

}  // namespace

std::string quote(std::string_view word) { return quoted(word, "'", "'"); }
std::string quoteJa(std::string_view word) { return quoted(word, "「", "」"); }

std::string inEncoding(std::string_view utf8, Encoding encoding) {
  const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // ASCII has the same bytes in CP932, so it needs no conversion. For UTF-8 output the text is
  // returned as it is, malformed bytes included.
  if (encoding == Encoding::utf8 || ascii) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto byte = static_cast<unsigned char>(utf8.front());
    const Utf8Character decoded = decodeUtf8(utf8.data(), utf8.size());
    if (decoded.length == 0) {  // no UTF-8: the byte, escaped as quote() writes it
      out += hexEscape(byte);
      utf8.remove_prefix(1);
      continue;
    }
    if (const std::optional<std::string> code = cp932Of(decoded.character)) {
      out += *code;
    } else {
      // A minimum of one digit leaves the code unpadded; the closing brace marks where it ends.
      out += "\\u{" + hexadecimal(static_cast<std::uint32_t>(decoded.character), 1) + "}";
    }
    utf8.remove_prefix(decoded.length);
  }
  return out;
}

std::string Message::in(Language language, Encoding encoding) const {
  return inEncoding(language == Language::english ? english : japanese, encoding);
}

}  // namespace zanberg::text
