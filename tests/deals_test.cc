// Hands dealt in stages: the deals that meet a condition over the cards of each stage, and a
// sum's tally over them, against an enumeration that shares each part's cards out among the
// stages; the ways to deal a hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "condition_counts.h"
#include "exact_counts.h"
#include "format/quotient.h"
#include "odds/counting.h"
#include "odds/deal.h"
#include "odds/samples.h"
#include "odds/tally.h"

namespace zanberg {
namespace {

using testing::binomial;
using testing::meets;

// The cards of each part dealt in each stage: cards[part][stage].
using Shares = std::vector<std::vector<int>>;

// A staged sum's value over the shares, written out apart from the counting: a part held in
// its first n + 1 stages, for n at or past the deal's last stage, being held in the whole hand.
int valueOf(const StagedSum& sum, const Shares& cards, int stages) {
  int value = 0;
  for (std::size_t part = 0; part < cards.size(); ++part) {
    int held = 0;
    for (int stage = 0; stage < kMaxStages; ++stage) {
      const auto s = static_cast<std::size_t>(stage);
      if (stage < stages) {
        value += sum.perCard[s][part] * cards[part][s];
        held += cards[part][s];
      }
      if (held > 0) value += sum.whenHeld[s][part];
    }
  }
  return value;
}

// The deals of deal out of parts whose shares meet holds: for every way to give each part's
// cards to the stages, the product of the ways of each part, C(n, x1) C(n - x1, x2) ...
DealCount enumerate(const std::vector<int>& parts, const Deal& deal,
                    const std::function<bool(const Shares&)>& holds) {
  const auto stages = static_cast<std::size_t>(deal.stageCount());
  Shares cards(parts.size(), std::vector<int>(stages, 0));
  std::vector<int> left(deal.stages().begin(), deal.stages().end());
  DealCount deals = 0;
  std::function<void(std::size_t, std::size_t, int, DealCount)> give =
      [&](std::size_t part, std::size_t stage, int cardsLeft, DealCount ways) {
        if (part == parts.size()) {
          if (std::all_of(left.begin(), left.end(), [](int n) { return n == 0; }) && holds(cards)) {
            deals += ways;
          }
          return;
        }
        if (stage == stages) {
          give(part + 1, 0, part + 1 < parts.size() ? parts[part + 1] : 0, ways);
          return;
        }
        for (int k = 0; k <= std::min(cardsLeft, left[stage]); ++k) {
          cards[part][stage] = k;
          left[stage] -= k;
          give(part, stage + 1, cardsLeft - k, ways * binomial(cardsLeft, k));
          left[stage] += k;
        }
        cards[part][stage] = 0;
      };
  give(0, 0, parts.empty() ? 0 : parts[0], 1);
  return deals;
}

// A condition drawn at random over staged sums, for the counting and as a function of the
// shares.
struct StagedCondition {
  Condition condition;
  std::function<bool(const Shares&)> holds;
};

StagedSum randomSum(std::mt19937& random, std::size_t parts, bool negative) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  StagedSum sum;
  while (sum.parts() == 0) {
    for (std::size_t part = 0; part < parts; ++part) {
      if (pick(0, 1) != 0) continue;
      // As a sum's names weigh: the same weight over the first stages (opening, by), or over
      // every stage; now and then a weight of each stage of its own.
      const int low = negative ? -kMaxWeight : 0;
      const int weight = pick(low, kMaxWeight);
      const int last = pick(0, kMaxStages - 1);
      for (int stage = 0; stage <= last; ++stage) {
        sum.perCard[static_cast<std::size_t>(stage)][part] =
            static_cast<std::int8_t>(pick(0, 3) == 0 ? pick(low, kMaxWeight) : weight);
      }
      if (pick(0, 3) == 0) {
        sum.whenHeld[static_cast<std::size_t>(pick(0, kMaxStages - 1))][part] =
            static_cast<std::int8_t>(pick(low, kMaxWeight));
      }
    }
  }
  return sum;
}

StagedCondition randomCondition(std::mt19937& random, std::size_t parts, int stages,
                                int depth = 0) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int choice = pick(0, depth >= 2 ? 2 : 5);
  if (choice == 3) {
    StagedCondition operand = randomCondition(random, parts, stages, depth + 1);
    return {Condition::negation(operand.condition),
            [f = operand.holds](const Shares& cards) { return !f(cards); }};
  }
  if (choice > 3) {
    const StagedCondition a = randomCondition(random, parts, stages, depth + 1);
    const StagedCondition b = randomCondition(random, parts, stages, depth + 1);
    if (choice == 4) {
      return {Condition::conjunction(a.condition, b.condition),
              [f = a.holds, g = b.holds](const Shares& c) { return f(c) && g(c); }};
    }
    return {Condition::disjunction(a.condition, b.condition),
            [f = a.holds, g = b.holds](const Shares& c) { return f(c) || g(c); }};
  }
  const StagedSum sum = randomSum(random, parts, true);
  const auto relation = static_cast<Relation>(pick(0, 5));
  const int count = pick(-4, 8);
  return {Condition::compare(sum, relation, count),
          [=](const Shares& cards) { return meets(valueOf(sum, cards, stages), relation, count); }};
}

