// The count of a condition that tells the stages of a deal apart, and a sum's tally over the
// deals: a dynamic program over the parts, each part's cards shared out among the stages.
#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "odds/choose.h"
#include "odds/counting.h"
#include "odds/pieces.h"
#include "odds/samples.h"
#include "odds/tally.h"
#include "odds/work.h"

namespace zanberg {

namespace {

using counting::FormulaNode;
using counting::Interval;
using counting::kMaxNodes;
using counting::kMaxSums;
using counting::kWork;
using counting::metBy;
using counting::Op;

// The most states after a part: past them a count takes more memory than one may (64 bytes or
// so each, in a table twice as large), and is refused as too costly.
constexpr std::size_t kMaxDealStates = std::size_t{1} << 20;

using StageValues = std::array<int, kMaxStages>;

// Parts that every sum weighs alike in every stage, taken as one; a part weighed when held is
// one alone.
struct StagedPiece {
  int size = 0;
  std::size_t part = 0;                          // its first part
  std::uint32_t sums = 0;                        // bit s: the sum s weighs it
  std::array<StageValues, kMaxSums> perCard{};   // a card's weight in each stage
  std::array<StageValues, kMaxSums> whenHeld{};  // held in the first n + 1 stages
};

// The cards that a piece gives each stage.
using Share = std::array<int, kMaxStages>;

// A state: the cards taken in each stage, the truth of the nodes settled that still matter (two
// bits a node: settled, true) and the value of each sum still compared.
struct DealKey {
  std::array<std::int8_t, kMaxStages> taken{};
  std::uint64_t settled = 0;
  std::array<std::int16_t, kMaxSums> values{};
  bool operator==(const DealKey&) const = default;
};

struct DealKeyHash {
  std::size_t operator()(const DealKey& key) const {
    std::uint64_t hash = key.settled * 0x9E3779B97F4A7C15ull;
    for (const std::int8_t taken : key.taken) {
      hash = (hash ^ static_cast<std::uint8_t>(taken)) * 0x100000001B3ull;
    }
    for (const std::int16_t value : key.values) {
      hash = (hash ^ static_cast<std::uint16_t>(value)) * 0x100000001B3ull;
    }
    return static_cast<std::size_t>(hash ^ hash >> 29);
  }
};

// The states after a piece, each key once with its ways, in the order first added (the same on
// every platform): a table of open addressing over them, each slot holding an entry's place and
// its key's hash, so that a probe reads an entry only when the hashes are the same.
class DealStates {
 public:
  DealCount& operator[](const DealKey& key) {
    if (2 * (entries_.size() + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    const auto hash = static_cast<std::uint32_t>(DealKeyHash()(key));
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.place == 0) {
        entries_.emplace_back(key, 0);
        slot = {static_cast<std::uint32_t>(entries_.size()), hash};
        return entries_.back().second;
      }
      if (slot.hash != hash) continue;
      std::pair<DealKey, DealCount>& entry = entries_[slot.place - 1];
      if (entry.first == key) return entry.second;
    }
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot{});
  }
  void swap(DealStates& other) noexcept {
    entries_.swap(other.entries_);
    slots_.swap(other.slots_);
  }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  struct Slot {
    std::uint32_t place = 0;  // an entry's place plus 1, or 0 for none
    std::uint32_t hash = 0;
  };

  void grow() {
    std::vector<Slot> slots(std::max<std::size_t>(64, 2 * slots_.size()));
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : slots_) {
      if (slot.place == 0) continue;
      std::size_t at = slot.hash & mask;
      while (slots[at].place != 0) at = (at + 1) & mask;
      slots[at] = slot;
    }
    slots_.swap(slots);
  }

  std::vector<std::pair<DealKey, DealCount>> entries_;
  std::vector<Slot> slots_;
};

// The ways to deal `left` more cards in each stage out of `cards` cards.
DealCount waysToDeal(int cards, const Share& left, int stages) {
  DealCount ways = 1;
  for (int s = 0; s < stages; ++s) {
    const int wanted = left[static_cast<std::size_t>(s)];
    if (wanted > cards) return 0;
    ways *= exactChoose(cards, wanted);
    cards -= wanted;
  }
  return ways;
}

// The sums of a deal, its pieces in the order they are taken, and for each step the most that
// each sum can still grow and fall with so many cards left of each stage.
class DealCounter {
 public:
  // With eachPart, every part that has cards is a piece of its own, weighed or not (so that a
  // deal's cards can be told by part).
  DealCounter(std::span<const int> partSizes, std::span<const StagedSum> sums, const Deal& deal,
              bool eachPart = false);

