#include "odds/part_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace zanberg::counting {

double orderPieces(std::span<const Piece> pieces, std::span<const Sum> sums, int handSize,
                   std::span<int> order) {
  const std::size_t count = pieces.size();
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<int>(i);
  if (count <= 1) return 1;
  // Of more pieces the sets are too many to go through: count() chooses every piece by trying.
  if (count > kMaxOrderedPieces) return std::numeric_limits<double>::infinity();
  const std::uint32_t all = (std::uint32_t{1} << count) - 1;
  const auto hand = static_cast<std::size_t>(handSize);
  // Each set's bound, the best largest bound of its orders and its last piece; for a few pieces
  // on the stack, for many on the heap. Of three pieces or fewer, the ways to take cards are
  // not worked out: the other bound is small.
  struct Best {
    double bound;
    double worst;
    int last;
  };
  constexpr std::size_t kFewSets = 8;
  const bool few = all < kFewSets;
  std::array<Best, kFewSets> fewBest;
  std::vector<Best> manyBest(few ? 0 : std::size_t{all} + 1);
  const std::span<Best> best = few ? std::span<Best>(fewBest) : manyBest;
  std::vector<double> vectors(few ? 0 : (std::size_t{all} + 1) * (hand + 1));
  if (!few) vectors[0] = 1;
  best[0] = {1, 1, -1};
  for (std::uint32_t taken = 1; taken <= all; ++taken) {
    double states = static_cast<double>(hand + 1);
    for (const Sum& sum : sums) {
      if ((sum.pieces & taken) == 0) continue;
      states *=
          (sum.pieces & ~taken) == 0 ? std::min(2.0 * sum.comparisons + 1, sum.values) : sum.values;
    }
    if (!few) {
      const std::uint32_t lowest = taken & (~taken + 1);
      const double* before = &vectors[(taken & ~lowest) * (hand + 1)];
      double* after = &vectors[taken * (hand + 1)];
      const auto size =
          static_cast<std::size_t>(pieces[static_cast<std::size_t>(std::countr_zero(lowest))].size);
      double ways = 0;
      for (std::size_t k = 0; k <= hand; ++k) {
        for (std::size_t j = 0; j <= std::min(k, size); ++j) after[k] += before[k - j];
        ways += after[k];
      }
      states = std::min(states, ways);
    }
    best[taken] = {states, std::numeric_limits<double>::infinity(), -1};
    for (std::size_t piece = 0; piece < count; ++piece) {
      const std::uint32_t bit = std::uint32_t{1} << piece;
      if ((taken & bit) == 0) continue;
      const double worst = std::max(best[taken & ~bit].worst, best[taken].bound);
      if (worst < best[taken].worst) {
        best[taken].worst = worst;
        best[taken].last = static_cast<int>(piece);
      }
    }
  }
  for (std::uint32_t taken = all; taken != 0; taken &= ~(std::uint32_t{1} << best[taken].last)) {
    order[static_cast<std::size_t>(std::popcount(taken)) - 1] = best[taken].last;
  }
  return best[all].worst;
}

}  // namespace zanberg::counting
