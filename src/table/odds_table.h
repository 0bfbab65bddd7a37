// The odds table of the command line: every result of a deck for a hand of any size, or the
// player's own conditions over groups of cards, in each of its formats (a table for a person in
// Japanese, CSV, JSON, JSON Lines), all made from the same rows.
#ifndef ZANBERG_TABLE_ODDS_TABLE_H_
#define ZANBERG_TABLE_ODDS_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "odds/deal.h"
#include "odds/deck.h"
#include "odds/limits.h"
#include "odds/results.h"
#include "query/query.h"
#include "table/combinations.h"
#include "text/message.h"
#include "text/text.h"

namespace zanberg {

// The formats of the tables, each with its name for --format and what it writes, in the order
// in which the usage names them, the default first.
enum class TableFormat { text, csv, json, jsonl, list, csvJapanese };
struct TableFormatName {
  TableFormat format;
  std::string_view name;
  std::string_view about;  // what it writes, for the usage; empty when its name tells
  bool json;               // JSON: the command line's faults are written as JSON too
};
inline constexpr TableFormatName kTableFormats[] = {
    {TableFormat::text, "text", "a table in Japanese, the default", false},
    {TableFormat::csv, "csv", "", false},
    {TableFormat::json, "json", "one array of the tables", true},
    {TableFormat::jsonl, "jsonl", "JSON Lines: a table a line", true},
    {TableFormat::list, "list", "the deck as a list that --list reads, in place of the tables",
     false},
    {TableFormat::csvJapanese, "csv-ja", "CSV with its header and the results' names in Japanese",
     false},
};
constexpr const TableFormatName& tableFormat(TableFormat format) {
  return kTableFormats[static_cast<std::size_t>(format)];
}
constexpr bool isInFormatOrder() {
  for (std::size_t i = 0; i < std::size(kTableFormats); ++i) {
    if (kTableFormats[i].format != static_cast<TableFormat>(i)) return false;
  }
  return true;
}
static_assert(isInFormatOrder());

// The format named name, or nothing.
constexpr const TableFormatName* findTableFormat(std::string_view name) {
  for (const TableFormatName& format : kTableFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

// What the command line asks for: zanberg --deck H,L,S,T [--deck ...] [--hand LIST]
// [--format F] [--group G ... --when C ...]; a table for every deck, for each deck every
// combination of its ranges and the groups' (forEachCombination), and for each combination
// every hand size, in that order. A table holds a row for each condition, or when there is none
// the standard results. Without ranges, the groups fit in every deck (checkGroupsFit).
struct TableRequest {
  std::vector<DeckRanges> decks;
  std::vector<Deal> hands{Deal(kHandSize)};
  TableFormat format = TableFormat::text;
  std::vector<NamedGroup> groups;
  std::vector<NamedRole> roles;
  std::vector<NamedCondition> conditions;
  std::vector<NamedTally> tallies;
  // The condition that every row is counted among (--given): its hands are each row's whole.
  std::optional<NamedCondition> given;
  // The hands drawn at random of each table (--sample, at most kMaxSamples; 0: none), among
  // those of the first condition, and the seed they are drawn by (--seed).
  int samples = 0;
  std::uint64_t seed = 1;
  // The most work of one count (--max-work, at most kMaxCountWork).
  std::uint64_t maxWork = kMaxCountWork;

  // Whether the tables are the player's own rows (conditions, tallies), not the standard
  // results.
  bool byConditions() const { return !conditions.empty() || !tallies.empty(); }

  // Whether a deck or a group has a range.
  bool hasRanges() const;
  // Whether a hand is dealt in more than one stage.
  bool dealsInStages() const;
};

// Why the request's deck cannot be written as a list (--format list): a role that holds a
// kind, which a list's roles (words after its cards) cannot; or nothing.
std::optional<text::Message> listFault(const TableRequest& request);

// A combination that is no deck (why), as JSON: its deck and groups as the tables give them,
// and the line that the text table names it by, in UTF-8.
std::string jsonLeftOut(const Combination& combination, LeftOut why);

// What writing the tables came to: all written, a write that failed, or a count too costly to
// make: the option of its condition (--when, --given or --tally), the place among that option's
// values (from 0), and its deck and hand size.
struct TablesWritten {
  enum class Outcome { written, writeFailed, tooCostly };
  Outcome outcome = Outcome::written;
  std::string_view option;
  std::size_t condition = 0;
  WholeDeck deck;
  Deal deal;
};

// Writes the tables of request through write, "\n" ending each line, in pieces of whole tables
// as they are made, so that memory does not grow with the number of tables (but for the
// figures of the summary of ranges); stops at the first write that fails (returns false), or
// at the first count that would take more work than maxWork, after writing the tables before
// it and the format's end (JSON's array closed), so that what is written is whole. A combination
// that is no deck (leftOut) has no table. Text: the tables one after another, a blank line between,
// in encoding, each standard table fitting in 80 columns, a full-width character taking two; with
// ranges, a line for each combination left out in its place, and after the tables a summary: for
// each condition, or each summary result, a table of its percentage for each combination and hand
// size. CSV: one header line, then the rows of every table, each naming its deck, its groups and
// its hand size. JSON: an array of one object per table, each standard result with its Japanese
// name; JSON Lines: the same objects, one a line. CSV is ASCII, and JSON UTF-8, as JSON always is,
// in any encoding.
// tableDone, when given, is called after each table.
TablesWritten writeOddsTables(const TableRequest& request, text::Encoding encoding,
                              const std::function<bool(std::string_view)>& write,
                              const std::function<void()>& tableDone = {});

}  // namespace zanberg

#endif  // ZANBERG_TABLE_ODDS_TABLE_H_
