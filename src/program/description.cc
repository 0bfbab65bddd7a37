/*
 * Writes what the program accepts, and the names it gives to things, as one JSON object. The
 * helpers each return a finished JSON value, and describeTables joins these under its keys in a
 * fixed order: first what the constants and the option list hold, the same for every request, then
 * the decks, groups and roles of the request itself. No hands are counted here; the one longer
 * step goes through a deck's combinations to list those left out, with the reason.
 */
#include "program/description.h"

#include <bit>
#include <cstddef>
#include <string_view>

#include "odds/limits.h"
#include "odds/results.h"
#include "odds/samples.h"
#include "program/options.h"
#include "query/grammar.h"
#include "query/kinds.h"
#include "table/combinations.h"
#include "table/result_names.h"
#include "text/encodings.h"
#include "text/message.h"
#include "text/texts.h"

namespace zanberg {

namespace {

using text::decimal;
using text::jsonString;

// Items joined as a JSON array.
template <typename Items, typename Each>
std::string array(const Items& items, Each each) {
  std::string out = "[";
  for (const auto& item : items) {
    // The length tells whether an item went before, so an empty list gives [] and no comma trails.
    // This needs each to return some text for every item.
    if (out.size() > 1) out += ", ";
    out += each(item);
  }
  return out + "]";
}

std::string kinds() {
  return array(kKindNames, [](const KindName& kind) {
    std::string counts;
    for (std::size_t card = 0; card < kCardKinds; ++card) {
      // A bit's number is used as a row of kKindNames, so the first kCardKinds rows must be the
      // single kinds in the order of their bits. A name whose bits are 0 and 1 (the value 3) lists
      // the ids of rows 0 and 1, and its "group" is false because two bits are set.
      if ((kind.kinds >> card & 1) == 0) continue;
      if (!counts.empty()) counts += ", ";
      counts += jsonString(kKindNames[card].id);
    }
    return "{\"id\": " + jsonString(kind.id) + ", \"name\": " + jsonString(kind.japanese.utf8) +
           ", \"group\": " + (std::popcount(kind.kinds) == 1 ? "true" : "false") +
           ", \"counts\": [" + counts + "]}";
  });
}

// An operator's sign, if it has one, and its words.
std::string operatorWords(const OperatorWords& words) {
  std::string out = "{";
  // An operator without a sign has no "sign" key at all, rather than a null. The English word is
  // written in any case, so "words" has one or two entries.
  if (!words.sign.empty()) out += "\"sign\": " + jsonString(words.sign) + ", ";
  out += "\"words\": [" + jsonString(words.english);
  if (!words.japanese.empty()) out += ", " + jsonString(words.japanese);
  return out + "]}";
}

// A count or range as [lowest, highest].
std::string range(const CountRange& count) {
  std::string text = "[";
  text.append(decimal(count.low)).append(", ").append(decimal(count.high)).append("]");
  return text;
}

// The hand of each turn, going first and second, up to the last turn.
std::string turns() {
  // The place in each list is the turn less 1: turn 1 gives 5 cards going first and 6 going
  // second, turn 3 gives 7 and 8. At kLastTurn the second list reaches kMaxHandCards exactly and
  // the first ends one card below it.
  std::string first;
  std::string second;
  for (int turn = 1; turn <= kLastTurn; ++turn) {
    first += (turn > 1 ? ", " : "") + decimal(handOfTurn(turn, false));
    second += (turn > 1 ? ", " : "") + decimal(handOfTurn(turn, true));
  }
  return "{\"first\": [" + first + "], \"second\": [" + second +
         "], \"last\": " + decimal(kLastTurn) + "}";
}

}  // namespace

// Each key after the first brings its own comma in front, so a section can be left out without
// spoiling the JSON. That is how decks, groups and roles drop out when the request has none,
// instead of standing there as empty lists.
std::string describeTables(const TableRequest& request) {
  std::string out = "{\"kinds\": " + kinds();
  // The bounds come from the constants that define them, so a changed limit shows here by itself;
  // only the lowest weight, 1, is written out.
  out += ", \"limits\": {\"deck\": [" + decimal(kMinDeckCards) + ", " + decimal(kMaxDeckCards) +
         "], \"hand\": [" + decimal(kMinHandCards) + ", " + decimal(kMaxHandCards) +
         "], \"groups\": " + decimal(kMaxGroups) + ", \"list_cards\": " + decimal(kMaxListCards) +
         ", \"roles\": " + decimal(kMaxRoles) + ", \"name\": " + decimal(kMaxNameLength) +
         ", \"condition\": " + decimal(kMaxConditionLength) +
         ", \"comparisons\": " + decimal(kMaxComparisons) + ", \"weight\": [1, " +
         decimal(kMaxWeight) + "], \"needs\": " + decimal(kMaxNeeds) +
         ", \"combinations\": " + std::to_string(kMaxCombinations) +
         ", \"work\": " + std::to_string(kMaxCountWork) +
         ", \"conditions\": " + decimal(kMaxConditions) + ", \"tallies\": " + decimal(kMaxTallies) +
         ", \"stages\": " + decimal(kMaxStages) + ", \"samples\": " + decimal(kMaxSamples) + "}";
  out += ", \"hands\": {\"first\": " + decimal(kHandSize) +
         ", \"second\": " + decimal(kSecondHandSize) + "}";
  out += ", \"turns\": " + turns();
  // Every option has all four keys, with null for a letter, value or offer that it lacks.
  out += ", \"options\": " + array(commandLineOptions(), [](const OptionInfo& option) {
           return "{\"name\": " + jsonString(option.name) + ", \"short\": " +
                  (option.letter == 0 ? std::string("null")
                                      : jsonString(std::string("-") + option.letter)) +
                  ", \"value\": " + (option.value.empty() ? "null" : jsonString(option.value)) +
                  ", \"offer\": " + (option.offer.empty() ? "null" : jsonString(option.offer)) +
                  "}";
         });
  out += ", \"results\": " + array(kSummaryNames, [](const SummaryName& name) {
           return "{\"id\": " + jsonString(name.id) + ", \"name\": " + jsonString(name.name.utf8) +
                  "}";
         });
  out += ", \"splits\": " + jsonString(text::kSplitsName.utf8);
  const std::string_view columns[] = {"result", "hands", "percent", "once_in"};
  out += ", \"columns\": {";
  // The ids are paired with the headings of kTableColumns by place alone, so both must keep the
  // same order. Each pair ends in a comma because "condition" follows the loop.
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    out += jsonString(columns[i]) + ": " + jsonString(text::kTableColumns[i].utf8) + ", ";
  }
  out += "\"condition\": " + jsonString(text::kTableConditionColumn.utf8) + "}";
  out += ", \"grammar\": {\"and\": " + operatorWords(kAnd) + ", \"or\": " + operatorWords(kOr) +
         ", \"not\": " + operatorWords(kNot) + ", \"distinct\": " + operatorWords(kDistinct) +
         ", \"apart\": " + operatorWords(kApart) + ", \"opening\": " + operatorWords(kOpening) +
         ", \"by\": " + operatorWords(kBy) + ", \"name\": [" + jsonString(kNameOpen) + ", " +
         jsonString(kNameClose) + "], \"weight\": " +
         array(kWeightSigns, [](std::string_view sign) { return jsonString(sign); }) +
         ", \"relations\": " +
         array(kRelations,
               [](const RelationWords& relation) {
                 return "{\"id\": " + jsonString(relation.id) +
                        ", \"sign\": " + jsonString(relation.sign) +
                        ", \"reading\": " + jsonString(relation.reading.utf8) + "}";
               }) +
         "}";
  out += ", \"formats\": " + array(kTableFormats, [](const TableFormatName& format) {
           return jsonString(format.name);
         });
  if (!request.decks.empty()) {
    out += ", \"decks\": " + array(request.decks, [&request](const DeckRanges& deck) {
             // The least and the most cards of the deck are the sums of its kinds' bounds: counts
             // of 20 to 22, 10, 5 to 8 and 3 give [38, 43]. The sums are not cut to the deck
             // limits given above.
             int low = 0;
             int high = 0;
             std::string counts;
             for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
               const CountRange& count = deck.counts[kind];
               low += count.low;
               high += count.high;
               counts += (counts.empty() ? "" : ", ") + jsonString(kKindNames[kind].id) + ": " +
                         range(count);
             }
             std::string leftOuts;
             forEachCombination(deck, request.groups, [&leftOuts](const Combination& combination) {
               const LeftOut why = leftOut(combination);
               // Only a combination with a reason is listed, so "left_out" is [] when none has
               // one. The callback returns true either way, so a combination left out does not
               // change how the walk goes on.
               if (why == LeftOut::none) return true;
               leftOuts += (leftOuts.empty() ? "" : ", ") + jsonLeftOut(combination, why);
               return true;
             });
             return "{\"size\": [" + decimal(low) + ", " + decimal(high) + "], \"counts\": {" +
                    counts + "}, \"left_out\": [" + leftOuts + "]}";
           });
  }
  if (!request.groups.empty()) {
    out += ", \"groups\": " + array(request.groups, [](const NamedGroup& group) {
             return "{\"name\": " + jsonString(group.name) +
                    ", \"count\": " + range(group.countRange()) +
                    ", \"kind\": " + jsonString(kindName(group.group.kind).id) + "}";
           });
  }
  if (!request.roles.empty()) {
    out += ", \"roles\": " + array(request.roles, [](const NamedRole& role) {
             return "{\"name\": " + jsonString(role.name) + ", \"members\": " +
                    array(role.members, [](const std::string& m) { return jsonString(m); }) + "}";
           });
  }
  return out + "}\n";
}

}  // namespace zanberg
