// The exact counts: the hands that meet a condition, against counts made apart from the
// counting, card by card and by closed forms, and the work that they take; the standard results
// against their closed forms.
#include "odds/counting.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "condition_counts.h"
#include "exact_counts.h"
#include "odds/deck.h"
#include "odds/results.h"
#include "query/query.h"
#include "run_program.h"

namespace zanberg {
namespace {

using testing::binomial;
using testing::count;
using testing::meets;

// The costliest conditions found, of 16 sums over many parts, are counted too, within a bound
// of the work: the states made, at most twice what the counting makes today. Without its order of
// the parts (taken as they come, none tried on the states) each count makes 3 to 11 times as
// many, beyond the bound.
TEST(ConditionCounts, ManySumsAreCountedInFewStates) {
  std::vector<NamedGroup> groups;
  groups.reserve(8);
  const CardKind kinds[] = {CardKind::highLevel, CardKind::lowLevel, CardKind::spells,
                            CardKind::traps};
  for (int i = 0; i < 8; ++i) groups.push_back({"G" + std::to_string(i), {5, kinds[i % 4]}});
  const std::vector<int> parts = deckParts({15, 15, 15, 15}, cardGroups(groups));
  struct Case {
    const char* condition;
    int hand;
    std::uint64_t hands;
    std::uint64_t mostStates;
  };
  const Case cases[] = {
      {"G0+G4+spells+traps<11&G4+low_level+traps=12&high_level+G2+G3>=8|G0+G1+G5+G2+G6>=6&"
       "G0+G4+spells+G7<=10&G0+G4+G1+spells!=8|G0+G4+low_level+spells+G3+G7<=4|"
       "high_level+G1+G2+G6+G7<=9",
       20, 2169437416765446u, 32000},
      {"(G0>=1 | G1>=1) & (G2>=1 | G3>=1) & G4=0 & G5<=1 & G6+G7>=1 & monsters>=2 & spells>=1 & "
       "traps>=1 & high_level + low_level != 9",
       20, 153431364245430u, 1400},
      {"high_level!=9&monsters+G6<10|G0+spells=7|low_level+G3+G7>=10|high_level+spells+traps<11&"
       "G0+G1+spells<=10&G4+G2+G6+traps>3|monsters=8|G0+G4+G2=1&G0+G1+G5+spells>=8&spells+G7!=5|"
       "G4+G1+spells+G3<12&G1+spells=8|G0+low_level+traps>=3&G1+G3>10|high_level+G1+G7=8",
       12, 1385903061200u, 6000},
      {"high_level!=9&monsters+G6<10|G0+spells=7|low_level+G3+G7>=10|high_level+spells+traps<11&"
       "G0+G1+spells<=10&G4+G2+G6+traps>3|monsters=8|G0+G4+G2=1&G0+G1+G5+spells>=8&spells+G7!=5|"
       "G4+G1+spells+G3<12&G1+spells=8|G0+low_level+traps>=3&G1+G3>10|high_level+G1+G7=8",
       5, 5461512u, 0},  // every hand of 5 cards, settled before any card is taken
  };
  for (const Case& c : cases) {
    NamedCondition condition;
    ASSERT_FALSE(parseCondition(c.condition, groups, condition)) << c.condition;
    const HandCount counted = countHands(parts, condition.condition, c.hand);
    EXPECT_EQ(counted.hands, c.hands) << c.condition;
    EXPECT_LE(counted.states, c.mostStates) << c.condition;
  }
}

// A part that gives the whole hand: every number of its cards up to the largest hand, each
// settling the condition, against choose(n, k).
TEST(ConditionCounts, APartAsLargeAsTheLargestHand) {
  const WholeDeck deck{0, 40, 10, 10};
  for (const int hand : {19, 20}) {
    EXPECT_EQ(count("low_level >= 20", deck, hand, {}), hand == 20 ? binomial(40, 20) : 0u);
    EXPECT_EQ(count("low_level = 20 | traps > 9", deck, hand, {}),
              (hand == 20 ? binomial(40, 20) : 0u) + binomial(10, 10) * binomial(50, hand - 10));
  }
}

// "A or B", 3 A and 2 B: all hands but those without any of the five cards,
// choose(N, n) - choose(N - 5, n), for every deck size and hand size.
TEST(ConditionCounts, AOrBIsTheClosedForm) {
  for (int size = 40; size <= 60; ++size) {
    const WholeDeck deck{4, 12, 14, size - 30};
    for (int hand = 1; hand <= 20; ++hand) {
      const std::uint64_t expected = binomial(size, hand) - binomial(size - 5, hand);
      EXPECT_EQ(count("A>=1 | B>=1", deck, hand), expected) << size << " cards, hand " << hand;
      EXPECT_EQ(count("A + B > 0", deck, hand), expected) << size << " cards, hand " << hand;
    }
  }
  EXPECT_EQ(count("A>=1 | B>=1", {4, 12, 14, 10}, 5), 333376u);
  EXPECT_EQ(count("A>=1 | B>=1", {4, 12, 14, 10}, 5), 658008u - 324632u);
}

// A condition drawn at random over groups and kinds, as text, with its meaning on the cards of
// each part of the hand (parts as deckParts numbers them).
struct RandomCondition {
  std::string text;
  std::function<bool(const std::vector<int>&)> holds;
};

class ConditionMaker {
 public:
  ConditionMaker(std::uint32_t seed, const std::vector<NamedGroup>& groups)
      : random_(seed), groups_(groups) {}

