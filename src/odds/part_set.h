// A set of a deck's parts, the disjoint sets of cards that the counting takes: the deck's
// parts (deck.h) and the counting's conditions (counting.h) both name them so.
#ifndef ZANBERG_ODDS_PART_SET_H_
#define ZANBERG_ODDS_PART_SET_H_

#include <cstdint>

#include "odds/limits.h"

namespace zanberg {

// Bit i stands for part i.
using PartSet = std::uint32_t;

// The most parts a deck may have: what each kind holds besides its groups, and each group (a
// deck list's named cards being its groups).
inline constexpr int kMaxParts =
    kCardKinds + (kMaxListCards > kMaxGroups ? kMaxListCards : kMaxGroups);
static_assert(kMaxParts <= 32, "a PartSet has a bit for each part");

}  // namespace zanberg

#endif  // ZANBERG_ODDS_PART_SET_H_
