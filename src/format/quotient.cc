#include "format/quotient.h"

#include <cassert>
#include <iterator>

namespace zanberg {

// Long division, one decimal digit at a time: each remainder is below the denominator, so ten
// of it (and twice it, for the rounding) stay inside 128 bits. What is left after the last
// digit decides the rounding exactly: above half rounds up, half rounds to an even last digit.
std::string formatQuotient(Whole128 numerator, Whole128 denominator, int decimals) {
  assert(denominator > 0 && denominator < (Whole128{1} << 123));
  assert(decimals >= 0 && decimals <= 18);
  Whole128 whole = numerator / denominator;
  Whole128 remainder = numerator % denominator;
  std::string fraction;
  for (int i = 0; i < decimals; ++i) {
    remainder *= 10;
    fraction.push_back(static_cast<char>('0' + static_cast<int>(remainder / denominator)));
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
  std::string out = decimalDigits(whole);
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

std::string decimalDigits(Whole128 value) {
  // The digits from the last, at most 39 of them.
  char digits[40];
  char* first = std::end(digits);
  do {
    *--first = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  return std::string(first, std::end(digits));
}

}  // namespace zanberg
