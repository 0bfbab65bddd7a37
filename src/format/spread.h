// The variance of a distribution of whole values, exactly, and its standard deviation: whole
// numbers of up to 256 bits, as the hands of the largest deals squared take.
#ifndef ZANBERG_FORMAT_SPREAD_H_
#define ZANBERG_FORMAT_SPREAD_H_

#include <span>
#include <string>

#include "format/quotient.h"

namespace zanberg {

// The variance and standard deviation of the values 0, 1, 2, ... that counts[v] of the whole
// take (the whole being their sum, not 0): the variance as a fraction in lowest terms ("175/208",
// or "0" for a whole number), the standard deviation as a decimal of 4 places, correctly
// rounded. counts add up to below 2^100, and the values stay below 2^16.
struct Spread {
  std::string variance;
  std::string deviation;
};
Spread spreadOf(std::span<const Whole128> counts);

}  // namespace zanberg

#endif  // ZANBERG_FORMAT_SPREAD_H_
