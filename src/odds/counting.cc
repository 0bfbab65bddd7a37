#include "odds/counting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "odds/completions.h"
#include "odds/part_order.h"
#include "odds/pieces.h"
#include "odds/state_table.h"
#include "odds/work.h"

namespace zanberg {

using counting::Op;

CardSum CardSum::cardsOf(PartSet parts) {
  CardSum sum;
  for (std::size_t part = 0; part < sum.perCard.size(); ++part) {
    if (parts >> part & 1) sum.perCard[part] = 1;
  }
  return sum;
}

PartSet CardSum::parts() const {
  PartSet parts = 0;
  for (std::size_t part = 0; part < perCard.size(); ++part) {
    if (perCard[part] != 0 || whenHeld[part] != 0) parts |= PartSet{1} << part;
  }
  return parts;
}

StagedSum StagedSum::ofWholeHand(const CardSum& sum) {
  StagedSum staged;
  staged.perCard.fill(sum.perCard);
  staged.whenHeld.back() = sum.whenHeld;
  return staged;
}

PartSet StagedSum::parts() const {
  PartSet parts = 0;
  for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
    for (std::size_t part = 0; part < kMaxParts; ++part) {
      if (perCard[stage][part] != 0 || whenHeld[stage][part] != 0) parts |= PartSet{1} << part;
    }
  }
  return parts;
}

bool StagedSum::rising() const {
  const auto positive = [](const Weights& weights) {
    return std::all_of(weights.begin(), weights.end(), [](std::int8_t w) { return w >= 0; });
  };
  return std::all_of(perCard.begin(), perCard.end(), positive) &&
         std::all_of(whenHeld.begin(), whenHeld.end(), positive);
}

std::optional<CardSum> StagedSum::overWholeHand(int stages) const {
  assert(stages >= 1 && stages <= kMaxStages);
  const auto last = static_cast<std::size_t>(stages - 1);
  CardSum sum;
  sum.perCard = perCard[0];
  for (std::size_t part = 0; part < kMaxParts; ++part) {
    int held = 0;
    for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
      if (stage <= last && perCard[stage][part] != perCard[0][part]) return std::nullopt;
      if (stage < last && whenHeld[stage][part] != 0) return std::nullopt;
      if (stage >= last) held += whenHeld[stage][part];
    }
    if (std::abs(held) > kMaxWeight) return std::nullopt;
    sum.whenHeld[part] = static_cast<std::int8_t>(held);
  }
  return sum;
}

Condition::Condition() = default;
Condition::Condition(const Condition& other) = default;
Condition::Condition(Condition&& other) noexcept = default;
Condition& Condition::operator=(const Condition& other) = default;
Condition& Condition::operator=(Condition&& other) noexcept = default;
Condition::~Condition() = default;

Condition Condition::compare(const CardSum& sum, Relation relation, int count) {
  assert(sum.parts() != 0 && count >= -kMaxSumValue && count <= kMaxSumValue);
  Condition condition;
  condition.nodes_.push_back(
      {Op::compare, sum, relation, count, -1, -1, StagedSum::ofWholeHand(sum), false});
  return condition;
}

Condition Condition::compare(PartSet parts, Relation relation, int count) {
  assert(parts != 0 && count >= 0 && count <= kMaxDeckCards);
  return compare(CardSum::cardsOf(parts), relation, count);
}

Condition Condition::compare(const StagedSum& sum, Relation relation, int count) {
  assert(sum.parts() != 0 && count >= -kMaxSumValue && count <= kMaxSumValue);
  Condition condition;
  const std::optional<CardSum> whole = sum.overWholeHand(kMaxStages);
  condition.nodes_.push_back(
      {Op::compare, whole.value_or(CardSum{}), relation, count, -1, -1, sum, !whole});
  return condition;
}

std::optional<Condition> Condition::overWholeHand(int stages) const {
  Condition whole = *this;
  for (Node& node : whole.nodes_) {
    if (node.op != Op::compare || !node.byStages) continue;
    const std::optional<CardSum> sum = node.staged.overWholeHand(stages);
    if (!sum || sum->parts() == 0) return std::nullopt;
    node.sum = *sum;
    node.byStages = false;
  }
  return whole;
}

int Condition::comparisons() const {
  return static_cast<int>(std::count_if(nodes_.begin(), nodes_.end(),
                                        [](const Node& node) { return node.op == Op::compare; }));
}

