// What a state of the count keeps, and the table that makes the states of one key one: the
// compression of the count. A state's key is all that the rest of the count depends on (the
// settled nodes that still matter, the open sums' values, the cards taken), so two states of
// one key grow the same hands, and their ways add up.
#ifndef ZANBERG_ODDS_STATE_TABLE_H_
#define ZANBERG_ODDS_STATE_TABLE_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "odds/pieces.h"

namespace zanberg::counting {

// For each 8 bits, 8 bytes: 0xFF where the bit is set, in the order of the bytes in memory.
constexpr std::array<std::uint64_t, 256> makeByteMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (std::size_t bits = 0; bits < 256; ++bits) {
    for (std::size_t i = 0; i < 8; ++i) {
      if ((bits >> i & 1) == 0) continue;
      const std::size_t byte = std::endian::native == std::endian::little ? i : 7 - i;
      masks[bits] |= std::uint64_t{0xFF} << (8 * byte);
    }
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kByteMasks = makeByteMasks();

// A state of the count: the nodes whose truth is settled and still matters, with their truth;
// the value of each sum that still matters (0 for the others); the cards taken so far. Every
// byte of it is a field, so that it is compared and hashed whole.
struct Key {
  static constexpr std::size_t kWords = (kMaxSums + 1 + 7) / 8;  // the sums, then the cards taken
  std::uint64_t settled = 0;  // two bits a node: settled, then true
  std::array<std::int8_t, 8 * kWords> fields{};

  int taken() const { return fields[kMaxSums]; }
  void take(int cards) { fields[kMaxSums] = static_cast<std::int8_t>(taken() + cards); }
  int sum(std::size_t s) const { return fields[s]; }
  void add(std::size_t s, int gain) { fields[s] = static_cast<std::int8_t>(fields[s] + gain); }
  // Keeps the sums of the bits of kept and sets the others to 0, 8 at a time.
  void keepSums(std::uint32_t kept) {
    std::array<std::uint64_t, kWords> words;
    std::memcpy(words.data(), fields.data(), sizeof words);
    for (std::size_t w = 0; w < kWords; ++w) {
      const std::uint64_t mask = kByteMasks[kept >> (8 * w) & 0xFF];
      words[w] &= (8 * w + 8 > kMaxSums) ? mask | kTakenMask : mask;
    }
    std::memcpy(fields.data(), words.data(), sizeof words);
  }
  bool operator==(const Key&) const = default;
  std::size_t hash() const {
    std::array<std::uint64_t, kWords> words;
    std::memcpy(words.data(), fields.data(), sizeof words);
    // Each word folded in, then the high bits spread to the low ones (MurmurHash3's finalizer).
    // A product's low bits depend on the factors' low bits alone, and the finalizer below
    // brings down no more than bits 0 to 52: the top byte of each word is folded down before
    // the next, so that every byte of the key (the eighth sum of a word too) reaches the low
    // bits that choose its place. Without it, keys that differ in that byte alone all fall
    // on one run of places.
    std::uint64_t mixed = settled;
    for (const std::uint64_t word : words) {
      mixed = (mixed ^ word) * 0x9E3779B97F4A7C15u;
      mixed ^= mixed >> 56;
    }
    mixed ^= mixed >> 33;
    mixed *= 0xFF51AFD7ED558CCDu;
    mixed ^= mixed >> 33;
    return static_cast<std::size_t>(mixed);
  }

 private:
  // The byte of the cards taken, in the last word.
  static constexpr std::uint64_t kTakenMask = kByteMasks[1u << (kMaxSums % 8)];
};
// A sum's value lies within the gains of a whole hand's cards of 0.
static_assert(kMaxHandCards * kMaxGain <= 127, "a byte holds each sum's value");
// The low bit of each node's two in Key::settled.
constexpr std::uint64_t kEveryOtherBit = 0x5555555555555555u;

// Goes through the nodes of formula in order, as a state of key works them out: settled(i,
// truth) for a settled node that the key keeps, which stands for the nodes below it, passed
// over (the settled nodes' subtrees are apart, in the order of the nodes); unsettled(i, node)
// for each other node, after its operands.
template <typename Settled, typename Unsettled>
void walkNodes(const Formula& formula, const Key& key, Settled settled, Unsettled unsettled) {
  std::uint64_t settledNodes = (key.settled | key.settled >> 1) & kEveryOtherBit;
  const std::size_t size = formula.size;
  std::size_t next = settledNodes == 0 ? size : std::countr_zero(settledNodes) / 2;
  for (std::size_t i = 0; i < size; ++i) {
    if (i == formula.subtreeStart[next]) {
      i = next;
      settled(i, (key.settled >> (2 * i + 1) & 1) != 0);
      settledNodes &= settledNodes - 1;
      next = settledNodes == 0 ? size : std::countr_zero(settledNodes) / 2;
    } else {
      unsettled(i, formula.nodes[i]);
    }
  }
}

struct State {
  Key key;
  std::uint64_t ways = 0;
};
constexpr std::uint32_t kNoPlace = 0xFFFFFFFF;
constexpr std::size_t kKeptPlaces = 256;

// States, those of one key made one as they are added: open addressing by a hash of the key,
// into the places of states.
class StateTable {
 public:
  // A table that merges nothing takes states that cannot meet, such as the states that one
  // state makes with each number of a piece's cards (each has taken a number of its own).
  explicit StateTable(bool merges = true) : merges_(merges) {}

  bool merges() const { return merges_; }
  const std::vector<State>& states() const { return states_; }
  // Empty; a small table keeps its places, so that the many small tables of the count depth
  // first are not made again for each state.
  void clear() {
    states_.clear();
    if (places_.size() <= kKeptPlaces) {
      std::fill(places_.begin(), places_.end(), kNoPlace);
    } else {
      places_.clear();
    }
  }
  void add(const State& state);
  // Gives the states to open, which is left empty.
  void moveInto(std::vector<State>& open) {
    open.swap(states_);
    clear();
  }

 private:
  bool merges_;
  std::vector<State> states_;
  std::vector<std::uint32_t> places_;
};

}  // namespace zanberg::counting

#endif  // ZANBERG_ODDS_STATE_TABLE_H_
