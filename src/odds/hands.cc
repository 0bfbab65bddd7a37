#include "odds/hands.h"

#include <cassert>
#include <cstddef>

#include "odds/hands_detail.h"

namespace zanberg {

namespace {

using Ways = std::array<double, kHandSize + 1>;

// choose(n, k) for every k at once: the falling products of 0 to kHandSize factors, each
// divided by its factorial. For whole n from 0 to 60 the falling product is a whole multiple
// of k! below 2^53, so each multiplication and the division are exact in doubles, in any order.
Ways chooseEach(double n) {
  Ways ways{};
  double product = 1;
  double factorial = 1;
  ways[0] = product / factorial;
  for (int i = 0; i < kHandSize; ++i) {
    product *= n - i;
    factorial *= i + 1;
    ways[static_cast<std::size_t>(i) + 1] = product / factorial;
  }
  return ways;
}

// The ways to take 0 to kHandSize cards out of each kind of a deck, made once for a report,
// whose forms then only multiply them.
struct KindWays {
  Ways monsters;
  Ways spells;
  Ways traps;
};

KindWays kindWays(const DeckCounts& deck) {
  return {chooseEach(deck.monsters), chooseEach(deck.spells), chooseEach(deck.traps)};
}

[[maybe_unused]] bool isCardCount(int k) { return k >= 0 && k <= kHandSize; }

double formCount(const KindWays& ways, HandForm form) {
  assert(isCardCount(form.monsters) && isCardCount(form.spells) && isCardCount(form.traps));
  return ways.monsters[static_cast<std::size_t>(form.monsters)] *
         ways.spells[static_cast<std::size_t>(form.spells)] *
         ways.traps[static_cast<std::size_t>(form.traps)];
}

// The hands whose five cards all come from a pool of cards.
Hands handsFromPool(double pool) {
  if (!(pool >= kHandSize)) return {};
  return {true, choose(pool, kHandSize)};
}

// All the ways to split five cards so that each kind has at least one, in the order in which
// their counts are added.
constexpr HandForm kOneOfEachForms[] = {{3, 1, 1}, {2, 2, 1}, {1, 3, 1},
                                        {1, 2, 2}, {1, 1, 3}, {2, 1, 2}};

// No form is tested by itself: for whole counts one that the deck cannot fill adds 0, as one
// of its factors is 0 (a fractional count adds what its formula gives: choose(2.5, 3) is
// 0.3125). For whole, non-negative counts the sum is at least 1: a deck of 40 cards or more
// has a kind of at least 3 cards, and the form with three of it and one of each other kind
// has a hand.
Hands oneOfEachKind(const DeckCounts& deck, const KindWays& ways) {
  if (deck.monsters == 0 || deck.spells == 0 || deck.traps == 0) return {};
  double count = 0;
  for (const HandForm form : kOneOfEachForms) count += formCount(ways, form);
  return {true, count};
}

}  // namespace

DeckCounts makeDeck(double highLevel, double lowLevel, double spells, double traps) {
  DeckCounts deck{highLevel, lowLevel, spells, traps};
  deck.monsters = deck.highLevel + deck.lowLevel;
  deck.deckSize = deck.monsters + deck.spells + deck.traps;
  return deck;
}

bool hasAcceptedSize(const DeckCounts& deck) {
  return deck.deckSize >= kMinDeckSize && deck.deckSize <= kMaxDeckSize;
}

double choose(double n, int k) {
  assert(isCardCount(k));
  return chooseEach(n)[static_cast<std::size_t>(k)];
}

double allHands(const DeckCounts& deck) { return choose(deck.deckSize, kHandSize); }

bool canOccur(const DeckCounts& deck, HandForm form) {
  const auto holds = [](double cards, int wanted) { return wanted == 0 || cards >= wanted; };
  return holds(deck.monsters, form.monsters) && holds(deck.spells, form.spells) &&
         holds(deck.traps, form.traps);
}

double formCount(const DeckCounts& deck, HandForm form) { return formCount(kindWays(deck), form); }

SummaryHands countSummaryResults(const DeckCounts& deck) {
  // In the order of SummaryResult.
  return SummaryHands({
      handsFromPool(deck.monsters),
      // Only low-level monsters can be summoned at once, so a hand without them has none.
      handsFromPool(deck.highLevel + deck.spells + deck.traps),
      handsFromPool(deck.spells),
      handsFromPool(deck.traps),
      handsFromPool(deck.spells + deck.traps),
      oneOfEachKind(deck, kindWays(deck)),
  });
}

std::array<Hands, kDetailForms.size()> countDetailResults(const DeckCounts& deck) {
  const KindWays ways = kindWays(deck);
  std::array<Hands, kDetailForms.size()> rows{};
  for (std::size_t i = 0; i < kDetailForms.size(); ++i) {
    const HandForm form = kDetailForms[i];
    if (canOccur(deck, form)) rows[i] = {true, formCount(ways, form)};
  }
  return rows;
}

}  // namespace zanberg
