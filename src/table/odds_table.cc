#include "table/odds_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <numeric>
#include <optional>
#include <string_view>
#include <vector>

#include "format/quotient.h"
#include "odds/tally.h"
#include "query/kinds.h"
#include "table/result_names.h"
#include "text/encodings.h"
#include "text/texts.h"

namespace zanberg {

namespace {

std::string number(std::uint64_t value) { return std::to_string(value); }

// The width of text on a console: in CP932 a full-width character is two bytes and takes two
// columns, a half-width one one byte and one column.
std::size_t width(const std::string& cp932) { return cp932.size(); }

// A cell of the text table in both encodings, so that it is measured in CP932 and written in
// the table's encoding.
struct Cell {
  std::string cp932;
  std::string utf8;

  void append(const text::Text& text) {
    cp932 += text.cp932;
    utf8 += text.utf8;
  }
  // Text of the program's own ASCII, or the player's own (a group's name, a condition) in UTF-8.
  void append(std::string_view words) {
    cp932 += text::inEncoding(words, text::Encoding::cp932);
    utf8 += words;
  }
  const std::string& in(text::Encoding encoding) const {
    return encoding == text::Encoding::utf8 ? utf8 : cp932;
  }
};

// One table, counted: a deck, a hand size and the hands of each row, the standard results' or
// the request's conditions', in their order.
struct Table {
  WholeDeck deck;
  const std::vector<NamedGroup>& groups;
  int handSize = 0;
  std::uint64_t allHands = 0;
  std::vector<ExactResult> standard;                // without conditions
  std::vector<std::uint64_t> conditions;            // with them
  std::vector<std::vector<std::uint64_t>> tallies;  // the hands of each value of each tally
  // The first condition that was too costly to count, when one was: the table stops there.
  std::optional<std::size_t> tooCostly;
};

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

// The figures of one value of a tally: the value, its hands, and those of it or more, each
// hands' percentage and once-in figure as a row's.
struct TallyRow {
  int value = 0;
  std::uint64_t hands = 0;
  std::uint64_t atLeast = 0;
  std::string percent;
  std::string onceIn;
  std::string percentAtLeast;
  std::string onceInAtLeast;
};

std::string percentOf(std::uint64_t hands, std::uint64_t allHands) {
  return formatQuotient(hands * 100, allHands, 4);
}
std::string onceInOf(std::uint64_t hands, std::uint64_t allHands) {
  return hands == 0 ? std::string() : formatQuotient(allHands, hands, 1);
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

// The sum of a tally's values over every hand: the mean times the hands.
std::uint64_t tallyTotal(const std::vector<std::uint64_t>& tally) {
  std::uint64_t total = 0;
  for (std::size_t value = 0; value < tally.size(); ++value) total += value * tally[value];
  return total;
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

std::string splitId(HandForm split) {
  return std::to_string(split.monsters) + "-" + std::to_string(split.spells) + "-" +
         std::to_string(split.traps);
}

// A row of a table as every format writes it: the result's id or the condition as the player
// wrote it, its hands, its percentage with 4 decimals, and its "once in" with 1, empty when it
// cannot occur. Every count is at most kMostHands, far below formatQuotient's 2^59.
struct Row {
  std::string id;
  const ExactResult* result = nullptr;  // a standard result's, for its name
  std::uint64_t hands = 0;
  std::string percent;
  std::string onceIn;
};

Row makeRow(std::string id, const ExactResult* result, std::uint64_t hands,
            std::uint64_t allHands) {
  return {std::move(id), result, hands, formatQuotient(hands * 100, allHands, 4),
          hands == 0 ? std::string() : formatQuotient(allHands, hands, 1)};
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

// The groups as the CSV's groups field writes them: NAME=COUNT@KIND, a blank between, the name
// and the kind as the player wrote them.
std::string groupsField(const std::vector<NamedGroup>& groups) {
  std::string out;
  for (const NamedGroup& group : groups) {
    if (!out.empty()) out += " ";
    out += groupText(group);
  }
  return out;
}

// CSV, in the output's encoding (the player's names and conditions may be Japanese): only the
// roles and the conditions can hold a comma, and are quoted when they do (csvField); no field
// holds a line end.
std::string csvHeader(const TableRequest& request) {
  std::string header;
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    header += std::string(kKindNames[kind].id) + ",";
  }
  if (!request.byConditions()) return header + "hand,result,hands,all_hands,percent,once_in\n";
  header += request.roles.empty() ? "groups," : "groups,roles,";
  if (request.tallies.empty()) return header + "hand,condition,hands,all_hands,percent,once_in\n";
  // With tallies, the rows of both: a condition's leaves the tally's fields empty, and a value's
  // of a tally the condition's.
  return header +
         "hand,condition,tally,value,hands,at_least,all_hands,percent,once_in,percent_at_least,"
         "once_in_at_least,mean\n";
}

// A field of CSV: as it is, or in double quotes when it holds a comma (a role's members, a
// condition's distinct or apart), a double quote doubled in it.
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The roles as the CSV's roles field writes them: each as --role takes it, a blank between.
std::string rolesField(const std::vector<NamedRole>& roles) {
  std::string out;
  for (std::size_t i = 0; i < roles.size(); ++i) {
    if (i > 0) out += " ";
    out += roleText(roles[i]);
  }
  return csvField(out);
}

void appendCsv(const TableRequest& request, const Table& table, text::Encoding encoding,
               std::string& out) {
  std::string start = countsText(table.deck) + ",";
  if (request.byConditions()) {
    start += text::inEncoding(groupsField(table.groups), encoding) + ",";
    if (!request.roles.empty())
      start += text::inEncoding(rolesField(request.roles), encoding) + ",";
  }
  start += std::to_string(table.handSize) + ",";
  const std::string allHands = "," + number(table.allHands) + ",";
  const bool tallies = !request.tallies.empty();
  for (const Row& row : rowsOf(request, table)) {
    out += start;
    out += row.result == nullptr ? text::inEncoding(csvField(row.id), encoding) : row.id;
    out += tallies ? ",,," : ",";
    out += number(row.hands);
    out += tallies ? "," + allHands : allHands;
    out += row.percent;
    out += ",";
    out += row.onceIn;
    out += tallies ? ",,,\n" : "\n";
  }
  for (std::size_t t = 0; t < request.tallies.size(); ++t) {
    std::string tally = ",";
    tally += text::inEncoding(csvField(request.tallies[t].text), encoding);
    const std::string mean = meanFraction(table.tallies[t], table.allHands);
    for (const TallyRow& row : tallyRows(table.tallies[t], table.allHands)) {
      for (const std::string& field :
           {start + tally, std::to_string(row.value), number(row.hands), number(row.atLeast)}) {
        out += field;
        out += ",";
      }
      out += allHands.substr(1);
      for (const std::string* field :
           {&row.percent, &row.onceIn, &row.percentAtLeast, &row.onceInAtLeast}) {
        out += *field;
        out += ",";
      }
      out += mean;
      out += "\n";
    }
  }
}

std::string jsonGroups(const std::vector<NamedGroup>& groups) {
  std::string out = "\"groups\": [";
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) out += ", ";
    out += "{\"name\": " + text::jsonString(groups[i].name) +
           ", \"count\": " + std::to_string(groups[i].group.count) +
           ", \"kind\": " + text::jsonString(kindName(groups[i].group.kind).id) + "}";
  }
  return out + "], ";
}

std::string jsonRoles(const std::vector<NamedRole>& roles) {
  if (roles.empty()) return {};
  std::string out = "\"roles\": [";
  for (std::size_t i = 0; i < roles.size(); ++i) {
    if (i > 0) out += ", ";
    out += "{\"name\": " + text::jsonString(roles[i].name) + ", \"members\": [";
    for (std::size_t m = 0; m < roles[i].members.size(); ++m) {
      if (m > 0) out += ", ";
      out += text::jsonString(roles[i].members[m]);
    }
    out += "]}";
  }
  return out + "], ";
}

// A deck's counts by kind and its size, as a JSON object.
std::string jsonDeck(const WholeDeck& deck) {
  std::string out = "{";
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    out += '"';
    out += kKindNames[kind].id;
    out += "\": ";
    out += std::to_string(deck.count(kind));
    out += ", ";
  }
  return out + "\"size\": " + std::to_string(deck.size()) + "}";
}

// A table as one JSON object; within a line (JSON Lines), or with a line for each result.
void appendJsonObject(const TableRequest& request, const Table& table, bool oneLine,
                      std::string& out) {
  const bool byConditions = request.byConditions();
  out += "{\"deck\": " + jsonDeck(table.deck) + ", " +
         (byConditions ? jsonGroups(table.groups) + jsonRoles(request.roles) : "") +
         "\"hand\": " + std::to_string(table.handSize) +
         ", \"all_hands\": " + number(table.allHands) + ", \"results\": [";
  const std::string key = byConditions ? "condition" : "result";
  bool first = true;
  for (const Row& row : rowsOf(request, table)) {
    if (oneLine) {
      out += first ? "" : ", ";
    } else {
      out += first ? "\n  " : ",\n  ";
    }
    first = false;
    out += "{\"" + key + "\": " + text::jsonString(row.id) +
           (byConditions ? "" : ", \"name\": " + text::jsonString(rowName(row).utf8)) +
           ", \"hands\": " + number(row.hands) + ", \"percent\": " + row.percent +
           ", \"once_in\": " + (row.onceIn.empty() ? std::string("null") : row.onceIn) + "}";
  }
  out += oneLine ? "]" : "\n]";
  if (!request.tallies.empty()) {
    out += ", \"tallies\": [";
    for (std::size_t t = 0; t < request.tallies.size(); ++t) {
      const std::vector<std::uint64_t>& tally = table.tallies[t];
      out += t > 0 ? ", " : "";
      out += oneLine ? "" : "\n  ";
      out += "{\"sum\": " + text::jsonString(request.tallies[t].text) + ", \"values\": [";
      for (const TallyRow& row : tallyRows(tally, table.allHands)) {
        const auto orNull = [](const std::string& figure) {
          return figure.empty() ? std::string("null") : figure;
        };
        out += row.value > 0 ? ", " : "";
        out += "{\"value\": " + std::to_string(row.value) + ", \"hands\": " + number(row.hands) +
               ", \"percent\": " + row.percent + ", \"once_in\": " + orNull(row.onceIn) +
               ", \"at_least\": " + number(row.atLeast) +
               ", \"percent_at_least\": " + row.percentAtLeast +
               ", \"once_in_at_least\": " + orNull(row.onceInAtLeast) + "}";
      }
      out += "], \"mean\": " + text::jsonString(meanFraction(tally, table.allHands)) +
             ", \"mean_decimal\": " + meanDecimal(tally, table.allHands) + "}";
    }
    out += oneLine ? "]" : "\n]";
  }
  out += "}";
}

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

void appendText(const TableRequest& request, const Table& table, text::Encoding encoding,
                std::string& out) {
  const bool byConditions = request.byConditions();
  Cell heading = deckHeading(table.deck);
  heading.append(text::kLineBreak);
  heading.append(text::kTableHandParts[0]);
  heading.append(std::to_string(table.handSize));
  heading.append(text::kTableHandParts[1]);
  heading.append(number(table.allHands));
  heading.append(text::kTableHandParts[2]);
  if (byConditions) {
    appendGroups(table.groups, heading);
    heading.append(text::kLineBreak);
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
    cells[2].append(row.percent);
    if (row.onceIn.empty()) {
      cells[3].append(text::kTableNever);
    } else {
      cells[3].append(row.onceIn);
    }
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
    const auto figure = [](Cell& cell, const std::string& onceIn) {
      if (onceIn.empty()) {
        cell.append(text::kTableNever);
      } else {
        cell.append(onceIn);
      }
    };
    for (const TallyRow& row : tallyRows(table.tallies[t], table.allHands)) {
      std::vector<Cell>& cells = values.emplace_back(std::size(text::kTallyColumns));
      cells[0].append(std::to_string(row.value));
      cells[1].append(number(row.hands));
      cells[2].append(row.percent);
      figure(cells[3], row.onceIn);
      cells[4].append(number(row.atLeast));
      cells[5].append(row.percentAtLeast);
      figure(cells[6], row.onceInAtLeast);
    }
    appendColumns(values, 0, encoding, out);
    Cell mean;
    mean.append(text::kTallyMean[0]);
    mean.append(meanFraction(table.tallies[t], table.allHands));
    mean.append(text::kTallyMean[1]);
    mean.append(meanDecimal(table.tallies[t], table.allHands));
    mean.append(text::kTallyMean[2]);
    out += mean.in(encoding);
  }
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

// The figures of a run with ranges, gathered for its summary: for each combination that is a
// deck, its deck and its groups' counts, and for each hand size the hands of each row of the
// summary (the conditions, or the summary results) and the hands in all.
class ChoiceSummary {
 public:
  explicit ChoiceSummary(const TableRequest& request) : request_(request) {
    for (std::size_t i = 0; i < request.groups.size(); ++i) {
      if (request.groups[i].counts.range) rangedGroups_.push_back(i);
    }
    deckColumn_ = rangedGroups_.empty() || request.decks.size() > 1 ||
                  std::any_of(request.decks.begin(), request.decks.end(),
                              [](const DeckRanges& deck) { return deck.hasRange(); });
  }

  void addCombination(const Combination& combination) {
    decks_.push_back(combination.deck);
    for (const std::size_t group : rangedGroups_) {
      groupCounts_.push_back(combination.groups[group].group.count);
    }
  }

  void addTable(const Table& table) {
    allHands_.push_back(table.allHands);
    for (const std::uint64_t hands : table.conditions) hands_.push_back(hands);
    for (const std::vector<std::uint64_t>& tally : table.tallies) {
      totals_.push_back(tallyTotal(tally));
    }
    for (const ExactResult& result : table.standard) {
      if (result.summary) hands_.push_back(result.hands);
    }
  }

  // One table for each row, a blank line before each: the percentage of each condition or
  // summary result, then the mean of each tally.
  void append(text::Encoding encoding, std::string& out) const {
    const std::size_t rows =
        request_.byConditions() ? request_.conditions.size() : std::size(kSummaryNames);
    const std::size_t tallies = request_.tallies.size();
    const std::size_t hands = request_.handSizes.size();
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
      for (const int size : request_.handSizes) {
        Cell& cell = lines[0].emplace_back();
        cell.append(text::kChoiceHandColumn[0]);
        cell.append(std::to_string(size));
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
          cells.emplace_back().append(
              row >= rows
                  ? formatQuotient(totals_[table * tallies + row - rows], allHands_[table], 4)
                  : formatQuotient(hands_[table * rows + row] * 100, allHands_[table], 4));
        }
      }
      appendColumns(lines, deckColumn_ ? 1 : 0, encoding, out);
    }
  }

