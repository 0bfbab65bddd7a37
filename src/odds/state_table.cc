/*
 * Adds a state to the table, either as it comes or, when the table merges, by probing a power of
 * two of places from its hash until its key or an empty place turns up.
 */
#include "odds/state_table.h"

#include <algorithm>

namespace zanberg::counting {

void StateTable::add(const State& state) {
  if (!merges_) {
    states_.push_back(state);
    return;
  }
  // Counting the state to come keeps half of the places or more empty, so both probes below end:
  // with 64 places, the 33rd state doubles them.
  if (2 * (states_.size() + 1) > places_.size()) {
    // Twice the places, each state put again where its hash leads.
    places_.assign(std::max<std::size_t>(64, 2 * places_.size()), kNoPlace);
    for (std::size_t i = 0; i < states_.size(); ++i) {
      std::size_t at = states_[i].key.hash() & (places_.size() - 1);
      while (places_[at] != kNoPlace) at = (at + 1) & (places_.size() - 1);
      places_[at] = static_cast<std::uint32_t>(i);
    }
  }
  for (std::size_t at = state.key.hash() & (places_.size() - 1);;
       at = (at + 1) & (places_.size() - 1)) {
    std::uint32_t& place = places_[at];
    if (place == kNoPlace) {
      place = static_cast<std::uint32_t>(states_.size());
      states_.push_back(state);
      return;
    }
    if (states_[place].key == state.key) {
      states_[place].ways += state.ways;
      return;
    }
  }
}

}  // namespace zanberg::counting
