#include "format/format_real.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zanberg {

namespace {

constexpr int kMantissaBits = 52;
constexpr int kExponentBias = 1075;  // of the mantissa taken as an integer
constexpr int kInfinityExponent = 0x7FF;

// A double is mantissa * 2^exponent with a mantissa below 2^53. Scaled by 10 for one decimal,
// the product stays below 2^57, and an integer value stays below 2^64 up to this exponent.
constexpr int kLargestFastExponent = 7;

// "00" to "99", so that the digits go out two at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

int digitCount(std::uint64_t whole) {
  int count = 1;
  for (std::uint64_t power = 10; count < 20 && whole >= power; power *= 10) ++count;
  return count;
}

char* writeWhole(char* out, std::uint64_t whole) {
  char* const end = out + digitCount(whole);
  char* at = end;
  for (; whole >= 100; whole /= 100) {
    const std::size_t pair = 2 * static_cast<std::size_t>(whole % 100);
    *--at = kDigitPairs[pair + 1];
    *--at = kDigitPairs[pair];
  }
  if (whole >= 10) {
    *--at = kDigitPairs[2 * whole + 1];
    *--at = kDigitPairs[2 * whole];
  } else {
    *--at = static_cast<char>('0' + whole);
  }
  return end;
}

// A value of 2^53 or more is an integer: mantissa * 2^exponent, written exactly from a number
// of base 10^9 digits, and a decimal that is 0. Infinity and NaN are written as printf writes
// them.
char* writeLargeReal(char* out, std::uint64_t mantissa, int exponent, bool infinite, bool nan,
                     int decimals) {
  if (nan || infinite) {
    for (const char c : std::string_view(nan ? "nan" : "inf")) *out++ = c;
    return out;
  }
  constexpr std::uint64_t kBase = 1'000'000'000;
  constexpr int kStep = 29;                // a digit below 10^9 times 2^29 stays below 2^64
  std::array<std::uint64_t, 36> digits{};  // the least significant first; 2^1024 < 10^315
  std::size_t count = 0;
  for (; mantissa > 0; mantissa /= kBase) digits[count++] = mantissa % kBase;
  while (exponent > 0) {
    const int step = exponent < kStep ? exponent : kStep;
    exponent -= step;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t product = (digits[i] << step) + carry;
      digits[i] = product % kBase;
      carry = product / kBase;
    }
    if (carry > 0) digits[count++] = carry;
  }
  out = writeWhole(out, digits[count - 1]);
  for (std::size_t i = count - 1; i-- > 0;) {
    std::uint64_t digit = digits[i];
    for (int place = 8; place >= 0; --place, digit /= 10) {
      out[place] = static_cast<char>('0' + digit % 10);
    }
    out += 9;
  }
  if (decimals == 0) return out;
  *out++ = '.';
  *out++ = '0';
  return out;
}

}  // namespace

// The value is taken apart into its binary mantissa and exponent, scaled by 10 for one
// decimal and rounded to an integer with integer arithmetic alone: the bits shifted out are
// compared with one half, exactly, and a tie goes to the even neighbour. That is the exact
// rounding of printf, at a fraction of the cost of a general conversion, and without the
// tables of one (100 KB in the WebAssembly module).
char* formatReal(char* out, double value, int decimals) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biasedExponent = static_cast<int>(bits >> kMantissaBits) & kInfinityExponent;
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << kMantissaBits) - 1);
  if ((bits >> 63) != 0) *out++ = '-';
  if (biasedExponent == kInfinityExponent) {
    return writeLargeReal(out, 0, 0, mantissa == 0, mantissa != 0, decimals);
  }
  int exponent = 1 - kExponentBias;  // subnormal
  if (biasedExponent != 0) {
    mantissa |= std::uint64_t{1} << kMantissaBits;
    exponent = biasedExponent - kExponentBias;
  }
  if (exponent > kLargestFastExponent) {
    return writeLargeReal(out, mantissa, exponent, false, false, decimals);
  }

  const std::uint64_t scale = decimals == 0 ? 1 : 10;
  std::uint64_t scaled = 0;  // value * scale, rounded
  if (exponent >= 0) {
    scaled = (mantissa << exponent) * scale;
  } else if (const int shift = -exponent; shift < 64) {
    const std::uint64_t product = mantissa * scale;
    scaled = product >> shift;
    const std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (scaled & 1) != 0)) ++scaled;
  }  // else below 2^57 / 2^64: less than one half, which rounds to 0

  out = writeWhole(out, scaled / scale);
  if (decimals == 0) return out;
  *out++ = '.';
  *out++ = static_cast<char>('0' + scaled % 10);
  return out;
}

}  // namespace zanberg
