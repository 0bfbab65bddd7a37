#include "odds/results.h"

#include <algorithm>
#include <cassert>

namespace zanberg {

std::vector<ExactResult> exactResults(const WholeDeck& deck, int handSize) {
  assert(handSize >= kMinHandCards && handSize <= kMaxHandCards);
  const auto hand = static_cast<std::size_t>(handSize);
  // The hands by the kinds of which they hold cards (bit k: at least one card of kind k), and by
  // their split: every hand of taken[k] cards of each kind k is counted in one of each, the
  // kinds taken one after another, each for every number of its cards that the hand can hold.
  std::array<std::uint64_t, std::size_t{1} << kCardKinds> byKinds{};
  std::vector<std::uint64_t> bySplit((hand + 1) * (hand + 1), 0);  // [monsters][spells]
  std::array<int, kSplitParts> split{};
  const auto take = [&](const auto& self, std::size_t kind, int left, std::uint64_t ways,
                        KindSet present) -> void {
    const int count = deck.count(kind);
    const std::size_t part = kSplitPartOfKind[kind];
    if (kind + 1 == kCardKinds) {
      if (left > count) return;  // the last kind takes the rest of the hand
      split[part] += left;
      byKinds[present | (left > 0 ? KindSet{1} << kind : 0)] += ways * exactChoose(count, left);
      bySplit[static_cast<std::size_t>(split[0]) * (hand + 1) +
              static_cast<std::size_t>(split[1])] += ways * exactChoose(count, left);
      split[part] -= left;
      return;
    }
    for (int cards = 0; cards <= std::min(count, left); ++cards) {
      split[part] += cards;
      self(self, kind + 1, left - cards, ways * exactChoose(count, cards),
           present | (cards > 0 ? KindSet{1} << kind : 0));
      split[part] -= cards;
    }
  };
  take(take, 0, handSize, 1, 0);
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
