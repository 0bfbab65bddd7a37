// CP932 and UTF-8 of what the program is given and writes as it runs (the texts' own bytes are
// made at compile time, cp932.h): every character that CP932 holds, both ways.
#ifndef ZANBERG_TEXT_ENCODINGS_H_
#define ZANBERG_TEXT_ENCODINGS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zanberg::text {

// The CP932 bytes of a character: one for ASCII and the half-width katakana, two for the
// others; nothing when CP932 has no code for it. (The WebAssembly module carries the codes of
// the program's own characters only: its page asks for UTF-8.)
std::optional<std::string> cp932Of(char32_t character);

// Whether CP932 has a code for a character (in every build).
bool cp932Writes(char32_t character);

// Text in CP932 bytes as UTF-8, or the offset of the first byte where no character of CP932
// begins or ends.
struct FromCp932 {
  std::string utf8;
  std::optional<std::size_t> badByte;
};
FromCp932 utf8FromCp932(std::string_view cp932);

// The offset of the first byte of utf8 that is no UTF-8, or nothing when all of it is.
std::optional<std::size_t> firstBadUtf8(std::string_view utf8);

// UTF-8 text as a JSON string: in double quotes, with a double quote, a backslash and the
// control characters escaped.
std::string jsonString(std::string_view utf8);

}  // namespace zanberg::text

#endif  // ZANBERG_TEXT_ENCODINGS_H_
