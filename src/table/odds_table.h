// The odds table of the command line: every result of a deck for a hand of any size, or the
// player's own conditions over groups of cards, as a table for a person (Japanese), as CSV or
// as JSON, all made from the same rows.
#ifndef ZANBERG_TABLE_ODDS_TABLE_H_
#define ZANBERG_TABLE_ODDS_TABLE_H_

#include <string>
#include <vector>

#include "conditions/conditions.h"
#include "odds/exact_hands.h"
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

// The tables of request, "\n" ending each line. Text: the tables one after another, a blank
// line between, in encoding, each fitting in 80 columns, a full-width character taking two.
// CSV: one header line, then the rows of every table, each naming its deck, its groups and its
// hand size.
// JSON: an array of one object per table. CSV and JSON are ASCII.
// When a condition is too much to count on one of the decks (see countHands), returns nothing
// and the fault in fault, one line that names the condition, the deck and the hand size.
std::string makeOddsTables(const TableRequest& request, text::Encoding encoding,
                           std::string* fault = nullptr);

}  // namespace zanberg

#endif  // ZANBERG_TABLE_ODDS_TABLE_H_
