// Deals drawn at random among those that meet a condition, each with the same chance exactly,
// from the counted states (never by drawing deals until one fits), by a generator written out
// here, so that a seed gives the same deals on every platform.
#ifndef ZANBERG_ODDS_SAMPLES_H_
#define ZANBERG_ODDS_SAMPLES_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "odds/counting.h"
#include "odds/deal.h"

namespace zanberg {

// The most deals of one draw.
inline constexpr int kMaxSamples = 100;

// SplitMix64: a generator of 64-bit words from a seed, the same on every platform.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // A whole number from 0 to below bound (not 0), each with the same chance.
  DealCount below(DealCount bound);

 private:
  std::uint64_t state_;
};

// A deal's cards: for each part of the deck, its cards in each stage.
using DealtCards = std::vector<std::array<int, kMaxStages>>;

// samples deals (0 to kMaxSamples) of deal out of a deck of parts of partSizes cards, drawn
// among those that meet condition (or among all, without one) by random, in turn; none when no
// deal meets it. Nothing when the states would pass the budget's work or a count's memory.
std::optional<std::vector<DealtCards>> sampleDeals(std::span<const int> partSizes,
                                                   const Condition* condition, const Deal& deal,
                                                   int samples, SplitMix64& random,
                                                   const CountBudget& budget = {});

}  // namespace zanberg

#endif  // ZANBERG_ODDS_SAMPLES_H_
