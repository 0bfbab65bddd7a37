// The hands of the deck that meet a condition as the player writes it, for the tests of the
// parser and of the counting.
#ifndef ZANBERG_TESTS_CONDITION_COUNTS_H_
#define ZANBERG_TESTS_CONDITION_COUNTS_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "odds/counting.h"
#include "odds/deck.h"
#include "query/query.h"

namespace zanberg::testing {

// Whether value stands in relation to count, written out apart from the counting.
inline bool meets(int value, Relation relation, int count) {
  switch (relation) {
    case Relation::atLeast:
      return value >= count;
    case Relation::atMost:
      return value <= count;
    case Relation::equal:
      return value == count;
    case Relation::notEqual:
      return value != count;
    case Relation::greater:
      return value > count;
    case Relation::less:
      return value < count;
  }
  return false;
}

// The groups of the examples: 3 copies of a starter among the low-level monsters, 2 of a
// searcher among the spells.
inline std::vector<NamedGroup> starterAndSearcher() {
  return {{"A", {3, CardKind::lowLevel}}, {"B", {2, CardKind::spells}}};
}

inline std::uint64_t count(const std::string& text, const WholeDeck& deck, int hand,
                           const std::vector<NamedGroup>& groups = starterAndSearcher()) {
  NamedCondition condition;
  const std::optional<ValueFault> fault = parseCondition(text, groups, condition);
  EXPECT_FALSE(fault) << fault->line.english;
  if (fault) return 0;
  return countHands(deckParts(deck, cardGroups(groups)), condition.condition, hand).hands;
}

}  // namespace zanberg::testing

#endif  // ZANBERG_TESTS_CONDITION_COUNTS_H_
