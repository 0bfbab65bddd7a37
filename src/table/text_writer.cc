#include "table/text_writer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "query/kinds.h"
#include "table/result_names.h"
#include "text/encodings.h"
#include "text/texts.h"

namespace zanberg::tables {

namespace {

// The width of text on a console: in CP932 a full-width character is two bytes and takes two
// columns, a half-width one one byte and one column.
std::size_t width(const std::string& cp932) { return cp932.size(); }

// The deck's heading, without its line end.
Cell deckHeading(const WholeDeck& deck) {
  Cell heading;
  heading.append(text::kTableDeckHeading);
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    if (kind > 0) heading.append(text::kTableSeparator);
    heading.append(kKindNames[kind].japanese);
    heading.append(std::to_string(deck.count(kind)));
    heading.append(text::kTableCards);
  }
  heading.append(text::kTableDeckSize[0]);
  heading.append(std::to_string(deck.size()));
  heading.append(text::kTableDeckSize[1]);
  return heading;
}

// The player's groups as a table of conditions names them, without a line end.
void appendGroups(const std::vector<NamedGroup>& groups, Cell& line) {
  line.append(text::kTableGroupsHeading);
  if (groups.empty()) line.append(text::kTableNever);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) line.append(text::kTableSeparator);
    line.append(groups[i].name);
    line.append(text::kTableGroupParts[0]);
    line.append(kindName(groups[i].group.kind).japanese);
    line.append(std::to_string(groups[i].group.count));
    line.append(text::kTableGroupParts[1]);
  }
}

// A figure, or kTableNever where there is none (a result that cannot occur, a given that no
// hand meets).
void figure(Cell& cell, const std::string& value) {
  if (value.empty()) {
    cell.append(text::kTableNever);
  } else {
    cell.append(value);
  }
}

}  // namespace

// The text table's name of a row: a summary result's or a split's Japanese name, or the
// condition.
Cell rowName(const Row& row) {
  Cell name;
  if (row.result == nullptr) {
    name.append(row.id);
  } else if (row.result->summary) {
    name.append(summaryName(*row.result->summary).name);
  } else {
    const HandForm split = row.result->split;
    const int cards[] = {split.monsters, split.spells, split.traps};
    for (std::size_t i = 0; i < std::size(cards); ++i) {
      name.append(text::kTableSplitParts[i]);
      name.append(std::to_string(cards[i]));
    }
  }
  return name;
}

void appendStages(const Deal& deal, Cell& cell) {
  for (std::size_t stage = 0; stage < deal.stages().size(); ++stage) {
    if (stage > 0) cell.append(text::kTableStageJoin);
    cell.append(std::to_string(deal.stages()[stage]));
  }
}

// Lines of cells as columns, two blanks between, each as wide as its widest cell: the first
// left columns aligned left, the others right.
void appendColumns(const std::vector<std::vector<Cell>>& lines, std::size_t left,
                   text::Encoding encoding, std::string& out) {
  std::vector<std::size_t> widths;
  for (const std::vector<Cell>& cells : lines) {
    widths.resize(std::max(widths.size(), cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      widths[i] = std::max(widths[i], width(cells[i].cp932));
    }
  }
  for (const std::vector<Cell>& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::string padding(widths[i] - width(cells[i].cp932), ' ');
      if (i > 0) out += "  ";
      out += i < left ? cells[i].in(encoding) + padding : padding + cells[i].in(encoding);
    }
    out += "\n";
  }
}