Condition Condition::negation(const Condition& condition) {
  Condition negated = condition;
  const int operand = static_cast<int>(negated.nodes_.size()) - 1;
  negated.nodes_.push_back({Op::negation, {}, Relation::atLeast, 0, operand, -1});
  return negated;
}

Condition Condition::conjunction(const Condition& first, const Condition& second) {
  Condition joined = first;
  const int offset = static_cast<int>(joined.nodes_.size());
  for (Node node : second.nodes_) {
    if (node.first >= 0) node.first += offset;
    if (node.second >= 0) node.second += offset;
    joined.nodes_.push_back(node);
  }
  joined.nodes_.push_back({Op::conjunction,
                           {},
                           Relation::atLeast,
                           0,
                           offset - 1,
                           static_cast<int>(joined.nodes_.size()) - 1});
  return joined;
}

Condition Condition::disjunction(const Condition& first, const Condition& second) {
  Condition joined = conjunction(first, second);
  joined.nodes_.back().op = Op::disjunction;
  return joined;
}

namespace {

using namespace counting;

// A call that breaks a function's precondition: a fault of the program, which no input can
// cause and which the tests would find; it ends the program, in every build.
[[noreturn]] void brokenPrecondition(const char* what) {
  std::fputs("zanberg: internal fault: ", stderr);
  std::fputs(what, stderr);
  std::fputs("\n", stderr);
  std::abort();
}

// The relation that holds exactly where relation does not.
Relation opposite(Relation relation) {
  switch (relation) {
    case Relation::atLeast:
      return Relation::less;
    case Relation::atMost:
      return Relation::greater;
    case Relation::equal:
      return Relation::notEqual;
    case Relation::notEqual:
      return Relation::equal;
    case Relation::greater:
      return Relation::atMost;
    case Relation::less:
      return Relation::atLeast;
  }
  return relation;
}

void pushNegationsDown(const std::vector<Condition::Node>& nodes, int at, bool negated,
                       std::vector<Condition::Node>& out) {
  Condition::Node node = nodes[static_cast<std::size_t>(at)];
  switch (node.op) {
    case Op::compare:
      if (negated) node.relation = opposite(node.relation);
      out.push_back(node);
      return;
    case Op::negation:
      pushNegationsDown(nodes, node.first, !negated, out);
      return;
    case Op::conjunction:
    case Op::disjunction:
      pushNegationsDown(nodes, node.first, negated, out);
      node.first = static_cast<int>(out.size()) - 1;
      pushNegationsDown(nodes, node.second, negated, out);
      node.second = static_cast<int>(out.size()) - 1;
      if (negated) {
        node.op = node.op == Op::conjunction ? Op::disjunction : Op::conjunction;
      }
      out.push_back(node);
      return;
  }
}

// A set of numbers of cards taken out of a piece: bit k for k cards, k up to the hand's 20; and
// a value for each such number, indexed by it.
using Cards = std::uint32_t;
static_assert(kMaxHandCards < 32);
template <typename Value>
using ForEachCount = std::array<Value, kMaxHandCards + 1>;

// The states that probe takes to try a piece; and the bound of orderPieces below which the
// order it finds is taken as it is, as the states stay too few for the choice to matter.
constexpr std::size_t kProbeSample = 128;
constexpr double kProbeWorthIt = 100'000;

// The values that a sum that counts its cards once can reach once k cards of a piece are
// taken, for each k of a set: from low(k) = value + step k, step being 1 when the sum counts
// the piece and 0 when not, up to high(k) = low(k) + min(more, left - k), where the sum has
// more cards beyond the piece and the hand wants left cards. Both move one way with k, so the
// numbers k for which either reaches a value are a run of k, found without going through them.
struct Range {
  int value;
  int step;
  int more;
  int left;
  Cards all;

  // The k from first on, and up to last.
  Cards from(int first) const {
    return first <= 0 ? all : first > 31 ? 0 : all & ~((Cards{1} << first) - 1);
  }
  Cards upTo(int last) const {
    return last < 0 ? 0 : last >= 31 ? all : all & ((Cards{2} << last) - 1);
  }

