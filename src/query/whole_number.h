// Whole numbers as the command line writes them: a run of decimal digits.
#ifndef ZANBERG_QUERY_WHOLE_NUMBER_H_
#define ZANBERG_QUERY_WHOLE_NUMBER_H_

#include <optional>
#include <string_view>

namespace zanberg {

// The value of word, a run of decimal digits ("0" to "9" only, leading zeros allowed, any
// length), when it lies in low to high (0 <= low <= high, high below 2^30); nothing for an
// empty word, any other character, or a value outside.
std::optional<int> parseWhole(std::string_view word, int low, int high);

}  // namespace zanberg

#endif  // ZANBERG_QUERY_WHOLE_NUMBER_H_
