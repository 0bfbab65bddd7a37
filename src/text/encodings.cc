/*
 * Converts between Unicode characters or UTF-8 and CP932 at run time, and checks or quotes UTF-8.
 * ASCII and half-width katakana are computed by offset; other characters go through tables, by
 * binary search when encoding and by a lead and trail index when decoding. The WebAssembly build
 * searches the sources' own codes and decodes single-byte characters only. No state is kept
 * between calls, and failures come back in optional values.
 */
#include "text/encodings.h"

#include <algorithm>
#include <iterator>

#include "text/cp932.h"
#include "text/cp932_writable.h"
#include "text/utf8.h"
#if !defined(__wasi__)
#include "text/cp932_table.h"
#endif

namespace zanberg::text {

namespace {

#if defined(__wasi__)
constexpr const Cp932Code* kCodes = std::begin(kCp932SourceCodes);
constexpr const Cp932Code* kCodesEnd = std::end(kCp932SourceCodes);
#else
constexpr const Cp932Code* kCodes = std::begin(kCp932Encode);
constexpr const Cp932Code* kCodesEnd = std::end(kCp932Encode);

// The index of a byte in kCp932Decode's leads or trails, or -1.
int leadIndex(unsigned char byte) {
  if (byte >= 0x81 && byte <= 0x9F) return byte - 0x81;
  // The second lead range continues after the 31 leads 0x81 to 0x9F, so 0xE0 gives 31.
  if (byte >= 0xE0 && byte <= 0xFC) return byte - 0xE0 + 0x1F;
  return -1;
}
int trailIndex(unsigned char byte) {
  // 0x7F is no trail byte, so the indexes close up over it: 0x7E gives 62 and 0x80 gives 63.
  if (byte >= 0x40 && byte <= 0x7E) return byte - 0x40;
  if (byte >= 0x80 && byte <= 0xFC) return byte - 0x80 + 0x3F;
  return -1;
}
#endif

// Writes at most three bytes, so c must be below 0x10000.
void appendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::optional<std::string> cp932Of(char32_t character) {
  if (character < 0x80) return std::string(1, static_cast<char>(character));
  if (character >= 0xFF61 && character <= 0xFF9F) {
    return std::string(1, static_cast<char>(character - 0xFF61 + 0xA1));
  }
  // The binary search needs the rows in ascending order of character.
  const Cp932Code* row = std::lower_bound(
      kCodes, kCodesEnd, character,
      [](const Cp932Code& code, char32_t wanted) { return code.character < wanted; });
  if (row == kCodesEnd || row->character != character) return std::nullopt;
  return std::string{static_cast<char>(row->code >> 8), static_cast<char>(row->code & 0xFF)};
}

bool cp932Writes(char32_t character) {
  // One bit per character, 64 to an element: U+3042 is bit 2 of element 193. The range test must
  // come first, as it bounds the index.
  return character < 0x10000 && (kCp932Writable[character >> 6] >> (character & 63) & 1) != 0;
}

FromCp932 utf8FromCp932(std::string_view cp932) {
  FromCp932 result;
  for (std::size_t at = 0; at < cp932.size();) {
    const auto byte = static_cast<unsigned char>(cp932[at]);
    if (byte < 0x80) {
      result.utf8 += static_cast<char>(byte);
      ++at;
      continue;
    }
    if (byte >= 0xA1 && byte <= 0xDF) {
      appendUtf8(char32_t{0xFF61} + (byte - 0xA1), result.utf8);
      ++at;
      continue;
    }
#if defined(__wasi__)
    result.badByte = at;
    return result;
#else
    const int lead = leadIndex(byte);
    const int trail =
        at + 1 < cp932.size() ? trailIndex(static_cast<unsigned char>(cp932[at + 1])) : -1;
    // The bytes 0x82 0xA0 give lead 1 and trail 95, hence entry kCp932Trails + 95. A zero entry
    // marks a pair without a character.
    const char16_t character =
        lead < 0 || trail < 0 ? u'\0'
                              : kCp932Decode[static_cast<std::size_t>(lead * kCp932Trails + trail)];
    if (character == u'\0') {
      // The offset is the lead's even when the trail is wrong or cut off; utf8 keeps what was
      // converted before it.
      result.badByte = at;
      return result;
    }
    appendUtf8(character, result.utf8);
    at += 2;
#endif
  }
  return result;
}

std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Unsigned, so that bytes of multi-byte characters are not taken for control characters where
    // char is signed.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::optional<std::size_t> firstBadUtf8(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Character decoded = decodeUtf8(utf8.data() + at, utf8.size() - at);
    // Length 0 means malformed or truncated input; returning here also keeps the loop from
    // standing still.
    if (decoded.length == 0) return at;
    at += decoded.length;
  }
  return std::nullopt;
}

}  // namespace zanberg::text