  RandomCondition make(int depth = 0) {
    const int choice = pick(0, depth >= 3 ? 2 : 5);
    if (choice <= 2) return comparison();
    if (choice == 3) {
      RandomCondition operand = make(depth + 1);
      return {(pick(0, 1) ? "!" : "not ") + wrap(operand.text),
              [f = operand.holds](const std::vector<int>& cards) { return !f(cards); }};
    }
    RandomCondition first = make(depth + 1);
    RandomCondition second = make(depth + 1);
    const bool both = choice == 4;
    const char* word = both ? (pick(0, 1) ? " & " : " and ") : (pick(0, 1) ? " | " : " or ");
    return {wrap(first.text) + word + wrap(second.text),
            [both, f = first.holds, g = second.holds](const std::vector<int>& cards) {
              return both ? f(cards) && g(cards) : f(cards) || g(cards);
            }};
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  static std::string wrap(const std::string& text) { return "(" + text + ")"; }

  // A sum of names that counts no card twice, compared with a count.
  RandomCondition comparison() {
    struct Name {
      std::string name;
      std::vector<int> parts;
    };
    std::vector<Name> names;
    const char* kinds[] = {"high_level", "low_level", "spells", "traps"};
    for (int kind = 0; kind < 4; ++kind) {
      std::vector<int> parts = {kind};
      for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (static_cast<int>(groups_[i].group.kind) == kind)
          parts.push_back(4 + static_cast<int>(i));
      }
      names.push_back({kinds[kind], parts});
    }
    std::vector<int> monsterParts = names[0].parts;
    monsterParts.insert(monsterParts.end(), names[1].parts.begin(), names[1].parts.end());
    names.push_back({"monsters", monsterParts});
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      names.push_back({groups_[i].name, {4 + static_cast<int>(i)}});
    }
    std::vector<int> sum;
    std::string text;
    for (int terms = pick(1, 3); terms > 0; --terms) {
      const Name& name =
          names[static_cast<std::size_t>(pick(0, static_cast<int>(names.size()) - 1))];
      const bool overlaps = std::any_of(name.parts.begin(), name.parts.end(), [&](int part) {
        return std::find(sum.begin(), sum.end(), part) != sum.end();
      });
      if (overlaps) continue;
      sum.insert(sum.end(), name.parts.begin(), name.parts.end());
      text += (text.empty() ? "" : pick(0, 1) ? "+" : " + ") + name.name;
    }
    const char* operators[] = {">=", "<=", "=", "!=", ">", "<"};
    const int op = pick(0, 5);
    const int count = pick(0, 6);
    text += std::string(pick(0, 1) ? " " : "") + operators[op] + std::to_string(count);
    return {text, [sum, op, count](const std::vector<int>& cards) {
              int value = 0;
              for (const int part : sum) value += cards[static_cast<std::size_t>(part)];
              switch (op) {
                case 0:
                  return value >= count;
                case 1:
                  return value <= count;
                case 2:
                  return value == count;
                case 3:
                  return value != count;
                case 4:
                  return value > count;
                default:
                  return value < count;
              }
            }};
  }

