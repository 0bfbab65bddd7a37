// The screen of an odds calculation: the deck entry and its summary, the summary report, the
// detail prompt and the detailed report, each result printed from the counts of odds/hands.h.
// The title menu's loop runs it; no other folder uses it.
#ifndef ZANBERG_DIALOGUE_ODDS_CALCULATION_H_
#define ZANBERG_DIALOGUE_ODDS_CALCULATION_H_

#include "console/console.h"

namespace zanberg {

// One whole odds calculation, from the deck entry to the detail prompt, 1 showing the
// detailed report and 2 going back to the title; any other answer, or one that is no number,
// gets the prompt's error text and the prompt again. Nothing of it outlives the call. Stops
// where the dialogue is over.
void runOddsCalculation(Console& console);

}  // namespace zanberg

#endif  // ZANBERG_DIALOGUE_ODDS_CALCULATION_H_
