// The limits of a deck, a hand, the player's groups, a condition and a run, each written once:
// every table, check, usage line and fixed text that depends on one is sized from it.
#ifndef ZANBERG_ODDS_LIMITS_H_
#define ZANBERG_ODDS_LIMITS_H_

#include <cstddef>
#include <cstdint>

namespace zanberg {

// The smallest and largest deck, both included. No count of a kind, a group or a comparison
// can be more than the largest deck.
inline constexpr int kMinDeckCards = 40;
inline constexpr int kMaxDeckCards = 60;

// The smallest and largest hand that the command line counts.
inline constexpr int kMinHandCards = 1;
inline constexpr int kMaxHandCards = 20;

// The most stages of a hand dealt in stages ("5+2": 5 cards, then 2 more of the rest); its
// cards in all are a hand's.
inline constexpr int kMaxStages = 4;

// The kinds of cards, and the most groups of the player's own that a deck may have.
inline constexpr int kCardKinds = 4;
inline constexpr int kMaxGroups = 16;
// The most named cards of a deck list (--list): every card of most decks. Only those that a
// condition or a tally names cost the counting any time; the others count with their kind.
inline constexpr int kMaxListCards = 28;
// The largest deck list, in bytes, and its longest line, in characters: a list is read no
// further than one byte past it.
inline constexpr std::size_t kMaxListBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxListLineLength = 256;
// The most roles (names for groups and kinds together) of a run.
inline constexpr int kMaxRoles = 8;

// The longest name of a group, and the longest condition (blanks included), in characters.
inline constexpr std::size_t kMaxNameLength = 32;
inline constexpr std::size_t kMaxConditionLength = 256;

// The most comparisons of one condition.
inline constexpr int kMaxComparisons = 16;
// The largest weight of a name in a sum ("2*A"), the smallest being 1.
inline constexpr int kMaxWeight = 3;
// The most needs of one apart(...): each set of them is a comparison of the condition, so that
// one of kMaxNeeds needs takes 2^kMaxNeeds - 1 of its kMaxComparisons.
inline constexpr int kMaxNeeds = 4;

// The largest value, either way from 0, that a sum of a condition can reach at the most
// weight and the largest hand, with its count: kMaxWeight * kMaxHandCards is far below it.
inline constexpr int kMaxSumValue = 30000;
// The other limits keep every sum within it: a condition's counts, each at most kMaxDeckCards
// and two characters at least with the sign before it, and its cards, each weighing at most
// kMaxWeight, with a weight as much for each named card or group held (distinct).
static_assert(kMaxDeckCards * static_cast<int>(kMaxConditionLength / 2) +
                  kMaxWeight * (kMaxHandCards + kMaxListCards + kCardKinds) <=
              kMaxSumValue);

// The most work of one count of a condition, in the count's own steps of about a nanosecond
// each (as measured on the machine of the benchmark, bench/run.sh). It guards against what no
// search of the benchmark finds within the other limits: a count that would take more is
// refused. --max-work lowers it for a caller that wants a bound of its own.
inline constexpr std::uint64_t kMaxCountWork = 5'000'000'000;

// The most conditions (--when) and tallies (--tally) of one run.
inline constexpr int kMaxConditions = 64;
inline constexpr int kMaxTallies = 16;

// The most combinations of decks and groups in one run, each deck given counting as one
// combination, or as the combinations of its ranges; counted before any is left out.
inline constexpr std::uint64_t kMaxCombinations = 10000;

}  // namespace zanberg

#endif  // ZANBERG_ODDS_LIMITS_H_