  std::mt19937 random_;
  std::vector<NamedGroup> groups_;
};

// Every hand of a small deck, card by card: the cards are numbered, each belongs to one part,
// and every set of hand cards is tried.
std::uint64_t countCardByCard(const std::vector<int>& parts, int hand,
                              const std::function<bool(const std::vector<int>&)>& holds) {
  std::vector<int> partOfCard;
  for (std::size_t part = 0; part < parts.size(); ++part) {
    partOfCard.insert(partOfCard.end(), static_cast<std::size_t>(parts[part]),
                      static_cast<int>(part));
  }
  const std::size_t cards = partOfCard.size();
  std::uint64_t hands = 0;
  for (std::uint32_t set = 0; set < (std::uint32_t{1} << cards); ++set) {
    if (std::popcount(set) != hand) continue;
    std::vector<int> inHand(parts.size(), 0);
    for (std::size_t card = 0; card < cards; ++card) {
      if (set >> card & 1) ++inHand[static_cast<std::size_t>(partOfCard[card])];
    }
    if (holds(inHand)) ++hands;
  }
  return hands;
}

// Small decks of up to 14 cards, every hand enumerated; random groups and conditions.
TEST(ConditionCounts, EqualEveryHandCountedCardByCard) {
  std::mt19937 random(2026);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  int checked = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const WholeDeck deck{pick(0, 4), pick(0, 4), pick(0, 3), pick(0, 3)};
    std::vector<NamedGroup> groups;
    const std::array<int, kCardKinds>& counts = deck.counts;
    std::array<int, kCardKinds> used{};
    for (int i = pick(0, 3); i > 0; --i) {
      const int kind = pick(0, 3);
      const int count = pick(0, counts[kind] - used[kind]);
      used[kind] += count;
      groups.push_back({"G" + std::to_string(groups.size()), {count, static_cast<CardKind>(kind)}});
    }
    ASSERT_FALSE(checkGroupsFit(deck, groups));
    ConditionMaker maker(static_cast<std::uint32_t>(trial), groups);
    const RandomCondition condition = maker.make();
    const std::vector<int> parts = deckParts(deck, cardGroups(groups));
    for (int hand = 0; hand <= std::min(deck.size(), 8); ++hand) {
      NamedCondition parsed;
      const std::optional<ValueFault> fault = parseCondition(condition.text, groups, parsed);
      ASSERT_FALSE(fault) << fault->line.english;
      EXPECT_EQ(countHands(parts, parsed.condition, hand).hands,
                countCardByCard(parts, hand, condition.holds))
          << condition.text << ", deck " << countsText(deck) << ", hand " << hand;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

// The standard table's results, from one pass over the kinds' cards, against their closed forms:
// every split of a deck of 40 cards into monsters, spells and traps going first and second (the
// high-level monsters taking a share that runs through every count), and every hand size for
// the decks of 60 cards whose spells and traps are multiples of 10. The dialogue's own figures
// are checked on every deck in table_test.cc.
TEST(ConditionCounts, StandardResultsAreTheirClosedForms) {
  const auto check = [](const WholeDeck& deck, int hand) {
    const std::vector<ExactResult> results = exactResults(deck, hand);
    const testing::ClosedForms forms = testing::closedForms(deck.counts, hand);
    std::vector<std::uint64_t> expected(forms.summary.begin(), forms.summary.end());
    for (int monsters = hand; monsters >= 0; --monsters) {
      for (int spells = hand - monsters; spells >= 0; --spells) {
        expected.push_back(
            forms.splits[static_cast<std::size_t>(monsters)][static_cast<std::size_t>(spells)]);
      }
    }
    std::vector<std::uint64_t> counted;
    counted.reserve(results.size());
    for (const ExactResult& result : results) counted.push_back(result.hands);
    return counted == expected;
  };
  int decks = 0;
  for (const int size : {40, 60}) {
    for (int m = 0; m <= size; ++m) {
      for (int spells = 0; spells <= size - m; ++spells) {
        const int high = (m * 7 + spells) % (m + 1);
        const WholeDeck deck{high, m - high, spells, size - m - spells};
        if (size == 40) {
          ++decks;
          for (const int hand : {5, 6}) {
            ASSERT_TRUE(check(deck, hand)) << high << "," << m - high << "," << spells << ","
                                           << deck.count(CardKind::traps) << ", hand " << hand;
          }
        }
        if (size != 60 || spells % 10 != 0 || deck.count(CardKind::traps) % 10 != 0) continue;
        ++decks;
        for (int hand = 1; hand <= kMaxHandCards; ++hand) {
          ASSERT_TRUE(check(deck, hand)) << high << "," << m - high << "," << spells << ","
                                         << deck.count(CardKind::traps) << ", hand " << hand;
        }
      }
    }
  }
  EXPECT_EQ(decks, 861 + 28);
}

}  // namespace
}  // namespace zanberg

namespace zanberg {
namespace {

// A random condition over weighed sums, built for the counting and beside it as a function of
// the cards that the hand takes of each part.

struct WeighedCondition {
  Condition condition;
  std::function<bool(const std::vector<int>&)> holds;
};

WeighedCondition randomWeighedCondition(std::mt19937& random, std::size_t parts, int depth = 0) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int choice = pick(0, depth >= 3 ? 2 : 5);
  if (choice == 3) {
    WeighedCondition operand = randomWeighedCondition(random, parts, depth + 1);
    return {Condition::negation(operand.condition),
            [f = operand.holds](const std::vector<int>& cards) { return !f(cards); }};
  }
  if (choice > 3) {
    const WeighedCondition a = randomWeighedCondition(random, parts, depth + 1);
    const WeighedCondition b = randomWeighedCondition(random, parts, depth + 1);
    if (choice == 4) {
      return {Condition::conjunction(a.condition, b.condition),
              [f = a.holds, g = b.holds](const std::vector<int>& c) { return f(c) && g(c); }};
    }
    return {Condition::disjunction(a.condition, b.condition),
            [f = a.holds, g = b.holds](const std::vector<int>& c) { return f(c) || g(c); }};
  }
  // Weights from -3 to 3 on a few parts, some of them for holding a part at all.
  CardSum sum;
  while (sum.parts() == 0) {
    for (std::size_t part = 0; part < parts; ++part) {
      if (pick(0, 2) != 0) continue;
      sum.perCard[part] = static_cast<std::int8_t>(pick(-kMaxWeight, kMaxWeight));
      if (pick(0, 3) == 0)
        sum.whenHeld[part] = static_cast<std::int8_t>(pick(-kMaxWeight, kMaxWeight));
    }
  }
  const auto relation = static_cast<Relation>(pick(0, 5));
  const int count = pick(-6, 8);
  return {Condition::compare(sum, relation, count),
          [sum, relation, count](const std::vector<int>& cards) {
            int value = 0;
            for (std::size_t part = 0; part < cards.size(); ++part) {
              value += sum.perCard[part] * cards[part] + (cards[part] > 0 ? sum.whenHeld[part] : 0);
            }
            return meets(value, relation, count);
          }};
}

// The hands of each way to take so many cards of each part, enumerated part by part: the
// product of the binomials of the cards taken of each, where the condition holds.
std::uint64_t countPartByPart(const std::vector<int>& parts, int hand,
                              const std::function<bool(const std::vector<int>&)>& holds) {
  std::vector<int> taken(parts.size(), 0);
  std::uint64_t hands = 0;
  std::function<void(std::size_t, int, std::uint64_t)> take = [&](std::size_t part, int left,
                                                                  std::uint64_t ways) {
    if (part == parts.size()) {
      if (left == 0 && holds(taken)) hands += ways;
      return;
    }
    for (int k = 0; k <= std::min(left, parts[part]); ++k) {
      taken[part] = k;
      take(part + 1, left - k, ways * binomial(parts[part], k));
    }
    taken[part] = 0;
  };
  take(0, hand, 1);
  return hands;
}

// Budgets that lead the count down each of its ways: depth first from a few states, a piece
// at a time; depth first, then through the ways of the last pieces as bits; through the ways
// of the pieces left as bits once there are a few states.
struct NamedBudget {
  const char* name;
  CountBudget budget;
};
std::vector<NamedBudget> countingWays() {
  CountBudget depthFirst;
  depthFirst.states = 4;
  depthFirst.ways = 0;
  CountBudget depthFirstThenBits;
  depthFirstThenBits.states = 4;
  depthFirstThenBits.ways = 8;
  CountBudget bits;
  bits.bitsFrom = 2;
  return {{"depth first", depthFirst},
          {"depth first, then as bits", depthFirstThenBits},
          {"as bits from 2 states", bits}};
}

// Sums that weigh cards, subtract the other side's and add a weight for holding a part, on
// decks of up to 8 parts and 60 cards and hands up to 20, against the plain enumeration, by
// every way of the count.
TEST(ConditionCounts, WeighedSumsEqualAnEnumerationPartByPart) {
  std::mt19937 random(41);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<int> parts(static_cast<std::size_t>(pick(1, 8)));
    for (int& size : parts) size = pick(0, 60 / static_cast<int>(parts.size()));
    const WeighedCondition condition = randomWeighedCondition(random, parts.size());
    const int cards = std::accumulate(parts.begin(), parts.end(), 0);
    for (const int hand : {0, 1, pick(0, std::min(cards, 20)), std::min(cards, 20)}) {
      const std::uint64_t expected = countPartByPart(parts, hand, condition.holds);
      EXPECT_EQ(countHands(parts, condition.condition, hand).hands, expected)
          << "trial " << trial << ", hand " << hand;
      for (const NamedBudget& way : countingWays()) {
        EXPECT_EQ(countHands(parts, condition.condition, hand, way.budget).hands, expected)
            << "trial " << trial << ", hand " << hand << ", " << way.name;
      }
    }
  }
}

// A condition over the values of a few sums, for a count made apart from the counting: the
// sums, and whether their values meet it.
struct SumCondition {
  Condition condition;
  std::vector<CardSum> sums;
  std::function<bool(const std::vector<int>&)> holds;  // over the sums' values
};

// At most `leaves` comparisons of random sums (weights, a weight for holding a part at all)
// over parts parts, joined by and, or and not.
SumCondition randomSumCondition(std::mt19937& random, std::size_t parts, int leaves) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  if (leaves > 1 && pick(0, 2) != 0) {
    const int left = pick(1, leaves - 1);
    SumCondition a = randomSumCondition(random, parts, left);
    SumCondition b = randomSumCondition(random, parts, leaves - left);
    const std::size_t first = a.sums.size();
    a.sums.insert(a.sums.end(), b.sums.begin(), b.sums.end());
    const auto f = a.holds;
    const auto g = [h = b.holds, first](const std::vector<int>& values) {
      return h(std::vector<int>(values.begin() + static_cast<std::ptrdiff_t>(first), values.end()));
    };
    const auto head = [f, first](const std::vector<int>& values) {
      return f(
          std::vector<int>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(first)));
    };
    if (pick(0, 1) == 0) {
      return {Condition::conjunction(a.condition, b.condition), a.sums,
              [head, g](const std::vector<int>& v) { return head(v) && g(v); }};
    }
    return {Condition::negation(Condition::disjunction(a.condition, b.condition)), a.sums,
            [head, g](const std::vector<int>& v) { return !(head(v) || g(v)); }};
  }
  CardSum sum;
  while (sum.parts() == 0) {
    for (std::size_t part = 0; part < parts; ++part) {
      if (pick(0, 3) != 0) continue;
      sum.perCard[part] = static_cast<std::int8_t>(pick(-kMaxWeight, kMaxWeight));
      if (pick(0, 4) == 0) {
        sum.whenHeld[part] = static_cast<std::int8_t>(pick(-kMaxWeight, kMaxWeight));
      }
    }
  }
  const auto relation = static_cast<Relation>(pick(0, 5));
  const int count = pick(-4, 10);
  return {Condition::compare(sum, relation, count),
          {sum},
          [relation, count](const std::vector<int>& values) {
            return meets(values[0], relation, count);
          }};
}