Deal randomDeal(std::mt19937& random, int cards) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int stages = pick(2, kMaxStages);
  Deal deal;
  int left = std::max(cards, stages);
  for (int stage = 0; stage < stages; ++stage) {
    const int most = left - (stages - stage - 1);
    const int each = stage == stages - 1 ? left : pick(1, std::max(1, most / 2));
    deal.addStage(each);
    left -= each;
  }
  return deal;
}

// Conditions of sums that weigh each stage's cards, subtract, and add a weight for a part held
// in the first stages, on decks of up to 5 parts, against the enumeration of every share; as
// counted, and depth first from the third state on (the count past the memory it may take).
TEST(DealCounts, EqualAnEnumerationOfEveryShareOfTheStages) {
  CountBudget depthFirst;
  depthFirst.dealStates = 3;
  std::mt19937 random(59);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<int> parts(static_cast<std::size_t>(pick(1, 5)));
    for (int& size : parts) size = pick(0, 8);
    const int cards = std::accumulate(parts.begin(), parts.end(), 0);
    const Deal deal = randomDeal(random, pick(2, std::min(std::max(cards, 2), 9)));
    if (deal.cards() > cards) continue;
    const StagedCondition condition = randomCondition(random, parts.size(), deal.stageCount());
    const std::string deals = decimalDigits(enumerate(parts, deal, condition.holds));
    EXPECT_EQ(decimalDigits(countDeals(parts, condition.condition, deal).hands), deals)
        << "trial " << trial << ", deal " << deal.text();
    EXPECT_EQ(decimalDigits(countDeals(parts, condition.condition, deal, depthFirst).hands), deals)
        << "depth first, trial " << trial << ", deal " << deal.text();
  }
}

// At the limits: four stages of twenty cards in all out of sixty, and two of ten each; each
// condition's count against the enumeration, and all of them against C(60, 5) C(55, 5) ...
TEST(DealCounts, AtTheLargestDeckAndHand) {
  std::mt19937 random(61);
  for (const char* stages : {"5+5+5+5", "10+10", "1+19", "17+1+1+1"}) {
    Deal deal;
    for (const char* at = stages; *at != '\0';) {
      deal.addStage(std::stoi(at));
      while (*at != '\0' && *at != '+') ++at;
      if (*at == '+') ++at;
    }
    const std::vector<int> parts = {7, 13, 40};
    for (int trial = 0; trial < 2; ++trial) {
      const StagedCondition condition = randomCondition(random, parts.size(), deal.stageCount());
      EXPECT_EQ(decimalDigits(countDeals(parts, condition.condition, deal).hands),
                decimalDigits(enumerate(parts, deal, condition.holds)))
          << stages << ", trial " << trial;
    }
    EXPECT_EQ(decimalDigits(enumerate(parts, deal, [](const Shares&) { return true; })),
              decimalDigits(dealWays(60, deal)))
        << stages;
  }
  Deal fours(5);
  for (int i = 0; i < 3; ++i) fours.addStage(5);
  // C(60,5) C(55,5) C(50,5) C(45,5), past 64 bits.
  EXPECT_EQ(decimalDigits(dealWays(60, fours)), "49181842766871160573106880");
  EXPECT_EQ(decimalDigits(orderingsOfAHand(fours)), "11732745024");
  EXPECT_FALSE(fours.addStage(1));
}

