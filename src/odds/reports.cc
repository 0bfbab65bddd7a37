#include "odds/odds.h"
#include "text/texts.h"

namespace zanberg {

namespace {

// Whether a result's hand form can occur and, when it can, how many opening hands take it.
struct Hands {
  bool possible = false;
  double count = 0;
};

// The hands whose five cards all come from a pool of cards.
Hands handsFromPool(double pool) {
  if (!(pool >= kHandSize)) return {};
  return {true, choose(pool, kHandSize)};
}

Hands monstersOnly(const DeckCounts& deck, const KindWays&) { return handsFromPool(deck.monsters); }

// Only low-level monsters can be summoned at once, so a hand without them has none.
Hands noSummonableMonster(const DeckCounts& deck, const KindWays&) {
  return handsFromPool(deck.highLevel + deck.spells + deck.traps);
}

Hands spellsOnly(const DeckCounts& deck, const KindWays&) { return handsFromPool(deck.spells); }

Hands trapsOnly(const DeckCounts& deck, const KindWays&) { return handsFromPool(deck.traps); }

Hands noMonster(const DeckCounts& deck, const KindWays&) {
  return handsFromPool(deck.spells + deck.traps);
}

// All the ways to split five cards so that each kind has at least one, in the order in which
// their counts are added.
constexpr HandForm kOneOfEachForms[] = {{3, 1, 1}, {2, 2, 1}, {1, 3, 1},
                                        {1, 2, 2}, {1, 1, 3}, {2, 1, 2}};

// No form is tested by itself: one that the deck cannot fill adds 0, as one of its factors
// is 0. For whole, non-negative counts the sum is at least 1: a deck of 40 cards or more has
// a kind of at least 3 cards, and the form with three of it and one of each other kind has a
// hand.
Hands oneOfEachKind(const DeckCounts& deck, const KindWays& ways) {
  if (deck.monsters == 0 || deck.spells == 0 || deck.traps == 0) return {};
  double count = 0;
  for (const HandForm form : kOneOfEachForms) count += formCount(ways, form);
  return {true, count};
}

struct SummaryResult {
  Hands (*hands)(const DeckCounts&, const KindWays&);
  text::ResultLine line;
  double HandedOnCounts::*handedOn;  // where the detailed report finds the count, if it does
};

constexpr SummaryResult kSummaryResults[] = {
    {monstersOnly, text::kMonstersOnlyLine, nullptr},
    {noSummonableMonster, text::kNoSummonableLine, nullptr},
    {spellsOnly, text::kSpellsOnlyLine, &HandedOnCounts::spellsOnly},
    {trapsOnly, text::kTrapsOnlyLine, &HandedOnCounts::trapsOnly},
    {noMonster, text::kNoMonsterLine, nullptr},
    {oneOfEachKind, text::kOneOfEachLine, nullptr},
};

struct DetailRow {
  HandForm form;
  text::ResultLine line;
  double HandedOnCounts::*handedOn = nullptr;  // the summary report's count of this form
};

// By monsters from 5 down to 0, then by spells from high to low. The forms 2-3-0 and 2-0-3
// have no row.
constexpr DetailRow kDetailForms[] = {
    {{5, 0, 0}, text::kForm500Line},
    {{4, 1, 0}, text::kForm410Line},
    {{4, 0, 1}, text::kForm401Line},
    {{3, 2, 0}, text::kForm320Line},
    {{3, 1, 1}, text::kForm311Line},
    {{3, 0, 2}, text::kForm302Line},
    {{2, 2, 1}, text::kForm221Line},
    {{2, 1, 2}, text::kForm212Line},
    {{1, 4, 0}, text::kForm140Line},
    {{1, 3, 1}, text::kForm131Line},
    {{1, 2, 2}, text::kForm122Line},
    {{1, 1, 3}, text::kForm113Line},
    {{1, 0, 4}, text::kForm104Line},
    {{0, 5, 0}, text::kForm050Line, &HandedOnCounts::spellsOnly},
    {{0, 4, 1}, text::kForm041Line},
    {{0, 3, 2}, text::kForm032Line},
    {{0, 2, 3}, text::kForm023Line},
    {{0, 1, 4}, text::kForm014Line},
    {{0, 0, 5}, text::kForm005Line, &HandedOnCounts::trapsOnly},
};

// The hands of a row's form, once its test has passed; the forms 0-5-0 and 0-0-5 take the
// counts that the summary report handed on.
double detailCount(const DetailRow& row, const KindWays& ways, const HandedOnCounts& handedOn) {
  if (row.handedOn != nullptr) return handedOn.*row.handedOn;
  return formCount(ways, row.form);
}

bool isDetailChoice(DetailChoice choice) { return choice == 1 || choice == 2; }

}  // namespace

HandedOnCounts printSummaryReport(Console& console, const DeckCounts& deck, double allHands) {
  HandedOnCounts handedOn;
  const KindWays ways = kindWays(deck);
  for (const SummaryResult& result : kSummaryResults) {
    const Hands hands = result.hands(deck, ways);
    printResult(console, result.line, hands.possible, hands.count, allHands);
    if (hands.possible && result.handedOn != nullptr) handedOn.*result.handedOn = hands.count;
  }
  return handedOn;
}

std::optional<DetailChoice> askDetailChoice(Console& console) {
  console.write(text::kDetailPrompt);
  while (true) {
    DetailChoice choice = 0;
    const Read read = console.readInt(choice);
    if (read == Read::end) return std::nullopt;
    if (read == Read::number && isDetailChoice(choice)) return choice;
    console.write(text::kDetailError);
    console.write(text::kDetailPrompt);
  }
}

void printDetailedReport(Console& console, const DeckCounts& deck, double allHands,
                         const HandedOnCounts& handedOn) {
  console.write(text::kDetailHeading);
  const KindWays ways = kindWays(deck);
  for (const DetailRow& row : kDetailForms) {
    const bool possible = canOccur(deck, row.form);
    const double count = possible ? detailCount(row, ways, handedOn) : 0;
    printResult(console, row.line, possible, count, allHands);
  }
}

void runOddsCalculation(Console& console) {
  const std::optional<DeckCounts> deck = enterDeck(console);
  if (!deck) return;
  const double hands = allHands(*deck);
  const HandedOnCounts handedOn = printSummaryReport(console, *deck, hands);
  const std::optional<DetailChoice> choice = askDetailChoice(console);
  if (choice == 1) printDetailedReport(console, *deck, hands, handedOn);
}

}  // namespace zanberg