  // Calls each(share, ways) for every share of the cards of the piece of step among the stages
  // that a state of left cards to take can still take, leaving no more than the cards after it
  // can fill.
  template <typename Each>
  void forEachShare(std::size_t step, const Share& left, Each each) const;
  // What a share of piece adds to the sum s.
  int gain(const StagedPiece& piece, std::size_t s, const Share& share) const;

  // The bounds of the sum s, from step on, with left cards of each stage to take.
  int rise(std::size_t step, std::size_t s, const Share& left) const;
  int fall(std::size_t step, std::size_t s, const Share& left) const;

  const std::vector<StagedPiece>& pieces() const { return pieces_; }
  // Caps the sum s at value, from which every larger value compares the same (it never falls).
  void capAt(std::size_t s, int value) { caps_[s] = value; }
  int cap(std::size_t s) const { return caps_[s]; }
  int stages() const { return stages_; }
  // The cards of the pieces from step on, with the rest.
  int cardsFrom(std::size_t step) const { return cardsFrom_[step]; }
  // The cards left to take in each stage of a state at step: each class of stages that the
  // pieces from step on weigh alike is one (merge), its cards left in its first stage.
  Share leftOf(const DealKey& key, std::size_t step) const {
    Share left{};
    for (std::size_t s = 0; s < static_cast<std::size_t>(stages_); ++s) {
      left[s] = sizes_[step][s] - key.taken[s];
    }
    return left;
  }

  // A state that comes to step, its stages made one where the pieces from step on weigh them
  // alike (and no sum counts a part held up to one of them but the last): only how many cards
  // those pieces give the class matters, not to which of its stages. The class's cards taken
  // go to its first stage, and its ways times the ways to share the cards left out among its
  // stages, the same whatever cards they are. From the pieces alike in every stage (the last,
  // see orderPieces) on, every stage is one.
  void merge(DealKey& key, DealCount& ways, std::size_t step) const {
    const Heads& before = step == 0 ? kApart : heads_[step - 1];
    const Heads& after = heads_[step];
    if (before == after) return;
    const Share& sizes = step == 0 ? stageSizes_ : sizes_[step - 1];
    for (std::size_t head = 0; head < static_cast<std::size_t>(stages_); ++head) {
      if (after[head] != head) continue;
      Share left{};
      int cards = 0;
      int taken = 0;
      int parts = 0;
      for (std::size_t s = head; s < static_cast<std::size_t>(stages_) && after[s] == head; ++s) {
        if (before[s] != s) continue;
        left[static_cast<std::size_t>(parts++)] = sizes[s] - key.taken[s];
        cards += sizes[s] - key.taken[s];
        taken += key.taken[s];
        key.taken[s] = 0;
      }
      if (parts > 1) ways *= waysToDeal(cards, left, parts);
      key.taken[head] = static_cast<std::int8_t>(taken);
    }
  }

 private:
  // For each step, sum and stage, the most (and least) that n cards add, for n to the hand.
  using Bounds = std::array<std::array<std::array<int, kMaxHandCards + 1>, kMaxStages>, kMaxSums>;
  void setBounds(std::size_t step);
  void orderPieces();

  // For each stage, the first stage of its class.
  using Heads = std::array<std::size_t, kMaxStages>;
  static constexpr Heads kApart = {0, 1, 2, 3};
  void setClasses();

  Deal deal_;
  int stages_;
  std::size_t sumCount_;
  std::vector<StagedPiece> pieces_;
  std::vector<int> cardsFrom_;
  std::size_t firstWhole_;
  bool eachPart_;
  Share stageSizes_{};        // the cards of each stage
  std::vector<Heads> heads_;  // the classes of stages at each step
  std::vector<Share> sizes_;  // the cards of each class at each step, in its first stage
  std::vector<Bounds> rise_;
  std::vector<Bounds> fall_;
  std::vector<std::array<std::array<int, kMaxHandCards + 1>, kMaxSums>> pooledRise_;
  std::vector<std::array<std::array<int, kMaxHandCards + 1>, kMaxSums>> pooledFall_;
  std::vector<std::array<int, kMaxSums>> heldRise_;
  std::vector<std::array<int, kMaxSums>> heldFall_;
  std::array<int, kMaxSums> caps_;
};

