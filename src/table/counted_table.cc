#include "table/counted_table.h"

#include <numeric>
#include <utility>

#include "format/quotient.h"
#include "odds/counting.h"
#include "odds/hands.h"
#include "odds/tally.h"
#include "table/result_names.h"

namespace zanberg::tables {

namespace {

std::string percentOf(std::uint64_t hands, std::uint64_t allHands) {
  return formatQuotient(hands * 100, allHands, 4);
}

std::string onceInOf(std::uint64_t hands, std::uint64_t allHands) {
  return hands == 0 ? std::string() : formatQuotient(allHands, hands, 1);
}

std::string splitId(HandForm split) {
  return std::to_string(split.monsters) + "-" + std::to_string(split.spells) + "-" +
         std::to_string(split.traps);
}

Row makeRow(std::string id, const ExactResult* result, std::uint64_t hands,
            std::uint64_t allHands) {
  return {std::move(id), result, hands, formatQuotient(hands * 100, allHands, 4),
          hands == 0 ? std::string() : formatQuotient(allHands, hands, 1)};
}

}  // namespace

Table countTable(const TableRequest& request, const Combination& combination, int handSize) {
  const WholeDeck& deck = combination.deck;
  Table table{deck, combination.groups, handSize, exactChoose(deck.size(), handSize), {}, {},
              {},   std::nullopt};
  if (!request.byConditions()) {
    table.standard = exactResults(deck, handSize);
    return table;
  }
  const std::vector<int> parts = deckParts(deck, cardGroups(combination.groups));
  for (const NamedCondition& condition : request.conditions) {
    CountBudget budget;
    budget.work = request.maxWork;
    const HandCount counted = countHands(parts, condition.condition, handSize, budget);
    if (counted.tooCostly) {
      table.tooCostly = table.conditions.size();
      return table;
    }
    table.conditions.push_back(counted.hands);
  }
  for (const NamedTally& tally : request.tallies) {
    table.tallies.push_back(tallyHands(parts, tally.sum, handSize));
  }
  return table;
}

std::vector<TallyRow> tallyRows(const std::vector<std::uint64_t>& tally, std::uint64_t allHands) {
  std::vector<TallyRow> rows(tally.size());
  std::uint64_t atLeast = 0;
  for (std::size_t value = tally.size(); value-- > 0;) {
    atLeast += tally[value];
    rows[value] = {static_cast<int>(value),
                   tally[value],
                   atLeast,
                   percentOf(tally[value], allHands),
                   onceInOf(tally[value], allHands),
                   percentOf(atLeast, allHands),
                   onceInOf(atLeast, allHands)};
  }
  return rows;
}

// A tally's mean as an exact fraction in lowest terms ("5/4", or "2" for a whole number), and
// as a decimal of 4 places.
std::string meanFraction(const std::vector<std::uint64_t>& tally, std::uint64_t allHands) {
  const std::uint64_t total = tallyTotal(tally);
  const std::uint64_t divisor = std::gcd(total, allHands);
  const std::uint64_t below = allHands / divisor;
  return number(total / divisor) + (below == 1 ? "" : "/" + number(below));
}

std::string meanDecimal(const std::vector<std::uint64_t>& tally, std::uint64_t allHands) {
  return formatQuotient(tallyTotal(tally), allHands, 4);
}

// The rows of a table, in its order.
std::vector<Row> rowsOf(const TableRequest& request, const Table& table) {
  std::vector<Row> rows;
  for (std::size_t i = 0; i < table.conditions.size(); ++i) {
    rows.push_back(
        makeRow(request.conditions[i].text, nullptr, table.conditions[i], table.allHands));
  }
  for (const ExactResult& result : table.standard) {
    std::string id =
        result.summary ? std::string(summaryName(*result.summary).id) : splitId(result.split);
    rows.push_back(makeRow(std::move(id), &result, result.hands, table.allHands));
  }
  return rows;
}

// The sum of a tally's values over every hand: the mean times the hands.
std::uint64_t tallyTotal(const std::vector<std::uint64_t>& tally) {
  std::uint64_t total = 0;
  for (std::size_t value = 0; value < tally.size(); ++value) total += value * tally[value];
  return total;
}

}  // namespace zanberg::tables
