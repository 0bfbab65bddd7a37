// The words of the conditions: the sign and the words of each operator, and the relations with
// the words that read a count and its relation as a player says it ("1枚以上").
#ifndef ZANBERG_QUERY_GRAMMAR_H_
#define ZANBERG_QUERY_GRAMMAR_H_

#include <string_view>

#include "odds/counting.h"
#include "text/text.h"
#include "text/texts.h"

namespace zanberg {

// An operator's sign, its English word (in any case) and its Japanese word, if any.
struct OperatorWords {
  std::string_view sign;
  std::string_view english;
  std::string_view japanese;
};
inline constexpr OperatorWords kAnd = {"&", "and", "かつ"};
inline constexpr OperatorWords kOr = {"|", "or", "または"};
inline constexpr OperatorWords kNot = {"!", "not", ""};
// distinct(A, B, ...): how many of the groups named the hand holds any card of; apart(NEED,
// ...): the hand's cards can be shared out so that each need is met by cards of its own.
inline constexpr OperatorWords kDistinct = {"", "distinct", "種類"};
inline constexpr OperatorWords kApart = {"", "apart", "別々"};
// opening(SUM): the sum over the first stage of a hand dealt in stages ("5+2"), the opening
// hand; by(N, SUM): over its first N stages.
inline constexpr OperatorWords kOpening = {"", "opening", "初手"};
inline constexpr OperatorWords kBy = {"", "by", "まで"};
// The brackets of a name of any characters but the closing one, as a deck list writes names:
// 「古き 竜」.
inline constexpr std::string_view kNameOpen = "「";
inline constexpr std::string_view kNameClose = "」";
// A weight before a name, "2*A": its signs.
inline constexpr std::string_view kWeightSigns[] = {"*", "×"};

// A relation's id (for a program that builds conditions), its sign, and how a count in it reads
// after the count.
struct RelationWords {
  std::string_view id;
  std::string_view sign;
  Relation relation;
  text::Text reading;
};
// The longer signs first, so that ">=" is not read as ">".
inline constexpr RelationWords kRelations[] = {
    {"at_least", ">=", Relation::atLeast, text::kAtLeastReading},
    {"at_most", "<=", Relation::atMost, text::kAtMostReading},
    {"equal", "=", Relation::equal, text::kEqualReading},
    {"not_equal", "!=", Relation::notEqual, text::kNotEqualReading},
    {"greater", ">", Relation::greater, text::kGreaterReading},
    {"less", "<", Relation::less, text::kLessReading},
};

}  // namespace zanberg

#endif  // ZANBERG_QUERY_GRAMMAR_H_
