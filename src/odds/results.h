// What each result of the reports and the tables counts, written once: the six summary results
// as the kinds that their hands hold, and the splits of a hand into monsters, spells and traps
// in the reports' order; and every result of a deck of whole counts for any hand size, exactly,
// from one pass over the numbers of cards of each kind that a hand can hold.
#ifndef ZANBERG_ODDS_RESULTS_H_
#define ZANBERG_ODDS_RESULTS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "odds/choose.h"
#include "odds/deck.h"

namespace zanberg {

// The summary results, in the order of the summary report.
enum class SummaryResult : unsigned char {
  monstersOnly,
  noSummonableMonster,  // no low-level monster: nothing to summon at once
  spellsOnly,
  trapsOnly,
  noMonster,  // spells and traps only
  oneOfEach,  // at least one monster, one spell and one trap
};
inline constexpr std::size_t kSummaryResults = 6;

// Whether a list that gives something of every summary result (a rule, a text, a name) holds
// one row per result, in the order above; each such list is checked with it at compile time.
template <typename Row, std::size_t size>
constexpr bool isInSummaryOrder(const Row (&rows)[size]) {
  if (size != kSummaryResults) return false;
  for (std::size_t i = 0; i < size; ++i) {
    if (rows[i].result != static_cast<SummaryResult>(i)) return false;
  }
  return true;
}

// What a summary result counts: the hands that hold no card of the kinds of `without` and at
// least one card of each set of `withEach` (0 marks the end of its sets).
struct SummaryRule {
  SummaryResult result;
  KindSet without = 0;
  std::array<KindSet, 3> withEach{};

  // Whether a hand that holds cards of the kinds of present, and of no other kind, is counted.
  constexpr bool takes(KindSet present) const {
    if ((present & without) != 0) return false;
    for (const KindSet kinds : withEach) {
      if (kinds != 0 && (present & kinds) == 0) return false;
    }
    return true;
  }
};
inline constexpr SummaryRule kSummaryRules[] = {
    {SummaryResult::monstersOnly, kSpells | kTraps, {}},
    {SummaryResult::noSummonableMonster, kLowLevel, {}},
    {SummaryResult::spellsOnly, kMonsters | kTraps, {}},
    {SummaryResult::trapsOnly, kMonsters | kSpells, {}},
    {SummaryResult::noMonster, kMonsters, {}},
    {SummaryResult::oneOfEach, 0, {kMonsters, kSpells, kTraps}},
};
static_assert(isInSummaryOrder(kSummaryRules));

// Where each kind's cards go in a split of a hand (HandForm): 0 the monsters, 1 the spells, 2
// the traps; in the order of CardKind.
inline constexpr std::array<std::size_t, kCardKinds> kSplitPartOfKind = {0, 0, 1, 2};
inline constexpr std::size_t kSplitParts = 3;

// A split of a hand's cards into monsters, spells and traps, written m-s-t.
struct HandForm {
  int monsters;
  int spells;
  int traps;

  // The kinds of which it holds cards, a monster standing for both kinds of monster.
  constexpr KindSet kinds() const {
    return (monsters > 0 ? kMonsters : 0) | (spells > 0 ? kSpells : 0) | (traps > 0 ? kTraps : 0);
  }
  constexpr bool operator==(const HandForm&) const = default;
};

// The splits of a hand of cards, in the reports' order: by monsters from all the cards down to
// none, then by spells from high to low; (cards + 1)(cards + 2) / 2 of them.
template <typename Each>
constexpr void forEachSplit(int cards, Each each) {
  for (int monsters = cards; monsters >= 0; --monsters) {
    for (int spells = cards - monsters; spells >= 0; --spells) {
      each(HandForm{monsters, spells, cards - monsters - spells});
    }
  }
}

// Cards in an opening hand, as the dialogue counts it, and in the hand of the player going second,
// who draws a card on the first turn.
inline constexpr int kHandSize = 5;
inline constexpr int kSecondHandSize = kHandSize + 1;
// Each turn draws one card more: the cards in the hand at a turn (from 1), going first or
// second; the last turn is the last whose hand going second is at most kMaxHandCards.
constexpr int handOfTurn(int turn, bool second) {
  return (second ? kSecondHandSize : kHandSize) + turn - 1;
}
inline constexpr int kLastTurn = kMaxHandCards - kSecondHandSize + 1;

// The rows of the detailed report: the splits of an opening hand but 2-3-0 and 2-0-3, which
// the report has no row for.
inline constexpr std::size_t kDetailRows = 19;
constexpr std::array<HandForm, kDetailRows> makeDetailForms() {
  std::array<HandForm, kDetailRows> forms{};
  std::size_t row = 0;
  forEachSplit(kHandSize, [&](HandForm form) {
    if (form == HandForm{2, 3, 0} || form == HandForm{2, 0, 3}) return;
    forms[row++] = form;
  });
  return forms;
}
inline constexpr std::array<HandForm, kDetailRows> kDetailForms = makeDetailForms();

// One result: a summary result, or a split when summary is empty, and its number of hands, 0
// when it cannot occur.
struct ExactResult {
  std::optional<SummaryResult> summary;
  HandForm split{};
  std::uint64_t hands = 0;
};

// The six summary results for hands of handSize cards (1 to kMaxHandCards), then every split of
// handSize cards in the reports' order.
std::vector<ExactResult> exactResults(const WholeDeck& deck, int handSize);

}  // namespace zanberg

#endif  // ZANBERG_ODDS_RESULTS_H_
