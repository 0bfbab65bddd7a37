#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/odds_calculation.h"
#include "odds/hands.h"
#include "test_support.h"
#include "text/texts.h"

namespace zanberg {
namespace {

using testing::captureOutput;
using testing::splitLines;
using testing::withNumber;
using testing::withoutLineEnd;

// The row of a split in the detailed report.
Hands detailRow(const DeckCounts& deck, HandForm form) {
  const auto rows = countDetailResults(deck);
  for (std::size_t i = 0; i < kDetailForms.size(); ++i) {
    if (kDetailForms[i] == form) return rows[i];
  }
  ADD_FAILURE() << "no row " << form.monsters << "-" << form.spells << "-" << form.traps;
  return {};
}

// A row counts choose(monsters, m) choose(spells, s) choose(traps, t), as reals: a deck whose
// other kinds hold just the cards of the form shows choose(n, k) alone.
TEST(DetailRows, CountTheWaysToTakeEachKindsCards) {
  struct Case {
    DeckCounts deck;
    HandForm form;
    double expected;
  };
  const Case cases[] = {
      {makeDeck({6, 10, 14, 10}), {4, 1, 0}, 25480},
      {makeDeck({6, 10, 14, 10}), {3, 1, 1}, 78400},
      {makeDeck({1, 0, 1, 38}), {1, 1, 3}, 8436},
      {makeDeck({16, 0, 1, 0}), {4, 1, 0}, 1820},               // choose(16, 4)
      {makeDeck({1, 0, 14, 0}), {1, 4, 0}, 1001},               // choose(14, 4)
      {makeDeck({2.5, 0, 2, 1}), {2, 2, 1}, 1.875},             // choose(2.5, 2)
      {makeDeck({20, 15, 2.5, 2.5}), {3, 2, 0}, 6545 * 1.875},  // choose(35, 3) choose(2.5, 2)
  };
  for (const Case& c : cases) {
    const Hands row = detailRow(c.deck, c.form);
    EXPECT_TRUE(row.possible);
    EXPECT_EQ(row.count, c.expected)
        << c.form.monsters << "-" << c.form.spells << "-" << c.form.traps;
  }
  // Exact for every whole count: choose(n, k) for k from 0 to 5 cards.
  for (int n = 0; n <= 60; ++n) {
    double binomial = 1;  // C(n, k + 1) = C(n, k) (n - k) / (k + 1), exact in integers
    for (int k = 0; k <= kHandSize; ++k) {
      // k monsters and the rest of the hand out of exactly as many spells and a trap.
      const HandForm form = k == 5 ? HandForm{5, 0, 0} : HandForm{k, 4 - k, 1};
      const DeckCounts deck =
          makeDeck({static_cast<double>(n), 0, 4.0 - std::min(k, 4), k == 5 ? 0.0 : 1.0});
      const Hands row = detailRow(deck, form);
      if (k == 5) {
        EXPECT_EQ(allHands(deck), binomial) << "choose(" << n << ", 5)";
      }
      EXPECT_EQ(row.possible ? row.count : 0, binomial) << "choose(" << n << ", " << k << ")";
      binomial = binomial * (n - k) / (k + 1);
    }
  }
  // The falling product for any real deck size: choose(-1, 5) is -1, choose(2.5, 5) is
  // 2.5 1.5 0.5 (-0.5) (-1.5) / 120.
  EXPECT_EQ(allHands(makeDeck({-1, 0, 0, 0})), -1);
  EXPECT_EQ(allHands(makeDeck({2.5, 0, 0, 0})), 0.01171875);
}

// A row can occur when the deck holds at least the form's cards of each kind that it has,
// compared as reals.
TEST(DetailRows, CanOccurWhenTheDeckHoldsTheFormsCards) {
  const DeckCounts halves = makeDeck({20, 15.5, 2, 2.5});
  EXPECT_TRUE(detailRow(halves, {3, 2, 0}).possible);
  EXPECT_TRUE(detailRow(halves, {1, 2, 2}).possible);
  EXPECT_FALSE(detailRow(halves, {0, 2, 3}).possible);  // 2.5 traps are fewer than 3
  EXPECT_FALSE(detailRow(halves, {1, 3, 1}).possible);
  // A kind the form holds none of is not tested, even when the deck holds fewer than none.
  EXPECT_TRUE(detailRow(makeDeck({-5, 0, 25, 20}), {0, 5, 0}).possible);
}

TEST(DeckCounts, SumsInOrder) {
  const DeckCounts deck = makeDeck({10.5, 9.5, 10, 10});
  EXPECT_EQ(deck.monsters(), 20);
  EXPECT_EQ(deck.deckSize, 40);
  EXPECT_EQ(makeDeck({-5, 25, 10, 10}).monsters(), 20);
  // Rounding shows the order: 1e16 + 1 is 1e16, then 1e16 - 1e16 + 41 is 41; summed in
  // another order the same counts make 40.
  const DeckCounts ordered = makeDeck({1e16, 1, -1e16, 41});
  EXPECT_EQ(ordered.monsters(), 1e16);
  EXPECT_EQ(ordered.deckSize, 41);
}

// The lines of the reports that the dialogue's odds calculation writes for a deck typed as
// its counts: the six summary lines, then the 19 lines of the detailed report.
struct ReportLines {
  std::vector<std::string> summary;
  std::vector<std::string> detail;
};

ReportLines reportLines(const std::array<double, 4>& counts) {
  std::string input;
  for (const double count : counts) {
    char typed[32];
    std::snprintf(typed, sizeof typed, "%.17g\n", count);
    input += typed;
  }
  const std::vector<std::string> lines = splitLines(
      captureOutput(input + "1\n", [](Console& console) { runOddsCalculation(console); }));
  // The entry's heading, its prompts with the deck summary's heading, four lines of it, the six
  // summary results, the detail prompt, the detailed report's heading and its 19 rows.
  EXPECT_EQ(lines.size(), 2u + 4u + 6u + 1u + 1u + 19u);
  if (lines.size() != 33u) return {};
  EXPECT_EQ(lines[13], withoutLineEnd(text::kDetailHeading).substr(1));
  return {{lines.begin() + 6, lines.begin() + 12}, {lines.begin() + 14, lines.end()}};
}

// A result line as the test expects it: "-" for the neverText, else the odds printed.
using Expected = std::vector<std::string>;

template <std::size_t n>
std::vector<std::string> expectedLines(const text::ResultLine (&lines)[n],
                                       const Expected& expected) {
  EXPECT_EQ(expected.size(), n);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < n && i < expected.size(); ++i) {
    out.push_back(expected[i] == "-" ? withoutLineEnd(lines[i].neverText)
                                     : withNumber(lines[i].oddsText, expected[i]));
  }
  return out;
}

struct DeckCase {
  std::array<double, 4> counts;  // high-level, low-level, spells, traps
  Expected results;
};

DeckCounts deckOf(const DeckCase& c) { return makeDeck(c.counts); }

std::string describe(const DeckCase& c) { return ::testing::PrintToString(c.counts); }

// Counts of huge size balance out to an accepted total, but their numbers of hands are not
// finite: every line is still one of its own texts, never "inf" or "nan".
TEST(Reports, HugeCountsPrintNoInfinityOrNan) {
  const DeckCase cases[] = {
      {{1e308, -1e308, 20, 20}, {"-", "0.0", "42.4", "42.4", "1.0", "-"}},
      {{-1e308, 1e308, 20, 20}, {"-", "-", "42.4", "42.4", "1.0", "-"}},
      {{1e200, 0, -1e200, 40}, {"0.0", "1.0", "-", "1.0", "-", "-"}},
      // The one-of-each sum adds terms beyond a double of both signs, which make NaN; held
      // in 80 bits, as the x87 unit holds them, they would add up to a finite number.
      {{1e100, 0, -1e100, 40}, {"0.0", "1.0", "-", "1.0", "-", "-"}},
      {{1e150, 0, -1e150, 40}, {"0.0", "1.0", "-", "1.0", "-", "-"}},
  };
  for (const DeckCase& c : cases) {
    SCOPED_TRACE("deck " + describe(c));
    ASSERT_EQ(deckOf(c).deckSize, 40);
    const ReportLines lines = reportLines(c.counts);
    EXPECT_EQ(lines.summary, expectedLines(testing::kSummaryLines, c.results));
    for (const std::vector<std::string>* report : {&lines.summary, &lines.detail}) {
      for (const std::string& line : *report) {
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
      }
    }
  }
}

// The counts as numbers, against exact fractions worked out apart from the program: every
// value below is a dyadic fraction that a double holds exactly. kNever marks a result that
// cannot occur.
constexpr double kNever = -1;

struct CountCase {
  std::array<double, 4> counts;  // high-level, low-level, spells, traps
  std::vector<double> summary;
  std::vector<double> detail;
};

std::vector<double> countsOf(const auto& results) {
  std::vector<double> out;
  for (const Hands& hands : results) {
    if (!hands.possible) {
      EXPECT_EQ(hands.count, 0);
    }
    out.push_back(hands.possible ? hands.count : kNever);
  }
  return out;
}

TEST(Counts, EveryResultOfBothReportsAsNumbers) {
  const CountCase cases[] = {
      {{4, 12, 14, 10},
       {4368, 98280, 2002, 252, 42504, 413840},
       {4368, 25480, 18200, 50960, 78400, 25200, 109200, 75600, 16016, 58240, 65520, 26880, 3360,
        2002, 10010, 16380, 10920, 2940, 252}},
      // No high-level monster, no trap.
      {{0, 4, 36, 0},
       {kNever, 376992, 376992, kNever, 376992, kNever},
       {kNever, 36, kNever, 2520, kNever, kNever, kNever, kNever, 235620, kNever, kNever, kNever,
        kNever, 376992, kNever, kNever, kNever, kNever, kNever}},
      // Exactly 5 spells: 0-5-0 has one hand.
      {{10, 10, 5, 15},
       {15504, 142506, 1, 3003, 15504, 283250},
       {15504, 24225, 72675, 11400, 85500, 119700, 28500, 99750, 100, 3000, 21000, 45500, 27300, 1,
        75, 1050, 4550, 6825, 3003}},
      {{1, 0, 1, 38},
       {kNever, 658008, kNever, 501942, 575757, 8436},
       {kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever,
        8436, 73815, kNever, kNever, kNever, kNever, 73815, 501942}},
      // Fractional counts: the one-of-each sum takes choose(2, 3) = 0 and choose(2.5, 3) =
      // 0.3125 of forms that the deck cannot fill.
      {{20, 15.5, 2, 2.5},
       {350029.72265625, 47580.33984375, kNever, kNever, kNever, 38107.03125},
       {350029.72265625, 111120.546875, 138900.68359375, 6838.1875, 34190.9375, 12821.6015625,
        1530.9375, 2296.40625, kNever, kNever, 66.5625, kNever, kNever, kNever, kNever, kNever,
        kNever, kNever, kNever}},
      {{10, 10, 2.5, 17.5},
       {15504, 142506, kNever, 7300.86328125, 15504, 167507.8125},
       {15504, 12112.5, 84787.5, 2137.5, 49875, 164587.5, 6234.375, 68578.125, kNever, kNever,
        5414.0625, 37296.875, 54080.46875, kNever, kNever, kNever, 1398.6328125, 6760.05859375,
        7300.86328125}},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE("deck " + ::testing::PrintToString(c.counts));
    const DeckCounts deck = makeDeck(c.counts);
    EXPECT_EQ(allHands(deck), 658008);
    const SummaryHands summary = countSummaryResults(deck);
    std::vector<Hands> summaryHands;
    for (std::size_t i = 0; i < kSummaryResults; ++i) {
      summaryHands.push_back(summary[static_cast<SummaryResult>(i)]);
    }
    EXPECT_EQ(countsOf(summaryHands), c.summary);
    EXPECT_EQ(countsOf(countDetailResults(deck)), c.detail);
  }
}

// The detailed report's rows 0-5-0 and 0-0-5 (its 14th and 19th) are the summary's "spells
// only" and "traps only", bit for bit, for decks of any counts: whole, fractional, negative,
// and beyond a double.
TEST(Counts, RowsZeroFiveZeroAndZeroZeroFiveAreTheSummarys) {
  const std::array<double, 4> decks[] = {
      {10, 10, 12, 8},
      {20, 16, 2, 2},
      {10, 10, 5, 15},
      {10, 10, 2.5, 17.5},
      {20, 0, 5.5, 14.5},
      {-5, 25, 12.5, 7.5},
      {30, 30, -7.5, -12.5},
      {0, 0, 1e200, -1e200 + 40},
      {0, 0, 1e308, -1e308 + 40},
      {1e300, -1e300, 20, 20},
  };
  const auto bits = [](Hands hands) {
    return std::pair(hands.possible, std::bit_cast<std::uint64_t>(hands.count));
  };
  for (const auto& counts : decks) {
    SCOPED_TRACE("deck " + ::testing::PrintToString(counts));
    const DeckCounts deck = makeDeck(counts);
    const SummaryHands summary = countSummaryResults(deck);
    const auto rows = countDetailResults(deck);
    EXPECT_EQ(bits(rows[13]), bits(summary[SummaryResult::spellsOnly]));
    EXPECT_EQ(bits(rows[18]), bits(summary[SummaryResult::trapsOnly]));
  }
  // One row that each can occur in, with its count.
  const SummaryHands summary = countSummaryResults(makeDeck({10, 10, 12, 8}));
  EXPECT_EQ(summary[SummaryResult::spellsOnly].count, 792);
  EXPECT_EQ(summary[SummaryResult::trapsOnly].count, 56);
}

}  // namespace
}  // namespace zanberg
