// A deck list as the player keeps it (a card a line: its copies, its name, its kind, its roles),
// read into the deck, the groups and the roles that --deck, --group and --role would give.
#ifndef ZANBERG_QUERY_DECK_LIST_H_
#define ZANBERG_QUERY_DECK_LIST_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "query/query.h"
#include "query/words.h"
#include "text/message.h"

namespace zanberg {

// The deck of a list: each kind's count, a range where the list gives one; each named card a
// group (at most kMaxListCards), in the list's order; each role word a role of the cards whose
// lines list it, in the order in which the list first names them.
struct DeckList {
  std::array<CountRange, kCardKinds> counts{};
  // The kinds without a line without a name whose named cards have a range: their count
  // grows with the ranges.
  std::array<bool, kCardKinds> grows{};
  std::vector<NamedGroup> groups;
  std::vector<NamedRole> roles;
};

// A fault of a list: the line and the column (in characters, from 1) where it is, none for a
// fault of the whole list; the fault alone, in both languages.
struct ListFault {
  std::size_t line = 0;
  std::size_t column = 0;
  text::Message problem;
};

// Reads a list, one line for each card:
//   COUNT NAME @KIND ROLE ROLE ...
// COUNT a count as --group takes it, ranges included, written 3, 3x, 3× or 3枚; NAME what stands
// between the count and the "@", without the blanks around it (blanks, "・" and any character
// but "@"; none for cards counted only as their kind); KIND a kind's id or Japanese name; each
// ROLE a name of a role. Blank lines and lines that begin with "#" are skipped; a name on two
// lines of one kind adds up. The bytes are UTF-8 (a byte order mark before them skipped) or,
// when they are no UTF-8, CP932; lines end with LF or CR LF; full-width forms read as ASCII.
// A named card's range takes its copies from its kind's line without a name, or, where the
// kind has none, grows the deck. Returns the
// first fault, or nothing, list then holding the deck.
std::optional<ListFault> parseDeckList(std::string_view bytes, DeckList& list);

}  // namespace zanberg

#endif  // ZANBERG_QUERY_DECK_LIST_H_