  // The k for which low(k) >= x, and for which high(k) >= x.
  Cards lowAtLeast(int x) const { return step == 1 ? from(x - value) : value >= x ? all : 0; }
  Cards highAtLeast(int x) const {
    if (step == 1) return value + left >= x ? from(x - value - more) : 0;
    return value + more >= x ? upTo(left - x + value) : 0;
  }
};

// The cards of the pieces not taken yet, in all with the rest; and for each sum, with n more
// cards of them, the most that it can still grow and the most that it can still fall (a
// bound: it lets the sum take fewer than n cards, and a piece's cards in any order).
struct Remaining {
  int inAll = 0;
  std::array<int, kMaxSums> inSum{};  // the cards that each sum weighs
  std::array<ForEachCount<std::int16_t>, kMaxSums> rise{};
  std::array<ForEachCount<std::int16_t>, kMaxSums> fall{};
};

// The count of one condition on one deck and hand size: the sums, the pieces and their order,
// then the states after each piece.
class HandCounter {
 public:
  HandCounter(std::span<const int> partSizes, const std::vector<Condition::Node>& condition,
              int handSize, const CountBudget& budget);
  HandCount count();

 private:
  // Whether the work so far passes the budget's: the count stops.
  bool tooCostly() const { return work_ > budget_.work; }
  HandCount counted() const { return {hands_, states_, work_, tooCostly()}; }
  void expand(const State& state, const Piece& piece, const Remaining& after, StateTable& into);
  // For each node, the numbers of cards (a bit each) for which it is true, and false.
  struct Truths {
    std::array<Cards, kMaxNodes> yes;
    std::array<Cards, kMaxNodes> no;
  };
  void workOutNodes(const State& state, const Piece& piece, const Remaining& after, int left,
                    Cards all, Truths& truths) const;
  void keepOpen(const State& state, const Piece& piece, Cards open, const Truths& truths,
                StateTable& into);
  Remaining remainingWithout(std::uint32_t taken) const;
  std::size_t probe(std::span<const State> from, std::uint32_t taken, std::size_t piece, int depth);
  void depthFirst(const State& state, std::size_t step);
  // The steps of count().
  bool finishAsBits(std::span<const State> open, std::uint32_t taken);
  std::size_t choosePiece(std::span<const State> open, std::uint32_t taken,
                          std::span<const int> order, std::size_t step, double bound);
  std::size_t mergeNextPiece(std::span<const State> open, std::size_t piece, std::uint32_t taken);
  void goDepthFirst(std::span<const State> open, std::size_t from, std::size_t piece,
                    std::uint32_t taken, std::span<const int> order);
  std::vector<Piece> piecesNot(std::uint32_t taken) const;
  std::vector<Piece> laterPiecesFrom(std::size_t step) const;

  int handSize_;
  CountBudget budget_;
  Formula formula_;
  std::array<Sum, kMaxSums> sums_;
  std::size_t sumCount_ = 0;
  std::array<Piece, kMaxParts> pieces_;
  std::size_t pieceCount_ = 0;
  int rest_ = 0;  // the cards of no piece
  std::uint64_t hands_ = 0;
  std::uint64_t states_ = 0;
  std::uint64_t work_ = 0;
  StateTable next_;                        // the states after the next piece
  std::array<StateTable, 2> probeTables_;  // for probe
  // Depth first: the pieces left in the order they are taken, what remains after each, and a
  // table of the states after each.
  std::vector<std::size_t> laterPieces_;
  std::vector<Remaining> laterRemaining_;
  std::vector<StateTable> laterTables_;
  // From step laterComplete_ on, the ways to take the pieces left are few: those of each step.
  std::size_t laterComplete_ = 0;
  std::vector<std::optional<Completions>> laterCompletions_;
};

HandCounter::HandCounter(std::span<const int> partSizes,
                         const std::vector<Condition::Node>& condition, int handSize,
                         const CountBudget& budget)
    : handSize_(handSize), budget_(budget) {
  assert(partSizes.size() <= kMaxParts && handSize >= 0 && handSize <= kMaxHandCards);
  assert(!condition.empty());
  const std::vector<Condition::Node> nodes = withoutNegations(condition);
  formula_.size = nodes.size();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Condition::Node& node = nodes[i];
    formula_.nodes[i].op = node.op;
    formula_.nodes[i].first = node.first;
    formula_.nodes[i].second = node.second;
    formula_.subtreeStart[i] =
        node.op == Op::compare ? i : formula_.subtreeStart[static_cast<std::size_t>(node.first)];
  }
  formula_.subtreeStart[nodes.size()] = kMaxNodes + 1;

