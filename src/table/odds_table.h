// The odds table of the command line: every result of a deck for a hand of any size, as a
// table for a person (Japanese), as CSV or as JSON, all made from the same rows.
#ifndef ZANBERG_TABLE_ODDS_TABLE_H_
#define ZANBERG_TABLE_ODDS_TABLE_H_

#include <cstdint>
#include <string>

#include "odds/exact_hands.h"
#include "text/text.h"

namespace zanberg {

enum class TableFormat { text, csv, json };

// What the command line asks for: zanberg --deck H,L,S,T [--hand N] [--format F].
struct TableRequest {
  WholeDeck deck;
  int handSize = kHandSize;
  TableFormat format = TableFormat::text;
};

// The table for request, "\n" ending each line. The text table is in encoding and fits in 80
// columns, a full-width character taking two; CSV and JSON are ASCII.
std::string makeOddsTable(const TableRequest& request, text::Encoding encoding);

// hands / allHands as a percentage with 4 decimals, correctly rounded, a value exactly halfway
// going to the even digit: 1 in 128 is "0.7812", 3 in 128 is "2.3438". allHands is not 0,
// and hands is at most allHands.
std::string formatPercent(std::uint64_t hands, std::uint64_t allHands);

}  // namespace zanberg

#endif  // ZANBERG_TABLE_ODDS_TABLE_H_
