#include "odds/hands.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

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
using KindWays = std::array<Ways, kSplitParts>;

KindWays kindWays(const DeckCounts& deck) {
  KindWays ways{};
  for (std::size_t part = 0; part < kSplitParts; ++part)
    ways[part] = chooseEach(deck.splitCards[part]);
  return ways;
}

[[maybe_unused]] bool isCardCount(int k) { return k >= 0 && k <= kHandSize; }

double formCount(const KindWays& ways, HandForm form) {
  assert(isCardCount(form.monsters) && isCardCount(form.spells) && isCardCount(form.traps));
  return ways[0][static_cast<std::size_t>(form.monsters)] *
         ways[1][static_cast<std::size_t>(form.spells)] *
         ways[2][static_cast<std::size_t>(form.traps)];
}

// The ways to take k cards out of n, for k from 0 to kHandSize: the falling product of k
// factors n (n - 1) ... (n - k + 1) divided by k!. Exact for whole n from 0 to 60 (0 when
// n < k); the same formula for any other n: choose(-1, 3) is -1, choose(2.5, 2) is 1.875.
double choose(double n, int k) {
  assert(isCardCount(k));
  return chooseEach(n)[static_cast<std::size_t>(k)];
}

// The hands whose five cards all come from a pool of cards.
Hands handsFromPool(double pool) {
  if (!(pool >= kHandSize)) return {};
  return {true, choose(pool, kHandSize)};
}

// The splits of an opening hand that a result asking for a card of each of some kinds takes, in
// the order in which the dialogue adds their counts (which shows in the last bits of a sum of
// fractional counts).
constexpr HandForm kSummedForms[] = {{3, 1, 1}, {2, 2, 1}, {1, 3, 1},
                                     {1, 2, 2}, {1, 1, 3}, {2, 1, 2}};

// Whether the forms are exactly the splits of an opening hand that rule takes, each once.
constexpr bool areTheFormsOf(const SummaryRule& rule) {
  std::size_t taken = 0;
  bool each = true;
  forEachSplit(kHandSize, [&](HandForm form) {
    if (!rule.takes(form.kinds())) return;
    ++taken;
    each = each && std::count(std::begin(kSummedForms), std::end(kSummedForms), form) == 1;
  });
  return each && taken == std::size(kSummedForms);
}

// The deck's cards of a set of kinds, added in the order of the kinds.
double cardsOf(const DeckCounts& deck, KindSet kinds) {
  const std::array<double, kCardKinds>& counts = deck.counts;
  double cards = 0;
  bool first = true;
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    if ((kinds >> kind & 1) == 0) continue;
    cards = first ? counts[kind] : cards + counts[kind];
    first = false;
  }
  return cards;
}

Hands summaryHands(const DeckCounts& deck, const SummaryRule& rule, const KindWays& ways) {
  if (rule.withEach[0] == 0)
    return handsFromPool(cardsOf(deck, ~rule.without & ((1u << kCardKinds) - 1)));
  // No form is tested by itself: for whole counts one that the deck cannot fill adds 0, as one
  // of its factors is 0 (a fractional count adds what its formula gives: choose(2.5, 3) is
  // 0.3125). For whole, non-negative counts the sum of one of each kind is at least 1: a deck
  // of 40 cards or more has a kind of at least 3 cards, and the form with three of it and one
  // of each other kind has a hand.
  assert(areTheFormsOf(rule));
  for (const KindSet kinds : rule.withEach) {
    if (kinds != 0 && cardsOf(deck, kinds) == 0) return {};
  }
  double count = 0;
  for (const HandForm form : kSummedForms) count += formCount(ways, form);
  return {true, count};
}
static_assert(areTheFormsOf(kSummaryRules[static_cast<std::size_t>(SummaryResult::oneOfEach)]));

// Whether the deck can deal the form: it holds at least m monsters, s spells and t traps,
// kinds that the form holds none of not being tested.
bool canOccur(const DeckCounts& deck, HandForm form) {
  const auto holds = [](double cards, int wanted) { return wanted == 0 || cards >= wanted; };
  return holds(deck.splitCards[0], form.monsters) && holds(deck.splitCards[1], form.spells) &&
         holds(deck.splitCards[2], form.traps);
}

}  // namespace

DeckCounts makeDeck(const std::array<double, kCardKinds>& counts) {
  DeckCounts deck{counts, {}, 0};
  // The kinds of a part are consecutive: each part is its first kind's count, plus the next.
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    const std::size_t part = kSplitPartOfKind[kind];
    const bool first = kind == 0 || kSplitPartOfKind[kind - 1] != part;
    deck.splitCards[part] = first ? counts[kind] : deck.splitCards[part] + counts[kind];
  }
  deck.deckSize = deck.splitCards[0];
  for (std::size_t part = 1; part < kSplitParts; ++part) deck.deckSize += deck.splitCards[part];
  return deck;
}

bool hasAcceptedSize(const DeckCounts& deck) {
  return deck.deckSize >= kMinDeckCards && deck.deckSize <= kMaxDeckCards;
}

double allHands(const DeckCounts& deck) { return choose(deck.deckSize, kHandSize); }

SummaryHands countSummaryResults(const DeckCounts& deck) {
  const KindWays ways = kindWays(deck);
  std::array<Hands, kSummaryResults> hands;
  for (std::size_t i = 0; i < kSummaryResults; ++i) {
    hands[i] = summaryHands(deck, kSummaryRules[i], ways);
  }
  return SummaryHands(hands);
}

std::array<Hands, kDetailRows> countDetailResults(const DeckCounts& deck) {
  const KindWays ways = kindWays(deck);
  std::array<Hands, kDetailRows> rows{};
  for (std::size_t i = 0; i < kDetailRows; ++i) {
    const HandForm form = kDetailForms[i];
    if (canOccur(deck, form)) rows[i] = {true, formCount(ways, form)};
  }
  return rows;
}

}  // namespace zanberg