  // The distinct sums, and which of them each comparison compares.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Condition::Node& node = nodes[i];
    if (node.op != Op::compare) continue;
    std::size_t s = 0;
    while (s < sumCount_ && !(sums_[s].weights == node.sum)) ++s;
    if (s == sumCount_) sums_[sumCount_++] = {node.sum};
    formula_.nodes[i].sum = s;
    formula_.nodes[i].met = metBy(node.relation, node.count);
    // "sum >= c" and "sum < c" are the same for every sum from c up, the others from c + 1.
    const bool fromCount = node.relation == Relation::atLeast || node.relation == Relation::less;
    sums_[s].alike = std::max(sums_[s].alike, node.count + (fromCount ? 0 : 1));
    ++sums_[s].comparisons;
  }
  const std::span<Sum> sums(sums_.data(), sumCount_);

  // The pieces: parts that every sum weighs alike, and no sum when held, are one
  // (Vandermonde's identity); cards that no sum weighs are the rest, taken last all at once.
  for (std::size_t part = 0; part < partSizes.size(); ++part) {
    assert(partSizes[part] >= 0);
    if (partSizes[part] == 0) continue;
    Piece piece;
    bool held = false;
    for (std::size_t s = 0; s < sums.size(); ++s) {
      const CardSum& weights = sums[s].weights;
      assert(std::abs(weights.perCard[part]) <= kMaxWeight &&
             std::abs(weights.whenHeld[part]) <= kMaxWeight);
      piece.perCard[s] = weights.perCard[part];
      piece.whenHeld[s] = weights.whenHeld[part];
      if (piece.perCard[s] != 0 || piece.whenHeld[s] != 0) piece.sums |= std::uint32_t{1} << s;
      if (weights.perCard[part] < 0 || weights.whenHeld[part] < 0) sums[s].rising = false;
      if (weights.perCard[part] > 1 || weights.whenHeld[part] != 0) sums[s].plain = false;
      if (weights.perCard[part] < 0) sums[s].plain = false;
      held = held || piece.whenHeld[s] != 0;
    }
    if (piece.sums == 0) {
      rest_ += partSizes[part];
      continue;
    }
    std::size_t p = 0;
    while (p < pieceCount_ &&
           (held || pieces_[p].sums != piece.sums || pieces_[p].perCard != piece.perCard ||
            pieces_[p].whenHeld != piece.whenHeld)) {
      ++p;
    }
    if (p == pieceCount_) pieces_[pieceCount_++] = piece;
    pieces_[p].size += partSizes[part];
  }
  for (std::size_t p = 0; p < pieceCount_; ++p) {
    for (std::size_t s = 0; s < sums.size(); ++s) {
      if (pieces_[p].sums >> s & 1) sums[s].pieces |= std::uint32_t{1} << p;
    }
  }
  // The values that each sum can take in a state, for the bound of orderPieces: from its least
  // to its most over a whole hand, and of a rising sum no more than up to alike.
  const Remaining whole = remainingWithout(0);
  const auto hand = static_cast<std::size_t>(handSize);
  for (std::size_t s = 0; s < sums.size(); ++s) {
    sums[s].values = whole.rise[s][hand] - whole.fall[s][hand] + 1;
    if (sums[s].rising) sums[s].values = std::min<double>(sums[s].values, sums[s].alike + 1);
  }
}

