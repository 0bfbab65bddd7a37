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
#include "text/message.h"
#include "text/text.h"

namespace zanberg {

enum class TableFormat { text, csv, json };

// What the command line asks for: zanberg --deck H,L,S,T [--deck ...] [--hand LIST]
// [--format F] [--group G ... --when C ...]; a table for every deck and, for each deck, every
// hand size, in that order. A table holds a row for each condition, or when there is none the
// standard results. The groups fit in every deck (checkGroupsFit).
struct TableRequest {
  std::vector<WholeDeck> decks;
  std::vector<int> handSizes{kHandSize};
  TableFormat format = TableFormat::text;
  std::vector<NamedGroup> groups;
  std::vector<NamedCondition> conditions;
};

// Writes the tables of request through write, "\n" ending each line, in pieces of whole tables
// as they are made, so that memory does not grow with the number of tables; stops at the first
// write that fails (returns false) and returns false, or true when all is written. Text: the
// tables one after another, a blank line between, in encoding, each standard table fitting in
// 80 columns, a full-width character taking two. CSV: one header line, then the rows of every
// table, each naming its deck, its groups and its hand size. JSON: an array of one object per
// table, each standard result with its Japanese name. CSV is ASCII, and JSON UTF-8, as JSON
// always is, in any encoding.
bool writeOddsTables(const TableRequest& request, text::Encoding encoding,
                     const std::function<bool(std::string_view)>& write);

// What the tables take, as one line of JSON (UTF-8) for programs such as the browser page:
// every kind that a condition names, with its id, its Japanese name and whether a group can be
// of it, and the limits of a deck, a hand, the groups and a condition.
std::string describeTables();

}  // namespace zanberg

#endif  // ZANBERG_TABLE_ODDS_TABLE_H_