// Past what an enumeration can check: twelve parts, ten cards in three and four stages. Each
// condition and its negation share every deal out between them, and the count depth first
// past a few thousand states is the same.
TEST(DealCounts, AConditionAndItsNegationShareEveryDealOfALargeDeck) {
  std::mt19937 random(71);
  const std::vector<int> parts = {3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 10, 12};
  CountBudget depthFirst;
  depthFirst.dealStates = 4096;
  for (const char* stages : {"3+3+4", "5+1+1+3"}) {
    Deal deal;
    for (const char* at = stages; *at != '\0';) {
      deal.addStage(std::stoi(at));
      while (*at != '\0' && *at != '+') ++at;
      if (*at == '+') ++at;
    }
    for (int trial = 0; trial < 6; ++trial) {
      const StagedCondition condition = randomCondition(random, parts.size(), deal.stageCount());
      const DealtCount met = countDeals(parts, condition.condition, deal);
      const DealtCount failed = countDeals(parts, Condition::negation(condition.condition), deal);
      const DealtCount deep = countDeals(parts, condition.condition, deal, depthFirst);
      ASSERT_FALSE(met.tooCostly || failed.tooCostly || deep.tooCostly)
          << stages << ", trial " << trial;
      EXPECT_EQ(decimalDigits(met.hands + failed.hands), decimalDigits(dealWays(60, deal)))
          << stages << ", trial " << trial;
      EXPECT_EQ(decimalDigits(deep.hands), decimalDigits(met.hands))
          << "depth first, " << stages << ", trial " << trial;
    }
  }
}

// A sum's tally over the deals, value by value, against the enumeration; the values add up to
// every deal.
TEST(DealCounts, TalliesEqualTheEnumeration) {
  std::mt19937 random(67);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<int> parts(static_cast<std::size_t>(pick(1, 4)));
    for (int& size : parts) size = pick(1, 8);
    const int cards = std::accumulate(parts.begin(), parts.end(), 0);
    const Deal deal = randomDeal(random, pick(2, std::max(2, std::min(cards, 8))));
    if (deal.cards() > cards) continue;
    const StagedSum sum = randomSum(random, parts.size(), false);
    const std::vector<DealCount> tally = tallyDeals(parts, sum, deal);
    DealCount all = 0;
    for (std::size_t value = 0; value < tally.size(); ++value) {
      all += tally[value];
      EXPECT_EQ(decimalDigits(tally[value]),
                decimalDigits(enumerate(parts, deal,
                                        [&](const Shares& shares) {
                                          return valueOf(sum, shares, deal.stageCount()) ==
                                                 static_cast<int>(value);
                                        })))
          << "trial " << trial << ", value " << value;
    }
    EXPECT_EQ(decimalDigits(all), decimalDigits(dealWays(cards, deal))) << "trial " << trial;
  }
}

