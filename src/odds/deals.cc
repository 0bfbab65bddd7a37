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
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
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

// The estimated work past which an order of the pieces is bettered (see orderPieces).
constexpr double kWorthBettering = 1e6;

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

  // The key as words, to compare and hash a word at a time: the cards taken, the nodes
  // settled, the values four to a word.
  std::array<std::uint64_t, 6> words() const {
    std::array<std::uint64_t, 6> words{};
    std::uint32_t stages = 0;
    std::memcpy(&stages, taken.data(), sizeof stages);
    words[0] = stages;
    words[1] = settled;
    std::memcpy(&words[2], values.data(), sizeof values);
    return words;
  }
  bool operator==(const DealKey& other) const {
    const std::array<std::uint64_t, 6> a = words();
    const std::array<std::uint64_t, 6> b = other.words();
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differ |= a[i] ^ b[i];
    return differ == 0;
  }
};

struct DealKeyHash {
  // Each word times an odd number of its own, the sum mixed as MurmurHash3's last step does.
  std::size_t operator()(const DealKey& key) const {
    static constexpr std::array<std::uint64_t, 6> kOdd = {
        0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
        0xD6E8FEB86659FD93ull, 0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull};
    const std::array<std::uint64_t, 6> words = key.words();
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i < words.size(); ++i) hash += words[i] * kOdd[i];
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<std::size_t>(hash ^ hash >> 33);
  }
};

