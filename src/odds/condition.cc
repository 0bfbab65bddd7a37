#include "odds/condition.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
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

// The most nodes of a condition without negations: every comparison and a node joining two.
constexpr std::size_t kMaxNodes = 2 * kMaxComparisons - 1;
static_assert(2 * kMaxNodes <= 64);

// The nodes of a condition without negations.
class NodeList {
 public:
  void add(const Condition::Node& node) {
    assert(size_ < kMaxNodes);
    if (size_ < kMaxNodes) nodes_[size_++] = node;
  }
  std::size_t size() const { return size_; }
  const Condition::Node& operator[](std::size_t i) const { return nodes_[i]; }

 private:
  std::array<Condition::Node, kMaxNodes> nodes_;
  std::size_t size_ = 0;
};

// The condition without negations: each pushed down to the comparisons (De Morgan's laws),
// where it turns the relation into its opposite. Each node comes after its operands.
void withoutNegations(const std::vector<Condition::Node>& nodes, int at, bool negated,
                      NodeList& out) {
  Condition::Node node = nodes[static_cast<std::size_t>(at)];
  switch (node.op) {
    case Condition::Op::compare:
      if (negated) node.relation = opposite(node.relation);
      out.add(node);
      return;
    case Condition::Op::negation:
      withoutNegations(nodes, node.first, !negated, out);
      return;
    case Condition::Op::conjunction:
    case Condition::Op::disjunction:
      withoutNegations(nodes, node.first, negated, out);
      node.first = static_cast<int>(out.size()) - 1;
      withoutNegations(nodes, node.second, negated, out);
      node.second = static_cast<int>(out.size()) - 1;
      if (negated) {
        node.op = node.op == Condition::Op::conjunction ? Condition::Op::disjunction
                                                        : Condition::Op::conjunction;
      }
      out.add(node);
      return;
  }
}

// One distinct sum that the condition compares.
struct Sum {
  PartSet parts = 0;
  std::uint32_t pieces = 0;  // the pieces (merged parts) that it counts
  int largestCount = 0;      // of its comparisons
  int comparisons = 0;
  int cap = 0;  // the sum is kept as min(cards, cap)
};

// Parts that the same sums count, taken as one.
struct Piece {
  std::uint32_t sums = 0;  // bit s: the sum s counts it
  int size = 0;
};

// A state of the count: the nodes whose truth is settled and still matters, with their truth;
// the cards taken so far; the value of each sum that still matters (0 for the others).
struct Key {
  std::uint64_t settled = 0;              // two bits a node: settled, then true
  std::array<std::uint64_t, 2> counts{};  // 5 bits a field: the hand's cards, then each sum

  static constexpr int kBits = 5;  // each field is at most 20
  static_assert(kMaxExactHandSize < (1 << kBits));
  static constexpr std::size_t kFieldsPerWord = 64 / kBits;

  int field(std::size_t i) const {
    return static_cast<int>(counts[i / kFieldsPerWord] >> (i % kFieldsPerWord * kBits) & 31);
  }
  void setField(std::size_t i, int value) {
    std::uint64_t& word = counts[i / kFieldsPerWord];
    const std::size_t shift = i % kFieldsPerWord * kBits;
    word = (word & ~(std::uint64_t{31} << shift)) | static_cast<std::uint64_t>(value) << shift;
  }
  bool operator==(const Key&) const = default;
};
static_assert((1 + kMaxSums) <= 2 * Key::kFieldsPerWord);
struct State {
  Key key;
  std::uint64_t ways = 0;
};

