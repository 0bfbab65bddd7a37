#include "table/csv_writer.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "query/kinds.h"
#include "table/text_writer.h"
#include "text/cp932.h"
#include "text/encodings.h"

namespace zanberg::tables {

namespace {

// A deck list's name that holds a blank, "=", "@" or "," in 「」, as a condition writes it, so
// that the field reads back; any other name as it is.
std::string inBrackets(const std::string& name) {
  const bool bracketed =
      name.find_first_of(" \t=@,") != std::string::npos || name.find("\u3000") != std::string::npos;
  return bracketed ? "「" + name + "」" : name;
}

// The groups as the CSV's groups field writes them: NAME=COUNT@KIND, a blank between, the name
// and the kind as the player wrote them.
std::string groupsField(const std::vector<NamedGroup>& groups) {
  std::string out;
  for (const NamedGroup& group : groups) {
    if (!out.empty()) out += " ";
    const std::string text = groupText(group);
    out += inBrackets(group.name) + text.substr(group.name.size());
  }
  return out;
}

// The roles as the CSV's roles field writes them: each as --role takes it, a blank between,
// each member's name as the groups field writes it.
std::string rolesField(const std::vector<NamedRole>& roles) {
  std::string out;
  for (std::size_t i = 0; i < roles.size(); ++i) {
    if (i > 0) out += " ";
    out += roles[i].name + "=";
    for (std::size_t m = 0; m < roles[i].members.size(); ++m) {
      if (m > 0) out += ",";
      out += inBrackets(roles[i].members[m]);
    }
  }
  return csvField(out);
}

// The Japanese names of the columns (--format csv-ja), for a spreadsheet in Japanese.
struct ColumnName {
  std::string_view id;
  text::Text name;
};
constexpr ColumnName kJapaneseColumns[] = {
    {"groups", text::fixedText<u8"グループ">},
    {"roles", text::fixedText<u8"役割">},
    {"hand", text::fixedText<u8"手札">},
    {"cards", text::fixedText<u8"手札の枚数">},
    {"result", text::fixedText<u8"結果">},
    {"condition", text::fixedText<u8"条件">},
    {"tally", text::fixedText<u8"数えるもの">},
    {"value", text::fixedText<u8"枚数">},
    {"hands", text::fixedText<u8"手札の数">},
    {"at_least", text::fixedText<u8"その枚数以上の手札の数">},
    {"all_hands", text::fixedText<u8"全部の手札の数">},
    {"given", text::fixedText<u8"前提の条件">},
    {"given_hands", text::fixedText<u8"前提を満たす手札の数">},
    {"percent", text::fixedText<u8"確率％">},
    {"once_in", text::fixedText<u8"何回に一回">},
    {"percent_at_least", text::fixedText<u8"その枚数以上の確率％">},
    {"once_in_at_least", text::fixedText<u8"その枚数以上は何回に一回">},
    {"mean", text::fixedText<u8"平均">},
    {"variance", text::fixedText<u8"分散">},
    {"standard_deviation", text::fixedText<u8"標準偏差">},
    {"sample", text::fixedText<u8"見本">},
    {"stage", text::fixedText<u8"段">},
    {"sample_cards", text::fixedText<u8"見本のカード">},
};

// A header line of ids in Japanese: each kind by its name, each other column by its own.
std::string inJapanese(std::string_view header, text::Encoding encoding) {
  std::string out;
  while (!header.empty()) {
    const std::size_t end = header.find_first_of(",\n");
    const std::string_view id = header.substr(0, end);
    std::string_view name = id;
    for (const KindName& kind : kKindNames) {
      if (kind.id == id) name = kind.japanese.in(encoding);
    }
    for (const ColumnName& column : kJapaneseColumns) {
      if (column.id == id) name = column.name.in(encoding);
    }
    out += name;
    out += header[end];
    header.remove_prefix(end + 1);
  }
  return out;
}

// The header line of ids: the kinds, the groups and roles when conditions are asked, the hand,
// then the figures of the rows.
std::string idsHeader(const TableRequest& request) {
  std::string header;
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    header += std::string(kKindNames[kind].id) + ",";
  }
  // With a hand dealt in stages, its cards in all beside it.
  const std::string hand = request.dealsInStages() ? "hand,cards," : "hand,";
  // With --sample, the hands drawn: a row for each stage of each.
  if (request.samples > 0) {
    if (request.byConditions()) header += "groups,";
    return header + hand + "all_hands,condition,sample,stage,sample_cards\n";
  }
  if (!request.byConditions()) return header + hand + "result,hands,all_hands,percent,once_in\n";
  header += request.roles.empty() ? "groups," : "groups,roles,";
  // With a given, its condition and hands after all the hands, of which the figures are.
  const std::string whole = request.given ? "all_hands,given,given_hands," : "all_hands,";
  if (request.tallies.empty())
    return header + hand + "condition,hands," + whole + "percent,once_in\n";
  // With tallies, the rows of both: a condition's leaves the tally's fields empty, and a value's
  // of a tally the condition's.
  return header + hand + "condition,tally,value,hands,at_least," + whole +
         "percent,once_in,percent_at_least,once_in_at_least,mean,variance,standard_deviation\n";
}

}  // namespace

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string csvHeader(const TableRequest& request, text::Encoding encoding) {
  const std::string header = idsHeader(request);
  return request.format == TableFormat::csvJapanese ? inJapanese(header, encoding) : header;
}

