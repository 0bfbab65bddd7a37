// What the count of a condition is made of: the distinct sums that the condition compares, and
// the pieces of the deck (its parts that every sum weighs alike, taken as one).
#ifndef ZANBERG_ODDS_PIECES_H_
#define ZANBERG_ODDS_PIECES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "odds/counting.h"

namespace zanberg::counting {

// What a node of a condition is.
enum class Op : unsigned char { compare, negation, conjunction, disjunction };

}  // namespace zanberg::counting

namespace zanberg {

// A node of a condition: a comparison of a sum (of the whole hand, or of a hand dealt in stages
// when staged) with a count, or a negation, conjunction or disjunction of the nodes before it.
struct Condition::Node {
  counting::Op op = counting::Op::compare;
  CardSum sum;  // compare
  Relation relation = Relation::atLeast;
  int count = 0;
  int first = -1;   // the operand of a negation, the first of two operands
  int second = -1;  // the second of two operands
  StagedSum staged = {};
  bool byStages = false;  // staged tells the stages apart: sum is not its sum
};

}  // namespace zanberg

namespace zanberg::counting {

// The most nodes of a condition without negations, every comparison and a node joining two,
// and the most distinct sums among its comparisons.
constexpr std::size_t kMaxNodes = 2 * kMaxComparisons - 1;
static_assert(2 * kMaxNodes <= 64, "Key::settled has two bits for each node");
constexpr std::size_t kMaxSums = kMaxComparisons;
static_assert(kMaxSums <= 32, "a sum is a bit of a Piece's sums");

// The gains of one card of a piece to a sum: its weight, and for a piece's first card the
// weight of holding the piece too. Both lie within kMaxWeight of 0.
constexpr int kMaxGain = 2 * kMaxWeight;
constexpr std::size_t kGainValues = 2 * kMaxGain + 1;
// The place of a gain among them.
constexpr std::size_t gainPlace(int gain) {
  const int place = gain + kMaxGain;
  return static_cast<std::size_t>(place);
}

// One distinct sum that the condition compares.
struct Sum {
  CardSum weights;
  std::uint32_t pieces = 0;  // the pieces (merged parts) that it weighs
  bool rising = true;        // no weight below 0: the sum only grows as cards are taken
  bool plain = true;         // it counts the cards of its parts, each once
  int alike = 0;             // when rising, every value from this one up compares the same
  int comparisons = 0;
  double values = 0;  // how many values it can take in a state, for orderPieces' bound
};

// Parts that every sum weighs alike, taken as one; a part weighed when held is one alone.
struct Piece {
  std::uint32_t sums = 0;  // bit s: the sum s weighs it
  std::array<std::int8_t, kMaxSums> perCard{};
  std::array<std::int8_t, kMaxSums> whenHeld{};
  int size = 0;

  // What taking k of its cards adds to the sum s.
  int gain(std::size_t s, int k) const { return perCard[s] * k + (k > 0 ? whenHeld[s] : 0); }
};

// A condition without negations, as the count reads it: comparisons joined by and and or, each
// node after its operands, the last the whole condition. Without negations the condition only
// turns true as more of its comparisons hold. Each negation is pushed down to the comparisons
// (De Morgan's laws), where it turns the relation into its opposite.
std::vector<Condition::Node> withoutNegations(const std::vector<Condition::Node>& nodes);

// The nodes of a condition, for the counts of this folder.
struct NodesOf {
  static const std::vector<Condition::Node>& of(const Condition& condition) {
    return condition.nodes_;
  }
};

// A comparison as the values of its sum that meet it: those in low to high, or with outside
// those that are not.
struct Interval {
  int low = 0;
  int high = 0;
  bool outside = false;
};

// The values of a sum that meet relation to count.
Interval metBy(Relation relation, int count);

struct FormulaNode {
  Op op = Op::compare;
  int first = -1;  // the operands of a conjunction or disjunction
  int second = -1;
  std::size_t sum = 0;  // the sum that a comparison compares
  Interval met;         // and the values of it that meet the comparison
};

struct Formula {
  std::array<FormulaNode, kMaxNodes> nodes{};
  std::size_t size = 0;
  // The first node of each node's subtree (the nodes from it to the node); past the last
  // node, a place no node has.
  std::array<std::size_t, kMaxNodes + 1> subtreeStart{};
};

}  // namespace zanberg::counting

#endif  // ZANBERG_ODDS_PIECES_H_