// The order of the pieces that keeps the states fewest, into order.
//
// The states after the pieces of a set are at most the ways to take up to a hand of cards out
// of them, told apart by how many of each piece (the coefficients of the product of
// (1 + x + ... + x^size) up to x^handSize), and at most the hand's cards times the values of
// the sums still open times the outcomes of the comparisons of the sums whole. Of all orders,
// the one whose largest bound, after any number of pieces, is smallest: a dynamic program over
// the sets of pieces taken.
void orderPieces(std::span<const Piece> pieces, std::span<const Sum> sums, int handSize,
                 std::span<int> order) {
  const std::size_t count = pieces.size();
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<int>(i);
  if (count <= 1) return;
  const std::uint32_t all = (std::uint32_t{1} << count) - 1;
  const auto hand = static_cast<std::size_t>(handSize);
  // Each set's bound, the best largest bound of its orders and its last piece; for a few pieces
  // on the stack, for many on the heap. Of three pieces or fewer, the ways to take cards are
  // not worked out: the other bound is small.
  struct Best {
    double bound;
    double worst;
    int last;
  };
  constexpr std::size_t kFewSets = 8;
  const bool few = all < kFewSets;
  std::array<Best, kFewSets> fewBest;
  std::vector<Best> manyBest(few ? 0 : std::size_t{all} + 1);
  const std::span<Best> best = few ? std::span<Best>(fewBest) : manyBest;
  std::vector<double> vectors(few ? 0 : (std::size_t{all} + 1) * (hand + 1));
  if (!few) vectors[0] = 1;
  best[0] = {1, 1, -1};
  for (std::uint32_t taken = 1; taken <= all; ++taken) {
    double states = static_cast<double>(hand + 1);  // below 21^17: exact enough in a double
    for (const Sum& sum : sums) {
      if ((sum.pieces & taken) == 0) continue;
      states *=
          (sum.pieces & ~taken) == 0 ? std::min(2 * sum.comparisons + 1, sum.cap + 1) : sum.cap + 1;
    }
    if (!few) {
      const std::uint32_t lowest = taken & (~taken + 1);
      const double* before = &vectors[(taken & ~lowest) * (hand + 1)];
      double* after = &vectors[taken * (hand + 1)];
      const auto size =
          static_cast<std::size_t>(pieces[static_cast<std::size_t>(std::countr_zero(lowest))].size);
      double ways = 0;
      for (std::size_t k = 0; k <= hand; ++k) {
        for (std::size_t j = 0; j <= std::min(k, size); ++j) after[k] += before[k - j];
        ways += after[k];
      }
      states = std::min(states, ways);
    }
    best[taken] = {states, std::numeric_limits<double>::infinity(), -1};
    for (std::size_t piece = 0; piece < count; ++piece) {
      const std::uint32_t bit = std::uint32_t{1} << piece;
      if ((taken & bit) == 0) continue;
      const double worst = std::max(best[taken & ~bit].worst, best[taken].bound);
      if (worst < best[taken].worst) {
        best[taken].worst = worst;
        best[taken].last = static_cast<int>(piece);
      }
    }
  }
  for (std::uint32_t taken = all; taken != 0; taken &= ~(std::uint32_t{1} << best[taken].last)) {
    order[static_cast<std::size_t>(std::popcount(taken)) - 1] = best[taken].last;
  }
}

// The count of one condition on one deck and hand size: the sums, the pieces and their order,
// then the states after each piece.
class HandCounter {
 public:
  HandCounter(std::span<const int> partSizes, const Condition& condition, int handSize);
  std::optional<std::uint64_t> count();

 private:
  // What of a state's nodes and sums must be kept: the settled nodes whose parents are not,
  // two bits each (settled, true), and the sums of the unsettled comparisons.
  struct Marks {
    std::uint64_t settled = 0;
    std::uint32_t neededSums = 0;
  };
  bool settle(State& state, std::size_t t);
  Truth evaluate(std::size_t i, const Key& key, std::size_t t, int left, Marks& marks) const;
  void merge(const std::vector<State>& next, std::vector<State>& merged);

  int handSize_;
  NodeList nodes_;
  std::array<int, kMaxNodes> sumOf_{};
  std::array<Sum, kMaxSums> sums_;
  std::size_t sumCount_ = 0;
  std::array<Piece, kMaxParts> pieces_;
  std::size_t pieceCount_ = 0;
  std::array<int, kMaxParts> order_{};
  // After t pieces of the order: the cards left in each sum, and in all.
  std::array<std::array<int, kMaxSums>, kMaxParts + 1> leftInSum_{};
  std::array<int, kMaxParts + 1> leftInAll_{};
  std::uint64_t hands_ = 0;
  std::vector<std::uint32_t> places_;  // for merge
};

