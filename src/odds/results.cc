#include "odds/results.h"

#include <algorithm>
#include <cassert>

namespace zanberg {

std::vector<ExactResult> exactResults(const WholeDeck& deck, int handSize) {
  assert(handSize >= 1 && handSize <= kMaxHandCards);
  const auto hand = static_cast<std::size_t>(handSize);
  // The hands by the kinds of which they hold cards (bit k: at least one card of kind k), and by
  // their split: every hand of h high-level and l low-level monsters, s spells and t traps is
  // counted in one of each.
  std::array<std::uint64_t, std::size_t{1} << kCardKinds> byKinds{};
  std::vector<std::uint64_t> bySplit((hand + 1) * (hand + 1), 0);  // [monsters][spells]
  for (int h = 0; h <= std::min(deck.highLevel, handSize); ++h) {
    const std::uint64_t withHigh = exactChoose(deck.highLevel, h);
    for (int l = 0; l <= std::min(deck.lowLevel, handSize - h); ++l) {
      const std::uint64_t withLow = withHigh * exactChoose(deck.lowLevel, l);
      const int rest = handSize - h - l;
      for (int s = std::max(0, rest - deck.traps); s <= std::min(deck.spells, rest); ++s) {
        const int t = rest - s;
        const std::uint64_t hands =
            withLow * exactChoose(deck.spells, s) * exactChoose(deck.traps, t);
        const KindSet kinds = (h > 0 ? kHighLevel : 0) | (l > 0 ? kLowLevel : 0) |
                              (s > 0 ? kSpells : 0) | (t > 0 ? kTraps : 0);
        byKinds[kinds] += hands;
        bySplit[static_cast<std::size_t>(h + l) * (hand + 1) + static_cast<std::size_t>(s)] +=
            hands;
      }
    }
  }
  std::vector<ExactResult> results;
  for (const SummaryRule& rule : kSummaryRules) {
    std::uint64_t hands = 0;
    for (KindSet kinds = 0; kinds < byKinds.size(); ++kinds) {
      if (rule.takes(kinds)) hands += byKinds[kinds];
    }
    results.push_back({rule.result, {}, hands});
  }
  forEachSplit(handSize, [&](HandForm form) {
    const std::size_t at = static_cast<std::size_t>(form.monsters) * (hand + 1) +
                           static_cast<std::size_t>(form.spells);
    results.push_back({std::nullopt, form, bySplit[at]});
  });
  return results;
}

}  // namespace zanberg
