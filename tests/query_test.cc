// The player's groups and conditions: what the parser takes and refuses, and the counts of the
// engine against counts made independently, card by card and by closed forms.
#include "query/query.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "odds/counting.h"
#include "odds/deck.h"
#include "odds/results.h"

namespace zanberg {
namespace {

// choose(n, k) by Pascal's rule, apart from the program's own.
std::uint64_t binomial(int n, int k) {
  // A k outside 0 to n gives 0, which the closed forms below rely on: a hand of 5 cards out of 3
  // spells has binomial(3, 5) = 0 ways.
  if (k < 0 || k > n) return 0;
  std::vector<std::uint64_t> row(static_cast<std::size_t>(k) + 1, 0);
  row[0] = 1;
  for (int i = 1; i <= n; ++i) {
    // After pass i, row[j] holds choose(i, j). Here j runs downwards so that row[j - 1] is still
    // the value of the previous pass; upwards, one pass would add its own new sums. For n = 4 and
    // k = 2 the row goes 1,1,0 then 1,2,1 then 1,3,3 then 1,4,6, and the answer is 6.
    for (int j = std::min(i, k); j > 0; --j) row[j] += row[j - 1];
  }
  return row[k];
}

// The groups of the examples: 3 copies of a starter among the low-level monsters, 2 of a
// searcher among the spells.
std::vector<NamedGroup> starterAndSearcher() {
  // The tests use these names inside their condition texts, so a renamed group makes those texts
  // fail to parse. Together the groups hold five cards, the 5 of the closed form in
  // AOrBIsTheClosedForm.
  return {{"A", {3, CardKind::lowLevel}}, {"B", {2, CardKind::spells}}};
}

// Runs the whole path from a condition's text to its number of hands: parse against the groups,
// split the deck into parts, count. The deck must have room for the groups, as nothing here calls
// checkGroupsFit.
std::uint64_t count(const std::string& text, const WholeDeck& deck, int hand,
                    const std::vector<NamedGroup>& groups = starterAndSearcher()) {
  NamedCondition condition;
  const std::optional<ValueFault> fault = parseCondition(text, groups, condition);
  // The streamed message is evaluated only when the expectation fails, so fault is not read while
  // it is empty.
  EXPECT_FALSE(fault) << fault->line.english;
  // An ASSERT cannot be used in a function that returns a value, so a refused text is recorded as
  // a failure above and the count ends here with 0. Two refused texts would compare equal, but the
  // test has failed by then.
  if (fault) return 0;
  return countHands(deckParts(deck, cardGroups(groups)), condition.condition, hand).hands;
}

// Each refused text is matched with its complete message. Columns start at 1 and count characters,
// not bytes, and a fault at the end of the text is placed one past its last character.
TEST(ConditionParser, RefusesWithTheColumnOfTheFirstFault) {
  struct Case {
    const char* condition;
    const char* fault;
  };
  // The column of the last row, by hand: the ten terms "A=0|" to "A=9|" take 40 characters and the
  // six terms "A=10|" to "A=15|" take 30, so the 17th comparison starts at column 71. In "A>=1 |"
  // the text has 6 characters and the missing comparison is at column 7.
  const Case cases[] = {
      {"A>=1 |", "in --when 'A>=1 |': a comparison expected at column 7"},
      {"", "in --when '': a comparison expected at column 1"},
      {"   ", "in --when '': a comparison expected at column 1"},
      {"A", "in --when 'A': '>=', '<=', '=', '!=', '>' or '<' expected at column 2"},
      {"A >=", "in --when 'A >=': a count from 0 to 60 expected at column 5"},
      {"A>=61", "in --when 'A>=61': a count from 0 to 60 expected at column 4"},
      {"A>=1x", "in --when 'A>=1x': a count from 0 to 60 expected at column 4"},
      {"A>=-1", "in --when 'A>=-1': unexpected character '-' at column 4"},
      {"C>=1", "in --when 'C>=1': unknown name 'C' at column 1"},
      {"a>=1", "in --when 'a>=1': unknown name 'a' at column 1"},
      {"Spells>=1", "in --when 'Spells>=1': unknown name 'Spells' at column 1"},
      {"A+>=1", "in --when 'A+>=1': a name expected at column 3"},
      {"A+A>=1", "in --when 'A+A>=1': 'A' counts cards that 'A' counts already at column 3"},
      {"A + low_level = 1",
       "in --when 'A + low_level = 1': 'low_level' counts cards that 'A' counts already at "
       "column 5"},
      {"monsters+high_level>0",
       "in --when 'monsters+high_level>0': 'high_level' counts cards that 'monsters' counts "
       "already at column 10"},
      {"B + traps + spells < 2",
       "in --when 'B + traps + spells < 2': 'spells' counts cards that 'B' counts already at "
       "column 13"},
      {"(A>=1", "in --when '(A>=1': ')' expected at column 6"},
      {"A>=1)", "in --when 'A>=1)': unexpected ')' at column 5"},
      {"A>=1 B>=1", "in --when 'A>=1 B>=1': unexpected 'B' at column 6"},
      {"A>=1 && B>=1", "in --when 'A>=1 && B>=1': a comparison expected at column 7"},
      {"A>=1 and or B>=1", "in --when 'A>=1 and or B>=1': a comparison expected at column 10"},
      {"A>=1 AND B>=1", "in --when 'A>=1 AND B>=1': unexpected 'AND' at column 6"},
      {"A=>1", "in --when 'A=>1': a count from 0 to 60 expected at column 3"},
      {"A>=1, B>=1", "in --when 'A>=1, B>=1': unexpected character ',' at column 5"},
      {"A>=1 | B\xE2\x89\xA5"
       "1",
       "in --when 'A>=1 | B\xE2\x89\xA5"
       "1': unexpected character '≥' at column 9"},
      {"A>=1\x1b", "in --when 'A>=1\\x1B': unexpected byte 0x1B at column 5"},
      {"not", "in --when 'not': a comparison expected at column 4"},
      {"A>=1 | not", "in --when 'A>=1 | not': a comparison expected at column 11"},
      // 17 comparisons, one more than a condition holds.
      {"A=0|A=1|A=2|A=3|A=4|A=5|A=6|A=7|A=8|A=9|A=10|A=11|A=12|A=13|A=14|A=15|A=16",
       "in --when 'A=0|A=1|A=2|A=3|A=4|A=5|A=6|A=7|A=8|A=9|A=10|A=11|A=12|A=13|A=14|A=15|A=16': "
       "more than 16 comparisons at column 71"},
  };
  const std::vector<NamedGroup> groups = starterAndSearcher();
  for (const Case& c : cases) {
    // The condition starts with a recognisable text, so that the last check of the loop can tell
    // an output left alone from one that was overwritten before the fault was found.
    NamedCondition condition{"untouched", Condition::compare(1, Relation::equal, 0)};
    const std::optional<ValueFault> fault = parseCondition(c.condition, groups, condition);
    // This has to stop the test, since the next line reads through fault.
    ASSERT_TRUE(fault) << c.condition;
    EXPECT_EQ(fault->line.english, c.fault);
    EXPECT_EQ(condition.text, "untouched") << "a refused condition stores nothing";
  }
  // 256 characters are taken, 257 are not.
  NamedCondition condition;
  // The lengths add up as 6 characters before the blanks, 246 blanks and 4 after them, 256 in all.
  // The blanks stand inside the condition because those around it are not part of the kept text.
  EXPECT_FALSE(parseCondition("A>=1 |" + std::string(246, ' ') + "B>=1", groups, condition));
  // With value_or a condition taken by mistake shows up as an unequal message instead of a read of
  // an empty optional.
  EXPECT_EQ(parseCondition("A>=1 |" + std::string(247, ' ') + "B>=1", groups, condition)
                .value_or(ValueFault{})
                .line.english,
            "a condition of 257 characters in --when: at most 256");
}

// What each form means, by its count on the deck of the examples: blanks, the words and the
// signs, and how tightly each operator binds.
TEST(ConditionParser, ReadsEveryFormAsItsMeaning) {
  // In the order high-level, low-level, spells, traps: 40 cards.
  const WholeDeck deck{4, 12, 14, 10};
  struct Case {
    const char* condition;
    const char* sameAs;
  };
  // Both columns go through the same parser and counter, so a row shows that two spellings agree,
  // not that the count itself is right; the tests further down check that. The last row pairs two
  // impossible conditions: no hand here has 60 monsters, and A has just 3 cards, so both sides are
  // 0.
  const Case cases[] = {
      {"  A>=1|B>=1\t", "A >= 1 | B >= 1"},
      {"A>=1 or B>=1", "A>=1 | B>=1"},
      {"A>=1 and traps>=1", "A>=1 & traps>=1"},
      {"not A>=1", "A<1"},
      {"!A>=1", "A=0"},
      {"!!A>=1", "A>0"},
      {"not(A>=1)", "A<=0"},
      {"!(A>=1 | B>=1)", "A=0 & B=0"},
      {"A!=1", "A=0 | A>=2"},
      {"A>=01", "A>=1"},
      {"A>=1 | B>=1 & traps>=1", "A>=1 | (B>=1 & traps>=1)"},
      {"!A>=1 & B>=1", "(!A>=1) & B>=1"},
      {"A>=1 & B>=1 | traps>=1", "(A>=1 & B>=1) | traps>=1"},
      {"monsters >= 2", "high_level + low_level >= 2"},
      {"A + B >= 1", "A>=1 | B>=1"},
      {"low_level + B = 0", "low_level = 0 & B = 0"},
      {"not1 >= 0", "A>=0"},
      {"spells <= 60", "A>=0"},  // 60, the largest count, is taken
      {"monsters >= 60", "A>3"},
  };
  // The third group's name begins with the word "not", so that "not1 >= 0" shows a name being read
  // whole instead of as "not" followed by 1.
  const std::vector<NamedGroup> groups = {
      {"A", {3, CardKind::lowLevel}}, {"B", {2, CardKind::spells}}, {"not1", {1, CardKind::traps}}};
  for (const Case& c : cases) {
    // Several hand sizes make it less likely that two different conditions agree by chance.
    for (const int hand : {5, 6, 12}) {
      EXPECT_EQ(count(c.condition, deck, hand, groups), count(c.sameAs, deck, hand, groups))
          << c.condition << " against " << c.sameAs << ", " << hand << " cards";
    }
  }
  // Tightest binding told apart: the two readings differ.
  EXPECT_NE(count("A>=1 | B>=1 & traps>=1", deck, 5), count("(A>=1 | B>=1) & traps>=1", deck, 5));
  // The text is kept without the blanks around it.
  NamedCondition condition;
  // The two blanks after the '|' stay: blanks inside the condition are kept as they were typed.
  ASSERT_FALSE(parseCondition(" \tA >= 1 |  B>=1 ", groups, condition));
  EXPECT_EQ(condition.text, "A >= 1 |  B>=1");
}

// The parser looks at one value and the names taken earlier, not at a deck, so "B=60@traps" is
// accepted here; whether the cards are there is the business of checkGroupsFit.
TEST(GroupParser, TakesAndRefuses) {
  // One earlier group, so that a second "A" is refused even with another kind, while "a" is taken.
  const std::vector<NamedGroup> earlier = {{"A", {3, CardKind::lowLevel}}};
  struct Case {
    const char* value;
    const char* fault;  // nullptr: taken
  };
  // Names are compared with case, but the reserved words are refused in any mixture of case, as
  // "SPELLS" and "Or" show. A name that is too long or empty has no single character at fault, so
  // its message ends without a column.
  const Case cases[] = {
      {"B=2@spells", nullptr},
      {"a=2@spells", nullptr},  // names are case-sensitive
      {"Starter_2=003@high_level", nullptr},
      {"B=0@traps", nullptr},
      {"B=60@traps", nullptr},
      {"abcdefghijklmnopqrstuvwxyzABCDEF=1@traps", nullptr},  // 32 characters
      {"abcdefghijklmnopqrstuvwxyzABCDEFG=1@traps",
       "invalid group name 'abcdefghijklmnopqrstuvwxyzABCDEFG' in --group: a letter, then "
       "letters, digits or '_', at most 32 in all"},
      {"A=2@spells", "the group name 'A' given twice"},
      {"_B=2@spells",
       "invalid group name '_B' in --group: a letter, then letters, digits or '_', at most 32 "
       "in all: '_' at column 1"},
      {"2B=2@spells",
       "invalid group name '2B' in --group: a letter, then letters, digits or '_', at most 32 "
       "in all: '2' at column 1"},
      {"B-1=2@spells",
       "invalid group name 'B-1' in --group: a letter, then letters, digits or '_', at most 32 "
       "in all: '-' at column 2"},
      {"=2@spells",
       "invalid group name '' in --group: a letter, then letters, digits or '_', at most 32 in "
       "all"},
      {"Monsters=2@spells", "the group name 'Monsters' is a word of the conditions"},
      {"SPELLS=2@spells", "the group name 'SPELLS' is a word of the conditions"},
      {"and=2@spells", "the group name 'and' is a word of the conditions"},
      {"Or=2@spells", "the group name 'Or' is a word of the conditions"},
      {"NOT=2@spells", "the group name 'NOT' is a word of the conditions"},
      {"High_Level=2@spells", "the group name 'High_Level' is a word of the conditions"},
      {"B=61@spells", "invalid card count '61' in --group: a whole number from 0 to 60"},
      {"B=@spells", "invalid card count '' in --group: a whole number from 0 to 60"},
      {"B=x@spells", "invalid card count 'x' in --group: a whole number from 0 to 60"},
      {"B=+2@spells", "invalid card count '+2' in --group: a whole number from 0 to 60"},
      {"B=2@Spells", "unknown kind 'Spells' in --group: high_level, low_level, spells or traps"},
      {"B=2@monsters",
       "unknown kind 'monsters' in --group: high_level, low_level, spells or traps"},
      {"B=2@", "unknown kind '' in --group: high_level, low_level, spells or traps"},
      {"B=2", "invalid group 'B=2' in --group: NAME=COUNT@KIND, such as A=3@low_level"},
      {"B@spells", "invalid group 'B@spells' in --group: NAME=COUNT@KIND, such as A=3@low_level"},
      {"B@x=2@spells",  // the kind follows the first '@' after the '='
       "invalid group name 'B@x' in --group: a letter, then letters, digits or '_', at most 32 "
       "in all: '@' at column 2"},
      {"", "invalid group '' in --group: NAME=COUNT@KIND, such as A=3@low_level"},
  };
  for (const Case& c : cases) {
    // As with the conditions, the preset name reveals whether a refused value has written to the
    // output.
    NamedGroup group{"untouched", {}};
    const std::optional<ValueFault> fault = parseGroup(c.value, earlier, group);
    if (c.fault == nullptr) {
      EXPECT_FALSE(fault) << c.value << ": " << fault->line.english;
      // A taken value has no fault to read, so the checks below are skipped.
      continue;
    }
    ASSERT_TRUE(fault) << c.value;
    EXPECT_EQ(fault->line.english, c.fault);
    EXPECT_EQ(group.name, "untouched");
  }
  // The loop shows only that this value is taken; here its three fields are checked, with the
  // leading zeros of "003" dropped.
  NamedGroup group;
  ASSERT_FALSE(parseGroup("Starter_2=003@high_level", earlier, group));
  EXPECT_EQ(group.name, "Starter_2");
  EXPECT_EQ(group.group.count, 3);
  EXPECT_EQ(group.group.kind, CardKind::highLevel);
}

// The groups of one kind are added up before they are compared with the deck. A and B need 3 + 9 =
// 12 low-level cards, so a deck with exactly 12 fits and one with 11 is refused.
TEST(GroupParser, GroupsFitInTheirKind) {
  const std::vector<NamedGroup> groups = {
      {"A", {3, CardKind::lowLevel}}, {"B", {9, CardKind::lowLevel}}, {"C", {2, CardKind::traps}}};
  EXPECT_FALSE(checkGroupsFit({4, 12, 14, 10}, groups));
  EXPECT_EQ(checkGroupsFit({4, 11, 15, 10}, groups).value_or(ValueFault{}).line.english,
            "the groups of low_level hold 12 cards, more than the 11 of the deck 4,11,15,10");
  // The low-level groups fit again here, so the fault comes from the traps: C needs 2 and the deck
  // has 1.
  EXPECT_EQ(checkGroupsFit({4, 12, 23, 1}, groups).value_or(ValueFault{}).line.english,
            "the groups of traps hold 2 cards, more than the 1 of the deck 4,12,23,1");
}

// The costliest conditions found, of 16 sums over many parts, are counted too. The work a count
// takes shows in its states, pinned here for conditions whose states would be many more with an
// order of the parts that does not keep them few (the bound's order, or the parts tried on the
// states), or with sums kept that no longer matter.
TEST(ConditionCounts, ManySumsAreCountedInFewStates) {
  std::vector<NamedGroup> groups;
  groups.reserve(8);
  const CardKind kinds[] = {CardKind::highLevel, CardKind::lowLevel, CardKind::spells,
                            CardKind::traps};
  // G0 and G4 are high-level, G1 and G5 low-level, G2 and G6 spells, G3 and G7 traps. Two groups
  // of 5 leave 5 ungrouped cards in each kind of 15, so the deck falls into twelve parts of 5
  // cards.
  for (int i = 0; i < 8; ++i) groups.push_back({"G" + std::to_string(i), {5, kinds[i % 4]}});
  const std::vector<int> parts = deckParts({15, 15, 15, 15}, cardGroups(groups));
  struct Case {
    const char* condition;
    int hand;
    std::uint64_t hands;
    std::uint64_t states;
  };
  // The states are exact, so a change to the way countHands orders or merges its work can fail
  // here while the hands stay right. In the last row the first alternative holds for any 5 cards:
  // high_level cannot be 9 and monsters + G6 is at most 5, below 10. Its hands are therefore
  // choose(60, 5) = 5461512.
  const Case cases[] = {
      {"G0+G4+spells+traps<11&G4+low_level+traps=12&high_level+G2+G3>=8|G0+G1+G5+G2+G6>=6&"
       "G0+G4+spells+G7<=10&G0+G4+G1+spells!=8|G0+G4+low_level+spells+G3+G7<=4|"
       "high_level+G1+G2+G6+G7<=9",
       20, 2169437416765446u, 15782},
      {"(G0>=1 | G1>=1) & (G2>=1 | G3>=1) & G4=0 & G5<=1 & G6+G7>=1 & monsters>=2 & spells>=1 & "
       "traps>=1 & high_level + low_level != 9",
       20, 153431364245430u, 662},
      {"high_level!=9&monsters+G6<10|G0+spells=7|low_level+G3+G7>=10|high_level+spells+traps<11&"
       "G0+G1+spells<=10&G4+G2+G6+traps>3|monsters=8|G0+G4+G2=1&G0+G1+G5+spells>=8&spells+G7!=5|"
       "G4+G1+spells+G3<12&G1+spells=8|G0+low_level+traps>=3&G1+G3>10|high_level+G1+G7=8",
       12, 1385903061200u, 2778},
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
    EXPECT_EQ(counted.states, c.states) << c.condition;
  }
}

// "A or B", 3 A and 2 B: all hands but those without any of the five cards,
// choose(N, n) - choose(N - 5, n), for every deck size and hand size.
TEST(ConditionCounts, AOrBIsTheClosedForm) {
  for (int size = 40; size <= 60; ++size) {
    // The first three kinds hold 30 cards and the traps take the rest, 10 to 30 of them. A and B
    // lie among the low-level monsters and the spells, so they fit at each size.
    const WholeDeck deck{4, 12, 14, size - 30};
    for (int hand = 1; hand <= 20; ++hand) {
      const std::uint64_t expected = binomial(size, hand) - binomial(size - 5, hand);
      EXPECT_EQ(count("A>=1 | B>=1", deck, hand), expected) << size << " cards, hand " << hand;
      // The same hands as one sum instead of two comparisons joined by "or"; both routes through
      // the counter must agree.
      EXPECT_EQ(count("A + B > 0", deck, hand), expected) << size << " cards, hand " << hand;
    }
  }
  // choose(40, 5) = 658008 hands in all, less the choose(35, 5) = 324632 without any of the five
  // cards, leaves 333376. The literals do not depend on binomial().
  EXPECT_EQ(count("A>=1 | B>=1", {4, 12, 14, 10}, 5), 333376u);
  EXPECT_EQ(count("A>=1 | B>=1", {4, 12, 14, 10}, 5), 658008u - 324632u);
}

// A condition drawn at random over groups and kinds, as text, with its meaning on the cards of
// each part of the hand (parts as deckParts numbers them).
struct RandomCondition {
  std::string text;
  // Takes the number of cards in hand from each part, indexed by part, so the vector must have an
  // entry for the four kinds and for each group.
  std::function<bool(const std::vector<int>&)> holds;
};

// Builds a condition's text and its meaning side by side, so that the meaning does not pass
// through the parser under test. The conditions follow from the seed and the order of the draws:
// adding or moving a call of pick changes the later ones. The standard leaves the algorithm of
// uniform_int_distribution open, so another standard library may draw other conditions.
class ConditionMaker {
 public:
  ConditionMaker(std::uint32_t seed, const std::vector<NamedGroup>& groups)
      : random_(seed), groups_(groups) {}

