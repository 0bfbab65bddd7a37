#include "odds/completions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>

#include "odds/choose.h"
#include "odds/work.h"

namespace zanberg::counting {

namespace {

constexpr std::size_t kBits = 64;
// The words that a run of kMaxWaysOfAState ways spans, wherever it starts.
constexpr std::size_t kRunWords = kMaxWaysOfAState / kBits + 1;

// The ways to take the pieces' cards told apart by how many of each, by their number of cards
// up to handSize (the coefficients of the product of (1 + x + ... + x^size)), each at most
// kMaxWays + 1.
std::vector<std::size_t> waysByCards(std::span<const Piece> pieces, int handSize) {
  const auto hand = static_cast<std::size_t>(handSize);
  std::vector<std::size_t> ways(hand + 1, 0);
  ways[0] = 1;
  for (const Piece& piece : pieces) {
    std::vector<std::size_t> more(hand + 1, 0);
    for (std::size_t t = 0; t <= hand; ++t) {
      for (std::size_t k = 0; k <= t && k <= static_cast<std::size_t>(piece.size); ++k) {
        more[t] = std::min(more[t] + ways[t - k], Completions::kMaxWays + 1);
      }
    }
    ways.swap(more);
  }
  return ways;
}

// The bits set in a word. On an x86 processor that may lack POPCNT, std::popcount is a call.
std::size_t bitsSet(std::uint64_t word) {
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__POPCNT__)
  word -= (word >> 1) & 0x5555555555555555u;
  word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::size_t>((word * 0x0101010101010101u) >> 56);
#else
  return static_cast<std::size_t>(std::popcount(word));
#endif
}

}  // namespace

bool Completions::few(std::span<const Piece> pieces, int rest, std::size_t sums, int handSize,
                      std::size_t ofAState) {
  assert(ofAState <= kMaxWaysOfAState);
  const std::vector<std::size_t> ways = waysByCards(pieces, handSize);
  std::size_t all = 0;
  for (const std::size_t w : ways) all = std::min(all + w, kMaxWays + 1);
  if (all > kMaxWays) return false;
  // The values of each sum's gain lie within those of each piece's added up.
  std::size_t words = 0;
  for (std::size_t s = 0; s < sums; ++s) {
    int values = 1;
    for (const Piece& piece : pieces) {
      int least = 0;
      int greatest = 0;
      for (int k = 1; k <= piece.size && k <= handSize; ++k) {
        least = std::min(least, piece.gain(s, k));
        greatest = std::max(greatest, piece.gain(s, k));
      }
      values += greatest - least;
    }
    words += static_cast<std::size_t>(values) * ((all + kBits - 1) / kBits);
  }
  if (words > kMaxWords) return false;
  for (std::size_t left = 0; left < ways.size(); ++left) {
    std::size_t run = 0;
    const std::size_t from =
        left > static_cast<std::size_t>(rest) ? left - static_cast<std::size_t>(rest) : 0;
    for (std::size_t t = from; t <= left; ++t) run += ways[t];
    if (run > ofAState) return false;
  }
  return true;
}

Completions::Completions(std::span<const Piece> pieces, int rest, std::size_t sums, int handSize)
    : handSize_(handSize), rest_(rest) {
  assert(few(pieces, rest, sums, handSize, kMaxWaysOfAState));
  const auto hand = static_cast<std::size_t>(handSize);
  // Every way, depth first: how many cards of each piece, in all at most the hand.
  struct Way {
    int cards = 0;
    std::uint64_t ways = 1;
    std::array<std::int16_t, kMaxSums> gains{};
  };
  std::vector<Way> listed;
  std::vector<Way> path(pieces.size() + 1);
  const auto list = [&](auto& self, std::size_t p) -> void {
    if (p == pieces.size()) {
      listed.push_back(path[p]);
      return;
    }
    const Piece& piece = pieces[p];
    for (int k = 0; k <= piece.size && path[p].cards + k <= handSize; ++k) {
      Way& next = path[p + 1];
      next.cards = path[p].cards + k;
      next.ways = path[p].ways * exactChoose(piece.size, k);
      for (std::size_t s = 0; s < sums; ++s) {
        next.gains[s] = static_cast<std::int16_t>(path[p].gains[s] + piece.gain(s, k));
      }
      self(self, p + 1);
    }
  };
  list(list, 0);
  // By cards, and of as many cards by their ways: the ways of as many cards and ways are one
  // run, counted by one popcount (the binomials of a few small pieces take few values). A
  // counting sort, by the cards and the place of the ways among their few values.
  std::vector<std::uint64_t> values;
  std::vector<std::size_t> place(listed.size());
  for (std::size_t j = 0; j < listed.size(); ++j) {
    const auto found = std::find(values.begin(), values.end(), listed[j].ways);
    place[j] = static_cast<std::size_t>(found - values.begin());
    if (found == values.end()) values.push_back(listed[j].ways);
  }
  std::vector<std::size_t> from((hand + 1) * values.size() + 1, 0);
  const auto key = [&](std::size_t j) {
    return static_cast<std::size_t>(listed[j].cards) * values.size() + place[j];
  };
  for (std::size_t j = 0; j < listed.size(); ++j) ++from[key(j) + 1];
  for (std::size_t k = 1; k < from.size(); ++k) from[k] += from[k - 1];
  std::vector<Way> sorted(listed.size());
  for (std::size_t j = 0; j < listed.size(); ++j) sorted[from[key(j)]++] = listed[j];
  listed.swap(sorted);

  start_.assign(hand + 2, listed.size());
  for (std::size_t j = listed.size(); j-- > 0;)
    start_[static_cast<std::size_t>(listed[j].cards)] = j;
  for (std::size_t t = hand + 1; t-- > 0;) start_[t] = std::min(start_[t], start_[t + 1]);
  words_ = (listed.size() + kBits - 1) / kBits;
  for (std::size_t j = 0; j < listed.size(); ++j) {
    if (j == 0 || listed[j].cards != listed[j - 1].cards || listed[j].ways != listed[j - 1].ways) {
      alike_.push_back({j, listed[j].cards, listed[j].ways});
    }
  }
  alike_.push_back({listed.size(), handSize + 1, 0});
  for (std::size_t n = 0; n <= hand; ++n)
    restWays_.push_back(exactChoose(rest, static_cast<int>(n)));

  leastGain_.assign(sums, 0);
  greatestGain_.assign(sums, 0);
  atMost_.resize(sums);
  for (std::size_t s = 0; s < sums; ++s) {
    const auto [least, greatest] =
        std::minmax_element(listed.begin(), listed.end(),
                            [s](const Way& a, const Way& b) { return a.gains[s] < b.gains[s]; });
    leastGain_[s] = least->gains[s];
    greatestGain_[s] = greatest->gains[s];
    // Row r: the ways of a gain up to least - 1 + r; row 0 holds none.
    const int span = greatestGain_[s] - leastGain_[s] + 1;
    const auto values = static_cast<std::size_t>(span);
    std::vector<std::uint64_t>& bits = atMost_[s];
    bits.assign((values + 1) * words_, 0);
    for (std::size_t j = 0; j < listed.size(); ++j) {
      const int above = listed[j].gains[s] - leastGain_[s] + 1;
      const auto row = static_cast<std::size_t>(above);
      bits[row * words_ + j / kBits] |= std::uint64_t{1} << (j % kBits);
    }
    for (std::size_t row = 2; row <= values; ++row) {
      for (std::size_t w = 0; w < words_; ++w)
        bits[row * words_ + w] |= bits[(row - 1) * words_ + w];
    }
  }
}