DealCounter::DealCounter(std::span<const int> partSizes, std::span<const StagedSum> sums,
                         const Deal& deal, bool eachPart)
    : deal_(deal), stages_(deal.stageCount()), sumCount_(sums.size()), eachPart_(eachPart) {
  for (std::size_t stage = 0; stage < static_cast<std::size_t>(stages_); ++stage) {
    stageSizes_[stage] = deal.stages()[stage];
  }
  assert(sums.size() <= kMaxSums && partSizes.size() <= kMaxParts);
  caps_.fill(kMaxSumValue);
  const auto last = static_cast<std::size_t>(stages_ - 1);
  int rest = 0;
  for (std::size_t part = 0; part < partSizes.size(); ++part) {
    if (partSizes[part] == 0) continue;
    StagedPiece piece;
    bool held = false;
    for (std::size_t s = 0; s < sums.size(); ++s) {
      for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
        if (stage <= last) piece.perCard[s][stage] = int{sums[s].perCard[stage][part]};
        piece.whenHeld[s][std::min(stage, last)] += int{sums[s].whenHeld[stage][part]};
      }
      for (std::size_t stage = 0; stage <= last; ++stage) {
        if (piece.perCard[s][stage] != 0 || piece.whenHeld[s][stage] != 0) {
          piece.sums |= std::uint32_t{1} << s;
        }
        held = held || piece.whenHeld[s][stage] != 0;
      }
    }
    if (piece.sums == 0 && !eachPart) {
      rest += partSizes[part];
      continue;
    }
    piece.part = part;
    const auto alike = [&](const StagedPiece& other) {
      return !eachPart && !held && other.sums == piece.sums && other.perCard == piece.perCard &&
             other.whenHeld == piece.whenHeld;
    };
    const auto same = std::find_if(pieces_.begin(), pieces_.end(), alike);
    if (same == pieces_.end()) {
      piece.size = partSizes[part];
      pieces_.push_back(piece);
    } else {
      same->size += partSizes[part];
    }
  }
  // The pieces whose stages are alike go last, when every stage is a sum's own (not when each
  // part is kept apart, whose cards are told by stage).
  const auto whole = [&](const StagedPiece& piece) {
    if (eachPart || stages_ == 1) return false;
    for (std::size_t s = 0; s < sumCount_; ++s) {
      for (std::size_t stage = 0; stage <= last; ++stage) {
        if (piece.perCard[s][stage] != piece.perCard[s][0]) return false;
        if (stage < last && piece.whenHeld[s][stage] != 0) return false;
      }
    }
    return true;
  };
  std::stable_partition(pieces_.begin(), pieces_.end(),
                        [&](const StagedPiece& piece) { return !whole(piece); });
  firstWhole_ = static_cast<std::size_t>(std::find_if(pieces_.begin(), pieces_.end(), whole) -
                                         pieces_.begin());
  orderPieces();
  cardsFrom_.assign(pieces_.size() + 1, rest);
  // Past the pieces of the stages, every stage is one (see merge): with none left, at once.
  for (std::size_t step = pieces_.size(); step-- > 0;) {
    cardsFrom_[step] = cardsFrom_[step + 1] + pieces_[step].size;
  }
  rise_.resize(pieces_.size() + 1);
  fall_.resize(pieces_.size() + 1);
  pooledRise_.resize(pieces_.size() + 1);
  pooledFall_.resize(pieces_.size() + 1);
  heldRise_.resize(pieces_.size() + 1);
  heldFall_.resize(pieces_.size() + 1);
  for (std::size_t step = 0; step <= pieces_.size(); ++step) setBounds(step);
  setClasses();
}

void DealCounter::setClasses() {
  static_assert(kMaxStages == 4, "kApart names each stage");
  heads_.assign(pieces_.size() + 1, kApart);
  sizes_.assign(pieces_.size() + 1, Share{});
  for (std::size_t step = 0; step <= pieces_.size(); ++step) {
    Heads& heads = heads_[step];
    for (std::size_t stage = 1; stage < static_cast<std::size_t>(stages_); ++stage) {
      // A stage is its neighbour's class when every piece left weighs it alike, with no part
      // held up to the neighbour; never with each part kept apart (whose stages are drawn).
      bool alike = !eachPart_;
      for (std::size_t p = step; p < pieces_.size() && alike; ++p) {
        for (std::size_t s = 0; s < sumCount_ && alike; ++s) {
          alike = pieces_[p].perCard[s][stage] == pieces_[p].perCard[s][stage - 1] &&
                  pieces_[p].whenHeld[s][stage - 1] == 0;
        }
      }
      heads[stage] = alike ? heads[stage - 1] : stage;
    }
    for (std::size_t stage = 0; stage < static_cast<std::size_t>(stages_); ++stage) {
      sizes_[step][heads[stage]] += deal_.stages()[stage];
    }
  }
}

