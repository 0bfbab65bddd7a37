// Exact counts of the hands of a deck of whole counts, for any hand size from 1 to 20: the six
// summary results, every split of the hand into monsters, spells and traps, and any condition
// over the kinds and the player's own groups of cards.
#ifndef ZANBERG_ODDS_EXACT_HANDS_H_
#define ZANBERG_ODDS_EXACT_HANDS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "odds/condition.h"
#include "odds/hands.h"

namespace zanberg {

// The smallest and largest deck of whole counts, both included: kMinDeckSize and
// kMaxDeckSize. A count is at most the largest deck.
inline constexpr int kMinWholeDeckSize = static_cast<int>(kMinDeckSize);
inline constexpr int kMaxWholeDeckSize = static_cast<int>(kMaxDeckSize);
static_assert(kMinWholeDeckSize == kMinDeckSize && kMaxWholeDeckSize == kMaxDeckSize);

// A deck of whole counts, each 0 to kMaxWholeDeckSize, of kMinWholeDeckSize to
// kMaxWholeDeckSize cards in all.
struct WholeDeck {
  int highLevel = 0;
  int lowLevel = 0;
  int spells = 0;
  int traps = 0;

  int monsters() const { return highLevel + lowLevel; }
  int size() const { return monsters() + spells + traps; }
};

// The largest hand that the counts cover: choose(60, 20), the most hands of any deck and hand
// size, is below 2^53, so every count here is also exact as a double.
inline constexpr int kMaxExactHandSize = 20;

// The ways to take k cards out of n, exactly; 0 when k > n. n lies in 0 to 60 and k in 0 to
// kMaxExactHandSize.
std::uint64_t exactChoose(int n, int k);

// The kinds of cards.
enum class CardKind : unsigned char { highLevel, lowLevel, spells, traps };
inline constexpr int kCardKinds = 4;

// Cards of one kind that the player counts apart, such as the copies of one card.
struct CardGroup {
  int count = 0;
  CardKind kind = CardKind::highLevel;
};

// The most groups of one deck.
inline constexpr int kMaxGroups = 8;

// The parts of a deck with groups (see condition.h): part k, for k from 0 to 3, holds what the
// kind k holds besides its groups, and part 4 + i the group i. The groups of each kind hold
// together at most the kind's count.
std::vector<int> deckParts(const WholeDeck& deck, std::span<const CardGroup> groups);

// The parts that a group, a kind (its groups included) and the monsters (both kinds of
// monster) count.
PartSet groupParts(std::size_t group);
PartSet kindParts(CardKind kind, std::span<const CardGroup> groups);
PartSet monsterParts(std::span<const CardGroup> groups);

// One result: a summary result, or a split when summary is empty, and its number of hands, 0
// when it cannot occur.
struct ExactResult {
  std::optional<SummaryResult> summary;
  HandForm split{};
  std::uint64_t hands = 0;
};

// The six summary results for hands of handSize cards, then every split of handSize cards,
// by monsters from handSize down to 0, then by spells from high to low, each a condition over
// the kinds counted by countHands.
std::vector<ExactResult> exactResults(const WholeDeck& deck, int handSize);

}  // namespace zanberg

#endif  // ZANBERG_ODDS_EXACT_HANDS_H_