 private:
  const TableRequest& request_;
  std::vector<std::size_t> rangedGroups_;  // the groups with a range, each a column
  bool deckColumn_ = true;                 // whether the deck has a column
  std::vector<WholeDeck> decks_;
  std::vector<int> groupCounts_;         // for each combination, the ranged groups' counts
  std::vector<std::uint64_t> allHands_;  // for each combination and hand size
  std::vector<std::uint64_t> hands_;     // for each combination, hand size and row
  std::vector<std::uint64_t> totals_;    // for each combination, hand size and tally
};

// How a format writes its tables: what comes before the first, between two, each table, and
// after the last (the text's summary of ranges comes before that).
struct FormatWriter {
  std::string (*start)(const TableRequest& request);
  std::string_view between;
  void (*table)(const TableRequest& request, const Table& table, text::Encoding encoding,
                std::string& out);
  std::string_view end;
};

std::string nothing(const TableRequest&) { return {}; }
std::string jsonArray(const TableRequest&) { return "["; }

// The writer of each format, in the order of kTableFormats.
const FormatWriter kFormatWriters[] = {
    {nothing, "\n", appendText, ""},
    {csvHeader, "", appendCsv, ""},
    {jsonArray, ",\n",
     [](const TableRequest& request, const Table& table, text::Encoding, std::string& out) {
       appendJsonObject(request, table, false, out);
     },
     "]\n"},
    {nothing, "",
     [](const TableRequest& request, const Table& table, text::Encoding, std::string& out) {
       appendJsonObject(request, table, true, out);
       out += "\n";
     },
     ""},
};
static_assert(std::size(kFormatWriters) == std::size(kTableFormats));

}  // namespace

