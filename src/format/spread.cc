#include "format/spread.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <utility>

namespace zanberg {

namespace {

// A whole number of 256 bits, four words of 64 from the lowest: only what the variance takes.
class Whole256 {
 public:
  Whole256() = default;
  explicit Whole256(Whole128 value)
      : words_{static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(value >> 64), 0, 0} {}

  static Whole256 product(const Whole256& a, const Whole256& b) {
    Whole256 out;
    for (std::size_t i = 0; i < 4; ++i) {
      Whole128 carry = 0;
      for (std::size_t j = 0; i + j < 4; ++j) {
        const Whole128 sum = Whole128{a.words_[i]} * b.words_[j] + out.words_[i + j] + carry;
        out.words_[i + j] = static_cast<std::uint64_t>(sum);
        carry = sum >> 64;
      }
    }
    return out;
  }
  // a - b, for b at most a.
  static Whole256 difference(const Whole256& a, const Whole256& b) {
    Whole256 out;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const Whole128 taken = Whole128{b.words_[i]} + borrow;
      out.words_[i] = a.words_[i] - static_cast<std::uint64_t>(taken);
      borrow = Whole128{a.words_[i]} < taken ? 1 : 0;
    }
    return out;
  }
  // The quotient and remainder of a / b, b not 0: bit by bit.
  static std::pair<Whole256, Whole256> divide(const Whole256& a, const Whole256& b) {
    assert(!b.isZero());
    Whole256 quotient;
    Whole256 remainder;
    for (int bit = 255; bit >= 0; --bit) {
      remainder = remainder.shiftedLeft();
      remainder.words_[0] |= a.bitAt(bit);
      if (!(remainder < b)) {
        remainder = difference(remainder, b);
        quotient.words_[static_cast<std::size_t>(bit / 64)] |= std::uint64_t{1} << (bit % 64);
      }
    }
    return {quotient, remainder};
  }
  static Whole256 greatestDivisor(Whole256 a, Whole256 b) {
    while (!b.isZero()) a = std::exchange(b, divide(a, b).second);
    return a;
  }

  bool isZero() const { return (words_[0] | words_[1] | words_[2] | words_[3]) == 0; }
  bool isOne() const { return words_[0] == 1 && (words_[1] | words_[2] | words_[3]) == 0; }
  bool operator<(const Whole256& other) const {
    for (std::size_t i = 4; i-- > 0;) {
      if (words_[i] != other.words_[i]) return words_[i] < other.words_[i];
    }
    return false;
  }
  bool operator==(const Whole256&) const = default;

  std::string decimal() const {
    // The digits from the last, at most 78 of them.
    char digits[80];
    char* first = std::end(digits);
    Whole256 left = *this;
    const Whole256 ten(10);
    do {
      const auto [quotient, remainder] = divide(left, ten);
      *--first = static_cast<char>('0' + remainder.words_[0]);
      left = quotient;
    } while (!left.isZero());
    return std::string(first, std::end(digits));
  }

 private:
  std::uint64_t bitAt(int bit) const {
    return words_[static_cast<std::size_t>(bit / 64)] >> (bit % 64) & 1;
  }
  Whole256 shiftedLeft() const {
    Whole256 out;
    for (std::size_t i = 4; i-- > 0;) {
      out.words_[i] = words_[i] << 1 | (i > 0 ? words_[i - 1] >> 63 : 0);
    }
    return out;
  }

  std::array<std::uint64_t, 4> words_{};
};

}  // namespace

// With n the whole, s the sum of the values and q that of their squares, the variance is
// (n q - s^2) / n^2.
Spread spreadOf(std::span<const Whole128> counts) {
  Whole128 whole = 0;
  Whole128 sum = 0;
  Whole128 squares = 0;
  for (std::size_t value = 0; value < counts.size(); ++value) {
    whole += counts[value];
    sum += counts[value] * value;
    squares += counts[value] * value * value;
  }
  assert(whole != 0);
  const Whole256 n(whole);
  const Whole256 above = Whole256::difference(Whole256::product(n, Whole256(squares)),
                                              Whole256::product(Whole256(sum), Whole256(sum)));
  const Whole256 below = Whole256::product(n, n);
  const Whole256 divisor = Whole256::greatestDivisor(above, below);
  Spread spread;
  if (above.isZero()) {
    spread.variance.push_back('0');
  } else {
    const Whole256 top = Whole256::divide(above, divisor).first;
    const Whole256 bottom = Whole256::divide(below, divisor).first;
    spread.variance = top.decimal();
    if (!bottom.isOne()) {
      spread.variance += '/';
      spread.variance += bottom.decimal();
    }
  }
  // The deviation times 10^4, d, the greatest whole number with d^2 n^2 <= 10^8 (n q - s^2), and
  // one more when 4 * 10^8 (n q - s^2) passes (2d + 1)^2 n^2 (a tie going to an even d).
  const Whole256 scaled = Whole256::product(above, Whole256(100'000'000));
  const auto square = [](std::uint64_t d) { return Whole256(Whole128{d} * d); };
  std::uint64_t low = 0;
  std::uint64_t high = std::uint64_t{1} << 32;
  while (high - low > 1) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (scaled < Whole256::product(square(middle), below)) {
      high = middle;
    } else {
      low = middle;
    }
  }
  const Whole256 four = Whole256::product(scaled, Whole256(4));
  const Whole256 half = Whole256::product(square(2 * low + 1), below);
  if (half < four || (half == four && low % 2 == 1)) ++low;
  const std::string digits = std::to_string(low / 10000);
  std::string fraction = std::to_string(low % 10000);
  fraction.insert(0, 4 - fraction.size(), '0');
  spread.deviation = digits + "." + fraction;
  return spread;
}

}  // namespace zanberg
