// A deck of whole counts, the player's groups of cards in it, and its parts: the disjoint sets
// of cards that the counting takes.
#ifndef ZANBERG_ODDS_DECK_H_
#define ZANBERG_ODDS_DECK_H_

#include <array>
#include <cstddef>
#include <numeric>
#include <span>
#include <vector>

#include "odds/limits.h"
#include "odds/part_set.h"

namespace zanberg {

// A deck of whole counts, each 0 to kMaxDeckCards, of kMinDeckCards to kMaxDeckCards cards in
// all.
// The kinds of cards, in the order of the deck's counts.
enum class CardKind : unsigned char { highLevel, lowLevel, spells, traps };
static_assert(static_cast<int>(CardKind::traps) + 1 == kCardKinds);

struct WholeDeck {
  // The count of each kind, in the order of CardKind.
  std::array<int, kCardKinds> counts{};

  int size() const { return std::accumulate(counts.begin(), counts.end(), 0); }
  int count(std::size_t kind) const { return counts[kind]; }
  int count(CardKind kind) const { return counts[static_cast<std::size_t>(kind)]; }
  bool operator==(const WholeDeck&) const = default;
};

// A set of kinds: bit k for the kind k of CardKind.
using KindSet = unsigned;
inline constexpr KindSet kHighLevel = 1u << static_cast<int>(CardKind::highLevel);
inline constexpr KindSet kLowLevel = 1u << static_cast<int>(CardKind::lowLevel);
inline constexpr KindSet kSpells = 1u << static_cast<int>(CardKind::spells);
inline constexpr KindSet kTraps = 1u << static_cast<int>(CardKind::traps);
inline constexpr KindSet kMonsters = kHighLevel | kLowLevel;

// Cards of one kind that the player counts apart, such as the copies of one card.
struct CardGroup {
  int count = 0;
  CardKind kind = CardKind::highLevel;
};

// The parts of a deck with groups: part k, for k from 0 to kCardKinds - 1, holds what the kind
// k holds besides its groups, and part kCardKinds + i the group i. The groups of each kind hold
// together at most the kind's count, and there are at most kMaxParts - kCardKinds.
std::vector<int> deckParts(const WholeDeck& deck, std::span<const CardGroup> groups);

// The parts that a group, and a set of kinds (their groups included), count.
PartSet groupParts(std::size_t group);
PartSet kindParts(KindSet kinds, std::span<const CardGroup> groups);

}  // namespace zanberg

#endif  // ZANBERG_ODDS_DECK_H_
