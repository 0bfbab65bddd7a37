// The ways to take k cards out of n, exactly, for every deck and hand that the tables count.
#ifndef ZANBERG_ODDS_CHOOSE_H_
#define ZANBERG_ODDS_CHOOSE_H_

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "odds/limits.h"

namespace zanberg {

// The ways to take k cards out of n for n from 0 to the largest deck and k from 0 to the
// largest hand, by Pascal's rule.
using ChooseTable = std::array<std::array<std::uint64_t, kMaxHandCards + 1>, kMaxDeckCards + 1>;
constexpr ChooseTable makeChooseTable() {
  ChooseTable ways{};
  for (std::size_t n = 0; n <= kMaxDeckCards; ++n) {
    ways[n][0] = 1;
    for (std::size_t k = 1; k <= kMaxHandCards && n > 0; ++k) {
      ways[n][k] = ways[n - 1][k - 1] + ways[n - 1][k];
    }
  }
  return ways;
}
inline constexpr ChooseTable kChooseTable = makeChooseTable();

// The most hands of any deck and hand size. A hundred times it, the numerator of a percentage,
// fits in 64 bits, and it is exact as a double.
inline constexpr std::uint64_t kMostHands = kChooseTable[kMaxDeckCards][kMaxHandCards];
static_assert(kMostHands < (std::uint64_t{1} << 53) && kMostHands < UINT64_MAX / 100);

#if defined(__wasi__)
// The page's module makes the table as it starts rather than carrying it: 4 KiB less to load.
struct ChooseTableMadeAtStart {
  ChooseTable ways;
  ChooseTableMadeAtStart();
};
extern const ChooseTableMadeAtStart kChooseTableAtStart;
#endif

// The ways to take k cards out of n, exactly; 0 when k > n. n lies in 0 to kMaxDeckCards and k
// in 0 to kMaxHandCards.
inline std::uint64_t exactChoose(int n, int k) {
  assert(n >= 0 && n <= kMaxDeckCards && k >= 0 && k <= kMaxHandCards);
#if defined(__wasi__)
  return kChooseTableAtStart.ways[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
#else
  return kChooseTable[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
#endif
}

}  // namespace zanberg

#endif  // ZANBERG_ODDS_CHOOSE_H_