  // Choices 0 to 2 give a comparison, 3 a negation, 4 an "and" and 5 an "or". From depth 3 on only
  // comparisons can be drawn, which ends the recursion and leaves at most 2 * 2 * 2 = 8
  // comparisons, within the 16 that a condition may hold.
  RandomCondition make(int depth = 0) {
    const int choice = pick(0, depth >= 3 ? 2 : 5);
    if (choice <= 2) return comparison();
    if (choice == 3) {
      RandomCondition operand = make(depth + 1);
      return {(pick(0, 1) ? "!" : "not ") + wrap(operand.text),
              [f = operand.holds](const std::vector<int>& cards) { return !f(cards); }};
    }
    // Two statements, so that the operands are drawn in a fixed order; as arguments of one call
    // their order would be unspecified.
    RandomCondition first = make(depth + 1);
    RandomCondition second = make(depth + 1);
    const bool both = choice == 4;
    const char* word = both ? (pick(0, 1) ? " & " : " and ") : (pick(0, 1) ? " | " : " or ");
    // Both operands are put in parentheses, so the text groups exactly as the nested functions do
    // and does not depend on how tightly the operators bind. ReadsEveryFormAsItsMeaning covers the
    // binding.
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
      // Parts 0 to 3 are the cards of a kind that are in no group, and group i is part 4 + i. A
      // kind's name must count both: with one group of spells, "spells" stands for parts 2 and 4.
      std::vector<int> parts = {kind};
      for (std::size_t i = 0; i < groups_.size(); ++i) {
        // Relies on the values of CardKind running from 0 to 3 in the order of the names in kinds.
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
      // The parser refuses a sum that counts a card twice, such as "low_level" with a group of
      // low-level monsters, so a name that shares a part with the sum is left out.
      const bool overlaps = std::any_of(name.parts.begin(), name.parts.end(), [&](int part) {
        return std::find(sum.begin(), sum.end(), part) != sum.end();
      });
      // The name is dropped, not drawn again, so a sum may have fewer names than terms asked for.
      // The first one cannot overlap an empty sum, so there is at least one name.
      if (overlaps) continue;
      sum.insert(sum.end(), name.parts.begin(), name.parts.end());
      text += (text.empty() ? "" : pick(0, 1) ? "+" : " + ") + name.name;
    }
    // The positions here are the case numbers of the switch below; the two must be changed
    // together.
    const char* operators[] = {">=", "<=", "=", "!=", ">", "<"};
    const int op = pick(0, 5);
    const int count = pick(0, 6);
    text += std::string(pick(0, 1) ? " " : "") + operators[op] + std::to_string(count);
    // The lambda outlives this call, so it holds its own copy of the parts.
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
    const int counts[] = {deck.highLevel, deck.lowLevel, deck.spells, deck.traps};
    int used[4] = {};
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
          << condition.text << ", deck " << deck.highLevel << "," << deck.lowLevel << ","
          << deck.spells << "," << deck.traps << ", hand " << hand;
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
    const int m = deck.monsters();
    const std::vector<ExactResult> results = exactResults(deck, hand);
    const std::uint64_t summary[] = {
        binomial(m, hand),
        binomial(deck.size() - deck.lowLevel, hand),
        binomial(deck.spells, hand),
        binomial(deck.traps, hand),
        binomial(deck.spells + deck.traps, hand),
        0,  // below
    };
    std::uint64_t oneOfEach = 0;
    std::size_t row = 6;
    for (int monsters = hand; monsters >= 0; --monsters) {
      for (int spells = hand - monsters; spells >= 0; --spells, ++row) {
        const int traps = hand - monsters - spells;
        const std::uint64_t hands =
            binomial(m, monsters) * binomial(deck.spells, spells) * binomial(deck.traps, traps);
        if (monsters > 0 && spells > 0 && traps > 0) oneOfEach += hands;
        if (row >= results.size() || results[row].hands != hands) return false;
      }
    }
    for (std::size_t i = 0; i < 5; ++i) {
      if (results[i].hands != summary[i]) return false;
    }
    return results[5].hands == oneOfEach && row == results.size();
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
                                           << deck.traps << ", hand " << hand;
          }
        }
        if (size != 60 || spells % 10 != 0 || deck.traps % 10 != 0) continue;
        ++decks;
        for (int hand = 1; hand <= kMaxHandCards; ++hand) {
          ASSERT_TRUE(check(deck, hand))
              << high << "," << m - high << "," << spells << "," << deck.traps << ", hand " << hand;
        }
      }
    }
  }
  EXPECT_EQ(decks, 861 + 28);
}

}  // namespace
}  // namespace zanberg
