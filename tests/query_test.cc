// The player's groups and conditions: what the parser takes and refuses, and what each form of
// a condition means, by its counts.
#include "query/query.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "condition_counts.h"
#include "odds/counting.h"
#include "odds/deck.h"

namespace zanberg {
namespace {

using testing::count;
using testing::starterAndSearcher;

TEST(ConditionParser, RefusesWithTheColumnOfTheFirstFault) {
  struct Case {
    const char* condition;
    const char* fault;
  };
  const Case cases[] = {
      {"A>=1 |", "in --when 'A>=1 |': a comparison expected at column 7"},
      {"", "in --when '': a comparison expected at column 1"},
      {"   ", "in --when '': a comparison expected at column 1"},
      {"A", "in --when 'A': '>=', '<=', '=', '!=', '>' or '<' expected at column 2"},
      {"A >=", "in --when 'A >=': a name or a count expected at column 5"},
      {"A>=61", "in --when 'A>=61': a count from 0 to 60 expected at column 4"},
      {"A>=1x", "in --when 'A>=1x': a count from 0 to 60 expected at column 4"},
      {"A>=-1", "in --when 'A>=-1': unexpected character '-' at column 4"},
      {"C>=1", "in --when 'C>=1': unknown name 'C' at column 1"},
      // A name may hold a join word: the fault says to set it apart.
      {"Aかつ B>=1",
       "in --when 'Aかつ B>=1': unknown name 'Aかつ' (to join with 'かつ', put a blank on each "
       "side of it) at column 1"},
      {"A>=1かつ", "in --when 'A>=1かつ': a comparison expected at column 7"},
      {"a>=1", "in --when 'a>=1': unknown name 'a' at column 1"},
      {"Spells>=1", "in --when 'Spells>=1': unknown name 'Spells' at column 1"},
      {"A+>=1", "in --when 'A+>=1': a name or a count expected at column 3"},
      // Weights, both sides, distinct and apart.
      {"4*A>=1", "in --when '4*A>=1': a weight from 1 to 3, not '4' at column 1"},
      {"B + 0×A >= 1", "in --when 'B + 0×A >= 1': a weight from 1 to 3, not '0' at column 5"},
      {"2*>=1", "in --when '2*>=1': a name expected at column 3"},
      {"2*3>=1", "in --when '2*3>=1': a name expected at column 3"},
      {"1 >= 0",
       "in --when '1 >= 0': a comparison weighs cards: a name on one side at least at "
       "column 1"},
      {"A >= B + 61", "in --when 'A >= B + 61': a count from 0 to 60 expected at column 10"},
      {"distinct(spells)>=1",
       "in --when 'distinct(spells)>=1': 'spells' in distinct: distinct counts groups, and a "
       "kind is none at column 10"},
      {"種類(A, C)>=1", "in --when '種類(A, C)>=1': unknown name 'C' at column 7"},
      {"distinct A>=1", "in --when 'distinct A>=1': '(' expected at column 10"},
      {"distinct(A>=1", "in --when 'distinct(A>=1': ')' expected at column 11"},
      {"apart(A<=1)",
       "in --when 'apart(A<=1)': '>=' or '>' (a need of apart) expected at column 8"},
      {"apart(2*A>=1)", "in --when 'apart(2*A>=1)': a name expected at column 7"},
      {"別々(A>=1, B>=1", "in --when '別々(A>=1, B>=1': ')' expected at column 14"},
      {"apart(A>=1,A>=1,A>=1,A>=1,A>=1)",
       "in --when 'apart(A>=1,A>=1,A>=1,A>=1,A>=1)': more than 4 needs in apart at column 27"},
      // Of four needs, every set of them is a comparison: 15, and two more are too many.
      {"apart(A>=1,B>=1,A>=2,B>=2) & A>=1 & B>=1",
       "in --when 'apart(A>=1,B>=1,A>=2,B>=2) & A>=1 & B>=1': more than 16 comparisons at column "
       "37"},
      {"(A>=1", "in --when '(A>=1': ')' expected at column 6"},
      {"A>=1)", "in --when 'A>=1)': unexpected ')' at column 5"},
      {"A>=1 B>=1", "in --when 'A>=1 B>=1': unexpected 'B' at column 6"},
      {"A>=1 && B>=1", "in --when 'A>=1 && B>=1': a comparison expected at column 7"},
      {"A>=1 and or B>=1", "in --when 'A>=1 and or B>=1': a comparison expected at column 10"},
      {"A>=1 AND B>=1", "in --when 'A>=1 AND B>=1': unexpected 'AND' at column 6"},
      {"A=>1", "in --when 'A=>1': a name or a count expected at column 3"},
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
    NamedCondition condition{"untouched", Condition::compare(1, Relation::equal, 0)};
    const std::optional<ValueFault> fault = parseCondition(c.condition, groups, condition);
    ASSERT_TRUE(fault) << c.condition;
    EXPECT_EQ(fault->line.english, c.fault);
    EXPECT_EQ(condition.text, "untouched") << "a refused condition stores nothing";
  }
  // 256 characters are taken, 257 are not.
  NamedCondition condition;
  EXPECT_FALSE(parseCondition("A>=1 |" + std::string(246, ' ') + "B>=1", groups, condition));
  EXPECT_EQ(parseCondition("A>=1 |" + std::string(247, ' ') + "B>=1", groups, condition)
                .value_or(ValueFault{})
                .line.english,
            "a condition of 257 characters in --when: at most 256");
}

// What each form means, by its count on the deck of the examples: blanks, the words and the
// signs, and how tightly each operator binds.
TEST(ConditionParser, ReadsEveryFormAsItsMeaning) {
  const WholeDeck deck{4, 12, 14, 10};
  struct Case {
    const char* condition;
    const char* sameAs;
  };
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
      // A sum counts each card once: names that share cards, and a name given twice.
      {"A+A>=1", "A>=1"},
      {"A + low_level = 1", "low_level = 1"},
      {"monsters+high_level>0", "monsters>0"},
      {"B + traps + spells < 2", "traps + spells < 2"},
      // A weight counts each card so many times; a card of two names at the higher weight.
      {"2*A >= 2", "A >= 1"},
      {"2×A + B >= 3", "A >= 2 | A >= 1 & B >= 1"},
      {"３＊B >= 4", "B >= 2"},
      {"2*A + 3*low_level >= 3", "low_level >= 1"},
      // Sums on both sides, counts among their terms.
      {"A > B", "A >= 1 & B = 0 | A >= 2 & B = 1 | A >= 3 & B = 2"},
      {"A + 1 >= B + 2", "A >= 1 & B = 0 | A >= 2 & B = 1 | A >= 3 & B = 2"},
      {"A >= A", "A >= 0"},
      {"A + 1 = A", "A > 60"},
      {"B >= 1 + 1", "B >= 2"},
      // distinct counts the groups of which the hand holds a card.
      {"distinct(A, B) >= 2", "A >= 1 & B >= 1"},
      {"種類(A,B,A) = 1", "A >= 1 & B = 0 | A = 0 & B >= 1"},
      {"distinct(A) + B >= 2", "A >= 1 & B >= 1 | B >= 2"},
      {"2*distinct(A) >= 2", "A >= 1"},
      // apart: each need met by cards of its own.
      {"apart(A >= 1, A >= 1)", "A >= 2"},
      {"apart(A + B >= 1, A >= 2)", "A >= 3 | A >= 2 & B >= 1"},
      {"別々(A>=1, B>0) and traps>=1", "A>=1 & B>=1 & traps>=1"},
      // The Japanese join words need no blank after a count or a bracket, as a Japanese
      // keyboard types them.
      {"A>=1かつB>=1", "A>=1 & B>=1"},
      {"A>=12または B>=1", "A>=12 | B>=1"},
      {"(A>=1)またはB>=1", "A>=1 | B>=1"},
      {"A>=1 かつB>=1かつtraps>=1", "A>=1 & B>=1 & traps>=1"},
  };
  const std::vector<NamedGroup> groups = {
      {"A", {3, CardKind::lowLevel}}, {"B", {2, CardKind::spells}}, {"not1", {1, CardKind::traps}}};
  for (const Case& c : cases) {
    for (const int hand : {5, 6, 12}) {
      EXPECT_EQ(count(c.condition, deck, hand, groups), count(c.sameAs, deck, hand, groups))
          << c.condition << " against " << c.sameAs << ", " << hand << " cards";
    }
  }
  // A name with a middle dot is one name in a condition too.
  const std::vector<NamedGroup> dotted = {{"鋼・斥候", {3, CardKind::lowLevel}},
                                          {"B", {2, CardKind::spells}}};
  EXPECT_EQ(count("鋼・斥候 >= 1 | B>=1", deck, 5, dotted), count("A>=1 | B>=1", deck, 5));
  // Tightest binding told apart: the two readings differ.
  EXPECT_NE(count("A>=1 | B>=1 & traps>=1", deck, 5), count("(A>=1 | B>=1) & traps>=1", deck, 5));
  // The text is kept without the blanks around it.
  NamedCondition condition;
  ASSERT_FALSE(parseCondition(" \tA >= 1 |  B>=1 ", groups, condition));
  EXPECT_EQ(condition.text, "A >= 1 |  B>=1");
}

TEST(GroupParser, TakesAndRefuses) {
  const std::vector<NamedGroup> earlier = {{"A", {3, CardKind::lowLevel}}};
  struct Case {
    const char* value;
    const char* fault;  // nullptr: taken
  };
  const Case cases[] = {
      {"B=2@spells", nullptr},
      {"a=2@spells", nullptr},  // names are case-sensitive
      {"Starter_2=003@high_level", nullptr},
      {"B=0@traps", nullptr},
      {"B=60@traps", nullptr},
      {"abcdefghijklmnopqrstuvwxyzABCDEF=1@traps", nullptr},  // 32 characters
      {"鋼・斥候=3@low_level", nullptr},  // card names hold the middle dot, and its half-width form
      {"ｺｳ\uFF65ｾｯｺｳ=3@low_level", nullptr},
      {"・A=2@spells",
       "invalid group name '・A' in --group: a letter, then letters, digits, '_' or '・', at most "
       "32 "
       "in all: '・' at column 1"},
      {"abcdefghijklmnopqrstuvwxyzABCDEFG=1@traps",
       "invalid group name 'abcdefghijklmnopqrstuvwxyzABCDEFG' in --group: a letter, then "
       "letters, digits, '_' or '・', at most 32 in all"},
      {"A=2@spells", "the group name 'A' given twice"},
      {"_B=2@spells",
       "invalid group name '_B' in --group: a letter, then letters, digits, '_' or '・', at most "
       "32 "
       "in all: '_' at column 1"},
      {"2B=2@spells",
       "invalid group name '2B' in --group: a letter, then letters, digits, '_' or '・', at most "
       "32 "
       "in all: '2' at column 1"},
      {"B-1=2@spells",
       "invalid group name 'B-1' in --group: a letter, then letters, digits, '_' or '・', at most "
       "32 "
       "in all: '-' at column 2"},
      {"=2@spells",
       "invalid group name '' in --group: a letter, then letters, digits, '_' or '・', at most 32 "
       "in "
       "all"},
      {"Monsters=2@spells", "the group name 'Monsters' is a word of the conditions"},
      {"SPELLS=2@spells", "the group name 'SPELLS' is a word of the conditions"},
      {"and=2@spells", "the group name 'and' is a word of the conditions"},
      {"Or=2@spells", "the group name 'Or' is a word of the conditions"},
      {"NOT=2@spells", "the group name 'NOT' is a word of the conditions"},
      {"High_Level=2@spells", "the group name 'High_Level' is a word of the conditions"},
      {"B=61@spells", "invalid card count '61' in --group: a count is a whole number from 0 to 60"},
      {"B=@spells", "invalid card count '' in --group: a count is a whole number from 0 to 60"},
      {"B=x@spells", "invalid card count 'x' in --group: a count is a whole number from 0 to 60"},
      {"B=+2@spells", "invalid card count '+2' in --group: a count is a whole number from 0 to 60"},
      {"B=2@Spells", "unknown kind 'Spells' in --group: high_level, low_level, spells or traps"},
      {"B=2@monsters",
       "unknown kind 'monsters' in --group: high_level, low_level, spells or traps"},
      {"B=2@", "unknown kind '' in --group: high_level, low_level, spells or traps"},
      {"B=2", "invalid group 'B=2' in --group: NAME=COUNT@KIND, such as A=3@low_level"},
      {"B@spells", "invalid group 'B@spells' in --group: NAME=COUNT@KIND, such as A=3@low_level"},
      {"B@x=2@spells",  // the kind follows the first '@' after the '='
       "invalid group name 'B@x' in --group: a letter, then letters, digits, '_' or '・', at most "
       "32 "
       "in all: '@' at column 2"},
      {"", "invalid group '' in --group: NAME=COUNT@KIND, such as A=3@low_level"},
  };
  for (const Case& c : cases) {
    NamedGroup group{"untouched", {}};
    const std::optional<ValueFault> fault = parseGroup(c.value, earlier, group);
    if (c.fault == nullptr) {
      EXPECT_FALSE(fault) << c.value << ": " << fault->line.english;
      continue;
    }
    ASSERT_TRUE(fault) << c.value;
    EXPECT_EQ(fault->line.english, c.fault);
    EXPECT_EQ(group.name, "untouched");
  }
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

// Once the states are many, the count takes the pieces left through their ways as bits, at a
// fifth of the work of going on piece by piece: the path that keeps the heaviest counts within
// the bound of a count's work (8 sums compared by = and joined by or, over 12 parts, at 20
// cards).
TEST(CountingWork, ManyStatesGoThroughTheWaysLeftAsBits) {
  const WholeDeck deck{15, 15, 15, 15};
  std::vector<NamedGroup> groups;
  groups.reserve(8);
  const CardKind kinds[] = {CardKind::highLevel, CardKind::lowLevel, CardKind::spells,
                            CardKind::traps};
  for (int i = 0; i < 8; ++i) {
    groups.push_back({std::string(1, static_cast<char>('A' + i)), {5, kinds[i % 4]}});
  }
  NamedCondition condition;
  ASSERT_FALSE(
      parseCondition("traps+E+B+G=6|H+spells+D+E+B=12|F+A+E+D+spells=10|high_level+C+G+traps=6|"
                     "D+B+high_level+F=11|E+B+G=9|E+traps+low_level+A=9|C+traps=11",
                     groups, condition));
  const std::vector<int> parts = deckParts(deck, cardGroups(groups));
  CountBudget pieceByPiece;
  pieceByPiece.ways = 0;  // no state goes through the ways left
  const HandCount asBits = countHands(parts, condition.condition, 20);
  const HandCount plain = countHands(parts, condition.condition, 20, pieceByPiece);
  EXPECT_EQ(asBits.hands, 2055707903482210u);
  EXPECT_EQ(plain.hands, asBits.hands);
  EXPECT_FALSE(asBits.tooCostly);
  EXPECT_LT(asBits.work * 3, plain.work) << asBits.work << " against " << plain.work;
}

}  // namespace
}  // namespace zanberg
