// The one decoder of UTF-8, for the texts at compile time and for the messages when they run.
#ifndef ZANBERG_TEXT_UTF8_H_
#define ZANBERG_TEXT_UTF8_H_

#include <cstddef>

namespace zanberg::text {

// A character and the number of bytes that encode it; a length of 0 where the bytes are no
// UTF-8: a stray or missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF,
// or the end of the bytes inside a character.
struct Utf8Character {
  char32_t character = 0;
  std::size_t length = 0;
};

// The character that starts the size bytes at bytes (size at least 1); Byte is char or char8_t.
template <typename Byte>
constexpr Utf8Character decodeUtf8(const Byte* bytes, std::size_t size) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t character = 0;
  char32_t least = 0;  // the smallest character of this length: below it is overlong
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    character = lead & 0x1F;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    character = lead & 0x0F;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    character = lead & 0x07;
    least = 0x10000;
  } else {
    return {};
  }
  if (size < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    character = (character << 6) | (byte(i) & 0x3F);
  }
  if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
    return {};
  }
  return {character, length};
}

}  // namespace zanberg::text

#endif  // ZANBERG_TEXT_UTF8_H_
