#include "table/ranges_summary.h"

#include <algorithm>
#include <iterator>

#include "format/quotient.h"
#include "table/result_names.h"
#include "table/text_writer.h"
#include "text/texts.h"

namespace zanberg::tables {

ChoiceSummary::ChoiceSummary(const TableRequest& request) : request_(request) {
  for (std::size_t i = 0; i < request.groups.size(); ++i) {
    if (request.groups[i].counts.range) rangedGroups_.push_back(i);
  }
  deckColumn_ = rangedGroups_.empty() || request.decks.size() > 1 ||
                std::any_of(request.decks.begin(), request.decks.end(),
                            [](const DeckRanges& deck) { return deck.hasRange(); });
}

void ChoiceSummary::addCombination(const Combination& combination) {
  decks_.push_back(combination.deck);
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
    if (result.summary) hands_.push_back(DealCount{result.hands} * orderingsOfAHand(table.deal));
  }
}

void ChoiceSummary::append(text::Encoding encoding, std::string& out) const {
  const std::size_t rows =
      request_.byConditions() ? request_.conditions.size() : std::size(kSummaryNames);
  const std::size_t tallies = request_.tallies.size();
  const std::size_t hands = request_.hands.size();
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
        cell.append(row >= rows
                        ? formatQuotient(totals_[table * tallies + row - rows], allHands_[table], 4)
                        : formatQuotient(hands_[table * rows + row] * 100, allHands_[table], 4));
      }
    }
    appendColumns(lines, deckColumn_ ? 1 : 0, encoding, out);
  }
}

}  // namespace zanberg::tables
