// The player's own groups of cards and the conditions over them, read from the command line's
// words ("A=3@low_level", "A>=1 | B>=1") into what the counting takes.
#ifndef ZANBERG_QUERY_QUERY_H_
#define ZANBERG_QUERY_QUERY_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "odds/counting.h"
#include "odds/deck.h"
#include "query/words.h"
#include "text/message.h"

namespace zanberg {

// A group and its name, as the player wrote it and as it is compared: full-width forms folded
// (words.h), so that "Ａ" and "A" are one name.
struct NamedGroup {
  std::string name;
  CardGroup group;
  std::string key = {};    // empty: the name itself
  std::string kind = {};   // the word that named the kind (an id or a Japanese name); empty: the id
  CountRange counts = {};  // when counts.range, the counts that the group takes in turn
  const std::string& compared() const { return key.empty() ? name : key; }
  // The group's count or range, as the player wrote it.
  CountRange countRange() const {
    return counts.range ? counts : CountRange{group.count, group.count, false};
  }
};

// A role: one name for groups and kinds together ("初動=A,B"), which may share members with
// other roles. In a condition it counts its members' cards, each card once.
struct NamedRole {
  std::string name;
  std::string key = {};              // empty: the name itself (as NamedGroup's)
  std::vector<std::string> members;  // as the player wrote them
  std::vector<std::size_t> groups;   // the groups among them
  KindSet kinds = 0;                 // the kinds among them
  const std::string& compared() const { return key.empty() ? name : key; }
};

// A condition as the player wrote it, without blanks at its start and end, and what it means.
struct NamedCondition {
  std::string text;
  Condition condition;
};

// A sum whose every value is counted (--tally), as the player wrote it, and what it weighs.
struct NamedTally {
  std::string text;
  StagedSum sum;
};

// A fault of one value: the line that names it whole, the fault alone without the option and
// the value (for a form), and the character of the value, from 1, where it begins.
struct ValueFault {
  text::Message line;
  text::Message problem;
  std::optional<std::size_t> column;
};

// The deck's counts as --deck takes them: "4,12,14,10".
std::string countsText(const WholeDeck& deck);

// A group as --group takes it, the name and the kind as the player wrote them:
// "初動=1-3@下級モンスター".
std::string groupText(const NamedGroup& group);

// The fault of a count of option that is no count from 0 to kMaxDeckCards, and of one written as
// a range that is none (given as the player wrote it), whose first character is at column.
ValueFault countFault(std::string_view option, std::string_view given, std::size_t column);
ValueFault rangeFault(std::string_view option, std::string_view given, std::size_t column);

// Reads a group written NAME=COUNT@KIND (full-width forms read as ASCII, words.h): NAME a
// letter of any script that CP932 writes, then such letters, digits or "_" (isNameCharacter),
// at most kMaxNameLength characters, none of earlier's names and no word of the conditions (a
// kind's id or Japanese name, "and", "or", "not" in any case, "かつ", "または"); COUNT a run
// of digits worth 0 to kMaxDeckCards, or a rising range of them (parseCount), the group then
// holding its lowest count; KIND a kind of card's id or Japanese name (query/kinds.h).
// Returns the fault, leaving group as it was, or nothing.
std::optional<ValueFault> parseGroup(std::string_view value, std::span<const NamedGroup> earlier,
                                     NamedGroup& group);

// A role as --role takes it, the name and the members as the player wrote them: "初動=A,B".
std::string roleText(const NamedRole& role);

// Reads a role written NAME=MEMBER,MEMBER,... (commas, or "、"): NAME as a group's name (see
// parseGroup), none of the groups' names or earlier's; each MEMBER a group's name or a kind's
// id or Japanese name. Returns the fault, leaving role as it was, or nothing.
std::optional<ValueFault> parseRole(std::string_view value, std::span<const NamedGroup> groups,
                                    std::span<const NamedRole> earlier, NamedRole& role);

// Reads a condition over groups and the kinds (full-width forms read as ASCII, "≧", "≦" and
// "≠" as ">=", "<=" and "!="):
//   condition   = alternative { ("|" | "or" | "または") alternative }
//   alternative = term { ("&" | "and" | "かつ") term }
//   term        = ("!" | "not") term | "(" condition ")" | apart | comparison
//   apart       = ("apart" | "別々") "(" need { "," need } ")"
//   need        = name { "+" name } (">=" | ">") count
//   comparison  = sum (">=" | "<=" | "=" | "!=" | ">" | "<") sum
//   sum         = part { "+" part }
//   part        = [weight ("*" | "×")] (name | distinct) | count
//   distinct    = ("distinct" | "種類") "(" name { "," name } ")"
// with blanks (spaces, tabs, U+3000) between tokens; a name is a group's, a role's, or a
// kind's id or Japanese name (query/kinds.h; the monsters are both kinds of monster); a count
// is a run of digits worth 0 to kMaxDeckCards, and a weight one of 1 to kMaxWeight. A sum
// counts each card of the hand once, at the highest weight of its names that hold the card; a
// distinct counts the groups named (a role standing for its groups, and no kind) of which the
// hand holds any card; a comparison weighs cards on one side at least. An apart holds when the
// hand's cards can be shared out so that every need, at most kMaxNeeds of them, is met by cards
// of its own: each set of its needs is a comparison. At most kMaxConditionLength characters and
// kMaxComparisons comparisons. Returns the fault, which names the option (--when unless given),
// quotes the condition and gives the column (in characters) of its first fault, leaving
// condition as it was, or nothing.
std::optional<ValueFault> parseCondition(std::string_view value, std::span<const NamedGroup> groups,
                                         std::span<const NamedRole> roles,
                                         NamedCondition& condition,
                                         std::string_view option = "--when");
std::optional<ValueFault> parseCondition(std::string_view value, std::span<const NamedGroup> groups,
                                         NamedCondition& condition);

// Reads a sum whose values --tally counts: a sum of a comparison (see parseCondition) without
// counts among its terms. Returns the fault, which quotes the sum and gives its column, leaving
// tally as it was, or nothing.
std::optional<ValueFault> parseTally(std::string_view value, std::span<const NamedGroup> groups,
                                     std::span<const NamedRole> roles, NamedTally& tally);

// The first kind whose groups hold more cards than the deck holds of it, or nothing.
std::optional<std::size_t> overfullKind(const WholeDeck& deck, std::span<const NamedGroup> groups);

// Whether the groups of each kind hold together at most the deck's count of the kind; returns
// the fault, or nothing.
std::optional<ValueFault> checkGroupsFit(const WholeDeck& deck, std::span<const NamedGroup> groups);

// Whether a name is a word of the conditions, which no group, card or role may be named: a
// kind's id or an operator's English word, in any case, or a kind's Japanese name or an
// operator's Japanese word.
bool isReservedWord(std::string_view name);

// The groups alone, as the counting takes them.
std::vector<CardGroup> cardGroups(std::span<const NamedGroup> groups);

}  // namespace zanberg

#endif  // ZANBERG_QUERY_QUERY_H_