// Takes 0 to all cards of piece into state, and settles each state that this makes as one
// after the pieces taken, `after` being what remains. Every node's truth is worked out, for
// every number of cards at once (bit k: k cards taken), from the values that the sums can
// still reach, the operands before the node. A state whose condition is false is dropped; one
// whose condition is true is counted at once, with the ways to take the rest of the hand out
// of the cards left. In the others, a node whose truth no longer depends on what is taken next
// is settled, and kept in the key while its parent is not (the nodes below it, and the sums
// that only they compare, no longer matter); they go into `into`.
void HandCounter::expand(const State& state, const Piece& piece, const Remaining& after,
                         StateTable& into) {
  const int left = handSize_ - state.key.taken();
  // Enough cards must be left for the rest of the hand.
  const int least = std::max(0, left - after.inAll);
  const int most = std::min(piece.size, left);
  work_ += kWork.expansion;
  if (least > most) return;
  const Cards all = ((Cards{2} << most) - 1) & ~((Cards{1} << least) - 1);
  work_ += kWork.node * formula_.size * static_cast<std::uint64_t>(std::popcount(all));

  // For each node, the numbers of cards for which it is true, and false.
  Truths truths;
  workOutNodes(state, piece, after, left, all, truths);
  const std::size_t root = formula_.size - 1;
  const Cards open = all & ~truths.yes[root] & ~truths.no[root];
  // Taking every card left of the hand leaves every sum as it is, so every comparison, and the
  // condition, settled: no state stays open with the hand full, and the arrays for each number
  // of cards below are never written past the largest hand.
  assert((open >> left & 1) == 0);
  for (Cards met = truths.yes[root]; met != 0; met &= met - 1) {
    const int k = std::countr_zero(met);
    hands_ += state.ways * exactChoose(piece.size, k) * exactChoose(after.inAll, left - k);
  }
  if (open != 0) keepOpen(state, piece, open, truths, into);
}

// The truth of every node of the condition for a state that takes each number of cards in all
// of piece (left cards being left of the hand), from the values that the sums can still reach.
void HandCounter::workOutNodes(const State& state, const Piece& piece, const Remaining& after,
                               int left, Cards all, Truths& truths) const {
  std::array<Cards, kMaxNodes>& yes = truths.yes;
  std::array<Cards, kMaxNodes>& no = truths.no;
  const auto settledNode = [&](std::size_t i, bool isTrue) {
    yes[i] = isTrue ? all : 0;
    no[i] = isTrue ? 0 : all;
  };
  const auto unsettled = [&](std::size_t i, const FormulaNode& node) {
    if (node.op == Op::conjunction) {
      const auto a = static_cast<std::size_t>(node.first);
      const auto b = static_cast<std::size_t>(node.second);
      yes[i] = yes[a] & yes[b];
      no[i] = no[a] | no[b];
    } else if (node.op == Op::disjunction) {
      const auto a = static_cast<std::size_t>(node.first);
      const auto b = static_cast<std::size_t>(node.second);
      yes[i] = yes[a] | yes[b];
      no[i] = no[a] & no[b];
    } else {
      // The values that the sum can still reach with k cards taken lie in low to high: the
      // comparison holds when all of them meet it, and fails when none does.
      const std::size_t s = node.sum;
      const Interval met = node.met;
      const int value = state.key.sum(s);
      if (sums_[s].plain) {
        const Range range{value, piece.perCard[s], after.inSum[s], left, all};
        const Cards inside = range.lowAtLeast(met.low) & ~range.highAtLeast(met.high + 1);
        const Cards apart = range.lowAtLeast(met.high + 1) | (all & ~range.highAtLeast(met.low));
        yes[i] = met.outside ? apart : inside;
        no[i] = met.outside ? inside : apart;
        return;
      }
      Cards inside = 0;
      Cards apart = 0;
      for (Cards each = all; each != 0; each &= each - 1) {
        const int k = std::countr_zero(each);
        const int now = value + piece.gain(s, k);
        const auto n = static_cast<std::size_t>(left - k);
        const int low = now + after.fall[s][n];
        const int high = now + after.rise[s][n];
        if (low >= met.low && high <= met.high) inside |= Cards{1} << k;
        if (high < met.low || low > met.high) apart |= Cards{1} << k;
      }
      yes[i] = met.outside ? apart : inside;
      no[i] = met.outside ? inside : apart;
    }
  };
  walkNodes(formula_, state.key, settledNode, unsettled);
}

