#include "format/quotient.h"

#include <cassert>

namespace zanberg {

// Long division, one decimal digit at a time: each remainder is below the denominator, so ten
// of it (and twice it, for the rounding) stay far inside 64 bits. What is left after the last
// digit decides the rounding exactly: above half rounds up, half rounds to an even last digit.
std::string formatQuotient(std::uint64_t numerator, std::uint64_t denominator, int decimals) {
  assert(denominator > 0 && denominator < (std::uint64_t{1} << 59));
  assert(decimals >= 0 && decimals <= 18);
  std::uint64_t whole = numerator / denominator;
  std::uint64_t remainder = numerator % denominator;
  std::string fraction;
  for (int i = 0; i < decimals; ++i) {
    remainder *= 10;
    fraction.push_back(static_cast<char>('0' + remainder / denominator));
    remainder %= denominator;
  }
  const int last = fraction.empty() ? static_cast<int>(whole % 10) : fraction.back() - '0';
  const bool up = remainder * 2 > denominator || (remainder * 2 == denominator && last % 2 == 1);
  if (up) {
    // Carry through the nines of the fraction into the whole part.
    std::size_t at = fraction.size();
    while (at > 0 && fraction[at - 1] == '9') fraction[--at] = '0';
    if (at > 0) {
      ++fraction[at - 1];
    } else {
      ++whole;
    }
  }
  std::string out = std::to_string(whole);
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

}  // namespace zanberg