// Hands drawn at random: each that meets the condition comes up with its chance. On a deck of
// three parts dealt 2+1, 12,000 draws by a fixed seed are tallied by their cards, and the
// tally's chi-square against the exact chances stays below 50 (for the 20 or so kinds of deal
// that meet it, a figure that a fair draw passes about once in 10^4 seeds); every draw meets
// the condition, and the same seed draws the same deals.
TEST(Samples, EachDealComesUpWithItsChance) {
  const std::vector<int> parts = {3, 2, 4};
  Deal deal(2);
  deal.addStage(1);
  StagedSum opening;
  opening.perCard[0][0] = 1;  // part 0's cards of the opening hand
  StagedSum all = StagedSum::ofWholeHand(CardSum::cardsOf(PartSet{1} << 1));
  const Condition condition =
      Condition::disjunction(Condition::compare(opening, Relation::atLeast, 1),
                             Condition::compare(all, Relation::equal, 2));
  const auto holds = [](const Shares& cards) {
    return cards[0][0] >= 1 || cards[1][0] + cards[1][1] == 2;
  };
  // The deals of each share, and how often each was drawn.
  std::map<Shares, DealCount> ways;
  enumerate(parts, deal, [&](const Shares& cards) {
    if (holds(cards)) ways[cards] = 0;
    return false;
  });
  for (auto& each : ways) {
    const Shares& cards = each.first;
    each.second = enumerate(parts, deal, [&](const Shares& other) { return other == cards; });
  }
  const DealCount met = countDeals(parts, condition, deal).hands;
  std::map<Shares, int> drawn;
  SplitMix64 random(7);
  for (int round = 0; round < 120; ++round) {
    const std::optional<std::vector<DealtCards>> deals =
        sampleDeals(parts, &condition, deal, kMaxSamples, random);
    ASSERT_TRUE(deals.has_value());
    ASSERT_EQ(deals->size(), static_cast<std::size_t>(kMaxSamples));
    for (const DealtCards& each : *deals) {
      Shares cards(parts.size(), std::vector<int>(2));
      for (std::size_t part = 0; part < parts.size(); ++part) {
        cards[part] = {each[part][0], each[part][1]};
      }
      ASSERT_TRUE(holds(cards));
      ++drawn[cards];
    }
  }
  double chiSquare = 0;
  for (const auto& [cards, count] : ways) {
    const double expected = 12000.0 * static_cast<double>(count) / static_cast<double>(met);
    const double off = drawn[cards] - expected;
    chiSquare += off * off / expected;
  }
  EXPECT_LT(chiSquare, 50.0) << ways.size() << " kinds of deal";
  EXPECT_EQ(drawn.size(), ways.size());
  // The same seed, the same deals; none when no deal meets the condition.
  SplitMix64 first(3);
  SplitMix64 second(3);
  EXPECT_EQ(sampleDeals(parts, &condition, deal, 5, first),
            sampleDeals(parts, &condition, deal, 5, second));
  const Condition never = Condition::compare(PartSet{1}, Relation::greater, 3);
  EXPECT_EQ(sampleDeals(parts, &never, deal, 5, first)->size(), 0u);
}

// SplitMix64's first words from seed 1, the same on every platform, and a draw below a bound.
TEST(Samples, TheGeneratorIsTheSameEverywhere) {
  SplitMix64 random(1);
  EXPECT_EQ(random.next(), 0x910A2DEC89025CC1ull);
  EXPECT_EQ(random.next(), 0xBEEB8DA1658EEC67ull);
  SplitMix64 bounded(1);
  for (int i = 0; i < 1000; ++i) EXPECT_LT(bounded.below(7), DealCount{7});
  // The deck 4,12,14,10 with A=3@low_level and D=2@spells, five hands that hold an A by seed 1:
  // the cards of each part (the kinds' others, then A and D), the same on every platform.
  const std::vector<int> parts = {4, 9, 12, 10, 3, 2};
  const Condition holdsA = Condition::compare(PartSet{1} << 4, Relation::atLeast, 1);
  SplitMix64 seeded(1);
  const std::optional<std::vector<DealtCards>> deals =
      sampleDeals(parts, &holdsA, Deal(5), 5, seeded);
  ASSERT_TRUE(deals.has_value());
  std::vector<std::vector<int>> cards;
  for (const DealtCards& deal : *deals) {
    std::vector<int>& each = cards.emplace_back();
    for (const auto& part : deal) each.push_back(part[0]);
  }
  EXPECT_EQ(cards, (std::vector<std::vector<int>>{{1, 0, 2, 0, 1, 1},
                                                  {1, 1, 1, 1, 1, 0},
                                                  {0, 0, 1, 3, 1, 0},
                                                  {0, 0, 2, 2, 1, 0},
                                                  {1, 0, 2, 1, 1, 0}}));
}

}  // namespace
}  // namespace zanberg
