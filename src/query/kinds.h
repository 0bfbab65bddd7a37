// The kinds of cards as the command line, the tables and the page name them: one row for each
// kind of card, and one for the monsters, both kinds of monster together.
#ifndef ZANBERG_QUERY_KINDS_H_
#define ZANBERG_QUERY_KINDS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "odds/deck.h"
#include "text/text.h"
#include "text/texts.h"

namespace zanberg {

struct KindName {
  KindSet kinds;        // the kinds it names: one kind of card, or both kinds of monster
  std::string_view id;  // its word in conditions and in --group, its key in CSV and JSON
  text::Text japanese;  // its name in the text tables and on the page
};

// The kinds of cards in the order of CardKind, then the monsters.
inline constexpr KindName kKindNames[] = {
    {kHighLevel, "high_level", text::kHighLevelName}, {kLowLevel, "low_level", text::kLowLevelName},
    {kSpells, "spells", text::kSpellsName},           {kTraps, "traps", text::kTrapsName},
    {kMonsters, "monsters", text::kMonstersName},
};
constexpr bool isInKindOrder() {
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    if (kKindNames[kind].kinds != 1u << kind) return false;
  }
  return true;
}
static_assert(isInKindOrder());

// The row of a kind of card.
constexpr const KindName& kindName(CardKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)];
}

// The row whose id or Japanese name is word, or nullptr.
constexpr const KindName* findKind(std::string_view word) {
  for (const KindName& row : kKindNames) {
    if (row.id == word || row.japanese.utf8 == word) return &row;
  }
  return nullptr;
}

// The ids of the kinds of cards, between each two `between` and before the last `beforeLast`:
// "high_level, low_level, spells or traps".
inline std::string kindIds(std::string_view between, std::string_view beforeLast) {
  std::string ids;
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    if (kind > 0) ids += kind + 1 == kCardKinds ? beforeLast : between;
    ids += kKindNames[kind].id;
  }
  return ids;
}

// The Japanese names of the kinds of cards, as kindIds joins the ids:
// "上級モンスター、下級モンスター、 魔法、罠".
inline std::string kindJapaneseNames(std::string_view between, std::string_view beforeLast) {
  std::string names;
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    if (kind > 0) names += kind + 1 == kCardKinds ? beforeLast : between;
    names += kKindNames[kind].japanese.utf8;
  }
  return names;
}

}  // namespace zanberg

#endif  // ZANBERG_QUERY_KINDS_H_
