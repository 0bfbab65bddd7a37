#include "table/odds_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "format/quotient.h"
#include "query/kinds.h"
#include "text/encodings.h"
#include "text/texts.h"

namespace zanberg {

namespace {

// What the table calls each summary result: its id in CSV and JSON, its name in the text.
struct SummaryName {
  SummaryResult result;
  std::string_view id;
  text::Text name;
};
constexpr SummaryName kSummaryNames[] = {
    {SummaryResult::monstersOnly, "monsters_only", text::kMonstersOnlyName},
    {SummaryResult::noSummonableMonster, "no_summonable_monster", text::kNoSummonableMonsterName},
    {SummaryResult::spellsOnly, "spells_only", text::kSpellsOnlyName},
    {SummaryResult::trapsOnly, "traps_only", text::kTrapsOnlyName},
    {SummaryResult::noMonster, "no_monster", text::kNoMonsterName},
    {SummaryResult::oneOfEach, "one_of_each", text::kOneOfEachName},
};
static_assert(isInSummaryOrder(kSummaryNames));

const SummaryName& summaryName(SummaryResult result) {
  return kSummaryNames[static_cast<std::size_t>(result)];
}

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
  int handSize = 0;
  std::uint64_t allHands = 0;
  std::vector<ExactResult> standard;      // without conditions
  std::vector<std::uint64_t> conditions;  // with them
};

Table countTable(const TableRequest& request, const WholeDeck& deck, int handSize) {
  Table table{deck, handSize, exactChoose(deck.size(), handSize), {}, {}};
  if (request.conditions.empty()) {
    table.standard = exactResults(deck, handSize);
    return table;
  }
  const std::vector<int> parts = deckParts(deck, cardGroups(request.groups));
  for (const NamedCondition& condition : request.conditions) {
    table.conditions.push_back(countHands(parts, condition.condition, handSize).hands);
  }
  return table;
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

// The groups as the CSV's groups field writes them: NAME=COUNT@KIND, a blank between, the name
// and the kind as the player wrote them.
std::string groupsField(const std::vector<NamedGroup>& groups) {
  std::string out;
  for (const NamedGroup& group : groups) {
    if (!out.empty()) out += " ";
    out += group.name + "=" + std::to_string(group.group.count) + "@" +
           (group.kind.empty() ? std::string(kindName(group.group.kind).id) : group.kind);
  }
  return out;
}

// CSV, in the output's encoding (the player's names and conditions may be Japanese): no field
// needs quoting, as no field can hold a comma, a double quote or a line end: the counts are
// digits, a group's name letters, digits and "_", and a condition's text has no such
// character in its grammar (a full-width comma, which reads as one, is no comma in CSV).
std::string csvHeader(const TableRequest& request) {
  std::string header;
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    header += std::string(kKindNames[kind].id) + ",";
  }
  return header + (request.conditions.empty()
                       ? "hand,result,hands,all_hands,percent,once_in\n"
                       : "groups,hand,condition,hands,all_hands,percent,once_in\n");
}

void appendCsv(const TableRequest& request, const Table& table, text::Encoding encoding,
               std::string& out) {
  std::string start = countsText(table.deck) + ",";
  if (!request.conditions.empty()) {
    start += text::inEncoding(groupsField(request.groups), encoding) + ",";
  }
  start += std::to_string(table.handSize) + ",";
  const std::string allHands = "," + number(table.allHands) + ",";
  for (const Row& row : rowsOf(request, table)) {
    out += start;
    out += row.result == nullptr ? text::inEncoding(row.id, encoding) : row.id;
    out += ",";
    out += number(row.hands);
    out += allHands;
    out += row.percent;
    out += ",";
    out += row.onceIn;
    out += "\n";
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

void appendJson(const TableRequest& request, const Table& table, std::string& out) {
  const bool byConditions = !request.conditions.empty();
  const WholeDeck& deck = table.deck;
  out += "{\"deck\": {";
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    out += '"';
    out += kKindNames[kind].id;
    out += "\": ";
    out += std::to_string(deck.count(kind));
    out += ", ";
  }
  out += "\"size\": " + std::to_string(deck.size()) + "}, " +
         (byConditions ? jsonGroups(request.groups) : "") +
         "\"hand\": " + std::to_string(table.handSize) +
         ", \"all_hands\": " + number(table.allHands) + ", \"results\": [";
  const std::string key = byConditions ? "condition" : "result";
  bool first = true;
  for (const Row& row : rowsOf(request, table)) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "  {\"" + key + "\": " + text::jsonString(row.id) +
           (byConditions ? "" : ", \"name\": " + text::jsonString(rowName(row).utf8)) +
           ", \"hands\": " + number(row.hands) + ", \"percent\": " + row.percent +
           ", \"once_in\": " + (row.onceIn.empty() ? std::string("null") : row.onceIn) + "}";
  }
  out += "\n]}";
}

// The line of a table of conditions that names the player's groups.
Cell groupsLine(const std::vector<NamedGroup>& groups) {
  Cell line;
  line.append(text::kTableGroupsHeading);
  if (groups.empty()) line.append(text::kTableNever);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) line.append(text::kTableGroupSeparator);
    line.append(groups[i].name);
    line.append(text::kTableGroupParts[0]);
    line.append(kindName(groups[i].group.kind).japanese);
    line.append(std::to_string(groups[i].group.count));
    line.append(text::kTableGroupParts[1]);
  }
  line.append(text::kLineBreak);
  return line;
}

