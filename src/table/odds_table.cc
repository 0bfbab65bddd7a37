#include "table/odds_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "format/quotient.h"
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

// One result, ready to be written in any format.
struct Row {
  ExactResult result;
  std::string percent;
  std::string onceIn;  // empty when the result cannot occur
};

std::string number(std::uint64_t value) { return std::to_string(value); }

// One table: a deck, a hand size and its rows.
struct Table {
  WholeDeck deck;
  int handSize = 0;
  std::uint64_t allHands = 0;
  std::vector<Row> rows;
};

// The exact ratio of all hands to the result's, with one decimal; nothing when the result
// cannot occur. Every count is below choose(60, 20), far below 2^59.
std::string onceIn(std::uint64_t hands, std::uint64_t allHands) {
  if (hands == 0) return {};
  return formatQuotient(allHands, hands, 1);
}

Table makeTable(const WholeDeck& deck, int handSize) {
  Table table{deck, handSize, exactChoose(deck.size(), handSize), {}};
  for (const ExactResult& result : exactResults(deck, handSize)) {
    table.rows.push_back({result, formatQuotient(result.hands * 100, table.allHands, 4),
                          onceIn(result.hands, table.allHands)});
  }
  return table;
}

std::string splitId(HandForm split) {
  return std::to_string(split.monsters) + "-" + std::to_string(split.spells) + "-" +
         std::to_string(split.traps);
}

std::string resultId(const ExactResult& result) {
  if (result.summary) return std::string(summaryName(*result.summary).id);
  return splitId(result.split);
}

// The CSV fields that name a table: its deck's four counts and its hand size.
std::string tableFields(const Table& table) {
  const WholeDeck& deck = table.deck;
  std::string out;
  for (const int value : {deck.highLevel, deck.lowLevel, deck.spells, deck.traps, table.handSize}) {
    if (!out.empty()) out += ",";
    out += std::to_string(value);
  }
  return out;
}

std::string makeCsv(const std::vector<Table>& tables) {
  std::string out =
      "high_level,low_level,spells,traps,hand,result,hands,all_hands,percent,once_in\n";
  for (const Table& table : tables) {
    const std::string start = tableFields(table);
    for (const Row& row : table.rows) {
      out += start + "," + resultId(row.result) + "," + number(row.result.hands) + "," +
             number(table.allHands) + "," + row.percent + "," + row.onceIn + "\n";
    }
  }
  return out;
}

std::string makeJson(const Table& table) {
  const WholeDeck& deck = table.deck;
  std::string out = "{\"deck\": {\"high_level\": " + std::to_string(deck.highLevel) +
                    ", \"low_level\": " + std::to_string(deck.lowLevel) +
                    ", \"spells\": " + std::to_string(deck.spells) +
                    ", \"traps\": " + std::to_string(deck.traps) +
                    ", \"size\": " + std::to_string(deck.size()) +
                    "}, \"hand\": " + std::to_string(table.handSize) +
                    ", \"all_hands\": " + number(table.allHands) + ", \"results\": [";
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const Row& row = table.rows[i];
    out += i == 0 ? "\n" : ",\n";
    out += "  {\"result\": \"" + resultId(row.result) +
           "\", \"hands\": " + number(row.result.hands) + ", \"percent\": " + row.percent +
           ", \"once_in\": " + (row.onceIn.empty() ? std::string("null") : row.onceIn) + "}";
  }
  out += "\n]}";
  return out;
}

std::string makeJson(const std::vector<Table>& tables) {
  std::string out = "[";
  for (std::size_t i = 0; i < tables.size(); ++i) {
    out += i == 0 ? "" : ",\n";
    out += makeJson(tables[i]);
  }
  return out + "]\n";
}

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
  void append(const std::string& ascii) {
    cp932 += ascii;
    utf8 += ascii;
  }
  const std::string& in(text::Encoding encoding) const {
    return encoding == text::Encoding::utf8 ? utf8 : cp932;
  }
};

Cell resultName(const ExactResult& result) {
  Cell name;
  if (result.summary) {
    name.append(summaryName(*result.summary).name);
    return name;
  }
  const int cards[] = {result.split.monsters, result.split.spells, result.split.traps};
  for (std::size_t i = 0; i < std::size(cards); ++i) {
    name.append(text::kTableSplitParts[i]);
    name.append(std::to_string(cards[i]));
  }
  return name;
}

std::string makeText(const Table& table, text::Encoding encoding) {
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

  // The cells of every line, the column names first; the name is aligned left, the numbers
  // right, two blanks between columns.
  std::vector<std::array<Cell, 4>> lines;
  std::array<Cell, 4> names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i].append(text::kTableColumns[i]);
  lines.push_back(names);
  for (const Row& row : table.rows) {
    std::array<Cell, 4> cells;
    cells[0] = resultName(row.result);
    cells[1].append(number(row.result.hands));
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
  std::string out = heading.in(encoding);
  for (const auto& cells : lines) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::string padding(widths[i] - width(cells[i].cp932), ' ');
      if (i > 0) line += "  ";
      line += i == 0 ? cells[i].in(encoding) + padding : padding + cells[i].in(encoding);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

}  // namespace

std::string makeOddsTables(const TableRequest& request, text::Encoding encoding) {
  std::vector<Table> tables;
  for (const WholeDeck& deck : request.decks) {
    for (const int handSize : request.handSizes) tables.push_back(makeTable(deck, handSize));
  }
  switch (request.format) {
    case TableFormat::csv:
      return makeCsv(tables);
    case TableFormat::json:
      return makeJson(tables);
    case TableFormat::text:
      break;
  }
  std::string out;
  for (const Table& table : tables) {
    if (!out.empty()) out += "\n";
    out += makeText(table, encoding);
  }
  return out;
}

}  // namespace zanberg
