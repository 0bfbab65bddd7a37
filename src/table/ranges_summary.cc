/*
 * Gathers the counts of every combination and hand size into flat arrays, then reads them back as
 * a text, JSON or CSV summary. Each addCombination must be followed by one addTable for each of
 * the request's hand sizes, in the request's order, because the position of a count is the only
 * record of what it belongs to. A table's index is combination * hands + hand, and its rows follow
 * one another from table * rows. Counts are kept whole and divided only when written, so that the
 * ranking in best compares exact fractions and ties are real ties.
 */
#include "table/ranges_summary.h"

#include <algorithm>
#include <iterator>

#include "format/quotient.h"
#include "query/kinds.h"
#include "table/csv_writer.h"
#include "table/json_writer.h"
#include "table/result_names.h"
#include "table/text_writer.h"
#include "text/encodings.h"
#include "text/texts.h"

namespace zanberg::tables {

namespace {

// Whether a / b is below c / d (b and d not 0), exactly, however large the counts: by their
// whole parts, then the fractions left, as continued fractions compare.
bool below(DealCount a, DealCount b, DealCount c, DealCount d) {
  // For 2/5 and 3/7 the whole parts are both 0, so the reciprocals swap sides: 7/3 and 5/2, both 2
  // with remainders 1 and 1. They swap again to 2/1 and 3/1, and 2 < 3 gives true. No products are
  // formed, so nothing can overflow.
  while (true) {
    if (a / b != c / d) return a / b < c / d;
    a %= b;
    c %= d;
    // A zero remainder must end the loop here, since a and c become the divisors of the next
    // round. Two zeros mean equal fractions, which is not below.
    if (a == 0 || c == 0) return a == 0 && c != 0;
    // a / b < c / d exactly when d / c < b / a.
    const DealCount wasA = a;
    const DealCount wasB = b;
    a = d;
    b = c;
    c = wasB;
    d = wasA;
  }
}

}  // namespace

// Only a reference to the request is kept, so the request must outlive the summary.
ChoiceSummary::ChoiceSummary(const TableRequest& request) : request_(request) {
  for (std::size_t i = 0; i < request.groups.size(); ++i) {
    if (request.groups[i].counts.range) rangedGroups_.push_back(i);
  }
  // The deck column is dropped only when a group has a range and there is a single deck without
  // one: every line would then show the same deck.
  deckColumn_ = rangedGroups_.empty() || request.decks.size() > 1 ||
                std::any_of(request.decks.begin(), request.decks.end(),
                            [](const DeckRanges& deck) { return deck.hasRange(); });
}

void ChoiceSummary::addCombination(const Combination& combination) {
  decks_.push_back(combination.deck);
  // Adds one count for each ranged group, in the order of rangedGroups_. With 2 ranged groups, the
  // counts of combination 3 are at 6 and 7.
  for (const std::size_t group : rangedGroups_) {
    groupCounts_.push_back(combination.groups[group].group.count);
  }
}

void ChoiceSummary::addTable(const Table& table) {
  allHands_.push_back(table.whole());
  for (const DealCount hands : table.conditions) hands_.push_back(hands);
  for (const std::vector<DealCount>& tally : table.tallies) {
    totals_.push_back(tallyTotal(tally));
  }
  for (const ExactResult& result : table.standard) {
    // Scaled by the orderings of a hand, so that append can divide it by the table's whole just as
    // it does a condition's count.
    if (result.summary) hands_.push_back(DealCount{result.hands} * orderingsOfAHand(table.deal));
  }
}

// One pass that keeps the leaders so far: percentages of 40, 45 and 45 leave combinations 1 and 2.
// When all are 0, all of them tie. The stride is the number of conditions, so row must be a
// condition, not a summary result or a tally.
std::vector<std::size_t> ChoiceSummary::best(std::size_t row, std::size_t hand) const {
  const std::size_t hands = request_.hands.size();
  const std::size_t rows = request_.conditions.size();
  std::vector<std::size_t> best;
  for (std::size_t combination = 0; combination < decks_.size(); ++combination) {
    const std::size_t table = combination * hands + hand;
    // A whole of 0 has no percentage, and would be a divisor of 0 in below.
    if (allHands_[table] == 0) continue;
    if (!best.empty()) {
      const std::size_t top = best.front() * hands + hand;
      const DealCount a = hands_[table * rows + row];
      const DealCount c = hands_[top * rows + row];
      if (below(a, allHands_[table], c, allHands_[top])) continue;
      // Neither below the other is a tie, which joins the leaders without clearing them.
      if (below(c, allHands_[top], a, allHands_[table])) best.clear();
    }
    best.push_back(combination);
  }
  return best;
}

std::string ChoiceSummary::groupsText(std::size_t combination) const {
  std::string text;
  for (std::size_t i = 0; i < rangedGroups_.size(); ++i) {
    // A copy, so that the range can be replaced by this combination's own count while the request
    // stays as it is.
    NamedGroup group = request_.groups[rangedGroups_[i]];
    group.counts = {};
    group.group.count = groupCounts_[combination * rangedGroups_.size() + i];
    if (i > 0) text += " ";
    text += groupText(group);
  }
  return text;
}

std::string ChoiceSummary::json() const {
  // Tallies alone also make byConditions true, so the conditions are tested too: without one there
  // is nothing to rank.
  if (!request_.byConditions() || request_.conditions.empty()) return {};
  std::string out = "{\"best\": [";
  bool first = true;
  for (std::size_t row = 0; row < request_.conditions.size(); ++row) {
    for (std::size_t hand = 0; hand < request_.hands.size(); ++hand) {
      const std::vector<std::size_t> best = this->best(row, hand);
      if (best.empty()) continue;
      // The leaders share one percentage, so the first stands for all of them.
      const std::size_t table = best.front() * request_.hands.size() + hand;
      const Deal& deal = request_.hands[hand];
      out += first ? "" : ", ";
      first = false;
      // A hand of several stages is quoted, its text being no JSON number; a hand of one stage is
      // written bare.
      out +=
          "{\"condition\": " + text::jsonString(request_.conditions[row].text) +
          ", \"hand\": " + (deal.stageCount() > 1 ? text::jsonString(deal.text()) : deal.text()) +
          ", \"percent\": " +
          formatQuotient(hands_[table * request_.conditions.size() + row] * 100, allHands_[table],
                         4) +
          ", \"combinations\": [";
      for (std::size_t i = 0; i < best.size(); ++i) {
        if (i > 0) out += ", ";
        out += "{\"deck\": " + jsonDeck(decks_[best[i]]) + ", \"groups\": [";
        for (std::size_t g = 0; g < rangedGroups_.size(); ++g) {
          if (g > 0) out += ", ";
          out +=
              "{\"name\": " + text::jsonString(request_.groups[rangedGroups_[g]].name) +
              ", \"count\": " + std::to_string(groupCounts_[best[i] * rangedGroups_.size() + g]) +
              "}";
        }
        out += "]}";
      }
      out += "]}";
    }
  }
  return out + "]}";
}

std::string ChoiceSummary::csv(text::Encoding encoding) const {
  if (!request_.byConditions() || request_.conditions.empty()) return {};
  std::string out;
  // The kinds' column names are gathered first, then set in the middle of the header. The rows
  // fill these columns with countsText, so both must keep the same kinds in the same order.
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    out += std::string(kKindNames[kind].id) + ",";
  }
  // After a blank line, so that a reader of the tables' rows can stop there.
  out = "\nbest,hand," + out + "groups,percent\n";
  for (std::size_t row = 0; row < request_.conditions.size(); ++row) {
    for (std::size_t hand = 0; hand < request_.hands.size(); ++hand) {
      for (const std::size_t combination : best(row, hand)) {
        const std::size_t table = combination * request_.hands.size() + hand;
        out += text::inEncoding(csvField(request_.conditions[row].text), encoding) + "," +
               request_.hands[hand].text() + "," + countsText(decks_[combination]) + "," +
               text::inEncoding(csvField(groupsText(combination)), encoding) + "," +
               formatQuotient(hands_[table * request_.conditions.size() + row] * 100,
                              allHands_[table], 4) +
               "\n";
      }
    }
  }
  return out;
}

