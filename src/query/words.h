// The characters of the command line's words, in the player's own forms: the full-width forms
// that a Japanese input method types read as their ASCII twins, blanks, digits, the letters of
// a name, and whole numbers as runs of decimal digits. Every value is UTF-8.
#ifndef ZANBERG_QUERY_WORDS_H_
#define ZANBERG_QUERY_WORDS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zanberg {

// A blank between words: a space or a tab (after folding, U+3000 too is a space).
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal digit, "0" to "9".
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A value as the program reads it, and where each of its bytes was in the value as given:
// full-width ASCII (U+FF01 to U+FF5D) as the ASCII character, U+3000 as a space, "≧" as ">=",
// "≦" as "<=" and "≠" as "!="; the full-width tilde (U+FF5E) and the wave dash (U+301C), with
// which Japanese write a range (1～3), as "-".
struct Folded {
  std::string text;
  // For each byte of text, and for its end: the byte of the value as given where it began,
  // and the character there, counted from 1.
  std::vector<std::size_t> origin;
  std::vector<std::size_t> column;
};
Folded foldWidth(std::string_view value);

// The number of characters of UTF-8 text.
std::size_t characterCount(std::string_view utf8);

// Whether a character may stand in a name: a letter of ASCII, Greek or Cyrillic, hiragana,
// katakana (ー and the half-width ones included), a kanji (々 included), and not first an ASCII
// digit, "_" or the middle dot "・" (or the half-width U+FF65); and that CP932 can write it.
bool isNameCharacter(char32_t character);
bool isNameStart(char32_t character);

// The value of word, a run of decimal digits ("0" to "9" only, leading zeros allowed, any
// length), when it lies in low to high (0 <= low <= high, high below 2^30); nothing for an
// empty word, any other character, or a value outside.
std::optional<int> parseWhole(std::string_view word, int low, int high);

// A count as the player may write it: one value, or a rising range "LOW-HIGH" of values, both
// included ("3-3" is the one value 3).
struct CountRange {
  int low = 0;
  int high = 0;
  bool range = false;  // written as a range

  int values() const { return high - low + 1; }
};

// The count or range of word (folded): a whole number from 0 to high (parseWhole), or two of
// them joined by "-", the first at most the second; nothing for anything else ("", "3-1",
// "1-", "1-2-3").
std::optional<CountRange> parseCount(std::string_view word, int high);

// Whether word is meant as a range: a "-" after its first character ("1-", "3-1"), not a minus
// sign ("-1").
constexpr bool meantAsRange(std::string_view word) {
  const std::size_t dash = word.find('-');
  return dash != std::string_view::npos && dash > 0;
}

// A count or range as parseCount reads it: "3", "1-3".
std::string countText(const CountRange& count);

}  // namespace zanberg

#endif  // ZANBERG_QUERY_WORDS_H_
