#include "table/odds_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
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
  void append(const std::string& ascii) {
    cp932 += ascii;
    utf8 += ascii;
  }
  void append(const Cell& cell) {
    cp932 += cell.cp932;
    utf8 += cell.utf8;
  }
  const std::string& in(text::Encoding encoding) const {
    return encoding == text::Encoding::utf8 ? utf8 : cp932;
  }
};

// One result, or one condition, ready to be written in any format.
struct Row {
  std::string id;  // CSV and JSON: the result's id, or the condition
  Cell name;       // the text table's first column
  std::uint64_t hands = 0;
  std::string percent;
  std::string onceIn;  // empty when the result cannot occur
};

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

std::string splitId(HandForm split) {
  return std::to_string(split.monsters) + "-" + std::to_string(split.spells) + "-" +
         std::to_string(split.traps);
}

std::string resultId(const ExactResult& result) {
  if (result.summary) return std::string(summaryName(*result.summary).id);
  return splitId(result.split);
}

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

std::string deckFields(const WholeDeck& deck) {
  return std::to_string(deck.highLevel) + "," + std::to_string(deck.lowLevel) + "," +
         std::to_string(deck.spells) + "," + std::to_string(deck.traps);
}

Row makeRow(std::string id, Cell name, std::uint64_t hands, std::uint64_t allHands) {
  return {std::move(id), std::move(name), hands, formatQuotient(hands * 100, allHands, 4),
          onceIn(hands, allHands)};
}

// The table of a deck and a hand size.
Table makeTable(const TableRequest& request, const WholeDeck& deck, int handSize) {
  Table table{deck, handSize, exactChoose(deck.size(), handSize), {}};
  if (request.conditions.empty()) {
    for (const ExactResult& result : exactResults(deck, handSize)) {
      table.rows.push_back(
          makeRow(resultId(result), resultName(result), result.hands, table.allHands));
    }
    return table;
  }
  const std::vector<int> parts = deckParts(deck, cardGroups(request.groups));
  for (const NamedCondition& condition : request.conditions) {
    const std::uint64_t hands = countHands(parts, condition.condition, handSize).hands;
    Cell name;
    name.append(condition.text);
    table.rows.push_back(makeRow(condition.text, std::move(name), hands, table.allHands));
  }
  return table;
}

// A CSV field as RFC 4180 writes it: in double quotes, each one doubled, when it holds a
// comma, a double quote or a line end.
std::string csvField(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (const char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A JSON string: in double quotes, with a double quote, a backslash and the control characters
// escaped.
std::string jsonString(std::string_view value) {
  std::string out = "\"";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The groups as the CSV's groups field writes them: NAME=COUNT@KIND, a blank between.
std::string groupsField(const std::vector<NamedGroup>& groups) {
  std::string out;
  for (const NamedGroup& group : groups) {
    if (!out.empty()) out += " ";
    out += group.name + "=" + std::to_string(group.group.count) + "@" +
           std::string(kindId(group.group.kind));
  }
  return out;
}

std::string csvHeader(const TableRequest& request) {
  return request.conditions.empty()
             ? "high_level,low_level,spells,traps,hand,result,hands,all_hands,percent,once_in\n"
             : "high_level,low_level,spells,traps,groups,hand,condition,hands,all_hands,percent,"
               "once_in\n";
}

std::string csvRows(const TableRequest& request, const Table& table) {
  const std::string groups =
      request.conditions.empty() ? "" : csvField(groupsField(request.groups)) + ",";
  const std::string start =
      deckFields(table.deck) + "," + groups + std::to_string(table.handSize) + ",";
  std::string out;
  for (const Row& row : table.rows) {
    out += start + csvField(row.id) + "," + number(row.hands) + "," + number(table.allHands) + "," +
           row.percent + "," + row.onceIn + "\n";
  }
  return out;
}

std::string jsonGroups(const std::vector<NamedGroup>& groups) {
  std::string out = "\"groups\": [";
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) out += ", ";
    out += "{\"name\": " + jsonString(groups[i].name) +
           ", \"count\": " + std::to_string(groups[i].group.count) +
           ", \"kind\": " + jsonString(kindId(groups[i].group.kind)) + "}";
  }
  return out + "], ";
}

std::string makeJson(const TableRequest& request, const Table& table) {
  const bool byConditions = !request.conditions.empty();
  const WholeDeck& deck = table.deck;
  std::string out = "{\"deck\": {\"high_level\": " + std::to_string(deck.highLevel) +
                    ", \"low_level\": " + std::to_string(deck.lowLevel) +
                    ", \"spells\": " + std::to_string(deck.spells) +
                    ", \"traps\": " + std::to_string(deck.traps) +
                    ", \"size\": " + std::to_string(deck.size()) + "}, " +
                    (byConditions ? jsonGroups(request.groups) : "") +
                    "\"hand\": " + std::to_string(table.handSize) +
                    ", \"all_hands\": " + number(table.allHands) + ", \"results\": [";
  const std::string key = byConditions ? "condition" : "result";
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const Row& row = table.rows[i];
    out += i == 0 ? "\n" : ",\n";
    out += "  {\"" + key + "\": " + jsonString(row.id) +
           (byConditions ? "" : ", \"name\": " + jsonString(row.name.utf8)) +
           ", \"hands\": " + number(row.hands) + ", \"percent\": " + row.percent +
           ", \"once_in\": " + (row.onceIn.empty() ? std::string("null") : row.onceIn) + "}";
  }
  out += "\n]}";
  return out;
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
    line.append(text::kTableKindNames[static_cast<std::size_t>(groups[i].group.kind)]);
    line.append(std::to_string(groups[i].group.count));
    line.append(text::kTableGroupParts[1]);
  }
  line.append(text::kLineBreak);
  return line;
}

std::string makeText(const TableRequest& request, const Table& table, text::Encoding encoding) {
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
  if (byConditions) heading.append(groupsLine(request.groups));
  heading.append(text::kLineBreak);

  // The cells of every line, the column names first; the name is aligned left, the numbers
  // right, two blanks between columns.
  std::vector<std::array<Cell, 4>> lines;
  std::array<Cell, 4> names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i].append(i == 0 && byConditions ? text::kTableConditionColumn : text::kTableColumns[i]);
  }
  lines.push_back(names);
  for (const Row& row : table.rows) {
    std::array<Cell, 4> cells;
    cells[0] = row.name;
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
  std::string out = heading.in(encoding);
  for (const auto& cells : lines) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::string padding(widths[i] - width(cells[i].cp932), ' ');
      if (i > 0) line += "  ";
      line += i == 0 ? cells[i].in(encoding) + padding : padding + cells[i].in(encoding);
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace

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
      const Table table = makeTable(request, deck, handSize);
      switch (request.format) {
        case TableFormat::csv:
          out += csvRows(request, table);
          break;
        case TableFormat::json:
          if (!first) out += ",\n";
          out += makeJson(request, table);
          break;
        case TableFormat::text:
          if (!first) out += "\n";
          out += makeText(request, table, encoding);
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

std::string makeOddsTables(const TableRequest& request, text::Encoding encoding) {
  std::string out;
  writeOddsTables(request, encoding, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

}  // namespace zanberg
