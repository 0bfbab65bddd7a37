// The player's own groups of cards and the conditions over them, read from the command line's
// words ("A=3@low_level", "A>=1 | B>=1") into what the counting takes.
#ifndef ZANBERG_QUERY_QUERY_H_
#define ZANBERG_QUERY_QUERY_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "odds/counting.h"
#include "odds/deck.h"
#include "text/message.h"

namespace zanberg {

// The limits of a name and of a condition.
inline constexpr std::size_t kMaxNameLength = 32;
inline constexpr std::size_t kMaxConditionLength = 256;  // characters, blanks included
// kMaxComparisons (odds/limits.h) comparisons at most in one condition.

// A group and its name.
struct NamedGroup {
  std::string name;
  CardGroup group;
};

// A condition as the player wrote it, without blanks at its start and end, and what it means.
struct NamedCondition {
  std::string text;
  Condition condition;
};

// The deck's counts as --deck takes them: "4,12,14,10".
std::string countsText(const WholeDeck& deck);

// Reads a group written NAME=COUNT@KIND: NAME an ASCII letter, then letters, digits or "_", at
// most kMaxNameLength, none of earlier's names and no word of the conditions (a kind's id,
// "monsters", "and", "or", "not", in any case); COUNT a run of digits worth 0 to 60; KIND a
// kind's id. Returns the fault, leaving group as it was, or nothing.
std::optional<text::Message> parseGroup(std::string_view value, std::span<const NamedGroup> earlier,
                                        NamedGroup& group);

// Reads a condition over groups and the kinds:
//   condition   = alternative { ("|" | "or") alternative }
//   alternative = term { ("&" | "and") term }
//   term        = ("!" | "not") term | "(" condition ")" | comparison
//   comparison  = sum (">=" | "<=" | "=" | "!=" | ">" | "<") count
//   sum         = name { "+" name }
// with blanks (spaces, tabs) between tokens; a name is a group's, a kind's id or "monsters"
// (both kinds of monster), and a sum counts no card twice; a count is a run of digits worth 0
// to 60. At most kMaxConditionLength characters and kMaxComparisons comparisons. Returns the
// fault, which quotes the condition and gives the column of its first fault, leaving condition
// as it was, or nothing.
std::optional<text::Message> parseCondition(std::string_view value,
                                            std::span<const NamedGroup> groups,
                                            NamedCondition& condition);

// Whether the groups of each kind hold together at most the deck's count of the kind; returns
// the fault, or nothing.
std::optional<text::Message> checkGroupsFit(const WholeDeck& deck,
                                            std::span<const NamedGroup> groups);

// The groups alone, as the counting takes them.
std::vector<CardGroup> cardGroups(std::span<const NamedGroup> groups);

}  // namespace zanberg

#endif  // ZANBERG_QUERY_QUERY_H_
