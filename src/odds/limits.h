// The limits of a deck, a hand and a condition, each written once: every table and check that
// depends on one is sized from it.
#ifndef ZANBERG_ODDS_LIMITS_H_
#define ZANBERG_ODDS_LIMITS_H_

namespace zanberg {

// The smallest and largest deck, both included. No count of a kind, a group or a comparison
// can be more than the largest deck.
inline constexpr int kMinDeckCards = 40;
inline constexpr int kMaxDeckCards = 60;

// The largest hand that the command line counts.
inline constexpr int kMaxHandCards = 20;

// The kinds of cards, and the most groups of the player's own that a deck may have.
inline constexpr int kCardKinds = 4;
inline constexpr int kMaxGroups = 8;

// The most comparisons of one condition.
inline constexpr int kMaxComparisons = 16;

}  // namespace zanberg

#endif  // ZANBERG_ODDS_LIMITS_H_
