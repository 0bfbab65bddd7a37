#include "dialogue/odds_calculation.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "console/choice.h"
#include "odds/hands.h"
#include "text/texts.h"

namespace zanberg {

namespace {

static_assert(std::size(text::kDetailLines) == kDetailRows);

// The number written just before word in text ("40" of "40枚以上"), or -1 when there is none.
// (Character by character: GCC's sanitizers keep string_view::find out of constant expressions.)
constexpr int numberBefore(std::string_view text, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    bool found = true;
    for (std::size_t i = 0; i < word.size() && found; ++i) found = text[at + i] == word[i];
    if (!found) continue;
    int number = 0;
    int scale = 1;
    std::size_t start = at;
    for (; start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9'; --start) {
      number += (text[start - 1] - '0') * scale;
      scale *= 10;
    }
    return start == at ? -1 : number;
  }
  return -1;
}
// The rejection of a deck states the smallest and the largest deck.
static_assert(numberBefore(text::kDeckRejected.utf8, "枚以上") == kMinDeckCards &&
              numberBefore(text::kDeckRejected.utf8, "枚以下") == kMaxDeckCards);

// The deck entry's prompts, in the order of the kinds.
constexpr std::array<text::Text, kCardKinds> kCountPrompts = {
    text::kHighLevelPrompt, text::kLowLevelPrompt, text::kSpellsPrompt, text::kTrapsPrompt};

void printDeckSummary(Console& console, const DeckCounts& deck) {
  console.write(text::kDeckSummaryHeading);
  console.write(text::kDeckSizeLine, deck.deckSize);
  console.write(text::kMonstersLine, deck.monsters());
  console.write(text::kSpellsLine, deck.count(CardKind::spells));
  console.write(text::kTrapsLine, deck.count(CardKind::traps));
}

// The answer to the detail prompt: 1 shows the detailed report, 2 goes back to the title.
using DetailChoice = std::int32_t;

constexpr DetailChoice kShowDetails = 1;

bool isDetailChoice(DetailChoice choice) { return choice == 1 || choice == 2; }

std::optional<DetailChoice> askDetailChoice(Console& console) {
  console.write(text::kDetailPrompt);
  return askChoice(console, {isDetailChoice, nullptr, text::kDetailError, text::kDetailPrompt});
}

// The lines of the summary report, one per summary result, in its order.
struct SummaryLine {
  SummaryResult result;
  text::ResultLine line;
};
constexpr SummaryLine kSummaryReport[] = {
    {SummaryResult::monstersOnly, text::kMonstersOnlyLine},
    {SummaryResult::noSummonableMonster, text::kNoSummonableMonsterLine},
    {SummaryResult::spellsOnly, text::kSpellsOnlyLine},
    {SummaryResult::trapsOnly, text::kTrapsOnlyLine},
    {SummaryResult::noMonster, text::kNoMonsterLine},
    {SummaryResult::oneOfEach, text::kOneOfEachLine},
};
static_assert(isInSummaryOrder(kSummaryReport));

// Writes the deck-entry heading and its four prompts, reading a real after each, until the
// deck holds kMinDeckCards to kMaxDeckCards cards; each refused try gets the rejection text and
// the whole entry again. A try with an answer that is no number is refused like a deck of the
// wrong size. Then writes the deck summary and returns the deck; returns nothing when the
// dialogue is over first.
std::optional<DeckCounts> enterDeck(Console& console) {
  while (true) {
    console.write(text::kDeckEntryHeading);
    std::array<double, kCardKinds> counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
      // An answer that is no number leaves its count NaN, and with it the total, which then
      // fails the size test.
      counts[i] = std::numeric_limits<double>::quiet_NaN();
      console.write(kCountPrompts[i]);
      if (console.readReal(counts[i]) == Read::end) return std::nullopt;
    }
    const DeckCounts deck = makeDeck(counts);
    if (hasAcceptedSize(deck)) {
      printDeckSummary(console, deck);
      return deck;
    }
    console.write(text::kDeckRejected);
  }
}

// Writes one result: the line's oddsText with allHands / count when it can occur, else its
// neverText. The odds of a deck of negative or fractional counts may be no finite number (a
// count of 0, or counts of huge size); the neverText is written then too, so that no result
// shows "inf" or "nan".
void printResult(Console& console, const text::ResultLine& line, Hands hands, double allHands) {
  if (!hands.possible) {
    console.write(line.neverText);
    return;
  }
  const double odds = allHands / hands.count;
  if (!std::isfinite(odds)) {
    console.write(line.neverText);
    return;
  }
  console.write(line.oddsText, odds);
}

// Writes the six summary results.
void printSummaryReport(Console& console, const DeckCounts& deck, double allHands) {
  const SummaryHands summary = countSummaryResults(deck);
  for (const SummaryLine& line : kSummaryReport) {
    printResult(console, line.line, summary[line.result], allHands);
  }
}

// Writes the detailed report: its heading and one result for each of its 19 hand forms.
void printDetailedReport(Console& console, const DeckCounts& deck, double allHands) {
  console.write(text::kDetailHeading);
  const auto rows = countDetailResults(deck);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    printResult(console, text::kDetailLines[i], rows[i], allHands);
  }
}

}  // namespace

void runOddsCalculation(Console& console) {
  const std::optional<DeckCounts> deck = enterDeck(console);
  if (!deck) return;
  const double hands = allHands(*deck);
  printSummaryReport(console, *deck, hands);
  if (askDetailChoice(console) == kShowDetails) {
    printDetailedReport(console, *deck, hands);
  }
}

}  // namespace zanberg
