// The pieces of the dialogue's counting that the reports are made of, for the tests that check
// them one by one; the rest of the program uses hands.h.
#ifndef ZANBERG_ODDS_HANDS_DETAIL_H_
#define ZANBERG_ODDS_HANDS_DETAIL_H_

#include "odds/hands.h"

namespace zanberg {

// The ways to take k cards out of n, for k from 0 to kHandSize (k outside that range is a
// broken precondition): the falling product of k factors n (n - 1) ... (n - k + 1) divided
// by k!. Exact for whole n from 0 to 60 (0 when n < k); the same formula for any other n:
// choose(-1, 3) is -1, choose(2.5, 2) is 1.875.
double choose(double n, int k);

// Whether the deck can deal the form: it holds at least m monsters, s spells and t traps,
// kinds that the form holds none of not being tested. Counts compare as reals, so 4.5
// cards are fewer than 5.
bool canOccur(const DeckCounts& deck, HandForm form);

// The number of opening hands of the form: choose(monsters, m) choose(spells, s)
// choose(traps, t). Each of m, s and t must lie in 0 to kHandSize.
double formCount(const DeckCounts& deck, HandForm form);

}  // namespace zanberg

#endif  // ZANBERG_ODDS_HANDS_DETAIL_H_