// The states that stay open, one for each number of cards in open, into `into`: each keeps,
// from the root down, what matters while its parent is open; a settled node that matters is
// kept in the key, and an open comparison that matters keeps its sum.
void HandCounter::keepOpen(const State& state, const Piece& piece, Cards open, const Truths& truths,
                           StateTable& into) {
  const std::array<Cards, kMaxNodes>& yes = truths.yes;
  const std::array<Cards, kMaxNodes>& no = truths.no;
  const std::size_t size = formula_.size;
  const std::size_t root = size - 1;
  std::array<Cards, kMaxNodes> matters{};
  matters[root] = open;
  ForEachCount<std::uint64_t> settled{};
  ForEachCount<std::uint32_t> neededSums{};
  for (std::size_t i = size; i-- > 0;) {
    if (matters[i] == 0) continue;
    const FormulaNode& node = formula_.nodes[i];
    const Cards unsettled = matters[i] & ~yes[i] & ~no[i];
    for (Cards kept = matters[i] & ~unsettled; kept != 0; kept &= kept - 1) {
      const int k = std::countr_zero(kept);
      settled[static_cast<std::size_t>(k)] |= (yes[i] >> k & 1 ? 3ull : 1ull) << (2 * i);
    }
    if (node.op != Op::compare) {
      matters[static_cast<std::size_t>(node.first)] |= unsettled;
      matters[static_cast<std::size_t>(node.second)] |= unsettled;
      continue;
    }
    for (Cards kept = unsettled; kept != 0; kept &= kept - 1) {
      neededSums[static_cast<std::size_t>(std::countr_zero(kept))] |= std::uint32_t{1} << node.sum;
    }
  }
  const std::uint64_t stateWork = !into.merges() ? kWork.state
                                  : into.states().size() < kWork.largeTable
                                      ? kWork.mergedState
                                      : kWork.stateOfALargeTable;
  work_ += stateWork * static_cast<std::uint64_t>(std::popcount(open));
  for (Cards each = open; each != 0; each &= each - 1) {
    const int k = std::countr_zero(each);
    State moved = state;
    moved.key.take(k);
    moved.ways *= exactChoose(piece.size, k);
    moved.key.settled = settled[static_cast<std::size_t>(k)];
    const std::uint32_t needed = neededSums[static_cast<std::size_t>(k)];
    moved.key.keepSums(needed);
    for (std::uint32_t grown = needed & piece.sums; grown != 0; grown &= grown - 1) {
      const auto s = static_cast<std::size_t>(std::countr_zero(grown));
      moved.key.add(s, piece.gain(s, k));
    }
    into.add(moved);
  }
}

std::vector<Piece> HandCounter::piecesNot(std::uint32_t taken) const {
  std::vector<Piece> left;
  for (std::size_t p = 0; p < pieceCount_; ++p) {
    if ((taken >> p & 1) == 0) left.push_back(pieces_[p]);
  }
  return left;
}

std::vector<Piece> HandCounter::laterPiecesFrom(std::size_t step) const {
  std::vector<Piece> left;
  for (std::size_t i = step; i < laterPieces_.size(); ++i) left.push_back(pieces_[laterPieces_[i]]);
  return left;
}

Remaining HandCounter::remainingWithout(std::uint32_t taken) const {
  Remaining remaining;
  remaining.inAll = rest_;
  // For each sum, how many of the cards left add each gain, from -kMaxGain up.
  std::array<std::array<int, kGainValues>, kMaxSums> gains{};
  for (std::size_t p = 0; p < pieceCount_; ++p) {
    if (taken >> p & 1) continue;
    const Piece& piece = pieces_[p];
    remaining.inAll += piece.size;
    for (std::uint32_t each = piece.sums; each != 0; each &= each - 1) {
      const auto s = static_cast<std::size_t>(std::countr_zero(each));
      remaining.inSum[s] += piece.size;
      ++gains[s][gainPlace(piece.gain(s, 1))];
      gains[s][gainPlace(piece.perCard[s])] += std::min(piece.size - 1, handSize_);
    }
  }
  // The most a sum grows with n cards: its n greatest gains above 0; the most it falls: its n
  // least below 0. Each from 1 to kMaxGain, away from 0 (step), and as many as the hand takes.
  const auto hand = static_cast<std::size_t>(handSize_);
  const auto mostWith = [&](const std::array<int, kGainValues>& cards, int step,
                            ForEachCount<std::int16_t>& most) {
    std::size_t n = 1;
    for (int gain = kMaxGain * step; gain != 0 && n <= hand; gain -= step) {
      for (int i = cards[gainPlace(gain)]; i > 0 && n <= hand; --i, ++n) {
        most[n] = static_cast<std::int16_t>(most[n - 1] + gain);
      }
    }
    for (; n <= hand; ++n) most[n] = most[n - 1];
  };
  for (std::size_t s = 0; s < sumCount_; ++s) {
    mostWith(gains[s], 1, remaining.rise[s]);
    mostWith(gains[s], -1, remaining.fall[s]);
  }
  return remaining;
}

