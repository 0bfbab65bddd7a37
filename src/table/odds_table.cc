#include "table/odds_table.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>
#include <vector>

#include "format/format_real.h"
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

// All hands divided by the hands of the result as doubles, printed as the dialogue prints
// its odds ("%.1f"). Every count is below 2^53, so both doubles are exact.
std::string onceIn(std::uint64_t hands, std::uint64_t allHands) {
  if (hands == 0) return {};
  char buffer[kMaxRealLength];
  const double odds = static_cast<double>(allHands) / static_cast<double>(hands);
  return {buffer, formatReal(buffer, odds, 1)};
}

std::vector<Row> makeRows(const TableRequest& request, std::uint64_t allHands) {
  std::vector<Row> rows;
  for (const ExactResult& result : exactResults(request.deck, request.handSize)) {
    rows.push_back({result, formatPercent(result.hands, allHands), onceIn(result.hands, allHands)});
  }
  return rows;
}

std::string splitId(HandForm split) {
  return std::to_string(split.monsters) + "-" + std::to_string(split.spells) + "-" +
         std::to_string(split.traps);
}

std::string resultId(const ExactResult& result) {
  if (result.summary) return std::string(summaryName(*result.summary).id);
  return splitId(result.split);
}

std::string makeCsv(const std::vector<Row>& rows, std::uint64_t allHands) {
  std::string out = "result,hands,all_hands,percent,once_in\n";
  for (const Row& row : rows) {
    out += resultId(row.result) + "," + number(row.result.hands) + "," + number(allHands) + "," +
           row.percent + "," + row.onceIn + "\n";
  }
  return out;
}

std::string makeJson(const TableRequest& request, const std::vector<Row>& rows,
                     std::uint64_t allHands) {
  const WholeDeck& deck = request.deck;
  std::string out = "{\"deck\": {\"high_level\": " + std::to_string(deck.highLevel) +
                    ", \"low_level\": " + std::to_string(deck.lowLevel) +
                    ", \"spells\": " + std::to_string(deck.spells) +
                    ", \"traps\": " + std::to_string(deck.traps) +
                    ", \"size\": " + std::to_string(deck.size()) + "}, \"hand\": " +
                    std::to_string(request.handSize) + ", \"all_hands\": " + number(allHands) +
                    ", \"results\": [";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    out += i == 0 ? "\n" : ",\n";
    out += "  {\"result\": \"" + resultId(row.result) + "\", \"hands\": " + number(row.result.hands) +
           ", \"percent\": " + row.percent +
           ", \"once_in\": " + (row.onceIn.empty() ? std::string("null") : row.onceIn) + "}";
  }
  out += "\n]}\n";
  return out;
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

std::string makeText(const TableRequest& request, const std::vector<Row>& rows,
                     std::uint64_t allHands, text::Encoding encoding) {
  const WholeDeck& deck = request.deck;
  Cell heading;
  const int deckNumbers[] = {deck.highLevel, deck.lowLevel, deck.spells, deck.traps, deck.size()};
  for (std::size_t i = 0; i < std::size(text::kTableDeckParts); ++i) {
    heading.append(text::kTableDeckParts[i]);
    if (i < std::size(deckNumbers)) heading.append(std::to_string(deckNumbers[i]));
  }
  heading.append(text::kTableHandParts[0]);
  heading.append(std::to_string(request.handSize));
  heading.append(text::kTableHandParts[1]);
  heading.append(number(allHands));
  heading.append(text::kTableHandParts[2]);

  // The cells of every line, the column names first; the name is aligned left, the numbers
  // right, two blanks between columns.
  std::vector<std::array<Cell, 4>> lines;
  std::array<Cell, 4> names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i].append(text::kTableColumns[i]);
  lines.push_back(names);
  for (const Row& row : rows) {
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

std::string formatPercent(std::uint64_t hands, std::uint64_t allHands) {
  assert(allHands > 0 && hands <= allHands);
  // 100 hands / allHands in units of 10^-4, that is hands 10^6 / allHands, by long division
  // in two steps of 10^3, so that no product leaves 64 bits (allHands is below 2^53).
  std::uint64_t quotient = hands * 1000 / allHands;
  std::uint64_t remainder = hands * 1000 % allHands;
  quotient = quotient * 1000 + remainder * 1000 / allHands;
  remainder = remainder * 1000 % allHands;
  if (remainder * 2 > allHands || (remainder * 2 == allHands && quotient % 2 == 1)) ++quotient;
  std::string fraction = std::to_string(quotient % 10000);
  fraction.insert(0, 4 - fraction.size(), '0');
  return std::to_string(quotient / 10000) + "." + fraction;
}

std::string makeOddsTable(const TableRequest& request, text::Encoding encoding) {
  const std::uint64_t allHands = exactChoose(request.deck.size(), request.handSize);
  const std::vector<Row> rows = makeRows(request, allHands);
  switch (request.format) {
    case TableFormat::csv:
      return makeCsv(rows, allHands);
    case TableFormat::json:
      return makeJson(request, rows, allHands);
    case TableFormat::text:
      break;
  }
  return makeText(request, rows, allHands, encoding);
}

}  // namespace zanberg