// The hands of hand cards that meet a condition, counted over the values of its sums part by
// part, each number of cards of a part at a time (a plain dynamic program, without the
// counting's caps, merging or order): a state is the cards taken and every sum's value.
std::uint64_t countBySums(const std::vector<int>& parts, int hand, const SumCondition& condition) {
  const std::size_t sums = condition.sums.size();
  std::map<std::vector<int>, std::uint64_t> states{{std::vector<int>(sums + 1, 0), 1}};
  int after = std::accumulate(parts.begin(), parts.end(), 0);
  for (std::size_t part = 0; part < parts.size(); ++part) {
    after -= parts[part];
    std::map<std::vector<int>, std::uint64_t> next;
    for (const auto& [state, ways] : states) {
      for (int k = 0; k <= std::min(parts[part], hand - state[0]); ++k) {
        if (hand - state[0] - k > after) continue;  // too few cards left for the hand
        std::vector<int> moved = state;
        moved[0] += k;
        for (std::size_t s = 0; s < sums; ++s) {
          const CardSum& sum = condition.sums[s];
          moved[s + 1] += sum.perCard[part] * k + (k > 0 ? sum.whenHeld[part] : 0);
        }
        next[moved] += ways * binomial(parts[part], k);
      }
    }
    states = std::move(next);
  }
  std::uint64_t hands = 0;
  for (const auto& [state, ways] : states) {
    if (state[0] == hand && condition.holds(std::vector<int>(state.begin() + 1, state.end()))) {
      hands += ways;
    }
  }
  return hands;
}