// The pieces in an order that finishes each sum early, so that its comparisons settle and its
// value leaves the states: each next the piece that leaves the fewest sums begun and not
// finished, of equals the one of fewer sums, then the first.
void DealCounter::orderPieces() {
  std::vector<StagedPiece> all = std::move(pieces_);
  pieces_.clear();
  std::uint32_t begun = 0;
  // The pieces of the stages first, then those whole, each in the order below.
  const auto split = all.begin() + static_cast<std::ptrdiff_t>(firstWhole_);
  for (std::vector<StagedPiece> left :
       {std::vector<StagedPiece>(all.begin(), split), std::vector<StagedPiece>(split, all.end())}) {
    while (!left.empty()) {
      std::size_t chosen = 0;
      int fewest = INT_MAX;
      for (std::size_t i = 0; i < left.size(); ++i) {
        std::uint32_t after = 0;
        for (std::size_t j = 0; j < left.size(); ++j) {
          if (j != i) after |= left[j].sums;
        }
        const int open =
            64 * std::popcount((begun | left[i].sums) & after) + std::popcount(left[i].sums);
        if (open < fewest) {
          fewest = open;
          chosen = i;
        }
      }
      begun |= left[chosen].sums;
      pieces_.push_back(left[chosen]);
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
  }
}

namespace {

// For n from 0 to the largest hand, the most that n cards add (sign 1) or the least (sign -1),
// of weights and their cards, the greatest (or least) first; none past the weights of the
// other sign.
template <typename Iterator>
void greatestSums(Iterator first, Iterator end, int sign, std::array<int, kMaxHandCards + 1>& out) {
  std::size_t n = 1;
  for (auto it = first; it != end && n <= kMaxHandCards; ++it) {
    if (it->first * sign <= 0) break;
    for (int i = 0; i < it->second && n <= kMaxHandCards; ++i, ++n) {
      out[n] = out[n - 1] + it->first;
    }
  }
  for (; n <= kMaxHandCards; ++n) out[n] = out[n - 1];
}

}  // namespace

void DealCounter::setBounds(std::size_t step) {
  Bounds rise{};
  Bounds fall{};
  std::array<std::array<int, kMaxHandCards + 1>, kMaxSums> pooledRise{};
  std::array<std::array<int, kMaxHandCards + 1>, kMaxSums> pooledFall{};
  std::array<int, kMaxSums> heldRise{};
  std::array<int, kMaxSums> heldFall{};
  // Once every stage is one, the cards left are those of stage 0.
  const std::size_t stages = step >= firstWhole_ ? 1 : static_cast<std::size_t>(stages_);
  for (std::size_t s = 0; s < sumCount_; ++s) {
    for (std::size_t stage = 0; stage < stages; ++stage) {
      // The pieces' weights in the stage, the greatest first: n cards add at most the n
      // greatest weights of cards, each piece giving at most its size.
      std::vector<std::pair<int, int>> weights;
      for (std::size_t p = step; p < pieces_.size(); ++p) {
        weights.emplace_back(pieces_[p].perCard[s][stage], pieces_[p].size);
      }
      std::sort(weights.begin(), weights.end(), std::greater<>());
      greatestSums(weights.begin(), weights.end(), 1, rise[s][stage]);
      greatestSums(weights.rbegin(), weights.rend(), -1, fall[s][stage]);
    }
    // All the stages as one pool: n cards in all add at most the n greatest of each piece's
    // best weights (and fall by the n least of its worst): a bound too, as a piece's cards are
    // shared among the stages, and often the closer one.
    std::vector<std::pair<int, int>> best;
    std::vector<std::pair<int, int>> worst;
    for (std::size_t p = step; p < pieces_.size(); ++p) {
      const auto& weights = pieces_[p].perCard[s];
      best.emplace_back(*std::max_element(weights.begin(), weights.begin() + stages),
                        pieces_[p].size);
      worst.emplace_back(*std::min_element(weights.begin(), weights.begin() + stages),
                         pieces_[p].size);
    }
    std::sort(best.begin(), best.end(), std::greater<>());
    std::sort(worst.begin(), worst.end(), std::greater<>());
    greatestSums(best.begin(), best.end(), 1, pooledRise[s]);
    greatestSums(worst.rbegin(), worst.rend(), -1, pooledFall[s]);
    for (std::size_t p = step; p < pieces_.size(); ++p) {
      for (const int held : pieces_[p].whenHeld[s]) {
        (held > 0 ? heldRise[s] : heldFall[s]) += held;
      }
    }
  }
  pooledRise_[step] = pooledRise;
  pooledFall_[step] = pooledFall;
  rise_[step] = rise;
  fall_[step] = fall;
  heldRise_[step] = heldRise;
  heldFall_[step] = heldFall;
}

int DealCounter::rise(std::size_t step, std::size_t s, const Share& left) const {
  int most = 0;
  int cards = 0;
  for (std::size_t stage = 0; stage < static_cast<std::size_t>(stages_); ++stage) {
    most += rise_[step][s][stage][static_cast<std::size_t>(left[stage])];
    cards += left[stage];
  }
  return heldRise_[step][s] + std::min(most, pooledRise_[step][s][static_cast<std::size_t>(cards)]);
}

int DealCounter::fall(std::size_t step, std::size_t s, const Share& left) const {
  int least = 0;
  int cards = 0;
  for (std::size_t stage = 0; stage < static_cast<std::size_t>(stages_); ++stage) {
    least += fall_[step][s][stage][static_cast<std::size_t>(left[stage])];
    cards += left[stage];
  }
  return heldFall_[step][s] +
         std::max(least, pooledFall_[step][s][static_cast<std::size_t>(cards)]);
}

template <typename Each>
void DealCounter::forEachShare(std::size_t step, const Share& left, Each each) const {
  const StagedPiece& piece = pieces_[step];
  // The cards that the stages from each on can take, and the fewest that the piece must give.
  std::array<int, kMaxStages + 1> room{};
  for (std::size_t i = static_cast<std::size_t>(stages_); i-- > 0;) room[i] = room[i + 1] + left[i];
  const int fewest = room[0] - cardsFrom_[step + 1];
  Share share{};
  const auto go = [&](auto& self, int stage, int cards, int given, DealCount ways) -> void {
    if (stage == stages_) {
      each(share, ways);
      return;
    }
    const auto i = static_cast<std::size_t>(stage);
    const int most = std::min(left[i], cards);
    for (int k = 0; k <= most; ++k) {
      if (given + k + std::min(cards - k, room[i + 1]) < fewest) continue;
      share[i] = k;
      self(self, stage + 1, cards - k, given + k, ways * exactChoose(cards, k));
    }
    share[i] = 0;
  };
  go(go, 0, piece.size, 0, 1);
}

int DealCounter::gain(const StagedPiece& piece, std::size_t s, const Share& share) const {
  int added = 0;
  int held = 0;
  for (std::size_t stage = 0; stage < static_cast<std::size_t>(stages_); ++stage) {
    added += piece.perCard[s][stage] * share[stage];
    held += share[stage];
    if (held > 0) added += piece.whenHeld[s][stage];
  }
  return added;
}

// The truth of a node: false, true, or not settled yet.
enum class Truth : unsigned char { no, yes, open };

// The count of one condition over a deal; or, keeping each part apart and the states that meet
// it, the states after each part, for drawing deals from them (sampleDeals).
class DealConditionCounter {
 public:
  DealConditionCounter(std::span<const int> partSizes,
                       const std::vector<Condition::Node>& condition, const Deal& deal,
                       const CountBudget& budget, bool keepMet = false);
  DealtCount count();

  // Where a state after step pieces goes: counted at once (met), dropped (failed), or on, as
  // kept with what still matters (a met state too, when they are kept).
  struct Settled {
    Truth truth;
    DealKey kept;
  };
  Settled settle(const DealKey& key, std::size_t step);
  const DealCounter& counter() const { return *counter_; }
  // With keepMet: the states after each piece, in the order of their keys.
  const std::vector<std::vector<std::pair<DealKey, DealCount>>>& layers() const { return layers_; }

 private:
  void add(DealKey key, DealCount ways, std::size_t step, DealStates& into);

  std::vector<FormulaNode> formula_;
  std::vector<StagedSum> sums_;
  std::optional<DealCounter> counter_;
  CountBudget budget_;
  bool keepMet_;
  DealCount hands_ = 0;
  std::uint64_t work_ = 0;
  std::vector<std::vector<std::pair<DealKey, DealCount>>> layers_;
};

DealConditionCounter::DealConditionCounter(std::span<const int> partSizes,
                                           const std::vector<Condition::Node>& condition,
                                           const Deal& deal, const CountBudget& budget,
                                           bool keepMet)
    : budget_(budget), keepMet_(keepMet) {
  const std::vector<Condition::Node> nodes = counting::withoutNegations(condition);
  assert(nodes.size() <= kMaxNodes);
  for (const Condition::Node& node : nodes) {
    FormulaNode out;
    out.op = node.op;
    out.first = node.first;
    out.second = node.second;
    if (node.op == Op::compare) {
      const StagedSum sum = node.byStages ? node.staged : StagedSum::ofWholeHand(node.sum);
      const auto same = std::find(sums_.begin(), sums_.end(), sum);
      out.sum = static_cast<std::size_t>(same - sums_.begin());
      if (same == sums_.end()) sums_.push_back(sum);
      out.met = metBy(node.relation, node.count);
    }
    formula_.push_back(out);
  }
  counter_.emplace(partSizes, sums_, deal, keepMet);
  // A sum that never falls compares the same at every value from the greatest of its
  // comparisons' counts ("sum >= c" and "sum < c" from c, the others from c + 1).
  std::vector<int> alike(sums_.size(), -kMaxSumValue);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].op != Op::compare) continue;
    const bool fromCount =
        nodes[i].relation == Relation::atLeast || nodes[i].relation == Relation::less;
    const std::size_t s = formula_[i].sum;
    alike[s] = std::max(alike[s], nodes[i].count + (fromCount ? 0 : 1));
  }
  for (std::size_t s = 0; s < sums_.size(); ++s) {
    if (sums_[s].rising()) counter_->capAt(s, std::max(alike[s], 0));
  }
}

