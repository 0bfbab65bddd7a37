#include "odds/condition.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>

#include "odds/exact_hands.h"

namespace zanberg {

Condition Condition::compare(PartSet parts, Relation relation, int count) {
  assert(parts != 0 && count >= 0 && count <= 60);
  Condition condition;
  condition.nodes_.push_back({Op::compare, parts, relation, count, -1, -1});
  return condition;
}

Condition Condition::negation(const Condition& condition) {
  Condition negated = condition;
  const int operand = static_cast<int>(negated.nodes_.size()) - 1;
  negated.nodes_.push_back({Op::negation, 0, Relation::atLeast, 0, operand, -1});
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
  joined.nodes_.push_back({Op::conjunction, 0, Relation::atLeast, 0, offset - 1,
                           static_cast<int>(joined.nodes_.size()) - 1});
  return joined;
}

Condition Condition::disjunction(const Condition& first, const Condition& second) {
  Condition joined = conjunction(first, second);
  joined.nodes_.back().op = Op::disjunction;
  return joined;
}

std::vector<PartSet> Condition::comparedSums() const {
  std::vector<PartSet> sums;
  for (const Node& node : nodes_) {
    if (node.op == Op::compare) sums.push_back(node.parts);
  }
  return sums;
}

namespace {

// What a comparison, or a condition, is known to be so far.
enum class Truth : unsigned char { no, yes, unknown };

// The truth of "value relation count" for every value from low to high.
Truth compareRange(Relation relation, int count, int low, int high) {
  switch (relation) {
    case Relation::atLeast:
      return low >= count ? Truth::yes : high < count ? Truth::no : Truth::unknown;
    case Relation::greater:
      return low > count ? Truth::yes : high <= count ? Truth::no : Truth::unknown;
    case Relation::atMost:
      return high <= count ? Truth::yes : low > count ? Truth::no : Truth::unknown;
    case Relation::less:
      return high < count ? Truth::yes : low >= count ? Truth::no : Truth::unknown;
    case Relation::equal:
      return low == count && high == count ? Truth::yes
             : count < low || count > high ? Truth::no
                                           : Truth::unknown;
    case Relation::notEqual:
      return low == count && high == count ? Truth::no
             : count < low || count > high ? Truth::yes
                                           : Truth::unknown;
  }
  return Truth::unknown;
}

// The largest capped value of a sum: no count is above 60, no hand above 20 cards.
constexpr int kMaxCap = kMaxExactHandSize;

// One distinct sum that the condition compares.
struct Sum {
  PartSet parts = 0;
  std::uint32_t pieces = 0;  // the pieces (merged parts) that it counts
  int largestCount = 0;      // of its comparisons
  int cap = 0;               // the sum is kept as min(cards, cap)
  // The smallest value with the same outcome of every comparison of the sum: all that is kept
  // of a sum whose parts are all taken.
  std::array<std::uint8_t, kMaxCap + 1> canonical{};
  int classes = 0;  // distinct canonical values
};

// Parts that the same sums count, taken as one.
struct Piece {
  std::uint32_t sums = 0;  // bit s: the sum s counts it
  int size = 0;
};

// A state of the count: the cards taken so far, then the value of each sum.
using Key = std::array<std::uint8_t, 1 + kMaxSums>;
struct State {
  Key key{};
  std::uint64_t ways = 0;
};

// What a condition's nodes need while it is counted: the sum that a comparison compares, and
// what each node is known to be.
struct NodeState {
  int sum = -1;
  Truth truth = Truth::unknown;
};

// The order of the pieces that keeps the states fewest: of all orders, one whose largest
// product of the values that the sums can take, after any number of pieces, is smallest (a
// dynamic program over the sets of pieces taken). order receives the pieces' indexes.
void orderPieces(std::span<const Piece> pieces, std::span<const Sum> sums, std::span<int> order) {
  const std::size_t count = pieces.size();
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<int>(i);
  if (count <= 1) return;
  const std::uint32_t all = (std::uint32_t{1} << count) - 1;
  std::vector<double> best(std::size_t{all} + 1, std::numeric_limits<double>::infinity());
  std::vector<int> last(std::size_t{all} + 1, -1);
  best[0] = 0;
  for (std::uint32_t taken = 1; taken <= all; ++taken) {
    double cost = 0;  // log of the number of states after the pieces of taken
    for (const Sum& sum : sums) {
      if ((sum.pieces & taken) == 0) continue;
      cost += std::log((sum.pieces & ~taken) == 0 ? sum.classes : sum.cap + 1);
    }
    for (std::size_t piece = 0; piece < count; ++piece) {
      const std::uint32_t bit = std::uint32_t{1} << piece;
      if ((taken & bit) == 0) continue;
      const double worst = std::max(best[taken & ~bit], cost);
      if (worst < best[taken]) {
        best[taken] = worst;
        last[taken] = static_cast<int>(piece);
      }
    }
  }
  for (std::uint32_t taken = all; taken != 0; taken &= ~(std::uint32_t{1} << last[taken])) {
    order[static_cast<std::size_t>(std::popcount(taken)) - 1] = last[taken];
  }
}

}  // namespace

std::uint64_t countHands(std::span<const int> partSizes, const Condition& condition, int handSize) {
  assert(partSizes.size() <= kMaxParts && handSize >= 0 && handSize <= kMaxExactHandSize);
  const std::vector<Condition::Node>& nodes = condition.nodes();
  assert(!nodes.empty());

  // The distinct sums, and which of them each comparison compares.
  std::array<Sum, kMaxSums> sumList;
  std::size_t sumCount = 0;
  std::vector<NodeState> states(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].op != Condition::Op::compare) continue;
    std::size_t s = 0;
    while (s < sumCount && sumList[s].parts != nodes[i].parts) ++s;
    if (s == sumCount) {
      assert(sumCount < kMaxSums);
      sumList[sumCount++] = {nodes[i].parts};
    }
    states[i].sum = static_cast<int>(s);
    sumList[s].largestCount = std::max(sumList[s].largestCount, nodes[i].count);
  }
  const std::span<Sum> sums(sumList.data(), sumCount);

  // Each sum's cap: no more than its cards and the hand, and one above the largest count that
  // it is compared with, since every larger value compares the same.
  for (std::size_t s = 0; s < sums.size(); ++s) {
    int cards = 0;
    for (std::size_t part = 0; part < partSizes.size(); ++part) {
      assert(partSizes[part] >= 0);
      if (sums[s].parts >> part & 1) cards += partSizes[part];
    }
    assert((sums[s].parts >> partSizes.size()) == 0);
    sums[s].cap = std::min({sums[s].largestCount + 1, handSize, cards});
    // Values with the same outcome of every comparison of the sum share the smallest of them.
    const auto sameOutcomes = [&](int a, int b) {
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (states[i].sum == static_cast<int>(s) &&
            compareRange(nodes[i].relation, nodes[i].count, a, a) !=
                compareRange(nodes[i].relation, nodes[i].count, b, b)) {
          return false;
        }
      }
      return true;
    };
    for (int value = 0; value <= sums[s].cap; ++value) {
      int first = 0;
      while (!sameOutcomes(first, value)) ++first;
      sums[s].canonical[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(first);
      if (first == value) ++sums[s].classes;
    }
  }

  // The pieces: parts counted by the same sums are one (Vandermonde's identity); cards that no
  // sum counts are the rest, taken last all at once.
  std::array<Piece, kMaxParts> pieceList;
  std::size_t pieceCount = 0;
  int rest = 0;
  for (std::size_t part = 0; part < partSizes.size(); ++part) {
    if (partSizes[part] == 0) continue;
    std::uint32_t signature = 0;
    for (std::size_t s = 0; s < sums.size(); ++s) {
      if (sums[s].parts >> part & 1) signature |= std::uint32_t{1} << s;
    }
    if (signature == 0) {
      rest += partSizes[part];
      continue;
    }
    std::size_t p = 0;
    while (p < pieceCount && pieceList[p].sums != signature) ++p;
    if (p == pieceCount) pieceList[pieceCount++] = {signature, 0};
    pieceList[p].size += partSizes[part];
  }
  const std::span<const Piece> pieces(pieceList.data(), pieceCount);
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    for (std::size_t s = 0; s < sums.size(); ++s) {
      if (pieces[p].sums >> s & 1) sums[s].pieces |= std::uint32_t{1} << p;
    }
  }
  std::array<int, kMaxParts> orderList{};
  const std::span<int> order(orderList.data(), pieces.size());
  orderPieces(pieces, sums, order);

  // After t pieces of the order: the cards left in each sum, and in all.
  const std::size_t steps = order.size();
  std::array<std::array<int, kMaxSums>, kMaxParts + 1> leftInSum{};
  std::array<int, kMaxParts + 1> leftInAll{};
  leftInAll[steps] = rest;
  for (std::size_t t = steps; t-- > 0;) {
    const Piece& piece = pieces[static_cast<std::size_t>(order[t])];
    leftInSum[t] = leftInSum[t + 1];
    leftInAll[t] = leftInAll[t + 1] + piece.size;
    for (std::size_t s = 0; s < sums.size(); ++s) {
      if (piece.sums >> s & 1) leftInSum[t][s] += piece.size;
    }
  }

  // Settles a state after t pieces: false when it can no longer reach a hand, or when its
  // condition is already false; a state whose condition is already true is counted at once,
  // with the ways to take the rest of the hand out of the cards left.
  std::uint64_t hands = 0;
  const auto settle = [&](State& state, std::size_t t) {
    const int left = handSize - state.key[0];
    if (left > leftInAll[t]) return false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const Condition::Node& node = nodes[i];
      Truth& truth = states[i].truth;
      switch (node.op) {
        case Condition::Op::compare: {
          const auto s = static_cast<std::size_t>(states[i].sum);
          std::uint8_t& value = state.key[1 + s];
          const int more = std::min(leftInSum[t][s], left);
          if (more == 0) value = sums[s].canonical[value];
          truth =
              compareRange(node.relation, node.count, value, std::min(value + more, sums[s].cap));
          break;
        }
        case Condition::Op::negation: {
          const Truth operand = states[static_cast<std::size_t>(node.first)].truth;
          truth = operand == Truth::unknown ? operand
                  : operand == Truth::yes   ? Truth::no
                                            : Truth::yes;
          break;
        }
        case Condition::Op::conjunction:
        case Condition::Op::disjunction: {
          const Truth first = states[static_cast<std::size_t>(node.first)].truth;
          const Truth second = states[static_cast<std::size_t>(node.second)].truth;
          const Truth absorbing = node.op == Condition::Op::conjunction ? Truth::no : Truth::yes;
          truth = first == absorbing || second == absorbing ? absorbing
                  : first == second                         ? first
                                                            : Truth::unknown;
          break;
        }
      }
    }
    switch (states.back().truth) {
      case Truth::no:
        return false;
      case Truth::yes:
        hands += state.ways * exactChoose(leftInAll[t], left);
        return false;
      case Truth::unknown:
        break;
    }
    return true;
  };

  std::vector<State> open{{Key{}, 1}};
  if (!settle(open[0], 0)) return hands;
  std::vector<State> next;
  for (std::size_t t = 0; t < steps; ++t) {
    const Piece& piece = pieces[static_cast<std::size_t>(order[t])];
    next.clear();
    for (const State& state : open) {
      const int most = std::min(piece.size, handSize - state.key[0]);
      for (int taken = 0; taken <= most; ++taken) {
        State moved = state;
        moved.key[0] = static_cast<std::uint8_t>(moved.key[0] + taken);
        moved.ways *= exactChoose(piece.size, taken);
        for (std::size_t s = 0; s < sums.size(); ++s) {
          if ((piece.sums >> s & 1) == 0) continue;
          std::uint8_t& value = moved.key[1 + s];
          value = static_cast<std::uint8_t>(std::min(value + taken, sums[s].cap));
        }
        if (settle(moved, t + 1)) next.push_back(moved);
      }
    }
    std::sort(next.begin(), next.end(),
              [](const State& a, const State& b) { return a.key < b.key; });
    open.clear();
    for (const State& state : next) {
      if (!open.empty() && open.back().key == state.key) {
        open.back().ways += state.ways;
      } else {
        open.push_back(state);
      }
    }
  }
  // Every sum is whole after the last piece, so every condition is decided.
  assert(open.empty());
  return hands;
}

}  // namespace zanberg