// Decks of as many parts as a count takes: the 16 groups of a deck and the 28 named cards of a
// list, besides the kinds, over hands up to 20 and every way of the count, against the plain
// count over the sums' values.
TEST(ConditionCounts, ManyPartsEqualAPlainCountOverTheSums) {
  std::mt19937 random(47);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int trials = testing::kSlowRun ? 20 : 200;
  for (int trial = 0; trial < trials; ++trial) {
    std::vector<int> parts(static_cast<std::size_t>(pick(13, kMaxParts)));
    for (int& size : parts) size = pick(0, 60 / static_cast<int>(parts.size()) + 1);
    const SumCondition condition = randomSumCondition(random, parts.size(), pick(1, 3));
    const int cards = std::accumulate(parts.begin(), parts.end(), 0);
    for (const int hand : {pick(1, std::min(cards, 20)), std::min(cards, 20)}) {
      const std::uint64_t expected = countBySums(parts, hand, condition);
      EXPECT_EQ(countHands(parts, condition.condition, hand).hands, expected)
          << "trial " << trial << ", " << parts.size() << " parts, hand " << hand;
      for (const NamedBudget& way : countingWays()) {
        EXPECT_EQ(countHands(parts, condition.condition, hand, way.budget).hands, expected)
            << "trial " << trial << ", " << parts.size() << " parts, hand " << hand << ", "
            << way.name;
      }
    }
  }
}

