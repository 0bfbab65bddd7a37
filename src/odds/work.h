// The weights of the steps of a count, in about nanoseconds each (as CountBudget::work weighs
// them), in one table for the counting and the completions alike.
#ifndef ZANBERG_ODDS_WORK_H_
#define ZANBERG_ODDS_WORK_H_

#include <cstddef>
#include <cstdint>

namespace zanberg::counting {

// Fitted to the time of the costliest counts that bench/search.py finds, and of the slow ones
// it found once, at hands of 12 to 20: within a third either way.
struct WorkWeights {
  // A state's next piece worked out, and each of its nodes for each number of cards.
  std::uint64_t expansion = 60;
  std::uint64_t node = 1;
  // Each state that this makes: into a table that merges states, a small one or a large one
  // (of largeTable states or more, whose places lie far apart in memory), or into one that
  // does not.
  std::uint64_t mergedState = 80;
  std::uint64_t stateOfALargeTable = 150;
  std::size_t largeTable = std::size_t{1} << 14;
  std::uint64_t state = 30;
  // A state's count over the ways of the pieces left: the count, a node over a word of 64
  // ways, and a run of alike ways.
  std::uint64_t count = 80;
  std::uint64_t word = 1;
  std::uint64_t run = 5;
  // A deal in stages (deals.cc): a state's next piece, each share of it settled, each node of
  // that, and the state that it keeps, into a table of states of many more fields than a
  // hand's.
  std::uint64_t dealExpansion = 27;
  std::uint64_t share = 18;
  std::uint64_t shareNode = 1;
  std::uint64_t dealState = 27;
};
inline constexpr WorkWeights kWork;

}  // namespace zanberg::counting

#endif  // ZANBERG_ODDS_WORK_H_