DealConditionCounter::Settled DealConditionCounter::settle(const DealKey& key, std::size_t step) {
  const DealCounter& counter = *counter_;
  const Share left = counter.leftOf(key, step);
  std::array<Truth, kMaxNodes> truth{};
  for (std::size_t i = 0; i < formula_.size(); ++i) {
    const FormulaNode& node = formula_[i];
    if (key.settled >> (2 * i) & 1) {
      truth[i] = key.settled >> (2 * i + 1) & 1 ? Truth::yes : Truth::no;
      continue;
    }
    if (node.op == Op::compare) {
      const int value = key.values[node.sum];
      const int low = value + counter.fall(step, node.sum, left);
      const int high = value + counter.rise(step, node.sum, left);
      const Interval met = node.met;
      const bool inside = low >= met.low && high <= met.high;
      const bool apart = high < met.low || low > met.high;
      truth[i] = inside  ? (met.outside ? Truth::no : Truth::yes)
                 : apart ? (met.outside ? Truth::yes : Truth::no)
                         : Truth::open;
      continue;
    }
    const Truth a = truth[static_cast<std::size_t>(node.first)];
    const Truth b = truth[static_cast<std::size_t>(node.second)];
    const Truth settles = node.op == Op::conjunction ? Truth::no : Truth::yes;
    const Truth holds = node.op == Op::conjunction ? Truth::yes : Truth::no;
    truth[i] = a == settles || b == settles ? settles
               : a == holds && b == holds   ? holds
                                            : Truth::open;
  }
  const std::size_t root = formula_.size() - 1;
  work_ += kWork.share + kWork.shareNode * formula_.size();
  DealKey kept;
  kept.taken = key.taken;
  if (truth[root] != Truth::open) {
    kept.settled = (truth[root] == Truth::yes ? 3ull : 1ull) << (2 * root);
    return {truth[root], kept};
  }
  // From the root down, what matters while its parent is open.
  std::array<bool, kMaxNodes> matters{};
  matters[root] = true;
  for (std::size_t i = root + 1; i-- > 0;) {
    if (!matters[i]) continue;
    const FormulaNode& node = formula_[i];
    if (truth[i] != Truth::open) {
      kept.settled |= (truth[i] == Truth::yes ? 3ull : 1ull) << (2 * i);
    } else if (node.op == Op::compare) {
      kept.values[node.sum] = key.values[node.sum];
    } else {
      matters[static_cast<std::size_t>(node.first)] = true;
      matters[static_cast<std::size_t>(node.second)] = true;
    }
  }
  return {Truth::open, kept};
}

