/*
 * Counts hands by turning each result into a Condition over the deck's parts and passing it with
 * the part sizes to countHands. exactResults splits the deck with no groups, which leaves one part
 * per kind, so its conditions can use fixed bit sets. deckParts and the functions that name parts
 * share one numbering, kinds first and then groups in the order given, so both must receive the
 * same groups. The choose table is filled at compile time and serves exactChoose alone.
 */
#include "odds/exact_hands.h"

#include <array>
#include <cassert>
#include <cstddef>

namespace zanberg {

namespace {

// choose(n, k) for n from 0 to 60 and k from 0 to kMaxExactHandSize, by Pascal's rule: every
// entry is at most choose(60, 20), far inside 64 bits.
constexpr int kMaxCards = 60;
using Pascal = std::array<std::array<std::uint64_t, kMaxExactHandSize + 1>, kMaxCards + 1>;
constexpr Pascal makePascal() {
  Pascal ways{};
  for (std::size_t n = 0; n <= kMaxCards; ++n) {
    ways[n][0] = 1;
    // Row 0 has no row above it, so it keeps its zeros after k = 0; these carry down and make each
    // entry with k > n zero, as in choose(1, 2) = 0 + 0.
    for (std::size_t k = 1; k <= kMaxExactHandSize && n > 0; ++k) {
      ways[n][k] = ways[n - 1][k - 1] + ways[n - 1][k];
    }
  }
  return ways;
}
constexpr Pascal kPascal = makePascal();

}  // namespace

std::uint64_t exactChoose(int n, int k) {
  assert(n >= 0 && n <= kMaxCards && k >= 0 && k <= kMaxExactHandSize);
  return kPascal[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

std::vector<int> deckParts(const WholeDeck& deck, std::span<const CardGroup> groups) {
  assert(groups.size() <= kMaxGroups);
  std::vector<int> parts = {deck.highLevel, deck.lowLevel, deck.spells, deck.traps};
  for (const CardGroup& group : groups) {
    int& kind = parts[static_cast<std::size_t>(group.kind)];
    kind -= group.count;
    assert(kind >= 0);
    // Appending may move the vector's storage, so the reference kind must not be used after this.
    parts.push_back(group.count);
  }
  return parts;
}

PartSet groupParts(std::size_t group) { return PartSet{1} << (kCardKinds + group); }

PartSet kindParts(CardKind kind, std::span<const CardGroup> groups) {
  PartSet parts = PartSet{1} << static_cast<int>(kind);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].kind == kind) parts |= groupParts(i);
  }
  return parts;
}

PartSet monsterParts(std::span<const CardGroup> groups) {
  return kindParts(CardKind::highLevel, groups) | kindParts(CardKind::lowLevel, groups);
}

namespace {

// The parts of a deck without groups: one per kind.
constexpr PartSet kLowLevel = PartSet{1} << static_cast<int>(CardKind::lowLevel);
constexpr PartSet kMonsters = kLowLevel | PartSet{1} << static_cast<int>(CardKind::highLevel);
constexpr PartSet kSpells = PartSet{1} << static_cast<int>(CardKind::spells);
constexpr PartSet kTraps = PartSet{1} << static_cast<int>(CardKind::traps);

Condition none(PartSet parts) { return Condition::compare(parts, Relation::equal, 0); }

// What each summary result counts.
Condition summaryCondition(SummaryResult result) {
  switch (result) {
    case SummaryResult::monstersOnly:
      return none(kSpells | kTraps);
    case SummaryResult::noSummonableMonster:
      return none(kLowLevel);
    case SummaryResult::spellsOnly:
      return none(kMonsters | kTraps);
    case SummaryResult::trapsOnly:
      return none(kMonsters | kSpells);
    case SummaryResult::noMonster:
      return none(kMonsters);
    case SummaryResult::oneOfEach:
      break;
  }
  // Each sum needs at least one card and the three sets are disjoint, so a hand of fewer than
  // three cards gives 0.
  return Condition::conjunction(
      Condition::conjunction(Condition::compare(kMonsters, Relation::atLeast, 1),
                             Condition::compare(kSpells, Relation::atLeast, 1)),
      Condition::compare(kTraps, Relation::atLeast, 1));
}

// The split m-s-t: monsters = m & spells = s & traps = t.
Condition splitCondition(HandForm form) {
  return Condition::conjunction(
      Condition::conjunction(Condition::compare(kMonsters, Relation::equal, form.monsters),
                             Condition::compare(kSpells, Relation::equal, form.spells)),
      Condition::compare(kTraps, Relation::equal, form.traps));
}

// The hands of a result: a condition of three sums at most, always counted.
std::uint64_t countResult(std::span<const int> parts, const Condition& condition, int handSize) {
  return countHands(parts, condition, handSize).hands;
}

}  // namespace

std::vector<ExactResult> exactResults(const WholeDeck& deck, int handSize) {
  const std::vector<int> parts = deckParts(deck, {});
  std::vector<ExactResult> results;
  // These conditions overlap: an all-spell hand meets spellsOnly, noMonster and
  // noSummonableMonster, so the counts do not add up to all hands.
  for (std::size_t i = 0; i < kSummaryResults; ++i) {
    const auto result = static_cast<SummaryResult>(i);
    results.push_back({result, {}, countResult(parts, summaryCondition(result), handSize)});
  }
  // Traps take what is left, so each split comes once and the splits together cover every hand: a
  // hand size of 2 gives 2-0-0, 1-1-0, 1-0-1, 0-2-0, 0-1-1 and 0-0-2. Splits that the deck cannot
  // fill stay in the list with 0 hands.
  for (int monsters = handSize; monsters >= 0; --monsters) {
    for (int spells = handSize - monsters; spells >= 0; --spells) {
      const HandForm form{monsters, spells, handSize - monsters - spells};
      results.push_back({std::nullopt, form, countResult(parts, splitCondition(form), handSize)});
    }
  }
  return results;
}

}  // namespace zanberg
