// The fixed-point printing of reals against the C library's printf.
#include "format/format_real.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "run_program.h"

namespace zanberg {
namespace {

// The buffer is larger than kMaxRealLength because snprintf also writes a terminating null, and
// the returned string is built by looking for it.
std::string printfReal(double value, int decimals) {
  char buffer[kMaxRealLength + 8];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// The string's extent comes from what formatReal returns, not from a terminator, so the buffer has
// no room to spare: a byte written past kMaxRealLength would overrun it.
std::string formatted(double value, int decimals) {
  char buffer[kMaxRealLength];
  return {buffer, formatReal(buffer, value, decimals)};
}

// Fails with the value in hexadecimal, which shows what printed differently.
void expectAsPrintf(double value) {
  for (const int decimals : {0, 1}) {
    // A failed ASSERT leaves only this helper, so a mismatch without decimals skips the check with
    // one, while the caller's loop goes on to its next value.
    ASSERT_EQ(formatted(value, decimals), printfReal(value, decimals))
        << std::hexfloat << value << " with " << decimals << " decimals";
  }
}

TEST(FormatReal, RoundsToTheNearestAndHalfwayToEven) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  // A tie goes to the even last digit: 0.25 lies midway between 0.2 and 0.3 and gives 0.2, 0.75
  // gives 0.8. The last row is about 24.987, whose rounding carries through the 9 into the whole
  // part. A negative value that rounds to zero keeps its sign.
  const Case cases[] = {
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {17.5, 0, "18"},
      {0.5, 0, "0"},
      {1.5, 0, "2"},
      {-2.5, 0, "-2"},
      {0.25, 1, "0.2"},
      {0.75, 1, "0.8"},
      {32.25, 1, "32.2"},
      {32.75, 1, "32.8"},
      {0.35, 1, "0.3"},  // not exact halves: 0.34999... and 0.45000...
      {0.45, 1, "0.5"},
      {24.95, 1, "24.9"},
      {24.949999, 1, "24.9"},
      {24.950001, 1, "25.0"},
      {150.64, 1, "150.6"},
      {150.65, 1, "150.7"},
      {0, 1, "0.0"},
      {-0.0, 1, "-0.0"},
      {-0.0, 0, "-0"},
      {-0.04, 1, "-0.0"},
      {-0.05, 1, "-0.1"},
      {40, 0, "40"},
      {1e20, 1, "100000000000000000000.0"},
      {5461512, 1, "5461512.0"},
      {658008.0 / 26334, 1, "25.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " with " << c.decimals << " decimals");
    EXPECT_EQ(formatted(c.value, c.decimals), c.expected);
    EXPECT_EQ(formatted(c.value, c.decimals), printfReal(c.value, c.decimals));
  }
}

// The exact halves: odd multiples of 1/2 for no decimal and of 1/4 for one, small and up to
// where a double no longer holds them.
TEST(FormatReal, EveryExactHalfGoesToTheEvenDigit) {
  // With one decimal a tie is an odd multiple of 1/20, and a double holds one exactly only when it
  // ends in .25 or .75. Hence the quarters: k = 0 gives 0.25, k = 1 gives 0.75.
  for (std::int64_t k = 0; k < (std::int64_t{1} << 17); ++k) {
    expectAsPrintf(static_cast<double>(k) + 0.5);
    expectAsPrintf((2.0 * static_cast<double>(k) + 1) / 4);
    expectAsPrintf(-(2.0 * static_cast<double>(k) + 1) / 4);
  }
  // From 2^51 neighbouring doubles are 1/2 apart and from 2^52 a whole 1, so the added fraction is
  // itself rounded away there. The comparison still holds, since both printers get the same
  // double.
  for (int power = 17; power <= 54; ++power) {
    const double base = std::ldexp(1.0, power);
    for (int k = -64; k <= 64; ++k) {
      expectAsPrintf(base + k + 0.5);
      expectAsPrintf(base + k + 0.25);
      expectAsPrintf(base + k + 0.75);
    }
  }
}

// The quick path takes doubles up to 2^60 (2^57 for the fraction's bits), the general one
// everything beyond; both sides of each edge, and the smallest and largest doubles.
TEST(FormatReal, MatchesPrintfAtTheEdgesOfItsQuickPath) {
  std::vector<double> values = {std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::epsilon(),
                                0.05,
                                0.95,
                                9.95,
                                99.95,
                                0.049999999999999996,
                                0.050000000000000003,
                                std::numeric_limits<double>::infinity()};
  // These are all the powers of two a double can hold, from the smallest subnormal to the largest
  // exponent.
  for (int power = -1074; power <= 1023; ++power) values.push_back(std::ldexp(1.0, power));
  for (int power :
       {-70, -65, -64, -63, -60, -58, -57, -56, -53, -52, -1, 0, 52, 53, 59, 60, 61, 63, 64}) {
    const double edge = std::ldexp(1.0, power);
    double above = edge;
    double below = edge;
    // nextafter moves to the adjacent double, so the 40 steps stay as close to the edge as
    // possible, whatever the spacing on either side.
    for (int i = 0; i < 40; ++i) {
      values.push_back(above);
      values.push_back(below);
      above = std::nextafter(above, std::numeric_limits<double>::infinity());
      below = std::nextafter(below, 0.0);
    }
  }
  for (const double value : values) {
    expectAsPrintf(value);
    expectAsPrintf(-value);
  }
}

TEST(FormatReal, MatchesPrintfOnRandomValues) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<std::uint64_t> bits;
  std::uniform_real_distribution<double> odds(0, 6e6);
  std::uniform_int_distribution<int> tenths(0, 60'000'000);
  std::uniform_int_distribution<int> exponents(-80, 80);
  // Under an emulator or the sanitizers, a quarter of them.
  const int values = testing::kSlowRun ? 50'000 : 200'000;
  for (int i = 0; i < values; ++i) {
    double value = 0;
    switch (i % 4) {
      case 0:
        value = odds(random);
        break;
      case 1:
        value = tenths(random) / 10.0 + 0.05;  // near a rounding edge
        break;
      case 2:
        value = std::ldexp(odds(random), exponents(random));
        break;
      default:
        value = std::bit_cast<double>(bits(random));
        if (!std::isfinite(value)) continue;
    }
    expectAsPrintf(value);
  }
}

// NaN as glibc's printf writes it, on every platform (Windows' own printf drops the sign).
TEST(FormatReal, WritesNanWithItsSign) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(formatted(nan, 1), "nan");
  EXPECT_EQ(formatted(-nan, 0), "-nan");
}

TEST(FormatReal, WritesTheLargestDoubleInFull) {
  const double largest = std::numeric_limits<double>::max();
  EXPECT_EQ(formatted(largest, 1), printfReal(largest, 1));
  // The sign, 309 digits, the point and one decimal make 312 characters, which kMaxRealLength must
  // equal exactly.
  EXPECT_EQ(formatted(-largest, 1).size(), kMaxRealLength);
}

}  // namespace
}  // namespace zanberg