void DealConditionCounter::add(DealKey key, DealCount ways, std::size_t step, DealStates& into) {
  counter_->merge(key, ways, step);
  const Settled settled = settle(key, step);
  if (settled.truth == Truth::no) return;
  if (settled.truth == Truth::yes && !keepMet_) {
    const DealCounter& counter = *counter_;
    hands_ +=
        ways * waysToDeal(counter.cardsFrom(step), counter.leftOf(key, step), counter.stages());
    return;
  }
  work_ += kWork.dealState;
  into[settled.kept] += ways;
}

bool operator<(const DealKey& a, const DealKey& b) {
  if (a.taken != b.taken) return a.taken < b.taken;
  if (a.settled != b.settled) return a.settled < b.settled;
  return a.values < b.values;
}

// The states of a table in the order of their keys, the same on every platform.
std::vector<std::pair<DealKey, DealCount>> inOrder(const DealStates& states) {
  std::vector<std::pair<DealKey, DealCount>> ordered(states.begin(), states.end());
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return ordered;
}

// The key that a state of key comes to when piece takes share.
DealKey movedBy(const DealCounter& counter, const StagedPiece& piece, DealKey key,
                const Share& share) {
  for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
    key.taken[stage] = static_cast<std::int8_t>(key.taken[stage] + share[stage]);
  }
  for (std::uint32_t grown = piece.sums; grown != 0; grown &= grown - 1) {
    const auto s = static_cast<std::size_t>(std::countr_zero(grown));
    key.values[s] = static_cast<std::int16_t>(
        std::min(key.values[s] + counter.gain(piece, s, share), counter.cap(s)));
  }
  return key;
}

