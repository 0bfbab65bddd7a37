#include "odds/exact_hands.h"

#include <cassert>

namespace zanberg {

std::uint64_t exactChoose(int n, int k) {
  assert(n >= 0 && n <= 60 && k >= 0 && k <= kMaxExactHandSize);
  if (k > n) return 0;
  // choose(n, i + 1) = choose(n, i) (n - i) / (i + 1), each quotient whole; the products stay
  // below choose(60, 20) times 60, far inside 64 bits.
  std::uint64_t ways = 1;
  for (int i = 0; i < k; ++i) {
    ways = ways * static_cast<std::uint64_t>(n - i) / static_cast<std::uint64_t>(i + 1);
  }
  return ways;
}

std::vector<ExactResult> exactResults(const WholeDeck& deck, int handSize) {
  const auto count = [&](HandForm form) {
    return exactChoose(deck.monsters(), form.monsters) * exactChoose(deck.spells, form.spells) *
           exactChoose(deck.traps, form.traps);
  };
  std::vector<ExactResult> splits;
  std::uint64_t oneOfEach = 0;
  for (int monsters = handSize; monsters >= 0; --monsters) {
    for (int spells = handSize - monsters; spells >= 0; --spells) {
      const HandForm form{monsters, spells, handSize - monsters - spells};
      const std::uint64_t hands = count(form);
      if (form.monsters > 0 && form.spells > 0 && form.traps > 0) oneOfEach += hands;
      splits.push_back({std::nullopt, form, hands});
    }
  }
  std::vector<ExactResult> results = {
      {SummaryResult::monstersOnly, {}, exactChoose(deck.monsters(), handSize)},
      {SummaryResult::noSummonableMonster,
       {},
       exactChoose(deck.highLevel + deck.spells + deck.traps, handSize)},
      {SummaryResult::spellsOnly, {}, exactChoose(deck.spells, handSize)},
      {SummaryResult::trapsOnly, {}, exactChoose(deck.traps, handSize)},
      {SummaryResult::noMonster, {}, exactChoose(deck.spells + deck.traps, handSize)},
      {SummaryResult::oneOfEach, {}, oneOfEach},
  };
  results.insert(results.end(), splits.begin(), splits.end());
  return results;
}

}  // namespace zanberg
