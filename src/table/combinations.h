// The decks and groups that the command line's ranges of counts stand for ("--deck 4,12,12-16,10",
// "--group A=1-3@low_level"), one combination of their values at a time, in order.
#ifndef ZANBERG_TABLE_COMBINATIONS_H_
#define ZANBERG_TABLE_COMBINATIONS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "odds/deck.h"
#include "query/query.h"

namespace zanberg {

// A deck as --deck gives it: each kind's count or range, in the order of CardKind.
struct DeckRanges {
  std::array<CountRange, kCardKinds> counts{};
  // The groups given before this deck on the command line: their ranges vary slower than the
  // deck's own, and the later groups' faster.
  std::size_t groupsBefore = 0;
  // The kinds whose count grows with their groups' ranges (a deck list's named cards of a kind
  // that has no line without a name): the count given holds each group at its lowest.
  std::array<bool, kCardKinds> grows{};

  static DeckRanges of(const WholeDeck& deck);
  bool hasRange() const;
  WholeDeck lowest() const;  // each count the lowest of its range
};

// The deck's counts and ranges as --deck takes them: "4,12,12-16,10".
std::string rangesText(const DeckRanges& deck);

// One combination: the deck and the groups, each count one value of its range (the groups'
// counts no longer ranges).
struct Combination {
  WholeDeck deck;
  std::vector<NamedGroup> groups;
};

// Why a combination is no deck: its size is outside kMinDeckCards to kMaxDeckCards, or the
// groups of a kind hold more than the deck's count of it.
enum class LeftOut { none, size, groups };
LeftOut leftOut(const Combination& combination);

// The number of combinations of the decks with the groups, or kMaxCombinations + 1 when there
// are more.
std::uint64_t countCombinations(std::span<const DeckRanges> decks,
                                std::span<const NamedGroup> groups);

// Calls each with every combination of deck and groups, the range that comes first on the
// command line varying slowest, until each returns false; returns whether each always
// returned true.
bool forEachCombination(const DeckRanges& deck, std::span<const NamedGroup> groups,
                        const std::function<bool(const Combination&)>& each);

}  // namespace zanberg

#endif  // ZANBERG_TABLE_COMBINATIONS_H_
