// The whole distribution of a sum over a deck's hands: how many hands give it each value.
#ifndef ZANBERG_ODDS_TALLY_H_
#define ZANBERG_ODDS_TALLY_H_

#include <cstdint>
#include <span>
#include <vector>

#include "odds/counting.h"

namespace zanberg {

// For each value of sum from 0 up to the largest that a hand reaches, the hands of handSize
// cards (0 to kMaxHandCards) out of a deck of parts of partSizes cards (at most kMaxParts
// parts, 0 to kMaxDeckCards cards in all) whose sum is that value; the values add up to every
// hand. sum weighs no card and no part below 0.
std::vector<std::uint64_t> tallyHands(std::span<const int> partSizes, const CardSum& sum,
                                      int handSize);

// The same over the deals of deal (deal.h): the deals whose staged sum is each value, exactly;
// each hand being orderingsOfAHand(deal) deals when the sum does not tell the stages apart.
std::vector<DealCount> tallyDeals(std::span<const int> partSizes, const StagedSum& sum,
                                  const Deal& deal);

}  // namespace zanberg

#endif  // ZANBERG_ODDS_TALLY_H_