DealtCount DealConditionCounter::count() {
  const DealCounter& counter = *counter_;
  DealStates open;
  add(DealKey{}, 1, 0, open);
  if (keepMet_) layers_.push_back(inOrder(open));
  DealStates next;
  for (std::size_t step = 0; step < counter.pieces().size() && !open.empty(); ++step) {
    const StagedPiece& piece = counter.pieces()[step];
    for (const auto& state : open) {
      const DealKey& key = state.first;
      const DealCount ways = state.second;
      if (work_ > budget_.work || next.size() > kMaxDealStates) return {hands_, work_, true};
      work_ += kWork.expansion;
      counter.forEachShare(step, counter.leftOf(key, step),
                           [&](const Share& share, DealCount each) {
                             add(movedBy(counter, piece, key, share), ways * each, step + 1, next);
                           });
    }
    open.swap(next);
    next.clear();
    if (keepMet_) layers_.push_back(inOrder(open));
  }
  if (keepMet_) {
    // The deals: the states that have dealt every stage whole.
    for (const auto& [key, ways] : layers_.back()) {
      const Share left = counter.leftOf(key, counter.pieces().size());
      if (std::all_of(left.begin(), left.end(), [](int n) { return n == 0; })) hands_ += ways;
    }
    return {hands_, work_, work_ > budget_.work};
  }
  // Every sum is whole after the last piece, so every condition is settled.
  assert(open.empty());
  return {hands_, work_, work_ > budget_.work};
}

}  // namespace

std::uint64_t SplitMix64::next() {
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

DealCount SplitMix64::below(DealCount bound) {
  assert(bound != 0);
  // Of the 2^128 words, the largest multiple of bound: a word past it is drawn again.
  const DealCount limit = ~DealCount{0} - (~DealCount{0} % bound + 1) % bound;
  while (true) {
    const DealCount word = DealCount{next()} << 64 | next();
    if (word <= limit) return word % bound;
  }
}

std::optional<std::vector<DealtCards>> sampleDeals(std::span<const int> partSizes,
                                                   const Condition* condition, const Deal& deal,
                                                   int samples, SplitMix64& random,
                                                   const CountBudget& budget) {
  assert(samples >= 0 && samples <= kMaxSamples);
  // Without a condition, one that every deal meets.
  const Condition always = Condition::compare(PartSet{1}, Relation::atLeast, 0);
  DealConditionCounter counter(partSizes,
                               counting::NodesOf::of(condition != nullptr ? *condition : always),
                               deal, budget, true);
  const DealtCount counted = counter.count();
  if (counted.tooCostly) return std::nullopt;
  if (counted.hands == 0) return std::vector<DealtCards>{};
  const auto& layers = counter.layers();
  const DealCounter& parts = counter.counter();
  const auto whole = [&](const DealKey& key) {
    const Share left = parts.leftOf(key, parts.pieces().size());
    return std::all_of(left.begin(), left.end(), [](int n) { return n == 0; });
  };
  // Each deal: a last state drawn by its deals, then back piece by piece, a state before and a
  // share of the piece drawn by the deals that they make of the state after; every deal at each
  // step in one pass over the states before.
  std::vector<DealtCards> drawn(static_cast<std::size_t>(samples),
                                DealtCards(partSizes.size(), std::array<int, kMaxStages>{}));
  std::vector<DealKey> at(drawn.size());
  for (DealKey& key : at) {
    DealCount pick = random.below(counted.hands);
    for (const auto& [last, ways] : layers.back()) {
      if (!whole(last)) continue;
      if (pick < ways) {
        key = last;
        break;
      }
      pick -= ways;
    }
  }
  std::vector<DealCount> picks(drawn.size());
  for (std::size_t step = parts.pieces().size(); step-- > 0;) {
    const StagedPiece& piece = parts.pieces()[step];
    const auto& after = layers[step + 1];
    // The deals waiting for a state before that leads to each state after.
    std::unordered_map<DealKey, std::vector<std::size_t>, DealKeyHash> waiting;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const auto found = std::lower_bound(after.begin(), after.end(), at[i],
                                          [](const std::pair<DealKey, DealCount>& state,
                                             const DealKey& key) { return state.first < key; });
      assert(found != after.end() && found->first == at[i]);
      picks[i] = random.below(found->second);
      waiting[at[i]].push_back(i);
    }
    std::size_t left = drawn.size();
    for (std::size_t state = 0; state < layers[step].size() && left > 0; ++state) {
      const DealKey& key = layers[step][state].first;
      const DealCount ways = layers[step][state].second;
      parts.forEachShare(step, parts.leftOf(key, step), [&](const Share& share, DealCount each) {
        const DealConditionCounter::Settled next =
            counter.settle(movedBy(parts, piece, key, share), step + 1);
        if (next.truth == Truth::no) return;
        const auto found = waiting.find(next.kept);
        if (found == waiting.end()) return;
        std::vector<std::size_t>& deals = found->second;
        for (std::size_t k = 0; k < deals.size();) {
          const std::size_t i = deals[k];
          if (picks[i] < ways * each) {
            at[i] = key;
            std::copy(share.begin(), share.end(), drawn[i][piece.part].begin());
            deals.erase(deals.begin() + static_cast<std::ptrdiff_t>(k));
            --left;
          } else {
            picks[i] -= ways * each;
            ++k;
          }
        }
      });
    }
    assert(left == 0);
  }
  return drawn;
}

