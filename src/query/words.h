// The characters of the command line's words: blanks and digits, and whole numbers as runs of
// decimal digits.
#ifndef ZANBERG_QUERY_WORDS_H_
#define ZANBERG_QUERY_WORDS_H_

#include <optional>
#include <string_view>

namespace zanberg {

// A blank between words: a space or a tab.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal digit, "0" to "9".
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of word, a run of decimal digits ("0" to "9" only, leading zeros allowed, any
// length), when it lies in low to high (0 <= low <= high, high below 2^30); nothing for an
// empty word, any other character, or a value outside.
std::optional<int> parseWhole(std::string_view word, int low, int high);

}  // namespace zanberg

#endif  // ZANBERG_QUERY_WORDS_H_
