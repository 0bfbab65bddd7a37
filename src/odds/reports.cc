/*
 * Turns counted results into console lines and runs one calculation from deck entry to the detail
 * prompt. The deck and its number of all hands go through both reports. The summary report must
 * run first, because the counts it returns are needed by the detailed one. Results and texts are
 * matched by position alone.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/choice.h"
#include "odds/odds.h"
#include "text/texts.h"

namespace zanberg {

namespace {

// The loops below use one index for results and texts, so a shorter text list would be read past
// its end.
static_assert(std::size(text::kSummaryLines) == kSummaryResults);
static_assert(std::size(text::kDetailLines) == kDetailForms.size());

// The answer to the detail prompt: 1 shows the detailed report, 2 goes back to the title.
using DetailChoice = std::int32_t;

constexpr DetailChoice kShowDetails = 1;

bool isDetailChoice(DetailChoice choice) { return choice == 1 || choice == 2; }

std::optional<DetailChoice> askDetailChoice(Console& console) {
  console.write(text::kDetailPrompt);
  return askChoice(console, {isDetailChoice, nullptr, text::kDetailError, text::kDetailPrompt});
}

}  // namespace

void printResult(Console& console, const text::ResultLine& line, Hands hands, double allHands) {
  if (!hands.possible) {
    console.write(line.neverText);
    return;
  }
  const double odds = allHands / hands.count;
  // A count of 0 makes the quotient infinite, or not a number when allHands is 0 too.
  if (!std::isfinite(odds)) {
    console.write(line.neverText);
    return;
  }
  console.write(line.oddsText, odds);
}

HandedOnCounts printSummaryReport(Console& console, const DeckCounts& deck, double allHands) {
  const SummaryHands summary = countSummaryResults(deck);
  for (std::size_t i = 0; i < summary.results.size(); ++i) {
    printResult(console, text::kSummaryLines[i], summary.results[i], allHands);
  }
  return summary.handedOn;
}

void printDetailedReport(Console& console, const DeckCounts& deck, double allHands,
                         const HandedOnCounts& handedOn) {
  console.write(text::kDetailHeading);
  const auto rows = countDetailResults(deck, handedOn);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    printResult(console, text::kDetailLines[i], rows[i], allHands);
  }
}

void runOddsCalculation(Console& console) {
  const std::optional<DeckCounts> deck = enterDeck(console);
  if (!deck) return;
  const double hands = allHands(*deck);
  const HandedOnCounts handedOn = printSummaryReport(console, *deck, hands);
  // An empty answer, when the dialogue is over, equals no choice and skips the details as 2 does.
  if (askDetailChoice(console) == kShowDetails) {
    printDetailedReport(console, *deck, hands, handedOn);
  }
}

}  // namespace zanberg
