// Compile-time conversion of UTF-8 literals into the fixed texts of text.h.
//
// The compilers this program supports cannot encode string literals as CP932, so the texts are
// written as UTF-8 literals and encoded here, in constant evaluation: fixedText<u8"..."> is a
// Text whose CP932 and UTF-8 bytes are held in static storage. A literal that holds a
// character missing from kCp932SourceCodes, or malformed UTF-8, does not compile.
#ifndef ZANBERG_TEXT_CP932_H_
#define ZANBERG_TEXT_CP932_H_

#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string_view>

#include "text/cp932_source_codes.h"
#include "text/text.h"
#include "text/utf8.h"

namespace zanberg::text {

// The row of character in kCp932SourceCodes, or its end when the sources have no such
// character. A binary search written out: every text of the dialogue runs it at compile time
// in every file that includes the texts, and Clang evaluates this loop several times faster
// than std::lower_bound.
constexpr const Cp932Code* findCp932Code(char32_t character) {
  const Cp932Code* row = std::begin(kCp932SourceCodes);
  std::size_t count = std::size(kCp932SourceCodes);
  while (count > 0) {
    const std::size_t half = count / 2;
    if (row[half].character < character) {
      row += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return row != std::end(kCp932SourceCodes) && row->character == character
             ? row
             : std::end(kCp932SourceCodes);
}

// A UTF-8 string literal usable as a template argument; bytes holds its terminating NUL.
template <std::size_t N>
struct Utf8Literal {
  char8_t bytes[N];

  constexpr Utf8Literal(const char8_t (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = literal[i];
  }
};

namespace internal {

// Called where a literal has a character that CP932 cannot write. It is not constexpr, so that
// the literal's conversion, which runs at compile time, fails there; the program never calls
// it when it runs.
[[noreturn]] inline void invalidText() { std::terminate(); }

// Decodes the character that starts at bytes[i] and moves i past it; a literal that is no
// UTF-8 does not compile. Bytes N - 1 is the literal's NUL.
template <std::size_t N>
constexpr char32_t decodeUtf8(const char8_t (&bytes)[N], std::size_t& i) {
  const Utf8Character decoded = text::decodeUtf8(bytes + i, N - 1 - i);
  if (decoded.length == 0) invalidText();
  i += decoded.length;
  return decoded.character;
}

constexpr std::uint16_t cp932Code(char32_t character) {
  const Cp932Code* row = findCp932Code(character);
  if (row == std::end(kCp932SourceCodes)) invalidText();
  return row->code;
}

// Number of CP932 bytes of the literal, its NUL not counted: one for each ASCII byte, two for
// each other character (encodeCp932 checks that each is one CP932 writes).
template <Utf8Literal text>
constexpr std::size_t cp932Length() {
  std::size_t length = 0;
  for (std::size_t i = 0; i < sizeof text.bytes - 1; ++i) {
    const char8_t byte = text.bytes[i];
    if (byte < 0x80) {
      ++length;
    } else if ((byte & 0xC0) != 0x80) {
      length += 2;
    }
  }
  return length;
}

template <std::size_t N>
struct Bytes {
  char bytes[N + 1];  // with a NUL, so that no array is empty
};

template <Utf8Literal text>
constexpr Bytes<cp932Length<text>()> encodeCp932() {
  Bytes<cp932Length<text>()> encoded{};
  std::size_t out = 0;
  for (std::size_t i = 0; i < sizeof text.bytes - 1;) {
    const char32_t character = decodeUtf8(text.bytes, i);
    if (character < 0x80) {
      encoded.bytes[out++] = static_cast<char>(character);
      continue;
    }
    const std::uint16_t code = cp932Code(character);
    encoded.bytes[out++] = static_cast<char>(code >> 8);
    encoded.bytes[out++] = static_cast<char>(code & 0xFF);
  }
  return encoded;
}

// The literal's own bytes as char. fixedText converts every literal it copies, and that
// conversion checks that the bytes are UTF-8 of characters that CP932 holds.
template <Utf8Literal text>
constexpr Bytes<sizeof text.bytes - 1> copyUtf8() {
  Bytes<sizeof text.bytes - 1> copy{};
  for (std::size_t i = 0; i < sizeof text.bytes - 1; ++i) {
    copy.bytes[i] = static_cast<char>(text.bytes[i]);
  }
  return copy;
}

template <Utf8Literal text>
inline constexpr Bytes<cp932Length<text>()> kCp932 = encodeCp932<text>();

template <Utf8Literal text>
inline constexpr Bytes<sizeof text.bytes - 1> kUtf8 = copyUtf8<text>();

// Splits a text at its one conversion "%.0f" or "%.1f". '%' is ASCII and never the second
// byte of a CP932 character, so it can be searched for in the encoded bytes too. Returns the
// conversion's offset. (A plain loop: GCC's UBSan cannot evaluate std::string_view::find in a
// constant expression.)
constexpr std::size_t conversionAt(std::string_view bytes) {
  std::size_t at = std::string_view::npos;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '%') continue;
    if (at != std::string_view::npos) invalidText();  // a second conversion
    at = i;
  }
  if (at == std::string_view::npos || bytes.size() - at < 4 || bytes[at + 1] != '.' ||
      (bytes[at + 2] != '0' && bytes[at + 2] != '1') || bytes[at + 3] != 'f') {
    invalidText();
  }
  return at;
}

constexpr RealText splitAtConversion(Text text) {
  const std::size_t cp932At = conversionAt(text.cp932);
  const std::size_t utf8At = conversionAt(text.utf8);
  return {{text.cp932.substr(0, cp932At), text.utf8.substr(0, utf8At)},
          text.cp932[cp932At + 2] - '0',
          {text.cp932.substr(cp932At + 4), text.utf8.substr(utf8At + 4)}};
}

}  // namespace internal

// The text of a UTF-8 literal, in CP932 and in UTF-8. Named like the conversion it stands for.
template <Utf8Literal text>
// NOLINTNEXTLINE(readability-identifier-naming)
inline constexpr Text fixedText{
    {internal::kCp932<text>.bytes, internal::cp932Length<text>()},
    {internal::kUtf8<text>.bytes, sizeof text.bytes - 1},
};

// The text of a UTF-8 literal that holds one "%.0f" or "%.1f".
template <Utf8Literal text>
// NOLINTNEXTLINE(readability-identifier-naming)
inline constexpr RealText realText = internal::splitAtConversion(fixedText<text>);

}  // namespace zanberg::text

#endif  // ZANBERG_TEXT_CP932_H_
