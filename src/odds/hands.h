// The dialogue's counting of opening hands: the deck of one calculation, typed as reals, and
// whether each result of the two reports can occur and in how many hands, as doubles; what
// each result counts comes from results.h.
#ifndef ZANBERG_ODDS_HANDS_H_
#define ZANBERG_ODDS_HANDS_H_

#include <array>
#include <cstddef>

#include "odds/limits.h"
#include "odds/results.h"

namespace zanberg {

// The deck of one odds calculation: the count of each kind that the user typed, taken as it is
// (not rounded, not checked for being whole or non-negative), and their sums.
struct DeckCounts {
  std::array<double, kCardKinds> counts{};  // in the order of CardKind
  // The cards of each part of a split (kSplitPartOfKind): the monsters, the spells, the traps.
  std::array<double, kSplitParts> splitCards{};
  double deckSize = 0;

  double count(CardKind kind) const { return counts[static_cast<std::size_t>(kind)]; }
  double monsters() const { return splitCards[0]; }
};

// Makes the deck of the counts, the sums taken in the order of the kinds: the monsters are
// high-level + low-level, the deck monsters + spells + traps.
DeckCounts makeDeck(const std::array<double, kCardKinds>& counts);

// Whether the deck holds kMinDeckCards to kMaxDeckCards cards.
bool hasAcceptedSize(const DeckCounts& deck);

// The number of distinct opening hands of the deck: choose(deckSize, kHandSize), the falling
// product deckSize (deckSize - 1) ... divided by kHandSize!, a formula for any real count.
double allHands(const DeckCounts& deck);

// Whether a result can occur and, when it can, in how many opening hands. A deck of negative
// or fractional counts can make a possible result's count 0, negative or not a number.
struct Hands {
  bool possible = false;
  double count = 0;  // 0 when the result cannot occur
};

// The hands of every summary result of a deck, in the order of SummaryResult. A result that
// asks for no card of some kinds counts the hands of kHandSize cards out of the others, when
// they are at least kHandSize; one that asks for a card of each of some kinds sums the splits
// of kHandSize cards that have them, when the deck has each.
class SummaryHands {
 public:
  explicit SummaryHands(const std::array<Hands, kSummaryResults>& hands) : hands_(hands) {}
  Hands operator[](SummaryResult result) const { return hands_[static_cast<std::size_t>(result)]; }

 private:
  std::array<Hands, kSummaryResults> hands_;
};

SummaryHands countSummaryResults(const DeckCounts& deck);

// The rows of the detailed report, for the forms of kDetailForms: a form can occur when the
// deck holds at least as many monsters, spells and traps as the form (kinds the form holds none
// of are not tested; counts compare as reals, so 4.5 cards are fewer than 5), in
// choose(monsters, m) choose(spells, s) choose(traps, t) hands. The rows 0-5-0 and 0-0-5 are,
// bit for bit, the summary's "spells only" and "traps only".
std::array<Hands, kDetailRows> countDetailResults(const DeckCounts& deck);

}  // namespace zanberg

#endif  // ZANBERG_ODDS_HANDS_H_
