/*
 * Turns a player's raw UTF-8 words into folded ASCII forms and reads name letters, whole numbers
 * and count ranges. Folding has to come before the number parsing, since the digit and dash tests
 * know ASCII alone: a full-width digit or a wave dash is refused unless foldWidth has replaced it.
 * parseCount splits a word at its dash and hands each side to parseWhole, and countText writes
 * such a count back. The functions share no state, and a number that cannot be read comes back as
 * nothing.
 */
#include "query/words.h"

#include <algorithm>

#include "text/encodings.h"
#include "text/utf8.h"

namespace zanberg {

// "Ａ≧1" becomes "A>=1" with origin 0, 3, 3, 6, 7 and column 1, 2, 2, 3, 4: both bytes of ">="
// point back to one character, and the last entry stands for the end.
Folded foldWidth(std::string_view value) {
  Folded folded;
  std::size_t column = 1;
  for (std::size_t at = 0; at < value.size(); ++column) {
    const text::Utf8Character decoded = text::decodeUtf8(value.data() + at, value.size() - at);
    // A byte that does not decode is copied as it is and counts as one character; a length of 0
    // would leave the loop standing still.
    const std::size_t length = decoded.length == 0 ? 1 : decoded.length;
    const char32_t c = decoded.character;
    std::string_view as = value.substr(at, length);
    char ascii[1];
    if (c == 0xFF5E || c == 0x301C) {
      as = "-";  // the dash of a range as Japanese write it, full-width tilde or wave dash: 1～3
    } else if (decoded.length != 0 && c >= 0xFF01 && c <= 0xFF5E) {
      ascii[0] = static_cast<char>(c - 0xFF01 + 0x21);
      as = std::string_view(ascii, 1);
    } else if (c == 0x3000) {
      as = " ";
    } else if (c == U'≧') {
      as = ">=";
    } else if (c == U'≦') {
      as = "<=";
    } else if (c == U'≠') {
      as = "!=";
    }
    for (const char byte : as) {
      folded.text += byte;
      folded.origin.push_back(at);
      folded.column.push_back(column);
    }
    at += length;
  }
  folded.origin.push_back(value.size());
  folded.column.push_back(column);
  return folded;
}

std::size_t characterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); ++count) {
    const text::Utf8Character decoded = text::decodeUtf8(utf8.data() + at, utf8.size() - at);
    at += decoded.length == 0 ? 1 : decoded.length;
  }
  return count;
}

bool isNameStart(char32_t c) {
  const bool letter = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
                      (c >= 0x0391 && c <= 0x03C9) ||  // Greek
                      (c >= 0x0401 && c <= 0x0451) ||  // Cyrillic
                      (c >= 0x3041 && c <= 0x3096) ||  // hiragana
                      (c >= 0x30A1 && c <= 0x30FA) ||  // katakana
                      c == 0x30FC ||                   // ー
                      (c >= 0xFF66 && c <= 0xFF9F) ||  // half-width katakana
                      c == 0x3005 ||                   // 々
                      (c >= 0x4E00 && c <= 0x9FFF);    // kanji
  // The ranges are wider than what CP932 holds: U+0402 lies in the Cyrillic one, yet CP932 has no
  // code for it.
  return letter && text::cp932Writes(c);
}

// The middle dot of card names (鋼・斥候), U+30FB, and its half-width form U+FF65 join the
// letters of a name.
bool isNameCharacter(char32_t c) {
  return isNameStart(c) || (c >= U'0' && c <= U'9') || c == U'_' || c == 0x30FB || c == 0xFF65;
}

std::optional<int> parseWhole(std::string_view word, int low, int high) {
  if (word.empty()) return std::nullopt;
  int value = 0;
  for (const char c : word) {
    if (!isDigit(c)) return std::nullopt;
    // Past high the value sticks at high + 1: with high 60, "999" goes 9, 61, 61 and is refused
    // below.
    value = std::min(value * 10 + (c - '0'), high + 1);  // stays small whatever the length
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<CountRange> parseCount(std::string_view word, int high) {
  const std::size_t dash = word.find('-');
  const std::optional<int> low = parseWhole(word.substr(0, dash), 0, high);
  if (dash == std::string_view::npos) {
    if (!low) return std::nullopt;
    return CountRange{*low, *low, false};
  }
  // Only the first dash splits, so "1-2-3" leaves "2-3" here, whose dash parseWhole refuses, and
  // "1-" leaves an empty word.
  const std::optional<int> last = parseWhole(word.substr(dash + 1), 0, high);
  if (!low || !last || *last < *low) return std::nullopt;
  return CountRange{*low, *last, true};
}

std::string countText(const CountRange& count) {
  std::string text = std::to_string(count.low);
  if (count.range) text += "-" + std::to_string(count.high);
  return text;
}

}  // namespace zanberg
