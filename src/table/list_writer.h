// The deck of a run written as a deck list that --list reads back (--format list): a heading
// for each kind, each named card with its count and roles, the kind's cards without a name.
#ifndef ZANBERG_TABLE_LIST_WRITER_H_
#define ZANBERG_TABLE_LIST_WRITER_H_

#include <string>

#include "table/odds_table.h"

namespace zanberg::tables {

// The list of the request's first deck, in UTF-8: for each kind that has cards, in the order of
// the kinds, its heading (【下級モンスター】(12) when its count is one number), its named cards in
// the request's order (NAME ×COUNT, or COUNT NAME for a name that begins with a digit, then " @"
// and the kind's word where it is not the heading's, then " / " and the card's roles), then its
// cards without a name.
std::string deckListText(const TableRequest& request);

}  // namespace zanberg::tables

#endif  // ZANBERG_TABLE_LIST_WRITER_H_
