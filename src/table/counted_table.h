// One table of the command line counted, and its rows and tallies' rows as every format
// writes them: the part of the tables that the writers of the formats share.
#ifndef ZANBERG_TABLE_COUNTED_TABLE_H_
#define ZANBERG_TABLE_COUNTED_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/quotient.h"
#include "format/spread.h"
#include "odds/deal.h"
#include "odds/deck.h"
#include "odds/results.h"
#include "odds/samples.h"
#include "query/query.h"
#include "table/combinations.h"
#include "table/odds_table.h"

namespace zanberg::tables {

// A count in decimal digits.
inline std::string number(DealCount value) { return decimalDigits(value); }

// One table, counted: a deck, a hand (dealt in stages or not) and the hands of each row, the
// standard results' or the request's conditions', in their order.
struct Table {
  WholeDeck deck;
  const std::vector<NamedGroup>& groups;
  Deal deal;
  DealCount allHands = 0;
  std::vector<ExactResult> standard;            // without conditions
  std::vector<DealCount> conditions;            // with them
  std::vector<std::vector<DealCount>> tallies;  // the hands of each value of each tally
  // The first count that was too costly, when one was: the option of its condition (--given,
  // --when or --tally) and the place among that option's values; the table stops there.
  struct Costly {
    std::string_view option;
    std::size_t index = 0;
  };
  std::optional<Costly> tooCostly;
  // With a given (--given): the hands that meet it, of which each row's figures are.
  std::optional<DealCount> givenHands;

  // The hands drawn at random (--sample): each one's cards by part (deckParts), stage by stage;
  // nothing when drawing them would be too costly.
  std::vector<DealtCards> samples;

  // The hands that each row's figures are of: those that meet the given, or all.
  DealCount whole() const { return givenHands.value_or(allHands); }
};

// The table of a combination at a hand size, counted; it stops at the first condition too
// costly to count.
Table countTable(const TableRequest& request, const Combination& combination, const Deal& deal);

// The cards of a hand drawn at random, stage by stage, each named: a group by its name (a deck
// list's card by its own), the kinds' other cards by the kind's Japanese name.
std::vector<std::vector<std::string>> sampleCards(const Table& table, const DealtCards& cards);

// A row of a table as every format writes it: the result's id or the condition as the player
// wrote it, its hands, its percentage with 4 decimals, and its "once in" with 1, empty when it
// cannot occur. Every count is at most the deals of the largest hand, far below formatQuotient's
// 2^123.
struct Row {
  std::string id;
  const ExactResult* result = nullptr;  // a standard result's, for its name
  DealCount hands = 0;
  std::string percent;
  std::string onceIn;
};

// The rows of a table, in its order.
std::vector<Row> rowsOf(const TableRequest& request, const Table& table);

// The figures of one value of a tally: the value, its hands, and those of it or more, each
// hands' percentage and once-in figure as a row's.
struct TallyRow {
  int value = 0;
  DealCount hands = 0;
  DealCount atLeast = 0;
  std::string percent;
  std::string onceIn;
  std::string percentAtLeast;
  std::string onceInAtLeast;
};

// The rows of a tally (the hands of each of its values), and its mean over the hands of the
// whole (all hands, or those of the given) as an exact fraction in lowest terms ("5/4", or "2"
// for a whole number) and as a decimal of 4 places; each figure empty for a whole of none.
std::vector<TallyRow> tallyRows(const std::vector<DealCount>& tally, DealCount allHands);
std::string meanFraction(const std::vector<DealCount>& tally, DealCount allHands);
// The sum of a tally's values over every hand: the mean times the hands.
DealCount tallyTotal(const std::vector<DealCount>& tally);
std::string meanDecimal(const std::vector<DealCount>& tally, DealCount allHands);
// Its variance as an exact fraction in lowest terms, and its standard deviation as a decimal of
// 4 places; each empty for a whole of none.
Spread spreadOf(const std::vector<DealCount>& tally, DealCount allHands);

}  // namespace zanberg::tables

#endif  // ZANBERG_TABLE_COUNTED_TABLE_H_
