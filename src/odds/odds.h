// Opening-hand odds: the deck entry, the counting of opening hands, and the two reports that
// tell how often the 5-card opening hand takes each form, as once in so many hands.
#ifndef ZANBERG_ODDS_ODDS_H_
#define ZANBERG_ODDS_ODDS_H_

#include <array>
#include <cstdint>
#include <optional>

#include "console/console.h"
#include "text/text.h"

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

// Writes the deck-entry heading and its four prompts, reading a real after each, until the
// deck holds kMinDeckSize to kMaxDeckSize cards; each refused try gets the rejection text and
// the whole entry again. A try with an answer that is no number is refused like a deck of the
// wrong size. Then writes the deck summary and returns the deck; returns nothing when the
// dialogue is over first.
std::optional<DeckCounts> enterDeck(Console& console);

// Writes the deck summary: its heading, then the deck size, monsters, spells and traps.
void printDeckSummary(Console& console, const DeckCounts& deck);

// The ways to take k cards (0 to kHandSize) out of n: the falling product of k factors
// n (n - 1) ... (n - k + 1) divided by k!. Exact for whole n from 0 to 60 (0 when n < k);
// the same formula for any other n: choose(-1, 3) is -1, choose(2.5, 2) is 1.875.
double choose(double n, int k);

// The number of distinct opening hands of the deck: choose(deckSize, kHandSize).
double allHands(const DeckCounts& deck);

// A split of the hand's five cards into monsters, spells and traps, written m-s-t.
struct HandForm {
  int monsters;
  int spells;
  int traps;
};

// Whether the deck can deal the form: it holds at least m monsters, s spells and t traps,
// kinds that the form holds none of not being tested. Counts compare as reals, so 4.5
// cards are fewer than 5.
bool canOccur(const DeckCounts& deck, HandForm form);

// The number of opening hands of the form: choose(monsters, m) choose(spells, s)
// choose(traps, t).
double formCount(const DeckCounts& deck, HandForm form);

// The ways to take 0 to kHandSize cards out of each kind of a deck: choose(count, k) for every
// k, made once for a report, whose forms then only multiply them.
struct KindWays {
  std::array<double, kHandSize + 1> monsters;
  std::array<double, kHandSize + 1> spells;
  std::array<double, kHandSize + 1> traps;
};

KindWays kindWays(const DeckCounts& deck);

// formCount from the table: the same number.
double formCount(const KindWays& ways, HandForm form);

// Writes one result: the line's oddsText with allHands / count when the test passed,
// else its neverText, without looking at the count. A deck with negative or fractional
// counts can pass a test with a count of 0, or, with counts of huge size, one that is not a
// number; the odds is then not a finite number and the neverText is written instead, so that
// no result shows "inf" or "nan".
void printResult(Console& console, const text::ResultLine& line, bool passed, double count,
                 double allHands);

// The counts of the summary results "spells only" and "traps only", which the detailed report
// prints again for its forms 0-5-0 and 0-0-5. Each is set only when its result printed odds,
// and read only under the same test.
struct HandedOnCounts {
  double spellsOnly = 0;
  double trapsOnly = 0;
};

// Writes the six summary results: monsters only, no summonable monster, spells only, traps
// only, no monster, at least one card of each kind.
HandedOnCounts printSummaryReport(Console& console, const DeckCounts& deck, double allHands);

// The answer to the detail prompt: 1 shows the detailed report, 2 goes back to the title.
using DetailChoice = std::int32_t;

// Writes the detail prompt and reads the answer until it is 1 or 2; an answer that is no
// number is refused like any other. Returns nothing when the dialogue is over first.
std::optional<DetailChoice> askDetailChoice(Console& console);

// Writes the detailed report: its heading and one result for each of its 19 hand forms.
void printDetailedReport(Console& console, const DeckCounts& deck, double allHands,
                         const HandedOnCounts& handedOn);

// One whole odds calculation, from the deck entry to the detail prompt and, on 1, the
// detailed report. Nothing of it outlives the call. Stops where the dialogue is over.
void runOddsCalculation(Console& console);

}  // namespace zanberg

#endif  // ZANBERG_ODDS_ODDS_H_
