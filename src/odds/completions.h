// The end of a count with many states and few pieces left: every way to take the pieces left
// is listed once, and for each state the condition is worked out over 64 of those ways at a
// time, as bits, so that the rest of its hands are counted without a state more.
#ifndef ZANBERG_ODDS_COMPLETIONS_H_
#define ZANBERG_ODDS_COMPLETIONS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "odds/pieces.h"
#include "odds/state_table.h"

namespace zanberg::counting {

class Completions {
 public:
  // The most ways to take the pieces left (how many of each, up to a whole hand), and the
  // most words of their bits for each sum and each of its values (16 MiB).
  static constexpr std::size_t kMaxWays = std::size_t{1} << 16;
  static constexpr std::size_t kMaxWords = std::size_t{1} << 21;

  // Whether the ways to take pieces, with rest cards of no piece, are at most kMaxWays in
  // kMaxWords, and at most ofAState (up to kMaxWaysOfAState) of them serve one state: those
  // that leave the rest of its hand to the cards of no piece.
  static bool few(std::span<const Piece> pieces, int rest, std::size_t sums, int handSize,
                  std::size_t ofAState);

  // The ways to take pieces (few), for a count of sums sums over a hand of handSize cards.
  Completions(std::span<const Piece> pieces, int rest, std::size_t sums, int handSize);

  // The hands that state grows into as it takes the pieces and then the rest of its hand out
  // of the cards of no piece, its ways included, where formula holds; adds the work that this
  // took to work (as CountBudget::work weighs it).
  std::uint64_t count(const State& state, const Formula& formula, std::uint64_t& work) const;

 private:
  // The bits of the ways whose gain to sum s is at most value, words_ words: none below the
  // least gain, all from the greatest up.
  const std::uint64_t* atMost(std::size_t s, int value) const;

  int handSize_;
  int rest_;
  std::size_t words_ = 0;  // of a bit for each way
  // The ways in the order of their cards: those of t cards from start_[t]. Runs of them alike
  // in their number of cards and their ways to take the pieces' cards, each from its first;
  // the last run stands past the ways.
  std::vector<std::size_t> start_;
  struct Alike {
    std::size_t first;
    int cards;
    std::uint64_t ways;
  };
  std::vector<Alike> alike_;
  std::vector<std::uint64_t> restWays_;  // the ways to take n cards of no piece, by n
  // For each sum, its least and greatest gain, and the bits of the ways of a gain below the
  // least, then of at most each gain from the least up.
  std::vector<int> leastGain_;
  std::vector<int> greatestGain_;
  std::vector<std::vector<std::uint64_t>> atMost_;
};

}  // namespace zanberg::counting

#endif  // ZANBERG_ODDS_COMPLETIONS_H_
