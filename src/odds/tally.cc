#include "odds/tally.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "odds/choose.h"

namespace zanberg {

std::vector<std::uint64_t> tallyHands(std::span<const int> partSizes, const CardSum& sum,
                                      int handSize) {
  assert(partSizes.size() <= kMaxParts && handSize >= 0 && handSize <= kMaxHandCards);
  const auto hand = static_cast<std::size_t>(handSize);
  // The largest value: each part's cards up to the hand at their weight, with the weight of
  // holding the part.
  std::size_t largest = 0;
  for (std::size_t part = 0; part < partSizes.size(); ++part) {
    assert(sum.perCard[part] >= 0 && sum.whenHeld[part] >= 0);
    const auto cards = static_cast<std::size_t>(std::min(partSizes[part], handSize));
    largest += cards * static_cast<std::size_t>(sum.perCard[part]) +
               (cards > 0 ? static_cast<std::size_t>(sum.whenHeld[part]) : 0);
  }
  // ways[cards * (largest + 1) + value]: the ways to take so many cards of the parts so far
  // with the sum at that value; one part at a time.
  const std::size_t values = largest + 1;
  std::vector<std::uint64_t> ways((hand + 1) * values, 0);
  ways[0] = 1;
  std::vector<std::uint64_t> next(ways.size());
  for (std::size_t part = 0; part < partSizes.size(); ++part) {
    std::fill(next.begin(), next.end(), 0);
    const int size = partSizes[part];
    for (std::size_t cards = 0; cards <= hand; ++cards) {
      for (std::size_t value = 0; value < values; ++value) {
        const std::uint64_t before = ways[cards * values + value];
        if (before == 0) continue;
        for (int k = 0; k <= size && cards + static_cast<std::size_t>(k) <= hand; ++k) {
          const std::size_t gain =
              static_cast<std::size_t>(sum.perCard[part]) * static_cast<std::size_t>(k) +
              (k > 0 ? static_cast<std::size_t>(sum.whenHeld[part]) : 0);
          next[(cards + static_cast<std::size_t>(k)) * values + value + gain] +=
              before * exactChoose(size, k);
        }
      }
    }
    ways.swap(next);
  }
  std::vector<std::uint64_t> tally(ways.begin() + static_cast<std::ptrdiff_t>(hand * values),
                                   ways.end());
  while (tally.size() > 1 && tally.back() == 0) tally.pop_back();
  return tally;
}

}  // namespace zanberg
