/*
 * Counts the deals of one deck with its groups, and turns the counts into rows, percentages and
 * means. countTable splits the deck into parts, draws the samples, then either takes the standard
 * results or counts the given, the conditions and the tallies in that order. A count that proves
 * too costly ends the work at once: the table comes back with tooCostly set and only the figures
 * finished before it. The other functions read a finished table or tally and change nothing.
 */
#include "table/counted_table.h"

#include <numeric>
#include <optional>
#include <utility>

#include "format/quotient.h"
#include "odds/counting.h"
#include "odds/hands.h"
#include "odds/tally.h"
#include "query/kinds.h"
#include "table/result_names.h"

namespace zanberg::tables {

namespace {

// Euclid's steps: 10 and 8 become 8 and 2, then 2 and 0, so the divisor is 2. For a of 0 it is b,
// which lets a mean of 0 come out as a whole number.
DealCount greatestDivisor(DealCount a, DealCount b) {
  while (b != 0) a = std::exchange(b, a % b);
  return a;
}

// A figure of hands of the whole, empty when the whole is none (a given that no hand meets).
std::string percentOf(DealCount hands, DealCount whole) {
  // Multiplying by 100 before the division keeps the numerator a whole number, so nothing is
  // rounded until the text is made.
  return whole == 0 ? std::string() : formatQuotient(hands * 100, whole, 4);
}

// Empty when no hand qualifies, since hands is the divisor here.
std::string onceInOf(DealCount hands, DealCount allHands) {
  return hands == 0 ? std::string() : formatQuotient(allHands, hands, 1);
}

std::string splitId(HandForm split) {
  return std::to_string(split.monsters) + "-" + std::to_string(split.spells) + "-" +
         std::to_string(split.traps);
}

Row makeRow(std::string id, const ExactResult* result, DealCount hands, DealCount whole) {
  return {std::move(id), result, hands, percentOf(hands, whole), onceInOf(hands, whole)};
}

}  // namespace

Table countTable(const TableRequest& request, const Combination& combination, const Deal& deal) {
  const WholeDeck& deck = combination.deck;
  Table table{deck,         combination.groups, deal, dealWays(deck.size(), deal), {}, {}, {},
              std::nullopt, std::nullopt,       {}};
  const std::vector<int> parts = deckParts(deck, cardGroups(combination.groups));
  // This one budget goes to the sampling and to each countDeals; tallyDeals takes none.
  CountBudget budget;
  budget.work = request.maxWork;
  if (request.samples > 0) {
    // Among the hands that meet the first condition, and the given when there is one, as the
    // figures are.
    SplitMix64 random(request.seed);
    // Later conditions do not narrow the sample. With neither a condition nor a given, met stays
    // empty and sampleDeals gets a null pointer.
    std::optional<Condition> met;
    if (!request.conditions.empty()) met = request.conditions[0].condition;
    if (request.given) {
      met = met ? Condition::conjunction(request.given->condition, *met) : request.given->condition;
    }
    std::optional<std::vector<DealtCards>> drawn =
        sampleDeals(parts, met ? &*met : nullptr, deal, request.samples, random, budget);
    if (!drawn) {
      table.tooCostly = Table::Costly{"--sample", 0};
      return table;
    }
    table.samples = std::move(*drawn);
  }
  if (!request.byConditions()) {
    table.standard = exactResults(deck, deal.cards());
    return table;
  }
  // The hands of a condition, among those of the given when there is one; nothing when too
  // costly, which the table then names.
  const auto count = [&](const Condition& condition, std::string_view option,
                         std::size_t index) -> std::optional<DealCount> {
    const Condition counted =
        request.given ? Condition::conjunction(request.given->condition, condition) : condition;
    const DealtCount hands = countDeals(parts, counted, deal, budget);
    if (!hands.tooCostly) return hands.hands;
    // The index tells which of several --when or --tally options was too costly; the caller then
    // returns the table at once.
    table.tooCostly = Table::Costly{option, index};
    return std::nullopt;
  };
  if (request.given) {
    const DealtCount given = countDeals(parts, request.given->condition, deal, budget);
    if (given.tooCostly) {
      table.tooCostly = Table::Costly{"--given", 0};
      return table;
    }
    table.givenHands = given.hands;
  }
  for (std::size_t i = 0; i < request.conditions.size(); ++i) {
    const std::optional<DealCount> hands = count(request.conditions[i].condition, "--when", i);
    if (!hands) return table;
    // Counts are stored in the order of the request, so the same index finds a count and its
    // condition's text.
    table.conditions.push_back(*hands);
  }
  // A tally's index is the sum's value: values[2] holds the hands whose sum is 2. Without a given
  // these counts stand as they are.
  for (std::size_t i = 0; i < request.tallies.size(); ++i) {
    std::vector<DealCount> values = tallyDeals(parts, request.tallies[i].sum, deal);
    // Among the hands of the given: the hands of each value that meet it.
    for (std::size_t value = 0; request.given && value < values.size(); ++value) {
      // A value that no hand reaches cannot gain hands under the given, so the count is spared.
      if (values[value] == 0) continue;
      const std::optional<DealCount> hands = count(
          Condition::compare(request.tallies[i].sum, Relation::equal, static_cast<int>(value)),
          "--tally", i);
      if (!hands) return table;
      values[value] = *hands;
    }
    // Added only once each of its values is recounted, so a tally broken off midway never mixes
    // hands of the given with hands of the whole.
    table.tallies.push_back(std::move(values));
  }
  return table;
}

std::vector<TallyRow> tallyRows(const std::vector<DealCount>& tally, DealCount allHands) {
  std::vector<TallyRow> rows(tally.size());
  DealCount atLeast = 0;
  // Going from the highest value down lets one running sum serve as "at least": the tally 2, 5, 3
  // gives 3, then 8, then 10. The rows still end up in rising order, as each is placed by its
  // value.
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
std::string meanFraction(const std::vector<DealCount>& tally, DealCount allHands) {
  if (allHands == 0) return {};
  // For the tally 1, 4, 3 of 8 hands the total is 4 + 6 = 10, the divisor 2, and the text "5/4".
  // allHands has to be the number of hands that the tally covers, thus those of the given when
  // there is one.
  const DealCount total = tallyTotal(tally);
  const DealCount divisor = greatestDivisor(total, allHands);
  const DealCount below = allHands / divisor;
  std::string mean = number(total / divisor);
  if (below != 1) {
    mean += '/';
    mean += number(below);
  }
  return mean;
}

std::string meanDecimal(const std::vector<DealCount>& tally, DealCount allHands) {
  if (allHands == 0) return {};
  return formatQuotient(tallyTotal(tally), allHands, 4);
}

Spread spreadOf(const std::vector<DealCount>& tally, DealCount allHands) {
  if (allHands == 0) return {};
  // The qualified name is needed to reach the outer namespace's function, which this one of the
  // same name hides.
  return zanberg::spreadOf(tally);
}

std::vector<std::vector<std::string>> sampleCards(const Table& table, const DealtCards& cards) {
  std::vector<std::vector<std::string>> stages(static_cast<std::size_t>(table.deal.stageCount()));
  // The groups first, then the kinds' other cards.
  std::vector<std::size_t> order;
  // Parts below kCardKinds are the kinds' own, and part kCardKinds + g belongs to table.groups[g].
  for (std::size_t part = kCardKinds; part < cards.size(); ++part) order.push_back(part);
  for (std::size_t part = 0; part < kCardKinds; ++part) order.push_back(part);
  for (std::size_t stage = 0; stage < stages.size(); ++stage) {
    for (const std::size_t part : order) {
      const std::string name = part < kCardKinds ? std::string(kKindNames[part].japanese.utf8)
                                                 : table.groups[part - kCardKinds].name;
      // A name is repeated for each copy: two cards of group A in a stage give "A", "A".
      for (int card = 0; card < cards[part][stage]; ++card) stages[stage].push_back(name);
    }
  }
  return stages;
}

// The rows of a table, in its order.
std::vector<Row> rowsOf(const TableRequest& request, const Table& table) {
  std::vector<Row> rows;
  // The bound is the table's count, not the request's, because a table given up as too costly may
  // hold fewer conditions than were asked for.
  for (std::size_t i = 0; i < table.conditions.size(); ++i) {
    rows.push_back(
        makeRow(request.conditions[i].text, nullptr, table.conditions[i], table.whole()));
  }
  for (const ExactResult& result : table.standard) {
    std::string id =
        result.summary ? std::string(summaryName(*result.summary).id) : splitId(result.split);
    // The standard results count hands without regard to the deal's orderings, so they are scaled
    // to the unit of table.whole(). The address is that of the element in table.standard, good
    // only while that vector lives unchanged.
    rows.push_back(makeRow(std::move(id), &result,
                           DealCount{result.hands} * orderingsOfAHand(table.deal), table.whole()));
  }
  return rows;
}

// The sum of a tally's values over every hand: the mean times the hands.
DealCount tallyTotal(const std::vector<DealCount>& tally) {
  // For the tally 2, 5, 3 this is 0 * 2 + 1 * 5 + 2 * 3 = 11; an empty tally gives 0.
  DealCount total = 0;
  for (std::size_t value = 0; value < tally.size(); ++value) total += value * tally[value];
  return total;
}

}  // namespace zanberg::tables
