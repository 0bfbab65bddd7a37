// The odds table of the command line: its percentages, its agreement with the dialogue, and
// the text table as a person reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "exact_counts.h"
#include "format/format_real.h"
#include "format/quotient.h"
#include "odds/hands.h"
#include "run_program.h"
#include "table/odds_table.h"
#include "test_support.h"
#include "text/texts.h"

namespace zanberg {
namespace {

// The tables of a request as one string.
// A request of decks, hand sizes and a format, without groups or conditions.
TableRequest requestOf(std::vector<DeckRanges> decks, const std::vector<int>& handSizes,
                       TableFormat format) {
  TableRequest request;
  request.decks = std::move(decks);
  request.hands.clear();
  for (const int size : handSizes) request.hands.emplace_back(size);
  request.format = format;
  return request;
}

std::string makeOddsTables(const TableRequest& request, text::Encoding encoding) {
  std::string out;
  EXPECT_EQ(writeOddsTables(request, encoding,
                            [&](std::string_view piece) {
                              out += piece;
                              return true;
                            })
                .outcome,
            TablesWritten::Outcome::written);
  return out;
}

// Percentages (100 hands / all hands, 4 decimals) and "once in" figures (all hands / hands, 1
// decimal), from the exact ratio, correctly rounded, a tie going to the even digit.
TEST(TableFigures, AreExactRatiosRoundedHalfToEven) {
  struct Case {
    std::uint64_t numerator;
    std::uint64_t denominator;
    int decimals;
    std::string expected;
  };
  const Case cases[] = {
      {100, 128, 4, "0.7812"},  // 0.78125: a tie, to the even 2
      {300, 128, 4, "2.3438"},  // 2.34375: a tie, to the even 8
      {500, 128, 4, "3.9062"},
      {100, 3, 4, "33.3333"},
      {200, 3, 4, "66.6667"},
      {100, 1, 4, "100.0000"},
      {0, 7, 4, "0.0000"},
      {436800, 658008, 4, "0.6638"},
      {100, 4191844505805495, 4, "0.0000"},  // choose(60, 20), the most hands there are
      {419184450580549400, 4191844505805495, 4, "100.0000"},
      {209592225290274800, 4191844505805495, 4, "50.0000"},
      // "Once in": --deck 0,20,20,0 --hand 2, split 1-1-0: 780 / 400 is 1.95, a tie that
      // goes up to the even 2.0 (a quotient of doubles, 1.9499..., printed 1.9).
      {780, 400, 1, "2.0"},
      // --hand 7, split 6-1-0: 18643560 / 775200 is 24.05, a tie that stays at 24.0.
      {18643560, 775200, 1, "24.0"},
      {1, 1, 1, "1.0"},
      {658008, 4368, 1, "150.6"},
      {19, 2, 0, "10"},             // 9.5 to the even 10
      {17, 2, 0, "8"},              // 8.5 to the even 8
      {999999, 100000, 1, "10.0"},  // 9.99999: the carry runs into the whole part
      {4191844505805495, 1, 1, "4191844505805495.0"},
      {4191844505805495, 2, 1, "2095922252902747.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatQuotient(c.numerator, c.denominator, c.decimals), c.expected)
        << c.numerator << " / " << c.denominator << " with " << c.decimals;
  }
}

TEST(TableRows, EverySplitOfTheHandAfterTheSixSummaryResults) {
  const WholeDeck deck{4, 12, 14, 10};
  for (const auto& [hand, rows] : {std::pair{1, 9}, {5, 27}, {6, 34}, {20, 237}}) {
    SCOPED_TRACE(::testing::Message() << hand << " cards");
    const std::vector<ExactResult> results = exactResults(deck, hand);
    ASSERT_EQ(results.size(), static_cast<std::size_t>(rows));
    std::uint64_t sum = 0;
    for (std::size_t i = 6; i < results.size(); ++i) sum += results[i].hands;
    EXPECT_EQ(sum, exactChoose(40, hand)) << "the splits are every hand once";
  }
  EXPECT_EQ(exactChoose(40, 5), 658008u);
  EXPECT_EQ(exactChoose(60, 20), 4191844505805495u);
  EXPECT_EQ(exactChoose(4, 5), 0u);
}

// The numbers that the dialogue prints for each result of a deck, in the order of its
// reports, "-" for a never text.
std::vector<std::string> dialogueFigures(const std::string& counts) {
  const std::vector<std::string> lines =
      testing::splitLines(testing::runDialogue("2\n" + counts + "\n1\n4\n"));
  std::vector<std::string> figures;
  const auto take = [&](const text::ResultLine& line) {
    const std::string never = testing::withoutLineEnd(line.neverText);
    const std::string before(line.oddsText.before.cp932);
    const std::string after = testing::withoutLineEnd(line.oddsText.after);
    for (const std::string& printed : lines) {
      if (printed == never) {
        figures.push_back("-");
        return;
      }
      if (printed.starts_with(before) && printed.ends_with(after)) {
        figures.push_back(
            printed.substr(before.size(), printed.size() - before.size() - after.size()));
        return;
      }
    }
    figures.push_back("missing");
  };
  for (const text::ResultLine& line : testing::kSummaryLines) take(line);
  for (const text::ResultLine& line : text::kDetailLines) take(line);
  return figures;
}

// The fields of a CSV line.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t at = 0;;) {
    const std::size_t comma = std::min(line.find(',', at), line.size());
    out.push_back(line.substr(at, comma - at));
    if (comma == line.size()) return out;
    at = comma + 1;
  }
}

// For 5 cards the table's "once in" figures are the dialogue's, result by result, but where
// the exact ratio is a tie at the second decimal: the table rounds it to the even digit, the
// dialogue rounds the quotient of two doubles, which may fall on either side of the tie.
TEST(TableRows, FiveCardsGiveTheDialoguesFigures) {
  // Decks with a tie in their figures (22,0,12,12: 32.25), and none (a result that cannot occur
  // among them); every deck's figures, without the dialogue's screens, in the test below.
  const WholeDeck decks[] = {{4, 12, 14, 10}, {22, 0, 12, 12}, {0, 20, 20, 0}, {20, 0, 0, 20}};
  int ties = 0;
  for (const WholeDeck& deck : decks) {
    std::string counts;
    for (const int count : deck.counts)
      counts += (counts.empty() ? "" : " ") + std::to_string(count);
    SCOPED_TRACE(counts);
    const std::vector<std::string> csv = testing::splitLines(makeOddsTables(
        requestOf({DeckRanges::of(deck)}, {5}, TableFormat::csv), text::Encoding::cp932));
    std::vector<std::string> figures;
    std::vector<bool> tie;
    for (std::size_t i = 1; i < csv.size(); ++i) {
      const std::vector<std::string> field = fields(csv[i]);
      ASSERT_EQ(field.size(), 10u) << csv[i];
      if (field[5] == "2-3-0" || field[5] == "2-0-3") continue;  // no row in the detailed report
      figures.push_back(field[9].empty() ? "-" : field[9]);
      const std::uint64_t hands = std::stoull(field[6]);
      const std::uint64_t all = std::stoull(field[7]);
      tie.push_back(hands > 0 && all * 100 % hands == 0 && all * 100 / hands % 10 == 5);
    }
    const std::vector<std::string> dialogue = dialogueFigures(counts);
    ASSERT_EQ(figures.size(), dialogue.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
      if (figures[i] == dialogue[i]) continue;
      EXPECT_TRUE(tie[i]) << "row " << i << ": " << figures[i] << " against " << dialogue[i];
      EXPECT_NEAR(std::stod(figures[i]), std::stod(dialogue[i]), 0.1 + 1e-9) << "row " << i;
      ++ties;
    }
  }
  EXPECT_LE(ties, 3) << "ties are rare";
}

// The exact ratio all / hands in tenths, rounded half to even, and as "once in" writes it.
std::uint64_t exactTenths(std::uint64_t all, std::uint64_t hands) {
  std::uint64_t tenths = all * 10 / hands;
  const std::uint64_t rest = all * 10 % hands;
  if (2 * rest > hands || (2 * rest == hands && tenths % 2 == 1)) ++tenths;
  return tenths;
}
std::string exactOnceIn(std::uint64_t all, std::uint64_t hands) {
  const std::uint64_t tenths = exactTenths(all, hands);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Every whole deck of 40 to 60 cards: each of the 25 figures that the dialogue prints, from its
// doubles, is the exact ratio correctly rounded, but where the exact ratio is a tie at the
// second decimal, which the quotient of two doubles may leave on either side.
TEST(TableRows, TheDialoguesFiguresAreExactOnEveryDeck) {
  std::size_t rows = 0;
  std::size_t ties = 0;
  // Under an emulator or the sanitizers, the decks whose high-level monsters are a multiple of
  // 3: still every size, and every count of each other kind.
  const int highStep = testing::kSlowRun ? 3 : 1;
  for (int high = 0; high <= 60; high += highStep) {
    for (int low = 0; high + low <= 60; ++low) {
      for (int spells = 0; high + low + spells <= 60; ++spells) {
        for (int traps = std::max(0, 40 - high - low - spells); high + low + spells + traps <= 60;
             ++traps) {
          const DeckCounts deck =
              makeDeck({static_cast<double>(high), static_cast<double>(low),
                        static_cast<double>(spells), static_cast<double>(traps)});
          const std::uint64_t all = testing::binomial(high + low + spells + traps, 5);
          const testing::ClosedForms forms = testing::closedForms({high, low, spells, traps}, 5);
          std::array<std::uint64_t, 25> exact{};
          std::copy(forms.summary.begin(), forms.summary.end(), exact.begin());
          for (std::size_t i = 0; i < kDetailRows; ++i) {
            const HandForm form = kDetailForms[i];
            exact[6 + i] = forms.splits[static_cast<std::size_t>(form.monsters)]
                                       [static_cast<std::size_t>(form.spells)];
          }
          const SummaryHands summary = countSummaryResults(deck);
          std::array<Hands, 25> dialogue;
          for (std::size_t i = 0; i < kSummaryResults; ++i) {
            dialogue[i] = summary[static_cast<SummaryResult>(i)];
          }
          const auto detail = countDetailResults(deck);
          std::copy(detail.begin(), detail.end(), dialogue.begin() + 6);
          for (std::size_t i = 0; i < exact.size(); ++i, ++rows) {
            ASSERT_EQ(dialogue[i].possible, exact[i] > 0)
                << high << "," << low << "," << spells << "," << traps << " row " << i;
            if (exact[i] == 0) continue;
            // Far from a half tenth, the printed figure is the nearest tenth of the quotient,
            // and both are the exact tenths; only near one is the quotient printed and compared.
            const double quotient = allHands(deck) / dialogue[i].count;
            const double tenths = quotient * 10;
            if (std::abs(tenths - std::floor(tenths) - 0.5) > 1e-6) {
              ASSERT_EQ(static_cast<std::uint64_t>(std::floor(tenths + 0.5)),
                        exactTenths(all, exact[i]))
                  << high << "," << low << "," << spells << "," << traps << " row " << i;
              continue;
            }
            char printed[kMaxRealLength];
            const std::string figure(printed, formatReal(printed, quotient, 1));
            const std::string expected = exactOnceIn(all, exact[i]);
            if (figure == expected) continue;
            const bool tie = all * 100 % exact[i] == 0 && all * 100 / exact[i] % 10 == 5;
            ASSERT_TRUE(tie) << high << "," << low << "," << spells << "," << traps << " row " << i
                             << ": " << figure << " against " << expected;
            ++ties;
          }
        }
      }
    }
  }
  EXPECT_EQ(rows, highStep == 1 ? 12'799'150u : 4'507'650u);
  EXPECT_EQ(ties, highStep == 1 ? 19'731u : 6'924u);
}

// The text table as it is kept in tests/tables, readable, and as CP932.
TEST(TableText, IsTheTableAsKeptInBothEncodings) {
  const TableRequest secondPlayer =
      requestOf({DeckRanges::of({4, 12, 14, 10})}, {6}, TableFormat::text);
  EXPECT_EQ(makeOddsTables(secondPlayer, text::Encoding::utf8),
            testing::readFile(ZANBERG_SOURCE_DIR "/tests/tables/going_second.out"));
  EXPECT_EQ(makeOddsTables(secondPlayer, text::Encoding::cp932),
            testing::readFile(std::string(ZANBERG_TRANSCRIPT_OUTPUTS) + "/table_going_second.out"));
}

// A table of conditions as kept in tests/tables, readable, and as CP932: the groups' line, the
// condition column as wide as its longest condition, and a condition that no hand meets.
TEST(TableText, ConditionsAsKeptInBothEncodings) {
  NamedCondition conditions[5];
  const std::vector<NamedGroup> groups = {{"A", {3, CardKind::lowLevel}},
                                          {"Searcher", {2, CardKind::spells}}};
  const char* texts[] = {"A>=1 | Searcher>=1", "(A>=1 | Searcher>=1) & traps>=1",
                         "A + Searcher = 0", "monsters > 5", "traps > 10"};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    ASSERT_FALSE(parseCondition(texts[i], groups, conditions[i]));
  }
  TableRequest request = requestOf({DeckRanges::of({4, 12, 14, 10})}, {6}, TableFormat::text);
  request.groups = groups;
  request.conditions = {std::begin(conditions), std::end(conditions)};
  EXPECT_EQ(makeOddsTables(request, text::Encoding::utf8),
            testing::readFile(ZANBERG_SOURCE_DIR "/tests/tables/conditions_going_second.out"));
  EXPECT_EQ(makeOddsTables(request, text::Encoding::cp932),
            testing::readFile(std::string(ZANBERG_TRANSCRIPT_OUTPUTS) +
                              "/table_conditions_going_second.out"));
}

// Every line fits in 80 columns, a CP932 byte being a column, with the longest numbers there
// are: 20 cards out of 60, and a split of one hand.
TEST(TableText, FitsInEightyColumns) {
  const std::string table = makeOddsTables(
      requestOf({DeckRanges::of({20, 0, 20, 20})}, {20}, TableFormat::text), text::Encoding::cp932);
  ASSERT_NE(table.find("4191844505805495.0"), std::string::npos);
  for (const std::string& line : testing::splitLines(table)) {
    EXPECT_LE(line.size(), 80u) << line;
  }
}

// The tables go out as they are made, in pieces of whole tables, and a write that fails is the
// last one: nothing is written after it.
TEST(TableWriting, StreamsWholeTablesAndStopsAtAFailedWrite) {
  TableRequest request = requestOf({}, {}, TableFormat::json);
  for (int i = 0; i < 40; ++i) request.decks.push_back(DeckRanges::of({4, 12, 14, 10}));
  for (int hand = 1; hand <= 20; ++hand) request.hands.emplace_back(hand);
  std::vector<std::string> pieces;
  ASSERT_EQ(writeOddsTables(request, text::Encoding::cp932,
                            [&](std::string_view piece) {
                              pieces.emplace_back(piece);
                              return true;
                            })
                .outcome,
            TablesWritten::Outcome::written);
  ASSERT_GT(pieces.size(), 10u) << "many pieces, not one string";
  std::string whole;
  for (const std::string& piece : pieces) {
    EXPECT_LE(piece.size(), 128u * 1024u);
    whole += piece;
  }
  EXPECT_TRUE(whole.starts_with("[{\"deck\": ")) << whole.substr(0, 20);
  EXPECT_TRUE(pieces[0].ends_with("]}")) << "a piece ends with a whole table";
  EXPECT_TRUE(whole.ends_with("]}]\n"));
  int writes = 0;
  EXPECT_EQ(writeOddsTables(request, text::Encoding::cp932,
                            [&](std::string_view) {
                              ++writes;
                              return writes < 3;
                            })
                .outcome,
            TablesWritten::Outcome::writeFailed);
  EXPECT_EQ(writes, 3);
}

testing::ProgramRun runTables(const std::vector<std::string>& arguments) {
  testing::ProgramRun run = testing::runProgram("", arguments);
  EXPECT_EQ(run.exitCode, 0) << whyNoExitCode(run) << run.errors;
  EXPECT_EQ(run.errors, "");
  return run;
}

// The real program: what the command line's options give, as a user reads it.
TEST(TableProgram, GoingFirstAndSecondInOneCsv) {
  const std::string csv =
      runTables({"--deck", "4,12,14,10", "--hand", "5,6", "--format", "csv"}).output;
  const std::vector<std::string> lines = testing::splitLines(csv);
  ASSERT_EQ(lines.size(), 1u + 27u + 34u);
  EXPECT_TRUE(csv.starts_with(testing::withPlatformLineEnds(
      "high_level,low_level,spells,traps,hand,result,hands,all_hands,percent,once_in\n"
      "4,12,14,10,5,monsters_only,4368,658008,0.6638,150.6\n")))
      << csv;
  EXPECT_NE(csv.find(testing::withPlatformLineEnds(
                "4,12,14,10,5,0-0-5,252,658008,0.0383,2611.1\n"
                "4,12,14,10,6,monsters_only,8008,3838380,0.2086,479.3\n")),
            std::string::npos);
  EXPECT_NE(
      csv.find(testing::withPlatformLineEnds("4,12,14,10,6,3-2-1,509600,3838380,13.2764,7.5\n")),
      std::string::npos);
  EXPECT_TRUE(csv.ends_with(
      testing::withPlatformLineEnds("4,12,14,10,6,0-0-6,210,3838380,0.0055,18278.0\n")));
}

TEST(TableProgram, DefaultsAndHowCountsAreWritten) {
  // No --hand: 5 cards; the once-in figure exact: 780 / 400 is a tie that goes to 2.0.
  const std::string fiveCards = runTables({"--deck", "0,20,20,0", "--format", "csv"}).output;
  EXPECT_EQ(testing::splitLines(fiveCards).size(), 1u + 27u);
  EXPECT_NE(fiveCards.find(testing::withPlatformLineEnds(
                "0,20,20,0,5,monsters_only,15504,658008,2.3562,42.4\n")),
            std::string::npos);
  const std::string twoCards =
      runTables({"--deck", "0,20,20,0", "--hand", "2", "--format", "csv"}).output;
  EXPECT_NE(twoCards.find(testing::withPlatformLineEnds("0,20,20,0,2,1-1-0,400,780,51.2821,2.0\n")),
            std::string::npos);
  // A count of 60, the most there is.
  EXPECT_NE(runTables({"--deck", "0,0,60,0", "--format=csv"})
                .output.find(testing::withPlatformLineEnds(
                    "0,0,60,0,5,spells_only,5461512,5461512,100.0000,1.0\n")),
            std::string::npos);
  // Leading zeros and blanks: the same deck.
  const std::string text = runTables({"--deck", "4,12,14,10"}).output;
  EXPECT_EQ(runTables({"--deck", " 0004 12 , 014 10 "}).output, text);
  EXPECT_EQ(runTables({"--deck=4 12 14 10", "--format", "text"}).output, text);
  EXPECT_EQ(runTables({"--deck", "4,12,14,10", "--hand", "5"}).output, text);
  EXPECT_NE(text.find("658008"), std::string::npos) << "5 cards, 658008 hands";
}

// The text table of 6 cards as kept in tests/tables, in UTF-8 when asked, and two tables one
// after another with a blank line between.
TEST(TableProgram, TextTablesOneAfterAnother) {
  const std::string table = testing::readFile(ZANBERG_SOURCE_DIR "/tests/tables/going_second.out");
  EXPECT_TRUE(runTables({"--deck", "4,12,14,10", "--hand", "6", "-u"}).output ==
              testing::withPlatformLineEnds(table));
  const std::string two =
      runTables({"--deck", "4,12,14,10", "--deck", "4,12,14,10", "--hand", "6", "--utf-8"}).output;
  EXPECT_TRUE(two == testing::withPlatformLineEnds(table + "\n" + table)) << two;
}

// A run with ranges as kept in tests/tables, in UTF-8 and in CP932: the combinations that are
// no deck named in their place, the tables of the others, then the summary of each condition.
TEST(TableProgram, RangesAsKeptInBothEncodings) {
  const std::vector<std::string> ranges = {
      "--deck", "4,12,14,9-10", "--group", "初動=2-3@下級モンスター", "--when", "初動>=1", "--when",
      "罠>=1",  "--hand",       "5,6"};
  std::vector<std::string> utf8 = ranges;
  utf8.push_back("-u");
  EXPECT_TRUE(runTables(utf8).output == testing::withPlatformLineEnds(testing::readFile(
                                            ZANBERG_SOURCE_DIR "/tests/tables/ranges.out")));
  EXPECT_TRUE(runTables(ranges).output ==
              testing::withPlatformLineEnds(testing::readFile(
                  std::string(ZANBERG_TRANSCRIPT_OUTPUTS) + "/table_ranges.out")));
}

// A combination whose groups hold more than their kind is named with the kind and the deck's
// count of it, the groups' counts in its line.
TEST(TableProgram, ACombinationOfGroupsThatDoNotFitIsNamed) {
  const std::string text =
      runTables({"-u", "--deck", "4,2,14,20", "--group", "A=2-3@low_level", "--when", "A>=1"})
          .output;
  EXPECT_TRUE(text.starts_with(testing::withPlatformLineEnds(
      "デッキ：上級モンスター4枚、下級モンスター2枚、魔法14枚、罠20枚（計40枚）\n")))
      << text;
  EXPECT_NE(
      text.find(testing::withPlatformLineEnds(
          "\nデッキ：上級モンスター4枚、下級モンスター2枚、魔法14枚、罠20枚（計40枚）、"
          "グループ：A（下級モンスター3枚）：下級モンスターのグループがデッキの2枚を超えるので"
          "省きました\n\n条件：A>=1（確率％）\n")),
      std::string::npos)
      << text;
}

// The summary of ranges fits in 80 columns with 4 hand sizes, a deck and a group that vary,
// and the widest figures (100.0000).
TEST(TableProgram, SummaryOfRangesFitsInEightyColumns) {
  const std::string text = runTables({"--deck", "0,20,20,10-20", "--group", "初動カード=1-20@魔法",
                                      "--when", "初動カード>=0", "--hand", "5,6,19,20"})
                               .output;
  const std::size_t summary = text.find(testing::cp932("条件："));
  ASSERT_NE(summary, std::string::npos) << text;
  const std::vector<std::string> lines = testing::splitLines(text.substr(summary));
  ASSERT_EQ(lines.size(), 2u + 11u * 20u);
  EXPECT_NE(lines.back().find("100.0000"), std::string::npos) << lines.back();
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

// Each group with a range has a column of its counts in the summary, in the order given; the
// deck, which does not vary, has none. A group of 1 or 2 and one of 0 or 1: 1 − C(38,5)/C(40,5)
// for one card of the two, 12.5 %. The highest percentage is marked.
TEST(TableProgram, SummaryOfRangesHasAColumnForEachRangedGroup) {
  const std::string text = runTables({"-u", "--deck", "4,12,14,10", "--group", "A=1-2@low_level",
                                      "--group", "B=0-1@spells", "--when", "A+B>=1", "--hand", "5"})
                               .output;
  EXPECT_TRUE(
      text.ends_with(testing::withPlatformLineEnds("\n条件：A+B>=1（確率％）\n"
                                                   "A  B    手札5枚\n"
                                                   "1  0    12.5000\n"
                                                   "1  1    23.7179\n"
                                                   "2  0    23.7179\n"
                                                   "2  1  ★33.7551\n")))
      << text;
}

// Japanese names and words, as a shell passes them to the program (on Windows in UTF-16).
TEST(TableProgram, JapaneseNamesAndWords) {
  const std::string csv =
      runTables({"-u", "--deck", "4,12,14,10", "--group", "初動=3@下級モンスター", "--when",
                 "初動>=1 または 罠≧１", "--hand", "5", "--format", "csv"})
          .output;
  EXPECT_EQ(csv,
            testing::withPlatformLineEnds(
                "high_level,low_level,spells,traps,groups,hand,condition,hands,all_hands,"
                "percent,once_in\n"
                "4,12,14,10,初動=3@下級モンスター,5,初動>=1 または 罠≧１,577278,658008,87.7312,"
                "1.1\n"));
}

TEST(TableProgram, JsonIsOneArrayOfTables) {
  const std::string one =
      runTables({"--deck", "4,12,14,10", "--hand", "1", "--format", "json"}).output;
  EXPECT_EQ(one,
            testing::withPlatformLineEnds(
                "[{\"deck\": {\"high_level\": 4, \"low_level\": 12, \"spells\": 14, \"traps\": 10, "
                "\"size\": 40}, \"hand\": 1, \"all_hands\": 40, \"results\": [\n"
                "  {\"result\": \"monsters_only\", \"name\": \"モンスターのみ\", \"hands\": 16, "
                "\"percent\": 40.0000, \"once_in\": 2.5},\n"
                "  {\"result\": \"no_summonable_monster\", \"name\": \"召喚できるモンスターなし\", "
                "\"hands\": 28, \"percent\": 70.0000, \"once_in\": 1.4},\n"
                "  {\"result\": \"spells_only\", \"name\": \"魔法カードのみ\", \"hands\": 14, "
                "\"percent\": 35.0000, \"once_in\": 2.9},\n"
                "  {\"result\": \"traps_only\", \"name\": \"罠カードのみ\", \"hands\": 10, "
                "\"percent\": 25.0000, \"once_in\": 4.0},\n"
                "  {\"result\": \"no_monster\", \"name\": \"モンスターなし\", \"hands\": 24, "
                "\"percent\": 60.0000, \"once_in\": 1.7},\n"
                "  {\"result\": \"one_of_each\", \"name\": \"モンスター・魔法・罠が各1枚以上\", "
                "\"hands\": 0, \"percent\": 0.0000, \"once_in\": null},\n"
                "  {\"result\": \"1-0-0\", \"name\": \"モンスター1・魔法0・罠0\", \"hands\": 16, "
                "\"percent\": 40.0000, \"once_in\": 2.5},\n"
                "  {\"result\": \"0-1-0\", \"name\": \"モンスター0・魔法1・罠0\", \"hands\": 14, "
                "\"percent\": 35.0000, \"once_in\": 2.9},\n"
                "  {\"result\": \"0-0-1\", \"name\": \"モンスター0・魔法0・罠1\", \"hands\": 10, "
                "\"percent\": 25.0000, \"once_in\": 4.0}\n"
                "]}]\n"));
  const std::string two = runTables({"--deck", "4,12,14,10", "--deck", "20,0,20,0", "--hand", "1,2",
                                     "--format", "json"})
                              .output;
  EXPECT_TRUE(two.starts_with("[{\"deck\": {\"high_level\": 4,")) << two;
  EXPECT_NE(two.find(testing::withPlatformLineEnds(
                "]},\n{\"deck\": {\"high_level\": 4, \"low_level\": 12, "
                "\"spells\": 14, \"traps\": 10, \"size\": 40}, \"hand\": 2,")),
            std::string::npos);
  EXPECT_NE(two.find("{\"deck\": {\"high_level\": 20, \"low_level\": 0, \"spells\": 20, "
                     "\"traps\": 0, \"size\": 40}, \"hand\": 2, \"all_hands\": 780,"),
            std::string::npos);
  EXPECT_TRUE(two.ends_with(testing::withPlatformLineEnds("]}]\n")));
}

}  // namespace
}  // namespace zanberg