void appendCsv(const TableRequest& request, const Table& table, text::Encoding encoding,
               std::string& out) {
  std::string start = countsText(table.deck) + ",";
  if (request.byConditions()) {
    start += text::inEncoding(csvField(groupsField(table.groups)), encoding) + ",";
    if (!request.roles.empty())
      start += text::inEncoding(rolesField(request.roles), encoding) + ",";
  }
  start += table.deal.text() + ",";
  if (request.dealsInStages()) start += std::to_string(table.deal.cards()) + ",";
  if (request.samples > 0) {
    const std::string condition =
        request.conditions.empty()
            ? ""
            : text::inEncoding(csvField(request.conditions[0].text), encoding);
    for (std::size_t i = 0; i < table.samples.size(); ++i) {
      const std::vector<std::vector<std::string>> stages = sampleCards(table, table.samples[i]);
      for (std::size_t stage = 0; stage < stages.size(); ++stage) {
        std::string cards;
        for (const std::string& card : stages[stage]) {
          if (!cards.empty()) cards += ' ';
          cards += card;
        }
        for (const std::string& field : {start + number(table.allHands), condition,
                                         std::to_string(i + 1), std::to_string(stage + 1)}) {
          out += field;
          out += ",";
        }
        out += text::inEncoding(csvField(cards), encoding);
        out += "\n";
      }
    }
    return;
  }
  std::string allHands = "," + number(table.allHands) + ",";
  if (request.given) {
    allHands += text::inEncoding(csvField(request.given->text), encoding) + "," +
                number(*table.givenHands) + ",";
  }
  const bool tallies = !request.tallies.empty();
  for (const Row& row : rowsOf(request, table)) {
    out += start;
    if (row.result == nullptr) {
      out += text::inEncoding(csvField(row.id), encoding);
    } else {
      out += request.format == TableFormat::csvJapanese ? rowName(row).in(encoding) : row.id;
    }
    out += tallies ? ",,," : ",";
    out += number(row.hands);
    out += tallies ? "," + allHands : allHands;
    out += row.percent;
    out += ",";
    out += row.onceIn;
    out += tallies ? ",,,,,\n" : "\n";
  }
  for (std::size_t t = 0; t < request.tallies.size(); ++t) {
    std::string tally = ",";
    tally += text::inEncoding(csvField(request.tallies[t].text), encoding);
    const Spread spread = spreadOf(table.tallies[t], table.whole());
    const std::string mean = meanFraction(table.tallies[t], table.whole()) + "," + spread.variance +
                             "," + spread.deviation;
    for (const TallyRow& row : tallyRows(table.tallies[t], table.whole())) {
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

}  // namespace zanberg::tables