// The states that taking piece into a sample of the states of from leaves, those already
// taken out; with depth 2, the fewest that a second piece then leaves. What the sample's hands
// are is not counted: the probe only looks.
std::size_t HandCounter::probe(std::span<const State> from, std::uint32_t taken, std::size_t piece,
                               int depth) {
  StateTable& table = probeTables_[static_cast<std::size_t>(depth - 1)];
  table.clear();
  taken |= std::uint32_t{1} << piece;
  const Remaining after = remainingWithout(taken);
  const std::uint64_t hands = hands_;
  const std::size_t stride = std::max<std::size_t>(1, from.size() / kProbeSample);
  for (std::size_t at = 0; at < from.size(); at += stride) {
    expand(from[at], pieces_[piece], after, table);
  }
  hands_ = hands;
  if (depth == 1 || table.states().empty()) return table.states().size();
  std::size_t fewest = SIZE_MAX;
  for (std::size_t next = 0; next < pieceCount_; ++next) {
    if ((taken >> next & 1) == 0) fewest = std::min(fewest, probe(table.states(), taken, next, 1));
  }
  return fewest == SIZE_MAX ? table.states().size() : fewest;
}

// Counts the hands that grow out of state as it takes laterPieces_ from step on, one state
// at a time: its memory is a table of the few states of each step.
void HandCounter::depthFirst(const State& state, std::size_t step) {
  if (tooCostly()) return;
  if (step >= laterComplete_) {
    std::optional<Completions>& completions = laterCompletions_[step];
    if (!completions) completions.emplace(laterPiecesFrom(step), rest_, sumCount_, handSize_);
    hands_ += completions->count(state, formula_, work_);
    ++states_;
    return;
  }
  StateTable& table = laterTables_[step];
  table.clear();
  expand(state, pieces_[laterPieces_[step]], laterRemaining_[step], table);
  states_ += table.states().size();
  for (const State& next : table.states()) depthFirst(next, step + 1);
}

// The last step of a count when the states are many and the ways to take the pieces left
// few: each state of open goes through them all, as bits. Whether it was taken.
bool HandCounter::finishAsBits(std::span<const State> open, std::uint32_t taken) {
  const std::vector<Piece> left = piecesNot(taken);
  if (!Completions::few(left, rest_, sumCount_, handSize_, budget_.ways)) return false;
  const Completions completions(left, rest_, sumCount_, handSize_);
  for (std::size_t at = 0; at < open.size() && !tooCostly(); ++at) {
    hands_ += completions.count(open[at], formula_, work_);
  }
  return true;
}

// The next piece to take at step: of those left, the one that leaves the fewest states after
// it, on a sample of the states, looking a piece further while the states are few; of equals,
// the first in the order of orderPieces, which is taken as it is below its bound.
std::size_t HandCounter::choosePiece(std::span<const State> open, std::uint32_t taken,
                                     std::span<const int> order, std::size_t step, double bound) {
  const int depth = open.size() <= kProbeSample ? 2 : 1;
  auto chosen = static_cast<std::size_t>(order[step]);
  std::size_t fewest = SIZE_MAX;
  for (std::size_t i = 0; i < pieceCount_ && bound > kProbeWorthIt; ++i) {
    const auto piece = static_cast<std::size_t>(order[i]);
    if (taken >> piece & 1) continue;
    const std::size_t left = probe(open, taken, piece, depth);
    if (left < fewest) {
      fewest = left;
      chosen = piece;
    }
  }
  return chosen;
}

// The states of open take piece (taken holding it now), merged into next_, until the budget of
// states or of work is passed: the number of states of open that took it.
std::size_t HandCounter::mergeNextPiece(std::span<const State> open, std::size_t piece,
                                        std::uint32_t taken) {
  const Remaining after = remainingWithout(taken);
  std::size_t at = 0;
  while (at < open.size() && next_.states().size() <= budget_.states && !tooCostly()) {
    expand(open[at++], pieces_[piece], after, next_);
  }
  states_ += next_.states().size();
  return at;
}

