#include <cmath>

#include "odds/odds.h"

namespace zanberg {

double choose(double n, int k) {
  // For whole n from 0 to 60 the falling product is a whole multiple of k! below 2^53, so
  // each multiplication and the final division are exact in doubles, in any order.
  double product = 1;
  double factorial = 1;
  for (int i = 0; i < k; ++i) {
    product *= n - i;
    factorial *= i + 1;
  }
  return product / factorial;
}

double allHands(const DeckCounts& deck) { return choose(deck.deckSize, kHandSize); }

bool canOccur(const DeckCounts& deck, HandForm form) {
  const auto holds = [](double cards, int wanted) { return wanted == 0 || cards >= wanted; };
  return holds(deck.monsters, form.monsters) && holds(deck.spells, form.spells) &&
         holds(deck.traps, form.traps);
}

double formCount(const DeckCounts& deck, HandForm form) {
  return choose(deck.monsters, form.monsters) * choose(deck.spells, form.spells) *
         choose(deck.traps, form.traps);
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
