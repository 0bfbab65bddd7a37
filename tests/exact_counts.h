// Counts made apart from the program, for the tests to check it against: choose(n, k), and the
// standard results of a deck by their closed forms.
#ifndef ZANBERG_TESTS_EXACT_COUNTS_H_
#define ZANBERG_TESTS_EXACT_COUNTS_H_

#include <array>
#include <cstdint>
#include <vector>

namespace zanberg::testing {

// choose(n, k) by the multiplicative formula, exact in 64 bits for n up to 60; 0 when k < 0 or
// k > n.
inline std::uint64_t binomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  std::uint64_t ways = 1;
  for (int i = 1; i <= k; ++i) ways = ways * static_cast<std::uint64_t>(n - k + i) / i;
  return ways;
}

// The standard results of a deck of high-level and low-level monsters, spells and traps for a
// hand of hand cards (at least 1), by their closed forms.
struct ClosedForms {
  // monsters only, no low-level monster, spells only, traps only, no monster, one of each (by
  // inclusion and exclusion)
  std::array<std::uint64_t, 6> summary{};
  // The hands of each split, by [monsters][spells], the traps making up the hand.
  std::vector<std::vector<std::uint64_t>> splits;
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
  forms.splits.assign(static_cast<std::size_t>(hand) + 1,
                      std::vector<std::uint64_t>(static_cast<std::size_t>(hand) + 1, 0));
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