DealtCount countDeals(std::span<const int> partSizes, const Condition& condition, const Deal& deal,
                      const CountBudget& budget) {
  if (condition.comparisons() > kMaxComparisons) {
    std::fputs(
        "zanberg: internal fault: countDeals: a condition of more comparisons than "
        "kMaxComparisons\n",
        stderr);
    std::abort();
  }
  if (const std::optional<Condition> whole = condition.overWholeHand(deal.stageCount())) {
    const HandCount hands = countHands(partSizes, *whole, deal.cards(), budget);
    return {DealCount{hands.hands} * orderingsOfAHand(deal), hands.work, hands.tooCostly};
  }
  return DealConditionCounter(partSizes, condition.nodes_, deal, budget).count();
}

std::vector<DealCount> tallyDeals(std::span<const int> partSizes, const StagedSum& sum,
                                  const Deal& deal) {
  assert(sum.rising());
  if (const std::optional<CardSum> whole = sum.overWholeHand(deal.stageCount())) {
    const std::vector<std::uint64_t> hands = tallyHands(partSizes, *whole, deal.cards());
    std::vector<DealCount> deals(hands.size());
    for (std::size_t value = 0; value < hands.size(); ++value) {
      deals[value] = DealCount{hands[value]} * orderingsOfAHand(deal);
    }
    return deals;
  }
  const StagedSum sums[] = {sum};
  const DealCounter counter(partSizes, sums, deal);
  DealStates open;
  const auto put = [&](DealKey key, DealCount ways, std::size_t step, DealStates& into) {
    counter.merge(key, ways, step);
    into[key] += ways;
  };
  put(DealKey{}, 1, 0, open);
  DealStates next;
  for (std::size_t step = 0; step < counter.pieces().size(); ++step) {
    const StagedPiece& piece = counter.pieces()[step];
    for (const auto& state : open) {
      const DealKey& key = state.first;
      const DealCount ways = state.second;
      counter.forEachShare(step, counter.leftOf(key, step),
                           [&](const Share& share, DealCount each) {
                             put(movedBy(counter, piece, key, share), ways * each, step + 1, next);
                           });
    }
    open.swap(next);
    next.clear();
  }
  std::vector<DealCount> tally;
  for (const auto& [key, ways] : open) {
    const DealCount deals =
        ways * waysToDeal(counter.cardsFrom(counter.pieces().size()),
                          counter.leftOf(key, counter.pieces().size()), counter.stages());
    const auto value = static_cast<std::size_t>(key.values[0]);
    if (tally.size() <= value) tally.resize(value + 1, 0);
    tally[value] += deals;
  }
  if (tally.empty()) tally.push_back(0);
  while (tally.size() > 1 && tally.back() == 0) tally.pop_back();
  return tally;
}

}  // namespace zanberg
