#include "query/words.h"

#include <algorithm>

namespace zanberg {

std::optional<int> parseWhole(std::string_view word, int low, int high) {
  if (word.empty()) return std::nullopt;
  int value = 0;
  for (const char c : word) {
    if (!isDigit(c)) return std::nullopt;
    value = std::min(value * 10 + (c - '0'), high + 1);  // stays small whatever the length
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace zanberg
