// The odds table of the command line: every result of a deck for a hand of any size, or the
// player's own conditions over groups of cards, as a table for a person (Japanese), as CSV or
// as JSON, all made from the same rows.
#ifndef ZANBERG_TABLE_ODDS_TABLE_H_
#define ZANBERG_TABLE_ODDS_TABLE_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "odds/deck.h"
#include "odds/results.h"
#include "query/query.h"
#include "table/combinations.h"
#include "text/message.h"
#include "text/text.h"

namespace zanberg {

enum class TableFormat { text, csv, json };

// What the command line asks for: zanberg --deck H,L,S,T [--deck ...] [--hand LIST]
// [--format F] [--group G ... --when C ...]; a table for every deck, for each deck every
// combination of its ranges and the groups' (forEachCombination), and for each combination
// every hand size, in that order. A table holds a row for each condition, or when there is none
// the standard results. Without ranges, the groups fit in every deck (checkGroupsFit).
struct TableRequest {
  std::vector<DeckRanges> decks;
  std::vector<int> handSizes{kHandSize};
  TableFormat format = TableFormat::text;
  std::vector<NamedGroup> groups;
  std::vector<NamedCondition> conditions;

  // Whether a deck or a group has a range.
  bool hasRanges() const;
};

// Writes the tables of request through write, "\n" ending each line, in pieces of whole tables
// as they are made, so that memory does not grow with the number of tables (but for the
// figures of the summary of ranges); stops at the first write that fails (returns false) and
// returns false, or true when all is written. A combination that is no deck (leftOut) has no
// table. Text: the tables one after another, a blank line between, in encoding, each standard
// table fitting in 80 columns, a full-width character taking two; with ranges, a line for each
// combination left out in its place, and after the tables a summary: for each condition, or
// each summary result, a table of its percentage for each combination and hand size. CSV: one
// header line, then the rows of every table, each naming its deck, its groups and its hand size.
// JSON: an array of one object per table, each standard result with its Japanese name. CSV is
// ASCII, and JSON UTF-8, as JSON always is, in any encoding.
bool writeOddsTables(const TableRequest& request, text::Encoding encoding,
                     const std::function<bool(std::string_view)>& write);

// What the tables take, as one line of JSON (UTF-8) for programs such as the browser page:
// every kind that a condition names, with its id, its Japanese name and whether a group can be
// of it, and the limits of a deck, a hand, the groups and a condition.
std::string describeTables();

}  // namespace zanberg

#endif  // ZANBERG_TABLE_ODDS_TABLE_H_