// Past the budget of states: the states of open from from on, which have not taken piece, and
// those of next_, which have, go on depth first through the pieces left in the order of
// orderPieces, each step's ways taken as bits once they are few.
void HandCounter::goDepthFirst(std::span<const State> open, std::size_t from, std::size_t piece,
                               std::uint32_t taken, std::span<const int> order) {
  laterPieces_.assign(1, piece);
  for (std::size_t i = 0; i < pieceCount_; ++i) {
    const auto later = static_cast<std::size_t>(order[i]);
    if ((taken >> later & 1) == 0) laterPieces_.push_back(later);
  }
  std::uint32_t later = taken & ~(std::uint32_t{1} << piece);
  for (const std::size_t each : laterPieces_) {
    later |= std::uint32_t{1} << each;
    laterRemaining_.push_back(remainingWithout(later));
  }
  laterTables_.assign(laterPieces_.size(), StateTable(false));
  laterComplete_ = 0;
  while (laterComplete_ < laterPieces_.size() &&
         !Completions::few(laterPiecesFrom(laterComplete_), rest_, sumCount_, handSize_,
                           budget_.ways)) {
    ++laterComplete_;
  }
  laterCompletions_.assign(laterPieces_.size(), std::nullopt);
  for (std::size_t at = from; at < open.size(); ++at) depthFirst(open[at], 0);
  for (const State& state : next_.states()) {
    if (laterPieces_.size() > 1) depthFirst(state, 1);
  }
  next_.clear();
}

// The count, in steps: the state before any piece settled; then, a piece at a time, the states
// finished as bits once the ways left are few, or the next piece chosen and merged, going on
// depth first once the states pass the budget.
HandCount HandCounter::count() {
  // The state before any piece is settled as one that takes no cards; a condition that this
  // settles needs no order of the pieces.
  std::uint32_t taken = 0;
  expand(State{Key{}, 1}, Piece{}, remainingWithout(taken), next_);
  states_ = next_.states().size();
  if (next_.states().empty()) return counted();
  std::array<int, kMaxParts> order{};
  const std::span<int> pieceOrder(order.data(), pieceCount_);
  const double bound =
      orderPieces(std::span<const Piece>(pieces_.data(), pieceCount_),
                  std::span<const Sum>(sums_.data(), sumCount_), handSize_, pieceOrder);
  std::vector<State> open;
  for (std::size_t t = 0; t < pieceCount_; ++t) {
    next_.moveInto(open);
    if (open.size() >= budget_.bitsFrom && finishAsBits(open, taken)) return counted();
    const std::size_t chosen = choosePiece(open, taken, pieceOrder, t, bound);
    taken |= std::uint32_t{1} << chosen;
    const std::size_t merged = mergeNextPiece(open, chosen, taken);
    if (tooCostly()) return counted();
    if (merged < open.size() || next_.states().size() > budget_.states) {
      goDepthFirst(open, merged, chosen, taken, pieceOrder);
      break;
    }
  }
  // Every sum is whole after the last piece, so every condition is settled.
  assert(tooCostly() || next_.states().empty());
  return counted();
}

}  // namespace

namespace counting {

Interval metBy(Relation relation, int count) {
  constexpr int kNone = 2 * kMaxSumValue;
  switch (relation) {
    case Relation::atLeast:
      return {count, kNone, false};
    case Relation::greater:
      return {count + 1, kNone, false};
    case Relation::atMost:
      return {-kNone, count, false};
    case Relation::less:
      return {-kNone, count - 1, false};
    case Relation::equal:
      return {count, count, false};
    case Relation::notEqual:
      return {count, count, true};
  }
  return {};
}

std::vector<Condition::Node> withoutNegations(const std::vector<Condition::Node>& nodes) {
  std::vector<Condition::Node> out;
  out.reserve(kMaxNodes);
  pushNegationsDown(nodes, static_cast<int>(nodes.size()) - 1, false, out);
  return out;
}

}  // namespace counting

HandCount countHands(std::span<const int> partSizes, const Condition& condition, int handSize,
                     const CountBudget& budget) {
  if (condition.comparisons() > kMaxComparisons) {
    brokenPrecondition("countHands: a condition of more comparisons than kMaxComparisons");
  }
  if (std::any_of(condition.nodes_.begin(), condition.nodes_.end(),
                  [](const Condition::Node& node) { return node.byStages; })) {
    brokenPrecondition("countHands: a condition that tells the stages of a deal apart");
  }
  return HandCounter(partSizes, condition.nodes_, handSize, budget).count();
}

}  // namespace zanberg
