// The counting of opening hands: the deck of one calculation, the ways to take cards out of
// it, and whether each result of the two reports can occur and in how many hands, as values.
#ifndef ZANBERG_ODDS_HANDS_H_
#define ZANBERG_ODDS_HANDS_H_

#include <array>
#include <cstddef>

namespace zanberg {

// The deck of one odds calculation: the four counts the user typed, taken as they are (not
// rounded, not checked for being whole or non-negative), and their two sums.
struct DeckCounts {
  double highLevel = 0;  // monsters of level 5 or more
  double lowLevel = 0;   // monsters of level 4 or less
  double spells = 0;
  double traps = 0;
  double monsters = 0;  // highLevel + lowLevel
  double deckSize = 0;  // monsters + spells + traps
};

// The smallest and largest deck accepted, both included.
inline constexpr double kMinDeckSize = 40;
inline constexpr double kMaxDeckSize = 60;

// Cards in an opening hand.
inline constexpr int kHandSize = 5;

// Makes the deck of four counts, summing them in the order above.
DeckCounts makeDeck(double highLevel, double lowLevel, double spells, double traps);

// Whether the deck holds kMinDeckSize to kMaxDeckSize cards.
bool hasAcceptedSize(const DeckCounts& deck);

// The number of distinct opening hands of the deck: choose(deckSize, kHandSize) (see
// hands_detail.h).
double allHands(const DeckCounts& deck);

// A split of a hand's cards into monsters, spells and traps, written m-s-t.
struct HandForm {
  int monsters;
  int spells;
  int traps;
};

// Whether a result can occur and, when it can, in how many opening hands. A deck of negative
// or fractional counts can make a possible result's count 0, negative or not a number.
struct Hands {
  bool possible = false;
  double count = 0;  // 0 when the result cannot occur
};

// The summary results, in the order of the summary report.
enum class SummaryResult : unsigned char {
  monstersOnly,
  noSummonableMonster,  // no low-level monster: nothing to summon at once
  spellsOnly,
  trapsOnly,
  noMonster,  // spells and traps only
  oneOfEach,  // at least one monster, one spell and one trap
};
inline constexpr std::size_t kSummaryResults = 6;

// Whether a list that gives something of every summary result (a text, a name) holds one row
// per result, in the order above; each such list is checked with it at compile time.
template <typename Row, std::size_t size>
constexpr bool isInSummaryOrder(const Row (&rows)[size]) {
  if (size != kSummaryResults) return false;
  for (std::size_t i = 0; i < size; ++i) {
    if (rows[i].result != static_cast<SummaryResult>(i)) return false;
  }
  return true;
}

// The hands of every summary result of a deck.
class SummaryHands {
 public:
  explicit SummaryHands(const std::array<Hands, kSummaryResults>& hands) : hands_(hands) {}
  Hands operator[](SummaryResult result) const { return hands_[static_cast<std::size_t>(result)]; }

 private:
  std::array<Hands, kSummaryResults> hands_;
};

SummaryHands countSummaryResults(const DeckCounts& deck);

// The rows of the detailed report, in its order: by monsters from 5
// down to 0, then by spells from high to low. The splits 2-3-0 and 2-0-3 have no row.
inline constexpr std::array<HandForm, 19> kDetailForms = {{
    {5, 0, 0}, {4, 1, 0}, {4, 0, 1}, {3, 2, 0}, {3, 1, 1}, {3, 0, 2}, {2, 2, 1},
    {2, 1, 2}, {1, 4, 0}, {1, 3, 1}, {1, 2, 2}, {1, 1, 3}, {1, 0, 4}, {0, 5, 0},
    {0, 4, 1}, {0, 3, 2}, {0, 2, 3}, {0, 1, 4}, {0, 0, 5},
}};

// The rows of the detailed report: each form tested with canOccur and counted with formCount.
// The rows 0-5-0 and 0-0-5 are, bit for bit, the summary's "spells only" and "traps only".
std::array<Hands, kDetailForms.size()> countDetailResults(const DeckCounts& deck);

}  // namespace zanberg

#endif  // ZANBERG_ODDS_HANDS_H_
