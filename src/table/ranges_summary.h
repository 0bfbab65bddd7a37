// The summary that ends the text of a run with ranges: for each condition, summary result or
// tally, a table of its figure for each combination and hand size.
#ifndef ZANBERG_TABLE_RANGES_SUMMARY_H_
#define ZANBERG_TABLE_RANGES_SUMMARY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "odds/deck.h"
#include "table/combinations.h"
#include "table/counted_table.h"
#include "table/odds_table.h"
#include "text/text.h"

namespace zanberg::tables {

// The figures of a run with ranges, gathered for its summary: for each combination that is a
// deck, its deck and its groups' counts, and for each hand size the hands of each row of the
// summary (the conditions, or the summary results) and the hands in all.
class ChoiceSummary {
 public:
  explicit ChoiceSummary(const TableRequest& request);

  // A combination that is a deck, then each of its tables, in the order written.
  void addCombination(const Combination& combination);
  void addTable(const Table& table);

  // One table for each row, a blank line before each: the percentage of each condition or
  // summary result, then the mean of each tally; of each condition, the highest percentage at
  // each hand is marked.
  void append(text::Encoding encoding, std::string& out) const;

  // The combinations of the highest percentage of each condition at each hand (all of them,
  // when several share it), as the last element of JSON's array or line of JSON Lines:
  // {"best": [{"condition": ..., "hand": ..., "percent": ..., "combinations": [...]}]}; and as
  // CSV, a header and a row for each such combination after the tables' rows.
  std::string json() const;
  std::string csv(text::Encoding encoding) const;

 private:
  // The combinations of the highest percentage of a condition at a hand; none when no
  // combination has a figure.
  std::vector<std::size_t> best(std::size_t row, std::size_t hand) const;
  std::string groupsText(std::size_t combination) const;

  const TableRequest& request_;
  std::vector<std::size_t> rangedGroups_;  // the groups with a range, each a column
  bool deckColumn_ = true;                 // whether the deck has a column
  std::vector<WholeDeck> decks_;
  std::vector<int> groupCounts_;     // for each combination, the ranged groups' counts
  std::vector<DealCount> allHands_;  // the whole, for each combination and hand
  std::vector<DealCount> hands_;     // for each combination, hand and row
  std::vector<DealCount> totals_;    // for each combination, hand and tally
};

}  // namespace zanberg::tables

#endif  // ZANBERG_TABLE_RANGES_SUMMARY_H_