void appendText(const TableRequest& request, const Table& table, text::Encoding encoding,
                std::string& out) {
  const bool byConditions = request.byConditions();
  Cell heading = deckHeading(table.deck);
  heading.append(text::kLineBreak);
  heading.append(text::kTableHandParts[0]);
  appendStages(table.deal, heading);
  heading.append(text::kTableHandParts[1]);
  heading.append(number(table.allHands));
  heading.append(text::kTableHandParts[2]);
  if (byConditions) {
    appendGroups(table.groups, heading);
    heading.append(text::kLineBreak);
  }
  if (request.given) {
    heading.append(text::kTableGivenParts[0]);
    heading.append(request.given->text);
    heading.append(text::kTableGivenParts[1]);
    heading.append(number(*table.givenHands));
    heading.append(text::kTableGivenParts[2]);
  }
  if (byConditions && !request.roles.empty()) {
    heading.append(text::kTableRolesHeading);
    for (std::size_t i = 0; i < request.roles.size(); ++i) {
      if (i > 0) heading.append(text::kTableSeparator);
      heading.append(roleText(request.roles[i]));
    }
    heading.append(text::kLineBreak);
  }
  heading.append(text::kLineBreak);

  // The cells of every line, the column names first; the name is aligned left, the numbers
  // right.
  std::vector<std::vector<Cell>> lines(1, std::vector<Cell>(4));
  for (std::size_t i = 0; i < lines[0].size(); ++i) {
    lines[0][i].append(i == 0 && byConditions ? text::kTableConditionColumn
                                              : text::kTableColumns[i]);
  }
  for (const Row& row : rowsOf(request, table)) {
    std::vector<Cell>& cells = lines.emplace_back(4);
    cells[0] = rowName(row);
    cells[1].append(number(row.hands));
    figure(cells[2], row.percent);
    figure(cells[3], row.onceIn);
  }
  out += heading.in(encoding);
  if (lines.size() > 1) appendColumns(lines, 1, encoding, out);
  // Each tally: its heading, a line for each value, and its mean; a blank line between.
  for (std::size_t t = 0; t < request.tallies.size(); ++t) {
    Cell title;
    if (t > 0 || lines.size() > 1) title.append(text::kLineBreak);
    title.append(text::kTallyHeading);
    title.append(request.tallies[t].text);
    title.append(text::kLineBreak);
    out += title.in(encoding);
    std::vector<std::vector<Cell>> values(1);
    for (const text::Text& column : text::kTallyColumns) values[0].emplace_back().append(column);
    for (const TallyRow& row : tallyRows(table.tallies[t], table.whole())) {
      std::vector<Cell>& cells = values.emplace_back(std::size(text::kTallyColumns));
      cells[0].append(std::to_string(row.value));
      cells[1].append(number(row.hands));
      figure(cells[2], row.percent);
      figure(cells[3], row.onceIn);
      cells[4].append(number(row.atLeast));
      figure(cells[5], row.percentAtLeast);
      figure(cells[6], row.onceInAtLeast);
    }
    appendColumns(values, 0, encoding, out);
    Cell mean;
    mean.append(text::kTallyMean[0]);
    figure(mean, meanFraction(table.tallies[t], table.whole()));
    mean.append(text::kTallyMean[1]);
    figure(mean, meanDecimal(table.tallies[t], table.whole()));
    mean.append(text::kTallyMean[2]);
    const Spread spread = spreadOf(table.tallies[t], table.whole());
    mean.append(text::kTallySpread[0]);
    figure(mean, spread.variance);
    mean.append(text::kTallySpread[1]);
    figure(mean, spread.deviation);
    mean.append(text::kTallySpread[2]);
    out += mean.in(encoding);
  }
  // The hands drawn at random, a line each.
  if (request.samples == 0) return;
  Cell samples;
  samples.append(text::kLineBreak);
  if (request.conditions.empty()) {
    samples.append(text::kSampleHeading);
  } else {
    samples.append(text::kSampleHeadingOf[0]);
    samples.append(request.conditions[0].text);
    samples.append(text::kSampleHeadingOf[1]);
  }
  for (std::size_t i = 0; i < table.samples.size(); ++i) {
    samples.append(std::to_string(i + 1));
    samples.append(text::kSampleNumber);
    const std::vector<std::vector<std::string>> stages = sampleCards(table, table.samples[i]);
    for (std::size_t stage = 0; stage < stages.size(); ++stage) {
      if (stage > 0) samples.append(text::kSampleStageJoin);
      for (std::size_t card = 0; card < stages[stage].size(); ++card) {
        if (card > 0) samples.append(text::kTableSeparator);
        samples.append(stages[stage][card]);
      }
    }
    samples.append(text::kLineBreak);
  }
  if (table.samples.empty()) {
    samples.append(text::kTableNever);
    samples.append(text::kLineBreak);
  }
  out += samples.in(encoding);
}

// The line of a combination that is no deck, in place of its tables.
void appendLeftOut(const Combination& combination, LeftOut why, text::Encoding encoding,
                   std::string& out) {
  Cell line = deckHeading(combination.deck);
  if (!combination.groups.empty()) {
    line.append(text::kTableSeparator);
    appendGroups(combination.groups, line);
  }
  if (why == LeftOut::size) {
    const int sizes[] = {kMinDeckCards, kMaxDeckCards};
    for (std::size_t i = 0; i < std::size(text::kTableLeftOutSize); ++i) {
      line.append(text::kTableLeftOutSize[i]);
      if (i < std::size(sizes)) line.append(std::to_string(sizes[i]));
    }
  } else {
    const std::size_t kind = overfullKind(combination.deck, combination.groups).value_or(0);
    line.append(text::kTableLeftOutKind[0]);
    line.append(kKindNames[kind].japanese);
    line.append(text::kTableLeftOutKind[1]);
    line.append(std::to_string(combination.deck.count(kind)));
    line.append(text::kTableLeftOutKind[2]);
  }
  out += line.in(encoding);
}

}  // namespace zanberg::tables
