// A hand dealt in stages ("5+2": 5 cards, then 2 more of the rest), and the ways to deal it.
#ifndef ZANBERG_ODDS_DEAL_H_
#define ZANBERG_ODDS_DEAL_H_

#include <array>
#include <span>
#include <string>

#include "odds/limits.h"

namespace zanberg {

// A count of deals: the ways to deal the stages of the largest hand out of the largest deck
// pass 64 bits (C(60,5) C(55,5) C(50,5) C(45,5) is about 4.9e25).
__extension__ typedef unsigned __int128 DealCount;

// The cards of each stage of a hand, 1 to kMaxStages stages of at least a card each, at most
// kMaxHandCards cards in all; a hand of one stage is a plain hand.
class Deal {
 public:
  Deal() = default;
  explicit Deal(int cards) : stages_{cards}, count_(1) {}
  // The stages of stages, 1 to kMaxStages of them.
  static Deal of(std::span<const int> stages);
  // Stage after stage; false when the deal has kMaxStages already.
  bool addStage(int cards);

  std::span<const int> stages() const { return {stages_.data(), static_cast<std::size_t>(count_)}; }
  int stageCount() const { return count_; }
  int cards() const;
  // "5+2", or "5" for a plain hand.
  std::string text() const;
  bool operator==(const Deal&) const = default;

 private:
  std::array<int, kMaxStages> stages_{};
  int count_ = 0;
};

// The ways to deal deal out of deckSize cards (0 to kMaxDeckCards): C(n, k1) C(n - k1, k2) ...
DealCount dealWays(int deckSize, const Deal& deal);

// The ways to share out a hand of deal.cards() cards among its stages: K! / (k1! k2! ...), each
// hand of K cards being so many deals.
DealCount orderingsOfAHand(const Deal& deal);

}  // namespace zanberg

#endif  // ZANBERG_ODDS_DEAL_H_