void appendText(const TableRequest& request, const Table& table, text::Encoding encoding,
                std::string& out) {
  const bool byConditions = !request.conditions.empty();
  const WholeDeck& deck = table.deck;
  Cell heading;
  const int deckNumbers[] = {deck.highLevel, deck.lowLevel, deck.spells, deck.traps, deck.size()};
  for (std::size_t i = 0; i < std::size(text::kTableDeckParts); ++i) {
    heading.append(text::kTableDeckParts[i]);
    if (i < std::size(deckNumbers)) heading.append(std::to_string(deckNumbers[i]));
  }
  heading.append(text::kTableHandParts[0]);
  heading.append(std::to_string(table.handSize));
  heading.append(text::kTableHandParts[1]);
  heading.append(number(table.allHands));
  heading.append(text::kTableHandParts[2]);
  if (byConditions) {
    const Cell groups = groupsLine(request.groups);
    heading.cp932 += groups.cp932;
    heading.utf8 += groups.utf8;
  }
  heading.append(text::kLineBreak);

  // The cells of every line, the column names first; the name is aligned left, the numbers
  // right, two blanks between columns.
  std::vector<std::array<Cell, 4>> lines;
  std::array<Cell, 4> names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i].append(i == 0 && byConditions ? text::kTableConditionColumn : text::kTableColumns[i]);
  }
  lines.push_back(names);
  for (const Row& row : rowsOf(request, table)) {
    std::array<Cell, 4> cells;
    cells[0] = rowName(row);
    cells[1].append(number(row.hands));
    cells[2].append(row.percent);
    if (row.onceIn.empty()) {
      cells[3].append(text::kTableNever);
    } else {
      cells[3].append(row.onceIn);
    }
    lines.push_back(cells);
  }
  std::array<std::size_t, 4> widths{};
  for (const auto& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      widths[i] = std::max(widths[i], width(cells[i].cp932));
    }
  }
  out += heading.in(encoding);
  for (const auto& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::string padding(widths[i] - width(cells[i].cp932), ' ');
      if (i > 0) out += "  ";
      out += i == 0 ? cells[i].in(encoding) + padding : padding + cells[i].in(encoding);
    }
    out += "\n";
  }
}

}  // namespace

std::string describeTables() {
  std::string out = "{\"kinds\": [";
  for (const KindName& kind : kKindNames) {
    if (&kind != kKindNames) out += ", ";
    out += "{\"id\": " + text::jsonString(kind.id) +
           ", \"name\": " + text::jsonString(kind.japanese.utf8) +
           ", \"group\": " + (std::popcount(kind.kinds) == 1 ? "true" : "false") + "}";
  }
  const auto n = [](std::size_t value) { return std::to_string(value); };
  out += "], \"limits\": {\"deck\": [" + n(kMinDeckCards) + ", " + n(kMaxDeckCards) +
         "], \"hand\": [1, " + n(kMaxHandCards) + "], \"groups\": " + n(kMaxGroups) +
         ", \"name\": " + n(kMaxNameLength) + ", \"condition\": " + n(kMaxConditionLength) +
         ", \"comparisons\": " + n(kMaxComparisons) + "}}\n";
  return out;
}

bool writeOddsTables(const TableRequest& request, text::Encoding encoding,
                     const std::function<bool(std::string_view)>& write) {
  // The tables go out in pieces of about this size, each table whole in one.
  constexpr std::size_t kPiece = std::size_t{64} * 1024;
  std::string out;
  switch (request.format) {
    case TableFormat::csv:
      out = csvHeader(request);
      break;
    case TableFormat::json:
      out = "[";
      break;
    case TableFormat::text:
      break;
  }
  bool first = true;
  for (const WholeDeck& deck : request.decks) {
    for (const int handSize : request.handSizes) {
      const Table table = countTable(request, deck, handSize);
      switch (request.format) {
        case TableFormat::csv:
          appendCsv(request, table, encoding, out);
          break;
        case TableFormat::json:
          if (!first) out += ",\n";
          appendJson(request, table, out);
          break;
        case TableFormat::text:
          if (!first) out += "\n";
          appendText(request, table, encoding, out);
          break;
      }
      first = false;
      if (out.size() >= kPiece) {
        if (!write(out)) return false;
        out.clear();
      }
    }
  }
  if (request.format == TableFormat::json) out += "]\n";
  return out.empty() || write(out);
}

}  // namespace zanberg