std::string jsonLeftOut(const Combination& combination, LeftOut why) {
  std::string line;
  appendLeftOut(combination, why, text::Encoding::utf8, line);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return "{\"deck\": " + jsonDeck(combination.deck) + ", " + jsonGroups(combination.groups) +
         "\"text\": " + text::jsonString(line) + "}";
}

bool TableRequest::hasRanges() const {
  return std::any_of(decks.begin(), decks.end(),
                     [](const DeckRanges& d) { return d.hasRange(); }) ||
         std::any_of(groups.begin(), groups.end(),
                     [](const NamedGroup& group) { return group.counts.range; });
}

TablesWritten writeOddsTables(const TableRequest& request, text::Encoding encoding,
                              const std::function<bool(std::string_view)>& write,
                              const std::function<void()>& tableDone) {
  // The tables go out in pieces of about this size, each table whole in one.
  constexpr std::size_t kPiece = std::size_t{64} * 1024;
  const FormatWriter& writer = kFormatWriters[static_cast<std::size_t>(request.format)];
  std::string out = writer.start(request);
  const bool text = request.format == TableFormat::text;
  std::optional<ChoiceSummary> summary;
  if (text && request.hasRanges()) summary.emplace(request);
  bool first = true;          // nothing written yet
  bool afterLeftOut = false;  // the last thing written is a combination left out
  TablesWritten written;
  const auto writeCombination = [&](const Combination& combination) {
    const LeftOut why = leftOut(combination);
    if (why != LeftOut::none) {
      if (text) {
        if (!first && !afterLeftOut) out += "\n";
        appendLeftOut(combination, why, encoding, out);
        first = false;
        afterLeftOut = true;
      }
      return true;
    }
    if (summary) summary->addCombination(combination);
    for (const int handSize : request.handSizes) {
      const Table table = countTable(request, combination, handSize);
      if (table.tooCostly) {
        written = {TablesWritten::Outcome::tooCostly, *table.tooCostly, table.deck, handSize};
        out += writer.end;
        if (!out.empty() && !write(out)) written.outcome = TablesWritten::Outcome::writeFailed;
        return false;
      }
      if (summary) summary->addTable(table);
      if (!first) out += writer.between;
      writer.table(request, table, encoding, out);
      first = false;
      afterLeftOut = false;
      if (tableDone) tableDone();
      if (out.size() >= kPiece) {
        if (!write(out)) {
          written.outcome = TablesWritten::Outcome::writeFailed;
          return false;
        }
        out.clear();
      }
    }
    return true;
  };
  for (const DeckRanges& deck : request.decks) {
    if (!forEachCombination(deck, request.groups, writeCombination)) return written;
  }
  if (summary) summary->append(encoding, out);
  out += writer.end;
  if (!out.empty() && !write(out)) written.outcome = TablesWritten::Outcome::writeFailed;
  return written;
}

}  // namespace zanberg
