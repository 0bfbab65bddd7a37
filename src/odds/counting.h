// Conditions over the cards of a hand, and the exact number of hands of a deck that meet one.
//
// A deck is made of disjoint parts (a group of cards, or what a kind holds besides its
// groups), each a number of cards. A comparison weighs the hand's cards of each part, adds a
// weight for each part of which the hand holds any card, and compares that sum with a count; a
// condition joins comparisons with not, and and or.
//
// countHands is a dynamic program over the parts, one part at a time, whose state is the
// number of cards taken so far and the value of every sum that the condition still compares.
// Parts that every sum weighs alike are taken as one (Vandermonde's identity), and the parts
// are taken in an order that keeps the states few. A part of the condition whose truth is
// settled, whatever the rest of the hand holds, stands in the state for the sums below it; a
// state whose condition is settled is finished at once. Past a budget of states, the count goes
// on depth first from the states it holds, so that its memory stays small. Once the states are
// many and the ways to take the pieces left few, each state goes through those ways at once,
// 64 at a time, as bits: then the count takes about the time of a plain enumeration of the
// hands' cards by part, and far less memory than the states it would make. The count weighs
// its work as it goes, and stops where it would pass the budget's.
#ifndef ZANBERG_ODDS_COUNTING_H_
#define ZANBERG_ODDS_COUNTING_H_

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "odds/choose.h"
#include "odds/deal.h"
#include "odds/limits.h"
#include "odds/part_set.h"

namespace zanberg {

// The operators of a comparison: sum >= count, sum <= count, and so on.
enum class Relation : unsigned char { atLeast, atMost, equal, notEqual, greater, less };

// The hands that meet a condition, the states that counting them made and the work it took;
// or, when the work would pass the budget's, no count (tooCostly), the count stopped there.
struct HandCount {
  std::uint64_t hands = 0;
  std::uint64_t states = 0;
  std::uint64_t work = 0;
  bool tooCostly = false;
};

// The deals that meet a condition and the work that counting them took; or, as HandCount's,
// no count (tooCostly).
struct DealtCount {
  DealCount hands = 0;
  std::uint64_t work = 0;
  bool tooCostly = false;
};

// What a comparison adds up over a hand: each card of part p weighs perCard[p] (negative on
// the right side of a comparison), and a part of which the hand holds any card adds
// whenHeld[p] more.
struct CardSum {
  std::array<std::int8_t, kMaxParts> perCard{};
  std::array<std::int8_t, kMaxParts> whenHeld{};

  // Each card of parts once.
  static CardSum cardsOf(PartSet parts);
  // The parts that it weighs.
  PartSet parts() const;
  bool operator==(const CardSum&) const = default;
};

// What a comparison adds up over a hand dealt in stages (deal.h): each card of part p dealt in
// stage s weighs perCard[s][p], and a part of which the first n + 1 stages hold any card adds
// whenHeld[n][p] more. The stages past a deal's last are none of its cards, and a part held in
// its first n + 1 stages for n past its last stage is one held in the whole hand.
struct StagedSum {
  using Weights = std::array<std::int8_t, kMaxParts>;
  std::array<Weights, kMaxStages> perCard{};
  std::array<Weights, kMaxStages> whenHeld{};

  // A sum of the whole hand: each stage's cards alike.
  static StagedSum ofWholeHand(const CardSum& sum);
  // The parts that it weighs.
  PartSet parts() const;
  // Whether it weighs no card and no part below 0.
  bool rising() const;
  // The sum over the whole hand of a deal of `stages` stages, when it weighs a card alike in
  // each of them, a part held only in the whole hand, and each within kMaxWeight; or nothing.
  std::optional<CardSum> overWholeHand(int stages) const;
  bool operator==(const StagedSum&) const = default;
};

// How a count spends its time and memory; the count is the same for any budget.
struct CountBudget {
  // The most states held after a piece, past which the count goes on depth first (a few MiB
  // each of the open states and of the next).
  std::size_t states = std::size_t{1} << 18;
  // The fewest states that go through the ways to take the pieces left as bits, once at most
  // `ways` of those ways serve one state (up to kMaxWaysOfAState).
  std::size_t bitsFrom = 256;
  std::size_t ways = 4096;
  // The most states that a count of a deal in stages holds (some 100 bytes each, in tables up
  // to twice as large), past which it goes on depth first from those it has made.
  std::size_t dealStates = std::size_t{1} << 20;
  // The most work of the count, in steps of about a nanosecond each (kMaxCountWork), as the
  // table of odds/work.h weighs them.
  std::uint64_t work = kMaxCountWork;
};
inline constexpr std::size_t kMaxWaysOfAState = 4096;

namespace counting {
struct NodesOf;
}

// A condition as a tree of comparisons, negations, conjunctions and disjunctions.
class Condition {
 public:
  // The hand's sum stands in relation to count. The sum weighs some part, and a hand of
  // kMaxHandCards cards keeps it, and count, within kMaxSumValue of 0.
  static Condition compare(const CardSum& sum, Relation relation, int count);
  // The hand holds, of the cards of parts (not empty), a number that stands in relation to
  // count (0 to kMaxDeckCards).
  static Condition compare(PartSet parts, Relation relation, int count);
  // The sum over a hand dealt in stages; within kMaxSumValue as the sum of a hand.
  static Condition compare(const StagedSum& sum, Relation relation, int count);
  static Condition negation(const Condition& condition);
  static Condition conjunction(const Condition& first, const Condition& second);
  static Condition disjunction(const Condition& first, const Condition& second);

  // The number of comparisons.
  int comparisons() const;
  // The condition over the whole hand of a deal of `stages` stages, when each of its sums is
  // one (StagedSum::overWholeHand); or nothing, when it tells the stages apart.
  std::optional<Condition> overWholeHand(int stages) const;

  // A comparison, negation, conjunction or disjunction, as the counting reads it.
  struct Node;

  Condition();
  Condition(const Condition& other);
  Condition(Condition&& other) noexcept;
  Condition& operator=(const Condition& other);
  Condition& operator=(Condition&& other) noexcept;
  ~Condition();

 private:
  friend HandCount countHands(std::span<const int> partSizes, const Condition& condition,
                              int handSize, const CountBudget& budget);
  friend DealtCount countDeals(std::span<const int> partSizes, const Condition& condition,
                               const Deal& deal, const CountBudget& budget);
  friend struct counting::NodesOf;

  // The nodes, each after its operands: the last node is the whole condition.
  std::vector<Node> nodes_;
};

// The hands of handSize cards (0 to kMaxHandCards) out of a deck of parts of partSizes cards
// (at most kMaxParts parts, 0 to kMaxDeckCards cards in all) that meet condition, exactly. The
// condition names only parts that the deck has, and holds at most kMaxComparisons comparisons; one
// of more is a fault of the caller, which ends the program with a line that names it.
HandCount countHands(std::span<const int> partSizes, const Condition& condition, int handSize,
                     const CountBudget& budget = {});

// The deals of deal out of a deck of parts of partSizes cards that meet condition, exactly; as
// countHands, which counts them when the condition does not tell the stages apart, each hand
// being orderingsOfAHand(deal) deals. Otherwise a count over the parts, whose state is the
// cards taken in each stage and the value of every sum that the condition still compares, the
// stages that the parts left weigh alike taken as one; it stops where its work would pass the
// budget's, or its states a count's memory.
DealtCount countDeals(std::span<const int> partSizes, const Condition& condition, const Deal& deal,
                      const CountBudget& budget = {});

}  // namespace zanberg

#endif  // ZANBERG_ODDS_COUNTING_H_
