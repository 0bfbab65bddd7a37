// Fixed-point printing of reals exactly as printf's "%.0f" and "%.1f" print them.
#ifndef ZANBERG_FORMAT_FORMAT_REAL_H_
#define ZANBERG_FORMAT_FORMAT_REAL_H_

#include <cstddef>

namespace zanberg {

// Room for any double with one decimal: 309 digits, a sign, the point and the decimal.
inline constexpr std::size_t kMaxRealLength = 312;

// Writes value at out as printf's "%.<decimals>f" writes it: fixed-point, "-" before a
// negative value (a negative zero included), no grouping, rounded to the nearest, a value
// exactly halfway going to the even digit. decimals is 0 or 1, and out has room for
// kMaxRealLength characters. Returns the end of what was written.
char* formatReal(char* out, double value, int decimals);

}  // namespace zanberg

#endif  // ZANBERG_FORMAT_FORMAT_REAL_H_
