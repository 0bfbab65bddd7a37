#include <array>
#include <cmath>
#include <cstddef>

#include "odds/odds.h"

namespace zanberg {

namespace {

// choose(n, k) for every k at once: the falling products of 0 to kHandSize factors, each
// divided by its factorial. For whole n from 0 to 60 the falling product is a whole multiple
// of k! below 2^53, so each multiplication and the division are exact in doubles, in any order.
std::array<double, kHandSize + 1> chooseEach(double n) {
  std::array<double, kHandSize + 1> ways{};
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

}  // namespace

double choose(double n, int k) { return chooseEach(n)[static_cast<std::size_t>(k)]; }

double allHands(const DeckCounts& deck) { return choose(deck.deckSize, kHandSize); }

bool canOccur(const DeckCounts& deck, HandForm form) {
  const auto holds = [](double cards, int wanted) { return wanted == 0 || cards >= wanted; };
  return holds(deck.monsters, form.monsters) && holds(deck.spells, form.spells) &&
         holds(deck.traps, form.traps);
}

double formCount(const DeckCounts& deck, HandForm form) { return formCount(kindWays(deck), form); }

KindWays kindWays(const DeckCounts& deck) {
  return {chooseEach(deck.monsters), chooseEach(deck.spells), chooseEach(deck.traps)};
}

double formCount(const KindWays& ways, HandForm form) {
  return ways.monsters[static_cast<std::size_t>(form.monsters)] *
         ways.spells[static_cast<std::size_t>(form.spells)] *
         ways.traps[static_cast<std::size_t>(form.traps)];
}

void printResult(Console& console, const text::ResultLine& line, bool passed, double count,
                 double allHands) {
  if (!passed) {
    console.write(line.neverText);
    return;
  }
  const double odds = allHands / count;
  if (!std::isfinite(odds)) {
    console.write(line.neverText);
    return;
  }
  console.write(line.oddsText, odds);
}

}  // namespace zanberg