// A count weighs its work as it goes, the same each time: with a budget of as much work as it
// took, it counts again; with one step less, on every way of the count, it is too costly.
TEST(ConditionCounts, StopsWhereTheWorkPassesTheBudget) {
  std::mt19937 random(43);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<int> parts(static_cast<std::size_t>(pick(2, 8)));
    for (int& size : parts) size = pick(1, 60 / static_cast<int>(parts.size()));
    const WeighedCondition condition = randomWeighedCondition(random, parts.size());
    const int hand = pick(1, std::min(20, std::accumulate(parts.begin(), parts.end(), 0)));
    for (NamedBudget way : countingWays()) {
      way.budget.work = UINT64_MAX;
      const HandCount whole = countHands(parts, condition.condition, hand, way.budget);
      ASSERT_FALSE(whole.tooCostly);
      ASSERT_GT(whole.work, 0u);
      way.budget.work = whole.work;
      const HandCount again = countHands(parts, condition.condition, hand, way.budget);
      EXPECT_FALSE(again.tooCostly) << "trial " << trial << ", " << way.name;
      EXPECT_EQ(again.hands, whole.hands) << "trial " << trial << ", " << way.name;
      way.budget.work = whole.work - 1;
      EXPECT_TRUE(countHands(parts, condition.condition, hand, way.budget).tooCostly)
          << "trial " << trial << ", " << way.name;
    }
  }
}

}  // namespace
}  // namespace zanberg
