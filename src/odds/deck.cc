#include <array>
#include <cstddef>
#include <limits>

#include "odds/odds.h"
#include "text/texts.h"

namespace zanberg {

namespace {

// The deck entry's prompts, in the order of makeDeck's counts.
constexpr std::array<text::Text, 4> kCountPrompts = {text::kHighLevelPrompt, text::kLowLevelPrompt,
                                                     text::kSpellsPrompt, text::kTrapsPrompt};

void printDeckSummary(Console& console, const DeckCounts& deck) {
  console.write(text::kDeckSummaryHeading);
  console.write(text::kDeckSizeLine, deck.deckSize);
  console.write(text::kMonstersLine, deck.monsters);
  console.write(text::kSpellsLine, deck.spells);
  console.write(text::kTrapsLine, deck.traps);
}

}  // namespace

std::optional<DeckCounts> enterDeck(Console& console) {
  while (true) {
    console.write(text::kDeckEntryHeading);
    std::array<double, kCountPrompts.size()> counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
      // An answer that is no number leaves its count NaN, and with it the total, which then
      // fails the size test.
      counts[i] = std::numeric_limits<double>::quiet_NaN();
      console.write(kCountPrompts[i]);
      if (console.readReal(counts[i]) == Read::end) return std::nullopt;
    }
    const DeckCounts deck = makeDeck(counts[0], counts[1], counts[2], counts[3]);
    if (hasAcceptedSize(deck)) {
      printDeckSummary(console, deck);
      return deck;
    }
    console.write(text::kDeckRejected);
  }
}

}  // namespace zanberg