HandCounter::HandCounter(std::span<const int> partSizes, const Condition& condition, int handSize)
    : handSize_(handSize) {
  assert(partSizes.size() <= kMaxParts && handSize >= 0 && handSize <= kMaxExactHandSize);
  assert(!condition.nodes().empty());
  withoutNegations(condition.nodes(), static_cast<int>(condition.nodes().size()) - 1, false,
                   nodes_);
  assert(nodes_.size() <= kMaxNodes);

  // The distinct sums, and which of them each comparison compares.
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].op != Condition::Op::compare) continue;
    std::size_t s = 0;
    while (s < sumCount_ && sums_[s].parts != nodes_[i].parts) ++s;
    if (s == sumCount_) {
      assert(sumCount_ < kMaxSums);
      sums_[sumCount_++] = {nodes_[i].parts};
    }
    sumOf_[i] = static_cast<int>(s);
    sums_[s].largestCount = std::max(sums_[s].largestCount, nodes_[i].count);
    ++sums_[s].comparisons;
  }
  const std::span<Sum> sums(sums_.data(), sumCount_);

  // Each sum's cap: no more than its cards and the hand, and one above the largest count that
  // it is compared with, since every larger value compares the same.
  for (Sum& sum : sums) {
    int cards = 0;
    for (std::size_t part = 0; part < partSizes.size(); ++part) {
      assert(partSizes[part] >= 0);
      if (sum.parts >> part & 1) cards += partSizes[part];
    }
    assert((sum.parts >> partSizes.size()) == 0);
    sum.cap = std::min({sum.largestCount + 1, handSize, cards});
  }

  // The pieces: parts counted by the same sums are one (Vandermonde's identity); cards that no
  // sum counts are the rest, taken last all at once.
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
    while (p < pieceCount_ && pieces_[p].sums != signature) ++p;
    if (p == pieceCount_) pieces_[pieceCount_++] = {signature, 0};
    pieces_[p].size += partSizes[part];
  }
  const std::span<const Piece> pieces(pieces_.data(), pieceCount_);
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    for (std::size_t s = 0; s < sums.size(); ++s) {
      if (pieces[p].sums >> s & 1) sums[s].pieces |= std::uint32_t{1} << p;
    }
  }
  orderPieces(pieces, sums, handSize, std::span<int>(order_.data(), pieceCount_));

  leftInAll_[pieceCount_] = rest;
  for (std::size_t t = pieceCount_; t-- > 0;) {
    const Piece& piece = pieces_[static_cast<std::size_t>(order_[t])];
    leftInSum_[t] = leftInSum_[t + 1];
    leftInAll_[t] = leftInAll_[t + 1] + piece.size;
    for (std::size_t s = 0; s < sums.size(); ++s) {
      if (piece.sums >> s & 1) leftInSum_[t][s] += piece.size;
    }
  }
}

// Settles a state after t pieces. Every node's truth is worked out from the values the sums can
// still reach; a node whose truth no longer depends on what is taken next is settled, and kept
// in the key while its parent is not (the nodes below it, and the sums that only they compare,
// no longer matter). Returns false when the state is done with: it can no longer reach a hand,
// or its condition is settled; a state whose condition is true is counted at once, with the
// ways to take the rest of the hand out of the cards left.
bool HandCounter::settle(State& state, std::size_t t) {
  Key& key = state.key;
  const int left = handSize_ - key.field(0);
  if (left > leftInAll_[t]) return false;
  Marks marks;
  switch (evaluate(nodes_.size() - 1, key, t, left, marks)) {
    case Truth::no:
      return false;
    case Truth::yes:
      hands_ += state.ways * exactChoose(leftInAll_[t], left);
      return false;
    case Truth::unknown:
      break;
  }
  key.settled = marks.settled;
  for (std::size_t s = 0; s < sumCount_; ++s) {
    if ((marks.neededSums >> s & 1) == 0) key.setField(1 + s, 0);
  }
  return true;
}

