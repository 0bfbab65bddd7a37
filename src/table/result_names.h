// What the tables call each summary result: its id in CSV and JSON, and its Japanese name in the
// text and in JSON.
#ifndef ZANBERG_TABLE_RESULT_NAMES_H_
#define ZANBERG_TABLE_RESULT_NAMES_H_

#include <cstddef>
#include <string_view>

#include "odds/results.h"
#include "text/text.h"
#include "text/texts.h"

namespace zanberg {

struct SummaryName {
  SummaryResult result;
  std::string_view id;
  text::Text name;
};
inline constexpr SummaryName kSummaryNames[] = {
    {SummaryResult::monstersOnly, "monsters_only", text::kMonstersOnlyName},
    {SummaryResult::noSummonableMonster, "no_summonable_monster", text::kNoSummonableMonsterName},
    {SummaryResult::spellsOnly, "spells_only", text::kSpellsOnlyName},
    {SummaryResult::trapsOnly, "traps_only", text::kTrapsOnlyName},
    {SummaryResult::noMonster, "no_monster", text::kNoMonsterName},
    {SummaryResult::oneOfEach, "one_of_each", text::kOneOfEachName},
};
static_assert(isInSummaryOrder(kSummaryNames));

constexpr const SummaryName& summaryName(SummaryResult result) {
  return kSummaryNames[static_cast<std::size_t>(result)];
}

}  // namespace zanberg

#endif  // ZANBERG_TABLE_RESULT_NAMES_H_
