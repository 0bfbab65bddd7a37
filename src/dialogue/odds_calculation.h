// The screen of an odds calculation: the deck entry and its summary, the summary report, the
// detail prompt and the detailed report, each result printed from the counts of odds/hands.h.
// The title menu's loop runs it; its parts are here for the tests that check them one by one.
// No other folder uses it.
#ifndef ZANBERG_DIALOGUE_ODDS_CALCULATION_H_
#define ZANBERG_DIALOGUE_ODDS_CALCULATION_H_

#include <optional>

#include "console/console.h"
#include "odds/hands.h"
#include "text/text.h"
#include "text/texts.h"

namespace zanberg {

// The lines of the summary report, one per summary result, in its order.
struct SummaryLine {
  SummaryResult result;
  text::ResultLine line;
};
inline constexpr SummaryLine kSummaryReport[] = {
    {SummaryResult::monstersOnly, text::kMonstersOnlyLine},
    {SummaryResult::noSummonableMonster, text::kNoSummonableMonsterLine},
    {SummaryResult::spellsOnly, text::kSpellsOnlyLine},
    {SummaryResult::trapsOnly, text::kTrapsOnlyLine},
    {SummaryResult::noMonster, text::kNoMonsterLine},
    {SummaryResult::oneOfEach, text::kOneOfEachLine},
};
static_assert(isInSummaryOrder(kSummaryReport));

// Writes the deck-entry heading and its four prompts, reading a real after each, until the
// deck holds kMinDeckSize to kMaxDeckSize cards; each refused try gets the rejection text and
// the whole entry again. A try with an answer that is no number is refused like a deck of the
// wrong size. Then writes the deck summary and returns the deck; returns nothing when the
// dialogue is over first.
std::optional<DeckCounts> enterDeck(Console& console);

// Writes one result: the line's oddsText with allHands / count when it can occur, else its
// neverText. The odds of a deck of negative or fractional counts may be no finite number (a
// count of 0, or counts of huge size); the neverText is written then too, so that no result
// shows "inf" or "nan".
void printResult(Console& console, const text::ResultLine& line, Hands hands, double allHands);

// Writes the six summary results.
void printSummaryReport(Console& console, const DeckCounts& deck, double allHands);

// Writes the detailed report: its heading and one result for each of its 19 hand forms.
void printDetailedReport(Console& console, const DeckCounts& deck, double allHands);

// One whole odds calculation, from the deck entry to the detail prompt, 1 showing the
// detailed report and 2 going back to the title; any other answer, or one that is no number,
// gets the prompt's error text and the prompt again. Nothing of it outlives the call. Stops
// where the dialogue is over.
void runOddsCalculation(Console& console);

}  // namespace zanberg

#endif  // ZANBERG_DIALOGUE_ODDS_CALCULATION_H_
