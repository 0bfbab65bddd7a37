/*
 * Walks through the product of the count ranges of a deck and its groups like an odometer, and
 * counts or judges the combinations. Each deck count and each group count is a digit, whose
 * current value is written straight into one Combination reused for the whole walk. The walk does
 * not apply leftOut, so it also yields combinations that are no deck, and countCombinations
 * includes them.
 */
#include "table/combinations.h"

#include <algorithm>

namespace zanberg {

DeckRanges DeckRanges::of(const WholeDeck& deck) {
  DeckRanges ranges;
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    ranges.counts[kind] = {deck.count(kind), deck.count(kind), false};
  }
  return ranges;
}

bool DeckRanges::hasRange() const {
  return std::any_of(counts.begin(), counts.end(), [](const CountRange& c) { return c.range; });
}

WholeDeck DeckRanges::lowest() const {
  WholeDeck deck;
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) deck.counts[kind] = counts[kind].low;
  return deck;
}

std::string rangesText(const DeckRanges& deck) {
  std::string text;
  for (const CountRange& count : deck.counts) {
    if (!text.empty()) text += ",";
    text += countText(count);
  }
  return text;
}

LeftOut leftOut(const Combination& combination) {
  const int size = combination.deck.size();
  // Size is tested first, so a combination that fails both tests is reported as size.
  if (size < kMinDeckCards || size > kMaxDeckCards) return LeftOut::size;
  return overfullKind(combination.deck, combination.groups) ? LeftOut::groups : LeftOut::none;
}

std::uint64_t countCombinations(std::span<const DeckRanges> decks,
                                std::span<const NamedGroup> groups) {
  // Every factor is at most kMaxDeckCards + 1, so no product below the bound overflows.
  std::uint64_t ofGroups = 1;
  for (const NamedGroup& group : groups) {
    // The groups' product multiplies each deck's: A=1-3 with one deck count of 12-16 gives 3 * 5 =
    // 15. Once capped, the figure says only that there are too many.
    ofGroups = std::min(ofGroups * group.countRange().values(), kMaxCombinations + 1);
  }
  std::uint64_t all = 0;
  for (const DeckRanges& deck : decks) {
    std::uint64_t ofDeck = ofGroups;
    for (const CountRange& count : deck.counts) {
      ofDeck = std::min(ofDeck * count.values(), kMaxCombinations + 1);
    }
    all = std::min(all + ofDeck, kMaxCombinations + 1);
  }
  return all;
}

bool forEachCombination(const DeckRanges& deck, std::span<const NamedGroup> groups,
                        const std::function<bool(const Combination&)>& each) {
  Combination combination{{}, {groups.begin(), groups.end()}};
  // With the ranges cleared, countRange() on these copies gives the current count; the ranges
  // themselves are still read from groups.
  for (NamedGroup& group : combination.groups) group.counts = {};
  // Each count's range and where its value goes, the slowest first.
  struct Digit {
    CountRange range;
    int* value;
  };
  // The digits point into combination, so its groups must not be added to or removed during the
  // walk.
  std::vector<Digit> digits;
  const std::size_t before = std::min(deck.groupsBefore, groups.size());
  for (std::size_t i = 0; i < before; ++i) {
    digits.push_back({groups[i].countRange(), &combination.groups[i].group.count});
  }
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    digits.push_back({deck.counts[kind], &combination.deck.counts[kind]});
  }
  for (std::size_t i = before; i < groups.size(); ++i) {
    digits.push_back({groups[i].countRange(), &combination.groups[i].group.count});
  }
  for (const Digit& digit : digits) *digit.value = digit.range.low;
  // The copies above their lowest that the groups of each kind hold.
  const auto above = [&](std::size_t kind) {
    int more = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (static_cast<std::size_t>(groups[i].group.kind) != kind) continue;
      more += combination.groups[i].group.count - groups[i].countRange().low;
    }
    return more;
  };
  while (true) {
    // A growing kind gets its groups' extra copies for the call alone: with A=1-3 at 3 and its
    // kind given as 12, each sees 14. They come off again before the step below, which compares
    // the same counts with their ranges.
    std::array<int, kCardKinds> grown{};
    for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
      if (deck.grows[kind]) grown[kind] = above(kind);
      combination.deck.counts[kind] += grown[kind];
    }
    const bool goOn = each(combination);
    for (std::size_t kind = 0; kind < kCardKinds; ++kind)
      combination.deck.counts[kind] -= grown[kind];
    if (!goOn) return false;
    std::size_t i = digits.size();
    // Digits at their high return to their low, from the last one leftwards, and the next one
    // rises: for two ranges 1-2, the values 1, 2 become 2, 1. With none left to raise, the walk is
    // over.
    for (; i > 0 && *digits[i - 1].value == digits[i - 1].range.high; --i) {
      *digits[i - 1].value = digits[i - 1].range.low;
    }
    if (i == 0) return true;
    ++*digits[i - 1].value;
  }
}

}  // namespace zanberg