// The states after a piece, each key once with its ways, in the order first added (the same on
// every platform): a table of open addressing over them, each slot holding an entry's place and
// its key's hash, so that a probe reads an entry only when the hashes are the same.
class DealStates {
 public:
  DealCount& operator[](const DealKey& key) { return at(key, hashOf(key)); }
  static std::uint32_t hashOf(const DealKey& key) {
    return static_cast<std::uint32_t>(DealKeyHash()(key));
  }
  // Asks for the slot of a key of hash to be read ahead of its use (a hint, where the
  // compiler has one).
  void prefetch(std::uint32_t hash) const {
#if defined(__GNUC__)
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
#else
    (void)hash;
#endif
  }
  // The ways of key, of hash, made 0 the first time.
  DealCount& at(const DealKey& key, std::uint32_t hash) {
    if (2 * (entries_.size() + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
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
  // The ways of key, or none when it has no entry.
  const DealCount* find(const DealKey& key) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t hash = hashOf(key);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.place == 0) return nullptr;
      if (slot.hash == hash && entries_[slot.place - 1].first == key) {
        return &entries_[slot.place - 1].second;
      }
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

// The states after a piece, a table for each vector of cards left to take (a row, see
// DealCounter::rowOf): the states that the shares of a piece make of a row's go into one small
// table at a time, so that a count of many states keeps to a few of them at once.
class DealLayer {
 public:
  void reset(std::size_t rows) {
    rows_ = std::vector<DealStates>(rows);
    size_ = 0;
  }
  DealCount& at(std::size_t row, const DealKey& key, std::uint32_t hash) {
    DealStates& states = rows_[row];
    const std::size_t before = states.size();
    DealCount& ways = states.at(key, hash);
    size_ += states.size() - before;
    return ways;
  }
  // Asks for the place of a key of hash in row to be read ahead of its use.
  void prefetch(std::size_t row, std::uint32_t hash) const { rows_[row].prefetch(hash); }
  const std::vector<DealStates>& rows() const { return rows_; }
  // Frees the states of a row, once they are taken on.
  void release(std::size_t row) {
    size_ -= rows_[row].size();
    DealStates().swap(rows_[row]);
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void swap(DealLayer& other) noexcept {
    rows_.swap(other.rows_);
    std::swap(size_, other.size_);
  }

 private:
  std::vector<DealStates> rows_;
  std::size_t size_ = 0;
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
  void forEachShare(std::size_t step, const Share& left,
                    const std::function<void(const Share&, DealCount)>& each) const;
  // What a share of piece adds to the sum s.
  int gain(const StagedPiece& piece, std::size_t s, const Share& share) const;

  // The most and the least that each sum can still gain, from step on, with left cards of
  // each class of stages to take (see leftOf): exact, as each piece's cards can go to any stage.
  struct Reach {
    std::array<std::int16_t, kMaxSums> high{};
    std::array<std::int16_t, kMaxSums> low{};
  };
  const Reach& reachOf(std::size_t step, const Share& left) const {
    return reach_[firstRow_[step] + rowOf(step, left)];
  }
  // The row of the cards left to take at step, one of rows(step).
  std::size_t rowOf(std::size_t step, const Share& left) const {
    std::size_t row = 0;
    for (std::size_t stage = 0; stage < stageCount(); ++stage) {
      row += static_cast<std::size_t>(left[stage] * places_[step][stage]);
    }
    return row;
  }
  std::size_t rows(std::size_t step) const { return firstRow_[step + 1] - firstRow_[step]; }

  const std::vector<StagedPiece>& pieces() const { return pieces_; }
  // Caps the sum s at value, from which every larger value compares the same (it never falls).
  void capAt(std::size_t s, int value) { caps_[s] = value; }
  int cap(std::size_t s) const { return caps_[s]; }
  int stages() const { return stages_; }
  // The same, as a size no more than kMaxStages.
  std::size_t stageCount() const { return static_cast<std::size_t>(std::min(stages_, kMaxStages)); }
  // The cards of the pieces from step on, with the rest.
  int cardsFrom(std::size_t step) const { return cardsFrom_[step]; }
  // The cards left to take in each stage of a state at step: each class of stages that the
  // pieces from step on weigh alike is one (merge), its cards left in its first stage.
  Share leftOf(const DealKey& key, std::size_t step) const {
    Share left{};
    for (std::size_t s = 0; s < stageCount(); ++s) {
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
    for (std::size_t head = 0; head < stageCount(); ++head) {
      if (after[head] != head) continue;
      Share left{};
      int cards = 0;
      int taken = 0;
      int parts = 0;
      for (std::size_t s = head; s < stageCount() && after[s] == head; ++s) {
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
  void setReach();
  void orderPieces();
  // About the work of counting with the pieces in order: at each step the states that it
  // comes to, each expanded by the piece's shares.
  double estimatedWork(const std::vector<std::size_t>& order) const;
  // Calls each(share) for every share of cards cards among the stages, some left out.
  template <typename Each>
  void forEachSplit(int cards, Each each) const;
  // For each piece, the span of each sum's gains by any share of it.
  std::array<std::array<int, kMaxSums>, kMaxParts> spans_{};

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
  // The reach of each state's left cards at each step: the row of left at step is
  // firstRow_[step] plus left's stages at their places.
  std::vector<Share> places_;
  std::vector<std::size_t> firstRow_;
  std::vector<Reach> reach_;
  std::array<int, kMaxSums> caps_;
};

DealCounter::DealCounter(std::span<const int> partSizes, std::span<const StagedSum> sums,
                         const Deal& deal, bool eachPart)
    : deal_(deal), stages_(deal.stageCount()), sumCount_(sums.size()), eachPart_(eachPart) {
  for (std::size_t stage = 0; stage < stageCount(); ++stage) {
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
  setClasses();
  setReach();
}

void DealCounter::setClasses() {
  static_assert(kMaxStages == 4, "kApart names each stage");
  heads_.assign(pieces_.size() + 1, kApart);
  sizes_.assign(pieces_.size() + 1, Share{});
  for (std::size_t step = 0; step <= pieces_.size(); ++step) {
    Heads& heads = heads_[step];
    for (std::size_t stage = 1; stage < stageCount(); ++stage) {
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
    for (std::size_t stage = 0; stage < stageCount(); ++stage) {
      sizes_[step][heads[stage]] += deal_.stages()[stage];
    }
  }
}

namespace {

// What a share of piece adds to the sum s, over stages stages.
int gainOf(const StagedPiece& piece, std::size_t s, const Share& share, int stages) {
  int added = 0;
  int held = 0;
  for (std::size_t stage = 0; stage < static_cast<std::size_t>(stages); ++stage) {
    added += piece.perCard[s][stage] * share[stage];
    held += share[stage];
    if (held > 0) added += piece.whenHeld[s][stage];
  }
  return added;
}

// The boundaries between stages that a piece tells apart (bit b: stages b and b + 1), those
// that keep the stages from being taken as one while it is left (see setClasses).
std::uint32_t boundariesOf(const StagedPiece& piece, std::size_t sums, int stages) {
  std::uint32_t apart = 0;
  for (std::size_t b = 0; b + 1 < static_cast<std::size_t>(stages); ++b) {
    for (std::size_t s = 0; s < sums; ++s) {
      if (piece.perCard[s][b + 1] != piece.perCard[s][b] || piece.whenHeld[s][b] != 0) {
        apart |= std::uint32_t{1} << b;
      }
    }
  }
  return apart;
}

// The pieces by their places in pieces.
using Order = std::vector<std::size_t>;

// Of the pieces left, each next the one that leaves the fewest sums begun and not finished, of
// equals the one of fewer sums, then the first: an order that finishes each sum early, so that
// its comparisons settle and its value leaves the states.
void appendFinishing(const std::vector<StagedPiece>& pieces, Order left, std::uint32_t& begun,
                     Order& order) {
  while (!left.empty()) {
    std::size_t chosen = 0;
    int fewest = INT_MAX;
    for (std::size_t i = 0; i < left.size(); ++i) {
      std::uint32_t after = 0;
      for (std::size_t j = 0; j < left.size(); ++j) {
        if (j != i) after |= pieces[left[j]].sums;
      }
      const std::uint32_t sums = pieces[left[i]].sums;
      const int open = 64 * std::popcount((begun | sums) & after) + std::popcount(sums);
      if (open < fewest) {
        fewest = open;
        chosen = i;
      }
    }
    begun |= pieces[left[chosen]].sums;
    order.push_back(left[chosen]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(chosen));
  }
}

}  // namespace

double DealCounter::estimatedWork(const Order& order) const {
  const std::size_t n = order.size();
  // The boundaries that the pieces from each step on tell apart, and their sums; the span of
  // each sum's gains of the pieces after the step, as it goes.
  std::array<std::uint32_t, kMaxParts + 1> apartFrom{};
  std::array<std::uint32_t, kMaxParts + 1> sumsFrom{};
  std::array<int, kMaxSums> spanAfter{};
  for (std::size_t step = n; step-- > 0;) {
    const StagedPiece& piece = pieces_[order[step]];
    apartFrom[step] = apartFrom[step + 1] | boundariesOf(piece, sumCount_, stages_);
    sumsFrom[step] = sumsFrom[step + 1] | piece.sums;
    for (std::size_t s = 0; s < sumCount_; ++s) spanAfter[s] += spans_[order[step]][s];
  }
  const int cards = deal_.cards();
  std::array<int, kMaxSums> done{};
  std::uint32_t begun = 0;
  int before = 0;
  double states = 1;
  double work = 0;
  for (std::size_t step = 0; step < n; ++step) {
    const StagedPiece& piece = pieces_[order[step]];
    const int classes = std::popcount(apartFrom[step]) + 1;
    // The shares of the piece: of at most the hand's cards, each to a class or none.
    const auto shares =
        static_cast<double>(exactChoose(std::min(piece.size, cards) + classes, classes));
    work += states * shares;
    begun |= piece.sums;
    before += piece.size;
    for (std::size_t s = 0; s < sumCount_; ++s) {
      done[s] += spans_[order[step]][s];
      spanAfter[s] -= spans_[order[step]][s];
    }
    // The states after it: the vectors of cards taken in each class of stages (no more than
    // its cards and those so far), times the values of each sum begun and not finished, the
    // fewer of those reached and of those that the pieces after can still tell apart.
    double next = 1;
    int size = 0;
    for (std::size_t stage = 0; stage < stageCount(); ++stage) {
      size += deal_.stages()[stage];
      if (stage + 1 == stageCount() || (apartFrom[step + 1] >> stage & 1) != 0) {
        next *= std::min(size, before) + 1;
        size = 0;
      }
    }
    for (std::uint32_t open = begun & sumsFrom[step + 1]; open != 0; open &= open - 1) {
      const auto s = static_cast<std::size_t>(std::countr_zero(open));
      next *= std::min(done[s], spanAfter[s]) + 1;
    }
    states = std::min(states * shares, next);
  }
  return work;
}

// The pieces of the stages first, then those whole, each in the order of appendFinishing.
// Unless each part is kept apart (whose stages are never one), the pieces of the stages are then
// in the order of the least estimated work among a few: that one, and for each order of the
// boundaries between stages, one that takes first the pieces that tell the first boundary
// apart, so that its stages are one as soon as may be, then the second's, and so on; then
// bettered by moving one piece at a time while the estimate falls.
void DealCounter::orderPieces() {
  Order staged(firstWhole_);
  std::iota(staged.begin(), staged.end(), 0);
  Order whole(pieces_.size() - firstWhole_);
  std::iota(whole.begin(), whole.end(), firstWhole_);
  const auto complete = [&](Order order) {
    std::uint32_t begun = 0;
    for (const std::size_t piece : order) begun |= pieces_[piece].sums;
    appendFinishing(pieces_, whole, begun, order);
    return order;
  };
  std::vector<Order> candidates(1);
  std::uint32_t begun = 0;
  appendFinishing(pieces_, staged, begun, candidates.back());
  Order best = complete(candidates.back());
  if (!eachPart_) {
    const auto boundaries = static_cast<std::ptrdiff_t>(stages_ - 1);
    std::array<std::size_t, kMaxStages - 1> first{};
    std::iota(first.begin(), first.end(), 0);
    do {
      Order left = staged;
      Order& order = candidates.emplace_back();
      begun = 0;
      for (std::ptrdiff_t i = 0; i < boundaries; ++i) {
        Order apart;
        Order later;
        for (const std::size_t piece : left) {
          const std::uint32_t told = boundariesOf(pieces_[piece], sumCount_, stages_);
          (told >> first[static_cast<std::size_t>(i)] & 1 ? apart : later).push_back(piece);
        }
        appendFinishing(pieces_, apart, begun, order);
        left = later;
      }
      appendFinishing(pieces_, left, begun, order);
    } while (std::next_permutation(first.begin(), first.begin() + boundaries));

    for (std::size_t p = 0; p < pieces_.size(); ++p) {
      for (std::size_t s = 0; s < sumCount_; ++s) {
        int high = 0;
        int low = 0;
        forEachSplit(pieces_[p].size, [&](const Share& share) {
          high = std::max(high, gain(pieces_[p], s, share));
          low = std::min(low, gain(pieces_[p], s, share));
        });
        spans_[p][s] = high - low;
      }
    }
    double least = std::numeric_limits<double>::infinity();
    for (const Order& candidate : candidates) {
      Order order = complete(candidate);
      const double estimate = estimatedWork(order);
      if (estimate < least) {
        least = estimate;
        best = std::move(order);
      }
    }
    // Each piece of the stages moved to each other place, while a move makes the estimate
    // fall by a hundredth at least.
    for (bool better = true; better && least > kWorthBettering;) {
      better = false;
      for (std::size_t from = 0; from < firstWhole_; ++from) {
        for (std::size_t to = 0; to < firstWhole_; ++to) {
          Order order = best;
          const auto at = [&](std::size_t place) {
            return order.begin() + static_cast<std::ptrdiff_t>(place);
          };
          if (from < to) std::rotate(at(from), at(from + 1), at(to + 1));
          if (to < from) std::rotate(at(to), at(from), at(from + 1));
          const double estimate = estimatedWork(order);
          if (estimate < 0.99 * least) {
            least = estimate;
            best = std::move(order);
            better = true;
          }
        }
      }
    }
  }
  std::vector<StagedPiece> ordered;
  for (const std::size_t piece : best) ordered.push_back(pieces_[piece]);
  pieces_ = std::move(ordered);
}

template <typename Each>
void DealCounter::forEachSplit(int cards, Each each) const {
  // As an odometer, of each stage's digit, the total at most cards.
  const std::size_t stages = stageCount();
  Share share{};
  int total = 0;
  while (true) {
    each(share);
    std::size_t stage = 0;
    for (; stage < stages && total == cards; ++stage) {
      total -= share[stage];
      share[stage] = 0;
    }
    if (stage == stages) return;
    ++share[stage];
    ++total;
  }
}

void DealCounter::setReach() {
  const std::size_t steps = pieces_.size();
  places_.assign(steps + 1, Share{});
  firstRow_.assign(steps + 2, 0);
  for (std::size_t step = 0; step <= steps; ++step) {
    int place = 1;
    for (std::size_t stage = 0; stage < stageCount(); ++stage) {
      places_[step][stage] = place;
      place *= sizes_[step][stage] + 1;
    }
    firstRow_[step + 1] = firstRow_[step] + static_cast<std::size_t>(place);
  }
  // After the last piece, the cards left are the rest's, which no sum weighs.
  reach_.assign(firstRow_.back(), Reach{});
  for (std::size_t step = steps; step-- > 0;) {
    const StagedPiece& piece = pieces_[step];
    const std::size_t rows = firstRow_[step + 1] - firstRow_[step];
    for (std::size_t row = 0; row < rows; ++row) {
      Share left{};
      int cards = 0;
      for (std::size_t stage = 0; stage < stageCount(); ++stage) {
        const int radix = sizes_[step][stage] + 1;
        left[stage] = static_cast<int>(row) / places_[step][stage] % radix;
        cards += left[stage];
      }
      if (cards > cardsFrom_[step]) continue;  // no state comes to it
      Reach& reach = reach_[firstRow_[step] + row];
      reach.high.fill(INT16_MIN);
      reach.low.fill(INT16_MAX);
      forEachShare(step, left, [&](const Share& share, DealCount) {
        Share after{};
        for (std::size_t stage = 0; stage < stageCount(); ++stage) {
          after[heads_[step + 1][stage]] += left[stage] - share[stage];
        }
        const Reach& next = reachOf(step + 1, after);
        for (std::size_t s = 0; s < sumCount_; ++s) {
          const int gained = piece.sums >> s & 1 ? gain(piece, s, share) : 0;
          reach.high[s] =
              static_cast<std::int16_t>(std::max(reach.high[s] + 0, gained + next.high[s]));
          reach.low[s] =
              static_cast<std::int16_t>(std::min(reach.low[s] + 0, gained + next.low[s]));
        }
      });
    }
  }
}

void DealCounter::forEachShare(std::size_t step, const Share& left,
                               const std::function<void(const Share&, DealCount)>& each) const {
  const StagedPiece& piece = pieces_[step];
  // The cards that the stages from each on can take, and the fewest that the piece must give.
  std::array<int, kMaxStages + 1> room{};
  for (std::size_t i = stageCount(); i-- > 0;) room[i] = room[i + 1] + left[i];
  const int fewest = room[0] - cardsFrom_[step + 1];
  // Depth first over the stages: at stage i, its cards k from share[i] on, the piece's cards
  // not given to the stages before it, how many were, and the ways to give them.
  const std::size_t stages = stageCount();
  Share share{};
  std::array<int, kMaxStages + 1> cards{piece.size};
  std::array<int, kMaxStages + 1> given{};
  std::array<DealCount, kMaxStages + 1> ways{1};
  share[0] = -1;
  for (std::size_t i = 0;;) {
    const int k = ++share[i];
    if (k > std::min(left[i], cards[i])) {
      share[i] = 0;
      if (i == 0) return;
      --i;
      continue;
    }
    if (given[i] + k + std::min(cards[i] - k, room[i + 1]) < fewest) continue;
    cards[i + 1] = cards[i] - k;
    given[i + 1] = given[i] + k;
    ways[i + 1] = ways[i] * exactChoose(cards[i], k);
    if (i + 1 == stages) {
      each(share, ways[i + 1]);
    } else {
      share[++i] = -1;
    }
  }
}

int DealCounter::gain(const StagedPiece& piece, std::size_t s, const Share& share) const {
  return gainOf(piece, s, share, stages_);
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
  Settled settle(const DealKey& key, std::size_t step) {
    return settle(key, counter_->reachOf(step, counter_->leftOf(key, step)));
  }
  const DealCounter& counter() const { return *counter_; }
  // With keepMet: the states after each piece, in the order of their keys.
  const std::vector<std::vector<std::pair<DealKey, DealCount>>>& layers() const { return layers_; }

 private:
  Settled settle(const DealKey& key, const DealCounter::Reach& reach);
  // Where the states of one vector of cards left go at step: the reach of their sums, their
  // row, and the ways to deal the cards left once the condition is met.
  struct Place {
    const DealCounter::Reach* reach;
    std::size_t row;
    DealCount metWays;
  };
  Place placeOf(const DealKey& key, std::size_t step) const;
  // A state that comes to step (its stages made one where they merge), settled: counted,
  // dropped, or kept into its row of into.
  void add(DealKey key, DealCount ways, std::size_t step, DealLayer& into);
  // Settles key at place: counts its ways if it meets the condition, or drops it; true, with
  // kept the key that it keeps, when it goes on.
  bool keeps(const DealKey& key, DealCount ways, const Place& place, DealKey& kept);
  // The states that the states of row, at step, come to with the piece of step, into next.
  void takeOn(const DealStates& row, std::size_t step, DealLayer& next);
  // Counts the deals that the states of open, at step, make (freeing them as it goes); false
  // when the work passes the budget.
  bool countOn(DealLayer& open, std::size_t step);

  std::vector<FormulaNode> formula_;
  std::vector<StagedSum> sums_;
  std::optional<DealCounter> counter_;
  CountBudget budget_;
  bool keepMet_;
  DealCount hands_ = 0;
  std::uint64_t work_ = 0;
  std::vector<std::vector<std::pair<DealKey, DealCount>>> layers_;
  // The states of the layers that countOn holds for the steps before the one it is at.
  std::size_t held_ = 0;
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

DealConditionCounter::Settled DealConditionCounter::settle(const DealKey& key,
                                                           const DealCounter::Reach& reach) {
  std::array<Truth, kMaxNodes> truth{};
  for (std::size_t i = 0; i < formula_.size(); ++i) {
    const FormulaNode& node = formula_[i];
    if (key.settled >> (2 * i) & 1) {
      truth[i] = key.settled >> (2 * i + 1) & 1 ? Truth::yes : Truth::no;
      continue;
    }
    if (node.op == Op::compare) {
      const int value = key.values[node.sum];
      const int low = value + reach.low[node.sum];
      const int high = value + reach.high[node.sum];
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

DealConditionCounter::Place DealConditionCounter::placeOf(const DealKey& key,
                                                          std::size_t step) const {
  const DealCounter& counter = *counter_;
  const Share left = counter.leftOf(key, step);
  return {&counter.reachOf(step, left), counter.rowOf(step, left),
          waysToDeal(counter.cardsFrom(step), left, counter.stages())};
}

void DealConditionCounter::add(DealKey key, DealCount ways, std::size_t step, DealLayer& into) {
  counter_->merge(key, ways, step);
  const Place place = placeOf(key, step);
  DealKey kept;
  if (keeps(key, ways, place, kept)) into.at(place.row, kept, DealStates::hashOf(kept)) += ways;
}

bool DealConditionCounter::keeps(const DealKey& key, DealCount ways, const Place& place,
                                 DealKey& kept) {
  const Settled settled = settle(key, *place.reach);
  if (settled.truth == Truth::no) return false;
  if (settled.truth == Truth::yes && !keepMet_) {
    hands_ += ways * place.metWays;
    return false;
  }
  work_ += kWork.dealState;
  kept = settled.kept;
  return true;
}

bool operator<(const DealKey& a, const DealKey& b) {
  if (a.taken != b.taken) return a.taken < b.taken;
  if (a.settled != b.settled) return a.settled < b.settled;
  return a.values < b.values;
}

// The states of a layer in the order of their keys, the same on every platform.
std::vector<std::pair<DealKey, DealCount>> inOrder(const DealLayer& layer) {
  std::vector<std::pair<DealKey, DealCount>> ordered;
  ordered.reserve(layer.size());
  for (const DealStates& row : layer.rows()) ordered.insert(ordered.end(), row.begin(), row.end());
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
  DealLayer open;
  open.reset(counter.rows(0));
  add(DealKey{}, 1, 0, open);
  if (keepMet_) layers_.push_back(inOrder(open));
  const bool counted = countOn(open, 0);
  if (keepMet_ && counted) {
    // The deals: the states that have dealt every stage whole.
    for (const auto& [key, ways] : layers_.back()) {
      const Share left = counter.leftOf(key, counter.pieces().size());
      if (std::all_of(left.begin(), left.end(), [](int n) { return n == 0; })) hands_ += ways;
    }
  }
  return {hands_, work_, !counted || work_ > budget_.work};
}

void DealConditionCounter::takeOn(const DealStates& row, std::size_t step, DealLayer& next) {
  if (row.empty()) return;
  const DealCounter& counter = *counter_;
  const StagedPiece& piece = counter.pieces()[step];
  work_ += kWork.dealExpansion * row.size();
  // Each share of the piece taken by each of the row's states, so that the states it makes go
  // into one row of next at a time. What the share makes of the cards taken, of the ways and
  // of each sum is the same for every state of the row.
  counter.forEachShare(
      step, counter.leftOf(row.begin()->first, step), [&](const Share& share, DealCount each) {
        DealKey shape = movedBy(counter, piece, DealKey{row.begin()->first.taken}, share);
        const std::array<std::int16_t, kMaxSums> gains = shape.values;
        counter.merge(shape, each, step + 1);
        const Place place = placeOf(shape, step + 1);
        // The states kept, a few at a time: their slots asked for first, then each added.
        std::array<std::pair<DealKey, DealCount>, 16> kept;
        std::array<std::uint32_t, 16> hashes;
        std::size_t held = 0;
        const auto addHeld = [&] {
          for (std::size_t i = 0; i < held; ++i) {
            next.at(place.row, kept[i].first, hashes[i]) += kept[i].second;
          }
          held = 0;
        };
        for (const auto& [key, ways] : row) {
          shape.settled = key.settled;
          for (std::size_t s = 0; s < kMaxSums; ++s) {
            shape.values[s] =
                static_cast<std::int16_t>(std::min(key.values[s] + gains[s], counter.cap(s)));
          }
          if (!keeps(shape, ways * each, place, kept[held].first)) continue;
          kept[held].second = ways * each;
          hashes[held] = DealStates::hashOf(kept[held].first);
          next.prefetch(place.row, hashes[held]);
          if (++held == kept.size()) addHeld();
        }
        addHeld();
      });
}

bool DealConditionCounter::countOn(DealLayer& open, std::size_t step) {
  const DealCounter& counter = *counter_;
  DealLayer next;
  // Every sum is whole after the last piece, so every condition is settled: open is empty
  // then, unless the states met are kept.
  for (; step < counter.pieces().size() && !open.empty(); ++step) {
    next.reset(counter.rows(step + 1));
    for (std::size_t row = 0; row < open.rows().size(); ++row) {
      if (work_ > budget_.work) return false;
      takeOn(open.rows()[row], step, next);
      open.release(row);
      // Past the memory of a count, the states made so far are counted on first, and with
      // them freed, the rest of open; never fewer than an eighth of the memory at once, so
      // that a step past many held states does not count on a row at a time. With each
      // state of every piece kept, the count is refused.
      const std::size_t room =
          budget_.dealStates - std::min(budget_.dealStates, held_ + open.size());
      if (next.size() > std::max(room, budget_.dealStates / 8)) {
        if (keepMet_) return false;
        held_ += open.size();
        const bool counted = countOn(next, step + 1);
        held_ -= open.size();
        if (!counted) return false;
        next.reset(counter.rows(step + 1));
      }
    }
    open.swap(next);
    if (keepMet_) layers_.push_back(inOrder(open));
  }
  return true;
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
    // The deals waiting for a state before that leads to each state after: the state's place
    // in waiting (plus 1) is that of its deals in lists.
    DealStates waiting;
    std::vector<std::vector<std::size_t>> lists;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const auto found = std::lower_bound(after.begin(), after.end(), at[i],
                                          [](const std::pair<DealKey, DealCount>& state,
                                             const DealKey& key) { return state.first < key; });
      assert(found != after.end() && found->first == at[i]);
      picks[i] = random.below(found->second);
      DealCount& place = waiting[at[i]];
      if (place == 0) {
        lists.emplace_back();
        place = lists.size();
      }
      lists[static_cast<std::size_t>(place - 1)].push_back(i);
    }
    std::size_t left = drawn.size();
    for (std::size_t state = 0; state < layers[step].size() && left > 0; ++state) {
      const DealKey& key = layers[step][state].first;
      const DealCount ways = layers[step][state].second;
      parts.forEachShare(step, parts.leftOf(key, step), [&](const Share& share, DealCount each) {
        const DealConditionCounter::Settled next =
            counter.settle(movedBy(parts, piece, key, share), step + 1);
        if (next.truth == Truth::no) return;
        const DealCount* place = waiting.find(next.kept);
        if (place == nullptr) return;
        std::vector<std::size_t>& deals = lists[static_cast<std::size_t>(*place - 1)];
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