const std::uint64_t* Completions::atMost(std::size_t s, int value) const {
  const int row = std::clamp(value - leastGain_[s] + 1, 0, greatestGain_[s] - leastGain_[s] + 1);
  return atMost_[s].data() + static_cast<std::size_t>(row) * words_;
}

std::uint64_t Completions::count(const State& state, const Formula& formula,
                                 std::uint64_t& work) const {
  const int left = handSize_ - state.key.taken();
  assert(left >= 0 && left <= handSize_);
  // The ways that leave the rest of the hand to the cards of no piece: a run of them.
  const std::size_t first = start_[static_cast<std::size_t>(std::max(0, left - rest_))];
  const std::size_t last = start_[static_cast<std::size_t>(left) + 1];
  work += kWork.count;
  if (first == last) return 0;
  const std::size_t w0 = first / kBits;
  const std::size_t words = (last - 1) / kBits + 1 - w0;
  assert(words <= kRunWords);
  work += kWork.word * formula.size * words;

  // For each node, the ways of the run for which it holds; a settled node stands for its
  // subtree, as in the states.
  std::array<std::array<std::uint64_t, kRunWords>, kMaxNodes> holds;
  const auto settled = [&](std::size_t i, bool isTrue) {
    std::fill_n(holds[i].begin(), words, isTrue ? ~std::uint64_t{0} : 0);
  };
  const auto unsettled = [&](std::size_t i, const FormulaNode& node) {
    const auto a = static_cast<std::size_t>(node.first);
    const auto b = static_cast<std::size_t>(node.second);
    switch (node.op) {
      case Op::conjunction:
        for (std::size_t w = 0; w < words; ++w) holds[i][w] = holds[a][w] & holds[b][w];
        break;
      case Op::disjunction:
        for (std::size_t w = 0; w < words; ++w) holds[i][w] = holds[a][w] | holds[b][w];
        break;
      case Op::compare:
      case Op::negation: {
        // The gains that bring the sum from its value into the comparison's values.
        const int value = state.key.sum(node.sum);
        const int low = node.met.low - value;
        const int high = node.met.high - value;
        const std::uint64_t outside = node.met.outside ? ~std::uint64_t{0} : 0;
        const std::uint64_t* upTo = atMost(node.sum, high) + w0;
        const std::uint64_t* below = atMost(node.sum, low - 1) + w0;
        for (std::size_t w = 0; w < words; ++w) holds[i][w] = (upTo[w] & ~below[w]) ^ outside;
        break;
      }
    }
  };
  walkNodes(formula, state.key, settled, unsettled);

  // The ways of the run where the condition holds, by runs of alike ways.
  const std::array<std::uint64_t, kRunWords>& root = holds[formula.size - 1];
  const auto held = [&](std::size_t from, std::size_t to) {
    std::size_t bits = 0;
    for (std::size_t w = from / kBits; w * kBits < to; ++w) {
      std::uint64_t word = root[w - w0];
      const std::size_t base = w * kBits;
      if (base < from) word &= ~std::uint64_t{0} << (from - base);
      if (base + kBits > to) word &= ~std::uint64_t{0} >> (base + kBits - to);
      bits += bitsSet(word);
    }
    return bits;
  };
  std::uint64_t hands = 0;
  auto run = std::lower_bound(alike_.begin(), alike_.end(), first,
                              [](const Alike& alike, std::size_t j) { return alike.first < j; });
  for (; run->first < last; ++run) {
    work += kWork.run;
    const std::size_t bits = held(run->first, (run + 1)->first);
    hands += bits * run->ways * restWays_[static_cast<std::size_t>(left - run->cards)];
  }
  return hands * state.ways;
}

}  // namespace zanberg::counting
