// Counts made apart from the program, for the tests to check it against: choose(n, k), and the
// standard results of a deck by their closed forms.
#ifndef ZANBERG_TESTS_EXACT_COUNTS_H_
#define ZANBERG_TESTS_EXACT_COUNTS_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace zanberg::testing {

// choose(n, k) by the multiplicative formula, exact in 64 bits for n up to 60 and k up to 20
// (each worked out once, as the tests ask for them millions of times); 0 when k < 0 or k > n.
inline std::uint64_t binomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  const auto multiplied = [](int of, int taken) {
    std::uint64_t value = 1;
    for (int i = 1; i <= taken; ++i) value = value * static_cast<std::uint64_t>(of - taken + i) / i;
    return value;
  };
  using Table = std::array<std::array<std::uint64_t, 21>, 61>;
  static const Table ways = [&] {
    Table table{};
    for (std::size_t m = 0; m < table.size(); ++m) {
      for (std::size_t i = 0; i < table[m].size() && i <= m; ++i) {
        table[m][i] = multiplied(static_cast<int>(m), static_cast<int>(i));
      }
    }
    return table;
  }();
  const auto row = static_cast<std::size_t>(n);
  const auto column = static_cast<std::size_t>(k);
  return row < ways.size() && column < ways[0].size() ? ways[row][column] : multiplied(n, k);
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
