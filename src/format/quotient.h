// The exact quotient of two whole numbers as a decimal with a fixed number of decimals.
#ifndef ZANBERG_FORMAT_QUOTIENT_H_
#define ZANBERG_FORMAT_QUOTIENT_H_

#include <cstdint>
#include <string>

namespace zanberg {

// A whole number of up to 128 bits: a count of deals in stages passes 64.
__extension__ typedef unsigned __int128 Whole128;

// numerator / denominator with decimals digits after the point (none, and no point, for 0),
// correctly rounded, a value exactly halfway going to the even digit: 1 / 8 with 2 decimals
// is "0.12", 3 / 8 is "0.38", 780 / 400 with 1 is "2.0". denominator is not 0 and below 2^123,
// so that no step of the long division leaves 128 bits; decimals is 0 to 18.
std::string formatQuotient(Whole128 numerator, Whole128 denominator, int decimals);

// A whole number in decimal digits.
std::string decimalDigits(Whole128 value);

}  // namespace zanberg

#endif  // ZANBERG_FORMAT_QUOTIENT_H_
