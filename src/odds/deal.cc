/*
 * Keeps a hand's stage sizes in a fixed array and counts deals as a product of binomials, each
 * stage choosing from the cards that the stages before it left.
 */
#include "odds/deal.h"

#include <cassert>
#include <numeric>

#include "odds/choose.h"

namespace zanberg {

Deal Deal::of(std::span<const int> stages) {
  Deal deal;
  for (const int cards : stages) {
    const bool added = deal.addStage(cards);
    assert(added);
    (void)added;
  }
  return deal;
}

bool Deal::addStage(int cards) {
  if (count_ == kMaxStages) return false;
  stages_[static_cast<std::size_t>(count_++)] = cards;
  return true;
}

int Deal::cards() const {
  const std::span<const int> each = stages();
  return std::accumulate(each.begin(), each.end(), 0);
}

std::string Deal::text() const {
  std::string out;
  for (const int cards : stages()) {
    if (!out.empty()) out += "+";
    out += std::to_string(cards);
  }
  return out;
}

DealCount dealWays(int deckSize, const Deal& deal) {
  DealCount ways = 1;
  int left = deckSize;
  for (const int cards : deal.stages()) {
    // In a deck of 6, "5+2" leaves 1 card for a stage of 2, so there are no ways.
    if (cards > left) return 0;
    ways *= exactChoose(left, cards);
    left -= cards;
  }
  return ways;
}

DealCount orderingsOfAHand(const Deal& deal) {
  DealCount ways = 1;
  // Starting from the stages' own sum, left never runs short: "5+2" gives C(7,5) * C(2,2) = 21.
  int left = deal.cards();
  for (const int cards : deal.stages()) {
    ways *= exactChoose(left, cards);
    left -= cards;
  }
  return ways;
}

}  // namespace zanberg
