#include "text/message.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "text/cp932.h"

namespace zanberg::text {

namespace {

// The length of the UTF-8 character of two or three bytes that starts text, and the
// character; a length of 0 for anything else (ASCII, four bytes, or no UTF-8).
std::size_t decodeCharacter(std::string_view text, char32_t& character) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t length = 0;
  if ((byte(0) & 0xE0) == 0xC0) {
    length = 2;
    character = byte(0) & 0x1F;
  } else if ((byte(0) & 0xF0) == 0xE0) {
    length = 3;
    character = byte(0) & 0x0F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    character = (character << 6) | (byte(i) & 0x3F);
  }
  return length;
}

std::string toCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t character = 0;
    const std::size_t length = decodeCharacter(utf8, character);
    const Cp932Code* row = length == 0 ? std::end(kCp932Codes) : findCp932Code(character);
    if (row == std::end(kCp932Codes)) {
      out += utf8.front();
      utf8.remove_prefix(1);
      continue;
    }
    out += static_cast<char>(row->code >> 8);
    out += static_cast<char>(row->code & 0xFF);
    utf8.remove_prefix(length);
  }
  return out;
}

}  // namespace

std::string quote(std::string_view word) {
  std::string quoted;
  quoted.reserve(word.size() + 2);
  quoted += '\'';
  quoted += word;
  quoted += '\'';
  return quoted;
}

std::string Message::in(Language language, Encoding encoding) const {
  if (language == Language::english) return english;
  return encoding == Encoding::utf8 ? japanese : toCp932(japanese);
}

}  // namespace zanberg::text