void ChoiceSummary::append(text::Encoding encoding, std::string& out) const {
  // This is also the stride of hands_, so it must equal the number of rows that addTable stored
  // for each table.
  const std::size_t rows =
      request_.byConditions() ? request_.conditions.size() : std::size(kSummaryNames);
  const std::size_t tallies = request_.tallies.size();
  const std::size_t hands = request_.hands.size();
  // Tallies come after the other rows: with 2 conditions and 1 tally, row 2 is tally 0.
  for (std::size_t row = 0; row < rows + tallies; ++row) {
    Cell title;
    if (row >= rows) {
      title.append(text::kChoiceTally);
      title.append(request_.tallies[row - rows].text);
      title.append(text::kChoiceMeanUnit);
    } else if (!request_.byConditions()) {
      title.append(text::kChoiceResult);
      title.append(kSummaryNames[row].name);
      title.append(text::kChoiceUnit);
    } else {
      title.append(text::kChoiceCondition);
      title.append(request_.conditions[row].text);
      title.append(text::kChoiceUnit);
    }
    out += "\n" + title.in(encoding);

    // The first line holds the column names. The lines below must add their cells in the same
    // order: deck, ranged groups, hands.
    std::vector<std::vector<Cell>> lines(1);
    if (deckColumn_) lines[0].emplace_back().append(text::kChoiceDeckColumn);
    for (const std::size_t group : rangedGroups_) {
      lines[0].emplace_back().append(request_.groups[group].name);
    }
    for (const Deal& deal : request_.hands) {
      Cell& cell = lines[0].emplace_back();
      cell.append(text::kChoiceHandColumn[0]);
      appendStages(deal, cell);
      cell.append(text::kChoiceHandColumn[1]);
    }
    // The highest percentage of a condition at each hand, marked.
    std::vector<std::vector<std::size_t>> best(hands);
    // For tallies and summary results the lists stay empty, so nothing is marked.
    for (std::size_t hand = 0; hand < hands && row < rows && request_.byConditions(); ++hand) {
      best[hand] = this->best(row, hand);
    }
    for (std::size_t combination = 0; combination < decks_.size(); ++combination) {
      std::vector<Cell>& cells = lines.emplace_back();
      if (deckColumn_) cells.emplace_back().append(countsText(decks_[combination]));
      for (std::size_t i = 0; i < rangedGroups_.size(); ++i) {
        cells.emplace_back().append(
            std::to_string(groupCounts_[combination * rangedGroups_.size() + i]));
      }
      for (std::size_t hand = 0; hand < hands; ++hand) {
        const std::size_t table = combination * hands + hand;
        Cell& cell = cells.emplace_back();
        if (allHands_[table] == 0) {  // a given that no hand meets: no figure
          cell.append(text::kTableNever);
          continue;
        }
        // The highest percentage of a condition at the hand, marked before it.
        if (row < rows && request_.byConditions() &&
            std::find(best[hand].begin(), best[hand].end(), combination) != best[hand].end()) {
          cell.append(text::kChoiceBest);
        }
        // A tally's figure is a mean, so it is not multiplied by 100: a total of 120 over 100
        // hands is 1.2, while 25 hands of 100 are 25 percent.
        cell.append(row >= rows
                        ? formatQuotient(totals_[table * tallies + row - rows], allHands_[table], 4)
                        : formatQuotient(hands_[table * rows + row] * 100, allHands_[table], 4));
      }
    }
    // Only the deck's text is aligned left; without that column, every column is aligned right.
    appendColumns(lines, deckColumn_ ? 1 : 0, encoding, out);
  }
}

}  // namespace zanberg::tables