// The truth of node i, from the root down: a node settled in the key is taken as it is, and the
// second operand of a node whose first settles it is not looked at. Adds to marks what of the
// node's operands must be kept while the node is unsettled.
Truth HandCounter::evaluate(std::size_t i, const Key& key, std::size_t t, int left,
                            Marks& marks) const {
  const auto settled = static_cast<unsigned>(key.settled >> (2 * i) & 3);
  if (settled != 0) return settled == 3 ? Truth::yes : Truth::no;
  const Condition::Node& node = nodes_[i];
  if (node.op == Condition::Op::compare) {
    const auto s = static_cast<std::size_t>(sumOf_[i]);
    const int value = key.field(1 + s);
    const int more = std::min(leftInSum_[t][s], left);
    const Truth truth =
        compareRange(node.relation, node.count, value, std::min(value + more, sums_[s].cap));
    if (truth == Truth::unknown) marks.neededSums |= std::uint32_t{1} << s;
    return truth;
  }
  const Truth absorbing = node.op == Condition::Op::conjunction ? Truth::no : Truth::yes;
  const Marks before = marks;
  const auto first = static_cast<std::size_t>(node.first);
  const auto second = static_cast<std::size_t>(node.second);
  const Truth a = evaluate(first, key, t, left, marks);
  if (a == absorbing) {
    marks = before;
    return absorbing;
  }
  const Truth b = evaluate(second, key, t, left, marks);
  if (b == absorbing || (a != Truth::unknown && b != Truth::unknown)) {
    marks = before;
    return b;  // absorbing, or both the other truth
  }
  // Unsettled: an operand that is settled is kept as such.
  if (a != Truth::unknown) marks.settled |= (a == Truth::yes ? 3ull : 1ull) << (2 * first);
  if (b != Truth::unknown) marks.settled |= (b == Truth::yes ? 3ull : 1ull) << (2 * second);
  return Truth::unknown;
}

// The states of next, those of one key made one, into merged: through a table of their places
// in merged, open addressing by a hash of the key.
void HandCounter::merge(const std::vector<State>& next, std::vector<State>& merged) {
  merged.clear();
  constexpr std::size_t kFew = 16;  // merged one by one
  if (next.size() <= kFew) {
    for (const State& state : next) {
      const auto same = std::find_if(merged.begin(), merged.end(),
                                     [&](const State& other) { return other.key == state.key; });
      if (same == merged.end()) {
        merged.push_back(state);
      } else {
        same->ways += state.ways;
      }
    }
    return;
  }
  std::size_t size = 16;
  while (size < 2 * next.size()) size *= 2;
  constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  places_.assign(size, kEmpty);
  for (const State& state : next) {
    const Key& key = state.key;
    std::uint64_t hash = key.settled * 0x9E3779B97F4A7C15u ^ key.counts[0] * 0xC2B2AE3D27D4EB4Fu ^
                         key.counts[1] * 0x165667B19E3779F9u;
    hash ^= hash >> 32;
    for (std::size_t at = hash & (size - 1);; at = (at + 1) & (size - 1)) {
      std::uint32_t& place = places_[at];
      if (place == kEmpty) {
        place = static_cast<std::uint32_t>(merged.size());
        merged.push_back(state);
        break;
      }
      if (merged[place].key == key) {
        merged[place].ways += state.ways;
        break;
      }
    }
  }
}

std::optional<std::uint64_t> HandCounter::count() {
  std::vector<State> open{{Key{}, 1}};
  if (!settle(open[0], 0)) return hands_;
  std::vector<State> next;
  std::size_t made = 0;
  for (std::size_t t = 0; t < pieceCount_; ++t) {
    const Piece& piece = pieces_[static_cast<std::size_t>(order_[t])];
    next.clear();
    for (const State& state : open) {
      const int most = std::min(piece.size, handSize_ - state.key.field(0));
      for (int taken = 0; taken <= most; ++taken) {
        State moved = state;
        moved.key.setField(0, moved.key.field(0) + taken);
        moved.ways *= exactChoose(piece.size, taken);
        for (std::size_t s = 0; s < sumCount_; ++s) {
          if ((piece.sums >> s & 1) == 0) continue;
          moved.key.setField(1 + s, std::min(moved.key.field(1 + s) + taken, sums_[s].cap));
        }
        if (settle(moved, t + 1)) next.push_back(moved);
      }
    }
    made += next.size();
    if (made > kMaxCountStates) return std::nullopt;
    merge(next, open);
  }
  // Every sum is whole after the last piece, so every condition is settled.
  assert(open.empty());
  return hands_;
}

}  // namespace

std::optional<std::uint64_t> countHands(std::span<const int> partSizes, const Condition& condition,
                                        int handSize) {
  return HandCounter(partSizes, condition, handSize).count();
}

}  // namespace zanberg
