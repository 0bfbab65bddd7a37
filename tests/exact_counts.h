// Counts made apart from the program, for the tests to check it against: choose(n, k), and the
// standard results of a deck by their closed forms.
#ifndef ZANBERG_TESTS_EXACT_COUNTS_H_
#define ZANBERG_TESTS_EXACT_COUNTS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zanberg::testing {

// choose(n, k) by the multiplicative formula, exact in 64 bits for n up to 60 and k up to 20
// (each worked out once); 0 when k < 0 or k > n.
inline std::uint64_t binomial(int n, int k) {
  static constexpr int kMostN = 60;
  static constexpr int kMostK = 20;
  static const std::vector<std::uint64_t> ways = [] {
    std::vector<std::uint64_t> table((kMostN + 1) * (kMostK + 1), 0);
    for (int m = 0; m <= kMostN; ++m) {
      std::uint64_t value = 1;
      for (int i = 0; i <= std::min(m, kMostK); ++i) {
        if (i > 0)
          value = value * static_cast<std::uint64_t>(m - i + 1) / static_cast<std::uint64_t>(i);
        table[static_cast<std::size_t>(m * (kMostK + 1) + i)] = value;
      }
    }
    return table;
  }();
  if (k < 0 || k > n) return 0;
  if (n > kMostN || k > kMostK) {
    std::uint64_t value = 1;
    for (int i = 1; i <= k; ++i) value = value * static_cast<std::uint64_t>(n - k + i) / i;
    return value;
  }
  return ways[static_cast<std::size_t>(n * (kMostK + 1) + k)];
}

// The standard results of a deck of high-level and low-level monsters, spells and traps for a
// hand of hand cards (at least 1), by their closed forms.
struct ClosedForms {
  // monsters only, no low-level monster, spells only, traps only, no monster, one of each (by
  // inclusion and exclusion)
  std::array<std::uint64_t, 6> summary{};
  // The hands of each split, by [monsters][spells], the traps making up the hand (of at most
  // 20 cards).
  std::array<std::array<std::uint64_t, 21>, 21> splits{};
};
inline ClosedForms closedForms(const std::array<int, 4>& deck, int hand) {
  const int monsters = deck[0] + deck[1];
  const int spells = deck[2];
  const int traps = deck[3];
  const int size = monsters + spells + traps;
  const auto c = [&](int n) { return binomial(n, hand); };
  ClosedForms forms;
  forms.summary = {c(monsters),
                   c(size - deck[1]),
                   c(spells),
                   c(traps),
                   c(spells + traps),
                   c(size) - c(size - monsters) - c(size - spells) - c(size - traps) + c(monsters) +
                       c(spells) + c(traps)};
  for (int m = 0; m <= hand; ++m) {
    for (int s = 0; m + s <= hand; ++s) {
      forms.splits[static_cast<std::size_t>(m)][static_cast<std::size_t>(s)] =
          binomial(monsters, m) * binomial(spells, s) * binomial(traps, hand - m - s);
    }
  }
  return forms;
}

}  // namespace zanberg::testing

#endif  // ZANBERG_TESTS_EXACT_COUNTS_H_
